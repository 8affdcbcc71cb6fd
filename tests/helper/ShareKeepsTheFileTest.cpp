// Saves over a file on a share's client that cannot show or set all that the server keeps of the
// file (a mode its chmod does not take, no access list or attributes reported): a rename of a new
// file over it made it more open and dropped its list and attributes, without a word. There the
// file itself is kept and written over from a copy read back first; a write that fails part way
// keeps the copy and names it. A share that writes the user's files as its server login shows them
// as that account's: a file of that account's is the user's own, another account's is not.
#include "WholeFileSave.h"

#include "FakeDisk.h"
#include "FileAccessLists.h"
#include "FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>

namespace {

const QByteArray kOld = "the project before\n";
const QByteArray kNew = "the user's new project, longer than before\n";
constexpr const char* kAttribute = "user.k";
constexpr const char* kList = "user::rw-,user:daemon:r--,group::---,mask::r--,other::---";

QStringList partsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System);
}

struct stat statusOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << qPrintable(path);
    return status;
}

uid_t accountId(const char* name)
{
    const passwd* account = ::getpwnam(name);
    return account ? account->pw_uid : uid_t(-1);
}

class ShareKeepsTheFileTest : public testing::Test, protected TestFolder {
protected:
    void SetUp() override
    {
        if (accountId("daemon") == uid_t(-1) || accountId("nobody") == uid_t(-1))
            GTEST_SKIP() << "the accounts daemon and nobody are needed";
    }

    // A file of mode 0640 (the list's mask) that names daemon in its list and holds an attribute.
    QString sharedFile(const QString& name)
    {
        const QString path = WriteFile(name, kOld);
        if (!setAccessList(path, ACL_TYPE_ACCESS, kList) || !setAttribute(path, kAttribute, "v"))
            return {};
        return path;
    }
};

TEST_F(ShareKeepsTheFileTest, WhereTheShareHidesWhatTheFileHoldsTheFileItselfIsWrittenOver)
{
    const struct {
        FakeDisk disk;
        bool inPlace;
    } rows[] = {
        {FakeDisk({.label = "share, no access list reported", .reportsAccessLists = false, .relaysAShare = true}),
         true},
        {FakeDisk({.label = "share, no attributes listed", .reportsAttributes = false, .relaysAShare = true}), true},
        {FakeDisk({.label = "share, a chmod that does not take", .setsModes = false, .relaysAShare = true}), true},
        {FakeDisk({.label = "share that shows and sets all", .relaysAShare = true}), false},
        {FakeDisk({.label = "the machine's disk, no attributes listed", .reportsAttributes = false}), false},
    };
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.disk.label);
        const QString path = sharedFile(QStringLiteral("team%1.pelx").arg(++round));
        if (path.isEmpty())
            GTEST_SKIP() << "the file system takes no access list or attribute: " << std::strerror(errno);
        const ino_t before = statusOf(path).st_ino;
        const SaveResult saved = [&] {
            const FileSystemCalls::Scope disk(row.disk);
            return SaveWholeFile(path, kNew);
        }();
        ASSERT_TRUE(saved) << saved.Reason().toStdString();
        EXPECT_EQ(ReadFileBytes(path), kNew);
        EXPECT_EQ(statusOf(path).st_ino == before, row.inPlace);
        EXPECT_EQ(partsIn(FolderPath()), QStringList{});
        if (!row.inPlace)
            continue; // the fake disk does not hide the list from the rename's copy of it
        EXPECT_EQ(saved.Notice(), QString());
        EXPECT_EQ(statusOf(path).st_mode & 07777, mode_t(0640));
        EXPECT_EQ(accessListOf(path), QString::fromLatin1(kList));
        EXPECT_EQ(attributeOf(path, kAttribute), QByteArray("v"));
    }
}

// The file emptied, then the disk takes no byte: the save fails, and the copy that holds the whole
// new content stays and is named. A copy that does not hold what was written leaves the file alone.
TEST_F(ShareKeepsTheFileTest, AWriteInPlaceThatFailsKeepsTheCopyAndNamesIt)
{
    const QString path = WriteFile(QStringLiteral("pump.pelx"), kOld);
    const FakeDisk fills(
        {.label = "share that fills up", .reportsAttributes = false, .relaysAShare = true, .writesInPlace = false});
    const SaveResult saved = [&] {
        const FileSystemCalls::Scope disk(fills);
        return SaveWholeFile(path, kNew);
    }();
    EXPECT_FALSE(saved);
    const QStringList parts = partsIn(FolderPath());
    ASSERT_EQ(parts.size(), 1);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral(".pump.pelx."))) << parts[0].toStdString();
    EXPECT_EQ(ReadFileBytes(PathOf(parts[0])), kNew);
    EXPECT_EQ(saved.Reason(),
              QStringLiteral("%1 may now be incomplete: writing the new content into the file itself failed "
                             "(Operation not permitted). The whole new content is in %2; put it in the file's place "
                             "once the disk answers again.")
                  .arg(path, PathOf(parts[0])));
}

// Saved in place, but the share no longer removes anything: the copy is named, so that the user can.
TEST_F(ShareKeepsTheFileTest, ACopyThatCannotBeRemovedAfterTheSaveIsNamed)
{
    const QString path = WriteFile(QStringLiteral("pump.pelx"), kOld);
    const FakeDisk keepsNames(
        {.label = "share that removes nothing", .reportsAttributes = false, .gone = true, .relaysAShare = true});
    const SaveResult saved = [&] {
        const FileSystemCalls::Scope disk(keepsNames);
        return SaveWholeFile(path, kNew);
    }();
    ASSERT_TRUE(saved) << saved.Reason().toStdString();
    EXPECT_EQ(ReadFileBytes(path), kNew);
    const QStringList parts = partsIn(FolderPath());
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(saved.Notice(), QStringLiteral("%1 was saved, but the copy of its new content %2 could not be removed "
                                             "(Transport endpoint is not connected); remove it once the disk answers "
                                             "again.")
                                  .arg(path, PathOf(parts[0])));
}

// In a folder everyone may write, a share that writes the user's files as daemon: daemon's file is
// saved again and again; nobody's stays nobody's. On the machine's own disk daemon's file is
// another account's.
TEST_F(ShareKeepsTheFileTest, AFileOfTheAccountTheShareWritesAsIsTheUsersOwn)
{
    const QString folder = PathOf(QStringLiteral("team"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02777), 0);
    const FakeDisk share({.label = "share writing as daemon",
                          .reportsAttributes = false,
                          .relaysAShare = true,
                          .writesAs = accountId("daemon")});
    const FakeDisk local({.label = "the machine's disk", .writesAs = accountId("daemon")});
    const struct {
        const FakeDisk& disk;
        const char* owner;
        bool saves;
    } rows[] = {{share, "daemon", true}, {share, "nobody", false}, {local, "daemon", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.disk.label) + ", a file of " + row.owner);
        const QString path = QDir(folder).filePath(QStringLiteral("%1.pelx").arg(QLatin1String(row.owner)));
        ASSERT_TRUE(WriteFileBytes(path, kOld));
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), accountId(row.owner), gid_t(-1)), 0);
        const FileSystemCalls::Scope disk(row.disk);
        for (const QByteArray& bytes : {QByteArray("first\n"), QByteArray("second\n"), QByteArray("third\n")}) {
            const SaveResult saved = SaveWholeFile(path, bytes);
            EXPECT_EQ(saved.Ok(), row.saves);
            EXPECT_EQ(saved.Reason(),
                      row.saves ? QString()
                                : QStringLiteral("%1 belongs to another user, %2, in a folder others can write; it was "
                                                 "not replaced and nothing was written.")
                                      .arg(path, QLatin1String(row.owner)));
            EXPECT_EQ(ReadFileBytes(path), row.saves ? bytes : kOld);
            EXPECT_EQ(statusOf(path).st_uid, accountId(row.owner));
            EXPECT_EQ(partsIn(folder), QStringList{});
        }
    }
}

} // namespace
