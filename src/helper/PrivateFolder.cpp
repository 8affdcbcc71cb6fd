/*
 * Makes, checks and removes private folders entirely through descriptors. Make creates a randomly
 * named 0700 folder under an open parent, keeps a duplicate of the parent's descriptor and one of
 * the new folder, records the folder's device and inode, and may write a marker that holds those
 * two numbers. OpenFile, MakeFolder and Remove first compare what the stored name (and, for the
 * first two, the path) lead to now against that recorded identity, so a folder swapped for another
 * is left alone. Removal empties the folder through removeContents, which unlinks each entry and
 * descends, without following links, into those that are folders. The static helpers judge folders
 * found by a later start: isMade wants the owner, mode 0700 and a marker naming that very folder,
 * and RemoveMade removes only while the name still leads to what was judged.
 */
#include "PrivateFolder.h"

#include "FileSystemCalls.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Given to mkdirat, set again exactly after the umask, and required by isMade of a made folder.
constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kMarkerMode = 0600;
// Its name inside each marked folder; writeMarker creates it with O_EXCL, so an entry already
// there makes the marking fail.
constexpr const char* kMarkerName = ".pelandrix-made";
constexpr int kRandomLetters = 6;
// Make draws a new name after each EEXIST, up to this many names in all before it gives up.
constexpr int kNameTries = 100;
// A marker holds one short line; anything longer is none of ours.
constexpr qsizetype kLongestMarker = 64;
// sizeof counts the closing NUL, hence the minus one in randomName: only the 62 letters and digits
// are drawn.
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Each letter comes from the system generator; prefix "work-" gives names such as "work-" plus six
// of those characters.
QByteArray randomName(const QByteArray& prefix)
{
    QByteArray name = prefix;
    for (int i = 0; i < kRandomLetters; ++i)
        name += kNameLetters[QRandomGenerator::system()->bounded(int(sizeof kNameLetters) - 1)];
    return name;
}

// The marker names the very folder it lies in: a copy of a made folder is no made folder.
QByteArray markerText(const struct stat& folder)
{
    // Device 2049 and inode 131075 give "2049:131075\n"; hasMarker compares these bytes exactly.
    return QByteArray::number(quint64(folder.st_dev)) + ':' + QByteArray::number(quint64(folder.st_ino)) + '\n';
}

bool writeMarker(int folder, const struct stat& status)
{
    // O_EXCL with O_NOFOLLOW means the marker is always a new regular file made here; a link or
    // file already of that name makes it fail.
    const int marker = ::openat(folder, kMarkerName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kMarkerMode);
    if (marker < 0)
        return false;
    const QByteArray text = markerText(status);
    // A short write counts as failure, and so does a failing close, whose result is checked after
    // the write's.
    const bool written = ::write(marker, text.constData(), static_cast<size_t>(text.size())) == text.size();
    return ::close(marker) == 0 && written;
}

bool hasMarker(int folder, const struct stat& status)
{
    // O_NOFOLLOW refuses a link; O_NONBLOCK keeps a fifo put under that name from blocking the
    // open.
    const int marker = ::openat(folder, kMarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (marker < 0)
        return false;
    struct stat markerStatus {};
    // The expected text is at most 42 bytes (two 20-digit numbers, a colon, a newline), so a file
    // whose first read gives more can never match.
    QByteArray text(kLongestMarker, Qt::Uninitialized);
    const bool own =
        ::fstat(marker, &markerStatus) == 0 && S_ISREG(markerStatus.st_mode) && markerStatus.st_uid == ::geteuid();
    // Only a regular file owned by the effective user is read; otherwise got stays -1 and the
    // result is false.
    const ssize_t got = own ? ::read(marker, text.data(), static_cast<size_t>(text.size())) : -1;
    ::close(marker);
    return got > 0 && text.left(got) == markerText(status);
}

bool sameFile(const struct stat& a, dev_t device, ino_t inode)
{
    return a.st_dev == device && a.st_ino == inode;
}

// The opened folder is one a run of this user's made and marked (its status in status).
bool isMade(int folder, struct stat& status)
{
    // The mask keeps the set-id and sticky bits, so the mode must be exactly 0700: 01700 or 0750
    // fails before the marker is read.
    return ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & 07777) == kOwnerOnly && hasMarker(folder, status);
}

// Empties the opened folder, entries reached through it and never followed.
bool removeContents(int folder)
{
    // The whole listing is taken first, then each name is removed.
    const std::optional<QByteArrayList> names = PrivateFolder::Names(folder);
    if (!names)
        return false;
    bool emptied = true;
    for (const QByteArray& name : *names) {
        // With flags 0 any non-folder goes, a symbolic link included (the link itself, never its
        // target); a folder fails here and takes the branch below.
        if (::unlinkat(folder, name.constData(), 0) == 0)
            continue;
        // Only a real folder is descended into; an entry that could not be unlinked and is no
        // folder leaves inner negative and the result false.
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // emptied comes last so one failure never stops the later entries from being tried.
        emptied =
            inner >= 0 && removeContents(inner) && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 && emptied;
        if (inner >= 0)
            ::close(inner);
    }
    return emptied;
}

// The names in the open folder ("." and ".." left out) that keep(entry) takes; none when it
// cannot be listed.
template <typename Keep>
std::optional<QByteArrayList> listNames(int folder, Keep keep)
{
    // fdopendir takes over the descriptor it is given and closedir closes it, so a fresh
    // descriptor of "." is listed and the caller's stays open.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    QByteArrayList names;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 && keep(*entry))
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(listing);
    return names;
}

// The name in the open folder names a folder of this user's (a link is not followed).
bool isOwnFolder(int folder, const char* name)
{
    struct stat status {};
    return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid();
}

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

// Make returns null both before and after the object exists; from the object's creation on, its
// destructor decides whether the folder goes.
std::unique_ptr<PrivateFolder> PrivateFolder::Make(int parent, const QString& parentPath, const QByteArray& prefix,
                                                   bool marked, QString& error)
{
    error.clear();
    QByteArray name;
    int tries = 0;
    do {
        name = randomName(prefix);
        if (::mkdirat(parent, name.constData(), kOwnerOnly) == 0)
            break;
        // Only a taken name is retried; any other error, or the hundredth taken name, ends it with
        // the path last tried.
        if (errno != EEXIST || ++tries == kNameTries) {
            error = QStringLiteral("%1 cannot be made: %2")
                        .arg(QDir(parentPath).filePath(QFile::decodeName(name)), systemWords(errno));
            return nullptr;
        }
    } while (true);
    // Opened without following, so a link put under the name after mkdirat is never entered.
    const int folder = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // The object owns a duplicate of the parent's descriptor, independent of the caller's.
    const int kept = folder >= 0 ? ::fcntl(parent, F_DUPFD_CLOEXEC, 0) : -1;
    if (kept < 0) {
        error = QStringLiteral("%1 cannot be opened: %2")
                    .arg(QDir(parentPath).filePath(QFile::decodeName(name)), systemWords(errno));
        if (folder >= 0)
            ::close(folder);
        ::unlinkat(parent, name.constData(), AT_REMOVEDIR);
        return nullptr;
    }
    std::unique_ptr<PrivateFolder> made(new PrivateFolder(kept, folder, parentPath, name));
    struct stat status {};
    // Exactly 0700 whatever the umask, and the user's own as made.
    if (FileSystemCalls::Current().SetMode(folder, kOwnerOnly) != 0 || ::fstat(folder, &status) != 0 ||
        status.st_uid != ::geteuid()) {
        error = QStringLiteral("%1 cannot be prepared: %2").arg(made->path(), systemWords(errno));
        made->Keep(); // not known to be what was made: left alone
        return nullptr;
    }
    // Every later IsInPlace, Remove and OpenFile check compares against these; both stay 0 until
    // this point.
    made->device_ = status.st_dev;
    made->inode_ = status.st_ino;
    // The marker is written only once device and inode are known, since its text names them.
    if (marked && !writeMarker(folder, status)) {
        error = QStringLiteral("%1 cannot be marked: %2").arg(made->path(), systemWords(errno));
        return nullptr; // removed with the object
    }
    return made;
}

// path_ is parentPath joined with the name decoded from file-system bytes; maker_ is the pid that
// made the object.
PrivateFolder::PrivateFolder(int parent, int folder, const QString& parentPath, const QByteArray& name)
    : parent_(parent), folder_(folder), name_(name), path_(QDir(parentPath).filePath(QFile::decodeName(name))),
      maker_(::getpid())
{}

// Both descriptors are closed in every case, kept or removed; only a removal that fails prints its
// reason.
PrivateFolder::~PrivateFolder()
{
    // Never silent, and no trace: a run folder goes at exit, when the trace's own parts may be gone.
    if (QString reason; !kept_ && !removed_ && maker_ == ::getpid() && !Remove(reason))
        std::fprintf(stderr, "%s\n", qUtf8Printable(reason));
    ::close(folder_);
    ::close(parent_);
}

QString PrivateFolder::filePath(const QString& name) const
{
    return QDir(path_).filePath(name);
}

// The name is checked relative to the kept parent and the path string from the root; both must
// lead, without following a final link, to the recorded device and inode, so a moved or replaced
// parent is caught too.
bool PrivateFolder::IsInPlace() const
{
    struct stat byName {};
    struct stat byPath {};
    return ::fstatat(parent_, name_.constData(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(byName, device_, inode_) && ::lstat(QFile::encodeName(path_).constData(), &byPath) == 0 &&
           sameFile(byPath, device_, inode_);
}

QString PrivateFolder::NotInPlace() const
{
    return QStringLiteral("%1 is no longer the private folder the program made; it was left as it is").arg(path_);
}

int PrivateFolder::OpenFile(const QString& name, QString& reason) const
{
    const QByteArray encodedName = QFile::encodeName(name);
    // O_NONBLOCK keeps a fifo under that name from blocking the open; it is cleared below once the
    // file is known to be regular.
    const int file = ::openat(folder_, encodedName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened {};
    struct stat byPath {};
    if (file < 0 || ::fstat(file, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_uid != ::geteuid()) {
        reason = QStringLiteral("%1 is not the file the program wrote: %2")
                     .arg(filePath(name), file < 0 ? systemWords(errno) : QStringLiteral("not a file of the user's"));
        if (file >= 0)
            ::close(file);
        return -1;
    }
    // Others read the file by its path: it must lead to what was opened.
    if (!IsInPlace() || ::lstat(QFile::encodeName(filePath(name)).constData(), &byPath) != 0 ||
        !sameFile(byPath, opened.st_dev, opened.st_ino)) {
        reason = NotInPlace();
        ::close(file);
        return -1;
    }
    ::fcntl(file, F_SETFL, ::fcntl(file, F_GETFL) & ~O_NONBLOCK);
    return file;
}

std::unique_ptr<PrivateFolder> PrivateFolder::MakeFolder(const QByteArray& prefix, bool marked, QString& error) const
{
    if (!IsInPlace()) {
        error = NotInPlace();
        return nullptr;
    }
    // The new folder's parent is this folder's own descriptor, so nesting never goes back through
    // a path.
    return Make(folder_, path_, prefix, marked, error);
}

// Unlike IsInPlace, only the name within the kept parent is checked, not the path from the root;
// calling again after a removal returns true.
bool PrivateFolder::Remove(QString& reason)
{
    if (removed_)
        return true;
    struct stat byName {};
    if (::fstatat(parent_, name_.constData(), &byName, AT_SYMLINK_NOFOLLOW) != 0 ||
        !sameFile(byName, device_, inode_)) {
        reason = NotInPlace();
        return false;
    }
    // The contents are reached through folder_, the descriptor of what was made; errno in the
    // reason is that of the last call that failed.
    if (!removeContents(folder_) || ::unlinkat(parent_, name_.constData(), AT_REMOVEDIR) != 0) {
        reason = QStringLiteral("%1 was not removed: %2").arg(path_, systemWords(errno));
        return false;
    }
    removed_ = true;
    return true;
}

bool PrivateFolder::IsMadeByTheProgram(int parent, const QByteArray& name)
{
    const int folder = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    const bool made = folder >= 0 && isMade(folder, status);
    if (folder >= 0)
        ::close(folder);
    return made;
}

// Judging, emptying, the second check and the unlink run in that order and stop at the first
// failure, so a folder that is not judged made is never touched.
bool PrivateFolder::RemoveMade(int parent, const QByteArray& name)
{
    const int folder = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat status {};
    struct stat byName {};
    // Judged on what was opened, and removed only while the name still names it.
    const bool removed = isMade(folder, status) && removeContents(folder) &&
                         ::fstatat(parent, name.constData(), &byName, AT_SYMLINK_NOFOLLOW) == 0 &&
                         sameFile(byName, status.st_dev, status.st_ino) &&
                         ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
    ::close(folder);
    return removed;
}

std::optional<QByteArrayList> PrivateFolder::Names(int folder)
{
    return listNames(folder, [](const dirent&) { return true; });
}

// An entry is looked at with fstatat only when its name passes the prefix test and the listing
// calls it a folder or unknown; unknown, which some file systems always give, leaves the choice to
// isOwnFolder.
std::optional<QByteArrayList> PrivateFolder::OwnFolderNames(int folder, const QByteArray& prefix)
{
    return listNames(folder, [folder, &prefix](const dirent& entry) {
        return std::strncmp(entry.d_name, prefix.constData(), static_cast<size_t>(prefix.size())) == 0 &&
               (entry.d_type == DT_DIR || entry.d_type == DT_UNKNOWN) && isOwnFolder(folder, entry.d_name);
    });
}
