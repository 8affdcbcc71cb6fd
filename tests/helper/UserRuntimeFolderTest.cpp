// The program's own runtime folder: made private, and refused when anything else stands at its
// name (a link, a file, a folder others may enter, one of another account's).
#include "UserRuntimeFolder.h"

#include "OtherAccount.h"
#include "PrivateFolder.h"
#include "PrivatePlace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

TEST(UserRuntimeFolderTest, APrivateFolderIsMadeOrTakenOnlyWhenItIsThisUsersAlone)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const passwd* nobody = ::getpwnam("nobody");
    const bool asRoot = ::geteuid() == 0 && nobody;
    const struct {
        const char* label;
        std::function<bool(const QString&)> before; // what stands at the name first
        bool taken;
    } cases[] = {
        {"nothing: made", [](const QString&) { return true; }, true},
        {"own folder 0700", [](const QString& p) { return ::mkdir(encoded(p).constData(), 0700) == 0; }, true},
        {"own folder 0750",
         [](const QString& p) {
             return ::mkdir(encoded(p).constData(), 0700) == 0 && ::chmod(encoded(p).constData(), 0750) == 0;
         },
         false},
        {"own folder 0701",
         [](const QString& p) {
             return ::mkdir(encoded(p).constData(), 0700) == 0 && ::chmod(encoded(p).constData(), 0701) == 0;
         },
         false},
        {"link to an own private folder",
         [](const QString& p) {
             const QString target = p + QStringLiteral("-target");
             return ::mkdir(encoded(target).constData(), 0700) == 0 &&
                    ::symlink(encoded(target).constData(), encoded(p).constData()) == 0;
         },
         false},
        {"a file",
         [](const QString& p) {
             QFile file(p);
             return file.open(QIODevice::WriteOnly);
         },
         false},
        {"another account's folder",
         [&](const QString& p) {
             return asRoot && ::mkdir(encoded(p).constData(), 0700) == 0 &&
                    ::chown(encoded(p).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
         },
         false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = QDir(parent.path()).filePath(QStringLiteral("runtime-%1").arg(index++));
        if (!c.before(path)) {
            EXPECT_STREQ(c.label, "another account's folder") << "could not set up";
            continue; // another account's folder takes root
        }
        EXPECT_EQ(MakePrivateFolder(path), c.taken);
        if (c.taken) {
            struct stat status {};
            ASSERT_EQ(::lstat(encoded(path).constData(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            EXPECT_EQ(status.st_uid, ::geteuid());
        }
    }
}

// All the children wrote on the pipe, once they closed it; the pipe is closed.
QByteArray readToTheEnd(int pipe)
{
    QByteArray read;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipe, buffer, sizeof buffer)) > 0)
        read.append(buffer, static_cast<qsizetype>(got));
    ::close(pipe);
    return read;
}

QString readRecord(const QString& path)
{
    QFile record(path);
    return record.open(QIODevice::ReadOnly) ? QFile::decodeName(record.readAll().trimmed()) : QString();
}

bool writeRecord(const QString& path, const QByteArray& text)
{
    QFile record(path);
    return record.open(QIODevice::WriteOnly | QIODevice::Truncate) && record.write(text) == text.size();
}

bool isPrivateFolder(const QString& path)
{
    struct stat status {};
    return ::lstat(encoded(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

// The recorded folder is taken only while it is this user's alone; anything else the record
// names is replaced by a new folder of a random name, which the record then names.
TEST(UserRuntimeFolderTest, TheRecordedFolderIsKeptOnlyWhileItIsThisUsersAlone)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString record = QDir(parent.path()).filePath(QStringLiteral("RuntimeFolder-host"));
    const QString own = QDir(parent.path()).filePath(QStringLiteral("own"));
    ASSERT_EQ(::mkdir(encoded(own).constData(), 0700), 0);
    const QString open = QDir(parent.path()).filePath(QStringLiteral("open"));
    ASSERT_EQ(::mkdir(encoded(open).constData(), 0700), 0);
    ASSERT_EQ(::chmod(encoded(open).constData(), 0777), 0);
    const QString link = QDir(parent.path()).filePath(QStringLiteral("link"));
    ASSERT_EQ(::symlink(encoded(own).constData(), encoded(link).constData()), 0);
    const passwd* nobody = ::getpwnam("nobody");
    const QString others = QDir(parent.path()).filePath(QStringLiteral("others"));
    const bool othersMade = ::geteuid() == 0 && nobody && ::mkdir(encoded(others).constData(), 0700) == 0 &&
                            ::chown(encoded(others).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
    const struct {
        const char* label;
        QByteArray recorded;
        bool kept;
    } cases[] = {
        {"no record", QByteArray(), false},
        {"the user's own folder, 0700", encoded(own) + '\n', true},
        {"a folder others may write", encoded(open), false},
        {"a link to the user's own folder", encoded(link), false},
        {"a relative path", "own", false},
        {"a missing folder", encoded(own) + "-gone", false},
        {"another account's folder", encoded(others), false},
    };
    std::set<QString> made;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.recorded == encoded(others) && !othersMade)
            continue; // another account's folder takes root
        QFile::remove(record);
        if (!c.recorded.isEmpty())
            ASSERT_TRUE(writeRecord(record, c.recorded));
        const QString folder = RecordedRuntimeFolder(record);
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_EQ(readRecord(record), folder);
        if (c.kept) {
            EXPECT_EQ(folder, own);
            continue;
        }
        EXPECT_TRUE(isPrivateFolder(folder));
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("pelandrix-%1-").arg(::geteuid())));
        EXPECT_TRUE(made.insert(folder).second) << "a name made before";
        EXPECT_EQ(RecordedRuntimeFolder(record), folder) << "the next start takes it";
    }
    for (const QString& folder : made)
        QDir(folder).removeRecursively();
}

// Starts at the same moment each made a folder of their own and listened there, so they never
// found each other. They all get the one recorded folder.
TEST(UserRuntimeFolderTest, StartsAtTheSameMomentGetTheSameFolder)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QString record = QDir(parent.path()).filePath(QStringLiteral("RuntimeFolder-host"));
    constexpr int kStarts = 8;
    int results[2];
    ASSERT_EQ(::pipe(results), 0);
    std::vector<pid_t> starts;
    for (int i = 0; i < kStarts; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(results[0]);
            const QByteArray line = encoded(RecordedRuntimeFolder(record)) + '\n';
            static_cast<void>(::write(results[1], line.constData(), static_cast<size_t>(line.size())));
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        starts.push_back(child);
    }
    ::close(results[1]);
    const QByteArray answers = readToTheEnd(results[0]);
    for (const pid_t start : starts)
        ::waitpid(start, nullptr, 0);
    const QByteArrayList answered = answers.trimmed().split('\n');
    ASSERT_EQ(answered.size(), kStarts);
    const std::set<QByteArray> folders(answered.begin(), answered.end());
    EXPECT_EQ(folders.size(), 1u) << answers.toStdString();
    EXPECT_EQ(encoded(readRecord(record)), *folders.begin());
    for (const QByteArray& folder : folders)
        QDir(QFile::decodeName(folder)).removeRecursively();
}

// What a start with the environment changes made of the record, in a forked child (the private
// place is chosen once per run).
QString recordedInChild(const QString& record, const std::function<void()>& environment)
{
    int result[2];
    if (::pipe(result) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        environment();
        const QByteArray line = encoded(RecordedRuntimeFolder(record));
        static_cast<void>(::write(result[1], line.constData(), static_cast<size_t>(line.size())));
        ::_exit(0);
    }
    ::close(result[1]);
    const QByteArray answer = readToTheEnd(result[0]);
    ::waitpid(child, nullptr, 0);
    return QFile::decodeName(answer);
}

// With TMPDIR a team folder others may write (or a sticky one another account owns), the runtime
// folder was made there and a neighbour renamed it away: the next start opened a second window.
// It is made only in a place where no other account can rename entries, and the neighbour's
// rename fails.
TEST(UserRuntimeFolderTest, TheRuntimeFolderIsNeverMadeWhereAnotherAccountCanRenameIt)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const std::optional<OtherAccount> nobody = OtherAccount::Nobody();
    const struct {
        const char* label;
        bool ownedByTheNeighbour; // sticky and the neighbour's, else 0777 and not sticky
    } cases[] = {
        {"a team folder 0777, not sticky", false},
        {"a sticky folder of the neighbour's", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.ownedByTheNeighbour && !nobody)
            continue; // another account's folder takes root
        const QString team = QDir(parent.path()).filePath(QStringLiteral("team-%1").arg(index));
        const QString record = QDir(parent.path()).filePath(QStringLiteral("RuntimeFolder-%1").arg(index++));
        if (c.ownedByTheNeighbour) {
            ASSERT_TRUE(nobody->MakeStickyFolder(team, true));
        } else {
            ASSERT_EQ(::mkdir(encoded(team).constData(), 0700), 0);
            ASSERT_EQ(::chmod(encoded(team).constData(), 0777), 0);
        }
        const QString folder = recordedInChild(record, [&] {
            ::setenv("TMPDIR", encoded(team).constData(), 1);
            ::unsetenv("XDG_RUNTIME_DIR");
        });
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_FALSE(folder.startsWith(team)) << folder.toStdString();
        EXPECT_TRUE(QDir(team).isEmpty());
        EXPECT_TRUE(isPrivateFolder(folder));
        EXPECT_TRUE(PrivatePlace::Unsafety(QFileInfo(folder).path()).isEmpty());
        if (nobody) {
            const QByteArray from = encoded(folder);
            const QByteArray to = encoded(team + QStringLiteral("/stolen"));
            EXPECT_FALSE(nobody->Run([&] { return ::rename(from.constData(), to.constData()) == 0; }));
        }
        EXPECT_EQ(readRecord(record), folder);
        QDir(folder).removeRecursively();
    }
}

// A start that refused the recorded folder made a new one and left the old for ever. A refused
// folder that a run made is removed; a folder that only has such a name is left as it is.
TEST(UserRuntimeFolderTest, ARefusedRecordedFolderIsRemovedOnlyWhenARunMadeIt)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // Its place was opened to others after the folder was made there.
    const QString opened = QDir(parent.path()).filePath(QStringLiteral("opened"));
    ASSERT_EQ(::mkdir(encoded(opened).constData(), 0700), 0);
    const QByteArray prefix = "pelandrix-" + QByteArray::number(::geteuid()) + '-';
    const int openedFolder = ::open(encoded(opened).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(openedFolder, 0);
    const struct {
        const char* label;
        bool marked;
        bool removed;
    } cases[] = {
        {"made by a run", true, true},
        {"only the name", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QString error;
        std::unique_ptr<PrivateFolder> earlier = PrivateFolder::Make(openedFolder, opened, prefix, c.marked, error);
        ASSERT_TRUE(earlier) << error.toStdString();
        earlier->Keep();
        ASSERT_EQ(::chmod(encoded(opened).constData(), 0777), 0);
        const QString record = QDir(parent.path()).filePath(QStringLiteral("RuntimeFolder-host"));
        ASSERT_TRUE(writeRecord(record, encoded(earlier->path())));

        const QString folder = RecordedRuntimeFolder(record);
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_NE(folder, earlier->path());
        EXPECT_EQ(QFileInfo::exists(earlier->path()), !c.removed);
        EXPECT_EQ(RecordedRuntimeFolder(record), folder) << "the next start takes the new one";
        QDir(folder).removeRecursively();
        ASSERT_EQ(::chmod(encoded(opened).constData(), 0700), 0);
    }
    ::close(openedFolder);
}

// Each start under another data folder (a test's, a second XDG_DATA_HOME) made a runtime folder
// that no later start removed. A later start of the same account removes a folder a run made whose
// record is gone or names another folder now; a folder whose record still names it, or is held by a
// start writing it, and one that names no record stay.
TEST(UserRuntimeFolderTest, ARunFolderNoRecordNamesIsRemovedByALaterStart)
{
    QTemporaryDir goneData;
    QTemporaryDir data;
    ASSERT_TRUE(goneData.isValid() && data.isValid());
    const auto recordIn = [](const QTemporaryDir& folder, const char* host) {
        return QDir(folder.path()).filePath(QStringLiteral("RuntimeFolder-") + QLatin1String(host));
    };
    const QString gone = RecordedRuntimeFolder(recordIn(goneData, "gone"));
    const QString named = RecordedRuntimeFolder(recordIn(data, "named"));
    const QString renamed = RecordedRuntimeFolder(recordIn(data, "renamed"));
    const QString held = RecordedRuntimeFolder(recordIn(data, "held"));
    // Re-pointed once every folder is made: each start removes what is left over.
    ASSERT_TRUE(writeRecord(recordIn(data, "renamed"), encoded(named)));
    ASSERT_TRUE(writeRecord(recordIn(data, "held"), encoded(named)));
    const int holding = ::open(encoded(recordIn(data, "held")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(holding, LOCK_EX), 0);
    QString error;
    std::unique_ptr<PrivateFolder> unnamed = PrivatePlace::ForThisRun().MakeFolder(
        "pelandrix-" + QByteArray::number(::geteuid()) + '-', true, error);
    ASSERT_TRUE(unnamed) << error.toStdString();
    unnamed->Keep();
    for (const QString& folder : {gone, named, renamed, held})
        ASSERT_TRUE(isPrivateFolder(folder)) << folder.toStdString();
    ASSERT_TRUE(goneData.remove());

    const QString current = RecordedRuntimeFolder(recordIn(data, "current"));
    ASSERT_TRUE(isPrivateFolder(current));
    const struct {
        const char* label;
        QString folder;
        bool stays;
    } cases[] = {
        {"its record's data folder removed", gone, false},
        {"its record names another folder now", renamed, false},
        {"its record still names it", named, true},
        {"its record held by a start", held, true},
        {"it names no record", unnamed->path(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(c.folder), c.stays) << c.label;
    ::close(holding);
    for (const QString& folder : {named, held, unnamed->path(), current})
        QDir(folder).removeRecursively();
}

} // namespace
