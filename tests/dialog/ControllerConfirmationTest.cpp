// What the program says after a device operation is what the controller confirmed, run through the
// dialog's own modal loop against the simulated controller over loopback: every log setting sent
// has its own outcome, a controller slow to answer cannot stretch the polls past their time, a slot
// the device information names by no number is refused, and a Cancel names the step it stopped.

#include "OperationRun.h"

#include "CCalibrationDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CFwrUpdateDlg.h"
#include "CListCtrlEx.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoTexts.h"
#include "LanguagePack.h"

#include "SimMisbehaviour.h"

#include <QComboBox>
#include <QPushButton>

#include <functional>

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kStatusCommand = 30004;
constexpr std::uint16_t kLogGetCommand = 30012;
constexpr std::uint16_t kLogSetCommand = 30013;
constexpr std::uint16_t kWriteChunkCommand = 30203;
constexpr std::uint16_t kCalibrateCommand = 30008;
constexpr std::uint8_t kSentConfigurationType = 5;

class ControllerConfirmationTest : public OperationRunFixture {
protected:
    // Reads the controller's log settings, then asks for the rows' new states.
    CToolBaseDlg& LogSettingsWith(const std::vector<std::pair<std::size_t, std::uint32_t>>& changes)
    {
        CToolBaseDlg& dialog = Make(kCmdLogSettings);
        ExpectEndedCleanly(Run(dialog, kButtonReadSettings));
        std::vector<LogSettingEntry> chosen = dialog.infoPage()->logSettings();
        for (const auto& [row, state] : changes)
            chosen.at(row).state = state;
        dialog.infoPage()->FillLogSettings(chosen);
        return dialog;
    }
};

// ---- log settings ----

// Two service logs enabled in one send. Whatever the answer names, each of the two has its line,
// and a row the controller did not confirm shows the state last read, as a refused one does.
TEST_F(ControllerConfirmationTest, EveryLogSettingSentHasItsOutcomeInTheBox)
{
    const QString header = QStringLiteral("[Service Log]\r\n");
    const QString success = QStringLiteral(" : Success\r\n");
    const QString unconfirmed = QStringLiteral(" : Not confirmed by the controller (shown as last read)\r\n");
    const struct {
        const char* label;
        std::function<void()> controller;
        QString box;
        std::uint32_t row1After;
        std::uint32_t row3After;
    } cases[] = {
        {"both confirmed", [] {}, header + LogTypeName(1) + success + LogTypeName(3) + success, kLogStateEnabled,
         kLogStateEnabled},
        {"the answer names the first alone",
         [this] { ASSERT_TRUE(pelsim::ApplyMisbehaviour(simulator_, "log-results-cut-short")); },
         header + LogTypeName(1) + success + LogTypeName(3) + unconfirmed, kLogStateEnabled, kLogStateDisabled},
        {"the answer names none",
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.logResultsOmitted = true; }); },
         header + LogTypeName(1) + unconfirmed + LogTypeName(3) + unconfirmed, kLogStateDisabled, kLogStateDisabled},
        {"a refusal with a word of no name",
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.forcedLogResults = {{3, 7}}; }); },
         header + LogTypeName(1) + success + LogTypeName(3) + QStringLiteral(" : Refused (result 7)\r\n"),
         kLogStateEnabled, kLogStateDisabled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        c.controller();
        CToolBaseDlg& dialog = LogSettingsWith({{1, kLogStateEnabled}, {3, kLogStateEnabled}});
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{c.box});
        const std::vector<LogSettingEntry> shown = dialog.infoPage()->logSettings();
        EXPECT_EQ(shown.at(1).state, c.row1After);
        EXPECT_EQ(shown.at(3).state, c.row3After);
    }
}

// The new settings have reached the controller when the user stops the wait for their result: the
// log does not leave it at "cancelled".
TEST_F(ControllerConfirmationTest, ACancelAfterTheLogSettingsLeftSaysTheControllerMayHaveAppliedThem)
{
    CToolBaseDlg& dialog = LogSettingsWith({{2, kLogStateEnabled}});
    simulator_.ClearRequests();
    simulator_.Update([](pelsim::SimDeviceData& d) { d.logStateScript.assign(kLogAnswersPastTheLimit, 1); });
    WhenReady cancel([this] { return openProgressWindow() && simulator_.Requests(kLogSetCommand).size() >= 2; },
                     [] { openProgressWindow()->item<QPushButton>(IDCANCEL)->click(); });
    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(simulator_.Snapshot().logSettings.at(2).state, kLogStateEnabled) << "the controller took them";
    const QString mayHaveApplied = QStringLiteral("The log settings had been sent when Cancel was pressed: the "
                                                  "controller may have applied them. Read the settings to see what "
                                                  "it holds.");
    EXPECT_TRUE(outcome.lines.contains(mayHaveApplied)) << outcome.lines.join(u'\n').toStdString();
    EXPECT_EQ(outcome.boxes, QStringList{mayHaveApplied});
}

// The controller answered the send with status 0, then the link dropped while its result was
// polled: the box says the failure and that the controller may have applied the settings.
TEST_F(ControllerConfirmationTest, ALinkLostAfterTheLogSettingsWereTakenSaysTheyMayHaveBeenApplied)
{
    CToolBaseDlg& dialog = LogSettingsWith({{2, kLogStateEnabled}});
    simulator_.ClearRequests();
    simulator_.Update([](pelsim::SimDeviceData& d) { d.logStateScript.assign(kLogAnswersPastTheLimit, 1); });
    simulator_.FailCommand(kLogSetCommand, pelsim::SimFault::DropConnection(), 1, 1);
    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(simulator_.Snapshot().logSettings.at(2).state, kLogStateEnabled) << "the controller took them";
    ASSERT_EQ(outcome.boxes.size(), 1) << outcome.boxes.join(u'\n').toStdString();
    const QStringList parts = outcome.boxes.first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(parts.size(), 2) << outcome.boxes.first().toStdString();
    EXPECT_TRUE(parts[0].startsWith(LoadLangString(kStringLabelLogSet) + QStringLiteral(" return ")))
        << parts[0].toStdString();
    EXPECT_NE(parts[0], resultText(kStringLabelLogSet, 0));
    EXPECT_EQ(parts[1], QStringLiteral("The controller had taken the log settings before this failure: it may have "
                                       "applied them. Read the settings to see what it holds."));
}

// ---- the polls' limits are times ----

// Every poll is answered "still processing", each 2 s after it is asked. The limit, 1 s here, is
// a time from the poll's start: it ends the poll after the first slow answer, not after a number
// of passes that each wait for the controller.
TEST_F(ControllerConfirmationTest, SlowAnswersCannotStretchAPollPastItsTimeLimit)
{
    adjustHooks_ = [](ToolDialogHooks& hooks) {
        hooks.timings.statusPollLimit = 1s;
        hooks.timings.logPollLimit = 1s;
    };
    const QString file = writeFile(QStringLiteral("job.bin"), QByteArray(512, 'j'));
    const struct {
        const char* label;
        std::function<CToolBaseDlg&()> make; // the dialog as the user has it before the slow run
        int button;
        std::uint16_t polled;
        unsigned caption;
        QString held; // what the controller holds by then
    } cases[] = {
        {"status polls",
         [&]() -> CToolBaseDlg& {
             CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
             dialog.filePage()->SetPath(file);
             return dialog;
         },
         IDOK, kStatusCommand, kStringLabelStatus,
         QStringLiteral("\r\nThe file had reached the controller whole before this failure: the controller holds it "
                        "and may still process it.")},
        {"log-settings polls",
         [&]() -> CToolBaseDlg& {
             CToolBaseDlg& dialog = Make(kCmdLogSettings);
             ExpectEndedCleanly(Run(dialog, kButtonReadSettings)); // read once at the usual pace
             return dialog;
         },
         kButtonReadSettings, kLogGetCommand, kStringLabelLogGet, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.ClearFaults();
        CToolBaseDlg& dialog = c.make();
        simulator_.ClearRequests();
        ASSERT_TRUE(pelsim::ApplyMisbehaviour(simulator_, "slow-still-processing"));
        const Outcome outcome = Run(dialog, c.button);
        ExpectEndedCleanly(outcome);
        const QString limit = limitReachedText(c.caption);
        EXPECT_EQ(outcome.boxes, QStringList{limit + c.held});
        EXPECT_EQ(outcome.lines.count(limit), 1) << outcome.lines.join(u'\n').toStdString();
        // One slow answer takes the limit; a rule that counted passes would ask hundreds of times.
        EXPECT_LE(simulator_.Requests(c.polled).size(), 3u);
    }
}

// ---- slot numbers in the device information ----

// The controller's device information gives its second module a slot that is no 16-bit slot
// number: the information is refused, naming that slot, and nothing is listed, compared or sent.
TEST_F(ControllerConfirmationTest, ASlotThatIsNoSlotNumberRefusesTheDeviceInformation)
{
    const QString refused = QStringLiteral("The device information the controller sent gives slot \"%1\", which is "
                                           "no slot number (a whole number from 0 to 65535); it was refused.");
    const struct {
        std::string slot;
        QString box; // empty: taken
    } cases[] = {
        {"", refused.arg(QString())},
        {"-1", refused.arg(QStringLiteral("-1"))},
        {"99999999999", refused.arg(QStringLiteral("99999999999"))},
        {"4294967296", refused.arg(QStringLiteral("4294967296"))},
        {"65536", refused.arg(QStringLiteral("65536"))},
        {" 1", refused.arg(QStringLiteral(" 1"))},
        {"1x", refused.arg(QStringLiteral("1x"))},
        {"123456789012345678901234567890", refused.arg(QStringLiteral("123456789012345678901234..."))},
        {"65535", {}},
        {"1", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        simulator_.Update([&c](pelsim::SimDeviceData& d) {
            d = pelsim::SimDeviceData{};
            d.modules.push_back({1, "42M-5480", "1.0.0", "", "0x1", false, c.slot});
        });
        CToolBaseDlg& dialog = Make(kCmdDeviceInformation);
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        const QStringList lines = infoListLines(dialog);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("slot %1=42M-5480 1.0.0 ").arg(QString::fromStdString(c.slot))))
                << lines.join(u'\n').toStdString();
        } else {
            EXPECT_EQ(outcome.boxes, QStringList{c.box});
            EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
        }
    }
}

// Every operation that reads the device information refuses a slot that is no slot number, and a
// slot listed twice, in the same words: nothing is listed or offered, and nothing is sent, flashed
// or calibrated.
TEST_F(ControllerConfirmationTest, ASlotThatIsNoSlotNumberOrListedTwiceIsRefusedWhereverTheInformationIsRead)
{
    const QString configurationNotSent = QStringLiteral("\r\nThe configuration was not sent to the controller.");
    const QString firmwareNotSent = QStringLiteral("\r\nThe firmware was not sent to the controller.");
    const struct {
        const char* misbehaviour;
        QString refused;
    } controllers[] = {
        {"slot-number-out-of-range",
         QStringLiteral("The device information the controller sent gives slot \"4294967296\", which is no slot "
                        "number (a whole number from 0 to 65535); it was refused.")},
        // Slot 0 holds a calibratable module the second time: believed, Calibrate would offer it.
        {"duplicate-slot", QStringLiteral("The device information the controller sent lists more than one module in "
                                          "slot 0; it was refused.")},
    };
    const struct {
        const char* label;
        int command;
        int button;
        QString notSent; // what a send adds to the refusal
    } cases[] = {
        {"Device Information", kCmdDeviceInformation, IDOK, {}},
        {"Send Configuration", kCmdSendConfiguration, IDOK, configurationNotSent},
        {"Update Module Firmware", kCmdModuleFirmware, IDOK, firmwareNotSent},
        {"Update Module Firmware, Get", kCmdModuleFirmware, kButtonGetInformation, {}},
        {"Calibrate", kCmdCalibration, IDOK, {}},
        {"Calibrate, Get", kCmdCalibration, kButtonGetInformation, {}},
    };
    const QString project = writeFile(QStringLiteral("project.pelx"), projectFile());
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
    for (const auto& controller : controllers) {
        SCOPED_TRACE(controller.misbehaviour);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        ASSERT_TRUE(pelsim::ApplyMisbehaviour(simulator_, controller.misbehaviour));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.label);
            simulator_.ClearRequests();
            CToolBaseDlg& dialog = Make(c.command, c.command == kCmdSendConfiguration ? project : QString());
            if (c.command == kCmdModuleFirmware)
                ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
            const Outcome outcome = Run(dialog, c.button);
            ExpectEndedCleanly(outcome);
            EXPECT_EQ(outcome.boxes, QStringList{controller.refused + c.notSent});
            EXPECT_TRUE(simulator_.Requests(kWriteChunkCommand).empty()) << "nothing was sent";
            EXPECT_TRUE(simulator_.Requests(kUpgradeModelCommand).empty());
            EXPECT_TRUE(simulator_.Requests(kCalibrateCommand).empty());
            if (dialog.infoPage())
                EXPECT_TRUE(infoListLines(dialog).isEmpty()) << infoListLines(dialog).join(u'\n').toStdString();
            if (CFwrUpdateDlg* page = dialog.firmwarePage())
                EXPECT_EQ(page->item<CListCtrlEx>(kListDeviceModules)->GetItemCount(), 0);
            if (CCalibrationDlg* page = dialog.calibrationPage())
                EXPECT_EQ(page->item<QComboBox>(kComboCalibrationModule)->count(), 0);
        }
        EXPECT_FALSE(simulator_.File(kSentConfigurationType).has_value());
    }
}

// ---- Cancel in the boot-loader stage ----

// The firmware has reached the controller, which switches to its boot loader; the user stops the
// wait for it. The log names that wait, not the status poll that ended before it.
TEST_F(ControllerConfirmationTest, ACancelInTheBootLoaderStageNamesTheStepItStopped)
{
    adjustHooks_ = [](ToolDialogHooks& hooks) { hooks.timings.switchTimeout = 600s; };
    simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10, 50}; });
    CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
    ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(writeFile(QStringLiteral("fw.hfm"), firmwareFile())));
    const QString waiting = QStringLiteral("Waiting 600 s for the controller to start its boot loader...");
    WhenReady cancel(
        [&] {
            CToolProgressBarDlg* window = openProgressWindow();
            return window && window->itemText(kProgressStatusText) == waiting;
        },
        [] { openProgressWindow()->item<QPushButton>(IDCANCEL)->click(); });
    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_TRUE(outcome.lines.contains(resultText(QStringLiteral("The wait for the controller's boot loader"),
                                                  VORNA_RESULT_CANCELLED)))
        << outcome.lines.join(u'\n').toStdString();
    EXPECT_FALSE(outcome.lines.contains(resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED)))
        << outcome.lines.join(u'\n').toStdString();
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("The firmware had reached the controller whole when Cancel "
                                                        "was pressed: the controller holds it and may still flash "
                                                        "it.")});
    EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 0);
}

} // namespace
