// A Cancel that ends the program's wait once the whole file has reached the controller: the
// controller holds it and may still act on it, and a box says so once the connection has closed.
// Each wait is run through the dialog's own modal loop against the simulated controller.

#include "OperationRun.h"

#include "CFwrUpdateDlg.h"
#include "CToolProgressBarDlg.h"
#include "DeviceDialogIds.h"
#include "LanguagePack.h"

#include "NoticeableDelays.h"
#include "SimMisbehaviour.h"

#include <QPushButton>

#include <functional>

namespace {

using namespace std::chrono_literals;


// Notes, as each box is shown, whether the simulated controller still had a connection open.
class BoxAfterClose : public IMessageBoxService {
public:
    // Both members are references, so the recorder and the simulator passed in must outlive this
    // object.
    BoxAfterClose(RecordingMessageBoxService& recorder, pelsim::DeviceSimulator& simulator)
        : recorder_(recorder), simulator_(simulator)
    {}
    // Waits, through NoticeableDelays::WaitUntil, for the simulator to report no open connections;
    // if the wait gives up first, the box text is noted in shownOpen_. Either way the box then
    // goes on to the recorder, so the test still sees every box.
    int Show(const QString& text, const QString& caption, unsigned flags) override
    {
        // The box holds up the UI thread: a connection still open now would stay open.
        if (!NoticeableDelays::WaitUntil([this] { return simulator_.OpenConnections() == 0; }))
            shownOpen_.append(text);
        // Forwarding the box keeps the recorder's answer and its list of shown texts unchanged by
        // this check.
        return recorder_.Show(text, caption, flags);
    }
    // Texts of boxes that came while a connection stayed open; the test clears it before each case
    // and expects it empty afterwards.
    QStringList shownOpen_;

private:
    RecordingMessageBoxService& recorder_;
    pelsim::DeviceSimulator& simulator_;
};

class CancelAfterSendTest : public OperationRunFixture {
protected:
    // afterClose_ is declared before installedAfterClose_, so it is built before the scope
    // installs it and is destroyed only after the scope has been undone; boxes_ and simulator_
    // belong to the base fixture and are built earlier still.
    CancelAfterSendTest() : afterClose_(boxes_, simulator_), installedAfterClose_(afterClose_) {}

    BoxAfterClose afterClose_;
    ScopedMessageBoxService installedAfterClose_;
};

// Returns false while no progress window is open; otherwise true only when its status item holds
// exactly this text.
bool windowShows(const QString& text)
{
    CToolProgressBarDlg* window = openProgressWindow();
    return window && window->itemText(kProgressStatusText) == text;
}

TEST_F(CancelAfterSendTest, ACancelAfterTheWholeFileWentOutSaysWhatTheControllerHolds)
{
    const QString project = writeFile(QStringLiteral("project.pelx"), projectFile());
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
    const QString configuration = QStringLiteral("The configuration had reached the controller whole when Cancel was "
                                                 "pressed: the controller holds it and may still apply it.");
    const QString file = QStringLiteral("The file had reached the controller whole when Cancel was pressed: the "
                                        "controller holds it and may still process it.");
    const QString flashed = QStringLiteral("The firmware had reached the controller whole when Cancel was pressed: "
                                           "the controller holds it and may still flash it.");
    const QString bootWait = QStringLiteral("Waiting 600 s for the controller to start its boot loader...");
    const QString readingErrors = QStringLiteral("Reading the controller's list of configuration errors...");
    // Fires once a progress window is up and the controller has answered more than one status
    // poll, so Cancel comes during the status wait.
    const auto polledTwice = [this] { return openProgressWindow() && simulator_.Snapshot().statusPolls > 1; };
    const struct {
        const char* label;
        int command;
        std::function<void()> controller;
        std::function<bool()> cancelWhen;
        QString box;
        QString line; // the step stopped, in the log
    } cases[] = {
        {"Send Configuration, status poll", kCmdSendConfiguration,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10}; }); }, polledTwice,
         configuration, resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED)},
        {"Send File for Processing, status poll", kCmdSendFileForProcessing,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10}; }); }, polledTwice, file,
         resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED)},
        {"Update Module Firmware, status poll", kCmdModuleFirmware,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10}; }); }, polledTwice,
         flashed, resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED)},
        {"Update Module Firmware, boot-loader wait", kCmdModuleFirmware,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10, 50}; }); },
         [&bootWait] { return windowShows(bootWait); }, flashed,
         resultText(QStringLiteral("The wait for the controller's boot loader"), VORNA_RESULT_CANCELLED)},
        {"Send Configuration, configuration error list", kCmdSendConfiguration,
         [this] { ASSERT_TRUE(pelsim::ApplyMisbehaviour(simulator_, "slow-config-errors")); },
         [this, &readingErrors] {
             // Both conditions must hold, so Cancel comes once the error-list request has reached
             // the controller and not merely when the status text appears.
             return windowShows(readingErrors) && !simulator_.Requests(kConfigErrorsCommand).empty();
         },
         QStringLiteral("Export configuration file : Done.\r\n") + configuration +
             QStringLiteral("\r\nCancel was pressed while the controller's list of configuration errors was read: "
                            "the list was not read whole."),
         resultText(QStringLiteral("VORNA_GetConfigErrors"), VORNA_RESULT_CANCELLED)},
    };
    // The 600 s switch timeout is what produces the "Waiting 600 s" text that the boot-loader case
    // waits for.
    adjustHooks_ = [](ToolDialogHooks& hooks) { hooks.timings.switchTimeout = 600s; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case resets the simulator's data, faults and requests, along with the
        // open-connection notes, so one case's script cannot carry into the next.
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.ClearFaults();
        simulator_.ClearRequests();
        afterClose_.shownOpen_.clear();
        c.controller();
        // A firmware run gets no project path; its firmware file is loaded into the firmware page
        // instead.
        CToolBaseDlg& dialog = Make(c.command, c.command == kCmdModuleFirmware ? QString() : project);
        if (c.command == kCmdModuleFirmware)
            ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
        // For as long as Run lasts, this clicks the progress window's Cancel button as soon as the
        // case's condition holds.
        const WhenReady cancel(c.cancelWhen, [] { openProgressWindow()->item<QPushButton>(IDCANCEL)->click(); });
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        // Exactly one box is expected, holding the case's text and nothing else.
        EXPECT_EQ(outcome.boxes, QStringList{c.box});
        // Shows that each box waited until the simulated controller had closed every connection.
        EXPECT_TRUE(afterClose_.shownOpen_.isEmpty()) << "a box came with the connection open";
        EXPECT_TRUE(outcome.lines.contains(c.line)) << outcome.lines.join(u'\n').toStdString();
        // Every case, the boot-loader wait included, must end with no boot-loader registrations in
        // the simulator.
        EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 0);
    }
}

} // namespace
