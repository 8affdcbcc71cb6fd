// The project commands of the main frame, end to end on the offscreen platform: new, change,
// save, close, open, save as, Ctrl+S, the start-up opens and the batch save.
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CListCtrlEx.h"
#include "CLogForm.h"
#include "CNewProjectDlg.h"
#include "CPropertyForm.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "ExchangedProjectFiles.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "NoticeableDelays.h"
#include "PlacedListFiles.h"
#include "ProfileKeys.h"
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
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

const QString kCompactModel = QStringLiteral("ulTEK 2300-C-T");

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString latestProject()
{
    return GetPrivateProfileString(QLatin1String(kProfilePreferenceSection), QLatin1String(kProfileLatestProjectKey),
                                   QString(), GetProfilePath());
}

void clearLatestProject()
{
    QFile::remove(GetProfilePath());
}

// Fills the new-project dialog as a user does, once it is up, and presses OK.
void answerNewProjectDialog(const QString& name, const QString& series, const QString& model)
{
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<CNewProjectDlg*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QTimer::singleShot(NoticeableDelays::kHangGuard, dialog, &QDialog::reject);
        auto* seriesCombo = dialog->item<QComboBox>(kComboProductSeries);
        seriesCombo->setCurrentIndex(seriesCombo->findText(series));
        auto* modelCombo = dialog->item<QComboBox>(kComboProductModel);
        modelCombo->setCurrentIndex(modelCombo->findText(model));
        dialog->item<QLineEdit>(kEditProjectName)->setText(name);
        qobject_cast<QAbstractButton*>(dialog->control(IDOK))->click();
    });
}

// A frame with recorded boxes and file choosers, and a private folder for project files.
class ProjectCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        clearLatestProject();
    }

    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }

    // Builds a small project through the frame's tree pane, as the new-project command does.
    void buildProject(const QString& model = kCompactModel, const QString& name = QStringLiteral("Pump"))
    {
        NewProjectChoice choice;
        choice.ProjectName = name;
        choice.ModelName = model;
        ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
    }

    // Saves a new project through the save dialog under that file name.
    void saveAs(const QString& file)
    {
        files.QueueAnswer(file);
        frame.OnCommand(kCommandSaveProjectAs);
    }

    // Sends the frame a close request; true when it would close.
    bool requestClose()
    {
        QCloseEvent event;
        QApplication::sendEvent(&frame, &event);
        return event.isAccepted();
    }

    // A setting the user changes: the project name in the file's root.
    void changeSetting() { frame.GetDataCenter()->ProjectName = QStringLiteral("Changed"); }

    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
};

TEST_F(ProjectCommandsTest, NewProjectFromTheDialogHasNoFileAndTheFirstSaveAsksForOne)
{
    answerNewProjectDialog(QStringLiteral("Pump station"), QStringLiteral("ulTEK 2300"), kCompactModel);
    frame.OnCommand(kCommandNewProject);
    ASSERT_FALSE(frame.IsProjectEmpty());
    EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), QStringLiteral("Pump station"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix"));
    EXPECT_TRUE(frame.GetProjectPath().isEmpty());

    const QString file = path("station.pelx");
    files.QueueAnswer(file);
    frame.OnCommand(kCommandSaveProject);
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::Save);
    EXPECT_EQ(files.requests()[0].initialPath, QStringLiteral("Pump station")); // the name is proposed
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), QStringLiteral("station"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [station.pelx]"));
    EXPECT_EQ(latestProject(), file);

    // A second save writes in place, without a dialog.
    changeSetting();
    frame.OnCommand(kCommandSaveProject);
    EXPECT_EQ(files.requests().size(), 1);
    EXPECT_TRUE(readAll(file).contains("Changed"));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(ProjectCommandsTest, CloseAsksOnlyAfterAChangeNoClosesCancelKeeps)
{
    buildProject();
    saveAs(path("a.pelx"));
    EXPECT_TRUE(requestClose()) << "unchanged: closes without a question";
    EXPECT_TRUE(boxes.boxes().isEmpty());

    buildProject();
    saveAs(path("a.pelx"));
    changeSetting();
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(requestClose()) << "Cancel keeps the window";
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].flags & kMessageBoxButtonsMask, MB_YESNOCANCEL);
    EXPECT_FALSE(frame.IsProjectEmpty());

    const QByteArray onDisk = readAll(path("a.pelx"));
    boxes.QueueAnswer(IDNO);
    EXPECT_TRUE(requestClose()) << "No closes";
    EXPECT_EQ(readAll(path("a.pelx")), onDisk) << "No saves nothing";

    // The unchanged test leaves nothing behind in the temporary folder.
    EXPECT_TRUE(QDir(QDir::tempPath()).entryList({QStringLiteral("*.pelx")}, QDir::Files).isEmpty());
}

TEST_F(ProjectCommandsTest, OpenSaveAsAndCtrlS)
{
    buildProject();
    saveAs(path("a.pelx"));
    const QByteArray original = readAll(path("a.pelx"));

    // Open it again into a fresh project.
    files.QueueAnswer(path("a.pelx"));
    frame.OnCommand(kCommandOpenProject);
    ASSERT_FALSE(frame.IsProjectEmpty());
    EXPECT_EQ(frame.GetProjectPath(), path("a.pelx"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [a.pelx]"));
    EXPECT_EQ(latestProject(), path("a.pelx"));
    EXPECT_TRUE(frame.IsProjectUnchanged()) << "open then compare: the same bytes";
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();

    saveAs(path("b.pelx"));
    EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), QStringLiteral("b"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [b.pelx]"));
    EXPECT_EQ(readAll(path("a.pelx")), original);

    changeSetting();
    EXPECT_FALSE(frame.IsProjectUnchanged());
    frame.show();
    frame.activateWindow();
    EXPECT_TRUE(frame.RunSaveShortcut());
    EXPECT_TRUE(frame.IsProjectUnchanged());
    EXPECT_TRUE(readAll(path("b.pelx")).contains("Changed"));
}

// A colleague's file of version 1.9.0 was asked about as one of an older version, and passwords
// whose stored bytes spell UTF-8 were read as that text: "9FE0" came back as "ü" and was saved as
// "A0". Each opens without a question, as stored, and is saved back byte for byte; after a change
// the colleague's installation still opens it as its own.
TEST_F(ProjectCommandsTest, AColleaguesFileOpensAsStoredAndIsSavedBackByteForByte)
{
    using namespace ExchangedProjectFiles;
    QString file;
    for (size_t i = 0; i < kSecretCount; ++i) {
        const SecretsOfFile secrets = SecretsForFile(i);
        file = QDir(folder.path()).filePath(QStringLiteral("colleague%1.pelx").arg(i));
        SCOPED_TRACE(secrets.mail.hex);
        const QByteArray written = ColleaguesFile(file, secrets);
        ASSERT_FALSE(written.isEmpty());
        boxes.Clear();
        files.QueueAnswer(file);
        frame.OnCommand(kCommandOpenProject);
        ASSERT_EQ(frame.GetProjectPath(), file);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
        const CDataCenter& model = *frame.GetDataCenter();
        EXPECT_EQ(model.AlarmMail.Password, QString::fromUtf16(secrets.mail.text));
        ASSERT_EQ(model.SmtpServers.size(), 1u);
        EXPECT_EQ(model.SmtpServers[0].Password, QString::fromUtf16(secrets.smtp.text));
        EXPECT_EQ(model.AlarmSms.PIN, QString::fromUtf16(secrets.pin.text));
        frame.OnCommand(kCommandSaveProject);
        EXPECT_TRUE(readAll(file) == written);
    }
    changeSetting();
    frame.OnCommand(kCommandSaveProject);
    const QByteArray changed = readAll(file);
    EXPECT_TRUE(changed.contains("<Project Result=\"Changed\" ConfigVersion=\"1.9.0\" MaxSlotCount=\"0\">"));
    EXPECT_TRUE(OpensAsCurrent(changed));
}

// An item of places misspelt in a file a person edited moved every later channel one place, and
// the window said nothing. Each list of every kind is edited alone: the window opens the project
// with each item on its place (the others in file order) and says once what it passed over.
TEST_F(ProjectCommandsTest, AnOpenPutsListItemsOnTheirPlacesAndSaysWhatItPassedOver)
{
    using namespace PlacedListFiles;
    CDataCenter built;
    ASSERT_TRUE(BuildProject(built));
    ASSERT_TRUE(built.SaveProject(path("placed.pelx")));
    const QByteArray saved = readAll(path("placed.pelx"));
    for (const Row& row : kRows) {
        for (const ListKind& list : kLists) {
            const std::string label = std::string(row.label) + ": " + list.label;
            const QByteArray edited = Edited(saved, list, row.edit);
            ASSERT_FALSE(edited.isEmpty()) << label;
            ASSERT_TRUE(writeAll(path("edited.pelx"), edited)) << label;
            boxes.Clear();
            files.QueueAnswer(path("edited.pelx"));
            frame.OnCommand(kCommandOpenProject);
            ASSERT_EQ(frame.GetProjectPath(), path("edited.pelx")) << label;
            const QStringList words = ExpectedWords(list, row.edit, saved);
            if (words.isEmpty()) {
                EXPECT_TRUE(boxes.boxes().isEmpty()) << label << ": " << boxes.texts().join(u'|').toStdString();
            } else {
                ASSERT_EQ(boxes.boxes().size(), 1) << label << ": " << boxes.texts().join(u'|').toStdString();
                const QString expected =
                    QStringLiteral("The project file %1 is open; some of its parts were read as each line says:\n")
                        .arg(path("edited.pelx")) +
                    words.join(u'\n');
                EXPECT_EQ(boxes.boxes().front().text, expected) << label;
                EXPECT_EQ(boxes.boxes().front().flags, MB_OK | MB_ICONWARNING) << label;
            }
            saveAs(path("out.pelx"));
            EXPECT_EQ(StoredValues(readAll(path("out.pelx")), list, kChecked), ExpectedValues(list, row)) << label;
        }
    }
}

// The file always ends in ".pelx", so Open lists it, and the project inside is named by all of the
// file name before it: "Reservoir v2.1 final" was written without the extension and named
// "Reservoir v2".
TEST_F(ProjectCommandsTest, SaveAsEndsTheFileInTheProjectExtensionAndNamesTheProjectByTheRest)
{
    const struct {
        const char* typed;
        const char* file;
        const char* projectName;
    } cases[] = {
        {"Plant4100", "Plant4100.pelx", "Plant4100"},
        {"Reservoir v2.1 final", "Reservoir v2.1 final.pelx", "Reservoir v2.1 final"},
        {"Reservoir v2.1 final.pelx", "Reservoir v2.1 final.pelx", "Reservoir v2.1 final"},
        {"Tank 3.PELX", "Tank 3.PELX", "Tank 3"},
        {"notes.txt", "notes.txt.pelx", "notes.txt"},
    };
    buildProject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString file = path(c.file);
        // Removed by someone else, the project's own file would be asked about first.
        if (frame.GetProjectPath() != file)
            QFile::remove(file);
        saveAs(path(c.typed));
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_EQ(frame.GetProjectPath(), file);
        EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), QString::fromUtf8(c.projectName));
        EXPECT_TRUE(readAll(file).contains("<Project Result=\"" + QByteArray(c.projectName) + '"'))
            << readAll(file).left(200).toStdString();
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [%1]").arg(QString::fromUtf8(c.file)));
        EXPECT_EQ(latestProject(), file);
    }
    // Nothing was written under a name without the extension.
    QStringList written = QDir(folder.path()).entryList(QDir::Files);
    written.sort();
    EXPECT_EQ(written, (QStringList{"Plant4100.pelx", "Reservoir v2.1 final.pelx", "Tank 3.PELX", "notes.txt.pelx"}));
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(ProjectCommandsTest, OpenRefusesMissingAndBrokenFilesAndLeavesAnEmptyProject)
{
    buildProject();
    saveAs(path("a.pelx"));
    ASSERT_TRUE(writeAll(path("broken.pelx"), "<Project><Product>"));
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.pelx", "does not exist"},
        {"broken.pelx", "cannot be loaded"},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        files.QueueAnswer(path(c.file));
        frame.OnCommand(kCommandOpenProject);
        EXPECT_TRUE(frame.IsProjectEmpty()) << c.file;
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix")) << c.file;
        ASSERT_EQ(boxes.boxes().size(), 1) << c.file;
        EXPECT_TRUE(boxes.texts()[0].contains(QLatin1String(c.message))) << c.file;
        EXPECT_TRUE(boxes.texts()[0].contains(path(c.file))) << c.file;
        EXPECT_EQ(latestProject(), path("a.pelx")) << c.file;
    }
}

TEST_F(ProjectCommandsTest, FailedSaveKeepsFileTitleAndLatestProject)
{
    buildProject();
    saveAs(path("a.pelx"));
    const QByteArray before = readAll(path("a.pelx"));
    changeSetting();

    // Save as into a folder that does not exist: nothing changes but the message.
    const QString unreachable = path("no/such/folder/c.pelx");
    saveAs(unreachable);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(unreachable));
    EXPECT_EQ(frame.GetProjectPath(), path("a.pelx"));
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [a.pelx]"));
    EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), QStringLiteral("Changed"));
    EXPECT_EQ(latestProject(), path("a.pelx"));
    EXPECT_EQ(readAll(path("a.pelx")), before);
}

TEST_F(ProjectCommandsTest, StartUpOpensCommandLineAndLatestProject)
{
    buildProject();
    saveAs(path("a.pelx"));
    frame.GetDeviceForm()->ClearTree();
    clearLatestProject();

    frame.OnOpenCommandLineProject(path("a.pelx"));
    EXPECT_FALSE(frame.IsProjectEmpty());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [a.pelx]"));
    EXPECT_TRUE(latestProject().isEmpty()) << "the command line does not remember";

    frame.OnOpenCommandLineProject(path("missing.pelx"));
    EXPECT_TRUE(frame.IsProjectEmpty());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].contains(QLatin1String("cannot be loaded")));

    // No latest project: the open dialog comes instead.
    frame.OnOpenLatestProject();
    ASSERT_EQ(files.requests().size(), 2);
    EXPECT_EQ(files.requests().last().kind, FileDialogKind::Open);

    ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                          QLatin1String(kProfileLatestProjectKey), path("a.pelx"), GetProfilePath()));
    frame.OnOpenLatestProject();
    EXPECT_FALSE(frame.IsProjectEmpty());
    EXPECT_EQ(frame.GetProjectPath(), path("a.pelx"));
}

// Every save that writes a project file remembers it, also the save the question asks for, and
// that save proposes the project's name as File > Save does: the next start opens that project.
TEST_F(ProjectCommandsTest, ASaveFromTheQuestionProposesTheNameAndIsOpenedAtTheNextStart)
{
    const struct {
        const char* label;
        std::function<void()> prepare; // leaves a changed project open
        int fileDialogs;
        const char* savedTo;
    } cases[] = {
        {"new project, Yes, then a file", [this] { buildProject(); }, 1, "question.pelx"},
        {"opened from the command line, Yes",
         [this] {
             buildProject();
             saveAs(path("b.pelx"));
             saveAs(path("a.pelx")); // the latest project
             frame.OnOpenCommandLineProject(path("b.pelx"));
             changeSetting();
         },
         0, "b.pelx"},
    };
    for (const auto& c : cases) {
        clearLatestProject();
        c.prepare();
        const qsizetype dialogsBefore = files.requests().size();
        boxes.Clear();
        boxes.QueueAnswer(IDYES);
        files.QueueAnswer(path("question.pelx"));
        EXPECT_TRUE(requestClose()) << c.label;
        ASSERT_EQ(files.requests().size() - dialogsBefore, c.fileDialogs) << c.label;
        if (c.fileDialogs > 0) {
            EXPECT_EQ(files.requests().last().initialPath, QStringLiteral("Pump")) << c.label;
        }
        EXPECT_EQ(latestProject(), path(c.savedTo)) << c.label;

        CMainFrame nextStart;
        nextStart.OnOpenLatestProject();
        EXPECT_EQ(nextStart.GetProjectPath(), path(c.savedTo)) << c.label;
    }
}

// The latest project is gone at start-up: the user is told which, then chooses from its folder.
TEST_F(ProjectCommandsTest, AMissingLatestProjectIsNamedThenTheOpenDialogStartsInItsFolder)
{
    const QString gone = path("gone.pelx");
    ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                          QLatin1String(kProfileLatestProjectKey), gone, GetProfilePath()));
    frame.OnOpenLatestProject();
    EXPECT_EQ(boxes.texts(), QStringList{FormatLangString(CMainFrame::kStringFileMissing, gone)});
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests()[0].kind, FileDialogKind::Open);
    EXPECT_EQ(QDir(files.requests()[0].initialPath), QDir(folder.path()));
    EXPECT_TRUE(frame.IsProjectEmpty());
}

// A pipe would block the open and a device would be read until memory runs out: the File menu,
// the latest-project entry and the command line refuse them at once with the open-failure message.
TEST_F(ProjectCommandsTest, EveryOpenPathRefusesSpecialFilesWithTheOpenFailureMessage)
{
    const QString pipe = path("pipe.pelx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const struct {
        const char* label;
        std::function<void(const QString&)> open;
    } ways[] = {
        {"File menu",
         [this](const QString& file) {
             files.QueueAnswer(file);
             frame.OnCommand(kCommandOpenProject);
         }},
        {"latest project",
         [this](const QString& file) {
             ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                                   QLatin1String(kProfileLatestProjectKey), file, GetProfilePath()));
             frame.OnOpenLatestProject();
         }},
        {"command line", [this](const QString& file) { frame.OnOpenCommandLineProject(file); }},
    };
    for (const auto& way : ways) {
        for (const QString& file : {pipe, QStringLiteral("/dev/zero")}) {
            buildProject();
            boxes.Clear();
            boxes.QueueAnswer(IDNO); // the open may ask to save the project it replaces
            way.open(file);
            EXPECT_TRUE(frame.IsProjectEmpty()) << way.label << " " << file.toStdString();
            // The open's own walk says why, not a look at the name before it.
            const QString said = QStringLiteral("The file %1 cannot be loaded.\nIt is not a regular file (a pipe, a "
                                                "device or a folder), so it was not read.")
                                     .arg(file);
            EXPECT_TRUE(boxes.texts().contains(said)) << way.label << ": " << boxes.texts().join(u'|').toStdString();
        }
    }
}

} // namespace

// A save through the user's own link and "..", plant/lnk/../x.pelx, wrote where the link led
// (plant/deep/x.pelx) but remembered plant/x.pelx: Open Latest Project found another file or none.
// The file written is remembered; a save that cannot be remembered says so in the window.
TEST_F(ProjectCommandsTest, TheLatestProjectIsTheFileWrittenOrTheWindowSaysItIsNot)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("plant/deep/sub")));
    ASSERT_TRUE(QFile::link(QStringLiteral("deep/sub"), path("plant/lnk")));
    const QString written = QFileInfo(path("plant/deep")).canonicalFilePath() + QStringLiteral("/x.pelx");
    clearLatestProject();
    buildProject();
    saveAs(path("plant/lnk/../x.pelx"));
    ASSERT_TRUE(QFile::exists(written));
    EXPECT_EQ(latestProject(), written);
    {
        CMainFrame nextStart;
        nextStart.OnOpenLatestProject();
        EXPECT_EQ(nextStart.GetProjectPath(), written);
        EXPECT_FALSE(nextStart.IsProjectEmpty());
    }

    const QString lineEnd = path("line\nend.pelx");
    saveAs(lineEnd);
    EXPECT_TRUE(QFile::exists(lineEnd));
    EXPECT_EQ(latestProject(), written);
    const QString said =
        lineEnd + QStringLiteral(" is not remembered as the latest project: its path holds a line end.");
    EXPECT_EQ(frame.statusBar()->currentMessage(), said);
    const CListCtrlEx* log = frame.GetLogForm()->list();
    ASSERT_GT(log->GetItemCount(), 0);
    EXPECT_EQ(log->GetItemText(0, 2), said); // the newest line
}

TEST_F(ProjectCommandsTest, SendingAChangedProjectAsksToSaveFirstAndCancelStops)
{
    buildProject();
    saveAs(path("a.pelx"));
    changeSetting();
    boxes.Clear();
    boxes.QueueAnswer(IDCANCEL);
    // No tool dialog may open; should one, it is closed so the failure shows instead of a hang.
    // The closer dies with the test, so it cannot close the next test's dialog.
    QObject closerScope;
    QTimer::singleShot(0, &closerScope, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    frame.OnCommand(kCommandSendConfiguration);
    EXPECT_EQ(boxes.texts(), QStringList{LanguagePack::String(706)});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each dialog of the frame belongs to the frame, so a window manager keeps it in front of the
// frame while its own questions come and go.
TEST_F(ProjectCommandsTest, TheFramesDialogsBelongToTheFrame)
{
    buildProject();
    saveAs(path("a.pelx"));
    const struct {
        const char* label;
        int command;
    } cases[] = {
        {"send configuration", kCommandSendConfiguration}, {"device information", kCommandDeviceInformation},
        {"file transmission", kCommandFileTransmission},   {"preferences", kCommandPreferences},
        {"network interface", kCommandNetworkInterface},   {"new project", kCommandNewProject},
    };
    for (const auto& c : cases) {
        QWidget* owner = nullptr;
        QObject closerScope;
        QTimer::singleShot(0, &closerScope, [&owner] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                owner = dialog->parentWidget();
                dialog->close();
            }
        });
        frame.OnCommand(c.command);
        EXPECT_EQ(owner, &frame) << c.label;
    }
}
