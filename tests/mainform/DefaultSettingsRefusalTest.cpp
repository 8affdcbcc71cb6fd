// The main window without a usable DefaultSettings.ini beside the program: every open, the new
// project and the saves are refused with a box that names the file and what is wrong with it, and
// the project that is open stays as it was, on screen and on disk. And the batch save of the real
// program with a cut or foreign settings file, and with the shipped one in other line ends.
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
#include "SanitizerSlowdown.h"
#include "ScopedMessageBoxService.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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

    enum class Spoil { Missing, Folder, Empty, RandomBytes, CutShort };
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
        {"cut after 30 lines", Spoil::CutShort,
         R"(lacks the setting "ServiceAlarmMailResourceID" in section [AlarmMail])"},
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
        case Spoil::CutShort: {
            QByteArrayList lines = ReadFileBytes(runtimePath("DefaultSettings.ini")).split('\n');
            lines.resize(30);
            ASSERT_TRUE(WriteFileBytes(settingsPath(), lines.join('\n') + '\n'));
            break;
        }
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

// A copy of the program folder, run as its own process with its user folders in the test's
// folder: the executable finds the DefaultSettings.ini the test puts beside it, as an installed
// program does. The input is the sample project, which the program writes back byte for byte.
class DefaultSettingsBatchSaveTest : public testing::Test {
protected:
    static constexpr int kRunTimeoutMs = SanitizerSlowdown::Scaled(20000);
    static constexpr int kExitRefused = 2;

    void SetUp() override
    {
        ASSERT_TRUE(QDir(home.FolderPath()).mkdir(QStringLiteral("program")));
        const QDir runtime(QString::fromUtf8(PELANDRIX_RUNTIME_DIR));
        for (const QString& name : runtime.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(runtime.filePath(name), programFile(name))) << name.toStdString();
        for (const QString& name : runtime.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::link(runtime.filePath(name), programFile(name))) << name.toStdString();
        shipped = ReadFileBytes(settingsPath());
        ASSERT_FALSE(shipped.isEmpty());
        sample = ReadFileBytes(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT));
        ASSERT_FALSE(sample.isEmpty());
        ASSERT_TRUE(WriteFileBytes(input(), sample));
    }

    QString programFile(const QString& name) const { return home.PathOf(QStringLiteral("program/") + name); }
    QString settingsPath() const { return programFile(QStringLiteral("DefaultSettings.ini")); }
    QString input() const { return home.PathOf(QStringLiteral("pump.pelx")); }
    QString output() const { return home.PathOf(QStringLiteral("out.pelx")); }

    struct Run {
        bool finished = false;
        int exitCode = -1;
        QByteArray errors;
    };

    // pelandrix -S pump.pelx out.pelx with this DefaultSettings.ini beside the program.
    Run saveWith(const QByteArray& settings)
    {
        EXPECT_TRUE(WriteFileBytes(settingsPath(), settings));
        QFile::remove(output());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.FolderPath());
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(variable), home.PathOf(QString::fromLatin1(variable)));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(programFile(QStringLiteral("pelandrix")), {QStringLiteral("-S"), input(), output()});
        Run run;
        run.finished = process.waitForFinished(kRunTimeoutMs);
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.errors = process.readAllStandardError();
        return run;
    }

    TestFolder home;
    QByteArray shipped;
    QByteArray sample;
};

// A settings file holding one key, the shipped file's first 30 lines or first 7,000 bytes (an
// interrupted copy), or another program file of INI form passed the check: the save exited 0 and
// wrote the project with every DIO and system-register resource element left out, the tag
// quantities and a Modbus tag set's data type changed. Now nothing is written, the run fails with
// code 2, and stderr names the file and the first setting it lacks.
TEST_F(DefaultSettingsBatchSaveTest, ACutOrForeignSettingsFileIsRefusedByTheSettingItLacks)
{
    const Run intact = saveWith(shipped);
    ASSERT_TRUE(intact.finished);
    ASSERT_EQ(intact.exitCode, 0) << intact.errors.toStdString();
    ASSERT_TRUE(ReadFileBytes(output()) == QByteArray(sample).replace(R"(Result="pump-station")", R"(Result="out")"))
        << "the sample is written back under its new name";

    QByteArrayList firstLines = shipped.split('\n');
    firstLines.resize(30);
    const struct {
        const char* label;
        QByteArray settings;
        const char* lacks;
    } cases[] = {
        {"one key", "[General]\na=b\n", R"(lacks the setting "ServiceAlarmMailResourceID" in section [AlarmMail])"},
        {"the first 30 lines", firstLines.join('\n') + '\n',
         R"(lacks the setting "ServiceAlarmMailResourceID" in section [AlarmMail])"},
        {"the first 7,000 bytes", shipped.left(7000), R"(lacks the setting "abbreviation" in section [DI])"},
        {"the program's Profile.ini",
         "[Preference]\nShowSplash=0\nCfgDisplayType=1\nTagListDisplayType=0\nLatestProject=/plant/pump.pelx\n"
         "[ConfirmDelete]\nDontAskStatus=1\n[General]\nNetworkInterface=eth0\n",
         R"(lacks the setting "ServiceAlarmMailResourceID" in section [AlarmMail])"},
        {"the shipped file without its DIO list",
         QByteArray(shipped).replace("abbreviation=Val,DIOCntVal,", "; abbreviation=Val,DIOCntVal,"),
         R"(lacks the setting "abbreviation" in section [DIO])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.settings, shipped);
        const Run refused = saveWith(c.settings);
        ASSERT_TRUE(refused.finished);
        EXPECT_EQ(refused.exitCode, kExitRefused);
        EXPECT_FALSE(QFile::exists(output()));
        EXPECT_EQ(ReadFileBytes(input()), sample);
        const QByteArray named = settingsPath().toUtf8() + ' ' + c.lacks + '.';
        EXPECT_TRUE(refused.errors.contains(named)) << refused.errors.toStdString();
    }
}

// The program's INI reader reads the shipped file exactly with a Ctrl+Z at its end, a form feed in
// a comment and in any line ends, but the check refused the first three as "not a settings file" or
// "holds no settings". Each is taken now, and the project written is the one the plain file gives.
TEST_F(DefaultSettingsBatchSaveTest, TheShippedFileInAnyFormTheReaderReadsGivesTheSameProject)
{
    const Run plain = saveWith(shipped);
    ASSERT_TRUE(plain.finished);
    ASSERT_EQ(plain.exitCode, 0) << plain.errors.toStdString();
    const QByteArray expected = ReadFileBytes(output());
    ASSERT_TRUE(expected.contains("<ResID_DIOCntVal")) << "the DIO resource elements are written";
    ASSERT_TRUE(expected.contains("<CpuLoad")) << "the system-register resource elements are written";

    const QByteArray firstComment = "; Service settings records:";
    ASSERT_TRUE(shipped.contains(firstComment));
    const struct {
        const char* label;
        QByteArray settings;
    } cases[] = {
        {"a Ctrl+Z at the end", shipped + "\x1A"},
        {"a form feed in a comment", QByteArray(shipped).replace(firstComment, "; Service\fsettings records:")},
        {"CR line ends", QByteArray(shipped).replace('\n', '\r')},
        {"CR LF line ends", QByteArray(shipped).replace("\n", "\r\n")},
        {"a byte-order mark", "\xEF\xBB\xBF" + shipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Run saved = saveWith(c.settings);
        ASSERT_TRUE(saved.finished);
        EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
        EXPECT_TRUE(ReadFileBytes(output()) == expected) << "the project written differs";
    }
}

} // namespace
