// The main window without a usable DefaultSettings.ini beside the program: every open, the new
// project and the saves are refused with a box that names the file and what is wrong with it, and
// the project that is open stays as it was, on screen and on disk.
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "FileBytes.h"
#include "IniFile.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "ProfileKeys.h"
#include "QtTextPrinters.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString runtimePath(const char* name)
{
    return QDir(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)).filePath(QString::fromLatin1(name));
}

QString latestProject()
{
    return GetPrivateProfileString(QLatin1String(kProfilePreferenceSection), QLatin1String(kProfileLatestProjectKey),
                                   QString(), GetProfilePath());
}

// A program folder of the test's: the shipped templates and language pack, and a
// DefaultSettings.ini the test takes away or spoils.
class DefaultSettingsRefusalTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"RES", "Lang"})
            ASSERT_TRUE(QFile::link(runtimePath(name), program.PathOf(QString::fromLatin1(name))));
        ASSERT_TRUE(QFile::copy(runtimePath("DefaultSettings.ini"), settingsPath()));
        SetProgramDirectory(program.FolderPath());
        QFile::remove(GetProfilePath());

        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("pump");
        choice.ModelName = QStringLiteral("ulTEK 4200-2-C-T");
        ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
        files.QueueAnswer(project("pump.pelx"));
        frame.OnCommand(kCommandSaveProjectAs);
        ASSERT_EQ(frame.GetProjectPath(), project("pump.pelx"));
        // A second project to open, written while the file was there.
        ASSERT_TRUE(frame.GetDataCenter()->SaveProject(project("other.pelx")));
        pumpBytes = ReadFileBytes(project("pump.pelx"));
        ASSERT_FALSE(pumpBytes.isEmpty());
        ASSERT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
    }

    void TearDown() override { SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)); }

    QString settingsPath() const { return program.PathOf(QStringLiteral("DefaultSettings.ini")); }
    QString project(const char* name) const { return projects.PathOf(QString::fromLatin1(name)); }

    enum class Spoil { Missing, Folder, Empty, RandomBytes };
    struct SpoiledFile {
        const char* label;
        Spoil spoil;
        const char* said;
    };
    static constexpr SpoiledFile kSpoiledFiles[] = {
        {"missing", Spoil::Missing, "is missing"},
        {"a folder in its place", Spoil::Folder, "is not a regular file"},
        {"empty", Spoil::Empty, "holds no settings"},
        {"random bytes", Spoil::RandomBytes, "is not a settings file"},
    };

    void spoil(Spoil how)
    {
        QFile::remove(settingsPath());
        QDir(settingsPath()).removeRecursively();
        switch (how) {
        case Spoil::Missing:
            break;
        case Spoil::Folder:
            ASSERT_TRUE(QDir().mkdir(settingsPath()));
            break;
        case Spoil::Empty:
            ASSERT_TRUE(WriteFileBytes(settingsPath(), QByteArray()));
            break;
        case Spoil::RandomBytes:
            ASSERT_TRUE(WriteFileBytes(settingsPath(), QByteArray::fromHex("8f0312e7c4a9005b7e19d2f6a3b84c61"
                                                                           "0ce57d9a3f21b6c8e4507a1d93f62eb5")));
            break;
        }
    }

    // The one box of the refusal: an error that names the file and what is wrong with it.
    void expectRefusal(const char* begins, const char* said) const
    {
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
        const QString text = boxes.texts()[0];
        EXPECT_TRUE(text.startsWith(QString::fromLatin1(begins))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("the program's settings file ") + settingsPath() + u' ' +
                                  QString::fromLatin1(said)))
            << text.toStdString();
        EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONERROR);
    }

    // The project of before: its file, title, model and bytes on disk.
    void expectPumpStillOpen() const
    {
        EXPECT_EQ(frame.GetProjectPath(), project("pump.pelx"));
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Pelandrix - [pump.pelx]"));
        EXPECT_FALSE(frame.IsProjectEmpty());
        EXPECT_EQ(frame.GetDataCenter()->GetSlotName(0), QStringLiteral("ulTEK 4200-2-C-T"));
        EXPECT_EQ(ReadFileBytes(project("pump.pelx")), pumpBytes);
    }

    TestFolder program;
    TestFolder projects;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
    QByteArray pumpBytes;
};

// Opening damaged the project it read: the tag quantities, data types and status tags came out
// different and resource elements were left out, with "opened" said. No open takes place now;
// nothing is asked or chosen first, and the project that was open stays.
TEST_F(DefaultSettingsRefusalTest, EveryOpenIsRefusedAndTheOpenProjectStays)
{
    const struct {
        const char* label;
        std::function<void()> open;
    } ways[] = {
        {"File menu",
         [this] {
             files.QueueAnswer(project("other.pelx"));
             frame.OnCommand(kCommandOpenProject);
         }},
        {"latest project", [this] { frame.OnOpenLatestProject(); }},
        {"command line", [this] { frame.OnOpenCommandLineProject(project("other.pelx")); }},
    };
    // The latest project is the other one: an open of it would be remembered anew.
    ASSERT_TRUE(WritePrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                          QLatin1String(kProfileLatestProjectKey), project("other.pelx"),
                                          GetProfilePath()));
    for (const SpoiledFile& file : kSpoiledFiles) {
        spoil(file.spoil);
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(way.label) + ", defaults " + file.label);
            boxes.Clear();
            const qsizetype choices = files.requests().size();
            way.open();
            expectRefusal("No project was opened:", file.said);
            expectPumpStillOpen();
            EXPECT_EQ(files.requests().size(), choices) << "no file was chosen for nothing";
            EXPECT_EQ(latestProject(), project("other.pelx"));
        }
    }
}

// A save wrote the project with its resource elements left out; a new project was built with
// different status tags. Both are refused now and the file on disk keeps its bytes.
TEST_F(DefaultSettingsRefusalTest, SavesAndTheNewProjectAreRefusedAndChangeNothing)
{
    frame.GetDataCenter()->ProjectName = QStringLiteral("Changed");
    const struct {
        const char* label;
        std::function<void()> run;
        const char* begins;
    } commands[] = {
        {"Ctrl+S", [this] { frame.OnCommand(kCommandSaveProject); }, "The project "},
        {"Save As",
         [this] {
             files.QueueAnswer(project("pump.pelx"));
             frame.OnCommand(kCommandSaveProjectAs);
         },
         "The project "},
        {"New Project", [this] { frame.OnCommand(kCommandNewProject); }, "No new project was made:"},
    };
    for (const SpoiledFile& file : kSpoiledFiles) {
        spoil(file.spoil);
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(command.label) + ", defaults " + file.label);
            boxes.Clear();
            // A dialog that comes up (the new-project dialog) is closed and noted.
            bool dialogShown = false;
            QTimer dialogCloser;
            QObject::connect(&dialogCloser, &QTimer::timeout, [&] {
                if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    dialogShown = true;
                    dialog->reject();
                }
            });
            dialogCloser.start(0);
            command.run();
            dialogCloser.stop();
            EXPECT_FALSE(dialogShown);
            expectRefusal(command.begins, file.said);
            if (boxes.texts().size() == 1 && QLatin1String(command.begins) == QLatin1String("The project ")) {
                EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("The project ") + project("pump.pelx") +
                                                        QStringLiteral(" was not saved:")));
            }
            EXPECT_EQ(frame.GetProjectPath(), project("pump.pelx"));
            EXPECT_EQ(frame.GetDataCenter()->GetProjectName(), QStringLiteral("Changed"));
            EXPECT_EQ(ReadFileBytes(project("pump.pelx")), pumpBytes);
        }
    }
}

} // namespace
