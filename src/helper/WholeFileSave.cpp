#include "WholeFileSave.h"

#include "FileSystemCalls.h"
#include "FolderWalk.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "SystemErrorWords.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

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

// No access list or extended attributes on this file system: there are none to keep.
bool unsupported(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

// The extended attribute's value, or without a name the names of them all; false with errno.
bool readAttribute(const QByteArray& path, const char* name, QByteArray& value)
{
    for (;;) {
        const ssize_t size =
            name ? ::getxattr(path.constData(), name, nullptr, 0) : ::listxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(static_cast<qsizetype>(size));
        const ssize_t read = name ? ::getxattr(path.constData(), name, value.data(), static_cast<size_t>(size))
                                  : ::listxattr(path.constData(), value.data(), static_cast<size_t>(size));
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
        : options(saveOptions), walk(path, saveOptions.ownBelow)
    {}

    SaveOptions options;
    FolderWalk walk;
    int file = -1;
    QByteArray temporaryName; // empty while writing in place
    bool opened = false;
    bool kept = false; // the target exists and is to stay
    QByteArray buffer;
    int writeError = 0;
    int createError = 0; // why the temporary file could not be made
    // The file written, as its descriptor gave it: what a name must hold to be said to hold it.
    dev_t writtenDevice = 0;
    ino_t writtenInode = 0;

    // Whether the name in the target's folder holds the file written (not followed).
    bool Holds(const QByteArray& name) const
    {
        struct stat status {};
        return ::fstatat(walk.Folder(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
               status.st_dev == writtenDevice && status.st_ino == writtenInode;
    }

    // Drops the temporary file; the target stays as it was. A name that holds another file now is
    // someone else's and stays.
    void Discard()
    {
        if (file >= 0)
            ::close(file);
        file = -1;
        if (!temporaryName.isEmpty() && Holds(temporaryName))
            ::unlinkat(walk.Folder(), temporaryName.constData(), 0);
        temporaryName.clear();
    }

    // The save's word when a name no longer holds what was written: another account renamed in the
    // folder. The user's bytes are not at the target, and the message says so.
    SaveResult FolderChanged(const QString& path, bool targetRenamedOver)
    {
        temporaryName.clear(); // whatever it names now is not the program's
        QString reason = FormatLangString(kStringFolderChangedBySomeoneElse, QDir::toNativeSeparators(path));
        QString error = QStringLiteral("another account changed the folder: the name does not hold the file written");
        return targetRenamedOver ? SaveResult::TargetReplaced(std::move(reason), std::move(error))
                                 : SaveResult::Refused(std::move(reason), std::move(error));
    }

    bool Flush()
    {
        if (writeError == 0 && !buffer.isEmpty())
            writeAll(file, buffer.constData(), buffer.size(), writeError);
        buffer.clear();
        return writeError == 0;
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
                return SaveResult::Saved();
            }
            createError = errno;
            if (createError != EEXIST)
                return SaveResult::SystemFailed(createError, systemError(createError));
        }
        return SaveResult::Failed(QStringLiteral("no free temporary name"));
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
            return SaveResult::Failed(QStringLiteral("replaced while it was opened"));
        if (::ftruncate(file, 0) != 0)
            return SaveResult::SystemFailed(errno, systemError(errno));
        return SaveResult::Saved();
    }

    // The owner first: changing it may clear the set-id bits the mode then restores. A user who may
    // not give the file away keeps what the system allows (the group where they are a member). The
    // access list comes before the mode: the mode's group bits are the list's mask, and without the
    // list they would open the file to the whole group. What the new file holds already is not set
    // again: some file systems cannot set a mode at all.
    SaveResult KeepTargetOwnership()
    {
        const struct stat& target = walk.Status();
        const FileSystemCalls& calls = FileSystemCalls::Current();
        if (calls.SetOwner(file, target.st_uid, target.st_gid) != 0)
            static_cast<void>(calls.SetOwner(file, static_cast<uid_t>(-1), target.st_gid));
        const int source = ::openat(walk.Folder(), walk.Name().constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (source < 0)
            return SaveResult::Failed(QStringLiteral("it cannot be looked at: %1").arg(systemError(errno)));
        struct stat status {};
        SaveResult kept =
            ::fstat(source, &status) == 0 && status.st_dev == target.st_dev && status.st_ino == target.st_ino
                ? KeepAccess("/proc/self/fd/" + QByteArray::number(source))
                : SaveResult::Failed(QStringLiteral("replaced while it was opened"));
        ::close(source);
        if (kept && calls.SetMode(file, target.st_mode & kModeBits) != 0)
            kept = SaveResult::Failed(QStringLiteral("its mode cannot be kept: %1").arg(systemError(errno)));
        return kept;
    }

    // The target's access list (always: the new file may have taken a wider one from its folder)
    // and its extended attributes, read through the path of a descriptor that only names it, so that
    // a file the user may write but not read keeps them too.
    SaveResult KeepAccess(const QByteArray& target)
    {
        const acl_t list = ::acl_get_file(target.constData(), ACL_TYPE_ACCESS);
        if (!list && !unsupported(errno))
            return SaveResult::Failed(QStringLiteral("its access list cannot be read: %1").arg(systemError(errno)));
        if (list) {
            const bool set = ::acl_set_fd(file, list) == 0;
            const int error = errno;
            const bool onlyTheMode = ::acl_equiv_mode(list, nullptr) == 0;
            ::acl_free(list);
            if (!set && !(onlyTheMode && unsupported(error)))
                return SaveResult::Failed(QStringLiteral("its access list cannot be kept: %1").arg(systemError(error)));
        }
        QByteArray names;
        if (!readAttribute(target, nullptr, names))
            return unsupported(errno)
                       ? SaveResult::Saved()
                       : SaveResult::Failed(
                             QStringLiteral("its extended attributes cannot be read: %1").arg(systemError(errno)));
        for (const QByteArray& name : names.split('\0')) {
            // The access list is kept above; the library knows the names that no copy should take.
            if (name.isEmpty() || ::attr_copy_check_permissions(name.constData(), nullptr) == 0)
                continue;
            QByteArray value;
            if (!readAttribute(target, name.constData(), value)) {
                if (errno == ENODATA)
                    continue; // removed meanwhile
                return SaveResult::Failed(QStringLiteral("its extended attribute %1 cannot be read: %2")
                                              .arg(QString::fromUtf8(name), systemError(errno)));
            }
            if (::fsetxattr(file, name.constData(), value.constData(), static_cast<size_t>(value.size()), 0) != 0 &&
                !holdsAttribute(file, name.constData(), value))
                return SaveResult::Failed(QStringLiteral("its extended attribute %1 cannot be kept: %2")
                                              .arg(QString::fromUtf8(name), systemError(errno)));
        }
        return SaveResult::Saved();
    }

    // Puts the temporary file in the target's place; false with the failure when it cannot.
    bool Replace(SaveResult& failure)
    {
        const int folder = walk.Folder();
        const char* from = temporaryName.constData();
        const char* to = walk.Name().constData();
        if (!options.keepExisting) {
            if (::renameat(folder, from, folder, to) == 0)
                return true;
            return NotRenamed(errno, failure);
        }
        // A file that appeared meanwhile stays too.
        const FileSystemCalls& calls = FileSystemCalls::Current();
        if (calls.RenameNoReplace(folder, from, to) == 0)
            return true;
        int error = errno;
        if (error == EINVAL) {
            if (calls.Link(folder, from, to) == 0) {
                if (Holds(temporaryName))
                    ::unlinkat(folder, from, 0);
                return true;
            }
            error = errno;
            // Where nobody owns a file, a rename after a look is as safe as the file system lets
            // anything be; elsewhere a file another account put at the name meanwhile would be lost.
            if (offersNoSecondName(error)) {
                if (!calls.HoldsOwners(folder))
                    return RenameUnlessTaken(failure);
                failure = SaveResult::Failed(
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
        if (errno == ENOENT && ::renameat(folder, temporaryName.constData(), folder, walk.Name().constData()) == 0)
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
    state.writeError = 0;
    state.createError = 0;
    state.buffer.clear();
    FolderWalk& walk = state.walk;
    if (!walk.Walk())
        return traced(path_, walkFailure(walk));
    // The walk reaches any depth, but nothing else finds a file by a real path the system does not
    // take: such a save is refused before anything is made. The given path may be short (a link).
    if (bool tooLong = false; walk.RealNamePath(&tooLong).isEmpty() && tooLong)
        return traced(path_, SaveResult::Refused(LanguagePack::String(kStringPathOverSystemLimit),
                                                 QStringLiteral("its real path is PATH_MAX bytes or longer")));
    if (walk.Exists()) {
        const struct stat& target = walk.Status();
        // In a folder others can write, another account's file stays that account's: replacing or
        // keeping it would hand the user's data to that account (the kernel's protected-regular rule).
        // A file system without owners shows the mount's owner on every file, the user's own too.
        if (target.st_uid != ::geteuid() && FolderWalk::WritableByOthers(walk.FolderStatus()) &&
            FileSystemCalls::Current().HoldsOwners(walk.Folder())) {
            const QString owner = FolderWalk::AccountName(target.st_uid);
            return traced(path_,
                          SaveResult::Refused(
                              FormatLangString(kStringOthersFileNotReplaced, QDir::toNativeSeparators(path_), owner),
                              QStringLiteral("a file of %1 in a folder others can write").arg(owner)));
        }
        if (state.options.keepExisting) {
            state.kept = true;
            state.opened = true;
            return SaveResult::Saved();
        }
        // A save renames over what it replaces: a device or a pipe must never be replaced by a file.
        if (!S_ISREG(target.st_mode)) {
            return traced(
                path_, SaveResult::Refused(FormatLangString(kStringNotRegularTarget, QDir::toNativeSeparators(path_)),
                                           QStringLiteral("no regular file")));
        }
        // The system lets root write anything; the file's mode still says nobody should.
        if ((target.st_mode & kAnyWrite) == 0)
            return traced(path_, SaveResult::Refused(LanguagePack::String(kStringFileModeReadOnly),
                                                     QStringLiteral("the file is read-only")));
    }
    SaveResult made = state.CreateTemporary();
    if (!made && state.options.inPlaceWhenFolderLocked && walk.Exists() &&
        (state.createError == EACCES || state.createError == EPERM))
        made = state.OpenInPlace();
    if (made && !state.temporaryName.isEmpty() && walk.Exists())
        made = state.KeepTargetOwnership();
    if (!made) {
        state.Discard();
        return traced(path_, made);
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
        return writeAll(state.file, data, static_cast<qsizetype>(size), state.writeError);
    state.buffer.append(data, static_cast<qsizetype>(size));
    return true;
}

SaveResult WholeFileSave::Commit()
{
    State& state = *state_;
    if (!state.opened)
        return SaveResult::Failed(QStringLiteral("not opened"));
    state.opened = false;
    if (state.kept)
        return SaveResult::Saved();
    if (!state.Flush()) {
        state.Discard();
        return traced(path_,
                      SaveResult::SystemFailed(state.writeError,
                                               QStringLiteral("writing failed: %1").arg(systemError(state.writeError))));
    }
    if (state.options.durable && ::fsync(state.file) != 0) {
        const int error = errno;
        state.Discard();
        return traced(path_,
                      SaveResult::SystemFailed(error, QStringLiteral("not on the disk: %1").arg(systemError(error))));
    }
    const int file = state.file;
    state.file = -1;
    if (::close(file) != 0) {
        const int error = errno;
        state.Discard();
        return traced(path_,
                      SaveResult::SystemFailed(error, QStringLiteral("writing failed: %1").arg(systemError(error))));
    }
    if (state.temporaryName.isEmpty())
        return SaveResult::Saved(); // written in place
    // Renamed by name: the name must still hold the file written, before the rename and after it.
    if (!state.Holds(state.temporaryName))
        return traced(path_, state.FolderChanged(path_, false));
    SaveResult error = SaveResult::Saved();
    if (!state.Replace(error)) {
        state.Discard();
        return traced(path_, error);
    }
    if (state.kept) {
        state.Discard();
        return SaveResult::Saved();
    }
    if (!state.Holds(state.walk.Name()))
        return traced(path_, state.FolderChanged(path_, true));
    state.temporaryName.clear();
    return SaveResult::Saved();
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

SaveResult MakeFolder(const QString& path, const QString& ownBelow)
{
    FolderWalk walk(path, ownBelow);
    return walk.WalkFolder(true) ? SaveResult::Saved() : traced(path, walkFailure(walk));
}
