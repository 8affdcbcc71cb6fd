// The main frame's status bar: command prompts in the message pane and the lock-key indicators.
#include "CMainFrame.h"

#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "ElidingLabel.h"
#include "ShownText.h"
#include "FileDialogService.h"
#include "LanguagePack.h"
#include "MainFormIds.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// Walks every action of the frame. Separators, actions that only hold a submenu, and actions whose
// data holds no positive command id are skipped. Each counted action must carry a non-empty status
// tip equal to CommandPrompt for its id, and showing it must put that tip into the status bar.
TEST(StatusBarTest, EveryCommandShowsItsPromptInTheMessagePane)
{
    CMainFrame frame;
    int commands = 0;
    for (QAction* action : frame.findChildren<QAction*>()) {
        const int command = action->data().toInt();
        if (action->isSeparator() || action->menu() || command <= 0)
            continue;
        ++commands;
        EXPECT_FALSE(action->statusTip().isEmpty()) << command;
        EXPECT_EQ(action->statusTip(), CMainFrame::CommandPrompt(command)) << command;
        action->showStatusText(&frame);
        EXPECT_EQ(frame.statusBar()->currentMessage(), action->statusTip()) << command;
    }
    // Keeps the loop from passing by checking nothing, and checks that the save-project command is
    // reachable through at least one action.
    EXPECT_GT(commands, 0);
    EXPECT_FALSE(frame.FindCommandActions(kCommandSaveProject).isEmpty());
}

TEST(StatusBarTest, LockKeyIndicatorsShowTheKeysThatAreOnAndNothingWhenUnknown)
{
    CMainFrame frame;
    // Collects the three indicator texts in caps, num, scroll order, so each expected list below
    // reads in that order.
    const auto texts = [&frame] {
        QStringList shown;
        for (auto which :
             {CMainFrame::kCapsLockIndicator, CMainFrame::kNumLockIndicator, CMainFrame::kScrollLockIndicator})
            shown << frame.GetLockKeyIndicator(which)->text();
        return shown;
    };
    // The offscreen platform does not tell.
    EXPECT_EQ(texts(), QStringList({"", "", ""}));

    // As the expectations read, the fields run caps, num, scroll: {true, false, true} lights the
    // first and third indicators and leaves num blank.
    frame.ShowLockKeys(LockKeyState{true, false, true});
    EXPECT_EQ(texts(), QStringList({LanguagePack::String(CMainFrame::kStringLockKeyIndicators[0]), "",
                                    LanguagePack::String(CMainFrame::kStringLockKeyIndicators[2])}));
    EXPECT_EQ(texts()[0], QStringLiteral("CAP"));
    frame.ShowLockKeys(LockKeyState{false, true, false});
    EXPECT_EQ(texts(), QStringList({"", "NUM", ""}));
    // An unknown state blanks all three indicators, just as the offscreen start does.
    frame.ShowLockKeys(std::nullopt);
    EXPECT_EQ(texts(), QStringList({"", "", ""}));
}

// A note that stays in the bar: cut to the bar's room with "…" and whole in its tool tip, whole
// without a tip where the bar has room; the log pane holds it either way.
TEST(StatusBarTest, ANoteIsCutWithAnEllipsisToTheBarsRoomAndWholeInItsTipAndTheLog)
{
    const QString note = QStringLiteral("A second start of Pelandrix will not find this window and will open another "
                                        "one: there is no private runtime folder for the program's channel.");
    const struct {
        const char* label;
        int frameWidth;
        bool cut;
    } cases[] = {
        {"a wide window", 1900, false}, // first: a tip once shown fades out only after a while
        {"a narrow window", 520, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CMainFrame frame;
        frame.resize(c.frameWidth, 500);
        frame.show();
        // ShowStatusNote hands back the widget that holds the note, and this test needs it to be
        // an ElidingLabel.
        auto* label = qobject_cast<ElidingLabel*>(frame.ShowStatusNote(note));
        ASSERT_NE(label, nullptr);
        QApplication::processEvents();
        // The frame's minimum width staying at or under 520 lets the narrow case lay out at 520 no
        // matter how long the note is.
        EXPECT_LE(frame.minimumSizeHint().width(), 520) << "the note widens no window";
        EXPECT_EQ(label->text(), note);
        EXPECT_EQ(label->IsCut(), c.cut);
        const QString shown = label->ShownText();
        // text() keeps the whole note while ShownText is what gets painted. Only a cut note ends
        // in U+2026, and both forms keep the note's opening words.
        EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut) << shown.toStdString();
        EXPECT_TRUE(shown.startsWith(QStringLiteral("A second start"))) << shown.toStdString();
        // A hover at (5, 5) yields the whole note as a tip only when the label is cut, and an
        // empty tip otherwise.
        EXPECT_EQ(HoverToolTipText(*label, QPoint(5, 5)), c.cut ? note : QString());
        QApplication::processEvents();
        const CListCtrlEx* log = frame.GetLogForm()->list();
        ASSERT_GT(log->GetItemCount(), 0);
        // The note also lands as the log's first row, with the whole text in column 2.
        EXPECT_EQ(log->GetItemText(0, 2), note);
    }
}

TEST(ProjectFolderTest, FileChoosersStartInTheProjectsFolder)
{
    CMainFrame frame;
    // The file dialogs start in the directory part of the project path, and an empty title leaves
    // no folder.
    frame.SetProjectTitle(QStringLiteral("/srv/plants/north/pump.pelx"));
    EXPECT_EQ(FileDialogProjectFolder(), QStringLiteral("/srv/plants/north"));
    frame.SetProjectTitle(QString());
    EXPECT_TRUE(FileDialogProjectFolder().isEmpty());
}

} // namespace
