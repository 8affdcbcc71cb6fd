// A send stops where its check fails: an empty choice before anything is asked of the controller, a
// firmware update whose controller's modules could not be fetched before anything goes to it, and
// the box says what was not sent. Once the whole file has gone out, every ending says that the
// controller holds it, and the wait for the controller's last answer keeps the progress window and
// its Cancel in reach. Each run goes through the dialog's own modal loop against the simulated
// controller over loopback; what reached it is read from its request log.

#include "OperationRun.h"

#include "CFwrUpdateDlg.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"

#include "FaultyLinkRelay.h"
#include "SimMisbehaviour.h"
#include "UnansweredStatusPoll.h"

#include <QPushButton>

#include <atomic>
#include <functional>

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kWriteChunkCommand = 30203;
constexpr std::uint16_t kReadChunkCommand = 30204;
constexpr std::chrono::milliseconds kUnansweredPollTimeout = 2s;

const QString kFirmwareNotSent = QStringLiteral("\r\nThe firmware was not sent to the controller.");

class StopAtTheFailedCheckTest : public OperationRunFixture {
protected:
    // A fresh controller: none of the files sent, no fault, an empty request log.
    void FreshController()
    {
        simulator_.ClearFaults();
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.ClearRequests();
    }

    // Nothing of a send reached the controller: no module list, no chunk, no boot loader.
    void ExpectNothingSent()
    {
        EXPECT_TRUE(simulator_.Requests(kUpgradeModelCommand).empty()) << "the module list was sent";
        EXPECT_TRUE(simulator_.Requests(kWriteChunkCommand).empty()) << "chunks were sent";
        EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 0) << "the boot loader was asked for";
    }
};

TEST_F(StopAtTheFailedCheckTest, AnEmptyChoiceIsRefusedBeforeAnyConnection)
{
    const QString noFile = QStringLiteral("Choose a file first.");
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
    const struct {
        const char* label;
        int command;
        std::function<void(CToolBaseDlg&)> prepare;
        QString box;
    } cases[] = {
        {"Send Configuration", kCmdSendConfiguration, [](CToolBaseDlg&) {}, noFile},
        {"Send File for Processing", kCmdSendFileForProcessing, [](CToolBaseDlg&) {}, noFile},
        {"Read Configuration", kCmdReadConfiguration, [](CToolBaseDlg&) {}, noFile},
        {"Update Module Firmware, no file", kCmdModuleFirmware, [](CToolBaseDlg&) {}, noFile},
        {"Update Module Firmware, no module ticked", kCmdModuleFirmware,
         [&firmware](CToolBaseDlg& dialog) {
             ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
             dialog.firmwarePage()->TickAll(false);
         },
         QStringLiteral("No module is chosen: return fail.")},
    };
    int logins = 0;
    int questions = 0;
    adjustHooks_ = [&logins, &questions](ToolDialogHooks& hooks) {
        hooks.connection.askLogin = [&logins] {
            ++logins;
            return DeviceLogin{QStringLiteral("root"), QStringLiteral("root")};
        };
        hooks.confirmSend = [&questions] {
            ++questions;
            return true;
        };
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FreshController();
        logins = 0;
        questions = 0;
        CToolBaseDlg& dialog = Make(c.command);
        c.prepare(dialog);
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{c.box});
        EXPECT_EQ(simulator_.HandledRequests(), 0u) << "the controller was asked";
        EXPECT_EQ(logins, 0);
        EXPECT_EQ(questions, 0) << "the send's question came before the refusal";
    }
}

// The controller's modules could not be fetched: nothing is flashed, and the box says the fetch's
// failure and that the firmware was not sent.
TEST_F(StopAtTheFailedCheckTest, AFirmwareUpdateWhoseFetchFailedSendsAndFlashesNothing)
{
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
    const QString download = QStringLiteral("VORNA_DownloadFile_Ex return ");
    const struct {
        const char* label;
        std::function<void()> controller;
        QString box;
    } cases[] = {
        {"a huge information file",
         [this] { ASSERT_TRUE(pelsim::ApplyMisbehaviour(simulator_, "huge-device-information")); },
         download +
             QStringLiteral("The file on the controller is larger than this program takes for it; nothing of "
                            "it was read.") +
             kFirmwareNotSent},
        {"a reply cut off",
         [this] { simulator_.FailCommand(kReadChunkCommand, pelsim::SimFault::MissingBytes(10).ThenClose()); },
         resultText(kStringLabelDownload, VORNA_RESULT_CONNECTION) + kFirmwareNotSent},
        {"the connection dropped",
         [this] { simulator_.FailCommand(kFileInfoCommand, pelsim::SimFault::DropConnection()); },
         resultText(kStringLabelDownload, VORNA_RESULT_CONNECTION) + kFirmwareNotSent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FreshController();
        c.controller();
        CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
        ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{c.box});
        EXPECT_EQ(simulator_.Requests(kFileInfoCommand).size(), 1u) << "the fetch's alone";
        ExpectNothingSent();
        EXPECT_FALSE(outcome.lines.join(u'\n').contains(QStringLiteral("Firmware update : Done.")));
    }
}

// The answer to the chunk that closes the file does not come: the link holds that chunk, once the
// controller has answered all of the file's data. Meanwhile the transfer's window stays, at its full
// bar, with its Cancel and the line that it waits for the controller; a Cancel there says that the
// controller holds the whole file, which it does.
TEST_F(StopAtTheFailedCheckTest, AWithheldLastAnswerKeepsTheWindowAndItsCancelSaysTheFileIsHeld)
{
    FaultyLinkRelay relay(simulator_.port());
    const QByteArray project = sampleProject(); // 33,285 bytes: 9 chunks of data and a closing one
    const QByteArray job(3 * 4096 + 100, 'j');  // 4 and a closing one
    const QString projectPath = writeFile(QStringLiteral("pump-station.pelx"), project);
    const QString jobPath = writeFile(QStringLiteral("job.bin"), job);
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile(10000, 3000));
    const QString cancelled = resultText(kStringLabelUpload, VORNA_RESULT_CANCELLED) + QStringLiteral("\r\n");
    const struct {
        const char* label;
        int command;
        std::size_t chunks; // the last is the one held
        std::uint8_t fileType;
        std::size_t size;
        QString box;
    } cases[] = {
        {"Send Configuration", kCmdSendConfiguration, 10, pelsim::kConfigurationSendType,
         static_cast<std::size_t>(project.size()),
         cancelled + QStringLiteral("The configuration had reached the controller whole when Cancel was pressed: the "
                                    "controller holds it and may still apply it.")},
        {"Send File for Processing", kCmdSendFileForProcessing, 5, 6, static_cast<std::size_t>(job.size()),
         cancelled + QStringLiteral("The file had reached the controller whole when Cancel was pressed: the "
                                    "controller holds it and may still process it.")},
        // A kernel and a root file system of 10000 and 3000 bytes: 64 + 10104 + 3104 bytes sent.
        {"Update Module Firmware", kCmdModuleFirmware, 5, 0, 13272,
         cancelled + QStringLiteral("The firmware had reached the controller whole when Cancel was pressed: the "
                                    "controller holds it and may still flash it.")},
    };
    adjustHooks_ = [&relay](ToolDialogHooks& hooks) {
        hooks.connection.port = relay.port();
        hooks.timings.stallNotice = 50ms;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FreshController();
        relay.Arm({kWriteChunkCommand, static_cast<int>(c.chunks) - 1, FaultyLinkRelay::Fault::StallUntilClosed});
        CToolBaseDlg& dialog = Make(c.command, c.command == kCmdSendConfiguration ? projectPath : QString());
        if (c.command == kCmdSendFileForProcessing)
            dialog.filePage()->SetPath(jobPath);
        if (c.command == kCmdModuleFirmware) {
            ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
        }
        QString shown;
        const WhenReady cancel(
            [&relay, &shown] {
                CToolProgressBarDlg* window = openProgressWindow();
                if (relay.Struck() == 0 || !window)
                    return false;
                shown = window->itemText(kProgressStatusText);
                return shown.startsWith(QStringLiteral("Waiting for the controller to answer ("));
            },
            [] { openProgressWindow()->item<QPushButton>(IDCANCEL)->click(); });
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Waiting for the controller to answer ("))) << shown.toStdString();
        EXPECT_EQ(outcome.boxes, QStringList{c.box});
        EXPECT_EQ(relay.Struck(), 1);
        EXPECT_EQ(simulator_.Requests(kWriteChunkCommand).size(), c.chunks - 1) << "all but the closing chunk";
        const std::optional<pelsim::Bytes> held = simulator_.File(c.fileType);
        ASSERT_TRUE(held.has_value());
        EXPECT_EQ(held->size(), c.size) << "the controller holds the whole file";
        EXPECT_EQ(simulator_.Snapshot().statusPolls, 0);
        EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 0);
    }
}

// The same wait, answered in the end: the window goes with the answer and the send goes on as usual.
TEST_F(StopAtTheFailedCheckTest, ALateLastAnswerIsWaitedForInTheWindow)
{
    const QByteArray job(3 * 4096 + 100, 'j');
    simulator_.FailCommand(kWriteChunkCommand, pelsim::SimFault::Hold(), 1, 4);
    CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
    dialog.filePage()->SetPath(writeFile(QStringLiteral("job.bin"), job));
    const WhenReady release(
        [this] { return simulator_.Requests(kWriteChunkCommand).size() == 5 && openProgressWindow(); },
        [this] { simulator_.ReleaseHeld(); });
    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("Process status : Done.")});
}

// The status poll after the whole file went out is never answered, or its connection is lost: the
// box says what failed and that the controller holds the file.
TEST_F(StopAtTheFailedCheckTest, AStatusPollLostAfterTheWholeFileSaysTheControllerHoldsIt)
{
    const QString project = writeFile(QStringLiteral("project.pelx"), projectFile());
    const QString job = writeFile(QStringLiteral("job.bin"), QByteArray(5000, 'j'));
    const QString firmware = writeFile(QStringLiteral("old.fw"), olderFormatFirmware());
    const QString configurationHeld = QStringLiteral("\r\nThe configuration had reached the controller whole before "
                                                     "this failure: the controller holds it and may still apply it.");
    const QString fileHeld = QStringLiteral("\r\nThe file had reached the controller whole before this failure: the "
                                            "controller holds it and may still process it.");
    const QString firmwareHeld = QStringLiteral("\r\nThe firmware had reached the controller whole before this "
                                                "failure: the controller holds it and may still flash it.");
    const QString silent = resultText(kStringLabelStatus, VORNA_RESULT_TIMEOUT);
    const QString lost = resultText(kStringLabelStatus, VORNA_RESULT_CONNECTION);
    UnansweredStatusPoll unansweredPoll(simulator_, kUnansweredPollTimeout);
    adjustHooks_ = [&unansweredPoll](ToolDialogHooks& hooks) { unansweredPoll.Install(hooks); };
    const struct {
        const char* label;
        int command;
        bool unanswered; // else the connection drops at the poll
        QString box;
    } cases[] = {
        {"Send Configuration, a silent poll", kCmdSendConfiguration, true, silent + configurationHeld},
        {"Send Configuration, a lost poll", kCmdSendConfiguration, false, lost + configurationHeld},
        {"Send File for Processing, a silent poll", kCmdSendFileForProcessing, true, silent + fileHeld},
        {"Update Module Firmware, a lost poll", kCmdModuleFirmware, false, lost + firmwareHeld},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FreshController();
        if (c.unanswered)
            unansweredPoll.Arm();
        else
            simulator_.FailCommand(kStatusCommand, pelsim::SimFault::DropConnection());
        CToolBaseDlg& dialog = Make(c.command, c.command == kCmdSendConfiguration ? project : QString());
        if (c.command == kCmdSendFileForProcessing)
            dialog.filePage()->SetPath(job);
        if (c.command == kCmdModuleFirmware) {
            dialog.firmwarePage()->setItemText(kEditFilePath, firmware);
            ASSERT_TRUE(dialog.firmwarePage()->TakeFirmwareFile(firmware));
        }
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{c.box});
        if (c.unanswered) {
            EXPECT_TRUE(unansweredPoll.WaitedOut());
        }
        EXPECT_FALSE(simulator_.Requests(kWriteChunkCommand).empty());
    }
}

} // namespace
