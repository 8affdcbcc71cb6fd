// Send Configuration from the main window, run whole against the simulated controller: the two
// questions on the way (whether to replace the controller's configuration, and the slot comparison
// when the controller's modules differ from the project's) are answered with keys, as a user
// presses them. Only Yes on the first and OK on the second send; Enter anywhere else, and Escape,
// leave the controller's request log without a single written chunk.
#include "CConfigurationMessageDlg.h"
#include "CMainFrame.h"
#include "CToolBaseDlg.h"
#include "CUpdateDlg.h"
#include "CVerifyPasswordDlg.h"
#include "ConfirmImportDlg.h"
#include "DeviceDialogIds.h"
#include "MainFormIds.h"
#include "ProjectDialogIds.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "WorksProjectFile.h"

#include "../dialog/LoginBoxTyping.h"
#include "../platform/UiDriving.h"
#include "../dialog/WhenReady.h"

#include "DeviceSimulator.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr std::uint16_t kWriteChunkCommand = 30203;
constexpr int kLookIntervalMs = 5;

// A key pressed on a control of a question; control 0 is the one the question opens with.
struct KeyOn {
    int control;
    Qt::Key key;
};

constexpr KeyOn kEnterAsItOpens{0, Qt::Key_Return};
constexpr KeyOn kYes{kButtonConfirmImportYes, Qt::Key_Return};

// A 4200 with a 42M-5480 in slot 1: the simulated controller holds only its CPU, so the slot
// comparison is shown.
QString writeProjectTheControllerDiffersFrom(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("works.pelx"));
    SaveWorksProject(path, {{1, "42M-5480"}});
    return path;
}

CToolBaseDlg* toolDialog()
{
    return qobject_cast<CToolBaseDlg*>(QApplication::activeModalWidget());
}

template <typename Dialog>
Dialog* shownModal()
{
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// Puts the focus on the control (if one is named) and presses the key where the focus is.
void press(CDialogBase& dialog, const KeyOn& keyOn)
{
    if (keyOn.control != 0) {
        dialog.control(keyOn.control)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(dialog.focusWidget(), dialog.control(keyOn.control));
    }
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, keyOn.key);
}

class SendQuestionsKeysTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        project = writeProjectTheControllerDiffersFrom(folder);
        frame.SetDevicePort(simulator.port());
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }

    // Runs Send Configuration to its end with the keys given for each question (none: the
    // comparison must not come). Returns whether the comparison was shown.
    bool sendWith(const KeyOn& onSendQuestion, const std::optional<KeyOn>& onComparison)
    {
        bool started = false;
        bool comparisonShown = false;
        // The questions and the login box come or not, depending on the answers before: each is
        // answered when it shows; only the start and the end must come.
        QTimer answerer;
        answerer.setInterval(kLookIntervalMs);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            if (auto* question = shownModal<ConfirmImportDlg>())
                press(*question, onSendQuestion);
            else if (auto* login = shownModal<CVerifyPasswordDlg>())
                TypeLogin(*login, QStringLiteral("root"), QStringLiteral("root"));
            else if (auto* comparison = shownModal<CConfigurationMessageDlg>(); comparison && !comparisonShown) {
                comparisonShown = true;
                if (onComparison)
                    press(*comparison, *onComparison);
                else
                    QTest::keyClick(comparison, Qt::Key_Escape);
            }
        });
        WhenReady chooseFileAndStart(
            QStringLiteral("the send dialog"), [] { return toolDialog() && toolDialog()->isVisible(); },
            [&] {
                CToolBaseDlg* tool = toolDialog();
                // The keys go to each field itself: whichever window the platform holds active.
                QWidget* path = tool->filePage()->control(kEditFilePath);
                UiDriving::MouseClick(path);
                QTest::keyClick(path, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(path, project);
                EXPECT_EQ(tool->filePage()->ChosenPath(), project);
                auto* address = tool->item<QComboBox>(kComboDeviceAddress);
                address->setFocus(Qt::TabFocusReason);
                QTest::keyClick(address, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(address, QStringLiteral("127.0.0.1"));
                started = true;
                answerer.start();
                QTest::keyClick(tool->control(IDOK), Qt::Key_Space);
            });
        WhenReady close(
            QStringLiteral("the end of the send"),
            [&] { return started && toolDialog() && !toolDialog()->operationRunning(); },
            [&] {
                // No to the question whether to take values typed but not sent: the dialog closes.
                boxes.QueueAnswer(IDNO);
                QTest::keyClick(toolDialog(), Qt::Key_Escape);
            });

        frame.OnCommand(kCommandSendConfiguration);
        return comparisonShown;
    }

    QTemporaryDir folder;
    QString project;
    pelsim::DeviceSimulator simulator;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    CMainFrame frame;
};

TEST_F(SendQuestionsKeysTest, OnlyYesThenOKSendsTheConfiguration)
{
    const struct {
        const char* label;
        KeyOn onSendQuestion;
        std::optional<KeyOn> onComparison;
        bool sent;
    } cases[] = {
        {"send question: Enter as it opens", kEnterAsItOpens, std::nullopt, false},
        {"send question: Enter on No", {kButtonConfirmImportNo, Qt::Key_Return}, std::nullopt, false},
        {"send question: Escape", {kButtonConfirmImportYes, Qt::Key_Escape}, std::nullopt, false},
        {"comparison: Enter as it opens", kYes, kEnterAsItOpens, false},
        {"comparison: Enter on the slot list", kYes, KeyOn{kListConfigurationSlots, Qt::Key_Return}, false},
        {"comparison: keypad Enter on the slot list", kYes, KeyOn{kListConfigurationSlots, Qt::Key_Enter}, false},
        {"comparison: Enter on Cancel", kYes, KeyOn{IDCANCEL, Qt::Key_Return}, false},
        {"comparison: Escape on OK", kYes, KeyOn{IDOK, Qt::Key_Escape}, false},
        {"comparison: Enter on OK", kYes, KeyOn{IDOK, Qt::Key_Return}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator.RemoveFile(pelsim::kConfigurationSendType);
        simulator.ClearRequests();
        boxes.Clear();
        const bool comparisonShown = sendWith(c.onSendQuestion, c.onComparison);
        EXPECT_EQ(comparisonShown, c.onComparison.has_value()) << boxes.texts().join(u'\n').toStdString();
        EXPECT_EQ(simulator.Requests(kWriteChunkCommand).empty(), !c.sent)
            << simulator.Requests(kWriteChunkCommand).size() << " chunks written";
        EXPECT_EQ(simulator.File(pelsim::kConfigurationSendType).has_value(), c.sent);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a window was left open";
    }
}

} // namespace
