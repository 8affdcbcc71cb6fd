// The toolbar's commands from the keyboard: each one has a menu item or keys of its own, and
// Calibrate, which only the toolbar offers, runs from its keys to the controller as a keyboard-only
// user drives it.
#include "CCalibrationDlg.h"
#include "CMainFrame.h"
#include "CToolBaseDlg.h"
#include "CVerifyPasswordDlg.h"
#include "DeviceDialogIds.h"
#include "FileBytes.h"
#include "MainFormIds.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "WorksProjectFile.h"

#include "../dialog/LoginBoxTyping.h"
#include "../dialog/WhenReady.h"

#include "DeviceSimulator.h"

#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kMostTabs = 40;
constexpr std::uint16_t kCalibrationCommand = 30008;

// A 4200 with a 42M-5480 in slot 1 and a 42M-5470 (eight channels) in slot 2, as written.
QByteArray projectWithCalibratableModules(const QString& path)
{
    SaveWorksProject(path, {{1, "42M-5480"}, {2, "42M-5470"}});
    return ReadFileBytes(path);
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

// Tab in the window until the widget has the focus; false when it never gets it.
bool tabTo(QWidget* window, const QWidget* target)
{
    // Without a window manager nothing gives the window back its focus when a box over it closes.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
    }
    for (int step = 0; step < kMostTabs && focused() != target; ++step)
        QTest::keyClick(focused() ? focused() : window, Qt::Key_Tab);
    return focused() == target;
}

// The commands of the main window's menu bar, submenus included.
QSet<int> menuCommands(const QList<QAction*>& actions)
{
    QSet<int> commands;
    for (QAction* action : actions) {
        if (QMenu* sub = action->menu())
            commands.unite(menuCommands(sub->actions()));
        else if (action->data().isValid())
            commands.insert(action->data().toInt());
    }
    return commands;
}

class ToolbarKeysTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    CMainFrame frame;
};

// Calibrate, File Transmission, Send File for Processing and Export to ISaGRAF leave the menu bar
// at start; each keeps keys of its own on the window, and its button's tip names them.
TEST_F(ToolbarKeysTest, EveryToolbarCommandHasAMenuItemOrKeys)
{
    const QSet<int> inMenus = menuCommands(frame.menuBar()->actions());
    QMap<int, QKeySequence> expectedKeys{
        {kCommandFileTransmission, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
        {kCommandExportISaGRAF, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
        {kCommandSendFileForProcessing, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)},
        {kCommandCalibrate, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
    };
    QSet<QKeySequence> keysSeen;
    for (QAction* button : frame.GetToolBar()->actions()) {
        if (button->isSeparator())
            continue;
        const int command = button->data().toInt();
        SCOPED_TRACE(command);
        EXPECT_EQ(inMenus.contains(command), !expectedKeys.contains(command)) << "a menu item or keys, not both";
        EXPECT_EQ(button->shortcut(), expectedKeys.value(command));
        if (button->shortcut().isEmpty())
            continue;
        EXPECT_FALSE(keysSeen.contains(button->shortcut())) << "the same keys twice";
        keysSeen.insert(button->shortcut());
        EXPECT_TRUE(frame.actions().contains(button)) << "the window's, so a hidden toolbar keeps them";
        EXPECT_TRUE(button->toolTip().endsWith(
            QStringLiteral(" (%1)").arg(button->shortcut().toString(QKeySequence::NativeText))))
            << button->toolTip().toStdString();
    }
    EXPECT_EQ(keysSeen.size(), expectedKeys.size());
    EXPECT_FALSE(keysSeen.contains(QKeySequence(CMainFrame::kSaveShortcutKeys)));
}

// Ctrl+Shift+C on the main window, the address typed, Enter for the controller's modules, the
// login typed, the module and channel chosen by typing their numbers, Tab to OK and Enter: the
// simulator, holding a project with two calibratable modules, is asked to calibrate exactly
// those. The toolbar is hidden: the keys are the window's.
TEST_F(ToolbarKeysTest, CalibrateRunsFromItsKeysOnTheModuleAndChannelChosenByKeys)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    pelsim::DeviceSimulator simulator;
    simulator.SetFile(pelsim::kConfigurationSendType, [&] {
        const QByteArray project = projectWithCalibratableModules(folder.filePath("works.pelx"));
        return pelsim::Bytes(project.begin(), project.end());
    }());
    simulator.Update([](pelsim::SimDeviceData& d) { d.modulesFromConfiguration = true; });
    frame.SetDevicePort(simulator.port());
    frame.GetToolBar()->hide();

    const auto toolDialog = [] { return qobject_cast<CToolBaseDlg*>(QApplication::activeModalWidget()); };
    const auto modules = [&] { return toolDialog()->calibrationPage()->item<QComboBox>(kComboCalibrationModule); };
    bool addressTyped = false;
    WhenReady typeAddress(
        QStringLiteral("the calibration dialog"), [&] { return toolDialog() && toolDialog()->isActiveWindow(); },
        [&] {
            CToolBaseDlg* tool = toolDialog();
            ASSERT_NE(tool->calibrationPage(), nullptr);
            ASSERT_TRUE(tabTo(tool, tool->item<QComboBox>(kComboDeviceAddress)));
            QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focused(), QStringLiteral("127.0.0.1"));
            addressTyped = true;
            QTest::keyClick(focused(), Qt::Key_Return); // the controller's modules
        });
    WhenReady login(
        QStringLiteral("the login box"),
        [&] { return qobject_cast<CVerifyPasswordDlg*>(QApplication::activeModalWidget()) != nullptr; },
        [&] {
            TypeLogin(*qobject_cast<CVerifyPasswordDlg*>(QApplication::activeModalWidget()), QStringLiteral("root"),
                      QStringLiteral("root"));
        });
    WhenReady choose(
        QStringLiteral("the controller's modules"),
        [&] { return addressTyped && toolDialog() && !toolDialog()->operationRunning() && modules()->count() > 0; },
        [&] {
            CToolBaseDlg* tool = toolDialog();
            auto* channels = tool->calibrationPage()->item<QComboBox>(kComboCalibrationChannel);
            EXPECT_EQ(modules()->count(), 2);
            ASSERT_TRUE(tabTo(tool, modules()));
            QTest::keyClicks(focused(), QStringLiteral("2"));
            ASSERT_TRUE(tabTo(tool, channels));
            EXPECT_EQ(channels->count(), 8);
            QTest::keyClicks(focused(), QStringLiteral("7"));
            ASSERT_TRUE(tabTo(tool, tool->item<QPushButton>(IDOK)));
            QTest::keyClick(focused(), Qt::Key_Return);
        });
    WhenReady close(
        QStringLiteral("the calibration's end"),
        [&] {
            return !simulator.Requests(kCalibrationCommand).empty() && toolDialog() &&
                   !toolDialog()->operationRunning();
        },
        [&] { QTest::keyClick(toolDialog(), Qt::Key_Escape); });

    QTest::keyClick(&frame, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);

    const auto requests = simulator.Requests(kCalibrationCommand);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].payload(), (pelsim::Bytes{2, 7})) << "slot 2, channel 7";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(frame.GetLastDeviceIP(), QStringLiteral("127.0.0.1"));
}

} // namespace
