// Saves on shares (SMB and SFTP through FUSE) that cannot report or keep what a file holds beyond
// its bytes: every save over an existing file failed where the attribute list answered EIO or a
// list equal to the mode could not be set again, and the reason reached only the trace. What the
// disk cannot report costs no save; what it cannot keep is said; the new file is never more open
// than the old one; a failed save leaves no part of the new file, or names the one it cannot remove.
#include "WholeFileSave.h"

#include "FakeDisk.h"
#include "FileAccessLists.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <pwd.h>
#include <sys/stat.h>

namespace {

const QByteArray kOld = "the project before\n";
const QByteArray kNew = "the user's new project\n";
constexpr const char* kColleague = "daemon";
constexpr const char* kNote = "user.pelandrix.note";

// An SMB client (smbnetfs): the attribute list answers EIO, an access list cannot be set.
const FakeDisk kSmb({.label = "SMB: attribute list EIO, access list set EPERM",
                     .reportsAttributes = false,
                     .keepsAttributes = false,
                     .keepsAccessLists = false});
// The same, with the access list unreadable too.
const FakeDisk kSmbNoLists({.label = "SMB: attribute list and access list EIO",
                            .reportsAttributes = false,
                            .reportsAccessLists = false,
                            .keepsAccessLists = false});
// An SFTP client (sshfs): no rename without replacing (EINVAL) and an inode number per lookup.
const FakeDisk kSftp({.label = "SFTP: RENAME_NOREPLACE EINVAL, inode numbers per lookup",
                      .renamesWithoutReplacing = false,
                      .stableInodes = false});

QStringList partsIn(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System);
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

class ShareSaveTest : public testing::Test, protected TestFolder {
protected:
    // The old file at the name, of that mode; the path.
    QString oldFile(const char* name, mode_t mode)
    {
        const QString path = WriteFile(QString::fromLatin1(name), kOld);
        EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        return path;
    }
};

// Over a file that holds nothing beyond its mode, each save on such a share is made and says
// nothing: there was nothing to keep.
TEST_F(ShareSaveTest, AFileWithNothingBeyondItsModeSavesAndNothingIsSaid)
{
    const struct {
        const FakeDisk& disk;
        mode_t mode;
        bool keepExisting;
    } rows[] = {
        {kSmb, 0644, false},       {kSmb, 0600, false}, {kSmbNoLists, 0640, false},
        {kSftp, 0644, false},      {kSftp, 0644, true},
    };
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.disk.label) + ", mode " + std::to_string(row.mode));
        const QString path = oldFile(qPrintable(QStringLiteral("p%1.pelx").arg(++round)), row.mode);
        SaveOptions options;
        options.keepExisting = row.keepExisting;
        const SaveResult saved = [&] {
            const FileSystemCalls::Scope disk(row.disk);
            return SaveWholeFile(path, kNew, options);
        }();
        EXPECT_TRUE(saved) << saved.Error().toStdString() << " / " << saved.Reason().toStdString();
        EXPECT_EQ(saved.Notice(), QString());
        EXPECT_EQ(ReadFileBytes(path), row.keepExisting ? kOld : kNew);
        EXPECT_EQ(modeOf(path), row.mode);
        EXPECT_EQ(partsIn(FolderPath()), QStringList{});
    }
}

// A file shared with a colleague through its access list, with a note in an extended attribute,
// on a disk that can keep neither: the file is saved, the user hears which were not kept, and the
// group bits (the list's mask, r--) are not handed to the owning group, which had none.
TEST_F(ShareSaveTest, AnAccessListAndAttributeTheDiskCannotKeepAreSaidAndNothingIsWidened)
{
    if (!::getpwnam(kColleague))
        GTEST_SKIP() << "no account " << kColleague << " to share the file with";
    const QString path = oldFile("shared.pelx", 0600);
    if (!setAccessList(path, ACL_TYPE_ACCESS, "user::rw-,user:daemon:r--,group::---,mask::r--,other::---"))
        GTEST_SKIP() << "the file system takes no access list: " << std::strerror(errno);
    if (!setAttribute(path, kNote, "night shift"))
        GTEST_SKIP() << "the file system takes no extended attribute: " << std::strerror(errno);
    const FakeDisk keepsNothing({.label = "keeps neither", .keepsAttributes = false, .keepsAccessLists = false});

    const SaveResult saved = [&] {
        const FileSystemCalls::Scope disk(keepsNothing);
        return SaveWholeFile(path, kNew);
    }();
    ASSERT_TRUE(saved) << saved.Reason().toStdString();
    EXPECT_EQ(saved.Notice(),
              path + QStringLiteral(" was saved, but this disk did not keep all that the file it replaced held: its "
                                    "access list (user::rw-,user:daemon:r--,group::---,mask::r--,other::---): the "
                                    "users and groups it named have lost their access; its extended attribute "
                                    "user.pelandrix.note. Nobody has more access to it than before."));
    EXPECT_EQ(ReadFileBytes(path), kNew);
    EXPECT_EQ(modeOf(path), mode_t(0600)) << "the owning group had no access under the list";
    EXPECT_EQ(accessListOf(path), QStringLiteral("user::rw-,group::---,other::---"));
    EXPECT_EQ(attributeOf(path, kNote), QByteArray());
    EXPECT_EQ(partsIn(FolderPath()), QStringList{});

    // The same file on a disk that keeps both: nothing to say, all kept.
    ASSERT_TRUE(setAccessList(path, ACL_TYPE_ACCESS, "user::rw-,user:daemon:r--,group::r--,mask::r--,other::---"));
    ASSERT_TRUE(setAttribute(path, kNote, "night shift"));
    const SaveResult again = SaveWholeFile(path, kOld);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Notice(), QString());
    EXPECT_EQ(accessListOf(path), QStringLiteral("user::rw-,user:daemon:r--,group::r--,mask::r--,other::---"));
    EXPECT_EQ(attributeOf(path, kNote), QByteArray("night shift"));
}

// The owning group's rights under the list are the group bits the file keeps without it: within
// the mask, never the mask itself.
TEST_F(ShareSaveTest, TheModeWithoutTheListGivesTheOwningGroupWhatItHadUnderTheList)
{
    if (!::getpwnam(kColleague))
        GTEST_SKIP() << "no account " << kColleague;
    const FakeDisk noLists({.label = "no lists", .keepsAccessLists = false});
    const struct {
        const char* list;
        mode_t mode;
    } rows[] = {
        {"user::rw-,user:daemon:rw-,group::r--,mask::rw-,other::r--", 0644},
        {"user::rw-,user:daemon:r--,group::rw-,mask::r--,other::---", 0640},
        {"user::rw-,user:daemon:rw-,group::---,mask::rw-,other::---", 0600},
    };
    int round = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.list);
        const QString path = oldFile(qPrintable(QStringLiteral("m%1.pelx").arg(++round)), 0600);
        if (!setAccessList(path, ACL_TYPE_ACCESS, row.list))
            GTEST_SKIP() << "the file system takes no access list";
        const SaveResult saved = [&] {
            const FileSystemCalls::Scope disk(noLists);
            return SaveWholeFile(path, kNew);
        }();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved.Notice().contains(QString::fromLatin1(row.list))) << saved.Notice().toStdString();
        EXPECT_EQ(modeOf(path), row.mode);
    }
}

// A folder whose default list names a colleague gives the new file that list; where the disk
// cannot narrow it to the old file's mode, the save is refused with its reason: saving would open
// the file to the colleague.
TEST_F(ShareSaveTest, ANewFileThatWouldBeMoreOpenIsRefusedWithItsReason)
{
    if (!::getpwnam(kColleague))
        GTEST_SKIP() << "no account " << kColleague;
    const QString folder = PathOf(QStringLiteral("team"));
    ASSERT_TRUE(QDir().mkpath(folder));
    if (!setAccessList(folder, ACL_TYPE_DEFAULT, "user::rwx,user:daemon:rw-,group::---,mask::rwx,other::---"))
        GTEST_SKIP() << "the file system takes no access list";
    const QString path = QDir(folder).filePath(QStringLiteral("plain.pelx"));
    ASSERT_TRUE(WriteFileBytes(path, kOld));
    ASSERT_TRUE(setAccessList(path, ACL_TYPE_ACCESS, "user::rw-,group::---,other::---"));
    const FakeDisk noLists({.label = "no lists", .keepsAccessLists = false});

    const SaveResult saved = [&] {
        const FileSystemCalls::Scope disk(noLists);
        return SaveWholeFile(path, kNew);
    }();
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.Reason(), path + QStringLiteral(" was not saved: this disk would have made the new file more "
                                                    "open than the file it replaces, and it cannot be narrowed."));
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(accessListOf(path), QStringLiteral("user::rw-,group::---,other::---"));
    EXPECT_EQ(partsIn(folder), QStringList{});
}

// On an SFTP share a copy that fills in a missing file links it and then found another inode
// number at the name, and said another user changed the folder. The bytes tell it is the file
// written; a file of the user's own with other bytes is said to be not held, without naming
// anyone.
TEST_F(ShareSaveTest, OnADiskWithInodeNumbersPerLookupTheBytesTellWhatTheNameHolds)
{
    SaveOptions keep;
    keep.keepExisting = true;
    const FileSystemCalls::Scope disk(kSftp);
    const QString path = PathOf(QStringLiteral("PrjLibrary.mdb"));
    const SaveResult copied = SaveWholeFile(path, kNew, keep);
    EXPECT_TRUE(copied) << copied.Reason().toStdString();
    EXPECT_EQ(ReadFileBytes(path), kNew);
    const SaveResult replaced = SaveWholeFile(PathOf(QStringLiteral("a.pelx")), kNew);
    EXPECT_TRUE(replaced) << replaced.Reason().toStdString();
    const SaveResult again = SaveWholeFile(PathOf(QStringLiteral("a.pelx")), kOld);
    EXPECT_TRUE(again) << again.Reason().toStdString();
    EXPECT_EQ(ReadFileBytes(PathOf(QStringLiteral("a.pelx"))), kOld);
    EXPECT_EQ(partsIn(FolderPath()), QStringList{});
}

// A failed save on a share: the part is removed although the disk answers no look at it; one the
// share (gone) cannot remove is named, so that the user can.
TEST_F(ShareSaveTest, AFailedSaveLeavesNoPartOrNamesTheOneItCannotRemove)
{
    const QString path = oldFile("pump.pelx", 0644);
    const FakeDisk noLooks({.label = "no looks", .answersLooks = false});
    {
        const FileSystemCalls::Scope disk(noLooks);
        const FileSizeLimit limit(rlim_t(4));
        const SaveResult saved = SaveWholeFile(path, kNew);
        EXPECT_FALSE(saved);
        EXPECT_EQ(saved.Reason(),
                  QStringLiteral("The file is larger than this program may write: its file-size limit (ulimit -f) "
                                 "is 4 bytes."));
    }
    EXPECT_EQ(partsIn(FolderPath()), QStringList{});
    EXPECT_EQ(ReadFileBytes(path), kOld);

    const FakeDisk gone({.label = "gone", .gone = true});
    SaveResult saved = SaveResult::Saved();
    {
        const FileSystemCalls::Scope disk(gone);
        saved = SaveWholeFile(path, kNew);
    }
    const QStringList parts = partsIn(FolderPath());
    ASSERT_EQ(parts.size(), 1);
    EXPECT_TRUE(parts[0].startsWith(QStringLiteral(".pump.pelx."))) << parts[0].toStdString();
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.Reason(), QStringLiteral("The folder %1 cannot be reached: the share it is on has lost its server "
                                             "(its client is no longer connected).\n"
                                             "The unfinished new file %2 could not be removed (Transport endpoint is "
                                             "not connected); remove it once the disk answers again.")
                                  .arg(FolderPath(), PathOf(parts[0])));
    EXPECT_EQ(ReadFileBytes(path), kOld);
}

} // namespace
