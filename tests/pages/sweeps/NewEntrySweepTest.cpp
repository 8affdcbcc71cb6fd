// What a new entry of a list service gets: the number after the last entry's (not the count, not
// the first free), the tag names and addresses made from it, and the uses of its tags; shown in
// the form before Add and stored and listed after it.
#include "CAlarmEmail.h"
#include "CAlarmSMS.h"
#include "CDataLoggingDlg.h"
#include "CModbusMasterDlg.h"
#include "CProfilePage.h"
#include "CSelectTagsPage.h"
#include "CTAVOServerDlg.h"
#include "CUploadPage.h"
#include "LanguagePack.h"
#include "SweepEntries.h"
#include "TypeIds.h"

#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

using namespace ListSweep;

namespace {

// The entries of the fixtures carry the numbers 2 and 7: the next is 8, the count 2, the first
// free number 0.
struct NextNamesCase {
    // Label passed to SCOPED_TRACE, so a failure names the service it came from, since all four
    // rows run inside one test.
    const char* name;
    // Page number, passed both to TablePageHarness and to NodeFor.
    int formId;
    // Id of the entries list. The test clears its selection, so the form shows the next new entry.
    int listId;
    // Runs before Show, so the two numbered entries are already in the model when the page is
    // shown.
    std::function<void(CDataCenter&)> fill;
    std::function<QStringList(CPropertyUIDialog&)> shown; // the tag names the form offers
    // The names in the order `shown` returns them. With 7 as the last entry's number, each one
    // ends in _8.
    QStringList expected;
};

// Reads each control's text in the order the ids are given, so the result lines up with an
// expected list written in the same order.
QStringList Texts(const DialogControls& page, std::initializer_list<int> ids)
{
    QStringList texts;
    for (int id : ids)
        texts << page.itemText(id);
    return texts;
}

// Each row fills its service with entries numbered 2 and 7. A name ending in _2 would point to the
// count, one ending in _0 to the first free number, and one ending in _8 to the number after the
// last.
std::vector<NextNamesCase> NextNamesCases()
{
    return {
        {"e-mail alarms",
         137,
         3645,
         [](CDataCenter& m) {
             // Entries go in as 2 then 7. The last one, 7, is the number the next name is built
             // from.
             m.AlarmMail.Entries = {AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 2, "MailA"),
                                    AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 7, "MailB")};
         },
         [](CPropertyUIDialog& p) { return Texts(p, {2555, 2564}); },
         {"MailTrigger_8", "MailStatus_8"}},
        {"SMS alarms",
         138,
         3646,
         [](CDataCenter& m) {
             m.AlarmSms.Entries = {AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 2, "SmsA"),
                                   AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 7, "SmsB")};
         },
         [](CPropertyUIDialog& p) { return Texts(p, {2556, 2575}); },
         {"SMSTrigger_8", "SMSStatus_8"}},
        {"TAVO servers",
         131,
         2329,
         [](CDataCenter& m) {
             m.Tavo.Servers = {Tavo(m, 2, "PushA", "127.0.0.1", 2001), Tavo(m, 7, "PushB", "127.0.0.2", 2002)};
         },
         [](CPropertyUIDialog& p) {
             return Texts(p, {TavoServerIds::kStaticControlTag, TavoServerIds::kStaticStatusTag});
         },
         {"TAVOTrigger_8", "TAVOServerStatus_8"}},
        {"data-logging profiles",
         114,
         2214,
         [](CDataCenter& m) { m.DataLogging.Profiles = {DataLog(m, 2, "LogA"), DataLog(m, 7, "LogB")}; },
         [](CPropertyUIDialog& p) {
             // dynamic_cast to a reference throws std::bad_cast when the page is not a
             // CDataLoggingDlg. That fails the row instead of reading through a null pointer.
             auto& page = dynamic_cast<CDataLoggingDlg&>(p);
             // The profile tab's three names come first and the upload tab's two after them, in
             // the same order as the five expected names.
             return Texts(page.ProfileTab(),
                          {DataLogProfileIds::kEditStartStopTag, DataLogProfileIds::kEditTriggerTag, DataLogProfileIds::kEditStatusTag}) +
                    Texts(page.UploadTab(), {DataLogUploadIds::kEditFtpTriggerTag, DataLogUploadIds::kEditFtpStatusTag});
         },
         {"LogStartStop_8", "LogTrigger_8", "LogStatus_8", "UploadTrigger_8", "UploadStatus_8"}},
    };
}

TEST(NewEntrySweepTest, TheFormOffersTheTagNamesOfTheNumberAfterTheLastEntry)
{
    for (const NextNamesCase& row : NextNamesCases()) {
        // All four services run in one test, so the trace tells which row failed.
        SCOPED_TRACE(row.name);
        // A fresh harness per row keeps one service's entries out of the next row's model.
        TablePageHarness harness(row.formId);
        row.fill(harness.model());
        harness.Show(NodeFor(row.formId, QStringLiteral("Sweep")));
        auto* list = ListOf(harness.page(), row.listId);
        // ASSERT_NE returns from the whole test function, so a missing list also skips the rows
        // after this one.
        ASSERT_NE(list, nullptr);
        SelectRows(*list, {}); // nothing selected: the form is the next new entry
        // Compares the whole list, so the count and the order of the names must match, not just
        // their presence.
        EXPECT_EQ(row.shown(harness.page()), row.expected);
    }
}

// True only when a tag exists at the address and its RelatedServices holds the pair (serviceId,
// item) exactly once. A missing tag gives false, and so does a use stored twice.
bool CarriesUse(const CDataCenter& model, const QString& address, int serviceId, int item)
{
    TagRecord tag;
    if (!model.FindTagByAddress(address, tag))
        return false;
    return std::count(tag.RelatedServices.begin(), tag.RelatedServices.end(), MakeIntPair(serviceId, item)) == 1;
}

TEST(NewEntrySweepTest, AnAddedModbusDeviceTakesTheIdAfterTheLastItsTagsAndTheirUses)
{
    using namespace ModbusMasterIds;
    // Page 105. The same number appears as the third part of the device tag addresses checked
    // below.
    TablePageHarness harness(105);
    // Devices numbered 2 and 7, so the added device must take 8, not 3 (the count) and not 0.
    harness.model().ModbusMasterDevices = {Device(harness.model(), 2, "DevA", "127.0.0.1", 5002, 3, 1000, 0, 100),
                                           Device(harness.model(), 7, "DevB", "127.0.0.2", 5007, 4, 1000, 0, 100)};
    harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
    harness.Set({{kEditName, QStringLiteral("DevNew")},
                 {kComboPort, 0},
                 {kIpAddress, QStringLiteral("127.0.0.9")},
                 {kEditTcpPort, QStringLiteral("5009")},
                 {kEditUnitId, QStringLiteral("9")},
                 {kEditPolling, QStringLiteral("300")},
                 {kEditTimeout, QStringLiteral("1900")},
                 {kEditRecover, QStringLiteral("8")},
                 {kEditRetry, QStringLiteral("3")},
                 {kCheckKeepAlive, true},
                 {kEditKeepAlive, QStringLiteral("75")}});
    harness.Press(kButtonAdd);
    // An empty message list means Add raised no warning. The ASSERT stops the test before the
    // model is read if any message appeared.
    ASSERT_EQ(harness.messages(), QStringList());

    const auto& devices = harness.model().ModbusMasterDevices;
    ASSERT_EQ(devices.size(), 3u);
    // The new device is appended after the two existing ones, so back() is the added one.
    const MODBUS_EXTERNAL_DEVICE_SETTINGS& added = devices.back();
    EXPECT_EQ(added.Index, 8);
    // Built from the number and the page: 0, then 8, then 105, then 1 for the status tag and 2 for
    // the error tag.
    EXPECT_EQ(added.StatusTag, "0.8.105.1");
    EXPECT_EQ(added.ErrorTag, "0.8.105.2");
    // The tag names come from the number 8, not from the device name "DevNew".
    EXPECT_EQ(harness.model().GetTagNameByAddress(QStringLiteral("0.8.105.1")), "DeviceStatus_8");
    EXPECT_EQ(harness.model().GetTagNameByAddress(QStringLiteral("0.8.105.2")), "DeviceError_8");
    // The use pairs the page id 105 with the device number 8, not with its list position.
    EXPECT_TRUE(CarriesUse(harness.model(), QStringLiteral("0.8.105.1"), 105, 8));
    EXPECT_TRUE(CarriesUse(harness.model(), QStringLiteral("0.8.105.2"), 105, 8));
    // The keep-alive checkbox set to true is stored as 1.
    EXPECT_EQ(added.KeepAliveEnable, 1);
    EXPECT_EQ(added.KeepAliveInterval, 75);
    EXPECT_EQ(added.RecoverDelay, 8);
    EXPECT_EQ(added.FailRetry, 3);
    auto* list = ListOf(harness.page(), kListDevices);
    ASSERT_NE(list, nullptr);
    // Row 2 is the third row, and its first cell shows the position 3 while the tag names carry 8.
    // The columns run timeout 1900, keep-alive 75, then polling 300, an order unlike the order the
    // fields were set in.
    EXPECT_EQ(RowCells(*list, 2), (QStringList{"3", "DevNew", "DeviceStatus_8", "DeviceError_8", LoadLangString(429),
                                               "127.0.0.9", "5009", "9", "1900", "75", "300"}));
}

TEST(NewEntrySweepTest, AnAddedTavoServerTakesTheNumberAfterTheLastItsTagsAndTheirUses)
{
    using namespace TavoServerIds;
    TablePageHarness harness(131);
    // A single server numbered 6, so the new one takes 7.
    harness.model().Tavo.Servers = {Tavo(harness.model(), 6, "PushA", "127.0.0.1", 2001)};
    harness.Show(NodeFor(131, QStringLiteral("TAVO")));
    harness.Set({{kEditName, QStringLiteral("PushNew")},
                 {kEditAddress, QStringLiteral("127.0.0.7")},
                 {kEditPort, QStringLiteral("2700")},
                 {kEditTimeout, QStringLiteral("11")},
                 {kEditInterval, QStringLiteral("6")},
                 {kEditReconnect, QStringLiteral("60")},
                 {kEditQueue, QStringLiteral("500")}});
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.messages(), QStringList());

    const auto& servers = harness.model().Tavo.Servers;
    ASSERT_EQ(servers.size(), 2);
    const TAVO_SERVER_ITEM_SETTINGS& added = servers.back();
    EXPECT_EQ(added.Index, 7);
    // The addresses carry 116 rather than the page id 131, with 7 as the number and 1 or 2 for the
    // control and status tags.
    EXPECT_EQ(added.ControlTag, "0.7.116.1");
    EXPECT_EQ(added.StatusTag, "0.7.116.2");
    EXPECT_EQ(harness.model().GetTagNameByAddress(added.ControlTag), "TAVOTrigger_7");
    EXPECT_EQ(harness.model().GetTagNameByAddress(added.StatusTag), "TAVOServerStatus_7");
    // Uses are kept by position in the list, the new server's being 1.
    EXPECT_TRUE(CarriesUse(harness.model(), added.ControlTag, 131, 1));
    EXPECT_TRUE(CarriesUse(harness.model(), added.StatusTag, 131, 1));
    auto* list = ListOf(harness.page(), kListServers);
    ASSERT_NE(list, nullptr);
    // Row 1 shows position 2 and tag names ending in _7. Address and port come before the tag
    // names here, unlike in the Modbus row.
    EXPECT_EQ(RowCells(*list, 1),
              (QStringList{"2", "PushNew", "127.0.0.7", "2700", "TAVOTrigger_7", "TAVOServerStatus_7"}));
}

// An alarm entry added after entries numbered 2 and 7 takes number 8: its two tags, their
// addresses and uses, and the row that shows them.
TEST(NewEntrySweepTest, AnAddedMailAlarmTakesTheNumberAfterTheLastItsTagsAndTheirUses)
{
    using namespace AlarmEmailIds;
    PageHarness<CAlarmEmail> harness;
    CDataCenter& m = harness.model();
    m.AlarmMail.Entries = {AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 2, "MailA"),
                           AlarmEntry<ALARM_MAIL_ITEM_SETTINGS>(m, 7, "MailB")};
    // The installed editor writes one address and one name and returns true. EditRecipients is
    // called after the other fields are set and before Add.
    harness.page().SetRecipientEditor([](QString& addresses, QString& names) {
        addresses = QStringLiteral("a@b.com");
        names = QStringLiteral("Ann");
        return true;
    });
    harness.Show(NodeFor(137, QStringLiteral("E-mail")));
    // An empty selection makes the form a new entry, as in the first test.
    SelectRows(*ListOf(harness.page(), kListEntries), {});
    // Password and confirmation get the same text.
    harness.Set({{kEditName, QStringLiteral("MailNew")},
                 {kEditFrom, QStringLiteral("rtu@plant.org")},
                 {kEditSubject, QStringLiteral("Alarm")},
                 {kComboServerType, 1},
                 {kEditServer, QStringLiteral("mail.plant.example")},
                 {kEditPort, QStringLiteral("25")},
                 {kEditUsername, QStringLiteral("rtu")},
                 {kEditPassword, QStringLiteral("pw")},
                 {kEditConfirmation, QStringLiteral("pw")}});
    harness.page().EditRecipients();
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.messages(), QStringList());

    ASSERT_EQ(m.AlarmMail.Entries.size(), 3);
    const ALARM_MAIL_ITEM_SETTINGS& added = m.AlarmMail.Entries.back();
    // Numbered 8 after 2 and 7. Its addresses combine 8 with the page id 137.
    EXPECT_EQ(added.Index, 8);
    EXPECT_EQ(added.TriggerTag, "0.8.137.1");
    EXPECT_EQ(added.StatusTag, "0.8.137.2");
    EXPECT_EQ(m.GetTagNameByAddress(added.TriggerTag), "MailTrigger_8");
    EXPECT_EQ(m.GetTagNameByAddress(added.StatusTag), "MailStatus_8");
    // The use pairs 137 with the number 8.
    EXPECT_TRUE(CarriesUse(m, added.TriggerTag, 137, 8));
    EXPECT_TRUE(CarriesUse(m, added.StatusTag, 137, 8));
    // Position 3 in the first cell; the tag names carry 8.
    EXPECT_EQ(RowCells(*ListOf(harness.page(), kListEntries), 2),
              (QStringList{"3", "MailNew", "MailTrigger_8", "MailStatus_8"}));
}

TEST(NewEntrySweepTest, AnAddedSmsAlarmTakesTheNumberAfterTheLastItsTagsAndTheirUses)
{
    using namespace AlarmSmsIds;
    PageHarness<CAlarmSMS> harness;
    CDataCenter& m = harness.model();
    m.AlarmSms.Entries = {AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 2, "SmsA"),
                          AlarmEntry<ALARM_SMS_ITEM_SETTINGS>(m, 7, "SmsB")};
    harness.page().SetRecipientEditor([](QString& numbers, QString& names) {
        numbers = QStringLiteral("+4930123");
        names = QStringLiteral("Ann");
        return true;
    });
    harness.Show(NodeFor(138, QStringLiteral("SMS")));
    SelectRows(*ListOf(harness.page(), kListEntries), {});
    // Only the name is set. Every other field keeps what the page shows for a new entry.
    harness.Set({{kEditName, QStringLiteral("SmsNew")}});
    // Recipients are filled through the installed editor before Add, as in the e-mail test.
    harness.page().EditRecipients();
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.messages(), QStringList());

    ASSERT_EQ(m.AlarmSms.Entries.size(), 3);
    const ALARM_SMS_ITEM_SETTINGS& added = m.AlarmSms.Entries.back();
    EXPECT_EQ(added.Index, 8);
    // The addresses combine 8 with the page id 138.
    EXPECT_EQ(added.TriggerTag, "0.8.138.1");
    EXPECT_EQ(added.StatusTag, "0.8.138.2");
    EXPECT_EQ(m.GetTagNameByAddress(added.TriggerTag), "SMSTrigger_8");
    EXPECT_EQ(m.GetTagNameByAddress(added.StatusTag), "SMSStatus_8");
    EXPECT_TRUE(CarriesUse(m, added.TriggerTag, 138, 8));
    EXPECT_TRUE(CarriesUse(m, added.StatusTag, 138, 8));
    EXPECT_EQ(RowCells(*ListOf(harness.page(), kListEntries), 2),
              (QStringList{"3", "SmsNew", "SMSTrigger_8", "SMSStatus_8"}));
}

TEST(NewEntrySweepTest, AnAddedLoggingProfileTakesTheNumberAfterTheLastItsTagsAndTheirUses)
{
    namespace P = DataLogProfileIds;
    namespace U = DataLogUploadIds;
    PageHarness<CDataLoggingDlg> harness;
    CDataCenter& m = harness.model();
    m.DataLogging.Profiles = {DataLog(m, 2, "LogA"), DataLog(m, 7, "LogB")};
    // A project tag at 0.96.1 for the tags tab to log. The new profile does not make this tag; it
    // only takes a use of it.
    AddProjectTag(m, "Logged", "0.96.1");
    TagRecord logged;
    ASSERT_TRUE(m.FindTagByAddress(QStringLiteral("0.96.1"), logged));
    // The chooser hands back that one tag. It captures `logged` by reference, and AddTags runs
    // inside this test while `logged` is still alive.
    harness.page().SetTagChooser([&logged](const ChosenTagsSink& sink) { sink({logged}); });
    harness.Show(NodeFor(114, QStringLiteral("Data Logging")));
    SelectRows(*ListOf(harness.page(), DataLoggingIds::kListProfiles), {});
    SetControl(harness.page().ProfileTab(), {P::kEditName, QStringLiteral("LogNew")});
    harness.page().ProfileTab().checkItem(P::kCheckInterval, true);
    // The FTP server is left empty, which matches the "no upload configured" expectation below.
    for (const ControlInput& input : std::initializer_list<ControlInput>{{U::kEditServer, QString()},
                                                                         {U::kEditUser, QString()},
                                                                         {U::kEditPort, QStringLiteral("21")},
                                                                         {U::kEditPassword, QString()},
                                                                         {U::kEditConfirm, QString()},
                                                                         {U::kEditRetryCount, QStringLiteral("0")},
                                                                         {U::kEditRetryDelay, QStringLiteral("1")}})
        SetControl(harness.page().UploadTab(), input);
    // Puts the chosen project tag on the profile's tag list before Add.
    harness.page().TagsTab().AddTags();
    harness.Press(DataLoggingIds::kButtonAdd);
    ASSERT_EQ(harness.messages(), QStringList());

    ASSERT_EQ(m.DataLogging.Profiles.size(), 3);
    const DATA_LOG_ITEM_SETTINGS& added = m.DataLogging.Profiles.back();
    EXPECT_EQ(added.Index, 8);
    // Three profile tags under 114, numbered 1 to 3 after the entry number 8.
    EXPECT_EQ(added.Profile.StartStopTag, "0.8.114.1");
    EXPECT_EQ(added.Profile.LogTriggerTag, "0.8.114.2");
    EXPECT_EQ(added.Profile.LogStatusTag, "0.8.114.3");
    // With no upload configured, the trigger tag stays empty. The remaining-storage tag is still
    // made, under 124 rather than 114.
    EXPECT_EQ(added.Upload.FTPUploadTriggerTag, "") << "no upload configured";
    EXPECT_EQ(added.Upload.FTPUploadRemainStorageTag, "0.8.124.2");
    const struct {
        const char* address;
        const char* name;
    } made[] = {{"0.8.114.1", "LogStartStop_8"},
                {"0.8.114.2", "LogTrigger_8"},
                {"0.8.114.3", "LogStatus_8"},
                {"0.8.124.2", "UploadStatus_8"},
                {"0.96.1", "Logged"}};
    // Each made tag, and the chosen project tag 0.96.1, must carry exactly one use (114, 8).
    for (const auto& tag : made) {
        SCOPED_TRACE(tag.name);
        EXPECT_EQ(m.GetTagNameByAddress(QString::fromUtf8(tag.address)), tag.name);
        EXPECT_TRUE(CarriesUse(m, QString::fromUtf8(tag.address), 114, 8));
    }
    // The sixth cell is empty, matching the empty upload trigger tag.
    EXPECT_EQ(RowCells(*ListOf(harness.page(), DataLoggingIds::kListProfiles), 2),
              (QStringList{"3", "LogNew", "LogStartStop_8", "LogTrigger_8", "LogStatus_8", "", "UploadStatus_8"}));
}

} // namespace
