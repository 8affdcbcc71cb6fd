// Escape in a device dialog whose fields hold values not yet taken asks whether to take them, and
// its Yes would start the operation on the controller. The Enter a user presses by habit after
// Escape lands on the question's default: that must be No, so the dialog closes and nothing at
// all reaches the simulated controller (its request log stays empty). The question is a real box
// on screen, answered by the Enter key the way a user answers it.

#include "CFwrUpdateDlg.h"
#include "CModifyPasswordDlg.h"
#include "CTimeSyncDlg.h"
#include "CUpdateDlg.h"
#include "CVerifyPasswordDlg.h"
#include "DeviceDialogIds.h"
#include "FirstBoxOnScreen.h"
#include "FocusedKeys.h"
#include "ListDialogLeaving.h"
#include "OperationRun.h"
#include "TypedValuesQuestionText.h"

#include "../platform/UiDriving.h"

#include "DeviceResultTexts.h"

#include <QFile>
#include <QMessageBox>

namespace {

class EscapeThenEnterTest : public OperationRunFixture {};

TEST_F(EscapeThenEnterTest, EnterOnTheQuestionAfterEscapeSendsNothing)
{
    const QString project = writeFile(QStringLiteral("plant.pelx"), sampleProject());
    const QString job = writeFile(QStringLiteral("job.bin"), QByteArray(100, 'j'));
    const QString readInto = folder_.filePath(QStringLiteral("read.pelx"));
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile(10000, 3000));
    const struct {
        const char* label;
        int command;
        const char* title;
        std::function<void(CToolBaseDlg&)> enter; // the user's values, by keys and clicks
    } cases[] = {
        {"a configuration file typed", kCmdSendConfiguration, "Send Configuration",
         [&](CToolBaseDlg& d) { TypeIntoField(d.filePage()->control(kEditFilePath), project); }},
        {"a file for processing typed", kCmdSendFileForProcessing, "Send File for Processing",
         [&](CToolBaseDlg& d) { TypeIntoField(d.filePage()->control(kEditFilePath), job); }},
        {"a file to read into typed", kCmdReadConfiguration, "Read Configuration",
         [&](CToolBaseDlg& d) { TypeIntoField(d.filePage()->control(kEditFilePath), readInto); }},
        {"a firmware file typed", kCmdModuleFirmware, "Module Firmware Update",
         [&](CToolBaseDlg& d) { TypeIntoField(d.firmwarePage()->control(kEditFilePath), firmware); }},
        {"a date and time given", kCmdTimeSync, "Time Synchronization",
         [](CToolBaseDlg& d) {
             UiDriving::MouseClick(d.timeSyncPage()->control(kRadioUseGivenTime));
             d.timeSyncPage()->datePicker()->setFocus(Qt::TabFocusReason);
             TypeFocusedKeys(QStringLiteral("^2031-02-28"));
         }},
        {"a new password typed", kCmdChangePassword, "Change Password",
         [](CToolBaseDlg& d) {
             TypeIntoField(d.passwordPage()->control(kEditUserName), QStringLiteral("root"));
             TypeIntoField(d.passwordPage()->control(kEditPassword), QStringLiteral("Secret12"));
             TypeIntoField(d.passwordPage()->control(kEditPasswordConfirmation), QStringLiteral("Secret12"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FirstBoxOnScreen boxes;
        ScopedMessageBoxService onScreen(boxes);
        CToolBaseDlg& dialog = Make(c.command);
        simulator_.ClearRequests();
        const int acceptedBefore = simulator_.AcceptedConnections();
        const int result = RunModal(dialog, [&] {
            c.enter(dialog);
            const auto enter = EnterInTheBox();
            LeaveDialog(dialog, DialogLeave::Escape, nullptr);
        });
        EXPECT_EQ(result, IDCANCEL) << "No closed the dialog";
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.texts(), QStringList{TypedValuesQuestionText(c.title)});
        EXPECT_EQ(boxes.boxes().first().flags & kMessageBoxDefaultButtonMask, MB_DEFBUTTON2);
        EXPECT_TRUE(simulator_.Requests().empty()) << simulator_.Requests().size() << " requests reached the controller";
        EXPECT_EQ(simulator_.AcceptedConnections(), acceptedBefore) << "no connection was made";
        EXPECT_FALSE(QFile::exists(readInto));
        ExpectNoConnectionOpen(simulator_);
    }
}

// The questions an operation asks before it acts on the controller: Enter on them is No.
TEST_F(EscapeThenEnterTest, EnterOnAnOperationsOwnQuestionActsOnNothing)
{
    const QString project = writeFile(QStringLiteral("plant.pelx"), sampleProject());
    const struct {
        const char* label;
        int command;
        QString question;
        std::function<bool(const pelsim::SimDeviceData&)> acted;
    } cases[] = {
        {"factory reset", kCmdReset, QStringLiteral("The controller returns to its factory settings. Reset it now?"),
         [](const pelsim::SimDeviceData& d) { return d.resetCount > 0; }},
        {"IEC runtime reset", kCmdIecReset, QStringLiteral("The IEC runtime of the controller restarts. Reset it now?"),
         [](const pelsim::SimDeviceData& d) { return d.iecResetCount > 0; }},
        {"send configuration", kCmdSendConfiguration,
         QStringLiteral("The project's configuration file is sent to the controller. Choose the file and press OK."),
         [](const pelsim::SimDeviceData& d) { return !d.files.empty(); }},
    };
    // The dialog's own question before a send, not the main window's.
    adjustHooks_ = [](ToolDialogHooks& hooks) { hooks.confirmSend = nullptr; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) {
            d.resetCount = 0;
            d.iecResetCount = 0;
            d.files.clear();
        });
        FirstBoxOnScreen boxes;
        ScopedMessageBoxService onScreen(boxes);
        CToolBaseDlg& dialog = Make(c.command, project);
        RunModal(dialog, [&] {
            const auto enter = EnterInTheBox();
            UiDriving::MouseClick(dialog.control(IDOK));
            LeaveDialog(dialog, DialogLeave::Button, dialog.control(IDCANCEL));
        });
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes().first().text, c.question);
        EXPECT_EQ(boxes.boxes().first().flags & kMessageBoxDefaultButtonMask, MB_DEFBUTTON2);
        EXPECT_FALSE(c.acted(simulator_.Snapshot()));
        ExpectNoConnectionOpen(simulator_);
    }
    adjustHooks_ = nullptr;
}

// The controller holds the very file already: the question whether to send it again has Cancel as
// its default, so Enter, as Escape, keeps the file there and writes nothing more.
TEST_F(EscapeThenEnterTest, EnterOrEscapeOnTheSendAgainQuestionSendsNothingMore)
{
    constexpr std::uint8_t kProcessFileType = 6;
    constexpr std::uint16_t kWriteChunkCommand = 30203;
    const QByteArray job(3 * 4096 + 100, 'j');
    const QString path = writeFile(QStringLiteral("job.bin"), job);
    const struct {
        const char* label;
        Qt::Key key;
    } cases[] = {{"Enter", Qt::Key_Return}, {"Escape", Qt::Key_Escape}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.SetFile(kProcessFileType, pelsim::Bytes(job.begin(), job.end()));
        simulator_.ClearRequests();
        FirstBoxOnScreen boxes;
        ScopedMessageBoxService onScreen(boxes);
        CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
        dialog.filePage()->SetPath(path);
        RunModal(dialog, [&] {
            const WhenReady answer(
                [] {
                    const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    const QWidget* focused = QApplication::focusWidget();
                    return box && box->isVisible() && focused && box->isAncestorOf(focused);
                },
                [&c] { QTest::keyClick(QApplication::focusWidget(), c.key); });
            UiDriving::MouseClick(dialog.control(IDOK));
            LeaveDialog(dialog, DialogLeave::Button, dialog.control(IDCANCEL));
        });
        ASSERT_FALSE(boxes.boxes().isEmpty());
        EXPECT_EQ(boxes.boxes().first().text, QString::fromLatin1(kOverwriteSameFileQuestion));
        EXPECT_EQ(boxes.boxes().first().flags & kMessageBoxDefaultButtonMask, MB_DEFBUTTON2);
        EXPECT_TRUE(simulator_.Requests(kWriteChunkCommand).empty())
            << simulator_.Requests(kWriteChunkCommand).size() << " chunks written";
        ExpectNoConnectionOpen(simulator_);
    }
}

// The login box's OK logs in to the controller: Enter after Escape cancels the login.
TEST(LoginBoxEscapeThenEnterTest, EnterOnTheQuestionCancelsTheLogin)
{
    FirstBoxOnScreen boxes;
    ScopedMessageBoxService onScreen(boxes);
    CVerifyPasswordDlg box;
    const int result = RunModal(box, [&] {
        TypeFocusedKeys(QStringLiteral("admin\tpw_1"));
        const auto enter = EnterInTheBox();
        LeaveDialog(box, DialogLeave::Escape, nullptr);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(boxes.texts(), QStringList{TypedValuesQuestionText("Login")});
    EXPECT_EQ(box.UserName(), QString());
    EXPECT_EQ(box.Password(), QString());
}

} // namespace
