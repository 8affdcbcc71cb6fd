// The DNP3 points page: each tab adds, removes, moves and applies points straight into the
// model; classes and deadbands follow the point's own tag.
#include "CDNP3SelectTagDlg.h"
#include "CDnp3SelTagPage.h"
#include "CListCtrlEx.h"
#include "Dnp3PointOptions.h"
#include "InputNotice.h"
#include "LanguagePack.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "TypeIds.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

namespace {

using namespace Dnp3PointTab;

enum TabPosition {
    kBinaryInputTab = 0,
    kBinaryOutputTab = 1,
    kAnalogInputTab = 2,
    kAnalogOutputTab = 3,
    kCounterTab = 4
};
// This gives the object type for each tab position, in TabPosition order. Position 1 maps to type
// 3, and position 4 maps to type 5.
constexpr int kTabTypes[] = {1, 3, 2, 4, 5};

// Tags of the harness project named by their addresses. Those that carry events: a binary input,
// an integer analog value of 0..65535, the system's floating-point CPU load, a counter; one that
// does not: the system's free memory. And a binary output, whose tab offers class 0 alone.
const QString kBinaryInputWithEvents = QStringLiteral("1.0.0");
const QString kIntegerAnalog = QStringLiteral("6.0.1");
const QString kFloatAnalog = QStringLiteral("0.1013.0");
const QString kCounter = QStringLiteral("4.0.1");
const QString kAnalogWithoutEvents = QStringLiteral("0.1013.1");
const QString kBinaryOutput = QStringLiteral("3.0.0");

// Each test shows the page once in SetUp. The helpers read the model through the group of the
// tab's type, and they drive the list and editors of one tab at a time.
class Dnp3PointsPageTest : public testing::Test {
protected:
    void SetUp() override { harness.Show(NodeFor(130, QStringLiteral("DNP3 Points"))); }

    // Forget after ShowTab drops whatever showing logged or reported, so expectations count only
    // what follows.
    CDnp3SelTagPage& Open(int position)
    {
        harness.page().ShowTab(position);
        harness.Forget();
        return harness.page().Tab(position);
    }
    // Tags of the tab's object type that are no point yet.
    std::vector<TagRecord> FreeTags(int position)
    {
        std::vector<TagRecord> tags;
        // This indexes kTabTypes, so position must be 0..4.
        harness.model().GetTagsForDnp3PointType(kTabTypes[position], tags);
        return tags;
    }
    // Adds the tag at the address as the tab's next point.
    void AddPoint(CDnp3SelTagPage& tab, const QString& address)
    {
        TagRecord tag;
        EXPECT_TRUE(harness.model().FindTagByName(address, tag)) << address.toStdString();
        tab.AddTags({tag});
    }
    Dnp3PointGroup Stored(int position)
    {
        Dnp3PointGroup group;
        harness.model().GetDnp3PointGroup(kTabTypes[position], group);
        return group;
    }
    // Names come in stored order, so the reorderings by Up and Down show here.
    QStringList StoredNames(int position)
    {
        QStringList names;
        for (const DNP3_POINT_SETTINGS& point : Stored(position).Points)
            names << point.Name;
        return names;
    }
    CListCtrlEx* List(CDnp3SelTagPage& tab) { return tab.item<CListCtrlEx>(kListPoints); }
    QStringList Column(CDnp3SelTagPage& tab, int column)
    {
        QStringList texts;
        for (int row = 0; row < List(tab)->GetItemCount(); ++row)
            texts << List(tab)->GetItemText(row, column);
        return texts;
    }
    // The selection is cleared first, so rows replace the previous selection, and an empty list
    // leaves nothing selected. Select | Rows marks whole rows.
    void Select(CDnp3SelTagPage& tab, std::initializer_list<int> rows)
    {
        CListCtrlEx* list = List(tab);
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->listModel().index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Inputs are applied in order, which matters because class must open the editors before
    // deviation or deadband are set.
    void Set(CDnp3SelTagPage& tab, std::initializer_list<ControlInput> inputs)
    {
        for (const ControlInput& input : inputs)
            SetControl(tab, input);
    }
    // Another entry of the combo, chosen with the keys: the next, or the one before the last.
    void ChooseNext(CDnp3SelTagPage& tab, int comboId)
    {
        auto* combo = tab.item<QComboBox>(comboId);
        combo->setFocus();
        // On the last entry Down would change nothing, so Up is pressed instead. For example, with
        // 4 entries at index 3, 3+1<4 fails and index 2 is chosen.
        QTest::keyClick(combo, combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
    }
    // These are real key clicks, unlike SetControl, so the field's own input check runs on each
    // character. selectAll makes the typed text replace the old one.
    void Type(CDnp3SelTagPage& tab, int editId, const QString& text)
    {
        auto* edit = tab.item<QLineEdit>(editId);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    int ShownTab() { return harness.page().item<QTabWidget>(Dnp3PointsPage::kTabTypes)->currentIndex(); }
    // This is the expected log line. Its caption is the outstation and point resource names joined
    // by a space, and the point index is added when one is given; -1 means no index.
    QString Line(unsigned id, int index = -1)
    {
        const QString caption = harness.model().GetResourceName(ServiceId::Dnp3Outstation) + " " +
                                harness.model().GetResourceName(ServiceId::Dnp3Point);
        return index < 0 ? FormatLangString(id, caption) : FormatLangString(id, caption, index);
    }
    // Adds the first tags as points A.. of the tab.
    std::vector<TagRecord> AddPoints(CDnp3SelTagPage& tab, int position, size_t count)
    {
        std::vector<TagRecord> tags = FreeTags(position);
        EXPECT_GE(tags.size(), count) << "the project has too few tags of the type";
        // Resizing to the minimum keeps a short project from padding the vector with empty
        // records, which EXPECT_GE has already reported.
        tags.resize(std::min(count, tags.size()));
        tab.AddTags(tags);
        return tags;
    }

    PageHarness<CDNP3SelectTagDlg> harness;
};

TEST(Dnp3PointsTemplates, EveryControlIsInItsTemplate)
{
    // Both the page's and the tab's control lists are checked. The unqualified names come from
    // Dnp3PointTab.
    ExpectControlsMatchTemplate(Dnp3PointsPage::kTemplate, Dnp3PointsPage::kControls);
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(Dnp3PointsPageTest, PointsAreAddedRemovedAndMovedWithTheirIndices)
{
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    const std::vector<TagRecord> tags = AddPoints(tab, kAnalogInputTab, 5);
    ASSERT_EQ(tags.size(), 5u);
    const QString a = tags[0].TagName, b = tags[1].TagName, c = tags[2].TagName, d = tags[3].TagName,
                  e = tags[4].TagName;
    EXPECT_EQ(StoredNames(kAnalogInputTab), (QStringList{a, b, c, d, e}));
    // The index column numbers the points from 0 in list order.
    EXPECT_EQ(Column(tab, 0), (QStringList{"0", "1", "2", "3", "4"}));
    // Each add logs one line carrying the new point's index.
    EXPECT_EQ(harness.logLines(), (QStringList{Line(616, 0), Line(616, 1), Line(616, 2), Line(616, 3), Line(616, 4)}));

    harness.Forget();
    // Adding an existing point stores nothing and logs nothing.
    tab.AddTags({tags[2]}); // already a point
    EXPECT_EQ(StoredNames(kAnalogInputTab).size(), 5);
    EXPECT_TRUE(harness.logLines().isEmpty());

    Select(tab, {1, 3});
    PressButton(tab, kButtonRemove);
    // Removing rows 1 and 3 of five keeps a, c and e, and the indices are renumbered 0..2.
    EXPECT_EQ(StoredNames(kAnalogInputTab), (QStringList{a, c, e}));
    EXPECT_EQ(Column(tab, 0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(Column(tab, 1), (QStringList{a, c, e}));
    // The last removed row was at 3, which is past the end of three rows, so the new last row 2 is
    // selected.
    EXPECT_EQ(List(tab)->GetSelectedRows(), QList<int>{2});
    // One line is logged for the removal, although two points went.
    EXPECT_EQ(harness.logLines(), QStringList{Line(619)});

    Select(tab, {0, 2});
    PressButton(tab, kButtonUp);
    // Row 0 cannot move up, so the whole move is refused and row 2 stays put as well.
    EXPECT_EQ(StoredNames(kAnalogInputTab), (QStringList{a, c, e})) << "row 0 cannot move up";

    Select(tab, {0});
    PressButton(tab, kButtonDown);
    EXPECT_EQ(StoredNames(kAnalogInputTab), (QStringList{c, a, e}));
    // The selection follows the moved point.
    EXPECT_EQ(List(tab)->GetSelectedRows(), QList<int>{1});
    Select(tab, {1, 2});
    PressButton(tab, kButtonUp);
    // Rows 1 and 2 (a and e) each go up one place, so c, a, e becomes a, e, c, and the selection
    // follows to 0 and 1.
    EXPECT_EQ(StoredNames(kAnalogInputTab), (QStringList{a, e, c}));
    EXPECT_EQ(List(tab)->GetSelectedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(Column(tab, 0), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(harness.logLines(), QStringList{Line(619)}) << "moves log nothing";
}

// The index column keeps its width; the three text columns share the rest of the list's real
// width, on show and whenever the pane resizes the page.
TEST_F(Dnp3PointsPageTest, TextColumnsShareTheListWidth)
{
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    CListCtrlEx* list = List(tab);
    // This runs at the harness width and two others.
    for (int pageWidth : {kHarnessPageWidth, 1366, 800}) {
        SCOPED_TRACE(pageWidth);
        harness.page().resize(pageWidth, kHarnessPageHeight);
        const int width = list->viewport()->width();
        EXPECT_GT(width, pageWidth / 2);
        for (int column = 1; column < 4; ++column)
            EXPECT_NEAR(list->GetColumnWidth(column), (width - list->GetColumnWidth(0)) / 3, 2) << column;
        // The sum is exact, so any remainder of the split goes to a column rather than being lost.
        EXPECT_EQ(list->GetColumnWidth(0) + list->GetColumnWidth(1) + list->GetColumnWidth(2) + list->GetColumnWidth(3),
                  width);
    }
}

TEST_F(Dnp3PointsPageTest, RemovingWithoutASelectionAsksForOne)
{
    CDnp3SelTagPage& tab = Open(kBinaryInputTab);
    AddPoints(tab, kBinaryInputTab, 1);
    EXPECT_EQ(Stored(kBinaryInputTab).Points.front().SBICondition, 3);
    Select(tab, {});
    harness.Forget();
    // Focus is put on the button as a click would, so the final check shows the list taking it
    // back from the button.
    tab.control(kButtonRemove)->setFocus(Qt::MouseFocusReason);
    PressButton(tab, kButtonRemove);
    // The prompt is the plain language string, not formatted with a caption.
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(613)});
    EXPECT_EQ(Stored(kBinaryInputTab).Points.size(), 1);
    // Once the box is answered the keys are in the list, where the user picks a point.
    EXPECT_EQ(tab.window()->focusWidget(), tab.control(kListPoints));
}

// The written-out tags are offered on their tab, and the Class combo shows whether each carries
// events: the full list for a tag with events, class 0 alone for one without.
TEST_F(Dnp3PointsPageTest, TheNamedTagsAreOfferedAndCarryEventsAsNamed)
{
    const struct {
        int position;
        const QString& address;
        bool carriesEvents;
    } cases[] = {
        {kBinaryInputTab, kBinaryInputWithEvents, true}, {kAnalogInputTab, kIntegerAnalog, true},
        {kAnalogInputTab, kFloatAnalog, true},           {kCounterTab, kCounter, true},
        {kAnalogInputTab, kAnalogWithoutEvents, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        CDnp3SelTagPage& tab = Open(c.position);
        const std::vector<TagRecord> offered = FreeTags(c.position);
        // The address is matched against ResID, so the tag must be offered as a free tag of that
        // tab's type.
        EXPECT_TRUE(
            std::any_of(offered.begin(), offered.end(), [&c](const TagRecord& tag) { return tag.ResID == c.address; }));
        AddPoint(tab, c.address);
        // The newly added point is the last row, and the Class combo follows the selected point.
        Select(tab, {List(tab)->GetItemCount() - 1});
        EXPECT_EQ(tab.item<QComboBox>(kComboClass)->count(), c.carriesEvents ? 4 : 1);
    }
}

TEST_F(Dnp3PointsPageTest, OutputsOfferClassZeroOnly)
{
    const struct {
        int position;
        QString address; // empty: the project has no tag of the type
    } tabs[] = {{kBinaryInputTab, kBinaryInputWithEvents},
                {kBinaryOutputTab, kBinaryOutput},
                {kAnalogInputTab, kIntegerAnalog},
                {kAnalogOutputTab, QString()},
                {kCounterTab, kCounter}};
    for (const auto& [position, address] : tabs) {
        SCOPED_TRACE(position);
        // Output tabs offer one class entry, and the input tabs offer four.
        const int expected = position == kBinaryOutputTab || position == kAnalogOutputTab ? 1 : 4;
        CDnp3SelTagPage& tab = Open(position);
        // The count is checked before any point exists, and again with one selected.
        EXPECT_EQ(tab.item<QComboBox>(kComboClass)->count(), expected);
        if (address.isEmpty()) {
            // This fails once the project holds a tag of that type, so that the tag gets named in
            // the table.
            EXPECT_TRUE(FreeTags(position).empty()) << "a tag of the type: name it here";
            continue;
        }
        AddPoint(tab, address);
        Select(tab, {0});
        EXPECT_EQ(tab.item<QComboBox>(kComboClass)->count(), expected);
        EXPECT_TRUE(tab.control(kComboClass)->isEnabled());
        harness.Screenshot(QStringLiteral("dnp3-points-tab-%1").arg(position));
    }
}

TEST_F(Dnp3PointsPageTest, DeadbandsAreCheckedForThePointsTag)
{
    // Both tabs get one point before the cases, and each case edits that point in row 0.
    CDnp3SelTagPage& analog = Open(kAnalogInputTab);
    AddPoint(analog, kIntegerAnalog);
    CDnp3SelTagPage& counter = Open(kCounterTab);
    AddPoint(counter, kCounter);
    const struct {
        const char* name;
        int position;
        std::vector<ControlInput> inputs;
        QString message; // empty: stored
        // check is left null for refused cases and is called only when message is empty.
        std::function<void(const DNP3_POINT_SETTINGS&)> check;
    } cases[] = {
        {"percentage 0",
         kAnalogInputTab,
         {{kComboClass, 1}, {kComboDeviation, 0}, {kEditDeadband, QString("0")}},
         "Value Range: 1-100.\r\n",
         nullptr},
        {"percentage 101",
         kAnalogInputTab,
         {{kComboClass, 2}, {kEditDeadband, QString("101")}},
         "Value Range: 1-100.\r\n",
         nullptr},
        {"percentage 100",
         kAnalogInputTab,
         {{kComboClass, 2}, {kComboDeviation, 0}, {kEditDeadband, QString("100")}},
         "",
         [](const DNP3_POINT_SETTINGS& p) {
             EXPECT_EQ(p.Class, 2);
             EXPECT_EQ(p.AIDeadbandEnable, 1);
             EXPECT_EQ(p.DeadbandInteger, 100);
         }},
        {"class 0 clears the deadband",
         kAnalogInputTab,
         {{kComboClass, 0}},
         "",
         [](const DNP3_POINT_SETTINGS& p) {
             EXPECT_EQ(p.AIDeadbandEnable, 0);
             EXPECT_EQ(p.DeadbandInteger, 0);
         }},
        {"counter 0",
         kCounterTab,
         {{kComboClass, 1}, {kEditChange, QString("0")}},
         "Value Range: 1-4294967295.\r\n",
         nullptr},
        {"counter largest",
         kCounterTab,
         {{kComboClass, 3}, {kEditChange, QString("4294967295")}},
         "",
         [](const DNP3_POINT_SETTINGS& p) {
             EXPECT_EQ(p.CounterConditionEnable, 1);
             EXPECT_EQ(p.ChangeDeviation, 4294967295LL);
         }},
    };
    // The cases run in order on the same points. "percentage 101" sets no deviation and relies on
    // the 0 that the first case left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDnp3SelTagPage& tab = Open(c.position);
        Select(tab, {0});
        // before is read per case, because each stored case changes the point for the next one.
        const DNP3_POINT_SETTINGS before = Stored(c.position).Points.front();
        for (const ControlInput& input : c.inputs)
            SetControl(tab, input);
        PressButton(tab, kButtonApply);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(harness.messages().isEmpty());
            // A stored case logs the point's line with index 0, then one further line.
            EXPECT_EQ(harness.logLines(), (QStringList{Line(618, 0), Line(617)}));
            c.check(Stored(c.position).Points.front());
        } else {
            EXPECT_EQ(harness.messages(), QStringList{c.message});
            // A refusal leaves the whole record as it was.
            EXPECT_TRUE(Stored(c.position).Points.front() == before);
        }
    }
    // After the class 0 case, class 1 with percentage opens the deadband again and shows the
    // percent range.
    harness.page().ShowTab(kAnalogInputTab);
    Select(analog, {0});
    Set(analog, {{kComboClass, 1}, {kComboDeviation, 0}});
    EXPECT_EQ(analog.itemText(kRangeDeadband), "1~100 %");
}

TEST_F(Dnp3PointsPageTest, AFloatTagInValueModeTakesAFraction)
{
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    AddPoint(tab, kFloatAnalog);
    Select(tab, {0});
    Set(tab, {{kComboClass, 1}, {kComboDeviation, 1}, {kEditDeadband, QString("2.5")}});
    PressButton(tab, kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
    const DNP3_POINT_SETTINGS stored = Stored(kAnalogInputTab).Points.front();
    EXPECT_FLOAT_EQ(stored.DeadbandFloat, 2.5f);
    // Only one of the two deadband fields is used for a tag, so the float tag's integer field
    // stays 0.
    EXPECT_EQ(stored.DeadbandInteger, 0);
    EXPECT_EQ(stored.DeviationType, 1);
}

// Several rows: each point's value is checked and stored for its own tag.
TEST_F(Dnp3PointsPageTest, AValueForSeveralPointsIsConvertedPerPoint)
{
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    AddPoint(tab, kFloatAnalog);
    AddPoint(tab, kIntegerAnalog);
    const Dnp3PointGroup before = Stored(kAnalogInputTab);
    Select(tab, {0, 1});
    Set(tab, {{kComboClass, 1}, {kComboDeviation, 1}, {kEditDeadband, QString("2.5")}});
    PressButton(tab, kButtonApply);
    // One refusal covers the whole Apply, so the float point, which could take 2.5, is not written
    // either.
    EXPECT_EQ(harness.messages().size(), 1) << "2.5 is no value for the integer tag";
    EXPECT_TRUE(Stored(kAnalogInputTab) == before);

    harness.Forget();
    // Only the deadband is retyped, and class and deviation keep what was set above.
    Set(tab, {{kEditDeadband, QString("3")}});
    PressButton(tab, kButtonApply);
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
    const Dnp3PointGroup group = Stored(kAnalogInputTab);
    // The same typed 3 is stored in the float field for the float tag and in the integer field for
    // the integer tag.
    EXPECT_FLOAT_EQ(group.Points[0].DeadbandFloat, 3.0f);
    EXPECT_EQ(group.Points[0].DeadbandInteger, 0);
    EXPECT_EQ(group.Points[1].DeadbandInteger, 3);
    EXPECT_FLOAT_EQ(group.Points[1].DeadbandFloat, 0.0f);
    // One line is logged per point, with its index, then one further line.
    EXPECT_EQ(harness.logLines(), (QStringList{Line(618, 0), Line(618, 1), Line(617)}));
}

TEST_F(Dnp3PointsPageTest, ATagWithoutEventsStoresClassZeroWhateverIsShown)
{
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    AddPoint(tab, kAnalogWithoutEvents);
    AddPoint(tab, kIntegerAnalog);
    Select(tab, {0});
    // Selected alone, the tag without events offers class 0 only.
    EXPECT_EQ(tab.item<QComboBox>(kComboClass)->count(), 1);
    Select(tab, {0, 1}); // several rows: the full list
    EXPECT_EQ(tab.item<QComboBox>(kComboClass)->count(), 4);
    Set(tab, {{kComboClass, 2}, {kComboDeviation, 0}, {kEditDeadband, QString("30")}});
    PressButton(tab, kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty());
    const Dnp3PointGroup group = Stored(kAnalogInputTab);
    // Class 2 was shown, yet the tag without events stores class 0 and no deadband.
    EXPECT_EQ(group.Points[0].Class, 0);
    EXPECT_EQ(group.Points[0].AIDeadbandEnable, 0);
    EXPECT_EQ(group.Points[0].DeadbandInteger, 0);
    EXPECT_EQ(group.Points[1].Class, 2);
    EXPECT_EQ(group.Points[1].DeadbandInteger, 30);
}

TEST_F(Dnp3PointsPageTest, ApplyWithoutASelectionWritesOnlyTheVariations)
{
    // Static variation 99 matches no entry, so the combo has nothing to show it with.
    harness.model().SetDnp3GroupSetting(2, 99, 3, 0, 0); // no entry has static variation 99
    CDnp3SelTagPage& tab = Open(kAnalogInputTab);
    AddPoints(tab, kAnalogInputTab, 1);
    const Dnp3PointOptions options = Dnp3PointOptions::Load(2);
    // With no matching entry, the static combo shows index 0.
    EXPECT_EQ(tab.item<QComboBox>(kComboStatic)->currentIndex(), 0);
    EXPECT_EQ(tab.item<QComboBox>(kComboEvent)->currentIndex(),
              Dnp3PointRules::VariationIndex(options.EventVariations, 3));
    const DNP3_POINT_SETTINGS point = Stored(kAnalogInputTab).Points.front();
    Select(tab, {});
    harness.Forget();
    Set(tab, {{kComboStatic, 1}});
    PressButton(tab, kButtonApply);
    // The stored number is the variation number of the entry at index 1, not the index itself.
    EXPECT_EQ(Stored(kAnalogInputTab).StaticVariation, Dnp3PointRules::VariationNumber(options.StaticVariations[1]));
    EXPECT_EQ(Stored(kAnalogInputTab).EventVariation, 3);
    // With no row selected, the point records are untouched and nothing is logged.
    EXPECT_TRUE(Stored(kAnalogInputTab).Points.front() == point);
    EXPECT_TRUE(harness.logLines().isEmpty());
    EXPECT_TRUE(harness.messages().isEmpty());
}

// A variation chosen and not applied is an edit the page holds: the pane's Yes applies it as the
// tab's Apply does, its No shows the model again.
TEST_F(Dnp3PointsPageTest, AVariationChosenAndNotAppliedIsAnEditOfThePage)
{
    harness.page().activateWindow();
    const struct {
        const char* label;
        int position;
        int combo;
        // This member pointer picks which variation field a case reads from the group.
        int Dnp3PointGroup::*stored;
        bool yes;
    } cases[] = {
        {"binary input static, Yes", kBinaryInputTab, kComboStatic, &Dnp3PointGroup::StaticVariation, true},
        {"binary input static, No", kBinaryInputTab, kComboStatic, &Dnp3PointGroup::StaticVariation, false},
        {"analog input event, Yes", kAnalogInputTab, kComboEvent, &Dnp3PointGroup::EventVariation, true},
        {"counter frozen, Yes", kCounterTab, kComboFrozen, &Dnp3PointGroup::FrozenVariation, true},
        {"counter frozen, No", kCounterTab, kComboFrozen, &Dnp3PointGroup::FrozenVariation, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CDnp3SelTagPage& tab = Open(c.position);
        const int before = Stored(c.position).*c.stored;
        const int shownBefore = tab.item<QComboBox>(c.combo)->currentIndex();
        ASSERT_FALSE(harness.page().HasUnappliedEdits());
        ChooseNext(tab, c.combo);
        const int chosen = tab.item<QComboBox>(c.combo)->currentIndex();
        // ChooseNext must move the combo, otherwise Yes and No could not be told apart.
        ASSERT_NE(chosen, shownBefore);
        const Dnp3PointOptions options = Dnp3PointOptions::Load(kTabTypes[c.position]);
        // The counter's frozen combo reads FrozenVariations, and only these three combos occur in
        // the cases.
        const QStringList& variations = c.combo == kComboStatic  ? options.StaticVariations
                                        : c.combo == kComboEvent ? options.EventVariations
                                                                 : options.FrozenVariations;
        const int chosenNumber = Dnp3PointRules::VariationNumber(variations[chosen]);
        // The chosen number must differ from the stored one, so that both Apply and Discard show
        // in the model.
        ASSERT_NE(chosenNumber, before);
        // Choosing an entry alone is an edit the page holds, with nothing written yet.
        EXPECT_TRUE(harness.page().HasUnappliedEdits());
        EXPECT_EQ(Stored(c.position).*c.stored, before) << "nothing is written before Apply";

        if (c.yes) {
            EXPECT_TRUE(harness.page().ApplyEdits());
            EXPECT_EQ(Stored(c.position).*c.stored, chosenNumber);
        } else {
            // Discard leaves the model alone and sets the combo back to the model's entry, checked
            // after reopening the tab.
            harness.page().DiscardEdits();
            EXPECT_EQ(Stored(c.position).*c.stored, before);
            EXPECT_EQ(Open(c.position).item<QComboBox>(c.combo)->currentIndex(), shownBefore);
        }
        // Either answer leaves no edit pending.
        EXPECT_FALSE(harness.page().HasUnappliedEdits());
        EXPECT_TRUE(harness.messages().isEmpty());
    }
}

// Looking at another tab and coming back keeps what the user chose there.
TEST_F(Dnp3PointsPageTest, ATabBroughtBackKeepsTheVariationChosenOnIt)
{
    harness.page().activateWindow();
    CDnp3SelTagPage& binary = Open(kBinaryInputTab);
    const int before = Stored(kBinaryInputTab).StaticVariation;
    ChooseNext(binary, kComboStatic);
    const int chosen = binary.item<QComboBox>(kComboStatic)->currentIndex();
    // Switching tabs neither writes nor discards the choice.
    Open(kAnalogInputTab);
    Open(kBinaryInputTab);
    EXPECT_EQ(binary.item<QComboBox>(kComboStatic)->currentIndex(), chosen);
    EXPECT_TRUE(harness.page().HasUnappliedEdits());
    EXPECT_EQ(Stored(kBinaryInputTab).StaticVariation, before);

    // Applied by its own button, the tab shows the model again when it comes back.
    PressButton(binary, kButtonApply);
    EXPECT_FALSE(harness.page().HasUnappliedEdits());
    Open(kCounterTab);
    Open(kBinaryInputTab);
    // After Apply the model holds the choice, so reshowing the tab still shows it.
    EXPECT_EQ(binary.item<QComboBox>(kComboStatic)->currentIndex(), chosen);
    EXPECT_NE(Stored(kBinaryInputTab).StaticVariation, before);
}

// Yes with a deadband out of range on a tab behind another: the refusal shows once, that tab comes
// to the front with the typed value, nothing is written; at the highest value the same Yes stores it.
TEST_F(Dnp3PointsPageTest, ARefusedDeadbandAtYesKeepsTheEditOnItsTab)
{
    harness.page().activateWindow();
    CDnp3SelTagPage& analog = Open(kAnalogInputTab);
    AddPoint(analog, kIntegerAnalog);
    Select(analog, {0});
    const DNP3_POINT_SETTINGS before = Stored(kAnalogInputTab).Points.front();
    // The point starts at class 0, so ChooseNext picks class 1.
    ASSERT_EQ(before.Class, 0);
    ChooseNext(analog, kComboClass); // class 1: the percentage deadband opens
    Type(analog, kEditDeadband, QStringLiteral("101"));
    // Another tab is brought in front, so the refused tab is behind it when Yes is given.
    Open(kBinaryInputTab);
    harness.Forget();

    // ApplyEdits returns false when a value is refused.
    EXPECT_FALSE(harness.page().ApplyEdits());
    EXPECT_EQ(harness.messages(), QStringList{QStringLiteral("Value Range: 1-100.\r\n")});
    // The refused tab is brought to the front and keeps the typed text.
    EXPECT_EQ(ShownTab(), kAnalogInputTab);
    EXPECT_EQ(analog.itemText(kEditDeadband), QStringLiteral("101"));
    EXPECT_TRUE(harness.page().HasUnappliedEdits());
    EXPECT_TRUE(Stored(kAnalogInputTab).Points.front() == before);

    // At the highest allowed value the same ApplyEdits stores class, enable flag and value.
    Type(analog, kEditDeadband, QStringLiteral("100"));
    EXPECT_TRUE(harness.page().ApplyEdits());
    const DNP3_POINT_SETTINGS stored = Stored(kAnalogInputTab).Points.front();
    EXPECT_EQ(stored.Class, 1);
    EXPECT_EQ(stored.AIDeadbandEnable, 1);
    EXPECT_EQ(stored.DeadbandInteger, 100);
    EXPECT_FALSE(harness.page().HasUnappliedEdits());
}

// The percentage deadband takes digits only: a typed "." is refused with a notice at the field, so
// the user sees 25 for "2.5" having been told, and Apply stores the 25 shown.
TEST_F(Dnp3PointsPageTest, ADecimalPointTypedIntoThePercentageIsRefusedWithANotice)
{
    harness.page().activateWindow();
    // The window is waited on until active before typing, since the notice is checked for
    // visibility.
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.page().window()));
    CDnp3SelTagPage& analog = Open(kAnalogInputTab);
    AddPoint(analog, kIntegerAnalog);
    Select(analog, {0});
    ChooseNext(analog, kComboClass); // class 1: the percentage deadband opens
    ASSERT_EQ(analog.item<QComboBox>(kComboDeviation)->currentIndex(), 0) << "percentage";
    auto* edit = analog.item<QLineEdit>(kEditDeadband);
    // No notice exists before the first refusal.
    ASSERT_EQ(InputNotice::Of(*edit), nullptr);

    Type(analog, kEditDeadband, QStringLiteral("2.5"));

    // The dot is dropped and the digits stay, so "2.5" becomes "25".
    EXPECT_EQ(edit->text(), QStringLiteral("25"));
    const InputNotice* notice = InputNotice::Of(*edit);
    ASSERT_NE(notice, nullptr) << "the refusal is told";
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("You can only type a number here."));
    // The notice is placed just under the edit's lower left corner, in global coordinates.
    EXPECT_EQ(notice->geometry().topLeft(), edit->mapToGlobal(QPoint(0, edit->height())));

    PressButton(analog, kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty());
    const DNP3_POINT_SETTINGS stored = Stored(kAnalogInputTab).Points.front();
    EXPECT_EQ(stored.AIDeadbandEnable, 1);
    EXPECT_EQ(stored.DeadbandInteger, 25);

    // In value mode of a floating-point tag the same field takes the fraction, without a word.
    AddPoint(analog, kFloatAnalog);
    Select(analog, {1});
    Set(analog, {{kComboClass, 1}, {kComboDeviation, 1}});
    Type(analog, kEditDeadband, QStringLiteral("2.5"));
    EXPECT_EQ(edit->text(), QStringLiteral("2.5"));
    // The notice created by the first refusal stays with the edit, so Of is not null here and it
    // must be hidden.
    EXPECT_FALSE(InputNotice::Of(*edit)->isVisible());
}

// No with edits on a tab behind the one in front: every tab shows the model again, the one brought
// to the front by the page as well.
TEST_F(Dnp3PointsPageTest, NoShowsTheModelOnEveryTabHoldingEdits)
{
    harness.page().activateWindow();
    CDnp3SelTagPage& binary = Open(kBinaryInputTab);
    const int binaryShown = binary.item<QComboBox>(kComboStatic)->currentIndex();
    ChooseNext(binary, kComboStatic);
    CDnp3SelTagPage& analog = Open(kAnalogInputTab);
    const int analogShown = analog.item<QComboBox>(kComboEvent)->currentIndex();
    ChooseNext(analog, kComboEvent);
    const Dnp3PointGroup binaryBefore = Stored(kBinaryInputTab);
    const Dnp3PointGroup analogBefore = Stored(kAnalogInputTab);

    harness.page().DiscardEdits();
    EXPECT_FALSE(harness.page().HasUnappliedEdits());
    // The binary tab ends in front although the analog tab was shown last.
    EXPECT_EQ(ShownTab(), kBinaryInputTab);
    EXPECT_EQ(binary.item<QComboBox>(kComboStatic)->currentIndex(), binaryShown);
    // The analog tab also shows the model's event entry again when reopened.
    EXPECT_EQ(Open(kAnalogInputTab).item<QComboBox>(kComboEvent)->currentIndex(), analogShown);
    EXPECT_TRUE(Stored(kBinaryInputTab) == binaryBefore);
    EXPECT_TRUE(Stored(kAnalogInputTab) == analogBefore);
}

} // namespace
