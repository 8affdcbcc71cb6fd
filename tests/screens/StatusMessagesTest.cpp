// What the main window says in its status bar, on the screens this folder is built for: a message
// or note too long for the bar ends in "…" and shows whole in its tool tip, one that fits shows
// whole without a tip; the log pane keeps the whole line of what the program says, not the
// prompts. A message covers the notes only while it lasts.
#include "CDeviceForm.h"
#include "CDialogBase.h"
#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "CMainFrame.h"
#include "CTemplatePlacer.h"
#include "CToolBaseDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "ElidingLabel.h"
#include "ElidingStatusBar.h"
#include "MainFormIds.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "ScreenUnderTest.h"
#include "ShownText.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr QChar kEllipsis(0x2026);

// A folder where the program keeps a file: the file cannot be written while the folder lasts.
class FolderInPlaceOf {
public:
    explicit FolderInPlaceOf(QString path) : path_(std::move(path))
    {
        QFile::remove(path_);
        QDir().mkpath(path_);
    }
    ~FolderInPlaceOf() { QDir(path_).removeRecursively(); }
    FolderInPlaceOf(const FolderInPlaceOf&) = delete;
    FolderInPlaceOf& operator=(const FolderInPlaceOf&) = delete;

private:
    QString path_;
};

// The main window maximised on the screen with a new project, message boxes and file choosers
// recorded.
struct Window {
    Window()
    {
        frame.showMaximized();
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = QStringLiteral("ulTEK 2301-HSPA-C-T");
        EXPECT_TRUE(frame.GetDeviceForm()->NewProject(choice));
        QApplication::processEvents();
    }

    ElidingLabel& messagePane() const { return *qobject_cast<ElidingStatusBar*>(frame.statusBar())->MessagePane(); }
    QWidget& toolbarButton(int command) const
    {
        auto* toolbar = frame.findChild<QToolBar*>();
        QWidget* button = nullptr;
        for (QAction* action : toolbar->actions()) {
            if (action->data().toInt() == command)
                button = toolbar->widgetForAction(action);
        }
        EXPECT_NE(button, nullptr) << command;
        return button ? *button : *toolbar;
    }
    // The pointer comes onto the widget and goes away from it again.
    static void pointAt(QWidget& widget)
    {
        QEnterEvent enter(QPointF(2, 2), widget.mapTo(widget.window(), QPointF(2, 2)),
                          widget.mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(&widget, &enter);
        QApplication::processEvents();
    }
    static void pointAway(QWidget& widget)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
        QApplication::processEvents();
    }
    QStringList logLines() const
    {
        const CListCtrlEx* log = frame.GetLogForm()->list();
        QStringList lines;
        for (int row = 0; row < log->GetItemCount(); ++row)
            lines << log->GetItemText(row, 2);
        return lines;
    }

    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
};

// The dialog in front, dismissed as its Cancel or Escape would.
void dismissModalDialog()
{
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
}

// Runs the route; the dialog it opens is used as the user's hand does, then dismissed unless
// that closed it.
void useDialogOf(const std::function<void()>& route, const std::function<void(CDialogBase&)>& use)
{
    QTimer hand; // dies with this call, so it cannot fire into a later test
    hand.setSingleShot(true);
    QObject::connect(&hand, &QTimer::timeout, [&use] {
        auto* dialog = qobject_cast<CDialogBase*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        use(*dialog);
        dismissModalDialog();
    });
    hand.start(0);
    route();
    QApplication::processEvents();
}

// Device Information from the toolbar for the address typed: the run's start keeps the address
// list; the run ends at the login, which the user cancels.
void askDeviceInformationAt(Window& window, const QString& address)
{
    QTimer loginCancel;
    loginCancel.setSingleShot(true);
    QObject::connect(&loginCancel, &QTimer::timeout, dismissModalDialog);
    useDialogOf([&window] { QTest::mouseClick(&window.toolbarButton(kCommandDeviceInformation), Qt::LeftButton); },
                [&address, &loginCancel](CDialogBase& dialog) {
                    dialog.item<QComboBox>(kComboDeviceAddress)->setEditText(address);
                    loginCancel.start(0);
                    QTest::mouseClick(dialog.item<QPushButton>(IDOK), Qt::LeftButton);
                });
}

// The tip's text as the user reads it: a tip breaks a word too long for its width anywhere, so
// its lines are read without the blanks between them.
QString tipWords(const QString& tip)
{
    return QString(tip).remove(u' ');
}

void hideToolTip()
{
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ShownToolTip() == nullptr; }));
}

// Every way the window says something in its status bar, each with a text written out: the label
// it shows in, whether the window is wide enough for it on the tablet and on the larger screen,
// and whether the log pane keeps it.
TEST(StatusMessagesTest, ATextTooLongForTheBarEndsInAnEllipsisAndIsWholeInItsTipAndTheLog)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString project =
        QDir(folder.path())
            .filePath(QStringLiteral("Reservoir north pumping station with the second inlet line and the "
                                     "overflow alarm of the lower basin.pelx"));
    const struct {
        const char* label;
        std::function<ElidingLabel*(Window&)> say;
        QString said;
        bool cutOnTablet;
        bool cutOnLargerScreen;
        bool logged;
    } cases[] = {
        {"the prompt of a toolbar button under the pointer",
         [](Window& w) {
             Window::pointAt(w.toolbarButton(kCommandSaveProject));
             return &w.messagePane();
         },
         QStringLiteral("Saves the open project to its file"), false, false, false},
        {"Save As to a name the profile cannot remember",
         [&project](Window& w) {
             FolderInPlaceOf unwritable(GetProfilePath());
             w.files.QueueAnswer(project);
             w.frame.OnCommand(kCommandSaveProjectAs);
             return &w.messagePane();
         },
         QStringLiteral("%1 is not remembered as the latest project: %2 cannot be written.")
             .arg(project, GetProfilePath()),
         true, true, true},
        {"Preferences chosen with OK where the profile cannot keep them",
         [](Window& w) {
             FolderInPlaceOf unwritable(GetProfilePath());
             useDialogOf(
                 [&w] { w.frame.OnCommand(kCommandPreferences); },
                 [](CDialogBase& dialog) { QTest::mouseClick(dialog.item<QPushButton>(IDOK), Qt::LeftButton); });
             return &w.messagePane();
         },
         QStringLiteral("The preferences chosen are not remembered: %1 cannot be written.").arg(GetProfilePath()), true,
         false, true},
        {"a device address list that cannot be kept",
         [](Window& w) {
             FolderInPlaceOf unwritable(GetDeviceHistoryPath());
             askDeviceInformationAt(w, QStringLiteral("127.0.0.1"));
             return &w.messagePane();
         },
         QStringLiteral("The device addresses listed are not remembered: %1 cannot be written.")
             .arg(GetDeviceHistoryPath()),
         true, false, true},
        {"the note of a window a second start will not find",
         [](Window& w) {
             return qobject_cast<ElidingLabel*>(w.frame.ShowStatusNote(
                 QStringLiteral("A second start of Pelandrix will not find this window and will open another one: "
                                "there is no private runtime folder for the program's channel (see the trace).")));
         },
         QStringLiteral("A second start of Pelandrix will not find this window and will open another one: there is no "
                        "private runtime folder for the program's channel (see the trace)."),
         true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Window window;
        ElidingLabel* label = c.say(window);
        ASSERT_NE(label, nullptr);
        QApplication::processEvents();
        const bool cut = LargeFonts() ? c.cutOnTablet : c.cutOnLargerScreen;
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), c.said);
        const QString shown = label->ShownText();
        if (cut) {
            EXPECT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
            EXPECT_TRUE(c.said.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_GT(shown.size(), 20) << "the bar's room is the message's";
        } else {
            EXPECT_EQ(shown, c.said);
        }
        EXPECT_EQ(tipWords(HoverToolTipText(*label, QPoint(5, 5))), tipWords(cut ? c.said : QString()));
        hideToolTip();

        // Within the window on the screen, beside the lock-key panes and not under them.
        const QRect onScreen(label->mapToGlobal(QPoint(0, 0)), label->size());
        EXPECT_TRUE(ScreenArea().contains(onScreen));
        const QWidget* capsLock = window.frame.GetLockKeyIndicator(CMainFrame::kCapsLockIndicator);
        EXPECT_LT(onScreen.right(), capsLock->mapToGlobal(QPoint(0, 0)).x());
        EXPECT_EQ(window.logLines().contains(c.said), c.logged) << window.logLines().join(u'|').toStdString();
    }
}

// A prompt is the bar's message while the pointer is on its button: it covers the note, which
// comes back when the pointer goes.
TEST(StatusMessagesTest, APromptCoversANoteOnlyWhileThePointerIsOnItsButton)
{
    Window window;
    QLabel* note = window.frame.ShowStatusNote(QStringLiteral("A second start will not find this window."));
    QApplication::processEvents();
    ASSERT_TRUE(note->isVisible());
    EXPECT_FALSE(window.messagePane().isVisible());

    QWidget& open = window.toolbarButton(kCommandOpenProject);
    Window::pointAt(open);
    EXPECT_EQ(window.messagePane().ShownText(), QStringLiteral("Opens an existing project file"));
    EXPECT_TRUE(window.messagePane().isVisible());
    EXPECT_FALSE(note->isVisible());

    Window::pointAway(open);
    EXPECT_FALSE(window.messagePane().isVisible());
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("A second start will not find this window."));
}

} // namespace
