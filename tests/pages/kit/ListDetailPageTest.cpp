// The list-and-detail shape on a small entry type: the limit, the entry-name rules, Modify,
// Delete of several rows with the index correction and the selection after it, the entry
// numbers, the automatic tags and the log lines.
#include "CListDetailPage.h"
#include "KitTemplates.h"
#include "LanguagePack.h"
#include "PageConversions.h"
#include "PageHarness.h"

#include <gtest/gtest.h>

namespace {

// Name is wired through SetNameField, Index through SetIndexField, and Speed through the bound
// edit field.
struct Pump {
    QString Name;
    qint32 Index = 0;
    qint32 Speed = 0;
    friend bool operator==(const Pump&, const Pump&) = default;
};

// ReadEntries returns this list and WriteEntries replaces it whole. SetUp clears it, so no test
// sees another test's entries.
std::vector<Pump> g_pumps; // the model's list, as the page writes it

constexpr ControlId kListPumps{40, ControlType::List};
constexpr ControlId kLabelName{41, ControlType::Static};
constexpr ControlId kEditName{42, ControlType::Edit};
constexpr ControlId kEditSpeed{43, ControlType::Edit};
constexpr ControlId kButtonAdd{44, ControlType::Button};
constexpr ControlId kButtonModify{45, ControlType::Button};
constexpr ControlId kButtonDelete{46, ControlType::Button};
constexpr int kPumpLimit = 5;
// The text has to match the limit of 5 passed to SetEntryLimit. It is compared word for word with
// the box shown on the sixth Add.
const QString kLimitMessage = QStringLiteral("No more than 5 pumps.");

class PumpPage : public CListDetailPage<Pump> {
public:
    explicit PumpPage(IPageHost* host)
        : CListDetailPage(KitTemplate(9200, {{kListPumps, 0, 0},
                                             {kLabelName, 1, 0, "Pump name:"},
                                             {kEditName, 1, 1},
                                             {kEditSpeed, 2, 1},
                                             {kButtonAdd, 3, 0, "Add"},
                                             {kButtonModify, 3, 1, "Modify"},
                                             {kButtonDelete, 3, 2, "Delete"}}),
                          host, {kListPumps, kButtonAdd, kButtonModify, kButtonDelete})
    {
        // The label's "Pump name:" appears in the messages as "Pump name", without the colon,
        // which is the label the tests format their expected lines with.
        SetNameField(kEditName, kLabelName, &Pump::Name);
        SetIndexField(&Pump::Index);
        // An Add past five entries shows kLimitMessage, writes nothing and logs nothing.
        SetEntryLimit(kPumpLimit, kLimitMessage);
        // Both hooks name the same tag, "Run_" followed by the entry's Index; B, for example,
        // gives Run_1. The logs show the tag created on Add and released on Delete.
        SetTagHooks(
            [](CDataCenter&, const Pump& pump) { return QStringList{QStringLiteral("Run_%1").arg(pump.Index)}; },
            [](CDataCenter&, const Pump& pump) { return QStringList{QStringLiteral("Run_%1").arg(pump.Index)}; });
        // Speed is limited to 0 through 3000: 3001 is refused with the range line for "Speed".
        // ColumnText gives the text the list shows for it.
        Bindings().Bind(kEditSpeed, "Speed", &Pump::Speed, AsNumber{{0, 0, 3000}});
    }
    bool answerNo = false; // the user's answer to the delete confirmation
    QStringList removedAt; // "name@position" of each deleted entry

protected:
    // Column 0 holds the entry number the page fills in. RowTexts supplies columns 1 and 2, in
    // this order.
    bool OnInitDialog() override
    {
        auto* list = item<CListCtrlEx>(kListPumps);
        list->InsertColumn(0, QStringLiteral("No."), 40);
        list->InsertColumn(1, QStringLiteral("Name"), 120);
        list->InsertColumn(2, QStringLiteral("Speed"), 80);
        return true;
    }
    std::vector<Pump> ReadEntries(const CDataCenter&) const override { return g_pumps; }
    void WriteEntries(CDataCenter&, const std::vector<Pump>& pumps) override { g_pumps = pumps; }
    QStringList RowTexts(const Pump& pump) const override
    {
        return {pump.Name, Bindings().ColumnText(kEditSpeed, pump)};
    }
    QString LogName() const override { return QStringLiteral("Pumps"); }
    // When answerNo is set, the base is never called, so no confirmation is asked and nothing is
    // deleted.
    bool ConfirmDelete() override { return !answerNo && CListDetailPage::ConfirmDelete(); }
    // The position is counted among the entries still listed. Deleting B and D of A to E logs B@1,
    // then D@2, because D sits at 2 once B is gone.
    void OnEntryRemovedAt(CDataCenter&, const Pump& pump, int position) override
    {
        removedAt << QStringLiteral("%1@%2").arg(pump.Name).arg(position);
    }
};

// Indices run from 0 in the order given, and every speed is 100, which lies inside the bound
// range.
std::vector<Pump> pumpsNamed(std::initializer_list<const char*> names)
{
    std::vector<Pump> pumps;
    qint32 index = 0;
    for (const char* name : names)
        pumps.push_back({QString::fromUtf8(name), index++, 100});
    return pumps;
}

QStringList names(const std::vector<Pump>& pumps)
{
    QStringList list;
    for (const Pump& pump : pumps)
        list << pump.Name;
    return list;
}

class ListDetailPageTest : public testing::Test {
protected:
    void SetUp() override { g_pumps.clear(); }

    // The list is written before Show so the page reads it. Calling this again makes the page read
    // the current list afresh.
    void ShowWith(std::vector<Pump> pumps)
    {
        g_pumps = std::move(pumps);
        harness_.Show(node_);
    }
    // Both fields are set on every call, so the speed left over from a previous entry is never
    // reused.
    void Add(const char* name, const char* speed = "100")
    {
        harness_.Set({{kEditName, QString::fromUtf8(name)}, {kEditSpeed, QString::fromUtf8(speed)}});
        harness_.Press(kButtonAdd);
    }
    // The selection is cleared first, then rows are selected in the order given. {3, 1} checks
    // that Delete does not depend on ascending selection order.
    void SelectRows(std::initializer_list<int> rows)
    {
        auto* list = harness_.page().item<CListCtrlEx>(kListPumps);
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Members are built in declaration order, so this exists before the harness and its page are
    // built and is destroyed after them.
    ScopedDeleteConfirmationSkipped unasked_;
    PageHarness<PumpPage> harness_;
    // Declared after harness_, so the harness already exists when this reference is bound.
    PumpPage& page_ = harness_.page();
    const TreeNodeInfo node_ = NodeFor(137, QStringLiteral("Pumps"));
};

TEST_F(ListDetailPageTest, AddNumbersEntriesCreatesTheirTagsAndStopsAtTheLimit)
{
    ShowWith({});
    Add("P1");
    // The entry number in the log is the position counted from 1, here 1 for Index 0. The created
    // tag is logged before the added entry.
    EXPECT_EQ(harness_.logLines(), (QStringList{FormatLangString(kStringTagCreated, QStringLiteral("Run_0")),
                                                FormatLangString(kStringEntryAdded, QStringLiteral("Pumps"), 1)}));
    for (const char* name : {"P2", "P3", "P4", "P5"})
        Add(name);
    ASSERT_EQ(g_pumps.size(), 5u);
    EXPECT_EQ(g_pumps.back().Index, 4);
    EXPECT_EQ(page_.SelectedRow(), 4) << "the new entry is selected";
    // Clears the recorded messages and log lines, so the checks that follow see only what the
    // sixth Add produced.
    harness_.Forget();
    Add("P6");
    EXPECT_EQ(harness_.messages(), QStringList{kLimitMessage});
    EXPECT_EQ(g_pumps.size(), 5u);
    EXPECT_TRUE(harness_.logLines().isEmpty());
    harness_.Screenshot(QStringLiteral("kit-list-detail-page"));
}

TEST_F(ListDetailPageTest, EntryNamesAreCheckedIgnoringCaseAndSkipTheSelectedEntryOnModify)
{
    ShowWith(pumpsNamed({"Pump", "Valve"}));
    const QString label = QStringLiteral("Pump name");
    struct Case {
        const char* name;
        int selectedRow; // -1: Add
        const char* typed;
        QStringList messages;
    };
    // The cases run in order on one shared list. The 64-byte add appends an entry, and the
    // other-case modify renames row 0 to "pump". The final names check sees both results.
    const Case cases[] = {
        {"add: a name taken in another case", -1, "PUMP", {FormatItemErrorLine(label)}},
        {"add: empty", -1, "", {FormatNoEntryLine(label)}},
        {"add: blanks only", -1, "   ", {FormatNoEntryLine(label)}},
        {"add: 65 bytes",
         -1,
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         {FormatLimitErrorLine(label, 64)}},
        {"add: 64 bytes, the most", -1, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {}},
        // Another entry's name is refused whether it is listed above or below the edited one.
        {"modify: the name of the entry below", 0, "VALVE", {FormatItemErrorLine(label)}},
        {"modify: the selected entry in another case", 0, "pump", {}},
        {"modify: the name of the entry above", 1, "pUMP", {FormatItemErrorLine(label)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reloads the page from the list as the earlier cases left it.
        ShowWith(g_pumps);
        const std::vector<Pump> before = g_pumps;
        if (c.selectedRow >= 0)
            page_.SelectRow(c.selectedRow);
        harness_.Set({{kEditName, QString::fromUtf8(c.typed)}});
        harness_.Press(c.selectedRow >= 0 ? kButtonModify : kButtonAdd);
        EXPECT_EQ(harness_.messages(), c.messages);
        // A refused name must leave the list exactly as it was before the press.
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(g_pumps, before);
        }
    }
    // "pump" comes from the modify of the selected entry, and the 64 a's from the accepted add.
    EXPECT_EQ(names(g_pumps), (QStringList{QStringLiteral("pump"), QStringLiteral("Valve"), QString(64, u'a')}));
}

// Length is counted in UTF-8 bytes, not characters. QChar(0xE9) takes two bytes: 32 of them make
// 64 bytes, while 63 'a' plus one of them make 65.
TEST_F(ListDetailPageTest, EntryNamesAreCountedInUtf8BytesUpTo64)
{
    const QString label = QStringLiteral("Pump name");
    struct Case {
        const char* name;
        QString typed;
        bool accepted;
    };
    const Case cases[] = {
        {"64 ASCII bytes", QString(64, QLatin1Char('a')), true},
        {"65 ASCII bytes", QString(65, QLatin1Char('a')), false},
        {"32 two-byte letters: 64 bytes", QString(32, QChar(0xE9)), true},
        {"64 characters, the last of two bytes: 65 bytes", QString(63, QLatin1Char('a')) + QChar(0xE9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a single entry, so an accepted name leaves two entries and a
        // refused one leaves one.
        ShowWith(pumpsNamed({"Pump"}));
        harness_.Set({{kEditName, c.typed}});
        harness_.Press(kButtonAdd);
        EXPECT_EQ(harness_.messages(), c.accepted ? QStringList{} : QStringList{FormatLimitErrorLine(label, 64)});
        EXPECT_EQ(g_pumps.size(), c.accepted ? 2u : 1u);
    }
}

TEST_F(ListDetailPageTest, SelectingARowShowsItsEntryAndModifyWritesIt)
{
    ShowWith(pumpsNamed({"A", "B"}));
    EXPECT_EQ(page_.itemText(kEditName), QStringLiteral("A")) << "row 0 is selected on show";
    page_.SelectRow(1);
    EXPECT_EQ(page_.itemText(kEditName), QStringLiteral("B"));
    harness_.Set({{kEditSpeed, QStringLiteral("2500")}});
    harness_.Press(kButtonModify);
    EXPECT_EQ(g_pumps[1].Speed, 2500);
    EXPECT_EQ(g_pumps[1].Index, 1) << "Modify keeps the entry's number";
    // Row 1 is logged as entry 2, its position counted from 1.
    EXPECT_EQ(harness_.logLines(), QStringList{FormatLangString(kStringEntryModified, QStringLiteral("Pumps"), 2)});
    EXPECT_EQ(page_.item<CListCtrlEx>(kListPumps)->GetItemText(1, 2), QStringLiteral("2500"));

    // Clears the earlier log and messages, so only the range refusal is compared.
    harness_.Forget();
    harness_.Set({{kEditSpeed, QStringLiteral("3001")}});
    harness_.Press(kButtonModify);
    EXPECT_EQ(harness_.messages(), QStringList{FormatRangeErrorLine(QStringLiteral("Speed"), 0, 3000)});
    EXPECT_EQ(g_pumps[1].Speed, 2500);
}

TEST_F(ListDetailPageTest, DeletingRowsOneAndThreeOfFiveCorrectsTheIndicesAndSelectsTheNextRow)
{
    ShowWith(pumpsNamed({"A", "B", "C", "D", "E"}));
    // With B and D gone, A, C and E remain. The row after the last deleted one is E, now at row 2,
    // which is the selection the test expects.
    SelectRows({3, 1});
    page_.DeleteEntries();
    EXPECT_EQ(names(g_pumps), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("E")}));
    EXPECT_EQ(page_.removedAt, (QStringList{QStringLiteral("B@1"), QStringLiteral("D@2")}))
        << "positions among the entries still listed";
    EXPECT_EQ(page_.SelectedRow(), 2);
    EXPECT_EQ(page_.itemText(kEditName), QStringLiteral("E"));
    // Tags are released in ascending entry order, followed by a single line for the whole
    // deletion.
    EXPECT_EQ(harness_.logLines(), (QStringList{FormatLangString(kStringTagReleased, QStringLiteral("Run_1")),
                                                FormatLangString(kStringTagReleased, QStringLiteral("Run_3")),
                                                FormatLangString(kStringEntriesDeleted, QStringLiteral("Pumps"))}));
    // The No. column is renumbered from the remaining rows: E at row 2 shows 3.
    EXPECT_EQ(page_.item<CListCtrlEx>(kListPumps)->GetItemText(2, 0), QStringLiteral("3")) << "rows renumbered";
}

TEST_F(ListDetailPageTest, TheNextNumberFollowsTheLastEntryEvenAfterDeletingIt)
{
    ShowWith(pumpsNamed({"A", "B", "C"}));
    page_.SelectRow(2);
    page_.DeleteEntries();
    EXPECT_EQ(page_.SelectedRow(), 1) << "the last row when the deleted one was last";
    // The next number is the last remaining entry's Index plus one. After C (Index 2) is deleted,
    // B's Index 1 gives 2, so D reuses 2.
    EXPECT_EQ(page_.NextEntryIndex(), 2);
    Add("D");
    EXPECT_EQ(g_pumps.back().Index, 2);

    SelectRows({0, 1, 2});
    page_.DeleteEntries();
    EXPECT_TRUE(g_pumps.empty());
    // With no entries left, numbering restarts at 0 and no row is selected.
    EXPECT_EQ(page_.NextEntryIndex(), 0);
    EXPECT_EQ(page_.SelectedRow(), -1);
}

TEST_F(ListDetailPageTest, ModifyAndDeleteNeedEntriesAndASelection)
{
    ShowWith({});
    harness_.Press(kButtonDelete);
    harness_.Press(kButtonModify);
    // On an empty list, Delete and Modify each show the list-empty message, so it appears twice.
    const QString empty = LoadLangString(CPropertyUIDialog::kStringListEmpty);
    EXPECT_EQ(harness_.messages(), (QStringList{empty, empty}));

    ShowWith(pumpsNamed({"A"}));
    page_.item<CListCtrlEx>(kListPumps)->clearSelection();
    harness_.Press(kButtonDelete);
    // Entries exist but none is selected: Delete refuses with its own message and keeps the entry.
    EXPECT_EQ(harness_.messages(), QStringList{LoadLangString(kStringNoEntrySelected)});
    EXPECT_EQ(g_pumps.size(), 1u);

    page_.SelectRow(0);
    // Makes ConfirmDelete return false; Forget then clears the earlier messages, so the checks
    // after the press see a No that deletes and logs nothing.
    page_.answerNo = true;
    harness_.Forget();
    harness_.Press(kButtonDelete);
    EXPECT_EQ(g_pumps.size(), 1u) << "No keeps the entries";
    EXPECT_TRUE(harness_.logLines().isEmpty());
}

} // namespace
