// The commands that may drop the open project keep it when the save the question asks for fails,
// and every save and export path takes file names with dots, blanks and non-ASCII letters.
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CLogForm.h"
#include "CNewProjectDlg.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "MenuTemplate.h"
#include "MessageBoxService.h"
#include "NoticeableDelays.h"
#include "ProjectDialogIds.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TextFormat.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

const QString kCompactModel = QStringLiteral("ulTEK 2300-C-T");
const QString kChangedName = QStringLiteral("Changed");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array. So for a project never saved, whose
    // file never exists, the snapshot before the command and the read after it both come out empty
    // and compare equal.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills the new-project dialog, should it come up, and presses OK: a command that goes on past a
// failed save then visibly replaces the project.
void answerNewProjectDialogIfShown()
{
    // A zero-delay timer runs only once the event loop turns. That is inside the modal dialog's
    // own loop if the command opens one; otherwise it runs later with no modal widget and returns
    // without doing anything.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CNewProjectDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The guard timer is bound to the dialog, so it is dropped if the dialog is destroyed
        // first. Otherwise, after the guard delay, it rejects a dialog the clicks below left open,
        // and the test cannot hang.
        QTimer::singleShot(NoticeableDelays::kHangGuard, dialog, &QDialog::reject);
        auto* series = dialog->item<QComboBox>(kComboProductSeries);
        series->setCurrentIndex(series->findText(QStringLiteral("ulTEK 2300")));
        auto* model = dialog->item<QComboBox>(kComboProductModel);
        model->setCurrentIndex(model->findText(kCompactModel));
        dialog->item<QLineEdit>(kEditProjectName)->setText(QStringLiteral("Other"));
        qobject_cast<QAbstractButton*>(dialog->control(IDOK))->click();
    });
}

class ProjectKeptTest : public testing::Test {
protected:
    // If the temporary folder could not be made, ASSERT here stops the test before any path into
    // it is used.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Gives the frame a new project named Pump of the compact model, with no dialog shown. An
    // ASSERT failure in this void helper returns only from the helper, and the calling test goes
    // on.
    static void buildProject(CMainFrame& frame)
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = kCompactModel;
        ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
    }

    QTemporaryDir folder;
};

// Yes at the question, and the save fails: a read-only project file (refused also to root), or,
// for a project never saved, a folder that does not exist. The command stops and the project
// stays as it was, changes and file included.
TEST_F(ProjectKeptTest, ASaveThatFailsAtTheQuestionKeepsTheProjectForEveryCommandThatDropsIt)
{
    // A separate frame, destroyed at the closing brace, saves a second project to other.pelx. Open
    // therefore has a real file to replace the project with, should it go on past the failed save.
    const QString other = path(QStringLiteral("other.pelx"));
    {
        CMainFrame maker;
        buildProject(maker);
        maker.GetDataCenter()->ProjectName = QStringLiteral("Other");
        ASSERT_TRUE(maker.GetDataCenter()->SaveProject(other));
    }
    const struct {
        const char* label;
        // Each command gets the frame and its file service, so Open can queue the file its dialog
        // will return.
        std::function<void(CMainFrame&, RecordingFileDialogService&)> run;
    } commands[] = {
        {"New",
         [](CMainFrame& frame, RecordingFileDialogService&) {
             answerNewProjectDialogIfShown();
             frame.OnCommand(kCommandNewProject);
         }},
        {"Open",
         [other](CMainFrame& frame, RecordingFileDialogService& files) {
             files.QueueAnswer(other);
             frame.OnCommand(kCommandOpenProject);
         }},
        {"Close",
         [](CMainFrame& frame, RecordingFileDialogService&) {
             // A close event left unaccepted means the window stays open, and with it the project.
             QCloseEvent event;
             QApplication::sendEvent(&frame, &event);
             EXPECT_FALSE(event.isAccepted());
         }},
        {"Exit", [](CMainFrame& frame, RecordingFileDialogService&) { frame.OnCommand(kCommandAppExit); }},
    };
    // In the saved case the project already has a file and the save writes back to it. In the
    // never-saved case the save must ask for a file, and it gets one in a folder that does not
    // exist.
    const struct {
        const char* label;
        bool saved;
    } projects[] = {{"saved in a read-only file", true}, {"never saved, its folder missing", false}};

    // Two project kinds times four commands gives eight runs. Each run has its own boxes, file
    // service and frame, so no answer or recorded text carries over from one run to the next.
    for (const auto& project : projects) {
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(command.label) + ", " + project.label);
            RecordingMessageBoxService boxes;
            ScopedMessageBoxService scopedBoxes(boxes);
            RecordingFileDialogService files;
            CMainFrame frame;
            buildProject(frame);
            const QString file = path(QStringLiteral("%1-%2.pelx").arg(command.label).arg(project.saved));
            if (project.saved) {
                files.QueueAnswer(file);
                frame.OnCommand(kCommandSaveProjectAs);
                ASSERT_TRUE(QFile::exists(file));
                // The file is made read-only only after the Save As has written it. The first save
                // succeeds, and only the save from the question is refused.
                ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
            }
            const QByteArray onDisk = readAll(file);
            const QString title = frame.windowTitle();
            const QString projectPath = frame.GetProjectPath();
            // The later checks look for this name: after the failed save it must still be
            // kChangedName, neither reverted nor replaced by the other project's name.
            frame.GetDataCenter()->ProjectName = kChangedName;
            // Clear drops anything recorded during the setup, so texts() holds only the command's
            // own boxes. Yes is queued to answer the save question.
            boxes.Clear();
            boxes.QueueAnswer(IDYES);
            // A project never saved asks for a file, and is given a path under a folder named
            // missing that is never created.
            const QString target = project.saved ? file : path(QStringLiteral("missing/never.pelx"));
            if (!project.saved)
                files.QueueAnswer(target);

            command.run(frame, files);
            QCoreApplication::processEvents(); // a new-project answer not wanted is dropped here

            // Exactly two boxes are expected: the save question, then the failure report. A third
            // box would mean the command went on after the failure.
            ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(boxes.texts()[0], LanguagePack::String(CMainFrame::kStringSaveChanges));
            const QString why = project.saved ? QStringLiteral("The file is read-only: its mode lets nobody write it.\n"
                                                               "The file on disk was left as it was.")
                                              : QStringLiteral("The folder %1 is gone.").arg(path(QStringLiteral("missing")));
            EXPECT_EQ(boxes.texts()[1], QStringLiteral("The project could not be saved to %1.\n%2").arg(target, why));
            EXPECT_FALSE(frame.IsProjectEmpty());
            EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), kChangedName);
            EXPECT_EQ(frame.GetProjectPath(), projectPath);
            EXPECT_EQ(frame.windowTitle(), title);
            EXPECT_EQ(readAll(file), onDisk);
            // Fails only in the never-saved case: the file in the missing folder must not have
            // been created.
            EXPECT_FALSE(QFile::exists(target) && !project.saved);
        }
    }
}

// Cancel in the open dialog keeps the project shown.
TEST_F(ProjectKeptTest, CancelInTheOpenDialogKeepsTheProject)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes(boxes);
    RecordingFileDialogService files;
    CMainFrame frame;
    buildProject(frame);
    // No is queued for the save question, in case one is asked. The empty path is the file
    // dialog's answer for Cancel.
    boxes.QueueAnswer(IDNO);
    files.QueueAnswer(QString());
    frame.OnCommand(kCommandOpenProject);
    EXPECT_FALSE(frame.IsProjectEmpty());
    EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), QStringLiteral("Pump"));
}

// Names with dots before the extension, with blanks, and with letters outside ASCII in both Latin
// and Cyrillic script.
const QString kOddNames[] = {
    QStringLiteral("pump.v2.pelx"),
    QStringLiteral("Pump station 3.pelx"),
    QStringLiteral("Pumpwerk Süd.Ölstand.pelx"),
    QStringLiteral("насос станция.pelx"),
};

// Save As, the save from the question and the next open keep the whole name: the project is named
// by all of the file name before the last dot.
TEST_F(ProjectKeptTest, ProjectFilesNamedWithDotsBlanksAndOtherLettersAreSavedAndOpenedWhole)
{
    for (const QString& name : kOddNames) {
        SCOPED_TRACE(name.toStdString());
        const QString file = path(name);
        // chopped removes the five characters of ".pelx", so "pump.v2.pelx" gives "pump.v2". Only
        // the last dot is dropped.
        const QString projectName = name.chopped(QStringLiteral(".pelx").size());
        {
            RecordingMessageBoxService boxes;
            ScopedMessageBoxService scopedBoxes(boxes);
            RecordingFileDialogService files;
            CMainFrame frame;
            buildProject(frame);
            files.QueueAnswer(file);
            frame.OnCommand(kCommandSaveProjectAs);
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(frame.GetProjectPath(), file);
            EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), projectName);
            EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [%1]").arg(name));
            // Exactly one entry has the whole name. A file written under a name cut short would
            // not be counted.
            EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.pelx")}, QDir::Files).count(name), 1);
        }
        {
            // Never saved: Yes at the question on closing names the project from the chosen file.
            RecordingMessageBoxService boxes;
            ScopedMessageBoxService scopedBoxes(boxes);
            RecordingFileDialogService files;
            CMainFrame frame;
            buildProject(frame);
            // The "q " prefix gives the save from the question a file of its own. The project name
            // it takes, for example "q pump.v2", is then looked for in that file's bytes.
            const QString fromQuestion = path(QStringLiteral("q ") + name);
            boxes.QueueAnswer(IDYES);
            files.QueueAnswer(fromQuestion);
            QCloseEvent event;
            QApplication::sendEvent(&frame, &event);
            // An accepted close event means the save succeeded and the window may close.
            EXPECT_TRUE(event.isAccepted());
            EXPECT_TRUE(readAll(fromQuestion).contains(QStringLiteral("q %1").arg(projectName).toUtf8()));
        }
        {
            RecordingMessageBoxService boxes;
            ScopedMessageBoxService scopedBoxes(boxes);
            RecordingFileDialogService files;
            CMainFrame frame;
            // A fresh frame with no project opens the file written by the first block, so the name
            // must come back from the file alone.
            files.QueueAnswer(file);
            frame.OnCommand(kCommandOpenProject);
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(frame.GetProjectPath(), file);
            EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), projectName);
        }
    }
}

// The C header goes to exactly the file chosen, and the workbench export into exactly the folder.
TEST_F(ProjectKeptTest, ExportsTakeNamesWithDotsBlanksAndOtherLetters)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes(boxes);
    RecordingFileDialogService files;
    CMainFrame frame;
    buildProject(frame);
    for (const QString& name : {QStringLiteral("tags.v2.h"), QStringLiteral("Tag list Süd.h"),
                                QStringLiteral("теги v1.2/определения.h")}) {
        SCOPED_TRACE(name.toStdString());
        boxes.Clear();
        const QString header = path(name);
        files.QueueAnswer(header);
        frame.OnCommand(kCommandExportTagDefines);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("The tag defines were exported.")});
        EXPECT_TRUE(readAll(header).contains("#define RTU_"));
    }
    // Neither name cut at its first dot was written, nor the name without its extension.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("tags.h"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("tags.v2"))));

    for (const QString& name : {QStringLiteral("export.v2.1"), QStringLiteral("Werkbank Süd"),
                                QStringLiteral("экспорт 2")}) {
        SCOPED_TRACE(name.toStdString());
        boxes.Clear();
        const QString exportFolder = path(name);
        ASSERT_TRUE(QDir().mkpath(exportFolder)); // a folder chooser picks a folder that is there
        files.QueueAnswer(exportFolder);
        boxes.QueueAnswer(IDCANCEL); // do not start the workbench
        frame.OnCommand(kCommandExportISaGRAF);
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION) << "only the question to start it";
        // The export puts the project under tag_project/tag_project inside the chosen folder, so
        // finding the file there shows the folder name was taken whole.
        EXPECT_TRUE(QFile::exists(QDir(exportFolder).filePath(QStringLiteral("tag_project/tag_project/PrjLibrary.mdb"))));
    }
}

// The log pane's Save proposes the project's whole name and writes exactly the file chosen.
TEST_F(ProjectKeptTest, TheLogIsSavedUnderNamesWithDotsBlanksAndOtherLetters)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes(boxes);
    RecordingFileDialogService files;
    CMainFrame frame;
    buildProject(frame);
    // Save As names the project pump.v2 from the file name, and the log's Save proposes that name
    // below.
    files.QueueAnswer(path(QStringLiteral("pump.v2.pelx")));
    frame.OnCommand(kCommandSaveProjectAs);
    ASSERT_EQ(frame.GetDataCenter()->GetProjectName(), QStringLiteral("pump.v2"));
    const QString line = QStringLiteral("Pumpe Süd läuft");
    frame.GetLogForm()->AddLogLine(line);
    // The caller owns the menu that CreateLogMenu returns, and unique_ptr deletes it at the end of
    // the test.
    std::unique_ptr<QMenu> menu(frame.GetLogForm()->CreateLogMenu());
    QAction* save = FindMenuCommand(*menu, kCommandSaveLog);
    ASSERT_NE(save, nullptr);

    // Only ".txt" is the log's extension: any other name has it added.
    const struct {
        QString typed;
        QString written;
    } names[] = {
        {QStringLiteral("log.v2.1.txt"), QStringLiteral("log.v2.1.txt")},
        {QStringLiteral("Log Pump station.txt"), QStringLiteral("Log Pump station.txt")},
        {QStringLiteral("Protokoll Süd.Ölstand.txt"), QStringLiteral("Protokoll Süd.Ölstand.txt")},
        {QStringLiteral("журнал 2/насос.log"), QStringLiteral("журнал 2/насос.log.txt")},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.typed.toStdString());
        boxes.Clear();
        const QString file = path(name.written);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path())); // a save chooser picks a folder that is there
        // Counting the requests before the trigger shows that each Save asks for exactly one file.
        const qsizetype asked = files.requests().size();
        files.QueueAnswer(path(name.typed));
        save->trigger();
        ASSERT_EQ(files.requests().size(), asked + 1);
        EXPECT_EQ(files.requests().last().initialPath, QStringLiteral("pump.v2"));
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        // The log line is written as UTF-8 after a blank and ends in CR LF, so the file's end
        // shows the non-ASCII letters survived.
        EXPECT_TRUE(readAll(file).endsWith((u' ' + line + QStringLiteral("\r\n")).toUtf8()));
    }
    // No file was written under the name cut short or without its extension.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("log.txt"))));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("log.v2.1"))));
}

} // namespace
