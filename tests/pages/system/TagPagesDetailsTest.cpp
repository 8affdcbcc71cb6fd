// On the largest project: the tags page's details of the clicked tag, field by field, and the tag
// map's filters at their ends: the last slot, the first output mode, services that use tags by a
// second id.
#include "CListCtrlEx.h"
#include "CTagsDlg.h"
#include "CTagsMapDlg.h"
#include "FilledProject.h"
#include "PageDriving.h"
#include "PageHarness.h"
#include "TagMapFilter.h"
#include "TypeIds.h"

#include "../../platform/UiDriving.h"

#include <QComboBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Resets the model before building so nothing from an earlier build is left in it. A failed
// ASSERT_TRUE here ends only this helper and not the calling test, which then runs on a partly
// built project. IEC mode 0 is set after the build.
template <class Page>
void buildLargest(PageHarness<Page>& harness)
{
    harness.model().ResetProjectData();
    ASSERT_TRUE(FilledProject::BuildLargestProject(harness.model()));
    harness.model().SetIECMode(0);
}

// Scans the rows top to bottom and returns the first whose text in nameColumn equals name, or -1
// when no row matches. Callers check that -1 with ASSERT_GE before using the row.
int rowNamed(const CListCtrlEx& list, int nameColumn, const QString& name)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, nameColumn) == name)
            return row;
    return -1;
}

// Scrolls first so that the cell of column 1 lies inside the viewport. The click goes to the
// centre of its visual rect, so a row below the visible part would otherwise be missed.
void clickRow(CListCtrlEx& list, int row)
{
    const QModelIndex cell = list.model()->index(row, 1);
    list.scrollTo(cell);
    UiDriving::MouseClick(list.viewport(), list.visualRect(cell).center());
}

// Texts of one column in shown row order, one entry per row; empty for an empty table.
QStringList columnTexts(const CListCtrlEx& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts << list.GetItemText(row, column);
    return texts;
}

// For each tag, the test clicks its row and reads seven detail controls in the order given by the
// Case comment. The comparison fails on a wrong field, a wrong order or a missing field.
TEST(TagsPageDetailsTest, TheClickedTagsDetailsEachFromItsOwnField)
{
    using namespace TagsPageIds;
    PageHarness<CTagsDlg> harness;
    buildLargest(harness);
    harness.Show(NodeFor(100, "Tags"));
    auto& list = *harness.page().item<CListCtrlEx>(kListTags);
    struct Case {
        const char* tag;
        // name, slot, channel type, direction, channel, item name, item resource
        QStringList details;
    };
    // Each expected list is the shown text of those controls, so an empty channel is an empty
    // string, as for the system variable.
    const Case cases[] = {
        {"S4_RL2_RelayCount", {"S4_RL2_RelayCount", "4", "RL", "Read", "2", "RelayCount", "4.2.1"}},
        {"S11_RTD3_Value", {"S11_RTD3_Value", "11", "RTD", "Read", "3", "Value", "11.3.0"}},
        // A system variable: no channel, and its own address rather than its definition's.
        {"S0_SYS_FreeMemory", {"S0_SYS_FreeMemory", "0", "SYS", "Read", "", "FreeMemory", "0.1013.1"}},
        {"TAVOUpdateTrigger", {"TAVOUpdateTrigger", "0", "TAVO", "Write", "0", "TAVOUpdateTrigger", "0.0.116.3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const int row = rowNamed(list, kColumnName, QString::fromUtf8(c.tag));
        // Fatal inside the test body, so a missing tag ends the whole test and the cases after it
        // do not run.
        ASSERT_GE(row, 0);
        clickRow(list, row);
        QStringList shown;
        for (int id : {kEditName.id, kStaticSlot.id, kStaticChannelType.id, kStaticDirection.id, kStaticChannel.id,
                       kStaticItemName.id, kStaticItemResource.id})
            shown << harness.page().itemText(id);
        EXPECT_EQ(shown, c.details);
    }
}

// Each test gets a fresh harness with the largest project already built and the Tag Map page
// shown.
class TagMapFiltersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildLargest(harness);
        harness.Show(NodeFor(102, "Tag Map"));
    }
    CListCtrlEx& list() { return *harness.page().item<CListCtrlEx>(TagMapIds::kListTags); }
    QComboBox& combo(ControlId id) { return *harness.page().item<QComboBox>(id); }
    // The entry whose value is given, picked as the user picks it.
    void pick(ControlId id, int value)
    {
        // Looks the entry up by its item data, not by its position, so the order of the combo does
        // not matter. The index found is then set through SetControl as a user pick.
        const int index = combo(id).findData(value);
        ASSERT_GE(index, 0) << "no entry " << value << " in combo " << id.id;
        ASSERT_TRUE(SetControl(harness.page(), {id, index}));
    }
    // Filtering happens only on the button press, so every combo must be picked before this is
    // called. It returns the name column after the press.
    QStringList filtered()
    {
        harness.Press(TagMapIds::kButtonFilter);
        return columnTexts(list(), TagMapRows::kColumnName);
    }
    const QString& nameAt(size_t position) { return harness.model().Tags[position].TagName; }

    PageHarness<CTagsMapDlg> harness;
};

TEST_F(TagMapFiltersTest, TheSlotFilterAndTheTreeReachTheLastSlot)
{
    pick(TagMapIds::kComboKind, TagMapFilter::kBySlot);
    QList<int> slotsOffered;
    for (int i = 0; i < combo(TagMapIds::kComboTarget).count(); ++i)
        slotsOffered << combo(TagMapIds::kComboTarget).itemData(i).toInt();
    // The slot offered first is 15, then 0 to 12 in ascending order.
    EXPECT_EQ(slotsOffered, (QList<int>{15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    pick(TagMapIds::kComboTarget, 12);
    // Picking slot 12 must list exactly these four tags in this order and no others.
    EXPECT_EQ(filtered(), (QStringList{"S12_PWR_Input1", "S12_PWR_Input2", "S12_PWR_Alarm1", "S12_PWR_Alarm2"}));

    // Each child of the tree's first top-level item carries its slot number as UserRole data. The
    // tree must list the same slots in the same order as the combo.
    const QTreeWidgetItem* root = harness.page().item<QTreeWidget>(TagMapIds::kTree)->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    // Guards the order check below, which would otherwise pass as long as the combo were empty
    // too.
    ASSERT_GT(root->childCount(), 0);
    QList<int> slotsDrawn;
    for (int i = 0; i < root->childCount(); ++i)
        slotsDrawn << root->child(i)->data(0, Qt::UserRole).toInt();
    EXPECT_EQ(slotsDrawn, slotsOffered);
}

TEST_F(TagMapFiltersTest, TheFirstOutputModePicksItsOwnTags)
{
    pick(TagMapIds::kComboKind, TagMapFilter::kBySlot);
    pick(TagMapIds::kComboTarget, 3);
    pick(TagMapIds::kComboType, ChannelType::DigitalOutput);
    // Mode is set by position rather than by data, so index 1 must exist: the count must be more
    // than 1.
    ASSERT_GT(combo(TagMapIds::kComboMode).count(), 1);
    ASSERT_TRUE(SetControl(harness.page(), {TagMapIds::kComboMode, 1}));
    const QStringList shown = filtered();
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.contains("S3_DO0_Value"));
}

// Each service that uses tags under two ids finds the tags of either.
TEST_F(TagMapFiltersTest, AServiceFindsTheTagsOfBothItsIds)
{
    struct Case {
        int service;
        int firstId;
        int secondId;
    };
    const Case cases[] = {
        {ServiceId::SnmpAgent, ServiceId::SnmpAgentLink, ServiceId::SnmpAgentLink2},
        {ServiceId::Dnp3Outstation, ServiceId::Dnp3Master, ServiceId::Dnp3Point},
        {ServiceId::Tavo, ServiceId::TavoServer, ServiceId::TavoTagLink},
    };
    // SCOPED_TRACE labels failures by the service id of the case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.service);
        // Rebuilt on each pass so the service uses added in an earlier case are gone before the
        // next case adds its own.
        buildLargest(harness);
        // Two analog inputs, one used under each id.
        harness.model().AddTagServiceUse(QStringLiteral("6.1.0"), c.firstId, 0);
        // Shown after the uses are added so the page reads the changed model.
        harness.model().AddTagServiceUse(QStringLiteral("6.2.0"), c.secondId, 1);
        harness.Show(NodeFor(102, "Tag Map"));
        pick(TagMapIds::kComboKind, TagMapFilter::kByService);
        pick(TagMapIds::kComboTarget, c.service);
        const QStringList shown = filtered();
        EXPECT_TRUE(shown.contains("S6_AI1_Value")) << shown.join(' ').toStdString();
        EXPECT_TRUE(shown.contains("S6_AI2_Value")) << shown.join(' ').toStdString();
        // The third analog input has no use added, so it must stay out; this proves the filter
        // does not simply show every input.
        EXPECT_FALSE(shown.contains("S6_AI3_Value"));
    }
}

} // namespace
