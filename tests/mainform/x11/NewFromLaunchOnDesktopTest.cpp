// The program started as a user starts it, on a desktop whose window manager has just started:
// New Project in the launch window, OK in New Project, OK in CPU and Power Modules, all by keys.
// Once the dialogs close the keys are in the main window's device tree, and the next key works
// there. A window manager just started is the one that lost them; each round starts a new one.
#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "CPelandrixApp.h"
#include "ConfigFiles.h"
#include "DesktopSession.h"
#include "KeyboardUser.h"
#include "TestEnvironment.h"
#include "WindowSystemWait.h"

#include <QApplication>
#include <QFile>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kRounds = 20;

class NewFromLaunchOnDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DesktopSkipReason().isEmpty())
            GTEST_SKIP() << DesktopSkipReason().toStdString();
        QFile::remove(GetProfilePath()); // the launch window shows, as at a first start
    }

    void newProjectFromTheLaunchWindow()
    {
        ASSERT_TRUE(RestartWindowManager());
        KeyboardUser user;
        user.acceptedWithReturn = QStringList{QStringLiteral("CNewProjectDlg"), QStringLiteral("CNewProjectCPUDlg")};
        CPelandrixApp app(TestEnvironment::HomeFolder() + QStringLiteral("/tmp/app-new-from-launch"));
        ASSERT_TRUE(app.InitInstance({})) << user.unanswered.join(u' ').toStdString() << "; "
                                          << DesktopKeyboard::WhyNoModalWindowShows();
        CMainFrame* frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(WindowSystemWait::Until("the new project made and its dialogs closed", [&] {
            return !frame->IsProjectEmpty() && !QApplication::activeModalWidget();
        })) << "answered " << user.answered.join(u' ').toStdString() << "; closed by code "
            << user.unanswered.join(u' ').toStdString() << "; " << DesktopKeyboard::WhyNoModalWindowShows();
        ASSERT_EQ(user.answered, (QStringList{QStringLiteral("CLaunchDlg"), QStringLiteral("CNewProjectDlg"),
                                              QStringLiteral("CNewProjectCPUDlg")}));
        ASSERT_EQ(user.unanswered, QStringList{});
        QTreeWidget* tree = frame->GetDeviceForm()->tree();
        ASSERT_TRUE(WindowSystemWait::Until("the keys in the device tree", [&] {
            return DesktopKeyboard::InputFocusWindow() == frame && QApplication::activeWindow() == frame &&
                   QApplication::focusWidget() == tree;
        })) << DesktopKeyboard::WhereTheKeysAre();
        const QTreeWidgetItem* before = tree->currentItem();
        ASSERT_NE(before, nullptr);
        ASSERT_TRUE(DesktopKeyboard::Press(XK_Down));
        EXPECT_TRUE(WindowSystemWait::Until("Down to move on from " + before->text(0).toStdString(),
                                            [&] { return tree->currentItem() != before; }))
            << DesktopKeyboard::WhereTheKeysAre();
    }
};

TEST_F(NewFromLaunchOnDesktopTest, TheKeysAreInTheDeviceTreeOnAWindowManagerJustStarted)
{
    for (int round = 1; round <= kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        newProjectFromTheLaunchWindow();
    }
}

} // namespace
