// The one save: saves that run out of room in their last buffered bytes, another account's links on
// the way, pipes and devices at the target, and the mode of a new file.
#include "WholeFileSave.h"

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

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

const QByteArray kOld = "[Old]\nKept=yes\n";

class WholeFileSaveTest : public testing::Test, protected TestFolder {
protected:
    // Writes with room for all but `missing` bytes of what the writer wrote with room enough.
    void expectShortSavesFail(const char* label, const std::function<bool(const QString&)>& save)
    {
        const QString target = PathOf(QStringLiteral("plant.ini"));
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
// path, and nothing reaches its target.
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
    const struct {
        const char* label;
        bool folderIsOthers;
        bool linkIsOthers;
        Link link;
        const QString& linkTarget;
        const QString& reached; // what the save writes when it follows the link
        bool followed;
    } cases[] = {
        {"other user's link in this user's shared folder", false, true, Link::AsName, target, target, false},
        {"other user's dangling link in this user's shared folder", false, true, Link::AsName, missing, missing, false},
        {"the shared folder's owner's link", true, true, Link::AsName, target, target, false},
        {"other user's link as a folder of the path", false, true, Link::AsFolder, ownFolder, inOwnFolder, false},
        {"the shared folder's owner's link as a folder", true, true, Link::AsFolder, ownFolder, inOwnFolder, false},
        {"own link in a shared folder", false, false, Link::AsName, target, target, true},
        {"own link as a folder, in the other user's shared folder", true, false, Link::AsFolder, ownFolder, inOwnFolder,
         true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFileBytes(target, kOld));
        ASSERT_TRUE(WriteFileBytes(inOwnFolder, kOld));
        const QString shared = PathOf(QStringLiteral("shared%1").arg(++round));
        ASSERT_TRUE(other->MakeStickyFolder(shared, c.folderIsOthers));
        const QString link =
            QDir(shared).filePath(c.link == Link::AsName ? QStringLiteral("plant.ini") : QStringLiteral("folder"));
        ASSERT_TRUE(c.linkIsOthers ? other->MakeLink(c.linkTarget, link) : QFile::link(c.linkTarget, link));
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
            EXPECT_EQ(result.Reason(),
                      link +
                          QStringLiteral(" is a link that another user made in a folder others can write; it was not "
                                         "followed and nothing was written."));
            EXPECT_EQ(result.WithReason(QStringLiteral("Not saved.")),
                      QStringLiteral("Not saved.\n") + result.Reason());
            EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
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

} // namespace
