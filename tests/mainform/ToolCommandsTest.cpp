// The main frame's device, module and export commands as the user reaches them from the menu and
// the toolbar, and a picture of the frame with a placed project.
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CFileTransmissionDlg.h"
#include "CTemplatePlacer.h"
#include "CToolBaseDlg.h"
#include "CUpdateDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A nine-slot project with a CPU and a power module. The tests below pass it to NewProject so the
// frame holds a placed project before any command runs.
NewProjectChoice placed4100()
{
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Plant");
    choice.ModelName = QStringLiteral("ulTEK 4100-CPU15-C-T");
    choice.SlotCount = 9;
    choice.PowerModule = QStringLiteral("ulTEK 4100-PK1-15W-T");
    return choice;
}

// The device tool dialog or file browser a route opened, looked at while it is up and then cancelled.
struct OpenedDialog {
    int command = 0; // 0: no dialog came up
    QString title;
    // Runs while the dialog is still modal, before it is rejected. It may read the dialog or press
    // its controls.
    std::function<void(QDialog&)> whileOpen;
};

// The zero-interval single-shot timer is started before the route runs. If the route opens a modal
// dialog, that dialog's event loop delivers the timeout, and the lambda records the dialog and
// rejects it so the route can return. If no event loop runs during the route, the timer is
// destroyed unfired when this call returns, and opened keeps its defaults.
void runAndCloseDialog(const std::function<void()>& route, OpenedDialog& opened)
{
    QTimer closer; // dies with this call, so it cannot fire into a later test
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [&opened] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // A tool dialog names its own command. The file transmission dialog is known only by its
        // class, so the constant is assigned here. Any other dialog leaves command at 0 but still
        // records its title.
        if (auto* tool = qobject_cast<CToolBaseDlg*>(dialog))
            opened.command = tool->commandId();
        else if (qobject_cast<CFileTransmissionDlg*>(dialog))
            opened.command = kCommandFileTransmission;
        opened.title = dialog->windowTitle();
        // whileOpen runs before reject, so its reads and clicks happen with the dialog still up
        // and its fields filled.
        if (opened.whileOpen)
            opened.whileOpen(*dialog);
        dialog->reject();
    });
    // The timer starts before the route because a modal route does not return until its dialog
    // closes.
    closer.start(0);
    route();
}

// A route of a command the user can see: an item of a menu of the menu bar, or a toolbar button.
struct Route {
    QString where;
    std::function<void()> run;
};

// Gathers one route for each menu-bar menu that FindMenuItemById finds the command in (a negative
// position means absent), plus one for each toolbar action whose data is the command.
QList<Route> visibleRoutes(CMainFrame& frame, int command)
{
    QList<Route> routes;
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        const int position = CMainFrame::FindMenuItemById(menu, command);
        if (position < 0)
            continue;
        // The position found is used as an index into the menu's own action list.
        QAction* item = menu->actions()[position];
        routes.append({QStringLiteral("menu ") + top->text(), [menu, item] {
                           emit menu->aboutToShow(); // the states are brought up to date as the menu opens
                           item->trigger();
                       }});
    }
    QToolBar* toolBar = frame.GetToolBar();
    for (QAction* action : toolBar->actions()) {
        auto* button = qobject_cast<QAbstractButton*>(toolBar->widgetForAction(action));
        // Only a visible button counts, so an action whose button is hidden or absent adds no
        // route.
        if (action->data().toInt() == command && button && button->isVisible())
            routes.append({QStringLiteral("toolbar"), [button] { button->click(); }});
    }
    return routes;
}

// Every device command of the frame opens its dialog from the menu or the toolbar, including
// those the menu loses at start-up.
TEST(ToolCommandsTest, EveryDeviceCommandOpensItsDialogFromTheMenuOrTheToolbar)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped(boxes);
    CMainFrame frame;
    ASSERT_TRUE(frame.GetDeviceForm()->NewProject(placed4100())); // the password change wants a project
    frame.show();

    // The device operation commands, plus file transmission, whose dialog is recognised by its
    // class in runAndCloseDialog.
    QList<int> commands(std::begin(kDeviceOperationCommands), std::end(kDeviceOperationCommands));
    commands.append(kCommandFileTransmission);
    for (int command : commands) {
        const QList<Route> routes = visibleRoutes(frame, command);
        // An empty list fails the test, and the inner loop then simply runs nothing for that
        // command.
        EXPECT_FALSE(routes.isEmpty()) << "command " << command
                                       << " can be reached neither from the menu nor the toolbar";
        for (const Route& route : routes) {
            // Cleared on each route so that answers and texts from the previous route do not carry
            // over.
            boxes.Clear();
            boxes.QueueAnswer(IDNO); // sending the configuration asks to save the project first
            OpenedDialog opened;
            runAndCloseDialog(route.run, opened);
            EXPECT_EQ(opened.command, command) << "command " << command << " from the " << route.where.toStdString();
            EXPECT_FALSE(opened.title.isEmpty()) << "command " << command;
        }
    }
}

TEST(ToolCommandsTest, ReadConfigurationFromTheMenuSaysEverywhereThatItReads)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped(boxes);
    RecordingFileDialogService files;
    CMainFrame frame;
    frame.show();
    const QList<Route> routes = visibleRoutes(frame, kCommandReadConfiguration);
    // Exactly one visible route and one action, so the read command must appear once in the whole
    // frame.
    ASSERT_EQ(routes.size(), 1);
    const QList<QAction*> items = frame.FindCommandActions(kCommandReadConfiguration);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("&Read Configuration..."));
    EXPECT_EQ(items[0]->statusTip(), QStringLiteral("Reads the controller's configuration into a file"));

    QString caption;
    OpenedDialog opened;
    // The static_cast relies on the command having opened a tool dialog. The ASSERT inside this
    // void lambda returns only from the lambda, which leaves caption empty. The Browse click goes
    // to the recording file dialog service instead of a real dialog.
    opened.whileOpen = [&caption](QDialog& dialog) {
        CUpdateDlg* page = static_cast<CToolBaseDlg&>(dialog).filePage();
        ASSERT_NE(page, nullptr);
        caption = page->itemText(kStaticPanelCaption);
        page->item<QAbstractButton>(kButtonBrowseFile)->click();
    };
    runAndCloseDialog(routes[0].run, opened);
    EXPECT_EQ(opened.command, kCommandReadConfiguration);
    EXPECT_EQ(opened.title, QStringLiteral("Read Configuration"));
    EXPECT_EQ(caption, QStringLiteral("Choose the file the controller's configuration is saved in."));
    // The Browse click produced exactly one request, and it asked for a file to save to, not one
    // to open.
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::Save);
    EXPECT_EQ(files.requests()[0].caption, QStringLiteral("Save the Controller's Configuration As"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

// The window does not reload a file read into its project's place, and its next save would write
// over what was read: the project's own file, typed into the field, is refused by name.
TEST(ToolCommandsTest, ReadConfigurationRefusesTheOpenProjectsOwnFile)
{
    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped(boxes);
    RecordingFileDialogService files;
    CMainFrame frame;
    ASSERT_TRUE(frame.GetDeviceForm()->NewProject(placed4100()));
    // Save As into the temporary folder makes this file the frame's project path. Its bytes, read
    // next, must still be there after the refused read.
    const QString project = QDir(folder.path()).filePath(QStringLiteral("plant.pelx"));
    files.QueueAnswer(project);
    frame.OnCommand(kCommandSaveProjectAs);
    ASSERT_EQ(frame.GetProjectPath(), project);
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();
    frame.show();
    boxes.Clear();

    QStringList said;
    OpenedDialog opened;
    // said is captured right after OK is pressed, while the dialog is still up, so it holds only
    // what the refusal showed.
    opened.whileOpen = [&](QDialog& dialog) {
        auto& tool = static_cast<CToolBaseDlg&>(dialog);
        auto* field = tool.filePage()->item<QLineEdit>(kEditFilePath);
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, project);
        tool.item<QAbstractButton>(IDOK)->click();
        said = boxes.texts();
        boxes.QueueAnswer(IDNO); // the typed file goes with the window
    };
    runAndCloseDialog([&frame] { frame.OnCommand(kCommandReadConfiguration); }, opened);
    EXPECT_EQ(opened.command, kCommandReadConfiguration);
    EXPECT_EQ(said, QStringList{QStringLiteral("The configuration is not read into %1: it is the file of the project "
                                               "open in this window, which would not be reloaded, and its next save "
                                               "would write over what was read. Choose another file.")
                                    .arg(project)});
    // The file is reopened, and identical bytes show that nothing was read into it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
}

TEST(ToolCommandsTest, TagDefinesExportCreatesTheFolderAndReportsTheResult)
{
    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped(boxes);
    RecordingFileDialogService files;
    CMainFrame frame;
    ASSERT_TRUE(frame.GetDeviceForm()->NewProject(placed4100()));

    // Two folder levels that do not exist yet, which the export has to create before it writes the
    // header.
    const QString header = QDir(folder.path()).filePath(QStringLiteral("new/sub/tags.h"));
    files.QueueAnswer(header);
    frame.OnCommand(kCommandExportTagDefines);
    // One box after the first export. Each later export must add exactly one more, hence the
    // counts of 2 and 3.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("The tag defines were exported."));
    QFile written(header);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("#define RTU_"));

    // A folder that cannot be made: the failure message, nothing written.
    QFile blocker(QDir(folder.path()).filePath(QStringLiteral("file")));
    // A plain file named "file" makes "file/tags.h" impossible to create. The message names the
    // blocker as the second argument.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString underAFile = QDir(folder.path()).filePath(QStringLiteral("file/tags.h"));
    files.QueueAnswer(underAFile);
    frame.OnCommand(kCommandExportTagDefines);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_EQ(boxes.texts()[1], QStringLiteral("The tag defines could not be exported to %1.\n%2 is not a folder.")
                                    .arg(underAFile, blocker.fileName()));

    // The folder is there but a folder stands at the header's name: the failure message, never
    // the export's success.
    const QString aFolder = QDir(folder.path()).filePath(QStringLiteral("new/sub/header.h"));
    // mkpath puts a folder at the header's own name. The export must report it, leave the folder
    // in place, and write nothing into it.
    ASSERT_TRUE(QDir().mkpath(aFolder));
    files.QueueAnswer(aFolder);
    frame.OnCommand(kCommandExportTagDefines);
    ASSERT_EQ(boxes.boxes().size(), 3);
    EXPECT_EQ(boxes.texts()[2], QStringLiteral("The tag defines could not be exported to %1.\n%1 is not a regular file (a "
                                               "pipe, a device or a folder); nothing was written.")
                                    .arg(aFolder));
    EXPECT_TRUE(QFileInfo(aFolder).isDir());
    EXPECT_TRUE(QDir(aFolder).isEmpty());
}

TEST(ToolCommandsTest, ExportPathIsKeptInTheProfileAndFallsBackToDefaultSettings)
{
    // The profile is removed first so the getter falls back to the default settings. Its value is
    // captured as the baseline that must return once the profile is removed again.
    QFile::remove(GetProfilePath());
    const QString fromDefaults = CMainFrame::GetISaGRAFExportPath(); // whatever the shipped file says
    ASSERT_TRUE(CMainFrame::SetISaGRAFExportPath(QStringLiteral("/srv/workbench")));
    EXPECT_EQ(CMainFrame::GetISaGRAFExportPath(), QStringLiteral("/srv/workbench"));
    QFile::remove(GetProfilePath());
    EXPECT_EQ(CMainFrame::GetISaGRAFExportPath(), fromDefaults);
}

TEST(ToolCommandsTest, CopyFolderKeepsExistingFilesAndSkipsDotFolders)
{
    QTemporaryDir root;
    const QDir base(root.path());
    ASSERT_TRUE(base.mkpath(QStringLiteral("src/sub")) && base.mkpath(QStringLiteral("src/.hidden")));
    // QFile closes and flushes when it goes out of scope at the end of each call. An ASSERT here
    // returns only from the lambda.
    const auto write = [&](const char* name, const char* text) {
        QFile file(base.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("src/a.txt", "new");
    write("src/sub/b.txt", "b");
    write("src/.hidden/c.txt", "c");
    ASSERT_TRUE(base.mkpath(QStringLiteral("dst")));
    write("dst/a.txt", "kept");

    // The destination comes first and the source second. The existing dst/a.txt must keep "kept"
    // rather than take "new", sub is copied, and .hidden is not.
    EXPECT_TRUE(CMainFrame::CopyFolder(base.filePath(QStringLiteral("dst")), base.filePath(QStringLiteral("src"))));
    QFile kept(base.filePath(QStringLiteral("dst/a.txt")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    EXPECT_TRUE(QFile::exists(base.filePath(QStringLiteral("dst/sub/b.txt"))));
    EXPECT_FALSE(QFile::exists(base.filePath(QStringLiteral("dst/.hidden"))));
    // A source folder that does not exist counts as success, with an empty reason.
    const SaveResult none =
        CMainFrame::CopyFolder(base.filePath(QStringLiteral("dst2")), base.filePath(QStringLiteral("none")));
    EXPECT_TRUE(none);
    EXPECT_TRUE(none.Reason().isEmpty());
}

// The picture lands in the build tree's test-artefacts folder for a look by eye.
TEST(ToolCommandsTest, FrameWithAPlaced4100ProjectIsDrawn)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped(boxes);
    CMainFrame frame;
    ASSERT_TRUE(frame.GetDeviceForm()->NewProject(placed4100()));
    // A fixed size makes the saved picture's dimensions the same on every run.
    frame.resize(1280, 800);
    frame.show();
    const QPixmap picture = frame.grab();
    ASSERT_FALSE(picture.isNull());
    // The folder is resolved relative to the runtime directory compiled into the test.
    const QString folder = QDir(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)).filePath(QStringLiteral("../test-artefacts"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("mainframe-4100.png"))));
    // Creating, showing and drawing the frame must not raise any message box.
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

} // namespace
