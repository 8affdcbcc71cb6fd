// The one save: saves that run out of room in their last buffered bytes, another account's links on
// the way, pipes and devices at the target, and the mode of a new file.
#include "WholeFileSave.h"

#include "FileAccessLists.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "IniFile.h"
#include "OtherAccount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <optional>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const QByteArray kOld = "[Old]\nKept=yes\n";

class WholeFileSaveTest : public testing::Test, protected TestFolder {
protected:
    // Writes with room for all but `missing` bytes of what the writer wrote with room enough.
    void expectShortSavesFail(const char* label, const std::function<bool(const QString&)>& save)
    {
        const QString target = PathOf(QStringLiteral("plant.ini"));
        QFile::remove(target); // an INI write keeps what another writer left
        ASSERT_TRUE(save(target)) << label;
        const QByteArray whole = ReadFileBytes(target);
        ASSERT_GT(whole.size(), 100) << label;
        for (const qsizetype missing : {1, 100}) {
            ASSERT_TRUE(WriteFileBytes(target, kOld));
            bool saved = true;
            {
                const FileSizeLimit full(rlim_t(whole.size() - missing));
                saved = save(target);
            }
            EXPECT_FALSE(saved) << label << ", " << missing << " bytes short";
            EXPECT_EQ(ReadFileBytes(target), kOld) << label << ", " << missing << " bytes short";
            EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("plant.ini")})
                << label << ": no part of the new file is left behind";
        }
        QFile::remove(target);
        ASSERT_TRUE(save(target)) << label << " with room again";
        EXPECT_EQ(ReadFileBytes(target), whole) << label;
    }
};

TEST_F(WholeFileSaveTest, ASaveShortOfItsLastBytesFailsAndKeepsTheOldFile)
{
    const QString longValue(300, u'v');
    const struct {
        const char* label;
        std::function<bool(const QString&)> save;
    } writers[] = {
        {"whole file", [](const QString& path) { return SaveWholeFile(path, QByteArray(400, 'x')).Ok(); }},
        {"in pieces",
         [](const QString& path) {
             WholeFileSave save(path);
             if (!save.Open())
                 return false;
             for (int piece = 0; piece < 400; ++piece)
                 save.Write("y", 1);
             return save.Commit().Ok();
         }},
        {"INI value",
         [&](const QString& path) {
             return WritePrivateProfileString(QStringLiteral("Device"), QStringLiteral("Note"), longValue, path);
         }},
    };
    for (const auto& writer : writers)
        expectShortSavesFail(writer.label, writer.save);
}

// A link in a folder others may write is followed only when this user made it: another user's link
// is refused and named, also when that user owns the folder or the link stands for a folder of the
// path, and nothing reaches its target. In a folder only its owner may write, another user's link
// is followed only when the folder is this user's: in that user's own folder it is refused too.
TEST_F(WholeFileSaveTest, AnotherUsersLinkInASharedFolderIsRefusedAndNamed)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's link takes root and the account nobody";
    const QString target = WriteFile(QStringLiteral("important.txt"), kOld);
    const QString missing = PathOf(QStringLiteral("chosen-by-neighbour.txt"));
    const QString ownFolder = PathOf(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(ownFolder));
    const QString inOwnFolder = QDir(ownFolder).filePath(QStringLiteral("plant.ini"));
    const QByteArray saved = "saved bytes\n";
    enum class Link { AsName, AsFolder };
    const QString shared = QStringLiteral("a folder others can write");
    const QString notYours = QStringLiteral("a folder that is not yours");
    const struct {
        const char* label;
        bool folderIsOthers;
        bool folderClosed; // only the folder's owner may write it
        bool linkIsOthers;
        Link link;
        const QString& linkTarget;
        const QString& reached; // what the save writes when it follows the link
        bool followed;
    } cases[] = {
        {"other user's link in this user's shared folder", false, false, true, Link::AsName, target, target, false},
        {"other user's dangling link in this user's shared folder", false, false, true, Link::AsName, missing, missing,
         false},
        {"the shared folder's owner's link", true, false, true, Link::AsName, target, target, false},
        {"other user's link as a folder of the path", false, false, true, Link::AsFolder, ownFolder, inOwnFolder,
         false},
        {"the shared folder's owner's link as a folder", true, false, true, Link::AsFolder, ownFolder, inOwnFolder,
         false},
        {"own link in a shared folder", false, false, false, Link::AsName, target, target, true},
        {"own link as a folder, in the other user's shared folder", true, false, false, Link::AsFolder, ownFolder,
         inOwnFolder, true},
        {"other user's link in that user's own closed folder", true, true, true, Link::AsName, target, target, false},
        {"other user's dangling link in that user's own closed folder", true, true, true, Link::AsName, missing,
         missing, false},
        {"other user's link as a folder, in that user's own closed folder", true, true, true, Link::AsFolder, ownFolder,
         inOwnFolder, false},
        {"other user's link in this user's closed folder", false, true, true, Link::AsName, target, target, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFileBytes(target, kOld));
        ASSERT_TRUE(WriteFileBytes(inOwnFolder, kOld));
        QFile::remove(missing);
        const QString folder = PathOf(QStringLiteral("shared%1").arg(++round));
        const QString link =
            QDir(folder).filePath(c.link == Link::AsName ? QStringLiteral("plant.ini") : QStringLiteral("folder"));
        const OtherAccount::LinkCase plant{c.label,    c.folderIsOthers, c.linkIsOthers, c.link == Link::AsFolder,
                                           c.followed, c.folderClosed};
        ASSERT_TRUE(other->PlantLink(plant, folder, c.linkTarget, link));
        const QString savedTo = c.link == Link::AsName ? link : QDir(link).filePath(QStringLiteral("plant.ini"));

        const SaveResult result = SaveWholeFile(savedTo, saved);
        EXPECT_EQ(result.Ok(), c.followed);
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link itself stays";
        if (c.followed) {
            EXPECT_EQ(ReadFileBytes(c.reached), saved);
            EXPECT_TRUE(result.Reason().isEmpty());
        } else {
            EXPECT_EQ(ReadFileBytes(target), kOld);
            EXPECT_EQ(ReadFileBytes(inOwnFolder), kOld);
            EXPECT_FALSE(QFile::exists(missing));
            EXPECT_EQ(result.Reason(), link + QStringLiteral(" is a link that another user made in ") +
                                           (c.folderClosed ? notYours : shared) +
                                           QStringLiteral("; it was not followed and nothing was written."));
            EXPECT_EQ(result.WithReason(QStringLiteral("Not saved.")),
                      QStringLiteral("Not saved.\n") + result.Reason());
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QFileInfo(link).fileName()})
                << "no part of the new file is left behind";
            EXPECT_EQ(QDir(ownFolder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("plant.ini")});
        }
    }
}

// A pipe nobody writes, a device and a socket at the target are refused at once as no regular
// file, and stay what they were; a folder is no file to replace either.
TEST_F(WholeFileSaveTest, APipeADeviceOrASocketAtTheTargetIsRefusedAtOnce)
{
    const QString pipe = PathOf(QStringLiteral("pipe.pelx"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0666), 0);
    const QString device = PathOf(QStringLiteral("device.pelx"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    const QString socketPath = PathOf(QStringLiteral("socket.pelx"));
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(static_cast<size_t>(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), static_cast<size_t>(socketName.size()));
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QString folder = PathOf(QStringLiteral("folder.pelx"));
    ASSERT_TRUE(QDir().mkpath(folder));

    for (const QString& path : {pipe, device, socketPath, folder}) {
        SCOPED_TRACE(path.toStdString());
        const SaveResult result = SaveWholeFile(path, "bytes");
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Reason(),
                  path + QStringLiteral(" is not a regular file (a pipe, a device or a folder); nothing was written."));
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
    struct stat status {};
    ASSERT_EQ(::stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device stays a device";
    ::close(listener);
    EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks), QStringList())
        << "no temporary file is left behind";
}

// Under umask 022 a new project with passwords was readable by every account. A new file that
// holds secrets is the user's alone whatever the umask; any other new file follows the umask, and
// a replaced file keeps its own mode.
TEST_F(WholeFileSaveTest, ANewSecretFileIsTheUsersAloneAndAReplacedFileKeepsItsMode)
{
    const struct {
        const char* label;
        bool secret;
        mode_t umask;
        std::optional<mode_t> existing;
        mode_t mode;
    } cases[] = {
        {"new secret file, umask 022", true, 022, std::nullopt, 0600},
        {"new secret file, umask 0", true, 0, std::nullopt, 0600},
        {"new secret file, umask 077", true, 077, std::nullopt, 0600},
        {"new plain file, umask 022", false, 022, std::nullopt, 0644},
        {"new plain file, umask 002", false, 002, std::nullopt, 0664},
        {"replaced secret file keeps 0644", true, 077, 0644, 0644},
        {"replaced plain file keeps 0600", false, 0, 0600, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = PathOf(QStringLiteral("file.pelx"));
        QFile::remove(path);
        if (c.existing) {
            ASSERT_TRUE(WriteFileBytes(path, kOld));
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), *c.existing), 0);
        }
        const mode_t previous = ::umask(c.umask);
        SaveOptions options;
        options.secret = c.secret;
        const SaveResult result = SaveWholeFile(path, "new bytes", options);
        ::umask(previous);
        ASSERT_TRUE(result) << result.Error().toStdString();
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        EXPECT_EQ(ReadFileBytes(path), QByteArray("new bytes"));
    }
}

// A copy that only fills in what is missing: the file there stays byte for byte.
TEST_F(WholeFileSaveTest, KeepingAnExistingFileLeavesItAndMakesAMissingOne)
{
    const QString existing = WriteFile(QStringLiteral("existing.txt"), kOld);
    const QString missing = PathOf(QStringLiteral("missing.txt"));
    SaveOptions options;
    options.keepExisting = true;
    EXPECT_TRUE(SaveWholeFile(existing, "new", options));
    EXPECT_TRUE(SaveWholeFile(missing, "new", options));
    EXPECT_EQ(ReadFileBytes(existing), kOld);
    EXPECT_EQ(ReadFileBytes(missing), QByteArray("new"));
    EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("existing.txt"), QStringLiteral("missing.txt")}));
}

// Another account's file at the name in a folder others can write: the save kept its owner and
// mode, so the project went to that account (a neighbour's 0666 file in /tmp stayed nobody's and
// readable by all). There it is refused, and its owner named; in a folder only this user may write
// the file keeps its owner and mode as before, and so does this user's own file in a shared one.
TEST_F(WholeFileSaveTest, AnotherAccountsFileInAFolderOthersCanWriteIsRefusedAndItsOwnerNamed)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's file takes root and the account nobody";
    const QString owner = QString::fromLocal8Bit(::getpwuid(other->User())->pw_name);
    enum class Folder { Sticky, OpenToGroup, OthersSticky, Closed };
    const struct {
        const char* label;
        Folder folder;
        bool fileIsOthers;
        mode_t mode;
        bool keepExisting;
        bool saved;
    } cases[] = {
        {"in a sticky folder others can write", Folder::Sticky, true, 0666, false, false},
        {"in a folder its group can write, not sticky", Folder::OpenToGroup, true, 0666, false, false},
        {"in the other account's own sticky folder", Folder::OthersSticky, true, 0644, false, false},
        {"kept as it is, in a sticky folder", Folder::Sticky, true, 0666, true, false},
        {"in a folder only this user may write", Folder::Closed, true, 0666, false, true},
        {"this user's own file in a sticky folder", Folder::Sticky, false, 0640, false, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString folder = PathOf(QStringLiteral("folder%1").arg(++round));
        const QByteArray at = QFile::encodeName(folder);
        switch (c.folder) {
        case Folder::Sticky:
        case Folder::OthersSticky:
            ASSERT_TRUE(other->MakeStickyFolder(folder, c.folder == Folder::OthersSticky));
            break;
        case Folder::OpenToGroup:
            ASSERT_EQ(::mkdir(at.constData(), 0700), 0);
            ASSERT_EQ(::chmod(at.constData(), 0775), 0);
            break;
        case Folder::Closed:
            ASSERT_EQ(::mkdir(at.constData(), 0700), 0);
            ASSERT_EQ(::chmod(at.constData(), 0755), 0);
            break;
        }
        const QString path = QDir(folder).filePath(QStringLiteral("pump.pelx"));
        const QByteArray file = QFile::encodeName(path);
        ASSERT_TRUE(WriteFileBytes(path, kOld));
        const uid_t user = c.fileIsOthers ? other->User() : ::geteuid();
        const gid_t group = c.fileIsOthers ? other->Group() : ::getegid();
        ASSERT_EQ(::chown(file.constData(), user, group), 0);
        ASSERT_EQ(::chmod(file.constData(), c.mode), 0);
        SaveOptions options;
        options.keepExisting = c.keepExisting;

        const SaveResult result = SaveWholeFile(path, "the user's project", options);
        EXPECT_EQ(result.Ok(), c.saved) << result.Error().toStdString();
        EXPECT_EQ(ReadFileBytes(path), c.saved ? QByteArray("the user's project") : kOld);
        EXPECT_EQ(result.Reason(), c.saved ? QString()
                                           : path + QStringLiteral(" belongs to another user, ") + owner +
                                                 QStringLiteral(", in a folder others can write; it was not "
                                                                "replaced and nothing was written."));
        struct stat status {};
        ASSERT_EQ(::stat(file.constData(), &status), 0);
        EXPECT_EQ(status.st_uid, user);
        EXPECT_EQ(status.st_gid, group);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("pump.pelx")})
            << "no part of the new file is left behind";
    }
}

// A project shared with one colleague through its access list lost the list and its extended
// attributes at every save, and the mode's group bits, the list's mask, opened it to the whole
// group. The new file has the same list and attributes; a file without a list gets none from its
// folder's default list either, which would let the folder's named users in.
TEST_F(WholeFileSaveTest, AReplacedFileKeepsItsAccessListAndExtendedAttributes)
{
    const char* const colleague = "daemon";
    if (!::getpwnam(colleague))
        GTEST_SKIP() << "no account " << colleague << " to share the file with";
    const QString path = WriteFile(QStringLiteral("shared.pelx"), kOld);
    const QByteArray file = QFile::encodeName(path);
    ASSERT_EQ(::chmod(file.constData(), 0600), 0);
    const char* const list = "user::rw-,user:daemon:r--,group::---,mask::r--,other::---";
    if (!setAccessList(path, ACL_TYPE_ACCESS, list))
        GTEST_SKIP() << "the file system takes no access list: " << std::strerror(errno);
    const char* const attribute = "user.pelandrix.note";
    const QByteArray note = "shared with the night shift";
    if (::setxattr(file.constData(), attribute, note.constData(), static_cast<size_t>(note.size()), 0) != 0)
        GTEST_SKIP() << "the file system takes no extended attribute: " << std::strerror(errno);

    ASSERT_TRUE(SaveWholeFile(path, "new bytes"));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("new bytes"));
    EXPECT_EQ(accessListOf(path), QString::fromLatin1(list));
    EXPECT_EQ(attributeOf(path, attribute), note);
    struct stat status {};
    ASSERT_EQ(::stat(file.constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u) << "the group bits are the list's mask";

    // A folder whose default list names a user: the replaced file had no list and gets none.
    const QString folder = PathOf(QStringLiteral("team"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(setAccessList(folder, ACL_TYPE_DEFAULT, "user::rwx,user:daemon:rw-,group::r-x,mask::rwx,other::---"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.pelx"));
    ASSERT_TRUE(WriteFileBytes(plain, kOld));
    ASSERT_TRUE(setAccessList(plain, ACL_TYPE_ACCESS, "user::rw-,group::r--,other::---"));
    ASSERT_EQ(accessListOf(plain), QStringLiteral("user::rw-,group::r--,other::---"));
    ASSERT_TRUE(SaveWholeFile(plain, "new bytes"));
    EXPECT_EQ(accessListOf(plain), QStringLiteral("user::rw-,group::r--,other::---"));
}

// In a folder every account may write and no sticky bit guards, the neighbour swaps the save's new
// file, the moment it is there, for one of its own: the save renamed the neighbour's file over the
// user's and said it saved. Now it fails before the rename, says that another user changed the
// folder, and the name keeps the user's file; the neighbour's file is left where it put it.
TEST_F(WholeFileSaveTest, ANewFileSwappedByAnotherAccountFailsTheSaveAndKeepsTheUsersFile)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's swap takes root and the account nobody";
    const QString team = PathOf(QStringLiteral("team"));
    const QByteArray teamName = QFile::encodeName(team);
    ASSERT_EQ(::mkdir(teamName.constData(), 0700), 0);
    ASSERT_EQ(::chmod(teamName.constData(), 0777), 0);
    const QString path = QDir(team).filePath(QStringLiteral("station.pelx"));
    ASSERT_TRUE(WriteFileBytes(path, kOld));
    const QByteArray neighbours = "the neighbour's project";

    WholeFileSave save(path);
    ASSERT_TRUE(save.Open());
    ASSERT_TRUE(save.Write(QByteArray("the user's new project")));
    const QStringList parts =
        QDir(team).entryList({QStringLiteral(".station.pelx.*.part")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(parts.size(), 1);
    const QByteArray part = QFile::encodeName(parts[0]);
    const int folder = ::open(teamName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_TRUE(other->Run([&] {
        if (::renameat(folder, part.constData(), folder, "taken") != 0)
            return false;
        const int own = ::openat(folder, part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool written =
            own >= 0 && ::write(own, neighbours.constData(), size_t(neighbours.size())) == neighbours.size();
        return own >= 0 && ::close(own) == 0 && written;
    }));
    ::close(folder);

    const SaveResult result = save.Commit();
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.Reason(), path + QStringLiteral(" was not saved: another user changed its folder while it was "
                                                     "being saved, so the name does not hold what the program "
                                                     "wrote. Save it in a folder that only you can change."));
    EXPECT_EQ(ReadFileBytes(path), kOld);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, ::geteuid()) << "the user's file at the name";
    EXPECT_EQ(ReadFileBytes(QDir(team).filePath(parts[0])), neighbours) << "the neighbour's file left alone";
}

} // namespace

// The caller's "the file on disk was left as it was" holds for every failure except one that came
// after the target's name was renamed over: then only the reason is said.
TEST(SaveResultWordsTest, TheCallersWordIsKeptUnlessTheTargetWasReplaced)
{
    const QString callers = QStringLiteral("Not saved to a.pelx. The file on disk was left as it was.");
    const struct {
        SaveResult result;
        QString expected;
    } rows[] = {
        {SaveResult::Failed(QStringLiteral("disk full")), callers},
        {SaveResult::Refused(QStringLiteral("a link of nobody's"), QStringLiteral("link")),
         callers + QStringLiteral("\na link of nobody's")},
        {SaveResult::TargetReplaced(QStringLiteral("another user changed its folder"), QStringLiteral("swap")),
         QStringLiteral("another user changed its folder")},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(row.result.Ok());
        EXPECT_EQ(row.result.WithReason(callers), row.expected);
    }
    EXPECT_EQ(SaveResult::Saved().WithReason(callers), callers);
}
