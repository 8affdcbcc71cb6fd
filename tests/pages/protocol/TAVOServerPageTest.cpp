// The TAVO push-server page driven as a user would: servers added with their two automatic tags
// and uses, the server and service rules, the operation mode, deleting, save and reopen.
#include "CTAVOServerDlg.h"

#include "../alarm/AlarmPageFixture.h"
#include "ProjectReopen.h"
#include "TypeIds.h"

#include <QCheckBox>
#include <QComboBox>

#include <functional>

#include <gtest/gtest.h>

using namespace TavoServerIds;

namespace {

// SetUp shows the page before every test, so each test starts on a page built from the fixture's
// empty model.
class TAVOServerPageTest : public testing::Test {
protected:
    void SetUp() override { harness.Show(node); }

    CTAVOServerDlg& page() { return harness.page(); }
    // Returns a reference into the model, so each read after a Press sees what that Press wrote.
    const TAVO_SETTINGS& service() { return harness.model().Tavo; }

    // Every field good, then the given changes.
    void Fill(const QString& name, const QString& address, std::initializer_list<ControlInput> changes = {})
    {
        // Each default value lies inside its range as checked below: port 1..65535, timeout
        // 1..300, interval 1..65535, reconnect 1..3600 and queue 100..5000.
        harness.Set({{kEditName, name},
                     {kEditAddress, address},
                     {kEditPort, QStringLiteral("2000")},
                     {kEditTimeout, QStringLiteral("10")},
                     {kEditInterval, QStringLiteral("5")},
                     {kEditReconnect, QStringLiteral("60")},
                     {kEditQueue, QStringLiteral("500")}});
        // The changes go in a second Set, so any field they name overrides the default typed just
        // before.
        harness.Set(changes);
    }
    void Add(const QString& name, const QString& address, std::initializer_list<ControlInput> changes = {})
    {
        Fill(name, address, changes);
        harness.Press(kButtonAdd);
    }
    // The check box is enabled only while exactly two servers exist, as the add and delete tests
    // show.
    bool OperationModeOffered() { return page().item<QCheckBox>(kCheckOperationMode)->isEnabled(); }

    // Members are built in declaration order: unasked first, then harness, and node last. Node is
    // first read in SetUp, after all three are built.
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CTAVOServerDlg> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::TavoServer, QStringLiteral("TAVO"));
};

} // namespace

TEST_F(TAVOServerPageTest, TheTemplateHoldsThePagesControls)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(TAVOServerPageTest, TheFirstServerGetsIndexZeroItsTwoTagsAndTheirUses)
{
    // Before any Add, the static texts already show the names the next server's tags will get,
    // ending in the next index, 0.
    EXPECT_EQ(page().itemText(kStaticControlTag), "TAVOTrigger_0") << "the next server's tag names";
    EXPECT_EQ(page().itemText(kStaticStatusTag), "TAVOServerStatus_0");
    Add(QStringLiteral("Alpha"), QStringLiteral("127.0.0.1"),
        {{kEditQueue, QStringLiteral("800")}, {kCheckHeartbeat, true}});
    ASSERT_EQ(service().Servers.size(), 1);
    const TAVO_SERVER_ITEM_SETTINGS& server = service().Servers[0];
    EXPECT_EQ(server.Index, 0);
    EXPECT_EQ(server.ControlTag, "0.0.116.1");
    EXPECT_EQ(server.StatusTag, "0.0.116.2");
    EXPECT_EQ(server.Port, 2000);
    EXPECT_EQ(server.Interval, 5);
    EXPECT_EQ(server.Heartbeat, 1);
    // The queue is a service value and not a server value, yet Add writes it along with the new
    // server.
    EXPECT_EQ(service().QueueSize, 800) << "Add writes the service settings too";
    EXPECT_EQ(harness.model().GetTagNameByAddress(server.ControlTag), "TAVOTrigger_0");
    EXPECT_EQ(harness.model().GetTagNameByAddress(server.StatusTag), "TAVOServerStatus_0");
    // Both new tags record a use by this service at position 0.
    EXPECT_TRUE(CarriesUse(harness.model(), server.ControlTag, ServiceId::TavoServer, 0));
    EXPECT_TRUE(CarriesUse(harness.model(), server.StatusTag, ServiceId::TavoServer, 0));
    EXPECT_FALSE(OperationModeOffered()) << "one server: no operation mode";
    EXPECT_EQ(service().OperationMode, 0);
    const QStringList lines = harness.logLines();
    // Four lines are logged: the service line first, then one line per tag. The fourth line is not
    // inspected.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], FormatLangString(617, QStringLiteral("TAVO"))) << "the service values come first";
    EXPECT_TRUE(lines[1].contains(QStringLiteral("TAVOTrigger_0"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("TAVOServerStatus_0"))) << lines[2].toStdString();
    harness.Screenshot(QStringLiteral("tavo-server-page"));
}

// Each case starts from a reshown page with the messages forgotten, types the good defaults, and
// then applies the bad values with SetControl.
TEST_F(TAVOServerPageTest, BadFieldsAreRefusedWithOneLineEach)
{
    struct Case {
        const char* name;
        QString serverName;
        std::vector<ControlInput> changes;
        QStringList lines;
    };
    // Sixty-five one-byte characters, one over the name limit of 64.
    const QString longName(65, QLatin1Char('n'));
    const Case cases[] = {
        {"empty name and address",
         QString(),
         {{kEditAddress, QString()}},
         {QStringLiteral("No entry in \"Server name\" and \"Server address\": each of these fields needs a value.\r\n")}},
        {"name of 65 bytes", longName, {}, {FormatLimitErrorLine("Server name", 64)}},
        {"port 0 and timeout 301",
         QStringLiteral("B"),
         {{kEditPort, QStringLiteral("0")}, {kEditTimeout, QStringLiteral("301")}},
         {FormatRangeErrorLine("Port", 1, 65535), FormatRangeErrorLine("Connect timeout", 1, 300)}},
        {"interval 0 with the heartbeat off",
         QStringLiteral("B"),
         {{kEditInterval, QStringLiteral("0")}},
         {FormatRangeErrorLine("Heartbeat interval", 1, 65535)}},
        {"queue and reconnect out of range",
         QStringLiteral("B"),
         {{kEditQueue, QStringLiteral("99")}, {kEditReconnect, QStringLiteral("3601")}},
         {FormatRangeErrorLine("Queue size", 100, 5000), FormatRangeErrorLine("Reconnect timeout", 1, 3600)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        harness.Forget();
        Fill(c.serverName, QStringLiteral("127.0.0.1"));
        for (const ControlInput& input : c.changes)
            SetControl(page(), input);
        harness.Press(kButtonAdd);
        // Exactly one box is shown: every failure of a single Add goes into the same message.
        ASSERT_EQ(harness.boxes().texts().size(), 1);
        // Both sides are split on CRLF and sorted, so the lines must match one for one while their
        // order inside the box is not checked.
        QStringList shown = harness.messages().first().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QStringList expected = c.lines.join(QString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        shown.sort();
        expected.sort();
        EXPECT_EQ(shown, expected);
        // A refused Add writes nothing: no server and no log line. This holds even in the interval
        // case, where the heartbeat is off and the interval is still checked.
        EXPECT_TRUE(service().Servers.isEmpty());
        EXPECT_TRUE(harness.logLines().isEmpty());
    }
}

TEST_F(TAVOServerPageTest, NamesAreUniqueIgnoringCaseAndTheLimitIsTwo)
{
    Add(QStringLiteral("Alpha"), QStringLiteral("127.0.0.1"));
    harness.Forget();
    // The name check ignores case, so ALPHA collides with Alpha.
    Add(QStringLiteral("ALPHA"), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(harness.messages(), QStringList{FormatItemErrorLine("Server name")});
    harness.Forget();
    // A second server with an address already taken is refused even under a new name.
    Add(QStringLiteral("Beta"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(harness.messages(), QStringList{FormatItemErrorLine("Server address")});
    harness.Forget();
    // Modify on row 0 leaves that row out of the duplicate checks, which is why its own name in
    // another case passes.
    page().SelectRow(0);
    Fill(QStringLiteral("ALPHA"), QStringLiteral("127.0.0.1"));
    harness.Press(kButtonModify);
    EXPECT_TRUE(harness.messages().isEmpty()) << "a server may take another case of its own name";
    EXPECT_EQ(service().Servers[0].Name, "ALPHA");
    // Modify keeps the server's tag use at position 0.
    EXPECT_TRUE(CarriesUse(harness.model(), service().Servers[0].ControlTag, ServiceId::TavoServer, 0));

    Add(QStringLiteral("Beta"), QStringLiteral("127.0.0.2"));
    ASSERT_EQ(service().Servers.size(), 2);
    EXPECT_TRUE(OperationModeOffered());
    harness.Forget();
    // A third server is refused with the limit line, which is given the number 2, and the list
    // stays at two.
    Add(QStringLiteral("Gamma"), QStringLiteral("127.0.0.3"));
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(521, 2)});
    EXPECT_EQ(service().Servers.size(), 2);
}

TEST_F(TAVOServerPageTest, DeletingShiftsTheUsesAndKeepsTheNumbersGrowing)
{
    Add(QStringLiteral("A"), QStringLiteral("127.0.0.1"));
    Add(QStringLiteral("B"), QStringLiteral("127.0.0.2"));
    // With two servers the check box is enabled, and Modify stores the operation mode.
    harness.Set({{kCheckOperationMode, true}});
    harness.Press(kButtonModify);
    ASSERT_EQ(service().OperationMode, 1) << "two servers: the operation mode is stored";
    page().SelectRow(0);
    harness.Press(kButtonDelete);
    ASSERT_EQ(service().Servers.size(), 1);
    const TAVO_SERVER_ITEM_SETTINGS& left = service().Servers[0];
    // The remaining server keeps Index 1. Indexes are not renumbered, only the use positions shift
    // down.
    EXPECT_EQ(left.Index, 1);
    EXPECT_TRUE(CarriesUse(harness.model(), left.ControlTag, ServiceId::TavoServer, 0))
        << "the use moved to position 0";
    EXPECT_TRUE(CarriesUse(harness.model(), left.StatusTag, ServiceId::TavoServer, 0));
    // IsTagNameFree returns 1 here: the deleted server's tag name can be taken again.
    EXPECT_EQ(harness.model().IsTagNameFree(QStringLiteral("TAVOTrigger_0")), 1)
        << "the deleted server's tags are gone";
    EXPECT_EQ(page().NextEntryIndex(), 2) << "numbers are not reused";
    // With one server left, the mode is withdrawn and reset to 0.
    EXPECT_FALSE(OperationModeOffered());
    EXPECT_EQ(service().OperationMode, 0);
}

TEST_F(TAVOServerPageTest, SaveAndReopenKeepsTheServersAndTheirTags)
{
    Add(QStringLiteral("Alpha"), QStringLiteral("127.0.0.1"), {{kEditReconnect, QStringLiteral("30")}});
    // The reopened model is separate, so each field read back is compared with the server in the
    // live model.
    const std::unique_ptr<CDataCenter> reopened = SaveAndReopen(harness.model());
    ASSERT_EQ(reopened->Tavo.Servers.size(), 1);
    const TAVO_SERVER_ITEM_SETTINGS& saved = service().Servers[0];
    const TAVO_SERVER_ITEM_SETTINGS& read = reopened->Tavo.Servers[0];
    EXPECT_EQ(read.Name, saved.Name);
    EXPECT_EQ(read.IpAddress, saved.IpAddress);
    EXPECT_EQ(read.Port, saved.Port);
    EXPECT_EQ(read.Index, saved.Index);
    EXPECT_EQ(read.ControlTag, saved.ControlTag);
    EXPECT_EQ(read.StatusTag, saved.StatusTag);
    EXPECT_EQ(reopened->Tavo.ReconnectTimeout, 30);
    // The status tag is taken from the live model, which holds the same address as the one read
    // back.
    EXPECT_TRUE(CarriesUse(*reopened, service().Servers[0].StatusTag, ServiceId::TavoServer, 0));
}

// Add checks the server's fields, then the service's, each stage in a box of its own; Modify
// checks and applies the service values first, alone when no row is selected.
TEST_F(TAVOServerPageTest, TheServerAndServiceFieldsAreCheckedInStages)
{
    // Alpha at .1 is the one server every case must leave untouched.
    Add(QStringLiteral("Alpha"), QStringLiteral("127.0.0.1"));
    ASSERT_EQ(service().Servers.size(), 1);
    const QString applied = FormatLangString(617, QStringLiteral("TAVO"));
    struct Case {
        const char* name;
        int button;
        bool rowSelected;
        std::vector<ControlInput> changes;
        QStringList messages;
        int queue; // QueueSize afterwards
        int port;  // the first server's Port afterwards
        QStringList logLines;
    };
    // Add stops at the server stage, so a bad queue is reported only once the server fields pass.
    // Modify applies and logs the service values first, so with a row selected and a bad port the
    // queue of 900 is still kept. A bad queue stops Modify before the server fields are looked at.
    const Case cases[] = {
        {"Add with a bad port and a bad queue: the server's line only",
         kButtonAdd,
         false,
         {{kEditPort, QStringLiteral("0")}, {kEditQueue, QStringLiteral("99")}},
         {FormatRangeErrorLine("Port", 1, 65535)},
         500,
         2000,
         {}},
        {"Add with good server fields and a bad queue",
         kButtonAdd,
         false,
         {{kEditQueue, QStringLiteral("99")}},
         {FormatRangeErrorLine("Queue size", 100, 5000)},
         500,
         2000,
         {}},
        {"Modify with no row selected applies the service values",
         kButtonModify,
         false,
         {{kEditQueue, QStringLiteral("800")}},
         {},
         800,
         2000,
         {applied}},
        {"Modify keeps the service values when a server field fails",
         kButtonModify,
         true,
         {{kEditPort, QStringLiteral("0")}, {kEditQueue, QStringLiteral("900")}},
         {FormatRangeErrorLine("Port", 1, 65535)},
         900,
         2000,
         {applied}},
        {"Modify stops at a bad service value",
         kButtonModify,
         true,
         {{kEditPort, QStringLiteral("0")}, {kEditQueue, QStringLiteral("99")}},
         {FormatRangeErrorLine("Queue size", 100, 5000)},
         500,
         2000,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The queue is reset before Show because earlier cases store 800 and 900. Otherwise a
        // later refused case would find the wrong queue shown and stored.
        harness.model().Tavo.QueueSize = 500;
        harness.Show(node);
        // With no row selected, Modify has only the service values to apply, which is what the
        // third case checks.
        if (c.rowSelected)
            page().SelectRow(0);
        else
            page().item<CListCtrlEx>(kListServers)->clearSelection();
        // Beta at .2 differs from Alpha in name and address, so the case changes are the only
        // failures.
        Fill(QStringLiteral("Beta"), QStringLiteral("127.0.0.2"));
        harness.Set({{kEditPort, QStringLiteral("2000")}});
        for (const ControlInput& input : c.changes)
            SetControl(page(), input);
        harness.Press(c.button);
        EXPECT_EQ(harness.messages(), c.messages);
        EXPECT_EQ(service().QueueSize, c.queue);
        // In every case Alpha stays the only server: no Add gets through and no Modify reaches the
        // server fields.
        ASSERT_EQ(service().Servers.size(), 1);
        EXPECT_EQ(service().Servers[0].Name, QStringLiteral("Alpha"));
        EXPECT_EQ(service().Servers[0].Port, c.port);
        // The log holds the applied line only where the service values were written.
        EXPECT_EQ(harness.logLines(), c.logLines);
    }
}

// One address per server, checked whichever of the two servers is edited onto the other's.
TEST_F(TAVOServerPageTest, AnAddressTakenIsRefusedWhicheverServerIsEdited)
{
    Add(QStringLiteral("Alpha"), QStringLiteral("127.0.0.1"));
    Add(QStringLiteral("Beta"), QStringLiteral("127.0.0.2"));
    ASSERT_EQ(service().Servers.size(), 2);
    const struct {
        const char* name;
        int row;
        const char* serverName;
        const char* address;
        bool kept;
    } cases[] = {
        {"the first onto the second's", 0, "Alpha", "127.0.0.2", false},
        {"the second onto the first's", 1, "Beta", "127.0.0.1", false},
        {"the second onto an address of its own", 1, "Beta", "127.0.0.3", true},
        {"the first onto its own", 0, "Alpha", "127.0.0.1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        page().SelectRow(c.row);
        Fill(QString::fromUtf8(c.serverName), QString::fromUtf8(c.address));
        harness.Forget();
        // Captured before Modify, so a refused edit can be shown to leave the stored address as it
        // was.
        const QString before = service().Servers[c.row].IpAddress;
        harness.Press(kButtonModify);
        // Both directions are refused, while a row keeping or changing to an address no other row
        // holds is kept.
        EXPECT_EQ(harness.messages(), c.kept ? QStringList{} : QStringList{FormatItemErrorLine("Server address")});
        EXPECT_EQ(service().Servers[c.row].IpAddress, c.kept ? QString::fromUtf8(c.address) : before);
    }
}

// Two servers and the service typed with a value of their own in every field, the servers apart
// from each other, keep each through a save and a reopen, and the page shows each in its own field
// again.
TEST_F(TAVOServerPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    const struct {
        const char* name;
        const char* address;
        int port, timeout;
        bool heartbeat;
        int interval, unit;
        int keptInterval, keptUnit; // the file keeps them with the heartbeat on only
    } servers[] = {
        {"Alpha", "127.0.0.9", 2001, 11, true, 7, 1, 7, 1},
        {"Beta", "127.0.0.10", 2002, 12, false, 8, 2, 1, 0},
    };
    // Reconnect, queue and queue-full action are service values, typed the same for both servers.
    // Only port, timeout, heartbeat, interval and unit differ per server.
    const auto serverFields = [](const auto& s) {
        return std::vector<ControlInput>{{kEditPort, QString::number(s.port)},
                                                   {kEditTimeout, QString::number(s.timeout)},
                                                   {kCheckHeartbeat, s.heartbeat},
                                                   {kEditInterval, QString::number(s.interval)},
                                                   {kComboUnit, s.unit},
                                                   {kEditReconnect, QStringLiteral("61")},
                                                   {kEditQueue, QStringLiteral("501")},
                                                   {kComboQueueFullAction, 1}};
    };
    // Types the good defaults through Fill and then the server's own values, overriding port and
    // timeout.
    const auto fill = [&](const auto& s) {
        Fill(QString::fromUtf8(s.name), QString::fromUtf8(s.address));
        for (const ControlInput& input : serverFields(s))
            SetControl(page(), input);
    };
    // Each server is added with no message, so both exist before the operation mode can be set.
    for (const auto& s : servers) {
        fill(s);
        harness.Press(kButtonAdd);
        ASSERT_EQ(harness.messages(), QStringList{});
    }
    // The operation mode is offered once two servers exist.
    harness.Show(node);
    // Beta is selected and typed again, so that Modify leaves its fields as added and stores only
    // the now-enabled operation mode.
    page().SelectRow(1);
    fill(servers[1]);
    harness.Set({{kCheckOperationMode, true}});
    harness.Press(kButtonModify);
    ASSERT_EQ(harness.messages(), QStringList{});

    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(service().Servers.size(), 2);
    EXPECT_EQ(service().OperationMode, 1);
    EXPECT_EQ(service().ReconnectTimeout, 61);
    EXPECT_EQ(service().QueueSize, 501);
    EXPECT_EQ(service().QueueFullAction, 1);
    // The page is rebuilt from the reopened model before the rows are read back into the edits.
    harness.Show(node);
    EXPECT_TRUE(page().isItemChecked(kCheckOperationMode));
    for (int row = 0; row < 2; ++row) {
        const auto& s = servers[row];
        SCOPED_TRACE(s.name);
        const TAVO_SERVER_ITEM_SETTINGS& server = service().Servers[row];
        EXPECT_EQ(server.Name, s.name);
        EXPECT_EQ(server.IpAddress, s.address);
        EXPECT_EQ(server.Port, s.port);
        EXPECT_EQ(server.Timeout, s.timeout);
        EXPECT_EQ(server.Heartbeat, s.heartbeat ? 1 : 0);
        // Beta was typed with interval 8 and unit 2 with the heartbeat off. It reads back as 1 and
        // 0, so the typed values are checked against what was kept.
        EXPECT_EQ(server.Interval, s.keptInterval);
        EXPECT_EQ(server.Unit, s.keptUnit);

        // Selecting the row loads that server's values into the edits, and the service fields show
        // the shared 61 and 501.
        page().SelectRow(row);
        const struct {
            ControlId id;
            QString shown;
        } fields[] = {{kEditName, s.name},
                      {kEditAddress, s.address},
                      {kEditPort, QString::number(s.port)},
                      {kEditTimeout, QString::number(s.timeout)},
                      {kEditInterval, QString::number(s.keptInterval)},
                      {kEditReconnect, QStringLiteral("61")},
                      {kEditQueue, QStringLiteral("501")}};
        for (const auto& f : fields)
            EXPECT_EQ(page().itemText(f.id), f.shown) << f.id.id;
        EXPECT_EQ(page().isItemChecked(kCheckHeartbeat), s.heartbeat);
        EXPECT_EQ(page().item<QComboBox>(kComboUnit)->currentIndex(), s.keptUnit);
        EXPECT_EQ(page().item<QComboBox>(kComboQueueFullAction)->currentIndex(), 1);
    }
}

// Each number of the server and the service at both ends of its range is kept; one step beyond
// either end is refused with its line.
TEST_F(TAVOServerPageTest, EachNumberHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    Add(QStringLiteral("Alpha"), QStringLiteral("127.0.0.1"));
    ASSERT_EQ(service().Servers.size(), 1);
    const struct {
        ControlId edit;
        const char* label;
        int minimum;
        int maximum;
        // Each entry reads its stored value from either the first server or the service, so one
        // loop covers both stages.
        std::function<int()> stored;
    } fields[] = {
        {kEditPort, "Port", 1, 65535, [this] { return service().Servers[0].Port; }},
        {kEditTimeout, "Connect timeout", 1, 300, [this] { return service().Servers[0].Timeout; }},
        {kEditInterval, "Heartbeat interval", 1, 65535, [this] { return service().Servers[0].Interval; }},
        {kEditReconnect, "Reconnect timeout", 1, 3600, [this] { return service().ReconnectTimeout; }},
        {kEditQueue, "Queue size", 100, 5000, [this] { return service().QueueSize; }},
    };
    for (const auto& f : fields) {
        const QString line = FormatRangeErrorLine(QString::fromUtf8(f.label), f.minimum, f.maximum);
        // Both ends must be kept and one step beyond either end refused. For Port: 1 and 65535 are
        // stored, then 0 and 65536 are refused and leave 65535.
        for (const auto& [value, kept] : {std::pair{f.minimum, true}, std::pair{f.maximum, true},
                                          std::pair{f.minimum - 1, false}, std::pair{f.maximum + 1, false}}) {
            SCOPED_TRACE(std::string(f.label) + " " + std::to_string(value));
            harness.Show(node);
            page().SelectRow(0);
            // The heartbeat is on, so a kept interval is stored as typed; with it off the file
            // keeps interval 1 instead.
            Fill(QStringLiteral("Alpha"), QStringLiteral("127.0.0.1"), {{kCheckHeartbeat, true}});
            SetControl(page(), {f.edit, QString::number(value)});
            // Read after typing but before Modify, so it holds what the previous iteration left
            // stored.
            const int before = f.stored();
            harness.Forget();
            harness.Press(kButtonModify);
            EXPECT_EQ(harness.messages(), kept ? QStringList{} : QStringList{line});
            // A refused value leaves the earlier one in place. For the server fields the service
            // values were still applied, but they equal the defaults typed each time.
            EXPECT_EQ(f.stored(), kept ? value : before);
        }
    }
}
