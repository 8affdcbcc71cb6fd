/*
 * Exercises the device tool's parameter panels and small dialogs: the login box's name and
 * password rules, the password panel's confirmation check, the calibration panel's module and
 * channel lists read from an info file, the time sync page's pickers and finish against a
 * simulated controller, the local file browser's size column and path entry, and the notice
 * panel's text for each command. Panels are built in place as children of a plain QWidget parent.
 * Message boxes go to a recording service installed for the test's scope, so each refusal is
 * checked by its text and nothing blocks. Modal dialogs are driven from a zero-delay timer that
 * fires once DoModal's loop is running.
 */
#include "CCalibrationDlg.h"
#include "CDataCenter.h"
#include "CFileTransmissionDlg.h"
#include "CListCtrlEx.h"
#include "CMessageDlg.h"
#include "CModifyPasswordDlg.h"
#include "CTimeSyncDlg.h"
#include "CVerifyPasswordDlg.h"
#include "DeviceDialogIds.h"
#include "LanguagePack.h"
#include "LoginBoxTyping.h"
#include "NoticeableDelays.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TextFormat.h"
#include "ToolTestData.h"

#include "DeviceSimulator.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

// Folder beside the runtime directory for the images the tests save; mkpath makes it on the first
// call and leaves it alone afterwards, so each call returns the same absolute path.
QString artefactFolder()
{
    const QString folder = QDir(QStringLiteral(PELANDRIX_RUNTIME_DIR "/../test-artefacts")).absolutePath();
    QDir().mkpath(folder);
    return folder;
}

// Every item's text in combo order, so a combo's whole content compares against one QStringList.
QStringList comboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Both bad fields in one OK press give a single box holding both refusals, the name's first, each
// ending in CRLF; the dialog stays open, and only the second press with valid fields ends DoModal
// with IDOK. The 65-character password is one past the 64 the refusal names.
TEST(LoginBoxTest, RefusesBadInputInOneBoxAndEndsOnlyWhenItPasses)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    CVerifyPasswordDlg dialog;
    // The timer fires only after DoModal has started its loop, so the clicks land on the modal
    // dialog; clicks made before DoModal would leave the loop waiting.
    QTimer::singleShot(0, [&] {
        dialog.item<QLineEdit>(kEditUserName)->setText(QStringLiteral("1abc"));
        dialog.item<QLineEdit>(kEditPassword)->setText(QString(65, u'p'));
        dialog.item<QPushButton>(IDOK)->click();
        EXPECT_TRUE(dialog.isVisible()); // still open
        dialog.adjustSize();
        // The saved image is there for a person to look at; the last check only proves that the
        // file was written.
        dialog.grab().save(artefactFolder() + QStringLiteral("/login-dialog.png"));
        dialog.item<QLineEdit>(kEditUserName)->setText(QStringLiteral("root"));
        dialog.item<QLineEdit>(kEditPassword)->setText(QStringLiteral("root"));
        dialog.item<QPushButton>(IDOK)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.texts().first(),
              FormatLangString(704, QStringLiteral("1abc"), QStringLiteral("User Name")) + "\r\n" +
                  QStringLiteral("Invalid \"Password\".\n\"Password\" only support maximum 64 character\r\n"));
    EXPECT_EQ(dialog.UserName(), QStringLiteral("root"));
    EXPECT_EQ(dialog.Password(), QStringLiteral("root"));
    EXPECT_TRUE(QFile::exists(artefactFolder() + QStringLiteral("/login-dialog.png")));
}

// Typed into the box as a user types: each length at both ends of its rule, and what the box
// hands back is each field's own text.
TEST(LoginBoxTest, TypedNamesAndPasswordsAtTheEndsOfTheirRules)
{
    // 3 + 26 gives a 29-character name, the longest accepted, and 3 + 60 gives a 63-character
    // password, the pattern's longest. One more character breaks the pattern rule and two more
    // break the length rule, each with its own text.
    const QString name29 = QStringLiteral("Op_") + QString(26, u'n');
    const QString password63 = QStringLiteral("Pw_") + QString(60, u'9');
    const QString wordRule = QStringLiteral(
        "Password: the text entered for Password may hold only letters, digits and underscores, 1 to 63 of them.\r\n");
    const struct {
        const char* label;
        QString userName;
        QString password;
        QString refusal; // empty: accepted
    } cases[] = {
        {"the shortest name and password", QStringLiteral("a"), QStringLiteral("p"), QString()},
        {"the longest name and password", name29, password63, QString()},
        {"a name one past its longest", name29 + u'x', QStringLiteral("p"),
         QStringLiteral("Invalid \"%1x\".\n\"User Name\" only support maximum 29 characters\r\n").arg(name29)},
        {"a password one past the pattern's longest", QStringLiteral("a"), password63 + u'x', wordRule},
        {"a password one past its longest", QStringLiteral("a"), password63 + QStringLiteral("xy"),
         QStringLiteral("Invalid \"Password\".\n\"Password\" only support maximum 64 character\r\n")},
        {"no name", QString(), QStringLiteral("p"), QStringLiteral("No entry in \"User Name\": this field needs a value.\r\n")},
        {"no password", QStringLiteral("a"), QString(), QStringLiteral("No entry in \"Password\": this field needs a value.\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService installed(boxes);
        CVerifyPasswordDlg dialog;
        bool startedInTheName = false;
        bool keptOpen = false;
        // With the dialog as the timer's context, the lambda runs inside this case's modal loop.
        // It first records whether focus starts in the name box, then types both fields; keptOpen
        // records whether a refusal left the dialog up.
        QTimer::singleShot(0, &dialog, [&] {
            startedInTheName = dialog.focusWidget() == dialog.control(kEditUserName);
            TypeLogin(dialog, c.userName, c.password);
            keptOpen = dialog.isVisible();
            if (keptOpen)
                dialog.item<QPushButton>(IDCANCEL)->click(); // drops what was typed unasked
        });
        // If a case would leave the dialog open, this later timer ends DoModal with IDCANCEL so
        // the loop cannot stall the run.
        QTimer::singleShot(NoticeableDelays::kHangGuard, &dialog, [&dialog] { dialog.done(IDCANCEL); });
        const int result = dialog.DoModal();
        EXPECT_TRUE(startedInTheName);
        // The fields must hold the whole typed text even when it is refused, so a refusal can only
        // come from the check and never from the box cutting the input short.
        EXPECT_EQ(dialog.itemText(kEditUserName), c.userName) << "typed whole";
        EXPECT_EQ(dialog.itemText(kEditPassword), c.password) << "typed whole";
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(boxes.boxes().isEmpty());
            EXPECT_EQ(dialog.UserName(), c.userName);
            EXPECT_EQ(dialog.Password(), c.password);
        } else {
            EXPECT_TRUE(keptOpen);
            EXPECT_NE(result, IDOK);
            EXPECT_EQ(boxes.texts(), QStringList{c.refusal});
        }
    }
}

// A confirmation that differs from the password fails CheckInput and shows string 635 in one box;
// once the two match, the same check passes without a second box.
TEST(PasswordPanelTest, ChecksAllRulesWithTheConfirmation)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    QWidget tool;
    CModifyPasswordDlg panel(kCmdChangePassword, 300, 100, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    // CreateInPlace makes the panel a child of tool, not a top-level window.
    EXPECT_FALSE(panel.isWindow());
    panel.item<QLineEdit>(kEditUserName)->setText(QStringLiteral("admin"));
    panel.item<QLineEdit>(kEditPassword)->setText(QStringLiteral("new1"));
    panel.item<QLineEdit>(kEditPasswordConfirmation)->setText(QStringLiteral("new2"));
    EXPECT_FALSE(panel.CheckInput());
    EXPECT_EQ(boxes.texts(), QStringList{LoadLangString(635) + "\r\n"});
    panel.item<QLineEdit>(kEditPasswordConfirmation)->setText(QStringLiteral("new1"));
    EXPECT_TRUE(panel.CheckInput());
}

TEST(CalibrationPanelTest, OffersChannelsOfTheCalibratableModuleBySlot)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("x5_Info.xml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Slots 3 and 8 hold 42M-5470 modules, slot 4 a 42M-1000 and slot 5 a 42M-5480; the
    // expectations below show that only 3, 5 and 8 are offered, in slot order.
    file.write("<x5_Info><slot value=\"0\" name=\"ulTEK 4100-CPU15-C-T\" version=\"1\"/>"
               "<slot value=\"3\" name=\"42M-5470\" version=\"2\"/><slot value=\"4\" name=\"42M-1000\" version=\"2\"/>"
               "<slot value=\"5\" name=\"42M-5480\" version=\"2\"/><slot value=\"8\" name=\"42M-5470\" version=\"3\"/>"
               "</x5_Info>");
    file.close();
    QWidget tool;
    CCalibrationDlg panel(kCmdCalibration, 400, 250, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    EXPECT_EQ(panel.itemText(kStaticCalibrationNotice), LoadLangString(569));
    ASSERT_EQ(panel.FillFromFile(path), QString());
    auto* modules = panel.item<QComboBox>(kComboCalibrationModule);
    auto* channels = panel.item<QComboBox>(kComboCalibrationChannel);
    EXPECT_EQ(comboTexts(modules), QStringList({QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("8")}));
    // After filling, no module is chosen, so the selection reads -1 until the user picks one.
    EXPECT_EQ(panel.SelectedModule(), -1);
    modules->setCurrentIndex(0);
    // A 42M-5470 offers eight channels, numbered 0 to 7; the 42M-5480 in slot 5 offers six.
    EXPECT_EQ(comboTexts(channels).size(), 8);
    EXPECT_EQ(channels->itemText(7), QStringLiteral("7"));
    EXPECT_EQ(panel.SelectedChannel(), -1); // nothing chosen yet
    channels->setCurrentIndex(2);
    EXPECT_EQ(panel.SelectedModule(), 3);
    EXPECT_EQ(panel.SelectedChannel(), 2);
    modules->setCurrentIndex(1);
    EXPECT_EQ(comboTexts(channels).size(), 6);
    modules->setCurrentIndex(2); // the last slot the panel holds counts
    EXPECT_EQ(comboTexts(channels).size(), 8);
    EXPECT_EQ(channels->itemText(0), QStringLiteral("0"));
}

// Members are built in declaration order: boxes_ must exist before installed_ takes it, and tool_
// before page_ is made its child. They are destroyed in reverse, so page_ goes before tool_ and
// installed_ before boxes_.
class TimeSyncPageTest : public testing::Test {
protected:
    TimeSyncPageTest() : installed_(boxes_), page_(kCmdTimeSync, 300, 150, &tool_) { page_.CreateInPlace({0, 0}); }

    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService installed_;
    QWidget tool_;
    CTimeSyncDlg page_;
};

TEST_F(TimeSyncPageTest, ThePcsTimeDisablesThePickers)
{
    EXPECT_TRUE(page_.UsesPcTime());
    EXPECT_FALSE(page_.datePicker()->isEnabled());
    EXPECT_FALSE(page_.timePicker()->isEnabled());
    const QDateTime now(QDate(2026, 12, 10), QTime(17, 5, 6, 789));
    // Injecting a fixed clock makes TimeToSendOrRefuse checkable down to the millisecond while the
    // PC's time is in use.
    page_.SetClock([&now] { return now; });
    const std::optional<VornaSystemTime> sent = page_.TimeToSendOrRefuse();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->wYear, 2026);
    EXPECT_EQ(sent->wSecond, 6);
    EXPECT_EQ(sent->wMilliseconds, 789);

    // Choosing the given time enables both pickers, and the time picker shows seconds.
    page_.checkItem(kRadioUseGivenTime, true);
    EXPECT_FALSE(page_.UsesPcTime());
    EXPECT_TRUE(page_.datePicker()->isEnabled());
    EXPECT_TRUE(page_.timePicker()->isEnabled());
    EXPECT_EQ(page_.timePicker()->displayFormat(), QStringLiteral("HH:mm:ss"));
}

TEST_F(TimeSyncPageTest, FinishSetsTheGivenTimeAndClosesItsConnection)
{
    pelsim::DeviceSimulator simulator;
    page_.checkItem(kRadioUseGivenTime, true);
    page_.SetGivenTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)));
    // Finish sends the given time once over a fresh connection. The 30400 requests being empty
    // shows that no login was sent, and the connection is closed before OnWizardFinish returns.
    EXPECT_EQ(page_.OnWizardFinish(QStringLiteral("127.0.0.1"), simulator.port(), kPatientCallTimeout), 0);
    const auto data = simulator.Snapshot();
    EXPECT_EQ(data.timeSyncCount, 1);
    EXPECT_EQ(data.deviceTime, (pelsim::SimDeviceTime{2025, 3, 4, 5, 6, 7, 500}));
    EXPECT_TRUE(simulator.Requests(30400).empty()); // no login
    ExpectNoConnectionOpen(simulator);
    EXPECT_TRUE(boxes_.boxes().isEmpty());
}

TEST_F(TimeSyncPageTest, FinishRefusesADateTheControllerCannotTakeAndConnectsNowhere)
{
    pelsim::DeviceSimulator simulator;
    page_.checkItem(kRadioUseGivenTime, true);
    // 2100-01-01 is one day past the range the refusal names. The page refuses before connecting,
    // so the simulator accepts no connection and a single box explains why.
    page_.SetGivenTime(QDateTime(QDate(2100, 1, 1), QTime(5, 6, 7)));
    EXPECT_EQ(page_.OnWizardFinish(QStringLiteral("127.0.0.1"), simulator.port(), kPatientCallTimeout),
              VORNA_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(simulator.AcceptedConnections(), 0);
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("The controller's clock takes dates from 2000-01-01 to "
                                                         "2099-12-31, not 2100-01-01; nothing was sent to the "
                                                         "controller.")});
}

TEST(FileBrowserTest, SizesInKbRoundedUpAndFolders)
{
    // Sizes are rounded up to whole KB: 1024 bytes is exactly 1 KB, while 1025 bytes becomes 2 KB.
    // A folder shows <DIR> whatever its size.
    EXPECT_EQ(CFileTransmissionDlg::FormatSizeColumn(false, 1024), QStringLiteral("1 KB"));
    EXPECT_EQ(CFileTransmissionDlg::FormatSizeColumn(false, 1025), QStringLiteral("2 KB"));
    EXPECT_EQ(CFileTransmissionDlg::FormatSizeColumn(true, 4096), QStringLiteral("<DIR>"));

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("a.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1025, 'x'));
    file.close();
    QDir(folder.path()).mkdir(QStringLiteral("sub"));

    RecordingLogSink log;
    CFileTransmissionDlg dialog(&log);
    ASSERT_TRUE(dialog.Create());
    // Entering a file's path opens its containing folder. The list then shows the folder sub in
    // row 0 before the file a.bin in row 1.
    dialog.item<QLineEdit>(kEditBrowsePath)->setText(file.fileName()); // a file: its folder is taken
    dialog.OnPathEntered();
    EXPECT_EQ(dialog.currentFolder(), QDir(folder.path()).absolutePath());
    auto* list = dialog.item<CListCtrlEx>(kListLocalFiles);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 1), QStringLiteral("<DIR>"));
    EXPECT_EQ(list->GetItemText(1, 0), QStringLiteral("a.bin"));
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("2 KB"));

    // Entering a path that does not exist leaves the current folder in place and writes its path
    // back into the box.
    dialog.item<QLineEdit>(kEditBrowsePath)->setText(folder.filePath(QStringLiteral("missing")));
    dialog.OnPathEntered();
    EXPECT_EQ(dialog.itemText(kEditBrowsePath), QDir(folder.path()).absolutePath());

    // The connect button logs exactly one line naming the dialog's Connect handler.
    dialog.item<QPushButton>(kButtonFileConnect)->click();
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("CFileTransmissionDlg::Connect")});
}

} // namespace

namespace {

TEST(NoticePanelTest, ShowsTheCommandsNoticeOrNone)
{
    QWidget tool;
    const struct {
        int command;
        // Zero marks a command whose panel hides the notice; any other value is the language
        // string the notice must show.
        unsigned stringId; // 0: hidden
    } cases[] = {{kCmdSendConfiguration, 236}, {kCmdReset, 224}, {kCmdIecReset, 768}, {kCmdDiagnosticConsole, 0}};
    for (const auto& c : cases) {
        CMessageDlg panel(c.command, 300, 40, &tool);
        ASSERT_TRUE(panel.CreateInPlace({0, 0}));
        if (c.stringId == 0) {
            EXPECT_TRUE(panel.control(kNoticeText)->isHidden());
            continue;
        }
        EXPECT_EQ(panel.itemText(kNoticeText), LoadLangString(c.stringId)) << c.command;
        // activate lays the panel out now, so the notice's geometry can be checked without showing
        // the panel: it starts at the top-left corner and spans the full 300-pixel width.
        panel.layout()->activate();
        const QRect notice = panel.control(kNoticeText)->geometry();
        EXPECT_EQ(notice.topLeft(), QPoint(0, 0));
        EXPECT_EQ(notice.width(), 300);
    }
}

} // namespace
