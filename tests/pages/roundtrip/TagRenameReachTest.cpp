// A tag renamed on the tag map keeps its old name nowhere: every list that keeps a tag's name
// beside its address (DNP3 points, data logging, high-speed logging, the SNMP agent's tag map, the
// TAVO tags that follow a control tag) carries the new one in the saved file, and the DNP3 points
// page lists it where the point stood.
#include "CDNP3SelectTagDlg.h"
#include "CDnp3SelTagPage.h"
#include "CListCtrlEx.h"
#include "CProjectLoader.h"
#include "CTagsMapDlg.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "ServiceStatusTags.h"
#include "TypeIds.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The form number passed to NodeFor, with the page title, to show the tag map page; the two
// constants below do the same for the DNP3 points page and pick the tab whose list is read at the
// end.
constexpr int kTagMapForm = 102;
constexpr int kDnp3PointsForm = 130;
constexpr int kBinaryInputTab = 0;

// Fixture around one tag map page harness: its model is the one every step edits, renames and
// saves, while a second harness further on reads the saved file into a fresh model.
class TagRenameReachTest : public testing::Test {
protected:
    CDataCenter& model() { return map.model(); }

    // As the user renames: the tag's row selected, the name typed over, Rename clicked.
    void RenameOnTagMap(const QString& address, const QString& name)
    {
        // Shown again on each call, so the second rename works on the page as it stands after the
        // first.
        map.Show(NodeFor(kTagMapForm, QStringLiteral("Tag Map")));
        // The model's position of the tag doubles as the list row; the name check below fails the
        // helper when list and model do not line up. An ASSERT here returns from this helper only,
        // not from the test.
        const int row = model().Tags.FirstPositionAt(address);
        ASSERT_GE(row, 0) << address.toStdString();
        auto& list = *map.page().item<CListCtrlEx>(TagMapIds::kListTags);
        ASSERT_EQ(list.GetItemText(row, TagMapIds::kColumnName), model().Tags[row].TagName);
        list.SelectRow(row);
        QWidget* edit = map.page().control(TagMapIds::kEditName);
        edit->setFocus();
        // The edit is emptied first and the name then typed key by key, so the new name replaces
        // the old one through the same events a user's keys send.
        SetControl(map.page(), {TagMapIds::kEditName, QString()});
        TypeText(*edit, name);
        map.Press(TagMapIds::kButtonRename);
        // A message box raised by the rename, such as a rejected name, fails the test and prints
        // its text.
        EXPECT_TRUE(map.messages().isEmpty()) << map.messages().join(QString()).toStdString();
        EXPECT_EQ(model().Tags[row].TagName, name);
    }

    PageHarness<CTagsMapDlg> map;
};

// Wraps the name in double quotes, so the search in the saved bytes matches a quoted value equal
// to the name and not a longer name that merely contains it.
QByteArray quoted(const QString& text)
{
    return '"' + text.toUtf8() + '"';
}

} // namespace

TEST_F(TagRenameReachTest, ARenamedTagCarriesItsNewNameInEveryListOfTheSavedFile)
{
    // Without DNP3 support in the harness's product there are no points to name the tag, and the
    // test stops here.
    ASSERT_NE(model().Dnp3Supported, 0) << "the harness product offers no DNP3 outstation";
    std::vector<TagRecord> inputs;
    model().GetTagsForDnp3PointType(Dnp3ObjectType::BinaryInput, inputs);
    // Two binary input tags: the first is renamed, the second stays as it is, so both the order
    // and the unchanged name can be checked after reopening.
    ASSERT_GE(inputs.size(), 2u);
    const TagRecord tag = inputs[0];
    const TagRecord other = inputs[1];
    const QString oldName = tag.TagName;
    const QString newName = QStringLiteral("Pump_Run");

    // The tag is the second of two points, logged after another tag, published by the agent.
    model().AddDnp3PointTagUses(Dnp3ObjectType::BinaryInput, {other.TagName, other.ResID});
    model().AddDnp3PointTagUses(Dnp3ObjectType::BinaryInput, {oldName, tag.ResID});
    DATA_LOG_ITEM_SETTINGS profile;
    profile.Profile.Name = QStringLiteral("Log");
    profile.SelectedTags = {{other.TagName, other.ResID}, {oldName, tag.ResID}};
    model().DataLogging.Profiles.append(profile);
    HS_DATA_LOG_ITEM_SETTINGS fast;
    fast.Profile.ProfileName = QStringLiteral("Fast");
    fast.SelectedTags = {{oldName, tag.ResID}};
    model().HighSpeedLogProfiles.push_back(fast);
    model().SnmpAgent.TagTable.append({oldName, tag.ResID, 0, 1});
    // The other tag is pushed to TAVO whenever the update trigger says so.
    const QString trigger =
        QStringLiteral("0.0.") +
        model().ServiceResourceTexts[StatusTagPosition(StatusTagSource::TavoUpdateTrigger)].ResourceId;
    ASSERT_NE(model().Tags.FirstAt(trigger), nullptr) << "the project has the TAVO update trigger tag";
    const QString oldTriggerName = model().Tags.FirstAt(trigger)->TagName;
    TagRecordExtra follows;
    follows.ControlTagUpdate = 1;
    follows.Control = trigger;
    follows.ControlTagName = oldTriggerName;
    // Makes the other tag follow the trigger by its name; renaming the trigger below must reach
    // that stored ControlTagName.
    ASSERT_EQ(model().AddTavoTagUses(other.ResID, follows), 1);

    RenameOnTagMap(tag.ResID, newName);
    RenameOnTagMap(trigger, QStringLiteral("Push_Now"));
    // Checked in memory before saving, so a failure here is told apart from a failure in the file.
    EXPECT_EQ(model().Tags.FirstAt(other.ResID)->Tavo.ControlTagName, "Push_Now");

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("renamed.pelx"));
    ASSERT_TRUE(model().SaveProject(path));
    const QByteArray saved = FileBytes(path);
    // Searching the raw bytes catches an old name in any list of the file, including lists this
    // test never reads back.
    EXPECT_FALSE(saved.contains(quoted(oldName))) << "the file still names " << oldName.toStdString();
    EXPECT_FALSE(saved.contains(quoted(oldTriggerName))) << "the file still names " << oldTriggerName.toStdString();

    // A separate harness with its own model, so every check below reads what came from the file
    // and not the model edited above.
    PageHarness<CDNP3SelectTagDlg> points;
    ASSERT_EQ(CProjectLoader(points.model(), nullptr).LoadProject(path, 0), 0);
    const CDataCenter& reopened = points.model();
    Dnp3PointGroup group;
    reopened.GetDnp3PointGroup(Dnp3ObjectType::BinaryInput, group);
    QStringList pointNames, pointAddresses;
    for (const DNP3_POINT_SETTINGS& point : group.Points) {
        pointNames << point.Name;
        pointAddresses << point.ResourceID;
    }
    EXPECT_EQ(pointNames, (QStringList{other.TagName, newName}));
    // Only the names change: the addresses, in their order, are the ones added before the renames.
    EXPECT_EQ(pointAddresses, (QStringList{other.ResID, tag.ResID})) << "the points keep their numbers";
    ASSERT_EQ(reopened.DataLogging.Profiles.size(), 1);
    EXPECT_EQ(reopened.DataLogging.Profiles[0].SelectedTags,
              (QVector<SelectedTag>{{other.TagName, other.ResID}, {newName, tag.ResID}}));
    ASSERT_EQ(reopened.HighSpeedLogProfiles.size(), 1u);
    EXPECT_EQ(reopened.HighSpeedLogProfiles[0].SelectedTags, (QVector<SelectedTag>{{newName, tag.ResID}}));
    ASSERT_EQ(reopened.SnmpAgent.TagTable.size(), 1);
    EXPECT_EQ(reopened.SnmpAgent.TagTable[0].TagName, newName);
    ASSERT_NE(reopened.Tags.FirstAt(other.ResID), nullptr);
    EXPECT_EQ(reopened.Tags.FirstAt(other.ResID)->Tavo.ControlTagName, "Push_Now");

    points.Show(NodeFor(kDnp3PointsForm, QStringLiteral("DNP3 Points")));
    points.page().ShowTab(kBinaryInputTab);
    auto& list = *points.page().Tab(kBinaryInputTab).item<CListCtrlEx>(Dnp3PointTab::kListPoints);
    ASSERT_EQ(list.GetItemCount(), 2);
    // Column 0 shows the point's number and column 1 its name, so the renamed tag appears as point
    // 1, where it stood.
    EXPECT_EQ(list.GetItemText(0, 0), "0");
    EXPECT_EQ(list.GetItemText(0, 1), other.TagName);
    EXPECT_EQ(list.GetItemText(1, 0), "1");
    EXPECT_EQ(list.GetItemText(1, 1), newName);
}
