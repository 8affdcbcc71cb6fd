// The time page: the 63 zones with the two exchanged positions, the stored zone, the servers
// added, modified and deleted with case-blind duplicates, the interval range.
#include "CTimeSettingDlg.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "PageHarness.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using Page = CTimeSettingDlg;
const QString kNode = QStringLiteral("Time");

class TimePageTest : public testing::Test {
protected:
    // SetUp checks that the page's controls match its template before any test runs, so every
    // control id pressed or set below names a real control.
    void SetUp() override { ExpectControlsMatchTemplate(Page::kTemplateId, Page::kControls); }
    CDataCenter& model() { return harness_.model(); }
    // Writes servers, zone and interval into the model before Show, so the shown page reads them.
    // Call it before zones(), SelectRows, Set or Press, because those work on the shown page. The
    // defaults 22 and 1440 are also the zone and interval the tests expect whenever a stored value
    // is refused.
    void ShowWith(QStringList servers, int storedZone = 22, int interval = 1440)
    {
        model().Time.TimeServers = std::move(servers);
        model().Time.TimeZone = storedZone;
        model().Time.SyncInterval = interval;
        harness_.Show(node_);
    }
    QComboBox* zones() { return harness_.page().item<QComboBox>(Page::kComboTimeZone); }
    // Clears the selection first so only the given rows stay selected, and selects each row whole.
    // An empty list leaves nothing selected.
    void SelectRows(std::initializer_list<int> rows)
    {
        auto* list = harness_.page().item<CListCtrlEx>(Page::kListServers);
        list->clearSelection();
        for (int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Expected log line for the stored zone. Every press in these tests that gets past showing the
    // page logs it, even when the server is refused.
    QString zoneLine() const { return FormatLangString(Page::kStringTimeZoneStored, kNode); }
    QString serversLine() const { return FormatLangString(Page::kStringServersChanged, kNode); }

    // harness_ owns the page and the model that model() returns. node_ is what ShowWith passes to
    // Show.
    PageHarness<Page> harness_;
    const TreeNodeInfo node_ = NodeFor(133, kNode);
};

TEST_F(TimePageTest, TheZoneListAndTheStoredZone)
{
    ShowWith({});
    // Asserted rather than expected, so the index checks below never read past the list.
    ASSERT_EQ(zones()->count(), 63);
    // Item texts follow string ids 241 + index (item 0 is 241, item 62 is 303), except at items 34
    // and 35, whose ids are exchanged.
    EXPECT_EQ(zones()->itemText(0), LoadLangString(241));
    EXPECT_EQ(zones()->itemText(34), LoadLangString(276));
    EXPECT_EQ(zones()->itemText(35), LoadLangString(275));
    EXPECT_EQ(zones()->itemText(62), LoadLangString(303));
    // Pairs the stored zone value with the combo index the page should show for it.
    struct Case {
        int stored;
        int shown;
    };
    // Both ends of the zone list show as stored; one step past either shows the default.
    for (const Case c : {Case{35, 36}, {36, 35}, {10, 10}, {0, 0}, {62, 62}, {63, 22}, {-1, 22}}) {
        SCOPED_TRACE(c.stored);
        ShowWith({}, c.stored);
        EXPECT_EQ(zones()->currentIndex(), c.shown);
    }
    // The reverse direction: choosing index 35 must store 36 and the other way round, while 0 is
    // stored unchanged.
    for (const Case c : {Case{35, 36}, {36, 35}, {0, 0}}) {
        SCOPED_TRACE(c.stored);
        ShowWith({QStringLiteral("a")});
        harness_.Set({{Page::kComboTimeZone, c.stored}});
        harness_.Press(Page::kButtonModify);
        EXPECT_EQ(model().Time.TimeZone, c.shown) << "positions 35 and 36 are stored exchanged";
    }
}

TEST_F(TimePageTest, AddChecksTheServerAndLogs)
{
    // Taken from the page, so the byte-length case below scales with whatever limit the edit has.
    const int maxLength = harness_.page().GetEditLengthLimit();
    const QString label = QStringLiteral("Time server");
    const auto notAServer = [](const QString& typed) {
        return QStringLiteral("Time server: \"%1\" is neither a host name nor an IPv4 address (four numbers from 0 "
                              "to 255).\r\n")
            .arg(typed);
    };
    const QString label63(63, u'a');
    // Three labels of 63 characters plus one of 61, joined by three dots: 189 + 61 + 3 = 253
    // characters.
    const QString longestName = QStringList{label63, label63, label63, QString(61, u'b')}.join(u'.'); // 253
    // The edit must hold 254 characters. That way the "one past" case is refused by the host-name
    // check and not cut off by the edit's limit.
    ASSERT_GE(maxLength, longestName.size() + 1);
    struct Case {
        const char* name;
        QString typed;
        QStringList messages; // empty: added
    };
    // For the byte case, each U+00E9 counts two bytes. With a limit of 64, 33 characters make 66
    // bytes, which is past the limit, although 33 characters would fit.
    const Case cases[] = {
        {"new server", "pool.example", {}},
        {"an address", "10.0.0.1", {}},
        {"the longest host name", longestName, {}},
        {"a listed server in another case", "SERVER1", {FormatItemErrorLine(label)}},
        {"empty", "", {FormatNoEntryLine(label)}},
        {"too long in bytes (the edit holds no more characters)",
         QString(maxLength / 2 + 1, QChar(0xE9)),
         {FormatLangString(628, label, maxLength) + QStringLiteral("\r\n")}},
        // The page's note says "a host name or an IPv4 address": that is what it takes.
        {"a part past 255", "999.1.1.1", {notAServer("999.1.1.1")}},
        {"an address cut short", "10.0.0.", {notAServer("10.0.0.")}},
        {"three parts", "10.0.1", {notAServer("10.0.1")}},
        {"a label starting with a hyphen", "-pool.example", {notAServer("-pool.example")}},
        {"a blank in the name", "pool example", {notAServer("pool example")}},
        {"one past the longest host name", longestName + u'a', {notAServer(longestName + u'a')}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page is shown again with one server for each case, so no case sees the list left by
        // another.
        ShowWith({QStringLiteral("server1")});
        harness_.Set(
            {{Page::kEditServer, c.typed}, {Page::kComboTimeZone, 5}, {Page::kEditInterval, QStringLiteral("60")}});
        harness_.Press(Page::kButtonAdd);
        EXPECT_EQ(harness_.messages(), c.messages);
        // The zone and the interval are stored even when the server is refused, so the zone step
        // runs before the server check.
        EXPECT_EQ(model().Time.TimeZone, 5) << "the zone is stored first";
        EXPECT_EQ(model().Time.SyncInterval, 60);
        // On a refusal the list keeps only server1 and the log holds the zone line alone.
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(model().Time.TimeServers, QStringList{QStringLiteral("server1")});
            EXPECT_EQ(harness_.logLines(), QStringList{zoneLine()});
            continue;
        }
        // An accepted server is appended after server1, and the entry line names position 2.
        EXPECT_EQ(model().Time.TimeServers, (QStringList{QStringLiteral("server1"), c.typed}));
        EXPECT_EQ(harness_.logLines(),
                  (QStringList{zoneLine(), serversLine(), FormatLangString(kStringEntryAdded, kNode, 2)}));
    }
}

TEST_F(TimePageTest, TheIntervalOutsideItsRangeStopsAfterTheZoneIsStored)
{
    // 4 and 20001 lie one step outside 5 to 20000. Each refusal comes after the zone has been
    // stored (7) but before the interval is stored (it stays 1440) and before the server is added.
    for (const char* interval : {"4", "20001"}) {
        SCOPED_TRACE(interval);
        ShowWith({QStringLiteral("server1")}, 22, 1440);
        harness_.Set({{Page::kEditServer, QStringLiteral("other")},
                      {Page::kComboTimeZone, 7},
                      {Page::kEditInterval, QString::fromUtf8(interval)}});
        harness_.Press(Page::kButtonAdd);
        EXPECT_EQ(harness_.messages(), QStringList{FormatRangeErrorLine(QStringLiteral("Sync interval"), 5, 20000)});
        EXPECT_EQ(model().Time.TimeZone, 7);
        EXPECT_EQ(model().Time.SyncInterval, 1440);
        EXPECT_EQ(model().Time.TimeServers.size(), 1);
        EXPECT_EQ(harness_.logLines(), QStringList{zoneLine()});
    }
    // No servers and no row: Modify has nothing to change in the list but still checks and stores
    // the interval.
    ShowWith({}, 22, 1440);
    harness_.Set({{Page::kEditInterval, QStringLiteral("5")}});
    harness_.Press(Page::kButtonModify);
    EXPECT_EQ(model().Time.SyncInterval, 5) << "Modify without a row still stores the interval";
    EXPECT_TRUE(harness_.messages().isEmpty());
}

TEST_F(TimePageTest, TheIntervalRangeAtBothEnds)
{
    const QString refused = FormatRangeErrorLine(QStringLiteral("Sync interval"), 5, 20000);
    struct Case {
        const char* typed;
        int stored;
        QStringList messages;
    };
    // Both ends 5 and 20000 are stored. One step past either leaves 1440 and gives the one range
    // line.
    const Case cases[] = {{"5", 5, {}}, {"20000", 20000, {}}, {"4", 1440, {refused}}, {"20001", 1440, {refused}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ShowWith({}, 22, 1440);
        harness_.Set({{Page::kEditInterval, QString::fromUtf8(c.typed)}});
        harness_.Press(Page::kButtonModify);
        EXPECT_EQ(harness_.messages(), c.messages);
        EXPECT_EQ(model().Time.SyncInterval, c.stored);
    }
}

// A server listed above the edited one and one listed below it are both refused.
TEST_F(TimePageTest, ModifyRefusesAServerListedAboveOrBelow)
{
    // Modify compares the typed name case-blind with every other row but not with the edited row
    // itself. So "BRAVO" on row 1 is accepted, while "ALPHA" or "Charlie" there is refused.
    const QStringList listed{QStringLiteral("alpha"), QStringLiteral("bravo"), QStringLiteral("charlie")};
    struct Case {
        int row;
        const char* typed;
        bool refused;
    };
    const Case cases[] = {{1, "ALPHA", true}, {1, "Charlie", true}, {0, "charlie", true},
                          {2, "alpha", true}, {1, "BRAVO", false},  {1, "delta", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " on row " + std::to_string(c.row));
        ShowWith(listed);
        SelectRows({c.row});
        harness_.Set({{Page::kEditServer, QString::fromUtf8(c.typed)}});
        harness_.Press(Page::kButtonModify);
        // The list is expected unchanged unless the case is accepted, and then only the edited row
        // takes the typed text.
        QStringList expected = listed;
        if (c.refused) {
            EXPECT_EQ(harness_.messages(), QStringList{FormatItemErrorLine(QStringLiteral("Time server"))});
        } else {
            EXPECT_TRUE(harness_.messages().isEmpty());
            expected[c.row] = QString::fromUtf8(c.typed);
        }
        EXPECT_EQ(model().Time.TimeServers, expected);
    }
}

TEST_F(TimePageTest, ModifyAndDelete)
{
    ShowWith({QStringLiteral("server1"), QStringLiteral("server2")});
    // After Show the edit holds the first server, so Modify without SelectRows acts on row 0.
    EXPECT_EQ(harness_.page().itemText(Page::kEditServer), QStringLiteral("server1"));
    harness_.Set({{Page::kEditServer, QStringLiteral("SERVER1")}});
    // Changing only the case of the row's own name is accepted. The entry line names position 1.
    harness_.Press(Page::kButtonModify);
    EXPECT_TRUE(harness_.messages().isEmpty());
    EXPECT_EQ(model().Time.TimeServers, (QStringList{QStringLiteral("SERVER1"), QStringLiteral("server2")}));
    EXPECT_EQ(harness_.logLines(),
              (QStringList{zoneLine(), serversLine(), FormatLangString(kStringEntryModified, kNode, 1)}));
    harness_.Screenshot(QStringLiteral("system-time-page"));

    harness_.Forget();
    // The page stays shown with row 0 now "SERVER1". "Server2" typed over it matches row 1
    // case-blind and is refused.
    harness_.Set({{Page::kEditServer, QStringLiteral("Server2")}});
    harness_.Press(Page::kButtonModify);
    EXPECT_EQ(harness_.messages(), QStringList{FormatItemErrorLine(QStringLiteral("Time server"))});

    ScopedDeleteConfirmationSkipped unasked;
    ShowWith({"a", "b", "c", "d", "e"});
    // Rows 1 and 3 ("b" and "d") are deleted in one press, leaving a, c, e. The selection then
    // falls on row 2, and one entries-deleted line is logged without a position.
    SelectRows({1, 3});
    harness_.Press(Page::kButtonDelete);
    EXPECT_EQ(model().Time.TimeServers, (QStringList{"a", "c", "e"}));
    EXPECT_EQ(harness_.page().item<CListCtrlEx>(Page::kListServers)->GetFirstSelectedRow(), 2);
    EXPECT_EQ(harness_.logLines(), QStringList{FormatLangString(kStringEntriesDeleted, kNode)});
}

} // namespace
