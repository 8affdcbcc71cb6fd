// A box raised on the way through an operation (a failed information fetch, a refused choice, a
// missing file, the controller's answer to a log-settings send) waits for the user only once the
// progress window has gone and the controller has seen the connection close. A question whose Yes
// goes on with the operation is asked over the dialog alone, with its connection kept.

#include "BoxMoments.h"
#include "OperationRun.h"

#include "CCalibrationDlg.h"
#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CTimeSyncDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoTexts.h"
#include "LanguagePack.h"
#include "LogSettingsBlocks.h"
#include "MessageBoxService.h"
#include "SimFault.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <functional>

namespace {

// Request, file type and status for the information fetch; 0x8101 is the same value as the
// simulator's bad-request status.
constexpr std::uint16_t kDeviceInfoRequest = 30202;
constexpr std::uint8_t kDeviceInfoFileType = 7;
constexpr std::uint16_t kRefusedStatus = 0x8101;
constexpr std::uint16_t kTimeSyncRequest = 30001;
const char* const kInformationFailed = "Get device information fail.";

class BoxesOnTheWayTest : public OperationRunFixture {
protected:
    // Every information fetch until ClearFaults is answered with the refused status.
    void RefuseInformation() { simulator_.FailCommand(kDeviceInfoRequest, pelsim::SimFault::RaisedStatus(kRefusedStatus)); }

    // Replaces the text the information fetch reads; given an unfinished document, the fetch
    // cannot parse it.
    void ServeInformation(const char* text)
    {
        simulator_.Update([text](pelsim::SimDeviceData& d) {
            const std::string bytes(text);
            d.files[{kDeviceInfoFileType, ""}] = pelsim::Bytes(bytes.begin(), bytes.end());
        });
    }
};

// Each case arranges one failure, presses OK while BoxMoments watches, and expects exactly the
// listed boxes, each shown over no progress window and after the connection closed.
TEST_F(BoxesOnTheWayTest, ABoxOnTheWayWaitsUntilTheConnectionHasClosed)
{
    const QString refused = resultText(kStringLabelDownload, kRefusedStatus);
    const QString kConfigurationNotSent = QStringLiteral("\r\nThe configuration was not sent to the controller.");
    const QString emptyFile = writeFile(QStringLiteral("empty.pelx"), {});
    const struct {
        const char* label;
        int command;
        QString path; // the file page's
        std::function<void(CToolBaseDlg&)> arrange;
        QStringList said;
    } cases[] = {
        {"calibration: the fetch refused", kCmdCalibration, {}, [this](CToolBaseDlg&) { RefuseInformation(); },
         {refused}},
        {"calibration: the fetched file unreadable", kCmdCalibration, {},
         [this](CToolBaseDlg&) { ServeInformation("<x5_Info><slot"); }, {QString::fromLatin1(kInformationFailed)}},
        {"calibration: nothing chosen", kCmdCalibration, {}, [](CToolBaseDlg&) {},
         {LoadLangString(kStringNoCalibrationChoice)}},
        {"calibration: the slot no longer takes the channel", kCmdCalibration, {},
         [this](CToolBaseDlg& dialog) {
             // Put the module, choose a channel the dialog then holds, and put another kind, so
             // the choice no longer matches: channel 7 is no longer taken at all, while channel 5
             // still is but by another module type.
             PutModule(kInput);
             ChooseCalibration(dialog, 7);
             PutModule(kOtherKind);
         },
         {QStringLiteral("The controller's modules changed: slot 1 no longer takes calibration on channel 7. "
                         "Nothing was sent; choose the module and channel again.")}},
        {"calibration: another module in the slot", kCmdCalibration, {},
         [this](CToolBaseDlg& dialog) {
             PutModule(kInput);
             ChooseCalibration(dialog, 5);
             PutModule(kOtherKind);
         },
         {QStringLiteral("The controller's modules changed: slot 1 now holds 42M-5480 (0x2), not the 42M-5470 (0x1) "
                         "chosen. Nothing was sent; choose the module and channel again.")}},
        {"device information: the fetch refused", kCmdDeviceInformation, {},
         [this](CToolBaseDlg&) { RefuseInformation(); }, {refused}},
        {"device information: the fetched file unreadable", kCmdDeviceInformation, {},
         [this](CToolBaseDlg&) { ServeInformation("<x5_Info><slot"); }, {QString::fromLatin1(kInformationFailed)}},
        {"send: the fetch refused", kCmdSendConfiguration, emptyFile, [this](CToolBaseDlg&) { RefuseInformation(); },
         {refused + kConfigurationNotSent}},
        {"send: the fetched file unreadable", kCmdSendConfiguration, emptyFile,
         [this](CToolBaseDlg&) { ServeInformation("<x5_Info><slot"); },
         {QString::fromLatin1(kInformationFailed) + kConfigurationNotSent}},
        {"send: an empty file", kCmdSendConfiguration, emptyFile, [](CToolBaseDlg&) {},
         {QStringLiteral("The file is empty; nothing was sent: %1").arg(emptyFile)}},
        {"file for processing: none chosen", kCmdSendFileForProcessing, {}, [](CToolBaseDlg&) {},
         {LoadLangString(kStringNoFileChosen)}},
        {"module firmware: the fetch refused", kCmdModuleFirmware, {},
         [this](CToolBaseDlg& dialog) {
             // An ASSERT inside the lambda returns from the lambda only; the case still runs and
             // fails on its boxes.
             ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(writeFile(QStringLiteral("fw.hfm"), firmwareFile())));
             RefuseInformation();
         },
         {refused + QStringLiteral("\r\nThe firmware was not sent to the controller.")}},
        {"module firmware: the fetched file unreadable", kCmdModuleFirmware, {},
         [this](CToolBaseDlg& dialog) {
             ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(writeFile(QStringLiteral("fw.hfm"), firmwareFile())));
             ServeInformation("<x5_Info><slot");
         },
         {QString::fromLatin1(kInformationFailed) + QStringLiteral("\r\nThe firmware was not sent to the controller.")}},
        {"module firmware: the controller refuses the module list", kCmdModuleFirmware, {},
         [this](CToolBaseDlg& dialog) {
             ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(writeFile(QStringLiteral("fw.hfm"), firmwareFile())));
             // A nonzero result refuses the module list; status 1 then appears in the expected
             // text.
             simulator_.Update([](pelsim::SimDeviceData& d) { d.upgradeModelResult = 1; });
         },
         {QStringLiteral("VORNA_UpgradeModelInfo : the controller refused the module list (status 1); no firmware "
                         "was sent.")}},
        {"IEC resources: the two lists differ", kCmdIecResources, {},
         [this](CToolBaseDlg&) {
             simulator_.Update([](pelsim::SimDeviceData& d) {
                 d.iecResources = {{1, 11}, {1, 12}, {2, 13}};
                 d.iecResourceNames = {{1, "first"}, {2, "second"}};
             });
         },
         {LoadLangString(kStringIecListsDiffer)}},
        {"log settings: nothing changed", kCmdLogSettings, {},
         [this](CToolBaseDlg& dialog) { ExpectEndedCleanly(Run(dialog, kButtonReadSettings)); },
         {QStringLiteral("NO Change Setting Data")}},
        {"log settings: what the controller applied", kCmdLogSettings, {},
         [this](CToolBaseDlg& dialog) {
             // The settings are read first so a later OK has something to compare with; unchanged,
             // the controller reports that nothing changed.
             ExpectEndedCleanly(Run(dialog, kButtonReadSettings));
             std::vector<LogSettingEntry> chosen = dialog.infoPage()->logSettings();
             // at(1) throws if fewer than two settings were read; the expected result line names
             // log type 1.
             chosen.at(1).state = kLogStateEnabled;
             dialog.infoPage()->FillLogSettings(chosen);
         },
         {QStringLiteral("[Service Log]\r\n") + LogTypeName(1) + QStringLiteral(" : Success\r\n")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears faults and resets the device data so one case's arrangement does not carry over
        // into the next.
        simulator_.ClearFaults();
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        CToolBaseDlg& dialog = Make(c.command, c.path);
        c.arrange(dialog);
        // BoxMoments passes each box on to boxes_, so outcome.boxes still records the texts.
        BoxMoments moments(boxes_, simulator_);
        Outcome outcome;
        {
            ScopedMessageBoxService watched(moments);
            outcome = Run(dialog, IDOK);
        }
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, c.said);
        // One zero per expected box: no progress window remained under any of them.
        EXPECT_EQ(moments.windowsUnder, QList<int>(c.said.size(), 0)) << "no progress window under a box";
        EXPECT_EQ(moments.connectionClosed, QList<bool>(c.said.size(), true)) << "the connection had ended";
    }
}

// The Information button's own fetch: its failure is said once the connection has closed.
TEST_F(BoxesOnTheWayTest, TheInformationButtonSaysItsFailureOnceTheConnectionHasClosed)
{
    // The Information button fetches on its own, outside an OK run, for both pages that have it.
    for (const int command : {kCmdCalibration, kCmdModuleFirmware}) {
        SCOPED_TRACE(command);
        RefuseInformation();
        CToolBaseDlg& dialog = Make(command);
        BoxMoments moments(boxes_, simulator_);
        boxes_.Clear();
        {
            ScopedMessageBoxService watched(moments);
            // Called directly, so the box comes from the button's fetch alone.
            dialog.OnBnClickedButtonGet();
        }
        EXPECT_EQ(boxes_.texts(), QStringList{resultText(kStringLabelDownload, kRefusedStatus)});
        EXPECT_EQ(moments.connectionClosed, QList<bool>{true});
        ExpectNoConnectionOpen(simulator_);
    }
}

// The clock page's Finish runs on a connection of its own: a refused sync is said once it has closed.
TEST_F(BoxesOnTheWayTest, TheClockPagesFinishSaysARefusalOnceItsConnectionHasClosed)
{
    simulator_.FailCommand(kTimeSyncRequest, pelsim::SimFault::RaisedStatus(kRefusedStatus));
    CTimeSyncDlg* page = Make(kCmdTimeSync).timeSyncPage();
    ASSERT_NE(page, nullptr);
    BoxMoments moments(boxes_, simulator_);
    {
        ScopedMessageBoxService watched(moments);
        // Given the address, port and timeout itself, so the page opens its own connection; a
        // nonzero result marks the refused sync.
        EXPECT_NE(page->OnWizardFinish(QStringLiteral("127.0.0.1"), simulator_.port(), kPatientCallTimeout), 0);
    }
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("VORNA_TimeSync return the reply was bad or refused")});
    EXPECT_EQ(moments.connectionClosed, QList<bool>{true});
}

// A time typed over during the connect (the dialog handles events meanwhile) that is none is
// refused once the connection has closed, and the keys are then in the time field; nothing is set.
TEST_F(BoxesOnTheWayTest, AClockFieldChangedDuringTheConnectIsRefusedOnceItHasClosed)
{
    model_.LoginVerified = 0;
    // The login hook types an impossible time while the connect is under way, as a user could
    // while the dialog handles events.
    adjustHooks_ = [this](ToolDialogHooks& hooks) {
        hooks.connection.askLogin = [this] {
            TimeSyncPicker* time = dialog_->timeSyncPage()->timePicker();
            time->findChild<QLineEdit*>()->selectAll();
            QTest::keyClicks(time, QStringLiteral("25:61:00"));
            return DeviceLogin{QStringLiteral("root"), QStringLiteral("root")};
        };
    };
    CToolBaseDlg& dialog = Make(kCmdTimeSync);
    dialog.timeSyncPage()->checkItem(kRadioUseGivenTime, true);
    BoxMoments moments(boxes_, simulator_);
    Outcome outcome;
    {
        ScopedMessageBoxService watched(moments);
        outcome = Run(dialog, IDOK);
    }
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes,
              QStringList{QStringLiteral("The time 25:61:00 is not a time of day; nothing was sent to the controller.")});
    EXPECT_EQ(moments.connectionClosed, QList<bool>{true});
    // A count of zero means no time was sent to be set.
    EXPECT_EQ(simulator_.Snapshot().timeSyncCount, 0);
    const QWidget* time = dialog.timeSyncPage()->timePicker();
    // Either the picker or its inner line edit may hold the focus.
    EXPECT_TRUE(outcome.focused && (outcome.focused == time || time->isAncestorOf(outcome.focused)))
        << "the keys are back in the time field";
}

// A login the controller refuses: the refusal is said with the connection closed.
TEST_F(BoxesOnTheWayTest, ARefusedLoginIsSaidOnceTheConnectionHasClosed)
{
    // The login itself is refused, so the restart never runs, as restartCount shows.
    simulator_.FailCommand(kLoginCommand, pelsim::SimFault::RaisedStatus(kRefusedStatus));
    CToolBaseDlg& dialog = Make(kCmdRestart);
    BoxMoments moments(boxes_, simulator_);
    Outcome outcome;
    {
        ScopedMessageBoxService watched(moments);
        outcome = Run(dialog, IDOK);
    }
    ExpectEndedCleanly(outcome);
    ASSERT_EQ(outcome.boxes.size(), 1);
    EXPECT_TRUE(outcome.boxes.front().startsWith(LoadLangString(kStringLabelLoginBox))) << outcome.boxes.front().toStdString();
    EXPECT_EQ(moments.connectionClosed, QList<bool>{true});
    EXPECT_EQ(simulator_.Snapshot().restartCount, 0);
}

// The reset questions go on with the operation on the connection the login opened: asked over
// the dialog alone, and No still closes the connection.
TEST_F(BoxesOnTheWayTest, AResetQuestionKeepsItsConnectionWithNoWindowOverIt)
{
    const struct {
        int command;
        unsigned question;
    } cases[] = {{kCmdReset, kStringResetQuestion}, {kCmdIecReset, kStringIecResetQuestion}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        CToolBaseDlg& dialog = Make(c.command);
        BoxMoments moments(boxes_, simulator_);
        Outcome outcome;
        {
            ScopedMessageBoxService watched(moments);
            // Queued before the run so the reset question is answered No.
            boxes_.QueueAnswer(IDNO);
            outcome = Run(dialog, IDOK);
        }
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{LoadLangString(c.question)});
        EXPECT_EQ(moments.windowsUnder, QList<int>{0});
        // The question is asked with the connection still open, unlike every box above.
        EXPECT_EQ(moments.connectionClosed, QList<bool>{false}) << "asked on the open connection";
        // With No neither reset reaches the controller.
        EXPECT_EQ(simulator_.Snapshot().resetCount, 0);
        EXPECT_EQ(simulator_.Snapshot().iecResetCount, 0);
    }
}

} // namespace
