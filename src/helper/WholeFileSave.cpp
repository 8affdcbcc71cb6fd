#include "WholeFileSave.h"

#include "ContentDigest.h"
#include "FileSystemCalls.h"
#include "FolderWalk.h"
#include "InPlaceRewrite.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "SystemErrorWords.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/acl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBufferBytes = qsizetype(64) << 10;
// Tries at a free temporary name before giving up.
constexpr int kTemporaryNameTries = 100;
// The temporary name keeps at most this much of the target's name, so that it stays within the
// system's limit; what it adds ('.', '.', a random number up to 7 letters, ".part") is the rest.
constexpr qsizetype kKeptNameBytes = 200;
constexpr qsizetype kAddedNameBytes = 14;
constexpr mode_t kNewFileMode = 0666;     // narrowed by the umask, as any file the user makes
constexpr mode_t kPrivateFileMode = 0600; // the owner alone, whatever the umask
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr mode_t kModeBits = 07777;
constexpr unsigned kStringOthersFileNotReplaced = 9978;      // path, account
constexpr unsigned kStringFolderChangedBySomeoneElse = 9979; // path
constexpr unsigned kStringNotAllKept = 61301;                // path, what was not kept
constexpr unsigned kStringAccessListNotKept = 61302;         // the list
constexpr unsigned kStringAttributeNotKept = 61303;          // its name
constexpr unsigned kStringModeNotKept = 61304;               // the old mode, the new file's
constexpr unsigned kStringWouldBeWider = 61305;              // path
constexpr unsigned kStringNoFreeTemporaryName = 61306;       // folder
constexpr unsigned kStringNoSecondName = 61307;
constexpr unsigned kStringPartLeft = 61308;          // the unfinished file, why it stays
constexpr unsigned kStringNameDoesNotHold = 61309;   // path
constexpr unsigned kStringReplacedWhileOpened = 61312; // path
constexpr unsigned kStringCutShort = 61340;          // path, why, the copy
constexpr unsigned kStringCopyLeft = 61341;          // path, the copy, why it stays
constexpr unsigned kStringDidNotHoldWritten = 61342; // why a file written in place is not whole
constexpr mode_t kGroupBits = S_IRWXG;

// No access list or extended attributes on this file system: there are none to keep.
bool unsupported(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

QString modeText(mode_t mode)
{
    return QStringLiteral("%1").arg(mode & kModeBits, 4, 8, QLatin1Char('0'));
}

// The extended attribute's value, or without a name the names of them all; false with errno.
bool readAttribute(const QByteArray& path, const char* name, QByteArray& value)
{
    const FileSystemCalls& calls = FileSystemCalls::Current();
    for (;;) {
        const ssize_t size =
            name ? ::getxattr(path.constData(), name, nullptr, 0) : calls.ListAttributes(path.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<qsizetype>(size));
        const ssize_t read = name ? ::getxattr(path.constData(), name, value.data(), static_cast<size_t>(size))
                                  : calls.ListAttributes(path.constData(), value.data(), static_cast<size_t>(size));
        if (read >= 0) {
            value.resize(static_cast<qsizetype>(read));
            return true;
        }
        if (errno != ERANGE) // grown meanwhile: asked again
            return false;
    }
}

// Whether the file holds the value already (a label the system gave the new file as well).
bool holdsAttribute(int file, const char* name, const QByteArray& value)
{
    QByteArray held(value.size() + 1, '\0');
    const ssize_t size = ::fgetxattr(file, name, held.data(), static_cast<size_t>(held.size()));
    return size == value.size() && held.left(value.size()) == value;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether the list names more than the owner, the group and others (named users or groups).
bool beyondTheMode(acl_t list)
{
    return list && ::acl_equiv_mode(list, nullptr) != 0;
}

// The list in its short text form, for the user.
QString accessListText(acl_t list)
{
    char* text = ::acl_to_any_text(list, nullptr, ',', 0);
    const QString shown = text ? QString::fromLocal8Bit(text) : QString();
    ::acl_free(text);
    return shown;
}

// The permissions of the entry of that tag (ACL_GROUP_OBJ, ACL_MASK) as mode bits, or all three
// when the list has no such entry.
mode_t entryBits(acl_t list, acl_tag_t wanted)
{
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (::acl_get_tag_type(entry, &tag) != 0 || tag != wanted || ::acl_get_permset(entry, &permissions) != 0)
            continue;
        return (::acl_get_perm(permissions, ACL_READ) == 1 ? S_IROTH : 0) |
               (::acl_get_perm(permissions, ACL_WRITE) == 1 ? S_IWOTH : 0) |
               (::acl_get_perm(permissions, ACL_EXECUTE) == 1 ? S_IXOTH : 0);
    }
    return S_IRWXO;
}

// The mode a file gets that loses the list: its group bits are what the owning group had under
// the list (its entry within the mask), never the mask, which named users' rights widen.
mode_t modeWithoutTheList(mode_t mode, acl_t list)
{
    const mode_t group = entryBits(list, ACL_GROUP_OBJ) & entryBits(list, ACL_MASK);
    return (mode & ~kGroupBits) | (group << 3);
}

bool continuesACharacter(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The name's first bytes, cut before a character rather than inside one: a file system that keeps
// names as characters (FAT, exFAT) refuses a cut one.
QByteArray leadingCharacters(const QByteArray& name, qsizetype bytes)
{
    qsizetype kept = std::clamp<qsizetype>(bytes, 0, name.size());
    while (kept > 0 && kept < name.size() && continuesACharacter(name[kept]))
        --kept;
    return name.left(kept);
}

QByteArray temporaryNameFor(const QByteArray& name, long nameLimit)
{
    const quint32 random = QRandomGenerator::system()->generate();
    const qsizetype kept = std::min<qsizetype>(kKeptNameBytes, qsizetype(nameLimit) - kAddedNameBytes);
    return '.' + leadingCharacters(name, kept) + '.' + QByteArray::number(random, 36) + ".part";
}

// What a rename without replacing meets on a file system that offers neither it nor a second name.
bool offersNoSecondName(int error)
{
    return error == EPERM || error == ENOTSUP || error == ENOSYS;
}

bool writeAll(int file, const char* data, qsizetype size, int& error)
{
    while (size > 0) {
        const ssize_t written = ::write(file, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// Why the folder walk stopped, for the caller.
SaveResult walkFailure(const FolderWalk& walk)
{
    const QString refusal = walk.Refusal(FolderWalk::Use::Written);
    if (!refusal.isEmpty())
        return SaveResult::Refused(refusal, walk.ErrorText());
    return SaveResult::SystemFailed(walk.ErrorNumber(), walk.ErrorText());
}

SaveResult traced(const QString& path, SaveResult result)
{
    result = std::move(result).NamingPath(path);
    if (!result.Ok())
        TraceLog("%s:%d %s not written: %s", __FILE__, __LINE__, qUtf8Printable(path), qUtf8Printable(result.Error()));
    return result;
}

} // namespace

struct WholeFileSave::State {
    explicit State(const QString& path, const SaveOptions& saveOptions)
        : options(saveOptions), walk(path, saveOptions.ownBelow, saveOptions.chosenFolder)
    {}

    // What a name in the target's folder holds, against the file written.
    enum class Holding {
        Written,    // the file written
        OthersFile, // a file another account owns: someone else's
        Other,      // another file of the user's, or other bytes
        Unknown,    // the disk does not say (the look failed)
    };

    SaveOptions options;
    FolderWalk walk;
    int file = -1;
    QByteArray temporaryName; // empty while writing in place
    bool opened = false;
    bool kept = false; // the target exists and is to stay
    // The target itself is written over from the finished copy (temporaryName): a rename would
    // lose what the disk keeps of it but cannot show or set.
    bool overwrite = false;
    // The owner the disk gives the user's new files: a share's client may show its server login.
    uid_t newFileOwner = ::geteuid();
    QByteArray buffer;
    int writeError = 0;
    int createError = 0; // why the temporary file could not be made
    // The file written, as its descriptor gave it, and its bytes: what a name must hold to be said
    // to hold it. Some disks (FUSE shares) give each lookup of a name an inode number of its own;
    // there the bytes tell.
    dev_t writtenDevice = 0;
    ino_t writtenInode = 0;
    ContentDigester written;
    // What the new file could not keep of the one it replaces, in the user's words.
    QStringList notKept;
    // The unfinished file that could not be removed, and why.
    QByteArray leftName;
    int leftError = 0;

    Holding Look(const QByteArray& name) const
    {
        struct stat status {};
        const FileSystemCalls& calls = FileSystemCalls::Current();
        if (calls.StatusAt(walk.Folder(), name.constData(), status) != 0)
            return Holding::Unknown;
        if (status.st_dev == writtenDevice && status.st_ino == writtenInode)
            return Holding::Written;
        if (OthersOwner(status.st_uid))
            return Holding::OthersFile;
        return S_ISREG(status.st_mode) && status.st_size == written.Result().size && HoldsTheBytes(name)
                   ? Holding::Written
                   : Holding::Other;
    }

    // Whether an entry of that owner is another account's: not the user's, nor the account the disk
    // writes the user's files as, on a disk that holds owners.
    bool OthersOwner(uid_t owner) const
    {
        return owner != ::geteuid() && owner != newFileOwner && FileSystemCalls::Current().HoldsOwners(walk.Folder());
    }

    // Whether what stands at the target's name now (by status) is still the target the walk found.
    // Another inode number alone is no sign of a change: some disks (FUSE shares) give one per
    // lookup. A file of another account's there, or no regular file, is.
    bool StillTheTarget(const struct stat& status) const
    {
        const struct stat& target = walk.Status();
        const bool same = status.st_dev == target.st_dev && status.st_ino == target.st_ino;
        return S_ISREG(status.st_mode) && (same || !OthersOwner(status.st_uid));
    }

    // Whether the disk writes the user's files as that owner: on a share's client that shows its
    // server login's files as that account's (sshfs), a file of the login's is the user's own. Told
    // by the new file the save makes anyway; elsewhere a new file is the user's.
    bool WritesAs(uid_t owner)
    {
        if (!FileSystemCalls::Current().RelaysAShare(walk.Folder()) ||
            (temporaryName.isEmpty() && !CreateTemporary()))
            return false;
        return newFileOwner == owner;
    }

    // Whether the name leads to a regular file whose bytes are the ones written.
    bool HoldsTheBytes(const QByteArray& name) const
    {
        const int opened = ::openat(walk.Folder(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (opened < 0)
            return false;
        QFile read;
        struct stat status {};
        const bool same = ::fstat(opened, &status) == 0 && S_ISREG(status.st_mode) &&
                          read.open(opened, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) &&
                          ContentDigest::OfRest(read) == written.Result();
        read.close();
        ::close(opened);
        return same;
    }

    // Drops the temporary file; the target stays as it was. A name that holds another account's
    // file now is that account's and stays; any other is removed, whatever the disk says of it.
    void Discard()
    {
        if (file >= 0)
            ::close(file);
        file = -1;
        if (!temporaryName.isEmpty() && Look(temporaryName) != Holding::OthersFile &&
            FileSystemCalls::Current().Remove(walk.Folder(), temporaryName.constData()) != 0 && errno != ENOENT) {
            leftError = errno;
            leftName = temporaryName;
        }
        temporaryName.clear();
    }

    // The failure as the user and the trace get it; an unfinished file that stays is named, so
    // that the user can remove it.
    SaveResult Traced(const QString& path, SaveResult result)
    {
        result = std::move(result).NamingPath(path);
        if (!leftName.isEmpty()) {
            const QString left = PathBeside(leftName);
            result.AppendReason(
                FormatLangString(kStringPartLeft, QDir::toNativeSeparators(left), systemError(leftError)));
            leftName.clear();
        }
        return traced(path, std::move(result));
    }

    // The save's word when a name no longer holds what was written. Another account is named only
    // where its file stands at the name; else the disk did not keep what it was given.
    SaveResult NotHeld(const QString& path, bool targetRenamedOver, Holding holding)
    {
        const bool others = holding == Holding::OthersFile;
        if (others)
            temporaryName.clear(); // whatever it names now is not the program's
        const QString shown = QDir::toNativeSeparators(path);
        QString reason = FormatLangString(others ? kStringFolderChangedBySomeoneElse : kStringNameDoesNotHold, shown);
        QString error = others ? QStringLiteral("another account changed the folder: the name holds its file")
                               : QStringLiteral("the name does not hold the bytes written");
        return targetRenamedOver ? SaveResult::TargetReplaced(std::move(reason), std::move(error))
                                 : SaveResult::Refused(std::move(reason), std::move(error));
    }

    bool Flush()
    {
        if (writeError == 0 && !buffer.isEmpty())
            WriteOut(buffer.constData(), buffer.size());
        buffer.clear();
        return writeError == 0;
    }

    bool WriteOut(const char* data, qsizetype size)
    {
        if (!writeAll(file, data, size, writeError))
            return false;
        written.Add(QByteArrayView(data, size));
        return true;
    }

    // A new file beside the target, in the folder as opened, that no other name leads to.
    SaveResult CreateTemporary()
    {
        const mode_t mode = options.secret || walk.Exists() ? kPrivateFileMode : kNewFileMode;
        const FileSystemCalls& calls = FileSystemCalls::Current();
        const long nameLimit = calls.NameLimit(walk.Folder());
        for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
            const QByteArray name = temporaryNameFor(walk.Name(), nameLimit);
            file = calls.CreateNew(walk.Folder(), name.constData(), mode);
            if (file >= 0) {
                temporaryName = name;
                struct stat status {};
                if (::fstat(file, &status) != 0)
                    return SaveResult::SystemFailed(errno, systemError(errno));
                writtenDevice = status.st_dev;
                writtenInode = status.st_ino;
                newFileOwner = status.st_uid;
                return SaveResult::Saved();
            }
            createError = errno;
            if (createError != EEXIST)
                return SaveResult::SystemFailed(createError, systemError(createError));
        }
        return SaveResult::Refused(FormatLangString(kStringNoFreeTemporaryName,
                                                    QDir::toNativeSeparators(QFileInfo(walk.NamePath()).path())),
                                   QStringLiteral("no free temporary name"));
    }

    SaveResult ReplacedWhileOpened() const
    {
        return SaveResult::Refused(FormatLangString(kStringReplacedWhileOpened, QDir::toNativeSeparators(walk.NamePath())),
                                   QStringLiteral("replaced while it was opened"));
    }

    // The target itself, truncated: the one way to change a file in a folder the user may not write.
    SaveResult OpenInPlace()
    {
        file = ::openat(walk.Folder(), walk.Name().constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            return SaveResult::SystemFailed(errno, systemError(errno));
        struct stat status {};
        if (::fstat(file, &status) != 0 || status.st_dev != walk.Status().st_dev ||
            status.st_ino != walk.Status().st_ino)
            return ReplacedWhileOpened();
        if (::ftruncate(file, 0) != 0)
            return SaveResult::SystemFailed(errno, systemError(errno));
        return SaveResult::Saved();
    }

    // The owner first: changing it may clear the set-id bits the mode then restores. A user who may
    // not give the file away keeps what the system allows (the group where they are a member). The
    // access list comes before the mode: the mode's group bits are the list's mask, and without the
    // list they would open the file to the whole group. What the new file holds already is not set
    // again: some file systems cannot set a mode, an owner or a list at all. What the disk cannot
    // report or keep costs no save; what it did not keep is said (notKept), and the new file is
    // never more open than the old one.
    SaveResult KeepTargetOwnership()
    {
        const struct stat& target = walk.Status();
        const FileSystemCalls& calls = FileSystemCalls::Current();
        if (calls.SetOwner(file, target.st_uid, target.st_gid) != 0)
            static_cast<void>(calls.SetOwner(file, static_cast<uid_t>(-1), target.st_gid));
        const int source = ::openat(walk.Folder(), walk.Name().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (source < 0)
            return SaveResult::SystemFailed(errno, systemError(errno));
        struct stat status {};
        if (::fstat(source, &status) != 0) {
            const int error = errno;
            ::close(source);
            return SaveResult::SystemFailed(error, systemError(error));
        }
        mode_t mode = status.st_mode & kModeBits;
        SaveResult kept = !StillTheTarget(status) ? ReplacedWhileOpened()
                                                  : KeepAccess("/proc/self/fd/" + QByteArray::number(source), mode);
        ::close(source);
        if (kept)
            kept = KeepMode(mode);
        return kept;
    }

    // Whether renaming the new file over the target would lose what the disk keeps of the target
    // but cannot show or set. A share's client may show a mode that is not the server's and take
    // a chmod without doing it (smbnetfs, rclone), and report no access list or attributes although
    // the server holds them (sshfs): there only the file itself keeps them. Any other disk reports
    // what it keeps, and the rename (whole or nothing) stays.
    bool RenameLosesWhatTheDiskHides() const
    {
        const FileSystemCalls& calls = FileSystemCalls::Current();
        const int folder = walk.Folder();
        if (!calls.RelaysAShare(folder))
            return false;
        if (!calls.ListsAttributes(folder) || calls.HidesAccessLists(folder))
            return true;
        const int source = ::openat(folder, walk.Name().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (source < 0)
            return true;
        const QByteArray target = "/proc/self/fd/" + QByteArray::number(source);
        const acl_t list = calls.ReadAccessList(target.constData());
        const bool reported = list && calls.ListAttributes(target.constData(), nullptr, 0) >= 0;
        ::acl_free(list);
        ::close(source);
        return !reported || !ModeTakes();
    }

    // Whether a chmod of the new file shows the mode it set (then the one it had is put back).
    bool ModeTakes() const
    {
        const FileSystemCalls& calls = FileSystemCalls::Current();
        struct stat status {};
        if (::fstat(file, &status) != 0)
            return false;
        const mode_t shown = status.st_mode & kModeBits;
        const mode_t tried = shown == S_IRUSR ? (S_IRUSR | S_IWUSR) : S_IRUSR; // never more open
        const bool took = calls.ChangeMode(file, tried) == 0 && ::fstat(file, &status) == 0 &&
                          (status.st_mode & kModeBits) == tried;
        static_cast<void>(calls.ChangeMode(file, shown));
        return took;
    }

    // Writes the finished copy over the target itself, once the copy gives back every byte; then
    // the copy goes. A write that fails part way keeps the copy and names it: the only whole one.
    SaveResult Overwrite(const QString& path)
    {
        if (!HoldsTheBytes(temporaryName)) {
            SaveResult failure = NotHeld(path, false, Holding::Other);
            Discard();
            return Traced(path, std::move(failure));
        }
        InPlaceRewrite rewrite(walk.Folder(), walk.Name(), temporaryName);
        struct stat status {};
        if (!rewrite.Find(status)) {
            const int error = errno;
            Discard();
            return Traced(path, SaveResult::SystemFailed(error, QStringLiteral("not found to be written in place: %1")
                                                                    .arg(systemError(error))));
        }
        if (!StillTheTarget(status)) {
            Discard();
            return Traced(path, ReplacedWhileOpened());
        }
        if (!rewrite.Write(options.durable)) {
            const int error = errno;
            if (!rewrite.Touched()) {
                Discard();
                return Traced(path, SaveResult::SystemFailed(error, QStringLiteral("not written in place: %1")
                                                                        .arg(systemError(error))));
            }
            return Traced(path, CutShort(path, systemError(error)));
        }
        if (!HoldsTheBytes(walk.Name()))
            return Traced(path, CutShort(path, LanguagePack::String(kStringDidNotHoldWritten)));
        Discard();
        return SavedWithCopyLeft(path);
    }

    // The target written in place only in part: the copy stays, named, for the user to recover.
    SaveResult CutShort(const QString& path, const QString& why)
    {
        const QString copy = QDir::toNativeSeparators(PathBeside(temporaryName));
        temporaryName.clear();
        return SaveResult::TargetReplaced(FormatLangString(kStringCutShort, QDir::toNativeSeparators(path), why, copy),
                                          QStringLiteral("written in place in part: %1; the copy is %2").arg(why, copy));
    }

    // Saved; a copy that could not be removed is named, so that the user can.
    SaveResult SavedWithCopyLeft(const QString& path)
    {
        if (leftName.isEmpty())
            return SaveResult::Saved();
        const QString copy = QDir::toNativeSeparators(PathBeside(leftName));
        leftName.clear();
        TraceLog("%s:%d the copy %s beside %s could not be removed: %s", __FILE__, __LINE__, qUtf8Printable(copy),
                 qUtf8Printable(path), qUtf8Printable(systemError(leftError)));
        return SaveResult::SavedWithNotice(
            FormatLangString(kStringCopyLeft, QDir::toNativeSeparators(path), copy, systemError(leftError)));
    }

    // A name in the target's folder as a path.
    QString PathBeside(const QByteArray& name) const
    {
        return QFileInfo(walk.NamePath()).dir().filePath(QFile::decodeName(name));
    }

    SaveResult WouldBeWider(const QString& error) const
    {
        return SaveResult::Refused(FormatLangString(kStringWouldBeWider, QDir::toNativeSeparators(walk.NamePath())),
                                   error);
    }

    // The mode, or one narrower that the disk gave: a mode the disk cannot set costs no save unless
    // the new file would be more open.
    SaveResult KeepMode(mode_t mode)
    {
        if (FileSystemCalls::Current().SetMode(file, mode) == 0)
            return SaveResult::Saved();
        const int error = errno;
        struct stat status {};
        if (::fstat(file, &status) != 0 || (status.st_mode & kModeBits & ~mode) != 0)
            return WouldBeWider(QStringLiteral("its mode cannot be kept: %1").arg(systemError(error)));
        notKept.append(FormatLangString(kStringModeNotKept, modeText(mode), modeText(status.st_mode)));
        return SaveResult::Saved();
    }

    // Whether the new file holds a list beyond its mode (one its folder's default list gave it).
    bool NewFileHoldsAList() const
    {
        const acl_t list = ::acl_get_fd(file);
        const bool beyond = beyondTheMode(list);
        ::acl_free(list);
        return beyond;
    }

    // The target's access list and its extended attributes, read through the path of a descriptor
    // that only names it, so that a file the user may write but not read keeps them too. A list the
    // target has only as its mode is kept by the mode; a list the new file cannot take leaves it
    // with what the owning group had under it (mode).
    SaveResult KeepAccess(const QByteArray& target, mode_t& mode)
    {
        const FileSystemCalls& calls = FileSystemCalls::Current();
        const acl_t list = calls.ReadAccessList(target.constData());
        if (!list && !unsupported(errno))
            TraceLog("%s:%d the access list of %s cannot be read: %s", __FILE__, __LINE__,
                     qUtf8Printable(walk.NamePath()), qUtf8Printable(systemError(errno)));
        const bool beyond = beyondTheMode(list);
        bool set = false;
        if (beyond || (list && NewFileHoldsAList())) {
            set = calls.SetAccessList(file, list) == 0;
            const int error = errno;
            if (!set && beyond) {
                notKept.append(FormatLangString(kStringAccessListNotKept, accessListText(list)));
                mode = modeWithoutTheList(mode, list);
            }
            if (!set && NewFileHoldsAList()) {
                ::acl_free(list);
                return WouldBeWider(QStringLiteral("its folder's access list cannot be narrowed: %1").arg(systemError(error)));
            }
        }
        ::acl_free(list);
        KeepAttributes(target);
        return SaveResult::Saved();
    }

    void KeepAttributes(const QByteArray& target)
    {
        // What the disk cannot report costs no save, not even the time of asking.
        if (!FileSystemCalls::Current().ListsAttributes(walk.Folder()))
            return;
        QByteArray names;
        if (!readAttribute(target, nullptr, names)) {
            if (!unsupported(errno))
                TraceLog("%s:%d the extended attributes of %s cannot be read: %s", __FILE__, __LINE__,
                         qUtf8Printable(walk.NamePath()), qUtf8Printable(systemError(errno)));
            return;
        }
        for (const QByteArray& name : names.split('\0')) {
            // The access list is kept above; the library knows the names that no copy should take.
            if (name.isEmpty() || ::attr_copy_check_permissions(name.constData(), nullptr) == 0)
                continue;
            QByteArray value;
            if (!readAttribute(target, name.constData(), value)) {
                if (errno != ENODATA) // else removed meanwhile
                    TraceLog("%s:%d the extended attribute %s of %s cannot be read: %s", __FILE__, __LINE__,
                             name.constData(), qUtf8Printable(walk.NamePath()), qUtf8Printable(systemError(errno)));
                continue;
            }
            if (FileSystemCalls::Current().SetAttribute(file, name.constData(), value.constData(),
                                                       static_cast<size_t>(value.size())) != 0 &&
                !holdsAttribute(file, name.constData(), value))
                notKept.append(FormatLangString(kStringAttributeNotKept, QString::fromUtf8(name)));
        }
    }

    // The notice of a save whose new file did not keep all of the old one's; Saved when it did.
    SaveResult SavedAsKept(const QString& path) const
    {
        if (notKept.isEmpty())
            return SaveResult::Saved();
        TraceLog("%s:%d %s saved without %s", __FILE__, __LINE__, qUtf8Printable(path),
                 qUtf8Printable(notKept.join(QStringLiteral("; "))));
        return SaveResult::SavedWithNotice(
            FormatLangString(kStringNotAllKept, QDir::toNativeSeparators(path), notKept.join(QStringLiteral("; "))));
    }

    // Puts the temporary file in the target's place; false with the failure when it cannot.
    bool Replace(SaveResult& failure)
    {
        const int folder = walk.Folder();
        const char* from = temporaryName.constData();
        const char* to = walk.Name().constData();
        if (!options.keepExisting) {
            if (FileSystemCalls::Current().Rename(folder, from, to) == 0)
                return true;
            return NotRenamed(errno, failure);
        }
        // A file that appeared meanwhile stays too.
        const FileSystemCalls& calls = FileSystemCalls::Current();
        if (calls.RenameNoReplace(folder, from, to) == 0)
            return true;
        int error = NothingDoneAs(errno, EINVAL);
        if (error == EINVAL) {
            if (calls.Link(folder, from, to) == 0) {
                if (Look(temporaryName) != Holding::OthersFile)
                    calls.Remove(folder, from);
                temporaryName.clear();
                return true;
            }
            error = NothingDoneAs(errno, EPERM);
            // Where nobody owns a file, a rename after a look is as safe as the file system lets
            // anything be; elsewhere a file another account put at the name meanwhile would be lost.
            if (offersNoSecondName(error)) {
                if (!calls.HoldsOwners(folder))
                    return RenameUnlessTaken(failure);
                failure = SaveResult::Refused(
                    LanguagePack::String(kStringNoSecondName),
                    QStringLiteral("not renamed: the file system renames only by replacing and gives no second name: %1")
                        .arg(systemError(error)));
                return false;
            }
        }
        if (error == EEXIST) {
            kept = true;
            return true;
        }
        return NotRenamed(error, failure);
    }

    // Some FUSE clients (rclone) answer EIO to a rename without replacing or a second name they do
    // not offer. Where the new file still stands at its own name and the target's name is free,
    // nothing was done: the call is not offered (notOffered); a name taken meanwhile is EEXIST.
    // Otherwise the disk did fail.
    int NothingDoneAs(int error, int notOffered) const
    {
        if (error != EIO)
            return error;
        struct stat status {};
        const FileSystemCalls& calls = FileSystemCalls::Current();
        if (calls.StatusAt(walk.Folder(), temporaryName.constData(), status) != 0)
            return EIO;
        if (calls.StatusAt(walk.Folder(), walk.Name().constData(), status) == 0)
            return EEXIST;
        return errno == ENOENT ? notOffered : EIO;
    }

    static bool NotRenamed(int error, SaveResult& failure)
    {
        failure = SaveResult::SystemFailed(error, QStringLiteral("not renamed: %1").arg(systemError(error)));
        return false;
    }

    bool RenameUnlessTaken(SaveResult& failure)
    {
        const int folder = walk.Folder();
        struct stat status {};
        if (::fstatat(folder, walk.Name().constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
            kept = true;
            return true;
        }
        if (errno == ENOENT && FileSystemCalls::Current().Rename(folder, temporaryName.constData(), walk.Name().constData()) == 0)
            return true;
        return NotRenamed(errno, failure);
    }
};

WholeFileSave::WholeFileSave(const QString& path, const SaveOptions& options)
    : path_(path), state_(std::make_unique<State>(path, options))
{}

WholeFileSave::~WholeFileSave()
{
    state_->Discard();
}

SaveResult WholeFileSave::Open()
{
    State& state = *state_;
    state.Discard();
    state.opened = false;
    state.kept = false;
    state.overwrite = false;
    state.newFileOwner = ::geteuid();
    state.writeError = 0;
    state.createError = 0;
    state.buffer.clear();
    state.written.Reset();
    state.notKept.clear();
    FolderWalk& walk = state.walk;
    if (!walk.Walk())
        return traced(path_, walkFailure(walk));
    // The walk reaches any depth, but nothing else finds a file by a real path the system does not
    // take: such a save is refused before anything is made. The given path may be short (a link).
    if (bool tooLong = false; walk.RealNamePath(&tooLong).isEmpty() && tooLong)
        return traced(path_, SaveResult::Refused(LanguagePack::String(kStringPathOverSystemLimit),
                                                 QStringLiteral("its real path is PATH_MAX bytes or longer")));
    // A refusal takes away the new file a look at the owner may have made.
    const auto refused = [&](SaveResult refusal) {
        state.Discard();
        return state.Traced(path_, std::move(refusal));
    };
    if (walk.Exists()) {
        const struct stat& target = walk.Status();
        // In a folder others can write, another account's file stays that account's: replacing or
        // keeping it would hand the user's data to that account (the kernel's protected-regular rule).
        // A file system without owners shows the mount's owner on every file, the user's own too.
        if (target.st_uid != ::geteuid() && FolderWalk::WritableByOthers(walk.FolderStatus()) &&
            FileSystemCalls::Current().HoldsOwners(walk.Folder()) && !state.WritesAs(target.st_uid)) {
            const QString owner = FolderWalk::AccountName(target.st_uid);
            return refused(SaveResult::Refused(
                FormatLangString(kStringOthersFileNotReplaced, QDir::toNativeSeparators(path_), owner),
                QStringLiteral("a file of %1 in a folder others can write").arg(owner)));
        }
        if (state.options.keepExisting) {
            state.Discard();
            state.kept = true;
            state.opened = true;
            return SaveResult::Saved();
        }
        // A save renames over what it replaces: a device or a pipe must never be replaced by a file.
        if (!S_ISREG(target.st_mode)) {
            return refused(SaveResult::Refused(
                FormatLangString(kStringNotRegularTarget, QDir::toNativeSeparators(path_)), QStringLiteral("no regular file")));
        }
        // The system lets root write anything; the file's mode still says nobody should.
        if ((target.st_mode & kAnyWrite) == 0)
            return refused(SaveResult::Refused(LanguagePack::String(kStringFileModeReadOnly),
                                               QStringLiteral("the file is read-only")));
    }
    SaveResult made = state.temporaryName.isEmpty() ? state.CreateTemporary() : SaveResult::Saved();
    if (!made && state.options.inPlaceWhenFolderLocked && walk.Exists() &&
        (state.createError == EACCES || state.createError == EPERM))
        made = state.OpenInPlace();
    if (made && !state.temporaryName.isEmpty() && walk.Exists()) {
        state.overwrite = state.RenameLosesWhatTheDiskHides();
        if (!state.overwrite)
            made = state.KeepTargetOwnership();
    }
    if (!made) {
        state.Discard();
        return state.Traced(path_, made);
    }
    state.opened = true;
    return made;
}

bool WholeFileSave::Write(const char* data, qint64 size)
{
    State& state = *state_;
    if (!state.opened || state.writeError != 0)
        return false;
    if (state.kept)
        return true;
    if (state.buffer.size() + size > kBufferBytes && !state.Flush())
        return false;
    if (size >= kBufferBytes)
        return state.WriteOut(data, static_cast<qsizetype>(size));
    state.buffer.append(data, static_cast<qsizetype>(size));
    return true;
}

ContentDigest WholeFileSave::Written() const
{
    return state_->written.Result();
}

SaveResult WholeFileSave::Commit()
{
    using Holding = State::Holding;
    State& state = *state_;
    if (!state.opened)
        return SaveResult::Failed(QStringLiteral("not opened"));
    state.opened = false;
    if (state.kept)
        return SaveResult::Saved();
    if (!state.Flush()) {
        state.Discard();
        return state.Traced(path_, SaveResult::SystemFailed(state.writeError, QStringLiteral("writing failed: %1")
                                                                                  .arg(systemError(state.writeError))));
    }
    if (state.options.durable && ::fsync(state.file) != 0) {
        const int error = errno;
        state.Discard();
        return state.Traced(path_,
                            SaveResult::SystemFailed(error, QStringLiteral("not on the disk: %1").arg(systemError(error))));
    }
    const int file = state.file;
    state.file = -1;
    if (::close(file) != 0) {
        const int error = errno;
        state.Discard();
        return state.Traced(path_,
                            SaveResult::SystemFailed(error, QStringLiteral("writing failed: %1").arg(systemError(error))));
    }
    if (state.temporaryName.isEmpty())
        return state.SavedAsKept(path_); // written in place
    if (state.overwrite)
        return state.Overwrite(path_);
    // Renamed by name: the name must still hold the file written, before the rename and after it.
    if (const Holding before = state.Look(state.temporaryName); before == Holding::OthersFile || before == Holding::Other) {
        SaveResult failure = state.NotHeld(path_, false, before);
        state.Discard();
        return state.Traced(path_, std::move(failure));
    }
    SaveResult error = SaveResult::Saved();
    if (!state.Replace(error)) {
        state.Discard();
        return state.Traced(path_, std::move(error));
    }
    if (state.kept) {
        state.Discard();
        return SaveResult::Saved();
    }
    state.temporaryName.clear();
    // A name the disk cannot look at now took the rename the disk reported done.
    if (const Holding after = state.Look(state.walk.Name()); after == Holding::OthersFile || after == Holding::Other)
        return state.Traced(path_, state.NotHeld(path_, true, after));
    return state.SavedAsKept(path_);
}

SaveResult SaveWholeFile(const QString& path, const QByteArray& bytes, const SaveOptions& options)
{
    WholeFileSave save(path, options);
    SaveResult opened = save.Open();
    if (!opened)
        return opened;
    save.Write(bytes);
    return save.Commit();
}

SaveResult MakeFolder(const QString& path, const QString& ownBelow, const std::optional<FolderIdentity>& chosenFolder)
{
    FolderWalk walk(path, ownBelow, chosenFolder);
    return walk.WalkFolder(true) ? SaveResult::Saved() : traced(path, walkFailure(walk));
}
