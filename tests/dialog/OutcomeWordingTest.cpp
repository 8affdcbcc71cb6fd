// What the tool dialog says of an outcome is what happened, each run through the dialog's own
// modal loop against the simulated controller over loopback: a running IEC resource reads as
// running, the program's own poll limits are not the connection's time-out, a refused connect
// (the first one, the boot loader's or the clock page's own) reads as refused while one nobody
// answers still reads as a time-out, a changed password is the one the next login uses, and the
// wait for the boot loader is said while it lasts.

#include "OperationRun.h"
#include "UnansweredStatusPoll.h"

#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CModifyPasswordDlg.h"
#include "CTimeSyncDlg.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "LanguagePack.h"

#include "BlackHoleListener.h"
#include "RefusingPort.h"

#include <QDialog>
#include <QPushButton>

#include <deque>

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kIecNamesCommand = 30015;
// A connect nobody answers ends at this time-out; a call nobody answers at the longer one (on a
// connection of its own: the answered calls keep the patient time-out).
constexpr std::chrono::milliseconds kUnansweredConnectTimeout = 500ms;
constexpr std::chrono::milliseconds kUnansweredCallTimeout = 2s;

// What a box adds once a file or firmware had reached the controller whole before the failure.
QString heldAfterFailure(int command)
{
    if (command == kCmdModuleFirmware)
        return QStringLiteral("\r\nThe firmware had reached the controller whole before this failure: the controller "
                              "holds it and may still flash it.");
    return QStringLiteral("\r\nThe file had reached the controller whole before this failure: the controller holds it "
                          "and may still process it.");
}
constexpr const char* kTimeOutWording = "no reply in time";

class OutcomeWordingTest : public OperationRunFixture {
protected:
    QStringList IecLines()
    {
        CToolBaseDlg& dialog = Make(kCmdIecResources);
        ExpectEndedCleanly(Run(dialog, IDOK));
        QStringList lines;
        CListCtrlEx* list = dialog.infoPage()->list();
        for (int i = 0; i < list->GetItemCount(); ++i)
            lines.append(list->GetItemText(i, 0));
        return lines;
    }

    // Runs a firmware update with the firmware file, or another transfer with the file.
    Outcome RunTransfer(int command, const QString& firmware, const QString& file)
    {
        CToolBaseDlg& dialog = Make(command);
        if (command == kCmdModuleFirmware)
            EXPECT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
        else
            dialog.filePage()->SetPath(file);
        return Run(dialog, IDOK);
    }

    // Changes the password of user on the controller through the password panel.
    Outcome ChangePassword(const QString& user, const QString& password)
    {
        CToolBaseDlg& dialog = Make(kCmdChangePassword);
        dialog.passwordPage()->setItemText(kEditUserName, user);
        dialog.passwordPage()->setItemText(kEditPassword, password);
        dialog.passwordPage()->setItemText(kEditPasswordConfirmation, password);
        return Run(dialog, IDOK);
    }
};

// ---- IEC resource states ----

TEST_F(OutcomeWordingTest, RunningIecResourcesReadAsRunningWithOneRecordOrBoth)
{
    simulator_.Update([](pelsim::SimDeviceData& d) {
        d.iecResources = {{105, 111}, {1, 112}, {101, 0}, {0, 0}};
        d.iecResourceNames = {{1, "ResA"}, {2, "ResB"}, {3, "ResC"}, {4, "ResD"}};
    });
    EXPECT_EQ(IecLines(), QStringList({QStringLiteral("Number:1, State:Running, Name:ResA, PID:111"),
                                       QStringLiteral("Number:2, State:Running, Name:ResB, PID:112"),
                                       QStringLiteral("Number:3, State:Stopped, Name:ResC, PID:0"),
                                       QStringLiteral("Number:4, State:Stopped, Name:ResD, PID:0")}));

    // Only the first record can be read: the same states, in the other list's words.
    simulator_.FailCommand(kIecNamesCommand, pelsim::SimFault::RaisedStatus(0x8101));
    EXPECT_EQ(IecLines(), QStringList({QStringLiteral("Resource 0: Running (Process ID = 111)"),
                                       QStringLiteral("Resource 1: Running (Process ID = 112)"),
                                       QStringLiteral("Resource 2: Not Running"),
                                       QStringLiteral("Resource 3: Not Running")}));
}

// ---- the program's own limits ----

TEST_F(OutcomeWordingTest, PollsThatReachTheProgramsLimitSaySoAndNotATimeOut)
{
    adjustHooks_ = [](ToolDialogHooks& hooks) {
        hooks.timings.statusPollLimit = 100ms;
        hooks.timings.maxBootRounds = 2;
    };
    const QString limit = limitReachedText(kStringLabelStatus);
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
    const QString file = writeFile(QStringLiteral("job.bin"), QByteArray(512, 'j'));
    const struct {
        const char* label;
        int command;
        std::function<void()> device;
    } cases[] = {
        {"status polls, every one still processing", kCmdSendFileForProcessing,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10}; }); }},
        {"boot-loader rounds, every one a reboot", kCmdModuleFirmware,
         [this] {
             simulator_.Update([](pelsim::SimDeviceData& d) {
                 d.statusScript = {10, 50};
                 d.firmwareProgress = {{0, 3}, {0, 3}, {0, 3}};
             });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        c.device();
        const Outcome outcome = RunTransfer(c.command, firmware, file);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{limit + heldAfterFailure(c.command)});
        EXPECT_EQ(outcome.lines.count(limit), 1) << outcome.lines.join(u'\n').toStdString();
        EXPECT_EQ(outcome.lines.count(resultText(kStringLabelStatus, VORNA_RESULT_TIMEOUT)), 0);
    }
}

// ---- a refused connection ----

TEST_F(OutcomeWordingTest, ARefusedConnectionIsSaidAsRefusedInTheBoxAndTheLog)
{
    const RefusingPort closed;
    adjustHooks_ = [&closed](ToolDialogHooks& hooks) { hooks.connection.port = closed.port(); };
    const Outcome outcome = Run(Make(kCmdRestart), IDOK);
    const QString refused = connectRefusedText(closed.port());
    EXPECT_EQ(outcome.boxes, QStringList{refused});
    EXPECT_EQ(outcome.lines.count(refused), 1) << outcome.lines.join(u'\n').toStdString();
}

TEST_F(OutcomeWordingTest, TheBootLoaderReconnectSaysRefusedAndOnlyAnUnansweredCallATimeOut)
{
    const RefusingPort closed;
    const BlackHoleListener hole;
    ASSERT_TRUE(hole.swallowsConnects()) << "the kernel answered every connect";
    const QString timedOut = resultText(kStringLabelStatus, VORNA_RESULT_TIMEOUT);
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
    const QString file = writeFile(QStringLiteral("job.bin"), QByteArray(512, 'j'));
    UnansweredStatusPoll unansweredPoll(simulator_, kUnansweredCallTimeout);
    const struct {
        const char* label;
        int command;
        std::function<void(ToolDialogHooks&)> hooks;
        QString said;
    } cases[] = {
        {"the boot loader's port refuses the reconnect", kCmdModuleFirmware,
         [&closed](ToolDialogHooks& hooks) { hooks.bootLoaderPort = closed.port(); },
         connectRefusedText(closed.port())},
        {"the boot loader never answers the reconnect", kCmdModuleFirmware,
         [&hole](ToolDialogHooks& hooks) {
             hooks.bootLoaderPort = hole.port();
             hooks.timings.bootConnectTimeout = kUnansweredConnectTimeout;
         },
         timedOut},
        {"the controller never answers the status call", kCmdSendFileForProcessing,
         [&unansweredPoll](ToolDialogHooks& hooks) { unansweredPoll.Install(hooks); }, timedOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearFaults();
        simulator_.Update([](pelsim::SimDeviceData& d) {
            d = pelsim::SimDeviceData{};
            d.statusScript = {10, 50};
        });
        const bool pollUnanswered = c.command == kCmdSendFileForProcessing;
        if (pollUnanswered)
            unansweredPoll.Arm();
        adjustHooks_ = c.hooks;
        const Outcome outcome = RunTransfer(c.command, firmware, file);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{c.said + heldAfterFailure(c.command)});
        EXPECT_EQ(outcome.lines.count(c.said), 1) << outcome.lines.join(u'\n').toStdString();
        if (c.said != timedOut) {
            EXPECT_FALSE(outcome.lines.join(u'\n').contains(QLatin1String(kTimeOutWording)))
                << outcome.lines.join(u'\n').toStdString();
        }
        EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 0);
        if (pollUnanswered) {
            EXPECT_TRUE(unansweredPoll.WaitedOut());
        }
    }
}

TEST_F(OutcomeWordingTest, TheClockPagesOwnConnectSaysRefusedOrTimeOutAsItHappened)
{
    const RefusingPort closed;
    const BlackHoleListener hole;
    ASSERT_TRUE(hole.swallowsConnects()) << "the kernel answered every connect";
    const struct {
        const char* label;
        std::uint16_t port;
        QString said;
    } cases[] = {
        {"nothing listens on the port", closed.port(), connectRefusedText(closed.port())},
        {"nobody answers on the port", hole.port(), resultText(kStringLabelConnect, VORNA_RESULT_TIMEOUT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes_.Clear();
        // The page finishes inside its tool window's modal loop, as the user presses Finish.
        QDialog tool;
        CTimeSyncDlg page(kCmdTimeSync, 300, 150, &tool);
        page.CreateInPlace({0, 0});
        int result = 0;
        QTimer::singleShot(0, &tool, [&] {
            result = page.OnWizardFinish(QStringLiteral("127.0.0.1"), c.port, kUnansweredConnectTimeout);
            tool.accept();
        });
        tool.exec();
        EXPECT_EQ(result, VORNA_RESULT_TIMEOUT) << "the library's own result stays what callers get";
        EXPECT_EQ(boxes_.texts(), QStringList{c.said});
    }
}

// ---- a changed password ----

TEST_F(OutcomeWordingTest, TheNextOperationLogsInWithTheChangedPassword)
{
    const struct {
        const char* label;
        QString user;
        std::string nextLogin; // root's password at the next operation's login
    } cases[] = {
        {"the logged-in user's", QStringLiteral("root"), "Secret34"},
        {"another user's", QStringLiteral("guest"), "root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) {
            d = pelsim::SimDeviceData{};
            d.accounts.push_back({"guest", "guest"});
        });
        model_.LoginVerified = 0; // the first operation asks: root, root
        const Outcome changed = ChangePassword(c.user, QStringLiteral("Secret34"));
        ASSERT_EQ(changed.boxes,
                  QStringList{QStringLiteral("The password of the account \"%1\" was changed on the controller.")
                                  .arg(c.user)});

        const Outcome next = Run(Make(kCmdRestart), IDOK);
        EXPECT_EQ(next.boxes, QStringList{resultText(kStringLabelRestart, 0)}) << "no failed login first";
        const auto attempts = simulator_.Snapshot().loginAttempts;
        ASSERT_FALSE(attempts.empty());
        EXPECT_EQ(attempts.back().command, kLoginCommand);
        EXPECT_EQ(attempts.back().user, "root");
        EXPECT_EQ(attempts.back().password, c.nextLogin);
        EXPECT_EQ(attempts.back().status, 0);
    }
}

// ---- the wait for the boot loader ----

TEST_F(OutcomeWordingTest, TheWaitForTheBootLoaderIsSaidInTheWindowAndTheLog)
{
    adjustHooks_ = [](ToolDialogHooks& hooks) { hooks.timings.switchTimeout = 20s; };
    simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10, 50}; });
    CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
    ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(writeFile(QStringLiteral("fw.hfm"), firmwareFile())));
    const QString waiting = QStringLiteral("Waiting 20 s for the controller to start its boot loader...");
    // The user sees what is waited for, and gives up waiting.
    bool shown = false;
    WhenReady cancel(
        [&] {
            shown = openProgressWindow() && openProgressWindow()->itemText(kProgressStatusText) == waiting;
            return shown;
        },
        [] { cancelOpenProgressWindow(); });
    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_TRUE(shown) << QStringList(outcome.windowTexts.values()).join(u'\n').toStdString();
    EXPECT_EQ(outcome.lines.count(waiting), 1) << outcome.lines.join(u'\n').toStdString();
    EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 0) << "stopped during the wait";
}

} // namespace
