// Every command that saves, with the save's new file swapped the moment it is made: in a team
// folder (0777, not sticky) by the neighbour (nobody), and in the program's private folder by a
// process of the user's own, the only account that can reach it. Each save said it saved, or
// the command went on with what the neighbour put there; now each command reports the failure and
// the user's file, project and answer stay as they were.
#include "CMainFrame.h"

#include "CBatchSave.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CTemplatePlacer.h"
#include "FileBytes.h"
#include "FileSystemCalls.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "ModuleChoice.h"
#include "NewFileSwapper.h"
#include "OtherAccount.h"
#include "PrivateTempFolder.h"
#include "QtTextPrinters.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TextFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCpu15 = QStringLiteral("ulTEK 4100-CPU15-C-T");
const QString kCpu35 = QStringLiteral("ulTEK 4100-CPU35-C-T");
const QString kPower15 = QStringLiteral("ulTEK 4100-PK1-15W-T");
const QString kNeighboursName = QStringLiteral("NEIGHBOUR-WAS-HERE");
constexpr unsigned kStringTagDefinesFailed = 702;
constexpr unsigned kStringDatabaseFailed = 400;

QString folderChanged(const QString& path)
{
    return path + QStringLiteral(" was not saved: another user changed its folder while it was being saved, so the "
                                 "name does not hold what the program wrote. Save it in a folder that only you can "
                                 "change.");
}

class SwappedSaveCallersTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        team = root.filePath(QStringLiteral("team"));
        side = root.filePath(QStringLiteral("side"));
        for (const QString& folder : {team, side}) {
            ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        }
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Plant");
        choice.ModelName = kCpu15;
        choice.SlotCount = 9;
        choice.PowerModule = kPower15;
        ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
        // The neighbour's own project, of the same kind.
        model().ProjectName = kNeighboursName;
        const QString theirs = root.filePath(QStringLiteral("theirs.pelx"));
        ASSERT_TRUE(model().SaveProject(theirs));
        neighboursProject = ReadFileBytes(theirs);
        model().ProjectName = QStringLiteral("Plant");
        projectFile = QDir(team).filePath(QStringLiteral("station.pelx"));
        ASSERT_TRUE(model().SaveProject(projectFile));
        frame.SetProjectTitle(projectFile);
        saved = ReadFileBytes(projectFile);
    }

    CDataCenter& model() { return *frame.GetDataCenter(); }

    QByteArray modelBytes()
    {
        const QString path = root.filePath(QStringLiteral("now.pelx"));
        EXPECT_TRUE(model().SaveProject(path));
        return ReadFileBytes(path);
    }

    QTemporaryDir root;
    QString team;
    QString side;
    QByteArray neighboursProject;
    QString projectFile;
    QByteArray saved;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
};

TEST_F(SwappedSaveCallersTest, EveryCallerOfTheSaveReportsASwappedNewFile)
{
    const std::optional<OtherAccount> nobody = OtherAccount::Nobody();
    if (!nobody)
        GTEST_SKIP() << "the neighbour takes root and the account nobody";
    const QString saveFailed = FormatLangString(CMainFrame::kStringSaveFailed, QStringLiteral("%1"));
    const QString other = QDir(team).filePath(QStringLiteral("other.pelx"));
    const QString tags = QDir(team).filePath(QStringLiteral("tags.h"));
    const QString privateFolder = PrivateTempFolder();
    ASSERT_FALSE(privateFolder.isEmpty());
    // The workbench export has run once: its template is in place, and the database is what the
    // next export replaces. Its folders are the user's, open to the team.
    const QString database = QDir(team).filePath(QStringLiteral("tag_project/tag_project/PrjLibrary.mdb"));
    const QString databaseFolder = QFileInfo(database).path();
    files.QueueAnswer(team);
    boxes.QueueAnswer(IDCANCEL); // no workbench
    frame.OnCommand(kCommandExportISaGRAF);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(databaseFolder).constData(), 0777), 0);
    const QByteArray exported = ReadFileBytes(database);
    const QByteArray neighboursFile = QByteArrayLiteral("the neighbour's file\n");
    const struct {
        const char* label;
        const QString& watched; // the team folder or one below, where the neighbour swaps; else
        bool inPrivateFolder;   // in the program's private folder, where only the user can
        const char* prefix;     // of the swapped file's name
        const QByteArray& swappedIn;
        std::function<void()> run;
        std::function<void()> check;
    } cases[] = {
        {"Save", team, false, ".station.pelx.", neighboursFile,
         [&] {
             model().ProjectName = QStringLiteral("Changed");
             frame.OnCommand(kCommandSaveProject);
         },
         [&] {
             EXPECT_EQ(boxes.texts(), QStringList{saveFailed.arg(projectFile) + u'\n' + folderChanged(projectFile) +
                                                  QStringLiteral("\nThe file on disk was left as it was.")});
         }},
        {"Save As", team, false, ".other.pelx.", neighboursFile,
         [&] {
             files.QueueAnswer(other);
             frame.OnCommand(kCommandSaveProjectAs);
         },
         [&] {
             EXPECT_EQ(boxes.texts(), QStringList{saveFailed.arg(other) + u'\n' + folderChanged(other)});
             EXPECT_FALSE(QFileInfo::exists(other));
             EXPECT_EQ(frame.GetProjectPath(), projectFile);
         }},
        {"batch save", team, false, ".other.pelx.", neighboursFile,
         [&] {
             CBatchSave batch(root.filePath(QStringLiteral("Profile.ini")));
             EXPECT_FALSE(batch.Run({QStringLiteral("-S"), projectFile, other}));
             EXPECT_EQ(batch.ExitCode(), CBatchSave::kExitFailed);
         },
         [&] {
             EXPECT_EQ(boxes.texts(), QStringList{saveFailed.arg(other) + u'\n' + folderChanged(other)});
             EXPECT_FALSE(QFileInfo::exists(other));
         }},
        {"tag defines export", team, false, ".tags.h.", neighboursFile,
         [&] {
             files.QueueAnswer(tags);
             frame.OnCommand(kCommandExportTagDefines);
         },
         [&] {
             EXPECT_EQ(boxes.texts(),
                       QStringList{FormatLangString(kStringTagDefinesFailed, tags) + u'\n' + folderChanged(tags)});
             EXPECT_FALSE(QFileInfo::exists(tags));
         }},
        {"workbench export, the database", databaseFolder, false, ".PrjLibrary.mdb.", neighboursFile,
         [&] {
             files.QueueAnswer(team);
             frame.OnCommand(kCommandExportISaGRAF);
         },
         [&] {
             EXPECT_EQ(boxes.texts(), QStringList{FormatLangString(kStringDatabaseFailed, database) + u'\n' +
                                                  folderChanged(database)});
             EXPECT_EQ(ReadFileBytes(database), exported);
         }},
        // A copy of the file on disk put in its place made the edited project look unchanged.
        {"unchanged test", privateFolder, true, ".unchanged.pelx.", saved,
         [&] {
             model().ProjectName = QStringLiteral("Changed");
             EXPECT_FALSE(frame.IsProjectUnchanged());
         },
         [&] { EXPECT_TRUE(boxes.texts().isEmpty()); }},
        // The neighbour's project was shown, and Save wrote it over the user's file.
        {"Change CPU/Power Module, the reload file", privateFolder, true, ".UpdateCPU.xml.", neighboursProject,
         [&] {
             ModuleChoice wanted;
             wanted.cpuModule = kCpu35;
             wanted.slotCount = 9;
             wanted.powerModule = kPower15;
             EXPECT_FALSE(frame.ChangeModules(wanted));
         },
         [&] {
             ASSERT_EQ(boxes.texts().size(), 2);
             const QString reloadFile = QStringLiteral("/UpdateCPU.xml");
             const QStringList lines = boxes.texts()[0].split(u'\n');
             ASSERT_EQ(lines.size(), 2) << boxes.texts()[0].toStdString();
             EXPECT_TRUE(lines[0].endsWith(reloadFile + QStringLiteral(", so the modules were not changed.")));
             // Swapped by a process of the user's own: no other account is named.
             EXPECT_TRUE(lines[1].endsWith(reloadFile + QStringLiteral(" was not saved: once written, the name did not "
                                                                       "hold what the program wrote; the disk did not "
                                                                       "keep it whole. Save it again, or elsewhere.")))
                 << lines[1].toStdString();
             EXPECT_EQ(boxes.texts()[1], CMainFrame::kChangeModuleFailed.toString());
             EXPECT_EQ(model().GetProjectName(), QStringLiteral("Plant"));
             EXPECT_EQ(model().GetSlotName(0), kCpu15);
             EXPECT_EQ(modelBytes(), saved);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFileBytes(projectFile, saved));
        frame.OnOpenCommandLineProject(projectFile);
        ASSERT_EQ(frame.GetProjectPath(), projectFile);
        boxes.Clear();
        QFile::remove(QDir(side).filePath(QStringLiteral("taken")));
        {
            NewFileSwapper swapper({c.watched}, c.prefix, c.swappedIn, side, c.inPrivateFolder ? std::nullopt : nobody);
            if (!swapper.Started())
                GTEST_SKIP() << "no fanotify: the neighbour cannot be told of a new file in time";
            c.run();
            EXPECT_EQ(swapper.Swaps(), 1);
        }
        c.check();
        EXPECT_EQ(ReadFileBytes(projectFile), saved) << "the user's file as it was";
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(projectFile).constData(), &status), 0);
        EXPECT_EQ(status.st_uid, ::geteuid());
    }
}

// The unchanged test read back the copy it saved: that copy, once finished, swapped by a process
// of the user's own for the file on disk made an edited project look unchanged. It reads nothing
// back now, nor the project's file: the bytes its save wrote are compared with those the open
// read. A colleague's project put at the file's name changes nothing of the answer.
TEST_F(SwappedSaveCallersTest, TheUnchangedTestIsToldFromMemoryNeverFromAFileOnDisk)
{
    const struct {
        const char* label;
        bool edited;
        const QByteArray& onDisk;
    } cases[] = {
        {"edited, the file on disk as it was", true, saved},
        {"not edited, a colleague's project now on disk", false, neighboursProject},
        {"edited, a colleague's project now on disk", true, neighboursProject},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFileBytes(projectFile, saved));
        frame.OnOpenCommandLineProject(projectFile);
        ASSERT_EQ(frame.GetProjectPath(), projectFile);
        ASSERT_TRUE(frame.IsProjectUnchanged()) << "as opened";
        if (c.edited)
            model().ProjectName = QStringLiteral("Changed");
        ASSERT_TRUE(WriteFileBytes(projectFile, c.onDisk));
        boxes.Clear();
        EXPECT_EQ(frame.IsProjectUnchanged(), !c.edited);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(ReadFileBytes(projectFile), c.onDisk) << "the file on disk as it was";
    }
}

// A disk on which another file takes the target's name right after the save's rename (a
// colleague's copy landing at the same moment): the user's file is gone from the name, so the box
// says what happened and never that the file on disk was left as it was.
class TakenOverAfterRename : public FileSystemCalls {
public:
    TakenOverAfterRename(QByteArray target, QByteArray neighbours)
        : target_(std::move(target)), neighbours_(std::move(neighbours))
    {}

    int Rename(int folder, const char* from, const char* to) const override
    {
        const int renamed = FileSystemCalls::Rename(folder, from, to);
        if (renamed == 0 && target_ == to) {
            const int file = ::openat(folder, kLanding, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            const bool written =
                file >= 0 && ::write(file, neighbours_.constData(), neighbours_.size()) == neighbours_.size();
            if (file >= 0)
                ::close(file);
            if (written)
                FileSystemCalls::Rename(folder, kLanding, to);
        }
        return renamed;
    }

private:
    static constexpr const char* kLanding = "landing.tmp";
    QByteArray target_;
    QByteArray neighbours_;
};

TEST_F(SwappedSaveCallersTest, ANameTakenOverAfterTheRenameIsNeverCalledLeftAsItWas)
{
    const QString notHeld = QStringLiteral(" was not saved: once written, the name did not hold what the program "
                                           "wrote; the disk did not keep it whole. Save it again, or elsewhere.");
    const QByteArray neighbours = QByteArrayLiteral("a colleague's copy\n");
    const TakenOverAfterRename disk("station.pelx", neighbours);
    const struct {
        const char* label;
        std::function<void()> run;
    } cases[] = {
        {"Save", [&] { frame.OnCommand(kCommandSaveProject); }},
        {"batch save",
         [&] {
             CBatchSave batch(root.filePath(QStringLiteral("Profile.ini")));
             EXPECT_FALSE(batch.Run({QStringLiteral("-S"), projectFile}));
             EXPECT_EQ(batch.ExitCode(), CBatchSave::kExitFailed);
         }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFileBytes(projectFile, saved));
        frame.OnOpenCommandLineProject(projectFile);
        model().ProjectName = QStringLiteral("Changed");
        boxes.Clear();
        {
            const FileSystemCalls::Scope onTheShare(disk);
            c.run();
        }
        EXPECT_EQ(boxes.texts(), QStringList{projectFile + notHeld}) << c.label;
        EXPECT_EQ(ReadFileBytes(projectFile), neighbours) << c.label << ": what stands at the name now";
    }
}

} // namespace
