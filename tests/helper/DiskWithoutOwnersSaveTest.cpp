// Saves on disks that lack owners or some calls: a USB stick (FAT, exFAT) shows the mount's owner
// on every entry, so the user's own file there looked like another account's and the second save
// of it was refused; its FUSE driver offers no rename without replacing, no second name and no
// mode to set, and refuses a name cut inside a character. Every save that can be whole is made,
// and one that cannot keeps the old file and says why.
#include "WholeFileSave.h"

#include "FakeDisk.h"
#include "FileBytes.h"
#include "IniFile.h"
#include "OtherAccount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

const QByteArray kOld = "[Old]\nKept=yes\n";
const QByteArray kNew = "the user's project\n";

const FakeDisk kExfat = FakeDisk::ExfatThroughFuse();
const FakeDisk
    kKernelFat({.label = "FAT through the kernel's driver", .holdsOwners = false, .namesAreCharacters = true});
const FakeDisk kNoSecondNames({.label = "owners, but neither RENAME_NOREPLACE nor link",
                               .renamesWithoutReplacing = false,
                               .links = false});
const FakeDisk kNoModes({.label = "owners, but no fchmod", .setsModes = false});
const FakeDisk kShortNames({.label = "owners, names of at most 100 bytes", .nameLimit = 100});
const FakeDisk kOwners;

// What stands at the name before the save.
enum class At {
    Nothing,
    OwnFile,
    OthersFileInOpenFolder,  // another account's file in a folder every account may write (0777)
    OthersFolderBelowChosen, // the file goes into another account's folder below the chosen one
};
enum class Write { Save, KeepExisting, IniValue };

class DiskWithoutOwnersSaveTest : public testing::Test, protected TestFolder {
protected:
    // Makes what the row puts at the name; the path to save to, or empty when the row cannot be
    // made here (another account takes root).
    QString prepare(At at, mode_t mode, const QString& name, QString& ownBelow)
    {
        const QString folder = PathOf(QStringLiteral("round%1").arg(++round_));
        const QByteArray encodedFolder = QFile::encodeName(folder);
        EXPECT_EQ(::mkdir(encodedFolder.constData(), 0700), 0);
        QString path = QDir(folder).filePath(name);
        switch (at) {
        case At::Nothing:
            break;
        case At::OwnFile:
            EXPECT_TRUE(WriteFileBytes(path, kOld));
            EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
            break;
        case At::OthersFileInOpenFolder:
            if (!other_)
                return {};
            EXPECT_EQ(::chmod(encodedFolder.constData(), 0777), 0);
            EXPECT_TRUE(other_->MakeFile(path, kOld, mode));
            break;
        case At::OthersFolderBelowChosen: {
            if (!other_)
                return {};
            const QString theirs = QDir(folder).filePath(QStringLiteral("tag_project"));
            EXPECT_EQ(::chmod(encodedFolder.constData(), 0777), 0);
            EXPECT_TRUE(other_->MakeOwnFolder(theirs));
            ownBelow = folder;
            path = QDir(theirs).filePath(name);
            break;
        }
        }
        return path;
    }

    const std::optional<OtherAccount> other_ = OtherAccount::Nobody();
    int round_ = 0;
};

QStringList partsBeside(const QString& path)
{
    return QFileInfo(path).dir().entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
}

SaveResult write(Write how, const QString& path, const QString& ownBelow)
{
    SaveOptions options;
    options.ownBelow = ownBelow;
    switch (how) {
    case Write::Save:
        return SaveWholeFile(path, kNew, options);
    case Write::KeepExisting:
        options.keepExisting = true;
        return SaveWholeFile(path, kNew, options);
    case Write::IniValue:
        return WritePrivateProfileString(QStringLiteral("Device"), QStringLiteral("Note"), QStringLiteral("new"), path)
                   ? SaveResult::Saved()
                   : SaveResult::Failed(QStringLiteral("the INI value was not written"));
    }
    return SaveResult::Failed({});
}

TEST_F(DiskWithoutOwnersSaveTest, EachSaveThatCanBeWholeIsMadeAndAFailedOneKeepsTheOldFile)
{
    const QString plain = QStringLiteral("station.pelx");
    const struct {
        const FakeDisk& disk;
        const char* label;
        At at;
        mode_t mode;
        Write how;
        bool saved;
        const char* error; // the words the trace gets, for a save that failed
    } cases[] = {
        {kExfat, "over the user's file", At::OwnFile, FakeDisk::kMountMode, Write::Save, true, ""},
        {kExfat, "a new file", At::Nothing, 0, Write::Save, true, ""},
        {kExfat, "a copy that fills in a missing file", At::Nothing, 0, Write::KeepExisting, true, ""},
        {kExfat, "a copy that keeps the file there", At::OwnFile, FakeDisk::kMountMode, Write::KeepExisting, true, ""},
        {kExfat, "Profile.ini's value over the file", At::OwnFile, FakeDisk::kMountMode, Write::IniValue, true, ""},
        {kExfat, "over the file the mount gives another owner", At::OthersFileInOpenFolder, FakeDisk::kMountMode,
         Write::Save, true, ""},
        {kExfat, "into a folder the mount gives another owner", At::OthersFolderBelowChosen, 0, Write::Save, true, ""},
        {kKernelFat, "over the file the mount gives another owner", At::OthersFileInOpenFolder, FakeDisk::kMountMode,
         Write::Save, true, ""},
        {kOwners, "over another account's file in an open folder", At::OthersFileInOpenFolder, 0600, Write::Save, false,
         "a file of nobody in a folder others can write"},
        {kOwners, "into another account's folder below the chosen one", At::OthersFolderBelowChosen, 0, Write::Save,
         false, "tag_project belongs to nobody, below "},
        {kNoSecondNames, "a copy that fills in a missing file", At::Nothing, 0, Write::KeepExisting, false,
         "not renamed: the file system renames only by replacing and gives no second name: Operation not permitted"},
        {kNoSecondNames, "a copy that keeps the file there", At::OwnFile, 0644, Write::KeepExisting, true, ""},
        {kNoSecondNames, "over the user's file", At::OwnFile, 0644, Write::Save, true, ""},
        // The access list the new file takes from the old one gives it the old one's mode already.
        {kNoModes, "over the user's file of the new file's mode", At::OwnFile, 0600, Write::Save, true, ""},
        {kNoModes, "Profile.ini's value over the file of the new file's mode", At::OwnFile, 0600, Write::IniValue, true,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.disk.label) + ": " + c.label);
        QString ownBelow;
        const QString path = prepare(c.at, c.mode, plain, ownBelow);
        if (path.isEmpty())
            continue; // another account takes root
        const bool existed = QFile::exists(path);
        const SaveResult result = [&] {
            const FileSystemCalls::Scope disk(c.disk);
            return write(c.how, path, ownBelow);
        }();
        EXPECT_EQ(result.Ok(), c.saved) << result.Error().toStdString();
        EXPECT_TRUE(c.saved || result.Error().contains(QLatin1String(c.error))) << result.Error().toStdString();
        const QByteArray bytes = ReadFileBytes(path);
        if (!c.saved || (c.how == Write::KeepExisting && existed)) {
            EXPECT_EQ(bytes, existed ? kOld : QByteArray()) << "the old file, as it was";
        } else if (c.how == Write::IniValue) {
            EXPECT_TRUE(bytes.startsWith(kOld) && bytes.contains("Note=new")) << bytes.toStdString();
        } else {
            EXPECT_EQ(bytes, kNew);
        }
        EXPECT_EQ(partsBeside(path), QStringList{}) << "no part of the new file is left behind";
    }
}

// The temporary name kept the target's first 200 bytes, cut inside a character when the 200th byte
// fell there: FAT and exFAT refuse such a name, so a long name in letters other than ASCII could
// not be saved there, neither as a new file nor over the old one.
TEST_F(DiskWithoutOwnersSaveTest, ANameWhose200thByteFallsInsideACharacterSaves)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString extension = QStringLiteral(".pelx");
    const struct {
        const FakeDisk& disk;
        const char* label;
        QString name;
    } cases[] = {
        {kExfat, "inside a 2-byte character", u'a' + QString(120, QChar(0x00E9)) + extension},
        {kExfat, "after 2 bytes of a 3-byte character", QString(80, QChar(0x6C34)) + extension},
        {kExfat, "after 1 byte of a 3-byte character", u'a' + QString(80, QChar(0x6C34)) + extension},
        {kExfat, "after 3 bytes of a 4-byte character", u'a' + smile.repeated(60) + extension},
        {kExfat, "after 2 bytes of a 4-byte character", QStringLiteral("aa") + smile.repeated(60) + extension},
        {kShortNames, "95 bytes where a name holds 100", QString(90, u'a') + extension},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.disk.label) + ": " + c.label);
        for (const At at : {At::Nothing, At::OwnFile}) {
            QString ownBelow;
            const QString path = prepare(at, FakeDisk::kMountMode, c.name, ownBelow);
            const SaveResult result = [&] {
                const FileSystemCalls::Scope disk(c.disk);
                return SaveWholeFile(path, kNew);
            }();
            EXPECT_TRUE(result) << result.Error().toStdString();
            EXPECT_EQ(ReadFileBytes(path), kNew);
            EXPECT_EQ(partsBeside(path), QStringList{});
        }
    }
}

// A real exFAT image mounted through its FUSE driver, as a stick is mounted: for another account
// (every entry shows that account, here nobody, and mode 0777), or by root for every account
// (allow_other without owner options: every entry shows root). Needs root, a loop device and the
// driver's programs (mkfs.exfat, mount.exfat-fuse); Mounted() says whether it is.
class ExfatStick {
public:
    // Mounted for every account, each entry root's.
    explicit ExfatStick(const QString& folder) : ExfatStick(folder, QStringLiteral("allow_other,umask=0")) {}
    ExfatStick(const QString& folder, const OtherAccount& shownOwner)
        : ExfatStick(folder,
                     QStringLiteral("uid=%1,gid=%2,umask=0").arg(shownOwner.User()).arg(shownOwner.Group()))
    {}

    // Mounted with the options (none: the driver's defaults), with the device manager's record of
    // it or without one (a machine without a device manager).
    ExfatStick(const QString& folder, const QString& mountOptions, bool recorded = true)
        : image_(QDir(folder).filePath(QStringLiteral("stick.img"))),
          mountPoint_(QDir(folder).filePath(QStringLiteral("stick")))
    {
        QFile image(image_);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(kImageBytes) || !QDir().mkdir(mountPoint_))
            return;
        image.close();
        if (!run(QStringLiteral("mkfs.exfat"), {image_}))
            return;
        QProcess attach;
        attach.start(QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"), image_});
        if (!attach.waitForFinished() || attach.exitCode() != 0)
            return;
        device_ = QString::fromLocal8Bit(attach.readAllStandardOutput()).trimmed();
        if (recorded)
            recordDevice();
        const QStringList options = mountOptions.isEmpty() ? QStringList() : QStringList{QStringLiteral("-o"), mountOptions};
        mounted_ = run(QStringLiteral("mount.exfat-fuse"), options + QStringList{device_, mountPoint_});
    }

    ~ExfatStick()
    {
        if (mounted_)
            run(QStringLiteral("umount"), {mountPoint_});
        if (!device_.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("--detach"), device_});
        if (!record_.isEmpty())
            QFile::remove(record_);
        for (auto folder = madeFolders_.crbegin(); folder != madeFolders_.crend(); ++folder)
            QDir().rmdir(*folder);
    }

    bool Mounted() const { return mounted_; }
    QString PathOf(const QString& name) const { return QDir(mountPoint_).filePath(name); }

private:
    static constexpr qint64 kImageBytes = qint64(16) << 20;

    // The device manager's record of the stick, as a desktop's has it: only root may read the
    // device itself, so an ordinary account learns its file system from the record. Written where
    // the machine runs no device manager, and removed with the stick.
    void recordDevice()
    {
        struct stat status {};
        if (::stat(QFile::encodeName(device_).constData(), &status) != 0)
            return;
        const QString folder = QStringLiteral("/run/udev/data");
        const QString record = QStringLiteral("%1/b%2:%3").arg(folder).arg(major(status.st_rdev)).arg(minor(status.st_rdev));
        if (QFile::exists(record))
            return;
        for (const QString& made : {QStringLiteral("/run/udev"), folder}) {
            if (!QFileInfo::exists(made) && QDir().mkdir(made))
                madeFolders_.append(made);
        }
        QFile file(record);
        if (file.open(QIODevice::WriteOnly) && file.write("E:ID_FS_TYPE=exfat\n") > 0)
            record_ = record;
    }

    static bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString image_;
    QString mountPoint_;
    QString device_;
    QString record_;           // the device manager's record this object wrote
    QStringList madeFolders_; // and the folders it made for it, outermost first
    bool mounted_ = false;
};

// The stick, for real: as an account the mount does not name (here root, the stick showing
// nobody on every entry), a project saves there the first time and every time after, the export's
// folders and files are made and kept, and a long name in other letters saves too.
TEST_F(DiskWithoutOwnersSaveTest, OnARealExfatStickTheUsersFilesSaveAgainAndAgain)
{
    if (!other_)
        GTEST_SKIP() << "a stick mounted for another account takes root and the account nobody";
    const ExfatStick stick(FolderPath(), *other_);
    if (!stick.Mounted())
        GTEST_SKIP() << "no exFAT image could be mounted through FUSE here (mkfs.exfat, losetup, mount.exfat-fuse)";
    const QString chosen = stick.PathOf(QStringLiteral("exports"));
    ASSERT_TRUE(MakeFolder(chosen));
    const QString database = QDir(chosen).filePath(QStringLiteral("tag_project/tag_project/PrjLibrary.mdb"));
    const QString longName = stick.PathOf(u'a' + QString(120, QChar(0x00E9)) + QStringLiteral(".pelx"));
    SaveOptions keep;
    keep.keepExisting = true;
    keep.ownBelow = chosen;
    for (const QByteArray& bytes : {QByteArray("first\n"), QByteArray("second\n")}) {
        SCOPED_TRACE(bytes.trimmed().toStdString());
        const SaveResult station = SaveWholeFile(stick.PathOf(QStringLiteral("station.pelx")), bytes);
        EXPECT_TRUE(station) << station.Error().toStdString();
        EXPECT_EQ(ReadFileBytes(stick.PathOf(QStringLiteral("station.pelx"))), bytes);
        const SaveResult named = SaveWholeFile(longName, bytes);
        EXPECT_TRUE(named) << named.Error().toStdString();
        EXPECT_EQ(ReadFileBytes(longName), bytes);
        const SaveResult folders = MakeFolder(QFileInfo(database).path(), chosen);
        EXPECT_TRUE(folders) << folders.Error().toStdString();
        const SaveResult copied = SaveWholeFile(database, bytes, keep);
        EXPECT_TRUE(copied) << copied.Error().toStdString();
        EXPECT_EQ(ReadFileBytes(database), QByteArray("first\n")) << "a copy keeps the file there";
        EXPECT_EQ(partsBeside(longName), QStringList{});
        EXPECT_EQ(partsBeside(database), QStringList{});
    }
}

// The stick mounted by root for every account (allow_other, no owner options), saved to by an
// ordinary account: every entry shows root, the new file's access list (only its mode) cannot be
// set by anyone but the owner, and its attribute list is not supported. The first save worked and
// every later one failed; now each save of the same file is made, says nothing, and leaves no part.
TEST_F(DiskWithoutOwnersSaveTest, OnAStickMountedForEveryAccountAnOrdinaryUsersFileSavesAgainAndAgain)
{
    if (!other_)
        GTEST_SKIP() << "saving as an ordinary account takes root and the account nobody";
    // The test's own folders are root's alone: the stick goes where every account may reach it.
    const QTemporaryDir reachable(QStringLiteral("/tmp/pelandrix-stick-XXXXXX"));
    ASSERT_TRUE(reachable.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(reachable.path()).constData(), 0755), 0);
    const ExfatStick stick(reachable.path());
    if (!stick.Mounted())
        GTEST_SKIP() << "no exFAT image could be mounted through FUSE here (mkfs.exfat, losetup, mount.exfat-fuse)";
    const QString station = stick.PathOf(QStringLiteral("station.pelx"));
    const QString chosen = stick.PathOf(QStringLiteral("exports"));
    const QString database = QDir(chosen).filePath(QStringLiteral("tag_project/PrjLibrary.mdb"));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // Each step's outcome, one line each: "saved", or the reason, and any notice.
    const bool ran = other_->Run([&] {
        SaveOptions keep;
        keep.keepExisting = true;
        keep.ownBelow = chosen;
        QByteArray said;
        const auto note = [&said](const char* step, const SaveResult& result) {
            said += QByteArray(step) + ": " + (result ? QByteArray("saved") : result.Reason().toUtf8()) +
                    (result.Notice().isEmpty() ? QByteArray() : " / " + result.Notice().toUtf8()) + '\n';
        };
        note("first", SaveWholeFile(station, "first\n"));
        note("second", SaveWholeFile(station, "second\n"));
        note("third", SaveWholeFile(station, "third\n", {.secret = true}));
        note("folders", MakeFolder(QFileInfo(database).path(), chosen));
        note("copy", SaveWholeFile(database, "template\n", keep));
        note("copy again", SaveWholeFile(database, "other\n", keep));
        note("database", SaveWholeFile(database, "tagged\n"));
        return ::write(report[1], said.constData(), size_t(said.size())) == said.size();
    });
    ::close(report[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(report[0]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(said, QByteArray("first: saved\nsecond: saved\nthird: saved\nfolders: saved\ncopy: saved\n"
                               "copy again: saved\ndatabase: saved\n"));
    EXPECT_EQ(ReadFileBytes(station), QByteArray("third\n"));
    EXPECT_EQ(ReadFileBytes(database), QByteArray("tagged\n"));
    EXPECT_EQ(partsBeside(station), QStringList{});
    EXPECT_EQ(partsBeside(database), QStringList{});
}

// The stick mounted by root with the driver's defaults (every entry root's, mode 0777) on a
// machine without a device manager: an ordinary account may not read the device, and its second
// save was refused as another user's (root's) file in a folder others can write. The driver root
// runs for the device tells its type.
TEST_F(DiskWithoutOwnersSaveTest, OnAStickWithoutADeviceRecordTheDriverTellsItHoldsNoOwners)
{
    if (!other_)
        GTEST_SKIP() << "saving as an ordinary account takes root and the account nobody";
    const QTemporaryDir reachable(QStringLiteral("/tmp/pelandrix-stick-XXXXXX"));
    ASSERT_TRUE(reachable.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(reachable.path()).constData(), 0755), 0);
    const ExfatStick stick(reachable.path(), QString(), false);
    if (!stick.Mounted())
        GTEST_SKIP() << "no exFAT image could be mounted through FUSE here (mkfs.exfat, losetup, mount.exfat-fuse)";
    const QString station = stick.PathOf(QStringLiteral("station.pelx"));
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const bool ran = other_->Run([&] {
        QByteArray said;
        for (const char* bytes : {"first\n", "second\n"}) {
            const SaveResult saved = SaveWholeFile(station, bytes);
            said += (saved ? QByteArray("saved") : saved.Reason().toUtf8()) + '\n';
        }
        return ::write(report[1], said.constData(), size_t(said.size())) == said.size();
    });
    ::close(report[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(report[0]);
    EXPECT_TRUE(ran);
    EXPECT_EQ(QString::fromUtf8(said), QStringLiteral("saved\nsaved\n"));
    EXPECT_EQ(ReadFileBytes(station), QByteArray("second\n"));
    EXPECT_EQ(partsBeside(station), QStringList{});
}

} // namespace
