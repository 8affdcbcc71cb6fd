#include "UserRuntimeFolder.h"

#include "ConfigFiles.h"
#include "FolderWalk.h"
#include "PrivatePlace.h"
#include "TraceLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;
constexpr mode_t kOwnerOnly = S_IRWXU;
constexpr mode_t kRecordMode = 0600;
constexpr const char* kSystemRuntimeVariable = "XDG_RUNTIME_DIR";
constexpr const char* kRecordPrefix = "RuntimeFolder-";
constexpr const char* kOwnFolderPrefix = "pelandrix-";
constexpr const char* kRandomPart = "XXXXXX";
constexpr const char* kShortFolderRoot = "/tmp";
// Inside a folder a start made: the path of the record that was to name it.
constexpr const char* kRecordNameFile = ".pelandrix-record";
// A record is one path; anything longer is no record of ours.
constexpr qsizetype kLongestRecord = 4096;
// The socket's path and its closing zero byte in the address.
constexpr qsizetype kLongestSocketPath = qsizetype(sizeof(sockaddr_un::sun_path)) - 1;

// Looked at through a descriptor of the folder itself: a link in its place is refused, not followed.
bool ownedByThisUserAlone(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool own = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
                     (status.st_mode & kGroupAndOthers) == 0;
    ::close(fd);
    return own;
}

// A place for private folders whose path holds no link: a neighbour cannot swap a name on it.
bool isPrivatePlace(const QString& folder)
{
    QString canonical;
    return PrivatePlace::Unsafety(folder, &canonical).isEmpty() && canonical == QDir::cleanPath(folder);
}

// A runtime folder of this user's alone whose sockets' paths fit, lying in (or being) the place.
bool isRuntimeFolder(const QString& folder, const QString& place)
{
    return folder.startsWith(u'/') && HoldsRuntimeSockets(folder) && ownedByThisUserAlone(folder) &&
           isPrivatePlace(place);
}

bool isUsable(const QString& folder)
{
    return isRuntimeFolder(folder, QFileInfo(folder).absolutePath());
}

QByteArray ownFolderPrefix()
{
    return kOwnFolderPrefix + QByteArray::number(::geteuid()) + '-';
}

// A new folder of a name no one can guess, mode 0700, in the private place (in /tmp when the
// place's path is too long for a socket, and /tmp is one); null when none can be made.
std::unique_ptr<PrivateFolder> makeRandomFolder(QString& error)
{
    const PrivatePlace& place = PrivatePlace::ForThisRun();
    const QString name = QFile::decodeName(ownFolderPrefix()) + QLatin1String(kRandomPart);
    if (!place.IsValid() || HoldsRuntimeSockets(QDir(place.Path()).filePath(name)))
        return place.MakeFolder(ownFolderPrefix(), true, error);
    const PrivatePlace shortPlace = PrivatePlace::Choose({QString::fromLatin1(kShortFolderRoot)});
    return shortPlace.MakeFolder(ownFolderPrefix(), true, error);
}

// A recorded folder that is refused now is removed when a run made it: no start leaves one behind.
void removeWhenMade(const QString& folder)
{
    const QFileInfo at(folder);
    const QByteArray name = QFile::encodeName(at.fileName());
    if (!folder.startsWith(u'/') || !name.startsWith(ownFolderPrefix()))
        return;
    const int parent = ::open(QFile::encodeName(at.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    if (PrivateFolder::RemoveMade(parent, name))
        TraceLog("%s:%d removed the refused runtime folder %s", __FILE__, __LINE__, qUtf8Printable(folder));
    ::close(parent);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

QByteArray readRecord(int record)
{
    QByteArray bytes(kLongestRecord + 1, Qt::Uninitialized);
    const ssize_t got = ::pread(record, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    if (got <= 0 || got > kLongestRecord)
        return {};
    bytes.truncate(got);
    return bytes.trimmed();
}

// Which record the folder is for, so that a later start under another data folder can tell that
// the folder outlived it.
bool writeRecordName(const PrivateFolder& folder, const QString& recordPath)
{
    const Descriptor file(::openat(folder.Descriptor(), kRecordNameFile,
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kRecordMode));
    const QByteArray line = QFile::encodeName(recordPath) + '\n';
    return file.get() >= 0 && ::write(file.get(), line.constData(), static_cast<size_t>(line.size())) == line.size();
}

// The record the made folder names no longer names it: the record is gone (its data folder with
// it) or names another folder. A folder that names no record (made before records were named), a
// record that cannot be read or one a start holds locked is not judged.
bool isLeftOver(int place, const QByteArray& name, const QByteArray& path)
{
    const Descriptor folder(::openat(place, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const Descriptor named(folder.get() < 0 ? -1
                                            : ::openat(folder.get(), kRecordNameFile,
                                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (named.get() < 0 || ::fstat(named.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid())
        return false;
    const QByteArray recordPath = readRecord(named.get());
    if (!recordPath.startsWith('/'))
        return false;
    const Descriptor record(::open(recordPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (record.get() < 0)
        return errno == ENOENT || errno == ENOTDIR;
    if (::flock(record.get(), LOCK_SH | LOCK_NB) != 0)
        return false;
    return readRecord(record.get()) != path;
}

// Removes this user's made runtime folders in the place that their record no longer names, but
// the one in use.
void removeLeftOvers(const PrivatePlace& place, const QString& inUse)
{
    if (!place.IsValid())
        return;
    for (const QByteArray& name :
         PrivateFolder::OwnFolderNames(place.Descriptor(), ownFolderPrefix()).value_or(QByteArrayList())) {
        const QString folder = QDir(place.Path()).filePath(QFile::decodeName(name));
        if (folder != inUse && isLeftOver(place.Descriptor(), name, QFile::encodeName(folder)) &&
            PrivateFolder::RemoveMade(place.Descriptor(), name))
            TraceLog("%s:%d removed the runtime folder %s, which no record names", __FILE__, __LINE__,
                     qUtf8Printable(folder));
    }
}

// Both places a runtime folder is made in.
void removeLeftOvers(const QString& inUse)
{
    const PrivatePlace& place = PrivatePlace::ForThisRun();
    removeLeftOvers(place, inUse);
    if (place.Path() != QLatin1String(kShortFolderRoot))
        removeLeftOvers(PrivatePlace::Choose({QString::fromLatin1(kShortFolderRoot)}), inUse);
}

// Rewritten in place under the lock: a start that waits for the lock reads the same file. A
// record cut short by a crash names no folder of this user's, and a new one is made.
bool writeRecord(int record, const QByteArray& path)
{
    const QByteArray line = path + '\n';
    return ::ftruncate(record, 0) == 0 &&
           ::pwrite(record, line.constData(), static_cast<size_t>(line.size()), 0) == line.size() &&
           ::fdatasync(record) == 0;
}

// No folder from the record: the trace says why, as the window's note points to it.
QString noFolder(const QString& recordPath, const char* why, int error = 0)
{
    TraceLog("%s:%d no private runtime folder recorded in %s: %s%s%s", __FILE__, __LINE__, qUtf8Printable(recordPath),
             why, error ? ": " : "", error ? std::strerror(error) : "");
    return {};
}

} // namespace

bool HoldsRuntimeSockets(const QString& folder)
{
    return QFile::encodeName(folder).size() + 1 + kLongestRuntimeSocketName <= kLongestSocketPath;
}

bool MakePrivateFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), kOwnerOnly) != 0 && errno != EEXIST)
        return false;
    return ownedByThisUserAlone(path);
}

QString RuntimeFolderRecordPath()
{
    QString host;
    for (const QChar c : QSysInfo::machineHostName()) {
        if (c.isLetterOrNumber() || c == u'.' || c == u'-')
            host += c;
    }
    return QDir(CommonDocumentsFolder()).filePath(QLatin1String(kRecordPrefix) + host);
}

QString RecordedRuntimeFolder(const QString& recordPath)
{
    FolderWalk walk(recordPath);
    if (!walk.Walk())
        return noFolder(recordPath, "its folder was not reached", walk.ErrorNumber());
    const Descriptor record(::openat(walk.Folder(), walk.Name().constData(),
                                     O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kRecordMode));
    if (record.get() < 0)
        return noFolder(recordPath, "the record did not open", errno);
    struct stat status {};
    if (::fstat(record.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return noFolder(recordPath, "the record is no regular file of this user's");
    // Two starts at once would each make a folder and listen in their own.
    if (::flock(record.get(), LOCK_EX) != 0)
        return noFolder(recordPath, "the record could not be locked", errno);
    const QString recorded = QFile::decodeName(readRecord(record.get()));
    if (isUsable(recorded)) {
        removeLeftOvers(recorded);
        return recorded;
    }
    removeWhenMade(recorded);
    QString error;
    const std::unique_ptr<PrivateFolder> made = makeRandomFolder(error);
    if (!made)
        return noFolder(recordPath, qUtf8Printable(error));
    if (!writeRecordName(*made, recordPath))
        return noFolder(recordPath, "the folder could not name its record", errno); // the folder goes
    if (!writeRecord(record.get(), QFile::encodeName(made->path())))
        return noFolder(recordPath, "the record could not be written", errno); // the folder goes
    made->Keep();
    removeLeftOvers(made->path());
    return made->path();
}

QString UserRuntimeFolder()
{
    const QString system = qEnvironmentVariable(kSystemRuntimeVariable);
    if (isRuntimeFolder(system, system))
        return system;
    // The lookup may trace (a refused link on the way), and a trace line asks for this folder.
    thread_local bool lookingUp = false;
    if (lookingUp)
        return {};
    static std::mutex mutex;
    static QString known;
    const std::lock_guard lock(mutex);
    // Checked again each time: a cleaner may have removed it from the shared temporary folder.
    if (!known.isEmpty() && ownedByThisUserAlone(known))
        return known;
    lookingUp = true;
    known = RecordedRuntimeFolder(RuntimeFolderRecordPath());
    lookingUp = false;
    return known;
}
