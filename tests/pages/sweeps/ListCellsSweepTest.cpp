// Every list page filled from a project whose every field differs from its twin, shown as the pane
// shows it: every cell of the first, a middle and the last row against the texts a user reads.
#include "SweepEntries.h"
#include "LanguagePack.h"

#include <QString>

#include <functional>
#include <vector>

using namespace ListSweep;

namespace {

constexpr int kEthernetPortText = 429; // the port list's entry of the Ethernet port

// One list page to sweep. The form id selects both the harness and the node, the list id finds the
// list control, and fill writes the entries into the model before the page is shown.
struct ListCellsCase {
    const char* name;
    int formId;
    int listId;
    std::function<void(CDataCenter&)> fill;
    std::vector<QStringList> rows; // every row of the list, every column
};

// The Ethernet text is loaded from the language pack on each call, so the expected Modbus cells
// follow the language that is loaded.
std::vector<ListCellsCase> Cases()
{
    const QString ethernet = LoadLangString(kEthernetPortText);
    return {
        {"FTP accounts: number and user name, never the first text",
         128,
         2797,
         [](CDataCenter& m) {
             // Each account's first text differs from the user name that is shown, so a list that
             // showed the wrong field would fail the compare.
             m.FtpServer.Accounts = {Ftp("first-a", "Alpha1"), Ftp("first-b", "Bravo2"), Ftp("first-c", "Charlie3")};
         },
         {{"1", "Alpha1"}, {"2", "Bravo2"}, {"3", "Charlie3"}}},
        {"time servers",
         133,
         3536,
         [](CDataCenter& m) {
             m.Time.TimeServers = {Q("ntp-a.test"), Q("10.1.1.2"), Q("ntp-c.test")};
         },
         {{"1", "ntp-a.test"}, {"2", "10.1.1.2"}, {"3", "ntp-c.test"}}},
        {"SMTP servers: name, description, address, port",
         125,
         2196,
         [](CDataCenter& m) {
             m.SmtpServers = {Smtp("MailOne", "Primary relay", "smtp.first.test", 2525),
                              Smtp("MailTwo", "Backup relay", "10.0.0.2", 587),
                              Smtp("MailThree", "Third relay", "mx.last.test", 465)};
         },
         {{"1", "MailOne", "Primary relay", "smtp.first.test", "2525"},
          {"2", "MailTwo", "Backup relay", "10.0.0.2", "587"},
          {"3", "MailThree", "Third relay", "mx.last.test", "465"}}},
        {"TAVO servers: name, address, port, control and status tag names",
         131,
         2329,
         [](CDataCenter& m) {
             m.Tavo.Servers = {Tavo(m, 3, "PushA", "127.0.0.11", 2001), Tavo(m, 5, "PushB", "127.0.0.12", 2002),
                               Tavo(m, 8, "PushC", "127.0.0.13", 2003)};
         },
         {{"1", "PushA", "127.0.0.11", "2001", "PushA_Ctl", "PushA_Sta"},
          {"2", "PushB", "127.0.0.12", "2002", "PushB_Ctl", "PushB_Sta"},
          {"3", "PushC", "127.0.0.13", "2003", "PushC_Ctl", "PushC_Sta"}}},
        {"e-mail alarms: name, trigger and status tag names",
         137,
         3645,
         [](CDataCenter& m) {
             m.AlarmMail.Entries = {AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 2, "MailA"),
                                    AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 4, "MailB"),
                                    AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 6, "MailC")};
         },
         {{"1", "MailA", "MailA_Trg", "MailA_Sts"},
          {"2", "MailB", "MailB_Trg", "MailB_Sts"},
          {"3", "MailC", "MailC_Trg", "MailC_Sts"}}},
        {"SMS alarms: name, trigger and status tag names",
         138,
         3646,
         [](CDataCenter& m) {
             m.AlarmSms.Entries = {AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 1, "SmsA"),
                                   AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 3, "SmsB"),
                                   AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 7, "SmsC")};
         },
         {{"1", "SmsA", "SmsA_Trg", "SmsA_Sts"},
          {"2", "SmsB", "SmsB_Trg", "SmsB_Sts"},
          {"3", "SmsC", "SmsC_Trg", "SmsC_Sts"}}},
        {"SNMP-trap alarms: trap name, trigger and status tag names",
         143,
         1050,
         [](CDataCenter& m) {
             m.AlarmSnmpTrap.Entries = {Trap(m, 2, "TrapA"), Trap(m, 5, "TrapB"), Trap(m, 9, "TrapC")};
         },
         {{"1", "TrapA", "TrapA_Trg", "TrapA_Sts"},
          {"2", "TrapB", "TrapB_Trg", "TrapB_Sts"},
          {"3", "TrapC", "TrapC_Trg", "TrapC_Sts"}}},
        {"Modbus devices: every column, a unit id out of range shown as 1, keep-alive off left empty",
         105,
         2137,
         [](CDataCenter& m) {
             // The second device has unit id 300 and keep-alive 0. Its expected row reads "1" for
             // the unit id and an empty keep-alive cell. The third device's 255 is shown as
             // stored.
             m.ModbusMasterDevices = {Device(m, 1, "PumpA", "127.0.0.21", 5021, 17, 1500, 30, 250),
                                      Device(m, 2, "PumpB", "127.0.0.22", 5022, 300, 1600, 0, 260),
                                      Device(m, 4, "PumpC", "127.0.0.23", 5023, 255, 1700, 90, 270)};
         },
         {{"1", "PumpA", "PumpA_Status", "PumpA_Error", ethernet, "127.0.0.21", "5021", "17", "1500", "30", "250"},
          {"2", "PumpB", "PumpB_Status", "PumpB_Error", ethernet, "127.0.0.22", "5022", "1", "1600", "", "260"},
          {"3", "PumpC", "PumpC_Status", "PumpC_Error", ethernet, "127.0.0.23", "5023", "255", "1700", "90", "270"}}},
        {"data-logging profiles: name and the five tag names in their order",
         114,
         2214,
         [](CDataCenter& m) {
             m.DataLogging.Profiles = {DataLog(m, 0, "LogA"), DataLog(m, 1, "LogB"), DataLog(m, 2, "LogC")};
         },
         {{"1", "LogA", "LogA_Run", "LogA_Trg", "LogA_Sts", "LogA_FtpTrg", "LogA_FtpSts"},
          {"2", "LogB", "LogB_Run", "LogB_Trg", "LogB_Sts", "LogB_FtpTrg", "LogB_FtpSts"},
          {"3", "LogC", "LogC_Run", "LogC_Trg", "LogC_Sts", "LogC_FtpTrg", "LogC_FtpSts"}}},
        {"high-speed logging profiles: name, description, trigger tag name",
         136,
         3491,
         [](CDataCenter& m) {
             m.HighSpeedLogProfiles = {HsLog(m, 0, "FastA", "first burst"), HsLog(m, 1, "FastB", "second burst"),
                                       HsLog(m, 2, "FastC", "third burst")};
         },
         {{"1", "FastA", "first burst", "FastA_Trg"},
          {"2", "FastB", "second burst", "FastB_Trg"},
          {"3", "FastC", "third burst", "FastC_Trg"}}},
    };
}

// Every tag the fixture made gets a second name at its address, added after it: the lists name
// the first tag of an address, as the project's look-ups by address do.
void AddAliases(CDataCenter& model, size_t tagsBefore)
{
    // The tag list is read into a local copy. The appends below go to the model, so the loop bound
    // does not grow and the aliases never get aliases of their own.
    std::vector<TagRecord> tags;
    model.GetTagList(tags, 1, 0);
    // Only tags from index tagsBefore on get an alias. Those are the tags the fill made, because
    // tagsBefore was counted before the fill ran.
    for (size_t i = tagsBefore; i < tags.size(); ++i) {
        TagRecord alias = tags[i];
        alias.TagName += QStringLiteral("Alias");
        // The alias's service links are cleared, so only the original tag stays tied to the
        // services that use it.
        alias.RelatedServices.clear();
        model.AppendTag(alias);
    }
}

// Both runs compare against the same expected rows. With aliases, each address has an original tag
// followed by its alias, and the cells must still name the original.
void RunListCells(bool withAliases)
{
    for (const ListCellsCase& row : Cases()) {
        SCOPED_TRACE(row.name);
        TablePageHarness harness(row.formId);
        std::vector<TagRecord> before;
        // The tag count is taken before the fill, so AddAliases can tell the fixture's new tags
        // from the tags that were already there.
        harness.model().GetTagList(before, 1, 0);
        row.fill(harness.model());
        if (withAliases)
            AddAliases(harness.model(), before.size());
        harness.Show(NodeFor(row.formId, QStringLiteral("Sweep")));
        const QAbstractItemView* list = ListOf(harness.page(), row.listId);
        ASSERT_NE(list, nullptr);
        // This is an ASSERT so that a list with fewer rows never has cells read past its end.
        ASSERT_EQ(list->model()->rowCount(), int(row.rows.size())) << "one row per stored entry";
        for (int r = 0; r < int(row.rows.size()); ++r)
            EXPECT_EQ(RowCells(*list, r), row.rows[size_t(r)]) << "row " << r;
        // Showing a good project must not raise any box.
        EXPECT_EQ(harness.messages(), QStringList()) << "showing a good project asks nothing";
    }
}

TEST(ListCellsSweepTest, EveryCellOfEveryRowReadsAsStored)
{
    RunListCells(false);
}

TEST(ListCellsSweepTest, AnAddressWithTwoTagsShowsItsFirstTag)
{
    RunListCells(true);
}

// The module lists of the controller's own ports, on the node of the module's slot.
TEST(ListCellsSweepTest, LanInterfacesShowTheirOptionAndThreeAddressesApart)
{
    TablePageHarness harness(1001);
    ASSERT_FALSE(harness.model().NetworkSettings.empty());
    LanModuleSlotRecord& record = harness.model().NetworkSettings.front();
    ASSERT_EQ(record.Interfaces.size(), 2u);
    // The first value of each setting is the option, traced by the expected cells: 1 reads "DHCP"
    // and 0 reads "Static".
    record.Interfaces[0].Setting = {1, Q("10.1.1.1"), Q("255.0.0.0"), Q("10.1.1.254")};
    record.Interfaces[1].Setting = {0, Q("192.168.5.7"), Q("255.255.255.128"), Q("192.168.5.1")};
    // The node carries the record's slot index, so the page shows this record's interfaces.
    harness.Show(NodeFor(1001, QStringLiteral("LAN"), record.SlotIndex));
    const QAbstractItemView* list = ListOf(harness.page(), 2386);
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(RowCells(*list, 0), (QStringList{"1", "DHCP", "10.1.1.1", "255.0.0.0", "10.1.1.254"}));
    EXPECT_EQ(RowCells(*list, 1), (QStringList{"2", "Static", "192.168.5.7", "255.255.255.128", "192.168.5.1"}));
}

TEST(ListCellsSweepTest, SerialPortsShowEachOptionByItsOwnIndex)
{
    TablePageHarness harness(1000);
    ASSERT_FALSE(harness.model().SerialSettings.empty());
    PortModuleSlotRecord& record = harness.model().SerialSettings.front();
    const int count = int(record.Ports.size());
    ASSERT_GE(count, 2);
    // Builds a block from option indexes. The list must turn each index into its own text.
    const auto port = [](int mode, int baud, int parity, int dataBits, int stopBits, int flow) {
        SerialPortSettingBlock block;
        block.Mode = mode;
        block.Baudrate = baud;
        block.Parity = parity;
        block.Databit = dataBits;
        block.Stopbit = stopBits;
        block.FlowControl = flow;
        return block;
    };
    // Five data bits, which the drop-down list no longer offers, are still named in the list.
    record.Ports.front().Setting = port(3, 10, 2, 0, 1, 2);
    // Traced through the expected cells: mode 1 reads "RS-422", baud 0 reads "300", parity 4 reads
    // "Space", data bits 2 read "7", stop bits 0 read "1" and flow 1 reads "RTS/CTS".
    record.Ports.back().Setting = port(1, 0, 4, 2, 0, 1);
    harness.Show(NodeFor(1000, QStringLiteral("Serial"), record.SlotIndex));
    const QAbstractItemView* list = ListOf(harness.page(), 2418);
    // There is one row per port. The last row is numbered with the port count.
    ASSERT_EQ(list->model()->rowCount(), count);
    EXPECT_EQ(RowCells(*list, 0), (QStringList{"1", "RS-485 4-wire", "230400", "Even", "5", "2", "XON/XOFF"}));
    EXPECT_EQ(RowCells(*list, count - 1),
              (QStringList{QString::number(count), "RS-422", "300", "Space", "7", "1", "RTS/CTS"}));
}

} // namespace
