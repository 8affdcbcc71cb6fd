// The tool dialog's page and the login box hold what the user put into them: Escape and the
// window's close ask before it goes. Yes in the tool dialog runs the operation against the
// simulated controller over loopback and closes once the controller took the values (a refusal
// keeps the dialog, its own box having said why); No closes with nothing sent; Cancel stays. The
// Cancel button, an untouched page, a host's value and a value typed back ask nothing.

#include "CCalibrationDlg.h"
#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CModifyPasswordDlg.h"
#include "CTimeSyncDlg.h"
#include "CUpdateDlg.h"
#include "CVerifyPasswordDlg.h"
#include "DeviceDialogIds.h"
#include "FocusedKeys.h"
#include "ListDialogLeaving.h"
#include "OperationRun.h"
#include "TypedValuesQuestionText.h"
#include "WhenReady.h"

#include "../platform/UiDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <algorithm>

namespace {

// Request numbers matched against the simulator's recorded requests. kProcessFileType picks the
// processed file out of the files the simulator holds.
constexpr std::uint16_t kTimeSyncCommand = 30001;
constexpr std::uint16_t kCalibrationCommand = 30008;
constexpr std::uint16_t kSetPasswordCommand = 30402;
constexpr std::uint16_t kWriteChunkCommand = 30203;
constexpr std::uint16_t kLogSetCommand = 30013;
constexpr std::uint16_t kIecInfoCommand = 30011;
constexpr std::uint8_t kProcessFileType = 6;

// The state the controller holds for a log type.
std::uint32_t stateOf(const pelsim::SimDeviceData& data, std::uint16_t type)
{
    // Returns the state of the first setting with the given type, or 0xFFFFFFFF when none has it.
    for (const pelsim::SimLogSetting& setting : data.logSettings)
        if (setting.type == type)
            return setting.state;
    return 0xFFFFFFFFu;
}

// The dialog has the keys again once an operation's progress window has gone.
void backFromProgressWindow(QWidget& dialog)
{
    // The window is activated and the test waits until it is active, because key clicks after a
    // progress window go to whichever window holds focus. As an ASSERT in a void function, a
    // failure returns at once.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// The clock page's given time chosen and typed: 2031-02-28 06:30:45.
void giveTime(CToolBaseDlg& d)
{
    // The given-time radio is clicked first so that the date and time pickers are the values the
    // run sends. Each picker is focused with a tab reason before its keys are typed.
    CTimeSyncDlg* page = d.timeSyncPage();
    UiDriving::MouseClick(page->control(kRadioUseGivenTime));
    page->datePicker()->setFocus(Qt::TabFocusReason);
    TypeFocusedKeys(QStringLiteral("^2031-02-28"));
    page->timePicker()->setFocus(Qt::TabFocusReason);
    TypeFocusedKeys(QStringLiteral("^06:30:45"));
}

// Chooses the first entry of a combo box with the Down key, as a user picks it.
void chooseFirst(QComboBox* combo)
{
    // Focuses the combo and presses Down, which picks an entry through the keyboard as a user
    // would.
    ASSERT_NE(combo, nullptr);
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Down);
}

// A parametrized fixture over the tool dialog's pages, built on OperationRunFixture's simulator_,
// boxes_, log_, Make and RunModal. Each case describes how a user fills a page and what the
// simulator must hold afterwards.
class DeviceDialogLeaveTest : public OperationRunFixture {
protected:
    // One page of the tool dialog: what the user puts there and what the controller got of it.
    struct PageCase {
        // Shown in SCOPED_TRACE so a failing round names its page.
        const char* label;
        int command;
        // The dialog title that goes into the leave question's text.
        const char* title;
        std::function<void(CToolBaseDlg&)> enter; // the user's values, by keys and clicks
        std::uint16_t request;                    // the request that takes them
        QStringList boxesOnYes;                   // after the question, the operation's own
        // Checks the simulator's snapshot after a Yes or an OK run.
        std::function<void(const pelsim::SimDeviceData&)> expectTaken;
    };

    // Returns five cases. The calibration and log-settings cases first fetch from the controller,
    // so their entering already sends requests, which the tests clear before checking what leaving
    // sends.
    std::vector<PageCase> Pages()
    {
        return {
            {"password", kCmdChangePassword, "Change Password",
             [](CToolBaseDlg& d) {
                 TypeIntoField(d.passwordPage()->control(kEditUserName), QStringLiteral("root"));
                 TypeIntoField(d.passwordPage()->control(kEditPassword), QStringLiteral("Secret12"));
                 TypeIntoField(d.passwordPage()->control(kEditPasswordConfirmation), QStringLiteral("Secret12"));
             },
             kSetPasswordCommand,
             QStringList{QStringLiteral("The password of the account \"root\" was changed on the controller.")},
             [](const pelsim::SimDeviceData& data) {
                 ASSERT_FALSE(data.loginAttempts.empty());
                 // The simulator records the set-password request among its login attempts, so the
                 // last attempt carries the new password.
                 EXPECT_EQ(data.loginAttempts.back().command, kSetPasswordCommand);
                 EXPECT_EQ(data.loginAttempts.back().user, "root");
                 EXPECT_EQ(data.loginAttempts.back().password, "Secret12");
             }},
            {"clock", kCmdTimeSync, "Time Synchronization", giveTime, kTimeSyncCommand,
             QStringList{QStringLiteral("VORNA_TimeSync return success")},
             [](const pelsim::SimDeviceData& data) {
                 EXPECT_EQ(data.deviceTime, (pelsim::SimDeviceTime{2031, 2, 28, 6, 30, 45, 500}));
             }},
            {"clock, only the date after a run took the time", kCmdTimeSync, "Time Synchronization",
             [this](CToolBaseDlg& d) {
                 // The run takes the given-time choice, so only the date field tells the page apart.
                 giveTime(d);
                 // Runs the operation once with the given time and waits until the time-sync
                 // request is recorded. The page then differs from what was taken only in the date
                 // typed after.
                 UiDriving::MouseClick(d.control(IDOK));
                 EXPECT_TRUE(QTest::qWaitFor([&] { return !simulator_.Requests(kTimeSyncCommand).empty(); },
                                             kPatientCallTimeout.count()));
                 EXPECT_EQ(simulator_.Snapshot().deviceTime, (pelsim::SimDeviceTime{2031, 2, 28, 6, 30, 45, 500}));
                 d.timeSyncPage()->datePicker()->setFocus(Qt::TabFocusReason);
                 TypeFocusedKeys(QStringLiteral("^2032-03-15"));
             },
             kTimeSyncCommand, QStringList{QStringLiteral("VORNA_TimeSync return success")},
             [](const pelsim::SimDeviceData& data) {
                 // Only the date moved: the time of day is still the one the first run sent.
                 EXPECT_EQ(data.deviceTime, (pelsim::SimDeviceTime{2032, 3, 15, 6, 30, 45, 500}));
             }},
            {"calibration", kCmdCalibration, "Calibration",
             [](CToolBaseDlg& d) {
                 // The controller's modules, fetched as its button fetches them, then the user's choice.
                 UiDriving::MouseClick(d.control(kButtonGetInformation));
                 // The combos hold only what the information button fetched, so the first entries
                 // are module 5 from SetUp and channel 0.
                 chooseFirst(d.calibrationPage()->item<QComboBox>(kComboCalibrationModule));
                 chooseFirst(d.calibrationPage()->item<QComboBox>(kComboCalibrationChannel));
                 EXPECT_EQ(d.calibrationPage()->SelectedModule(), 5);
                 EXPECT_EQ(d.calibrationPage()->SelectedChannel(), 0);
             },
             kCalibrationCommand, QStringList{QStringLiteral("VORNA_Calibration return success")},
             [](const pelsim::SimDeviceData& data) {
                 EXPECT_EQ(data.calibrations, (std::vector<std::pair<std::uint8_t, std::uint8_t>>{{5, 0}}));
             }},
            {"log settings", kCmdLogSettings, "System and Service Logs",
             [](CToolBaseDlg& d) {
                 // The controller's settings read with their button, then SMS Alarm (row 2) enabled.
                 UiDriving::MouseClick(d.control(kButtonReadSettings));
                 backFromProgressWindow(d);
                 CListCtrlEx* list = d.infoPage()->list();
                 ASSERT_EQ(list->GetItemText(2, 0), QStringLiteral("SMS Alarm"));
                 // Clicking the state cell of row 2 opens its editor. Down then changes its
                 // choice, and processEvents lets the list take the new text before it is read.
                 UiDriving::MouseClick(list->viewport(), list->visualRect(list->model()->index(2, 1)).center());
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                 QApplication::processEvents();
                 EXPECT_EQ(list->GetItemText(2, 1), QStringLiteral("Enable"));
             },
             kLogSetCommand, QStringList{QStringLiteral("[Service Log]\r\nSMS Alarm : Success\r\n")},
             [](const pelsim::SimDeviceData& data) {
                 // Only row 2's type is enabled, while type 3 stays disabled, so exactly the
                 // changed row was sent.
                 EXPECT_EQ(stateOf(data, 2), kLogStateEnabled);
                 EXPECT_EQ(stateOf(data, 3), kLogStateDisabled);
             }},
        };
    }

    // The module is added once per test. MakeRound resets calibrations, logins, the time and log
    // settings, but not modules.
    void SetUp() override
    {
        // A calibratable module in slot 5 for the calibration page.
        simulator_.Update([](pelsim::SimDeviceData& d) {
            d.modules.push_back({5, "42M-5470", "1.0.0", "", "0x1", false});
        });
    }

    // Each round starts from a clean simulator, with no requests or state the round before set,
    // and with empty boxes and log. Make then builds the dialog for the command; extra passes a
    // host-given value, which the file test uses for its path.
    CToolBaseDlg& MakeRound(int command, const QString& extra = {})
    {
        simulator_.ClearRequests();
        // What the round before set on the controller is gone.
        simulator_.Update([](pelsim::SimDeviceData& d) {
            d.calibrations.clear();
            d.loginAttempts.clear();
            d.deviceTime = {};
            d.logSettings = pelsim::SimDeviceData::DefaultLogSettings();
        });
        boxes_.Clear();
        log_.Clear();
        return Make(command, extra);
    }

    // Leaves the dialog, the question answered; the boxes shown meanwhile.
    QStringList leave(CToolBaseDlg& dialog, DialogLeave how, int answer)
    {
        // The queued answer goes to the leave question if one is shown. The returned texts are
        // everything shown while leaving: the question, then any box of the operation that Yes
        // ran.
        boxes_.Clear();
        boxes_.QueueAnswer(answer);
        LeaveDialog(dialog, how, dialog.control(IDCANCEL));
        return boxes_.texts();
    }
};

// The two ways out that ask about typed values; the Cancel button never asks.
const DialogLeave kWaysOut[] = {DialogLeave::Escape, DialogLeave::WindowClose};

// Every page, way out and answer makes 30 rounds. Yes closes after the operation's own boxes with
// the values taken, No closes with nothing sent, and Cancel stays open and is then left with No.
TEST_F(DeviceDialogLeaveTest, ValuesPutIntoAPageAreAskedAboutOnEveryWayOut)
{
    for (const PageCase& page : Pages()) {
        for (const DialogLeave how : kWaysOut) {
            for (const int answer : {IDYES, IDNO, IDCANCEL}) {
                SCOPED_TRACE(testing::Message()
                             << page.label << ", " << DialogLeaveName(how) << ", " << DialogAnswerName(answer));
                CToolBaseDlg& dialog = MakeRound(page.command);
                RunModal(dialog, [&] {
                    page.enter(dialog);
                    // Cleared after entering, because fetches and earlier runs while entering send
                    // requests of their own.
                    simulator_.ClearRequests();
                    QStringList expected{TypedValuesQuestionText(page.title)};
                    if (answer == IDYES)
                        expected += page.boxesOnYes;
                    EXPECT_EQ(leave(dialog, how, answer), expected);
                    // Only a Cancel answer keeps the dialog.
                    EXPECT_EQ(dialog.isVisible(), answer == IDCANCEL);
                    if (answer == IDYES) {
                        page.expectTaken(simulator_.Snapshot());
                        return;
                    }
                    EXPECT_TRUE(simulator_.Requests(page.request).empty()) << "nothing was sent";
                    if (dialog.isVisible()) {
                        // What was put there stays: asked again, No closes.
                        EXPECT_EQ(leave(dialog, how, IDNO), QStringList{TypedValuesQuestionText(page.title)});
                        EXPECT_FALSE(dialog.isVisible());
                    }
                    EXPECT_TRUE(simulator_.Requests(page.request).empty()) << "nothing was sent";
                });
                // Each round must end with the simulator holding no open connection.
                ExpectNoConnectionOpen(simulator_);
            }
        }
    }
}

// Untouched, every way out closes without a box and RunModal returns IDCANCEL. With values
// entered, the Cancel button also drops them without a box and sends nothing.
TEST_F(DeviceDialogLeaveTest, TheCancelButtonAndAnUntouchedPageAskNothing)
{
    for (const PageCase& page : Pages()) {
        for (const DialogLeave how : kDialogLeaves) {
            SCOPED_TRACE(testing::Message() << page.label << ", " << DialogLeaveName(how));
            // Untouched: every way out closes unasked.
            CToolBaseDlg& untouched = MakeRound(page.command);
            // IDYES is queued so that any question that wrongly appeared would be answered and
            // show up in the texts.
            EXPECT_EQ(RunModal(untouched, [&] { EXPECT_EQ(leave(untouched, how, IDYES), QStringList{}); }), IDCANCEL);
            // Values put there and the Cancel button: dropped unasked.
            CToolBaseDlg& entered = MakeRound(page.command);
            simulator_.ClearRequests();
            EXPECT_EQ(RunModal(entered,
                               [&] {
                                   page.enter(entered);
                                   simulator_.ClearRequests();
                                   EXPECT_EQ(leave(entered, DialogLeave::Button, IDYES), QStringList{});
                               }),
                      IDCANCEL);
            EXPECT_TRUE(simulator_.Requests(page.request).empty());
        }
    }
}

// Once a run of the operation took the values, leaving asks nothing; before it, asks.
TEST_F(DeviceDialogLeaveTest, ValuesTheOperationTookAreNotAskedAbout)
{
    for (const PageCase& page : Pages()) {
        SCOPED_TRACE(page.label);
        CToolBaseDlg& dialog = MakeRound(page.command);
        RunModal(dialog, [&] {
            page.enter(dialog);
            UiDriving::MouseClick(dialog.control(IDOK));
            EXPECT_EQ(boxes_.texts().mid(boxes_.texts().size() - 1), page.boxesOnYes);
            page.expectTaken(simulator_.Snapshot());
            EXPECT_EQ(leave(dialog, DialogLeave::Escape, IDYES), QStringList{});
            EXPECT_FALSE(dialog.isVisible());
        });
    }
}

// While the operation runs, its values are not pending: Escape and the window's close stop it as
// the Cancel button does, unasked, and nothing more goes to the controller. The controller leaves
// the new password unanswered, so the run is still waiting for it when the user leaves.
TEST_F(DeviceDialogLeaveTest, LeavingWhileTheOperationRunsStopsItUnasked)
{
    // Saved once, because an unanswered set-password from one round may still reach the
    // simulator's accounts. Each round restores them.
    const std::vector<pelsim::SimAccount> accounts = simulator_.Snapshot().accounts;
    for (const DialogLeave how : kDialogLeaves) {
        SCOPED_TRACE(DialogLeaveName(how));
        // The controller may have taken the round before's unanswered password: its accounts as they were.
        simulator_.Update([&accounts](pelsim::SimDeviceData& d) { d.accounts = accounts; });
        CToolBaseDlg& dialog = MakeRound(kCmdChangePassword);
        // Cleared before setting the silence so that only the set-password fault is active in this
        // round.
        simulator_.ClearFaults();
        simulator_.FailCommand(kSetPasswordCommand, pelsim::SimFault::Silence());
        std::size_t sentBeforeLeaving = 0;
        bool left = false;
        const int result = RunModal(dialog, [&] {
            TypeIntoField(dialog.passwordPage()->control(kEditUserName), QStringLiteral("root"));
            TypeIntoField(dialog.passwordPage()->control(kEditPassword), QStringLiteral("Secret12"));
            TypeIntoField(dialog.passwordPage()->control(kEditPasswordConfirmation), QStringLiteral("Secret12"));
            boxes_.Clear();
            // Fires once the set-password request is recorded, while the run still waits for its
            // unanswered reply. IDCANCEL is queued so that a wrongly shown question would keep the
            // dialog open and fail the wait below.
            WhenReady leaveWhileWaiting([&] { return !simulator_.Requests(kSetPasswordCommand).empty(); },
                                        [&] {
                                            EXPECT_TRUE(dialog.operationRunning());
                                            sentBeforeLeaving = simulator_.Requests().size();
                                            boxes_.QueueAnswer(IDCANCEL); // a question would keep the dialog
                                            LeaveDialog(dialog, how, dialog.control(IDCANCEL));
                                            left = true;
                                        });
            // Starts the run. The wait ends when the leave above hides the dialog, or fails after
            // the patient time-out.
            UiDriving::MouseClick(dialog.control(IDOK));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, kPatientCallTimeout.count()));
        });
        EXPECT_TRUE(left);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(boxes_.texts(), QStringList{}) << "no question, no outcome box";
        EXPECT_FALSE(dialog.operationRunning());
        EXPECT_TRUE(log_.lines().contains(QStringLiteral("VORNA_SetUserNamePwd return The request was cancelled.")))
            << log_.lines().join(u'\n').toStdString();
        // The count taken at the leave equals the final count, so stopping sent nothing further.
        EXPECT_EQ(simulator_.Requests().size(), sentBeforeLeaving) << "nothing more was sent";
        ExpectNoConnectionOpen(simulator_);
    }
    // Keeps the silence from outlasting the test's rounds.
    simulator_.ClearFaults();
}

TEST_F(DeviceDialogLeaveTest, AValueTypedBackToWhatItWasAsksNothing)
{
    const struct {
        const char* label;
        int command;
        std::function<void(CToolBaseDlg&)> retype;
    } cases[] = {
        {"password", kCmdChangePassword,
         [](CToolBaseDlg& d) { TypeIntoField(d.passwordPage()->control(kEditPassword), QStringLiteral("ab\b\b")); }},
        {"clock", kCmdTimeSync,
         [](CToolBaseDlg& d) {
             // The time shown, selected whole and typed again as it stood.
             CTimeSyncDlg* page = d.timeSyncPage();
             // Clicking the given-time radio and then the PC-time radio ends on the page's
             // starting choice. The shown time is then typed back over itself.
             UiDriving::MouseClick(page->control(kRadioUseGivenTime));
             UiDriving::MouseClick(page->control(kRadioUsePcTime));
             const QString shown = page->timePicker()->text();
             page->timePicker()->setFocus(Qt::TabFocusReason);
             TypeFocusedKeys(QStringLiteral("^") + shown);
             EXPECT_EQ(page->timePicker()->text(), shown);
         }},
    };
    for (const auto& c : cases) {
        for (const DialogLeave how : kWaysOut) {
            SCOPED_TRACE(testing::Message() << c.label << ", " << DialogLeaveName(how));
            CToolBaseDlg& dialog = MakeRound(c.command);
            EXPECT_EQ(RunModal(dialog,
                               [&] {
                                   c.retype(dialog);
                                   EXPECT_EQ(leave(dialog, how, IDYES), QStringList{});
                               }),
                      IDCANCEL);
        }
    }
}

// Yes with values the operation refuses: its own box, the dialog stays with them, nothing sent.
TEST_F(DeviceDialogLeaveTest, AYesTheOperationRefusesKeepsTheDialogOpen)
{
    // Writes 100 'n' bytes to notes.bin, which the firmware page's refusal must name.
    const QString notFirmware = writeFile(QStringLiteral("notes.bin"), QByteArray(100, 'n'));
    const struct {
        const char* label;
        int command;
        const char* title;
        std::function<void(CToolBaseDlg&)> enter;
        std::uint16_t request;
        QString refusal;
    } cases[] = {
        {"passwords that differ", kCmdChangePassword, "Change Password",
         [](CToolBaseDlg& d) {
             TypeIntoField(d.passwordPage()->control(kEditUserName), QStringLiteral("root"));
             TypeIntoField(d.passwordPage()->control(kEditPassword), QStringLiteral("Secret12"));
             TypeIntoField(d.passwordPage()->control(kEditPasswordConfirmation), QStringLiteral("Secret13"));
         },
         kSetPasswordCommand, QStringLiteral("The password and its confirmation differ.\r\n")},
        {"a date past the last the controller takes", kCmdTimeSync, "Time Synchronization",
         [](CToolBaseDlg& d) {
             UiDriving::MouseClick(d.timeSyncPage()->control(kRadioUseGivenTime));
             d.timeSyncPage()->datePicker()->setFocus(Qt::TabFocusReason);
             TypeFocusedKeys(QStringLiteral("^2100-01-01"));
         },
         kTimeSyncCommand,
         QStringLiteral("The controller's clock takes dates from 2000-01-01 to 2099-12-31, not 2100-01-01; nothing was "
                        "sent to the controller.")},
        {"a file that holds no firmware", kCmdModuleFirmware, "Module Firmware Update",
         [&notFirmware](CToolBaseDlg& d) { TypeIntoField(d.firmwarePage()->control(kEditFilePath), notFirmware); },
         kWriteChunkCommand,
         QStringLiteral("The firmware file %1 was not loaded: it holds no firmware this program can read (its header "
                        "or a module block is damaged or cut short).")
             .arg(notFirmware)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CToolBaseDlg& dialog = MakeRound(c.command);
        RunModal(dialog, [&] {
            c.enter(dialog);
            const QStringList boxes = leave(dialog, DialogLeave::Escape, IDYES);
            // Yes shows the question and then the operation's refusal. The dialog stays and the
            // request is never sent.
            ASSERT_EQ(boxes.size(), 2);
            EXPECT_EQ(boxes.front(), TypedValuesQuestionText(c.title));
            EXPECT_EQ(boxes.back(), c.refusal);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(simulator_.Requests(c.request).empty());
            // Left again by the window's close with No: only the question, then the dialog closes.
            EXPECT_EQ(leave(dialog, DialogLeave::WindowClose, IDNO), QStringList{TypedValuesQuestionText(c.title)});
            EXPECT_FALSE(dialog.isVisible());
        });
        EXPECT_TRUE(simulator_.Requests(c.request).empty());
    }
}

// A page that shows what the controller sent holds nothing of the user's: after a read, and after
// a read that failed and emptied the list a read before had filled, Escape closes unasked.
TEST_F(DeviceDialogLeaveTest, APageOfWhatTheControllerSentAsksNothing)
{
    // Pages that only show what the controller sent. After a read, and after a failed second read
    // that emptied the list, Escape with IDYES queued shows nothing and closes.
    const struct {
        const char* label;
        int command;
        int button;
        bool secondReadFails;
    } cases[] = {
        {"device information", kCmdDeviceInformation, IDOK, false},
        {"IEC resources", kCmdIecResources, IDOK, false},
        {"IEC resources, the second read failed", kCmdIecResources, IDOK, true},
        {"log settings read", kCmdLogSettings, kButtonReadSettings, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared per case so that the dropped connection set by the failing case cannot reach a
        // later case.
        simulator_.ClearFaults();
        CToolBaseDlg& dialog = MakeRound(c.command);
        EXPECT_EQ(RunModal(dialog,
                           [&] {
                               UiDriving::MouseClick(dialog.control(c.button));
                               ASSERT_GT(dialog.infoPage()->list()->GetItemCount(), 0);
                               if (c.secondReadFails) {
                                   // Each IEC information request after this drops the connection,
                                   // so the second read fails and the list it fills is emptied.
                                   simulator_.FailCommand(kIecInfoCommand, pelsim::SimFault::DropConnection());
                                   UiDriving::MouseClick(dialog.control(c.button));
                                   EXPECT_EQ(dialog.infoPage()->list()->GetItemCount(), 0);
                               }
                               backFromProgressWindow(dialog);
                               EXPECT_EQ(leave(dialog, DialogLeave::Escape, IDYES), QStringList{});
                           }),
                  IDCANCEL);
    }
}

// A file path typed into the file pages: No and Cancel send nothing; the host's path asks nothing.
TEST_F(DeviceDialogLeaveTest, ATypedFileIsAskedAboutAndTheHostsIsNot)
{
    // Writes 100 'j' bytes to job.bin. The same file is typed into both file pages and later
    // checked on the simulator byte for byte.
    const QString file = writeFile(QStringLiteral("job.bin"), QByteArray(100, 'j'));
    const struct {
        const char* label;
        int command;
        const char* title;
        std::function<COperationPanel*(CToolBaseDlg&)> page;
    } pages[] = {
        {"file for processing", kCmdSendFileForProcessing, "Send File for Processing",
         [](CToolBaseDlg& d) -> COperationPanel* { return d.filePage(); }},
        {"module firmware", kCmdModuleFirmware, "Module Firmware Update",
         [](CToolBaseDlg& d) -> COperationPanel* { return d.firmwarePage(); }},
    };
    for (const auto& page : pages) {
        for (const DialogLeave how : kWaysOut) {
            SCOPED_TRACE(testing::Message() << page.label << ", " << DialogLeaveName(how));
            CToolBaseDlg& dialog = MakeRound(page.command);
            RunModal(dialog, [&] {
                TypeIntoField(page.page(dialog)->control(kEditFilePath), file);
                // Cancel keeps the dialog and No closes it, each after the question, and no chunk
                // is written in either case.
                EXPECT_EQ(leave(dialog, how, IDCANCEL), QStringList{TypedValuesQuestionText(page.title)});
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_EQ(leave(dialog, how, IDNO), QStringList{TypedValuesQuestionText(page.title)});
                EXPECT_FALSE(dialog.isVisible());
            });
            EXPECT_TRUE(simulator_.Requests(kWriteChunkCommand).empty());
        }
    }
    // Yes sends the typed file and closes once it went out.
    CToolBaseDlg& yes = MakeRound(kCmdSendFileForProcessing);
    RunModal(yes, [&] {
        TypeIntoField(yes.filePage()->control(kEditFilePath), file);
        // Yes shows the question, then the process status box, and closes with the file sent.
        EXPECT_EQ(leave(yes, DialogLeave::Escape, IDYES),
                  (QStringList{TypedValuesQuestionText("Send File for Processing"),
                               QStringLiteral("Process status : Done.")}));
        EXPECT_FALSE(yes.isVisible());
    });
    const auto files = simulator_.Snapshot().files;
    // Finds the file the simulator holds under the process file type and compares its 100 bytes.
    const auto processed = std::find_if(files.begin(), files.end(),
                                        [](const auto& held) { return held.first.fileType == kProcessFileType; });
    ASSERT_NE(processed, files.end());
    EXPECT_EQ(processed->second, pelsim::Bytes(100, 'j'));

    // The path passed in as the host's value is the page's chosen path, so leaving asks nothing.
    CToolBaseDlg& hosts = MakeRound(kCmdSendFileForProcessing, file);
    EXPECT_EQ(hosts.filePage()->ChosenPath(), file);
    EXPECT_EQ(RunModal(hosts, [&] { EXPECT_EQ(leave(hosts, DialogLeave::Escape, IDYES), QStringList{}); }), IDCANCEL);
}

// The login box asked before the connect: name and password typed, each way out, each answer.
TEST(LoginBoxLeaveTest, ATypedLoginIsAskedAboutOnEveryWayOut)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    // Yes accepts the login box (IDOK) and No closes it as IDCANCEL. Cancel keeps it open, after
    // which No closes it.
    const struct {
        int answer;
        int result;
        bool staysOpen;
    } answers[] = {{IDYES, IDOK, false}, {IDNO, IDCANCEL, false}, {IDCANCEL, IDCANCEL, true}};
    for (const DialogLeave how : kWaysOut) {
        for (const auto& a : answers) {
            SCOPED_TRACE(testing::Message() << DialogLeaveName(how) << ", " << DialogAnswerName(a.answer));
            CVerifyPasswordDlg box;
            boxes.Clear();
            const int result = RunModal(box, [&] {
                // The tab moves from the name field to the password field, so "admin" and "pw_1"
                // land in separate fields.
                TypeFocusedKeys(QStringLiteral("admin\tpw_1"));
                boxes.QueueAnswer(a.answer);
                // No button is passed, since these ways out are Escape and the window's close.
                LeaveDialog(box, how, nullptr);
                EXPECT_EQ(boxes.texts(), QStringList{TypedValuesQuestionText("Login")});
                EXPECT_EQ(box.isVisible(), a.staysOpen);
                if (box.isVisible()) {
                    boxes.QueueAnswer(IDNO);
                    LeaveDialog(box, how, nullptr);
                }
            });
            EXPECT_EQ(result, a.result);
            // The name and password are kept only when the box was accepted; otherwise both read
            // empty.
            EXPECT_EQ(box.UserName(), a.result == IDOK ? QStringLiteral("admin") : QString());
            EXPECT_EQ(box.Password(), a.result == IDOK ? QStringLiteral("pw_1") : QString());
        }
    }
}

// Untouched, every way out closes the login box unasked. Typed values with the Cancel button close
// it unasked and keep no name. A name starting with a digit is refused by the account rules after
// the question.
TEST(LoginBoxLeaveTest, UntouchedOrCancelledItClosesUnaskedAndARefusedYesStays)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    for (const DialogLeave how : kDialogLeaves) {
        SCOPED_TRACE(DialogLeaveName(how));
        CVerifyPasswordDlg box;
        EXPECT_EQ(RunModal(box, [&] { LeaveDialog(box, how, box.control(IDCANCEL)); }), IDCANCEL);
        EXPECT_EQ(boxes.texts(), QStringList{});
    }
    CVerifyPasswordDlg cancelled;
    EXPECT_EQ(RunModal(cancelled,
                       [&] {
                           TypeFocusedKeys(QStringLiteral("admin\tpw_1"));
                           LeaveDialog(cancelled, DialogLeave::Button, cancelled.control(IDCANCEL));
                       }),
              IDCANCEL);
    EXPECT_EQ(boxes.texts(), QStringList{});
    EXPECT_EQ(cancelled.UserName(), QString());

    // A name the account rules refuse: the rules' box, the box stays with what was typed.
    CVerifyPasswordDlg refused;
    EXPECT_EQ(RunModal(refused,
                       [&] {
                           // "1abc" starts with a digit, which the rules' box names as the reason.
                           // The box stays open with the typed text and is then closed by the
                           // window's close with No.
                           TypeFocusedKeys(QStringLiteral("1abc\tpw_1"));
                           boxes.QueueAnswer(IDYES);
                           LeaveDialog(refused, DialogLeave::Escape, nullptr);
                           ASSERT_EQ(boxes.texts().size(), 2);
                           EXPECT_EQ(boxes.texts().front(), TypedValuesQuestionText("Login"));
                           EXPECT_EQ(
                               boxes.texts().back(),
                               QStringLiteral(
                                   "1abc: the text entered for User Name must start with a letter, hold only letters, "
                                   "digits and underscores, and not be too long.\r\n"));
                           EXPECT_TRUE(refused.isVisible());
                           EXPECT_EQ(refused.itemText(kEditUserName), QStringLiteral("1abc"));
                           boxes.QueueAnswer(IDNO);
                           LeaveDialog(refused, DialogLeave::WindowClose, nullptr);
                       }),
              IDCANCEL);
}

} // namespace
