// The system log page: the model's log table shown and written on Apply, rows by product, the
// limit of six service debug flags, hidden rows keeping their values.
#include "CSystemLogOfflineSettingDlg.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "Validation.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Page = CSystemLogOfflineSettingDlg;
// Log line that a successful Apply writes; a refused Apply writes none.
const QString kApplied = QStringLiteral("[System Log] Apply setting successfully");

// The controls of each entry of the table, written out: an entry bound to its neighbour's control
// shows. No level list: 0.
struct EntryControls {
    int entry;
    int debugCheck;
    int levelCombo;
};
// Entries 10 and 11 have no level list, so every loop below skips their combo.
constexpr EntryControls kEntryControls[] = {{0, 2078, 1188}, {1, 1320, 1318}, {2, 1323, 1191}, {3, 1192, 1193},
                                            {4, 1194, 1195}, {5, 1196, 1197}, {6, 1198, 1199}, {7, 1200, 1201},
                                            {8, 1208, 1049}, {9, 1346, 1207}, {10, 1311, 0},   {11, 1312, 0},
                                            {12, 1202, 1203}};
// Written out like the rows; the storage choice lives only in entry 0 of the table.
constexpr int kStorageCombo = 1190;

class SystemLogPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ExpectControlsMatchTemplate(Page::kTemplateId, Page::Controls());
        // Resets the model's table, so each test starts from the same flags and levels.
        model().LogEnable.Reset();
    }
    CDataCenter& model() { return harness_.model(); }
    void Show() { harness_.Show(node_); }
    // Indexes kRows by position, taking the entry number as that position.
    const Page::Row& row(int entry) const { return Page::kRows[static_cast<size_t>(entry)]; }
    // Checks exactly the boxes of these entries.
    void CheckOnly(std::initializer_list<int> entries)
    {
        for (const Page::Row& each : Page::kRows)
            harness_.Set({{each.debugCheck, std::find(entries.begin(), entries.end(), each.entry) != entries.end()}});
    }
    // Reads the page's boxes, in kRows order.
    QList<int> checkedEntries()
    {
        QList<int> checked;
        for (const Page::Row& each : Page::kRows)
            if (harness_.page().isItemChecked(each.debugCheck))
                checked << each.entry;
        return checked;
    }
    // Reads the model's table, not the page, in entry order.
    QList<int> debugFlags()
    {
        QList<int> flags;
        for (const LogEnableEntry& entry : model().LogEnable.Entries)
            flags << entry.debugFlag;
        return flags;
    }

    PageHarness<Page> harness_;
    const TreeNodeInfo node_ = NodeFor(141, QStringLiteral("System Log"));
};

// Four rounds: entry e's debug flag is bit b of e and its level the other value, so any two
// entries differ in some round and no entry's flag equals its level; at most six service flags
// each round. Each round is applied, saved, reopened and shown again.
TEST_F(SystemLogPageTest, EveryEntryKeepsItsOwnFlagAndLevelThroughSaveAndReopen)
{
    // Switches on every product option the page checks, so all rows are shown and can be set.
    model().SetHSPA(1);
    model().SetRESTfulSupported(1);
    model().SetIECMode(1);
    model().AddResourceName(118, QStringLiteral("DNP3 Outstation"));
    for (int bit = 0; bit < 4; ++bit) {
        SCOPED_TRACE(bit);
        // For bit 1, entry 6 (binary 110) gets true and entry 5 (binary 101) gets false.
        const auto flagOf = [bit](int entry) { return ((entry >> bit) & 1) != 0; };
        // Alternates 0, 1, 0, 1 across the four rounds, so both storage choices are written and
        // read back.
        const int storage = bit % 2;
        Show();
        for (const EntryControls& e : kEntryControls) {
            harness_.Set({{e.debugCheck, flagOf(e.entry)}});
            if (e.levelCombo != 0)
                harness_.Set({{e.levelCombo, flagOf(e.entry) ? 0 : 1}});
        }
        harness_.Set({{kStorageCombo, storage}});
        harness_.Press(Page::kButtonApply);
        // Stops the round on a refusal, since every later check assumes the values were stored.
        ASSERT_TRUE(harness_.messages().isEmpty()) << harness_.messages().join(u'|').toStdString();
        const auto expectStored = [&](const LogEnableTable& table) {
            for (const EntryControls& e : kEntryControls) {
                EXPECT_EQ(table.Entries[e.entry].debugFlag, flagOf(e.entry) ? 1 : 0) << "entry " << e.entry;
                if (e.levelCombo != 0) {
                    EXPECT_EQ(table.Entries[e.entry].level, flagOf(e.entry) ? 0 : 1) << "entry " << e.entry;
                }
            }
            EXPECT_EQ(table.Entries[0].storage, storage);
        };
        expectStored(model().LogEnable);

        // Saves the project and reloads the model from it, so the next check covers what was
        // persisted, not what was left in memory.
        ASSERT_TRUE(SaveAndReopenInPlace(model()));
        expectStored(model().LogEnable);
        // Showing again proves the page reads each stored value back into its own control.
        Show();
        for (const EntryControls& e : kEntryControls) {
            EXPECT_EQ(harness_.page().isItemChecked(e.debugCheck), flagOf(e.entry)) << "entry " << e.entry;
            if (e.levelCombo != 0) {
                EXPECT_EQ(harness_.page().item<QComboBox>(e.levelCombo)->currentIndex(), flagOf(e.entry) ? 0 : 1)
                    << "entry " << e.entry;
            }
        }
        EXPECT_EQ(harness_.page().item<QComboBox>(kStorageCombo)->currentIndex(), storage);
    }
}

TEST_F(SystemLogPageTest, ShowsTheModelsTableWithRowsByProduct)
{
    model().SetHSPA(0);
    model().SetRESTfulSupported(0);
    model().SetIECMode(0);
    // Together with the three options off, erasing this resource name hides the rows checked
    // below.
    model().ResourceNames.erase(118);
    model().LogEnable.Entries[3].debugFlag = 1;
    model().LogEnable.Entries[3].level = 0;
    model().LogEnable.Entries[0].storage = 0;
    Show();
    Page& page = harness_.page();
    EXPECT_EQ(checkedEntries(), QList<int>{3});
    EXPECT_EQ(page.item<QComboBox>(row(3).levelCombo)->currentIndex(), 0);
    // Entry 4 was not touched, so its level combo shows the table's reset level.
    EXPECT_EQ(page.item<QComboBox>(row(4).levelCombo)->currentIndex(), 1);
    EXPECT_EQ(page.item<QComboBox>(Page::kComboStorage)->currentIndex(), 0);
    EXPECT_EQ(page.itemText(Page::kStaticStorage), QStringLiteral("MicroSD"));
    EXPECT_EQ(page.item<QComboBox>(Page::kComboStorage)->itemText(1), LoadLangString(Page::kStringStorageOn));

    struct Visibility {
        int entry;
        bool visible;
    };
    for (const Visibility& v :
         {Visibility{0, true}, {1, true}, {2, false}, {7, false}, {10, false}, {11, false}, {12, false}}) {
        SCOPED_TRACE(v.entry);
        EXPECT_EQ(page.control(row(v.entry).debugCheck)->isVisible(), v.visible);
        EXPECT_EQ(page.control(row(v.entry).label)->isVisible(), v.visible);
    }

    model().SetHSPA(1);
    model().SetRESTfulSupported(1);
    model().SetIECMode(1);
    model().AddResourceName(118, QStringLiteral("DNP3 Outstation"));
    // Visibility is worked out anew on each Show, so the same page now shows the rows hidden
    // above.
    Show();
    for (int entry : {2, 7, 10, 11, 12})
        EXPECT_TRUE(page.control(row(entry).debugCheck)->isVisible()) << entry;
    EXPECT_TRUE(page.control(row(12).levelCombo)->isVisible());
    harness_.Screenshot(QStringLiteral("system-log-page"));
}

TEST_F(SystemLogPageTest, ApplyWritesFlagsLevelsAndStorageButNeverTheServiceIds)
{
    Show();
    // Whole entries are compared against this copy, so any field Apply should not touch, such as a
    // service id, must come out unchanged.
    const LogEnableTable before = model().LogEnable;
    CheckOnly({0, 5, 12});
    harness_.Set({{row(5).levelCombo, 0}, {row(12).levelCombo, 0}, {Page::kComboStorage, 0}});
    harness_.Press(Page::kButtonApply);
    LogEnableTable expected = before;
    expected.Entries[0].debugFlag = 1;
    expected.Entries[5].debugFlag = 1;
    expected.Entries[12].debugFlag = 1;
    expected.Entries[5].level = 0;
    expected.Entries[12].level = 0;
    expected.Entries[0].storage = 0;
    for (int entry = 0; entry < LogEnableTable::kEntryCount; ++entry)
        EXPECT_EQ(model().LogEnable.Entries[entry], expected.Entries[entry]) << entry;
    EXPECT_EQ(harness_.logLines(), QStringList{kApplied});
    EXPECT_TRUE(harness_.messages().isEmpty());
}

TEST_F(SystemLogPageTest, AtMostSixServiceDebugFlags)
{
    struct Case {
        const char* name;
        std::initializer_list<int> checked;
        bool accepted;
    };
    // The first case stays within the limit because kSystemLog and kIECEngine are not counted
    // among its eight boxes. The second case counts boxes on hidden rows too.
    const Case cases[] = {
        {"six services with the system log and the IEC engine: eight boxes", {0, 1, 3, 4, 5, 6, 8, 12}, true},
        {"seven services, hidden rows among them", {0, 1, 2, 3, 4, 5, 6, 7}, false},
        {"seven services among all eleven rows", {1, 3, 4, 5, 6, 8, 9}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the reset table, so the flags before Apply are the same for every
        // case.
        model().LogEnable.Reset();
        Show();
        const QList<int> before = debugFlags();
        CheckOnly(c.checked);
        harness_.Press(Page::kButtonApply);
        QList<int> expectedFlags(LogEnableTable::kEntryCount, 0);
        QList<int> keptBoxes; // the boxes that stay checked after a refusal
        for (int entry : c.checked) {
            expectedFlags[entry] = 1;
            // On a refusal the page clears only the service boxes, so only these two may stay
            // checked.
            if (entry == LogEnableTable::kSystemLog || entry == LogEnableTable::kIECEngine)
                keptBoxes << entry;
        }
        if (c.accepted) {
            EXPECT_EQ(debugFlags(), expectedFlags);
            EXPECT_EQ(harness_.logLines(), QStringList{kApplied});
            EXPECT_TRUE(harness_.messages().isEmpty());
            continue;
        }
        EXPECT_EQ(harness_.messages(), QStringList{LoadLangString(kStringTooManyServiceLogs)});
        EXPECT_EQ(debugFlags(), before) << "the model keeps its flags";
        EXPECT_TRUE(harness_.logLines().isEmpty());
        EXPECT_EQ(checkedEntries(), keptBoxes) << "every service box is cleared, the others stay";
    }
}

TEST_F(SystemLogPageTest, AfterTheRefusalASecondApplyWritesEveryServiceFlagOff)
{
    Show();
    CheckOnly({1, 3, 4, 5, 6, 8, 9});
    harness_.Press(Page::kButtonApply);
    harness_.Forget();
    harness_.Press(Page::kButtonApply);
    // The refusal cleared every service box, and the two entries outside the limit were never
    // checked, so all thirteen flags are written as 0.
    EXPECT_EQ(debugFlags(), (QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(harness_.logLines(), QStringList{kApplied});
}

TEST_F(SystemLogPageTest, HiddenRowsKeepAndWriteBackTheirValues)
{
    model().SetHSPA(0);
    model().SetRESTfulSupported(0);
    // Entries 2, 7 and 10 get values before showing; an Apply that changes only entry 1 must write
    // them back as they were.
    model().LogEnable.Entries[2].debugFlag = 1;
    model().LogEnable.Entries[2].level = 0;
    model().LogEnable.Entries[7].level = 0;
    model().LogEnable.Entries[10].debugFlag = 1;
    Show();
    harness_.Set({{row(1).debugCheck, true}});
    harness_.Press(Page::kButtonApply);
    EXPECT_EQ(model().LogEnable.Entries[2].debugFlag, 1);
    EXPECT_EQ(model().LogEnable.Entries[2].level, 0);
    EXPECT_EQ(model().LogEnable.Entries[7].level, 0);
    EXPECT_EQ(model().LogEnable.Entries[10].debugFlag, 1);
    EXPECT_EQ(model().LogEnable.Entries[1].debugFlag, 1);
}

TEST_F(SystemLogPageTest, AStoredLevelOutsideTheListShowsNoSelectionAndIsNotApplied)
{
    // No item of the level list has index 5, so the combo shows no selection.
    model().LogEnable.Entries[4].level = 5;
    Show();
    EXPECT_EQ(harness_.page().item<QComboBox>(row(4).levelCombo)->currentIndex(), -1);
    harness_.Press(Page::kButtonApply);
    // Apply refuses with a line naming the row's label and leaves the stored level as it was;
    // choosing a valid item then lets the next Apply write it.
    EXPECT_EQ(harness_.messages(), QStringList{FormatInvalidItemLine(QStringLiteral("Modbus master"))});
    EXPECT_EQ(model().LogEnable.Entries[4].level, 5);
    harness_.Set({{row(4).levelCombo, 1}});
    harness_.Press(Page::kButtonApply);
    EXPECT_EQ(model().LogEnable.Entries[4].level, 1);
}

} // namespace
