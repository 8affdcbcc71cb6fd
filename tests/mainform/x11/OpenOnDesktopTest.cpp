// File > Open on a desktop with a window manager and a screen reader's bridge running, from a main
// window left empty the two ways a user leaves it: the launch window's New Project dropped with
// Escape, or a file that failed to load. Every box and chooser is the program's own and is
// answered with the keyboard as the X server delivers it. Once the project is open the keys are
// the main window's: it is the active window, and Tab moves the focus on; also when the window
// system's word that the main window has the focus again never reaches the program.
#include "CLaunchDlg.h"
#include "CMainFrame.h"
#include "DesktopSession.h"
#include "KeyboardUser.h"
#include "LaunchAction.h"
#include "MainFormIds.h"
#include "QtFileDialogService.h"
#include "QtMessageBoxService.h"
#include "ScopedFileDialogService.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

class OpenOnDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DesktopSkipReason().isEmpty())
            GTEST_SKIP() << DesktopSkipReason().toStdString();
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELANDRIX_SAMPLE_PROJECT), project));
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Project");
    }

    // The main window as start-up shows it, running the launch choice as start-up posts it.
    void showFrameWith(int choice, const QStringList& arguments = {})
    {
        frame = std::make_unique<CMainFrame>();
        if (const QScreen* screen = frame->screen())
            frame->setGeometry(screen->availableGeometry());
        frame->showMaximized();
        bool ran = false;
        const LaunchAction action = LaunchActionFor(choice, arguments);
        QTimer::singleShot(0, frame.get(), [&] {
            frame->RunLaunchAction(action);
            ran = true;
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }, kWindowWaitMs));
    }

    void openProject()
    {
        frame->OnCommand(kCommandOpenProject);
        ASSERT_EQ(frame->GetProjectPath(), project) << user.unanswered.join(u' ').toStdString();
    }

    // What the user needs next: the keys in the main window, and Tab moving the focus on.
    void expectTheKeysInTheMainWindow()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == frame.get(); }, kWindowWaitMs))
            << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className()
                                                            : "none")
            << ", X input focus in the main window: " << (DesktopKeyboard::InputFocusWindow() == frame.get());
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(frame->isAncestorOf(focused));
        ASSERT_TRUE(DesktopKeyboard::Press(XK_Tab));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::focusWidget() && QApplication::focusWidget() != focused; }, kWindowWaitMs))
            << "Tab moves on from the " << focused->metaObject()->className();
        EXPECT_EQ(user.unanswered, QStringList{});
    }

    QTemporaryDir folder;
    const QString project = QDir(folder.path()).filePath(QStringLiteral("pump.pelx"));
    const QString broken = QDir(folder.path()).filePath(QStringLiteral("broken.pelx"));
    QtMessageBoxService realBoxes;
    ScopedMessageBoxService boxes{realBoxes};
    QtFileDialogService realChooser;
    ScopedFileDialogService chooser{realChooser};
    KeyboardUser user{project};
    std::unique_ptr<CMainFrame> frame;
};

// How the main window was left empty before File > Open.
enum class EmptiedBy { LaunchWindowsNewProjectDropped, FileThatFailedToLoad };

struct OpenCase {
    const char* name;
    EmptiedBy emptiedBy;
    bool focusInLost; // the window system's word that the main window has the focus again is lost
};

void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenOnDesktopCaseTest : public OpenOnDesktopTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenOnDesktopCaseTest, TheKeysAreTheMainWindowsAfterOpen)
{
    if (GetParam().emptiedBy == EmptiedBy::LaunchWindowsNewProjectDropped) {
        {
            CLaunchDlg launch(false);
            launch.DoModal();
            ASSERT_EQ(launch.GetLaunchChoice(), kLaunchChoiceNewProject) << user.unanswered.join(u' ').toStdString();
        }
        showFrameWith(kLaunchChoiceNewProject);
        ASSERT_EQ(user.answered, (QStringList{QStringLiteral("CLaunchDlg"), QStringLiteral("CNewProjectDlg")}));
    } else {
        showFrameWith(kLaunchChoiceCommandLine, {broken});
        ASSERT_EQ(user.answered, QStringList{QStringLiteral("QMessageBox")});
    }
    ASSERT_TRUE(frame->IsProjectEmpty());
    const int lostBefore = LostFocusIns();
    if (GetParam().focusInLost)
        user.beforeAccept = [this] { LoseFocusIns(*frame); };
    openProject();
    if (GetParam().focusInLost) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return LostFocusIns() > lostBefore; }, kWindowWaitMs))
            << "the window system did not hand the main window the focus";
    }
    expectTheKeysInTheMainWindow();
    FocusInsArriveAgain();
}

const OpenCase kOpenCases[] = {
    {"AfterNewProjectDropped", EmptiedBy::LaunchWindowsNewProjectDropped, false},
    {"AfterNewProjectDroppedFocusInLost", EmptiedBy::LaunchWindowsNewProjectDropped, true},
    {"AfterAFailedLoad", EmptiedBy::FileThatFailedToLoad, false},
    {"AfterAFailedLoadFocusInLost", EmptiedBy::FileThatFailedToLoad, true},
};

INSTANTIATE_TEST_SUITE_P(Paths, OpenOnDesktopCaseTest, testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

} // namespace
