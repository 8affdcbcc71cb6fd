// The tag export into the workbench from the program folder as built (and installed): the shipped
// template folder is copied into the chosen folder and its database takes the project's tags.
#include "CMainFrame.h"

#include "CDeviceForm.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "FakeDisk.h"
#include "MainFormIds.h"
#include "OtherAccount.h"
#include "OwnMountNamespace.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <utility>

#include <dlfcn.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// Runs once, just before the next database the program opens: a neighbour's swap that comes after
// every check the export made on the names.
std::function<void()>& beforeNextDatabaseOpen()
{
    static std::function<void()> step;
    return step;
}

// Runs once, just before the next database the program opens, with the name it opens.
std::function<void(const char* name)>& withNextDatabaseName()
{
    static std::function<void(const char*)> step;
    return step;
}

} // namespace

// The database library's open as this test program sees it: the step set above, then the library's
// own open.
extern "C" int sqlite3_open_v2(const char* name, sqlite3** database, int flags, const char* vfs)
{
    using Open = int (*)(const char*, sqlite3**, int, const char*);
    static const auto libraryOpen = reinterpret_cast<Open>(::dlsym(RTLD_NEXT, "sqlite3_open_v2"));
    if (const std::function<void()> step = std::exchange(beforeNextDatabaseOpen(), {}))
        step();
    if (const std::function<void(const char*)> named = std::exchange(withNextDatabaseName(), {}))
        named(name);
    return libraryOpen(name, database, flags, vfs);
}

namespace {

const char* const kDatabase = "tag_project/tag_project/PrjLibrary.mdb";

int countRows(const QString& database, const char* table)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table + ";";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return count;
}

bool execute(const QString& database, const char* sql)
{
    sqlite3* db = nullptr;
    const bool done =
        sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    return done;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class WorkbenchExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(exportFolder.isValid());
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
        ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
        ASSERT_TRUE(frame.IsCommandEnabled(kCommandExportISaGRAF));
    }

    void TearDown() override { SetProgramDirectory(QStringLiteral(PELANDRIX_RUNTIME_DIR)); }

    QString exportedDatabase() const { return QDir(exportFolder.path()).filePath(QLatin1String(kDatabase)); }

    QTemporaryDir exportFolder;
    RecordingFileDialogService chooser;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    CMainFrame frame;
};

TEST_F(WorkbenchExportTest, TheShippedTemplateFolderTakesTheProjectsTags)
{
    ASSERT_TRUE(QFile::exists(QDir(ProgramDirectory()).filePath(QStringLiteral("ISaGRAF_Org/") + kDatabase)));
    chooser.QueueAnswer(exportFolder.path());
    boxes.QueueAnswer(IDCANCEL); // do not start the workbench
    frame.OnCommand(kCommandExportISaGRAF);

    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION) << "only the question to start the workbench";
    EXPECT_GT(countRows(exportedDatabase(), "Symbols"), 0);
    EXPECT_EQ(countRows(exportedDatabase(), "Symbols"), countRows(exportedDatabase(), "[I/O Symbols]"));
    EXPECT_GT(countRows(exportedDatabase(), "[OEM Parameter]"), 0);
}

TEST_F(WorkbenchExportTest, TracesEachStepOfTheExportInOrder)
{
    chooser.QueueAnswer(exportFolder.path());
    boxes.QueueAnswer(IDCANCEL);
    testing::internal::CaptureStderr();
    frame.OnCommand(kCommandExportISaGRAF);
    const QString trace = QString::fromStdString(testing::internal::GetCapturedStderr());

    // Each line is "<stamp> @ <text>"; the export's own steps, in the order they run.
    QStringList steps;
    for (const QString& line : trace.split(u'\n')) {
        const QString text = line.section(QStringLiteral(" @ "), 1);
        if (text.endsWith(QStringLiteral("call new CDatabaseRW")) ||
            text.contains(QStringLiteral("call DeleteZervData")) || text.contains(QStringLiteral("call AddZervData")))
            steps << (text.contains(u':') ? text.section(u' ', 1, -1) : text);
    }
    EXPECT_EQ(steps, QStringList({QStringLiteral("call new CDatabaseRW"), QStringLiteral("call DeleteZervData"),
                                  QStringLiteral("call DeleteZervData()"), QStringLiteral("call AddZervData()")}))
        << trace.toStdString();
}

// What another account put in a shared folder below which the export adds its own folders
// "tag_project/tag_project": a link to the user's earlier export (in a folder others can write, in
// the link owner's team folder, in a project folder of the link owner's own), its own folders with
// a database in them, or its database (0666) in folders of the user's. The export wrote the tags
// through the link into the user's own earlier export or into the neighbour's database, and said
// they were written. It now refuses, names what it met, and both databases keep their bytes; a
// link of the user's own there is followed.
TEST_F(WorkbenchExportTest, BelowTheChosenFolderOnlyTheUsersOwnFoldersAndFilesAreUsed)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "needs root and the account nobody";
    chooser.QueueAnswer(exportFolder.path());
    boxes.QueueAnswer(IDCANCEL);
    frame.OnCommand(kCommandExportISaGRAF);
    ASSERT_EQ(boxes.boxes().size(), 1);
    const QByteArray earlier = fileBytes(exportedDatabase());
    ASSERT_FALSE(earlier.isEmpty());
    const QByteArray neighbours =
        fileBytes(QDir(ProgramDirectory()).filePath(QStringLiteral("ISaGRAF_Org/") + kDatabase));
    ASSERT_FALSE(neighbours.isEmpty());
    const QString owner = QString::fromLocal8Bit(::getpwuid(other->User())->pw_name);
    const QString earlierProject = QDir(exportFolder.path()).filePath(QStringLiteral("tag_project"));
    QTemporaryDir folders;
    ASSERT_TRUE(folders.isValid());

    enum class Plant { Link, TeamFolderLink, LinkInItsFolder, ItsFolders, ItsDatabase, OwnLink, OwnLinkOutward };
    const struct {
        const char* label;
        Plant plant;
        const char* named; // below the shared folder
        const char* said;  // empty: the export goes on
    } cases[] = {
        {"its link in the user's shared folder", Plant::Link, "tag_project",
         " is a link that another user made in a folder others can write"},
        {"its link in its team folder", Plant::TeamFolderLink, "tag_project",
         " is a link that another user made in a folder others can write"},
        {"its link in a project folder of its own", Plant::LinkInItsFolder, "tag_project",
         " belongs to another user, %1; below the chosen folder only your own folders and files are used"},
        {"its folders with its database", Plant::ItsFolders, "tag_project",
         " belongs to another user, %1; below the chosen folder only your own folders and files are used"},
        {"its database in the user's folders", Plant::ItsDatabase, kDatabase,
         " belongs to another user, %1; below the chosen folder only your own folders and files are used"},
        {"the user's own link", Plant::OwnLink, "tag_project", ""},
        // The names the link leads through are its maker's choice: only those the export adds
        // below it must be the user's own (for a user other than root, "/" itself is not).
        {"the user's own link through a folder of another user's", Plant::OwnLinkOutward, "tag_project", ""},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString shared = QDir(folders.path()).filePath(QString::number(++round));
        const auto at = [&shared](const char* name) { return QDir(shared).filePath(QString::fromLatin1(name)); };
        const QString database = at(kDatabase);
        ASSERT_TRUE(other->MakeStickyFolder(shared, c.plant == Plant::TeamFolderLink));
        switch (c.plant) {
        case Plant::Link:
        case Plant::TeamFolderLink:
            ASSERT_TRUE(other->MakeLink(earlierProject, at("tag_project")));
            break;
        case Plant::LinkInItsFolder:
            ASSERT_TRUE(other->MakeOwnFolder(at("tag_project")));
            ASSERT_TRUE(other->MakeLink(QDir(earlierProject).filePath(QStringLiteral("tag_project")),
                                        at("tag_project/tag_project")));
            break;
        case Plant::ItsFolders:
            ASSERT_TRUE(other->MakeOwnFolder(at("tag_project")));
            ASSERT_TRUE(other->MakeOwnFolder(at("tag_project/tag_project")));
            ASSERT_TRUE(other->MakeFile(database, neighbours, 0666));
            break;
        case Plant::ItsDatabase:
            ASSERT_TRUE(QDir().mkpath(at("tag_project/tag_project")));
            ASSERT_EQ(::chmod(QFile::encodeName(at("tag_project/tag_project")).constData(), 0777), 0);
            ASSERT_TRUE(other->MakeFile(database, neighbours, 0666));
            break;
        case Plant::OwnLink:
            ASSERT_TRUE(QFile::link(earlierProject, at("tag_project")));
            break;
        case Plant::OwnLinkOutward: {
            const QString teams = QDir(folders.path()).filePath(QStringLiteral("teams"));
            ASSERT_TRUE(other->MakeStickyFolder(teams, false));
            const QString team = QDir(teams).filePath(QStringLiteral("team"));
            ASSERT_TRUE(other->MakeOwnFolder(team));
            ASSERT_TRUE(QDir().mkpath(QDir(team).filePath(QStringLiteral("mine"))));
            ASSERT_TRUE(QFile::link(QDir(team).filePath(QStringLiteral("mine")), at("tag_project")));
            break;
        }
        }

        boxes.Clear();
        chooser.QueueAnswer(shared);
        boxes.QueueAnswer(IDCANCEL); // do not start the workbench
        frame.OnCommand(kCommandExportISaGRAF);
        ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
        if (*c.said == '\0') {
            EXPECT_EQ(boxes.boxes().back().flags, MB_OKCANCEL | MB_ICONQUESTION)
                << boxes.boxes().back().text.toStdString();
            EXPECT_GT(countRows(database, "Symbols"), 0);
            continue;
        }
        EXPECT_EQ(boxes.boxes().back().flags, MB_OK | MB_ICONERROR);
        EXPECT_EQ(boxes.boxes().back().text.section(u'\n', 0, 0),
                  QStringLiteral("The workbench project could not be copied into %1.").arg(shared));
        EXPECT_TRUE(boxes.boxes().back().text.contains(
            at(c.named) + QString::fromLatin1(c.said).replace(QStringLiteral("%1"), owner)))
            << boxes.boxes().back().text.toStdString();
        EXPECT_EQ(fileBytes(exportedDatabase()), earlier);
        if (c.plant == Plant::ItsFolders || c.plant == Plant::ItsDatabase) {
            EXPECT_EQ(fileBytes(database), neighbours);
        }
    }
}

// A shared folder that every account may write and that is not sticky: the neighbour (nobody) may
// rename the user's folders in it. After the export checked and copied its folders, and before the
// database opens, the neighbour moves the user's earlier export aside and puts folders and a
// database (0666) of its own at the same names. The export wrote the project's tags into the
// neighbour's database and said they were written; now the database is written only through the
// save's rule, which meets the neighbour's folder and names it: neither database changes.
TEST_F(WorkbenchExportTest, FoldersSwappedInAfterTheCheckGetNoneOfTheTags)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "needs root and the account nobody";
    const QString shared = QDir(exportFolder.path()).filePath(QStringLiteral("shared"));
    ASSERT_TRUE(other->MakeStickyFolder(shared, false));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const auto at = [&shared](const char* name) { return QDir(shared).filePath(QString::fromLatin1(name)); };
    chooser.QueueAnswer(shared);
    boxes.QueueAnswer(IDCANCEL); // do not start the workbench
    frame.OnCommand(kCommandExportISaGRAF);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    const QByteArray earlier = fileBytes(at(kDatabase));
    ASSERT_FALSE(earlier.isEmpty());
    const QByteArray neighbours =
        fileBytes(QDir(ProgramDirectory()).filePath(QStringLiteral("ISaGRAF_Org/") + kDatabase));
    ASSERT_NE(neighbours, earlier);

    bool swapped = false;
    beforeNextDatabaseOpen() = [&] {
        const int folder = ::open(QFile::encodeName(shared).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        swapped = other->Run([folder] { return ::renameat(folder, "tag_project", folder, "moved") == 0; }) &&
                  other->MakeOwnFolder(at("tag_project")) && other->MakeOwnFolder(at("tag_project/tag_project")) &&
                  other->MakeFile(at(kDatabase), neighbours, 0666);
        ::close(folder);
    };
    boxes.Clear();
    chooser.QueueAnswer(shared);
    boxes.QueueAnswer(IDCANCEL);
    frame.OnCommand(kCommandExportISaGRAF);

    ASSERT_TRUE(swapped);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONERROR) << boxes.boxes()[0].text.toStdString();
    const QString owner = QString::fromLocal8Bit(::getpwuid(other->User())->pw_name);
    EXPECT_EQ(boxes.boxes()[0].text.toStdString(),
              QStringLiteral("The tags could not be written into the workbench project database %3.\n%1 belongs to "
                             "another user, %2; below the chosen folder only your own folders and files are used, so "
                             "nothing was written.")
                  .arg(at("tag_project"), owner, at("tag_project/tag_project/PrjLibrary.mdb"))
                  .toStdString());
    EXPECT_EQ(fileBytes(at(kDatabase)), neighbours);
    EXPECT_EQ(fileBytes(at("moved/tag_project/PrjLibrary.mdb")), earlier);
}

// On a USB stick (exFAT through its FUSE driver) the export failed: the driver offers no rename
// that keeps a file at the new name and no second name, so no template file could be copied and an
// empty tag_project/tag_project was left; every folder there shows the mount's owner, so a folder
// of the user's own looked like another account's. The export now copies and writes there, the
// first time and again; where a disk with owners lacks those calls, the copy is refused and leaves
// no folder behind.
TEST_F(WorkbenchExportTest, OnAStickWithoutOwnersTheExportIsWrittenAndElsewhereRefusedWithItsReason)
{
    const FakeDisk exfat = FakeDisk::ExfatThroughFuse();
    const FakeDisk noSecondNames({.renamesWithoutReplacing = false, .links = false});
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    const struct {
        const char* label;
        const FakeDisk& disk;
        bool theirFolder; // the mount shows another owner on the folder tag_project
        bool written;
    } cases[] = {
        {"a first export onto the stick", exfat, false, true},
        {"onto a folder the mount shows as another account's", exfat, true, true},
        {"on a disk with owners but without either call", noSecondNames, false, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.theirFolder && !other)
            continue; // another account's folder takes root and the account nobody
        const QString chosen = QDir(exportFolder.path()).filePath(QString::number(++round));
        ASSERT_TRUE(QDir().mkpath(chosen));
        if (c.theirFolder) {
            ASSERT_EQ(::chmod(QFile::encodeName(chosen).constData(), 0777), 0);
            ASSERT_TRUE(other->MakeOwnFolder(QDir(chosen).filePath(QStringLiteral("tag_project"))));
        }
        const FileSystemCalls::Scope disk(c.disk);
        for (const char* time : {"first", "again"}) {
            SCOPED_TRACE(time);
            boxes.Clear();
            chooser.QueueAnswer(chosen);
            boxes.QueueAnswer(IDCANCEL); // do not start the workbench
            frame.OnCommand(kCommandExportISaGRAF);
            ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
            const QString database = QDir(chosen).filePath(QLatin1String(kDatabase));
            if (c.written) {
                EXPECT_EQ(boxes.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION) << boxes.boxes()[0].text.toStdString();
                EXPECT_GT(countRows(database, "Symbols"), 0);
            } else {
                EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONERROR);
                EXPECT_EQ(boxes.boxes()[0].text,
                          QStringLiteral("The workbench project could not be copied into %1.\nThis disk can put a "
                                         "file at a name only by replacing what is there (it makes no second name "
                                         "for a file), so a file that another user puts there meanwhile could be "
                                         "lost; nothing was written.\nThe folders and files this export made were "
                                         "removed.")
                              .arg(chosen));
                EXPECT_FALSE(QFileInfo::exists(QDir(chosen).filePath(QStringLiteral("tag_project"))))
                    << "no folder made for the copy is left behind";
            }
        }
    }
}

TEST_F(WorkbenchExportTest, AProgramFolderWithoutTheTemplateFolderIsReported)
{
    QTemporaryDir emptyProgramFolder;
    SetProgramDirectory(emptyProgramFolder.path());
    chooser.QueueAnswer(exportFolder.path());
    frame.OnCommand(kCommandExportISaGRAF);

    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONERROR);
}

// The second step fails after the first succeeded: the earlier rows are removed and the new
// symbols written, then the device parameters are refused. The user is told the tags were not
// written, and the database holds the earlier export byte for byte.
TEST_F(WorkbenchExportTest, AnExportFailingAtTheDeviceParametersReportsItAndKeepsTheEarlierExport)
{
    chooser.QueueAnswer(exportFolder.path());
    boxes.QueueAnswer(IDCANCEL);
    frame.OnCommand(kCommandExportISaGRAF);
    ASSERT_EQ(boxes.boxes().size(), 1);
    ASSERT_GT(countRows(exportedDatabase(), "[Instance of Oem Parameters]"), 0);
    ASSERT_TRUE(execute(exportedDatabase(), "CREATE TRIGGER refuse BEFORE INSERT ON [Instance of Oem Parameters]"
                                            " BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;"));
    const QByteArray before = fileBytes(exportedDatabase());

    chooser.QueueAnswer(exportFolder.path());
    frame.OnCommand(kCommandExportISaGRAF);

    ASSERT_EQ(boxes.boxes().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.boxes()[1].text,
              QStringLiteral("The tags could not be written into the workbench project database %1.\n"
                             "The workbench database could not be changed: refused for the test")
                  .arg(exportedDatabase()));
    EXPECT_EQ(boxes.boxes()[1].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(fileBytes(exportedDatabase()), before);
}

// On an SFTP share (sshfs) the export into a new folder failed: the database was linked into place
// (no rename without replacing), and the share gave the name another inode number than the file
// written, which was taken for another user's change; the untagged database was left behind. The
// export is written, and nobody is accused.
TEST_F(WorkbenchExportTest, OnAShareWithInodeNumbersPerLookupTheExportIsWritten)
{
    const FakeDisk sftp({.label = "SFTP", .renamesWithoutReplacing = false, .stableInodes = false});
    const QString chosen = QDir(exportFolder.path()).filePath(QStringLiteral("wb"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    const FileSystemCalls::Scope disk(sftp);
    chooser.QueueAnswer(chosen);
    boxes.QueueAnswer(IDCANCEL);
    frame.OnCommand(kCommandExportISaGRAF);
    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION) << boxes.boxes()[0].text.toStdString();
    const QString database = QDir(chosen).filePath(QLatin1String(kDatabase));
    EXPECT_GT(countRows(database, "Symbols"), 0);
    EXPECT_EQ(QDir(QFileInfo(database).path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
              QStringList{});
}

// An export into a new folder whose database step fails takes away all it made: no untagged
// database (which the next export would have kept), no folder; the box gives the database's words.
TEST_F(WorkbenchExportTest, AFailedExportLeavesNothingItMadeAndSaysWhy)
{
    const QString chosen = QDir(exportFolder.path()).filePath(QStringLiteral("wb"));
    ASSERT_TRUE(QDir().mkpath(chosen));
    withNextDatabaseName() = [](const char* name) {
        ASSERT_TRUE(execute(QFile::decodeName(name), "CREATE TRIGGER refuse BEFORE INSERT ON [Symbols]"
                                                     " BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;"));
    };
    chooser.QueueAnswer(chosen);
    frame.OnCommand(kCommandExportISaGRAF);

    ASSERT_EQ(boxes.boxes().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("The tags could not be written into the workbench project database %1.\n"
                             "The workbench database could not be changed: refused for the test\n"
                             "The folders and files this export made were removed.")
                  .arg(QDir(chosen).filePath(QLatin1String(kDatabase))));
    EXPECT_EQ(QDir(chosen).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});

    // Nothing stands in the way of the next export.
    boxes.Clear();
    chooser.QueueAnswer(chosen);
    boxes.QueueAnswer(IDCANCEL);
    frame.OnCommand(kCommandExportISaGRAF);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OKCANCEL | MB_ICONQUESTION) << boxes.boxes()[0].text.toStdString();
    EXPECT_GT(countRows(QDir(chosen).filePath(QLatin1String(kDatabase)), "Symbols"), 0);
}

// The share the export went to goes away while the tags are written (its client ended): the
// database's save finds the bare mount point, writes nothing there, and says the chosen folder
// cannot be reached.
TEST_F(WorkbenchExportTest, AShareGoneDuringTheExportGetsNothingAtItsMountPoint)
{
    const QString share = QDir(exportFolder.path()).filePath(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(share));
    const QString report = RunInOwnMountNamespace([&] {
        if (!MountTmpfs(share))
            return kNoMountNamespace;
        beforeNextDatabaseOpen() = [&share] { UnmountGone(share); };
        chooser.QueueAnswer(share);
        frame.OnCommand(kCommandExportISaGRAF);
        const QStringList left =
            QDir(share).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        return boxes.texts().join(u'|') + QStringLiteral("\n====\n") + left.join(u' ');
    });
    if (report == kNoMountNamespace)
        GTEST_SKIP() << report.toStdString();
    const QStringList lines = report.split(u'\n');
    ASSERT_GE(lines.size(), 4) << report.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("The folder %1 cannot be reached: its name now leads to another disk (the share "
                                       "or disk it was on is gone, or another is mounted there). Nothing was "
                                       "written, there or elsewhere; save again once it is back, or save elsewhere.")
                            .arg(share))
        << report.toStdString();
    EXPECT_TRUE(report.endsWith(QStringLiteral("\n====\n"))) << "the mount point stays empty: " << report.toStdString();
}

} // namespace
