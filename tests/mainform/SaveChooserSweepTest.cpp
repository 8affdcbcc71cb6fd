// Every save chooser of the program, run through its real command: for each filter it offers, the
// file written for a typed name; and the names every chooser refuses, with nothing written.
// The extension used to come from the first filter whatever the user chose ("defs.hpp" under
// "All files (*)" became "defs.hpp.h"), and ".pelx", "name." and "trail " went through as
// ".pelx.pelx", "name..pelx" and "trail .pelx".
#include "CMainFrame.h"

#include "CDeviceForm.h"
#include "CGetDeviceInfoDlg.h"
#include "CLogForm.h"
#include "CTemplatePlacer.h"
#include "CToolBaseDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "MainFormIds.h"
#include "MenuTemplate.h"
#include "MessageBoxService.h"
#include "NoticeableDelays.h"
#include "QtTextPrinters.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kCompactModel = QStringLiteral("ulTEK 2300-C-T");

// One run of a command: a frame holding a new project without a file, the choosers and boxes
// recorded, a private folder the file goes into.
struct ChooserRun {
    ChooserRun()
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = kCompactModel;
        EXPECT_TRUE(frame.GetDeviceForm()->NewProject(choice));
    }

    QString inFolder(const QString& name) const { return QDir(folder.path()).filePath(name); }
    QStringList filesInFolder() const
    {
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir folder;
    QTemporaryDir elsewhere; // files the command reads, kept out of the folder looked at
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
    QString fileField; // Read Configuration: the file its chooser put in the panel's file field
};

// The command's item of the menu bar, chosen as the user does.
void chooseMenuItem(CMainFrame& frame, int command)
{
    for (QAction* top : frame.menuBar()->actions()) {
        QMenu* menu = top->menu();
        const int position = CMainFrame::FindMenuItemById(menu, command);
        if (!menu || position < 0)
            continue;
        emit menu->aboutToShow(); // the states are brought up to date as the menu opens
        QAction* item = menu->actions()[position];
        ASSERT_TRUE(item->isEnabled()) << "command " << command;
        item->trigger();
        return;
    }
    FAIL() << "command " << command << " is in no menu";
}

void saveAs(ChooserRun& run)
{
    chooseMenuItem(run.frame, kCommandSaveProjectAs);
}

void saveNewProject(ChooserRun& run)
{
    chooseMenuItem(run.frame, kCommandSaveProject);
}

// Closing the window with a new project: Yes to saving it.
void closeAndSave(ChooserRun& run)
{
    run.boxes.QueueAnswer(IDYES);
    QCloseEvent event;
    QApplication::sendEvent(&run.frame, &event);
}

// The log pane's popup menu.
void saveLog(ChooserRun& run)
{
    run.frame.GetLogForm()->AddLogLine(QStringLiteral("Project saved"));
    std::unique_ptr<QMenu> menu(run.frame.GetLogForm()->CreateLogMenu());
    QAction* save = FindMenuCommand(*menu, kCommandSaveLog);
    ASSERT_NE(save, nullptr);
    save->trigger();
}

void exportTagDefines(ChooserRun& run)
{
    chooseMenuItem(run.frame, kCommandExportTagDefines);
}

// The information panel's Save As button, with a file as read from a controller.
void saveDeviceInformation(ChooserRun& run)
{
    const QString info = QDir(run.elsewhere.path()).filePath(QStringLiteral("x5_Info.xml"));
    QFile file(info);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<x5_Info/>");
    file.close();
    QWidget tool;
    CGetDeviceInfoDlg panel(kCmdDeviceInformation, 400, 250, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    panel.SetInfoFilePath(info);
    panel.item<QPushButton>(kButtonSaveInfoFile)->click();
}

// Device > Read Configuration, Browse…: the chosen name goes into the file field the read writes.
void browseForReadConfiguration(ChooserRun& run)
{
    QTimer inDialog; // dies with this call, so it cannot fire into a later case
    inDialog.setSingleShot(true);
    QObject::connect(&inDialog, &QTimer::timeout, [&run] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* tool = qobject_cast<CToolBaseDlg*>(dialog);
        if (!tool)
            return;
        QTimer::singleShot(NoticeableDelays::kHangGuard, dialog, &QDialog::reject);
        if (CUpdateDlg* page = tool->filePage()) {
            page->item<QPushButton>(kButtonBrowseFile)->click();
            run.fileField = page->itemText(kEditFilePath);
        }
        tool->item<QPushButton>(IDCANCEL)->click(); // drops the chosen name unasked
    });
    inDialog.start(0);
    chooseMenuItem(run.frame, kCommandReadConfiguration);
}

// A name typed under the filter-th filter offered, and the file written for it.
struct TypedName {
    int filter;
    const char* typed;
    const char* written;
};

struct SaveChooser {
    const char* command;
    std::function<void(ChooserRun&)> run;
    std::vector<const char*> filters; // offered, in order
    std::vector<TypedName> names;
    bool writesLater = false; // the chooser fills a file field; the operation writes it
};

const std::vector<SaveChooser>& saveChoosers()
{
    static const std::vector<SaveChooser> choosers = {
        {"File > Save As",
         saveAs,
         {"Pelandrix projects (*.pelx)", "All files (*)"},
         {{0, "Plant", "Plant.pelx"},
          {0, "Plant.PELX", "Plant.PELX"},
          {0, "Reservoir v2.1", "Reservoir v2.1.pelx"},
          {1, "Plant.xml", "Plant.xml"},
          {1, "Plant", "Plant"}}},
        {"File > Save (new project)",
         saveNewProject,
         {"Pelandrix projects (*.pelx)", "All files (*)"},
         {{0, "Plant", "Plant.pelx"}, {1, "Plant.bak", "Plant.bak"}}},
        {"Close, Yes to saving",
         closeAndSave,
         {"Pelandrix projects (*.pelx)", "All files (*)"},
         {{0, "Plant", "Plant.pelx"}, {1, "Plant.bak", "Plant.bak"}}},
        {"Log > Save Log As",
         saveLog,
         {"Log files (*.txt)", "All files (*)"},
         {{0, "mylog", "mylog.txt"}, {0, "mylog.log", "mylog.log.txt"}, {1, "mylog.log", "mylog.log"}}},
        {"File > Export Tag Defines",
         exportTagDefines,
         {"C header files (*.h)", "All files (*)"},
         {{0, "defs", "defs.h"}, {0, "defs.hpp", "defs.hpp.h"}, {1, "defs.hpp", "defs.hpp"}}},
        {"Device Information > Save As",
         saveDeviceInformation,
         {"Device Info Files (*.xml)"},
         {{0, "info", "info.xml"}, {0, "info.XML", "info.XML"}, {0, "info.txt", "info.txt.xml"}}},
        {"Read Configuration > Browse",
         browseForReadConfiguration,
         {"all (*)"},
         {{0, "config.pelx", "config.pelx"}, {0, "config", "config"}},
         true},
    };
    return choosers;
}

QString filterList(const SaveChooser& chooser)
{
    QStringList entries;
    for (const char* filter : chooser.filters)
        entries.append(QString::fromUtf8(filter));
    return entries.join(QStringLiteral(";;"));
}

// The extension of the first filter offered, written out: ".pelx" of "Pelandrix projects (*.pelx)".
QString firstExtension(const SaveChooser& chooser)
{
    const QString first = QString::fromUtf8(chooser.filters.front());
    const qsizetype star = first.indexOf(QStringLiteral("(*."));
    return star < 0 ? QString() : first.mid(star + 2).chopped(1);
}

TEST(SaveChooserSweepTest, EachFilterGivesTheFileNameItSays)
{
    for (const SaveChooser& chooser : saveChoosers()) {
        for (const TypedName& name : chooser.names) {
            const QString filter = QString::fromUtf8(chooser.filters[static_cast<size_t>(name.filter)]);
            SCOPED_TRACE(std::string(chooser.command) + " | " + filter.toStdString() + " | " + name.typed);
            ChooserRun run;
            run.files.QueueAnswer(run.inFolder(QString::fromUtf8(name.typed)), filter);
            chooser.run(run);
            ASSERT_EQ(run.files.requests().size(), 1);
            EXPECT_EQ(run.files.requests()[0].kind, FileDialogKind::Save);
            EXPECT_EQ(run.files.requests()[0].filter, filterList(chooser));
            const QString written = QString::fromUtf8(name.written);
            if (chooser.writesLater) {
                EXPECT_EQ(run.fileField, run.inFolder(written));
                EXPECT_EQ(run.filesInFolder(), QStringList());
            } else {
                EXPECT_EQ(run.filesInFolder(), QStringList{written});
            }
        }
    }
}

// A name that is only the extension, or ends in a dot or a blank, is refused with the reason, the
// chooser comes back with the name typed, and nothing is written when it is then cancelled.
TEST(SaveChooserSweepTest, ANameOnlyAnExtensionOrEndingInADotOrABlankIsRefusedUnderEveryFilter)
{
    for (const SaveChooser& chooser : saveChoosers()) {
        struct Refused {
            QString typed;
            QString filter;
            QString box;
        };
        QList<Refused> refused;
        for (const char* entry : chooser.filters) {
            const QString filter = QString::fromUtf8(entry);
            refused.append({QStringLiteral("name."), filter,
                            QStringLiteral("The file name \"name.\" ends in a dot. Take the dot away or type an "
                                           "extension after it.")});
            refused.append({QStringLiteral("trail "), filter,
                            QStringLiteral("The file name \"trail \" ends in a blank. Take the blank away.")});
            const QString extension = firstExtension(chooser);
            if (!extension.isEmpty())
                refused.append({extension, filter,
                                QStringLiteral("The file name \"%1\" is only an extension. Type a name before it.")
                                    .arg(extension)});
        }
        for (const Refused& name : refused) {
            SCOPED_TRACE(std::string(chooser.command) + " | " + name.filter.toStdString() + " | \"" +
                         name.typed.toStdString() + '"');
            ChooserRun run;
            const QString typed = run.inFolder(name.typed);
            run.files.QueueAnswer(typed, name.filter);
            chooser.run(run);
            ASSERT_FALSE(run.boxes.boxes().isEmpty());
            EXPECT_EQ(run.boxes.boxes().back().text, name.box);
            EXPECT_EQ(run.boxes.boxes().back().flags, MB_OK | MB_ICONWARNING);
            ASSERT_EQ(run.files.requests().size(), 2) << "the chooser comes back";
            EXPECT_EQ(run.files.requests()[1].initialPath, typed);
            EXPECT_EQ(run.filesInFolder(), QStringList());
            EXPECT_TRUE(run.fileField.isEmpty()) << run.fileField.toStdString();
        }
    }
}

} // namespace
