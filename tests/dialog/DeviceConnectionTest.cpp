/*
 * Tests drive CDeviceConnection against a pelsim::DeviceSimulator on loopback. The fixture builds
 * the connection over an editable combo box, a CDataCenter model, a recording log sink and a
 * recorded message-box service, and feeds the login and the remembered address through option
 * callbacks. Each test sets the address, either as the box's edit text or through a filled device
 * history, then calls the connect handler. It checks the handle, the model's login fields, the log
 * lines, the boxes shown and what the simulator received. Later tests cover the information-file
 * fetch, history loading from the profile file, and filling calibration and firmware panels, each
 * of which ends with the connection closed.
 */
#include "CCalibrationDlg.h"
#include "CDataCenter.h"
#include "CDeviceConnection.h"
#include "CDeviceInfoReader.h"
#include "CFwrUpdateDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoFetch.h"
#include "DeviceResultTexts.h"
#include "IniFile.h"
#include "Kesu.h"
#include "LanguagePack.h"
#include "LoginBoxTyping.h"
#include "PrivateTempFolder.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ResultCodes.h"
#include "ScopedMessageBoxService.h"
#include "ToolTestData.h"
#include "WaitCursor.h"
#include "WhenReady.h"

#include "DeviceSimulator.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The fixture opens a fresh connection for each test. Members are built in declaration order, so
// boxes_ exists before installed_ takes it. They are destroyed in reverse order, so simulator_
// outlives connection_.
class DeviceConnectionTest : public testing::Test {
protected:
    // The connection is made here with the patient time-out. A test that needs a short one calls
    // MakeConnection again to replace it.
    DeviceConnectionTest() : installed_(boxes_)
    {
        // The box must be editable so that tests can type an address with setEditText instead of
        // choosing a history entry.
        box_.setEditable(true);
        MakeConnection(kPatientCallTimeout);
    }

    // Replaces connection_ with a new connection on the simulator's port. Both callbacks capture
    // this, so a test steers them through login_ and reads remembered_ afterwards.
    void MakeConnection(std::chrono::milliseconds timeout)
    {
        DeviceConnectionOptions options;
        options.port = simulator_.port();
        options.connectTimeout = timeout;
        // Each call counts one login question and hands back login_ unchanged. An empty login_ is
        // how a test plays a cancelled login box.
        options.askLogin = [this] {
            ++loginsAsked_;
            return login_;
        };
        // Records the text as given. The first test shows it receives the untrimmed edit text,
        // spaces included.
        options.rememberAddress = [this](const QString& address) { remembered_ = address; };
        connection_ = std::make_unique<CDeviceConnection>(&box_, model_, &log_, options);
    }
    // OnCloseTool runs in the destructor body, before any member is destroyed, so the close still
    // reaches a running simulator.
    ~DeviceConnectionTest() override { connection_->OnCloseTool(); }

    void useHistory()
    {
        DeviceHistory history;
        history.devices = {FoundDeviceRecord::Parse(QStringLiteral("127.0.0.1 (00-11-22-33-44-55)")),
                           FoundDeviceRecord::Parse(QStringLiteral("127.0.0.2 (00-11-22-33-44-66)"))};
        history.defaultIndex = 0;
        connection_->FillDeviceAddressBox(history);
    }

    pelsim::DeviceSimulator simulator_;
    QComboBox box_;
    CDataCenter model_;
    RecordingLogSink log_;
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService installed_;
    // Accepted by the simulator by default. Tests replace it with a wrong password or reset it to
    // play a cancel.
    std::optional<DeviceLogin> login_ = DeviceLogin{QStringLiteral("root"), QStringLiteral("root")};
    int loginsAsked_ = 0;
    QString remembered_;
    std::unique_ptr<CDeviceConnection> connection_;
};

TEST_F(DeviceConnectionTest, TypedAddressConnectsAndLogsInWithoutATableEntry)
{
    box_.setEditText(QStringLiteral(" 127.0.0.1 "));
    ASSERT_TRUE(connection_->OnBnClickedButtonToolConnectdevice());
    EXPECT_NE(connection_->handle(), 0);
    EXPECT_EQ(connection_->foundIndex(), -1);
    EXPECT_EQ(connection_->connectedAddress(), QByteArray("127.0.0.1"));
    EXPECT_EQ(remembered_, QStringLiteral(" 127.0.0.1 "));
    EXPECT_EQ(model_.LoginVerified, 1);
    EXPECT_EQ(model_.LoginUserName, QByteArray("root"));
    EXPECT_TRUE(KesuTableEntries().empty());
    // The four log lines of a good connect and login, in the order they are written.
    EXPECT_EQ(log_.lines(), QStringList({resultText(339, 0), CDeviceConnection::ConnectingText("127.0.0.1"),
                                         resultText(341, 0), resultText(714, 0)}));
    EXPECT_TRUE(boxes_.boxes().isEmpty());
    // Exactly one login reached the simulator, with the fixture's user name.
    const auto attempts = simulator_.Snapshot().loginAttempts;
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].mode, 2);
    EXPECT_EQ(attempts[0].user, "root");
}

// The login box the connect opens, typed by the user: the controller is asked with the name and
// the password each from its own field, and the project keeps them for the next operation.
TEST_F(DeviceConnectionTest, TheLoginBoxTypedByTheUserLogsInWithEachFieldsOwnText)
{
    // The simulator knows only the operator account, so the login succeeds only if both fields
    // reach it as typed.
    simulator_.Update([](pelsim::SimDeviceData& d) { d.accounts = {{"operator", "Gate_42"}}; });
    // These options set no askLogin, so the connection opens its own CVerifyPasswordDlg instead of
    // calling the fixture's callback.
    DeviceConnectionOptions options;
    options.port = simulator_.port();
    options.connectTimeout = kPatientCallTimeout;
    QComboBox box;
    box.setEditable(true);
    // A local box and connection keep the fixture's callback out of this test. This connection is
    // closed explicitly at the end, because the fixture's destructor closes only connection_.
    CDeviceConnection connection(&box, model_, &log_, options);
    int boxesOpened = 0;
    const auto openLoginBox = [] { return qobject_cast<CVerifyPasswordDlg*>(QApplication::activeModalWidget()); };
    // The first lambda is polled until the login box is the active modal widget; the second then
    // types the name and password into it. boxesOpened proves the box came up exactly once.
    WhenReady typing([&] { return openLoginBox() != nullptr; },
                     [&] {
                         ++boxesOpened;
                         TypeLogin(*openLoginBox(), QStringLiteral("operator"), QStringLiteral("Gate_42"));
                     });
    box.setEditText(QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(connection.OnBnClickedButtonToolConnectdevice());
    EXPECT_EQ(boxesOpened, 1);
    const auto attempts = simulator_.Snapshot().loginAttempts;
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].user, "operator");
    EXPECT_EQ(attempts[0].password, "Gate_42");
    EXPECT_EQ(model_.LoginVerified, 1);
    EXPECT_EQ(model_.LoginUserName, QByteArray("operator"));
    EXPECT_EQ(model_.LoginPassword, QByteArray("Gate_42"));
    EXPECT_TRUE(boxes_.boxes().isEmpty());
    connection.OnCloseTool();
}

// A second connect click while a handle is held must send nothing. The simulator's accepted
// connections and request count stay where the first connect left them, and no second login is
// asked.
TEST_F(DeviceConnectionTest, AHeldHandleMakesNoLibraryCall)
{
    box_.setEditText(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(connection_->OnBnClickedButtonToolConnectdevice());
    const auto requests = simulator_.Requests().size();
    // Cleared so that only the second click's log lines are checked.
    log_.Clear();
    EXPECT_TRUE(connection_->OnBnClickedButtonToolConnectdevice());
    EXPECT_EQ(simulator_.AcceptedConnections(), 1);
    EXPECT_EQ(simulator_.Requests().size(), requests);
    EXPECT_TRUE(log_.lines().isEmpty());
    EXPECT_EQ(loginsAsked_, 1);
}

// Connecting through a history entry sets foundIndex 0 and adds one KesuTableEntries entry keyed
// by the entry's IP. CloseConnection zeroes the handle, removes the entry and writes two closing
// log lines.
TEST_F(DeviceConnectionTest, AHistoryEntryAddsATableEntryUntilTheConnectionCloses)
{
    useHistory();
    ASSERT_TRUE(connection_->OnBnClickedButtonToolConnectdevice());
    EXPECT_EQ(connection_->foundIndex(), 0);
    const auto entries = KesuTableEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.begin()->first, QByteArray("127.0.0.1"));
    // Byte 5 of the entry is the last MAC byte: "…-44-55" from useHistory parses to 0x55.
    EXPECT_EQ(entries.begin()->second[5], 0x55);
    EXPECT_EQ(log_.lines().first(), resultText(574, 0));

    connection_->CloseConnection();
    EXPECT_EQ(connection_->handle(), 0);
    EXPECT_TRUE(KesuTableEntries().empty());
    EXPECT_EQ(log_.lines().mid(log_.lines().size() - 2), QStringList({resultText(342, 0), resultText(662, 0)}));
}

// A refused password makes the connect return false and leaves LoginVerified at 0. The second
// attempt with the right password asks for a login again (loginsAsked_ 2), so the refused one was
// not kept.
TEST_F(DeviceConnectionTest, AWrongPasswordLeavesTheLoginUnverified)
{
    login_ = DeviceLogin{QStringLiteral("root"), QStringLiteral("wrong")};
    box_.setEditText(QStringLiteral("127.0.0.1"));
    EXPECT_FALSE(connection_->OnBnClickedButtonToolConnectdevice());
    EXPECT_EQ(model_.LoginVerified, 0);
    // The refusal's box waits with the connection closed, the controller told so.
    EXPECT_EQ(connection_->handle(), 0);
    ExpectNoConnectionOpen(simulator_);
    // The one box shown carries the refusal text with result code 0x8011.
    EXPECT_EQ(boxes_.texts(), QStringList{resultText(715, 0x8011)});
    EXPECT_EQ(log_.lines().last(), resultText(342, 0));

    login_ = DeviceLogin{QStringLiteral("root"), QStringLiteral("root")};
    EXPECT_TRUE(connection_->OnBnClickedButtonToolConnectdevice());
    EXPECT_EQ(loginsAsked_, 2);
}

// A cancelled login is no wrong password: no box, a log line, and no connection at all.
TEST_F(DeviceConnectionTest, ACancelledLoginEndsTheConnectWithoutARefusal)
{
    // An empty login_ makes askLogin report a cancel. The stale user name set below checks that
    // the cancel clears it.
    login_.reset();
    model_.LoginUserName = "stale";
    box_.setEditText(QStringLiteral("127.0.0.1"));
    // Taken before the click so the test proves this connect added no accepted connection,
    // whatever earlier activity counted.
    const int acceptedBefore = simulator_.AcceptedConnections();
    EXPECT_FALSE(connection_->OnBnClickedButtonToolConnectdevice());
    EXPECT_TRUE(model_.LoginUserName.isEmpty());
    EXPECT_EQ(boxes_.texts(), QStringList{});
    EXPECT_EQ(log_.lines().last(), QStringLiteral("The login was cancelled: no connection was made to the controller."));
    EXPECT_EQ(connection_->handle(), 0);
    EXPECT_EQ(simulator_.AcceptedConnections(), acceptedBefore);
    EXPECT_TRUE(simulator_.Snapshot().loginAttempts.empty());
}

// Reselecting the same device keeps the verified login and returns false. Choosing index 1 returns
// true and clears LoginVerified and the password, so connecting to index 0 again asks for a second
// login.
TEST_F(DeviceConnectionTest, ChoosingAnotherDeviceForgetsTheLogin)
{
    useHistory();
    ASSERT_TRUE(connection_->OnBnClickedButtonToolConnectdevice());
    connection_->CloseConnection();
    EXPECT_FALSE(connection_->OnSelchangeDeviceAddress()); // still the same device
    EXPECT_EQ(model_.LoginVerified, 1);

    box_.setCurrentIndex(1);
    EXPECT_TRUE(connection_->OnSelchangeDeviceAddress());
    EXPECT_EQ(model_.LoginVerified, 0);
    EXPECT_TRUE(model_.LoginPassword.isEmpty());
    box_.setCurrentIndex(0);
    ASSERT_TRUE(connection_->OnBnClickedButtonToolConnectdevice());
    EXPECT_EQ(loginsAsked_, 2);
}

// Each bad form is rejected before any network call: 256 out of range, three parts, a leading zero
// in "001", and an empty text. Each one gives the same box and the same log line.
TEST_F(DeviceConnectionTest, ABadAddressIsRefusedBeforeAnyCall)
{
    const QString bad = QStringLiteral("The device address must be four numbers from 0 to 255 separated by dots.");
    for (const char* text : {"256.1.1.1", "1.2.3", "001.2.3.4", ""}) {
        box_.setEditText(QString::fromLatin1(text));
        EXPECT_FALSE(connection_->OnBnClickedButtonToolConnectdevice()) << text;
    }
    // Four attempts give four identical boxes and four identical log lines.
    EXPECT_EQ(boxes_.texts(), QStringList(4, bad));
    EXPECT_EQ(log_.lines(), QStringList(4, bad));
    EXPECT_EQ(simulator_.AcceptedConnections(), 0);
}

TEST_F(DeviceConnectionTest, TheAddressCheckUsesTheSelectedEntryFromIndexZero)
{
    DeviceHistory history;
    history.devices = {FoundDeviceRecord::Parse(QStringLiteral("10.0.0.1 (00-11-22-33-44-55)"))};
    history.defaultIndex = 0;
    connection_->FillDeviceAddressBox(history);
    EXPECT_TRUE(connection_->CheckIPAddress()); // the entry's IP, not its display text
    box_.setEditText(QStringLiteral("10.0.0.300"));
    EXPECT_FALSE(connection_->CheckIPAddress());
}

TEST_F(DeviceConnectionTest, ANoAnswerConnectIsReportedWithinTheInjectedTimeOut)
{
    // A one-second connect time-out replaces the fixture's patient one. The silenced login command
    // then fails with the time-out result.
    MakeConnection(1s);
    simulator_.FailCommand(kLoginCommand, pelsim::SimFault::Silence());
    box_.setEditText(QStringLiteral("127.0.0.1"));
    // Connect succeeds; the login request goes unanswered until the library's own time-out.
    EXPECT_FALSE(connection_->OnBnClickedButtonToolConnectdevice());
    EXPECT_EQ(model_.LoginVerified, 0);
    // It was the login that timed out, not the connect before it: the login reached the
    // controller and is what the box and the log name.
    EXPECT_TRUE(simulator_.WaitForRequests(kLoginCommand, 1, kPatientCallTimeout)) << "the login was never sent";
    EXPECT_EQ(boxes_.texts(), QStringList{resultText(kStringLabelLoginBox, VORNA_RESULT_TIMEOUT)});
    EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelLoginLog, VORNA_RESULT_TIMEOUT)))
        << log_.lines().join(u'\n').toStdString();
}

// The busy cursor shows while each request waits (its log line is written inside the wait) and
// is gone when a failure's box comes up and when the connect is over.
TEST_F(DeviceConnectionTest, TheBusyCursorShowsWhileARequestWaitsAndNotOverItsBox)
{
    // Records each log line together with whether the wait cursor was shown when it was written.
    struct NotingLog : ILogLineSink {
        void AddLogLine(const QString& text) override { busy.append({text, WaitCursor::IsShown()}); }
        QList<std::pair<QString, bool>> busy;
    } log;
    // Records the wait-cursor state at each box and then shows the box through the recording base
    // class.
    struct NotingBoxes : RecordingMessageBoxService {
        int Show(const QString& text, const QString& caption, unsigned flags) override
        {
            busy.append(WaitCursor::IsShown());
            return RecordingMessageBoxService::Show(text, caption, flags);
        }
        QList<bool> busy;
    } boxes;
    ScopedMessageBoxService installed(boxes);
    DeviceConnectionOptions options;
    options.port = simulator_.port();
    options.connectTimeout = kPatientCallTimeout;
    // Always the wrong password, so the run ends with a failure box whose cursor state can be
    // checked.
    options.askLogin = [] { return DeviceLogin{QStringLiteral("root"), QStringLiteral("wrong")}; };
    CDeviceConnection connection(&box_, model_, &log, options);
    box_.setEditText(QStringLiteral("127.0.0.1"));

    EXPECT_FALSE(connection.OnBnClickedButtonToolConnectdevice());
    // The first four lines are written while the cursor shows. The closing line with result 342
    // comes after it is gone.
    const QList<std::pair<QString, bool>> expected = {{resultText(339, 0), true},
                                                      {CDeviceConnection::ConnectingText("127.0.0.1"), true},
                                                      {resultText(341, 0), true},
                                                      {resultText(714, 0x8011), true},
                                                      {resultText(342, 0), false}};
    EXPECT_EQ(log.busy, expected);
    EXPECT_EQ(boxes.busy, QList<bool>{false}) << "the login failure's box";
    EXPECT_FALSE(WaitCursor::IsShown());
    // No override cursor is left on the application's cursor stack.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    connection.OnCloseTool();
}

} // namespace

namespace {

TEST_F(DeviceConnectionTest, FetchesTheInformationFileIntoThePrivateFolder)
{
    // A module in slot 3 so that the fetched information file has a slot line to check.
    simulator_.Update([](pelsim::SimDeviceData& d) {
        d.modules.push_back({3, "42M-5470", "2.0", "SN1", "0x80005470", true});
    });
    box_.setEditText(QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(connection_->OnBnClickedButtonToolConnectdevice());
    const DeviceInfoFetchResult fetch = FetchDeviceInfoFile(connection_->handle(), &log_);
    EXPECT_EQ(fetch.result, 0);
    // The file lands in the private temp folder under the name x5_Info.xml.
    EXPECT_EQ(fetch.path, PrivateTempFile(QStringLiteral("x5_Info.xml")));
    EXPECT_EQ(log_.lines().last(), resultText(347, 0));
    CDeviceInfoReader reader;
    QStringList lines;
    ASSERT_EQ(reader.LoadDeviceInfoFile(&lines, fetch.path), kS_OK);
    // The reader renders slot 3 from the simulator's module fields, and DeviceSlotCount reports 5
    // for this file.
    EXPECT_TRUE(lines.contains(QStringLiteral("slot 3=42M-5470 2.0 SN1 (config. error)")));
    EXPECT_EQ(reader.DeviceSlotCount(), 5);
}

TEST(DeviceHistoryTest, ParsesTheStoredTextsPassingOverAMissingKey)
{
    // The MAC digits are hex, so "5F" parses to 0x5F. Formatting the parsed IP and MAC back gives
    // the stored display text.
    const FoundDeviceRecord record = FoundDeviceRecord::Parse(QStringLiteral("192.168.1.5 (00-11-22-33-44-5F)"));
    EXPECT_EQ(record.ip, QByteArray("192.168.1.5"));
    EXPECT_EQ(record.mac, (std::array<std::uint8_t, 6>{0x00, 0x11, 0x22, 0x33, 0x44, 0x5F}));
    EXPECT_EQ(record.display, FoundDeviceRecord::FormatDisplay(record.ip, record.mac));

    const QString path = GetDeviceHistoryPath();
    // Removed first so keys from another run cannot add devices.
    QFile::remove(path);
    // Count says 3 but only Device_0 and Device_2 are written. Loading skips the missing Device_1
    // and yields two devices in key order.
    WritePrivateProfileString(QStringLiteral("DeviceHistory"), QStringLiteral("Count"), QStringLiteral("3"), path);
    WritePrivateProfileString(QStringLiteral("DeviceHistory"), QStringLiteral("Default"), QStringLiteral("0"), path);
    WritePrivateProfileString(QStringLiteral("DeviceHistory"), QStringLiteral("Device_0"),
                              QStringLiteral("10.0.0.1 (00-00-00-00-00-01)"), path);
    WritePrivateProfileString(QStringLiteral("DeviceHistory"), QStringLiteral("Device_2"),
                              QStringLiteral("10.0.0.3 (00-00-00-00-00-03)"), path);
    const DeviceHistory history = LoadDeviceHistory();
    ASSERT_EQ(history.devices.size(), 2);
    EXPECT_EQ(history.devices[0].ip, QByteArray("10.0.0.1"));
    EXPECT_EQ(history.devices[1].ip, QByteArray("10.0.0.3"));
    EXPECT_EQ(history.defaultIndex, 0);
    QFile::remove(path);
}

} // namespace

namespace {

TEST_F(DeviceConnectionTest, TheInformationButtonFillsTheCalibrationPanelAndCloses)
{
    // A module in slot 2 gives the calibration panel's module combo exactly one entry, "2".
    simulator_.Update([](pelsim::SimDeviceData& d) { d.modules.push_back({2, "42M-5480", "1.0", "", "0x1", false}); });
    useHistory();
    QWidget tool;
    CCalibrationDlg calibration(kCmdCalibration, 300, 200, &tool);
    ASSERT_TRUE(calibration.CreateInPlace({0, 0}));
    // Fetches for the calibration panel using the history entry. Afterwards the connection is
    // closed and the table entry is removed, with no box shown.
    FetchInformationForPanel(*connection_, kCmdCalibration, nullptr, &calibration, &log_);
    EXPECT_EQ(calibration.item<QComboBox>(kComboCalibrationModule)->count(), 1);
    EXPECT_EQ(calibration.item<QComboBox>(kComboCalibrationModule)->itemText(0), QStringLiteral("2"));
    EXPECT_EQ(connection_->handle(), 0);
    EXPECT_TRUE(KesuTableEntries().empty());
    EXPECT_TRUE(boxes_.boxes().isEmpty());

    // A command with no panel handling shows "Unknown Function." and leaves the connection closed.
    FetchInformationForPanel(*connection_, kCmdRestart, nullptr, nullptr, &log_);
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("Unknown Function.")});
    EXPECT_EQ(connection_->handle(), 0);
}

TEST_F(DeviceConnectionTest, AFailedFetchIsShownAndTheConnectionStillCloses)
{
    // With kAlways, every file-info request raises status 1, so the fetch for the firmware panel
    // fails.
    simulator_.FailCommand(pelsim::kCmdFileInfo, pelsim::SimFault::RaisedStatus(1), pelsim::kAlways);
    box_.setEditText(QStringLiteral("127.0.0.1"));
    QWidget tool;
    CFwrUpdateDlg firmware(kCmdModuleFirmware, 300, 200, &tool);
    ASSERT_TRUE(firmware.CreateInPlace({0, 0}));
    FetchInformationForPanel(*connection_, kCmdModuleFirmware, &firmware, nullptr, &log_);
    ASSERT_EQ(boxes_.boxes().size(), 1);
    // The single box starts with language string 347, and the handle is still 0 after the failure.
    EXPECT_TRUE(boxes_.texts().first().startsWith(LoadLangString(347)));
    EXPECT_EQ(connection_->handle(), 0);
}

} // namespace
