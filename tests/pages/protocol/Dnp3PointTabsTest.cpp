// The DNP3 point tabs as a user meets them: the variations each tab shows and writes back, the
// counter's change deviation, the event condition a binary input keeps, the row selected after a
// removal, aliases and the data-type column of either type code.
#include "CDNP3SelectTagDlg.h"
#include "CDnp3SelTagPage.h"
#include "CListCtrlEx.h"
#include "ListRows.h"
#include "PageHarness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Dnp3PointTab;

constexpr int kBinaryInputTab = 0;
constexpr int kAnalogInputTab = 2;
constexpr int kCounterTab = 4;
constexpr int kBinaryInputType = 1;
constexpr int kAnalogInputType = 2;
constexpr int kCounterType = 5;

class Dnp3PointTabsTest : public testing::Test {
protected:
    void SetUp() override
    {
        harness.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
        harness.page().activateWindow();
    }
    CDnp3SelTagPage& Open(int position)
    {
        harness.page().ShowTab(position);
        harness.Forget();
        return harness.page().Tab(position);
    }
    CListCtrlEx& List(CDnp3SelTagPage& tab) { return *tab.item<CListCtrlEx>(kListPoints); }
    QStringList Column(CDnp3SelTagPage& tab, int column)
    {
        QStringList texts;
        for (int row = 0; row < List(tab).GetItemCount(); ++row)
            texts << List(tab).GetItemText(row, column);
        return texts;
    }
    QString Shown(CDnp3SelTagPage& tab, int comboId) { return tab.item<QComboBox>(comboId)->currentText(); }
    // The next entry of the combo, chosen with the arrow key.
    void KeyDown(CDnp3SelTagPage& tab, int comboId)
    {
        auto* combo = tab.item<QComboBox>(comboId);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
    }
    Dnp3PointGroup Stored(int type)
    {
        Dnp3PointGroup group;
        harness.model().GetDnp3PointGroup(type, group);
        return group;
    }
    std::vector<TagRecord> FreeTags(int type, size_t count)
    {
        std::vector<TagRecord> tags;
        harness.model().GetTagsForDnp3PointType(type, tags);
        EXPECT_GE(tags.size(), count) << "the project has too few tags of the type";
        if (tags.size() > count)
            tags.resize(count);
        return tags;
    }

    PageHarness<CDNP3SelectTagDlg> harness;
};

// Each tab shows the group's stored variations in their own combos; Apply with no point selected
// writes back what is shown, and the entries chosen with the keys after that.
TEST_F(Dnp3PointTabsTest, EachTabShowsAndWritesBackItsOwnVariations)
{
    struct Variation {
        int combo;
        const char* shown;
        int stored;
        int next;
    };
    const struct {
        const char* name;
        int position;
        int type;
        int stat, event, frozen, frozenEvent; // the numbers stored before the tab is shown
        std::vector<Variation> combos;
    } tabs[] = {
        {"binary inputs",
         kBinaryInputTab,
         kBinaryInputType,
         1, 2, 0, 0,
         {{kComboStatic, "g1v1 Packed format", 1, 2}, {kComboEvent, "g2v2 With absolute time", 2, 3}}},
        {"analog inputs",
         kAnalogInputTab,
         kAnalogInputType,
         4, 3, 0, 0,
         {{kComboStatic, "g30v4 16-bit without flag", 4, 5}, {kComboEvent, "g32v3 32-bit with time", 3, 4}}},
        {"counters",
         kCounterTab,
         kCounterType,
         2, 5, 9, 2,
         {{kComboStatic, "g20v2 16-bit with flag", 2, 5},
          {kComboEvent, "g22v5 32-bit with flag and time", 5, 6},
          {kComboFrozen, "g21v9 32-bit without flag", 9, 10},
          {kComboFrozenEvent, "g23v2 16-bit with flag", 2, 5}}},
    };
    const auto storedOf = [](const Dnp3PointGroup& group, int combo) {
        switch (combo) {
        case kComboStatic:
            return group.StaticVariation;
        case kComboEvent:
            return group.EventVariation;
        case kComboFrozen:
            return group.FrozenVariation;
        default:
            return group.FrozenEventVariation;
        }
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.name);
        harness.model().SetDnp3GroupSetting(t.type, t.stat, t.event, t.frozen, t.frozenEvent);
        harness.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
        CDnp3SelTagPage& tab = Open(t.position);
        for (const Variation& v : t.combos)
            EXPECT_EQ(Shown(tab, v.combo), QString::fromUtf8(v.shown)) << "combo " << v.combo;

        PressButton(tab, kButtonApply);
        for (const Variation& v : t.combos)
            EXPECT_EQ(storedOf(Stored(t.type), v.combo), v.stored) << "combo " << v.combo << " written back";

        for (const Variation& v : t.combos)
            KeyDown(tab, v.combo);
        PressButton(tab, kButtonApply);
        for (const Variation& v : t.combos)
            EXPECT_EQ(storedOf(Stored(t.type), v.combo), v.next) << "combo " << v.combo << " chosen";
        EXPECT_TRUE(harness.messages().isEmpty());
    }
}

// A counter point shows its own change deviation, not another field of the record; a class given to
// a point with none starts the deviation at 100; class 0 stores the condition off and no deviation.
TEST_F(Dnp3PointTabsTest, ACounterPointShowsItsChangeDeviationAndClassSwitchesIt)
{
    const std::vector<TagRecord> tags = FreeTags(kCounterType, 2);
    ASSERT_EQ(tags.size(), 2u);
    DNP3_POINT_SETTINGS withClass;
    withClass.Name = tags[0].TagName;
    withClass.ResourceID = tags[0].ResID;
    withClass.Class = 2;
    withClass.CounterConditionEnable = 1;
    withClass.ChangeDeviation = 250;
    withClass.DeadbandInteger = 7; // an analog field: never shown on this tab
    DNP3_POINT_SETTINGS withoutClass;
    withoutClass.Name = tags[1].TagName;
    withoutClass.ResourceID = tags[1].ResID;
    harness.model().AddDnp3PointTagUses(kCounterType, withClass);
    harness.model().AddDnp3PointTagUses(kCounterType, withoutClass);
    CDnp3SelTagPage& tab = Open(kCounterTab);
    ASSERT_EQ(Column(tab, 3), (QStringList{"Class 2", "None"}));

    SelectListRows(List(tab), {0});
    EXPECT_EQ(tab.itemText(kEditChange), "250");
    EXPECT_TRUE(tab.control(kEditChange)->isEnabled());
    EXPECT_EQ(tab.itemText(kRangeChange), "1~4,294,967,295");

    SelectListRows(List(tab), {1});
    EXPECT_EQ(tab.itemText(kEditChange), "");
    EXPECT_FALSE(tab.control(kEditChange)->isEnabled());
    KeyDown(tab, kComboClass); // class 1
    EXPECT_EQ(tab.itemText(kEditChange), "100");
    EXPECT_TRUE(tab.control(kEditChange)->isEnabled());
    PressButton(tab, kButtonApply);
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
    DNP3_POINT_SETTINGS stored = Stored(kCounterType).Points[1];
    EXPECT_EQ(stored.Class, 1);
    EXPECT_EQ(stored.CounterConditionEnable, 1);
    EXPECT_EQ(stored.ChangeDeviation, 100);

    SelectListRows(List(tab), {0});
    SetControl(tab, {kComboClass, 0});
    EXPECT_EQ(tab.itemText(kEditChange), "");
    PressButton(tab, kButtonApply);
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
    stored = Stored(kCounterType).Points[0];
    EXPECT_EQ(stored.Class, 0);
    EXPECT_EQ(stored.CounterConditionEnable, 0);
    EXPECT_EQ(stored.ChangeDeviation, 0);
    EXPECT_EQ(Column(tab, 3), (QStringList{"None", "Class 1"}));
}

// A class applied to several binary inputs keeps each point's event condition; the first of the
// selected rows is shown again.
TEST_F(Dnp3PointTabsTest, ApplyToSeveralBinaryInputsKeepsTheirConditionAndShowsTheFirst)
{
    CDnp3SelTagPage& tab = Open(kBinaryInputTab);
    const std::vector<TagRecord> tags = FreeTags(kBinaryInputType, 3);
    ASSERT_EQ(tags.size(), 3u);
    tab.AddTags(tags);
    SelectListRows(List(tab), {1, 2});
    SetControl(tab, {kComboClass, 2});
    PressButton(tab, kButtonApply);
    ASSERT_TRUE(harness.messages().isEmpty());
    const Dnp3PointGroup group = Stored(kBinaryInputType);
    ASSERT_EQ(group.Points.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(group.Points[i].SBICondition, 3) << "point " << i;
        EXPECT_EQ(group.Points[i].Class, i == 0 ? 0 : 2) << "point " << i;
    }
    EXPECT_EQ(Column(tab, 3), (QStringList{"None", "Class 2", "Class 2"}));
    EXPECT_EQ(List(tab).GetSelectedRows(), QList<int>{1});
}

// After a removal the row at the place of the last removed one is selected, or the new last row
// when that place is past the end; an emptied list selects nothing.
TEST_F(Dnp3PointTabsTest, TheRowAfterARemovalIsSelected)
{
    const struct {
        const char* name;
        std::initializer_list<int> removed;
        QList<int> kept; // of the points 0..4
        QList<int> selected;
    } cases[] = {
        {"the first", {0}, {1, 2, 3, 4}, {0}},
        {"the last", {4}, {0, 1, 2, 3}, {3}},
        {"the last two", {3, 4}, {0, 1, 2}, {2}},
        {"the first and the last", {0, 4}, {1, 2, 3}, {2}},
        {"all", {0, 1, 2, 3, 4}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageHarness<CDNP3SelectTagDlg> fresh;
        fresh.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
        fresh.page().ShowTab(kAnalogInputTab);
        CDnp3SelTagPage& tab = fresh.page().Tab(kAnalogInputTab);
        std::vector<TagRecord> tags;
        fresh.model().GetTagsForDnp3PointType(kAnalogInputType, tags);
        ASSERT_GE(tags.size(), 5u);
        tags.resize(5);
        tab.AddTags(tags);
        auto& list = *tab.item<CListCtrlEx>(kListPoints);
        SelectListRows(list, QList<int>(c.removed));
        PressButton(tab, kButtonRemove);
        QStringList names;
        for (int i : c.kept)
            names << tags[size_t(i)].TagName;
        QStringList shown;
        for (int row = 0; row < list.GetItemCount(); ++row)
            shown << list.GetItemText(row, 1);
        EXPECT_EQ(shown, names);
        EXPECT_EQ(list.GetSelectedRows(), c.selected);
    }
}

// A second name at the address of a point is the same tag: it is not added again.
TEST_F(Dnp3PointTabsTest, AnAliasOfAPointIsNotAddedAgain)
{
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    const std::vector<TagRecord> tags = FreeTags(kAnalogInputType, 1);
    ASSERT_EQ(tags.size(), 1u);
    TagRecord alias = tags[0];
    alias.TagName += QStringLiteral("Alias");
    alias.RelatedServices.clear();
    harness.model().AppendTag(alias);
    tab.AddTags({tags[0], alias});
    tab.AddTags({alias});
    ASSERT_EQ(Stored(kAnalogInputType).Points.size(), 1);
    EXPECT_EQ(Stored(kAnalogInputType).Points[0].Name, tags[0].TagName);
    EXPECT_EQ(Column(tab, 1), QStringList{tags[0].TagName});
}

// The data-type column names a floating-point tag FLOAT under either of its type codes.
TEST_F(Dnp3PointTabsTest, TheDataTypeColumnReadsEitherTypeCode)
{
    const QString floatAnalog = QStringLiteral("6.0.0");
    TagRecord tag;
    ASSERT_TRUE(harness.model().FindTagByName(floatAnalog, tag));
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    tab.AddTags({tag});
    const int position = harness.model().Tags.FirstPositionAt(floatAnalog);
    for (const int code : {3, 12}) {
        SCOPED_TRACE(code);
        harness.model().Tags[size_t(position)].DataTypeCode = code;
        harness.Show(NodeFor(130, QStringLiteral("DNP3 Points")));
        EXPECT_EQ(Column(Open(kAnalogInputTab), 2), QStringList{"FLOAT"});
    }
}

// The range beside the analog deadband: percent in percentage mode, the tag's own range in value
// mode, with one decimal for a floating-point tag.
TEST_F(Dnp3PointTabsTest, TheDeadbandRangeFollowsTheModeAndTheTagsType)
{
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    for (const char* address : {"6.0.1", "6.0.0"}) { // an integer tag of 0..65535, a float tag of 4..20
        TagRecord tag;
        ASSERT_TRUE(harness.model().FindTagByName(QString::fromUtf8(address), tag)) << address;
        tab.AddTags({tag});
    }
    const struct {
        int row;
        int deviation;
        const char* range;
    } cases[] = {{0, 0, "1~100 %"}, {0, 1, "0~65535"}, {1, 1, "4.0~20.0"}, {1, 0, "1~100 %"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.range);
        SelectListRows(List(tab), {c.row});
        SetControl(tab, {kComboClass, 1});
        SetControl(tab, {kComboDeviation, c.deviation});
        EXPECT_EQ(tab.itemText(kRangeDeadband), QString::fromUtf8(c.range));
    }
}

// A counter whose tag cannot carry events, applied together with one that can: it stores class 0
// and no change deviation, whatever the editors show.
TEST_F(Dnp3PointTabsTest, ACounterWithoutEventsStoresNoChangeDeviation)
{
    const std::vector<TagRecord> tags = FreeTags(kCounterType, 1);
    ASSERT_EQ(tags.size(), 1u);
    TagRecord withoutEvents;
    ASSERT_TRUE(harness.model().FindTagByName(QStringLiteral("0.1013.1"), withoutEvents));
    ASSERT_EQ(harness.model().CanTagCarryDnp3Events(withoutEvents), 0);
    ASSERT_NE(harness.model().CanTagCarryDnp3Events(tags[0]), 0);
    CDnp3SelTagPage& tab = Open(kCounterTab);
    tab.AddTags({tags[0], withoutEvents});
    SelectListRows(List(tab), {0, 1});
    SetControl(tab, {kComboClass, 2});
    SetControl(tab, {kEditChange, QStringLiteral("300")});
    PressButton(tab, kButtonApply);
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
    const Dnp3PointGroup group = Stored(kCounterType);
    ASSERT_EQ(group.Points.size(), 2);
    EXPECT_EQ(group.Points[0].Class, 2);
    EXPECT_EQ(group.Points[0].CounterConditionEnable, 1);
    EXPECT_EQ(group.Points[0].ChangeDeviation, 300);
    EXPECT_EQ(group.Points[1].Class, 0);
    EXPECT_EQ(group.Points[1].CounterConditionEnable, 0);
    EXPECT_EQ(group.Points[1].ChangeDeviation, 0);
}

} // namespace
