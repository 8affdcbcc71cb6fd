#include "UserRuntimeFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;
constexpr mode_t kOwnerOnly = S_IRWXU;
constexpr const char* kOwnFolderPrefix = "pelandrix-";
constexpr const char* kShortFolderRoot = "/tmp";
constexpr int kTemporaryFolderDigestLength = 12;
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

} // namespace

QString OwnRuntimeFolderPath()
{
    return QDir(QDir::tempPath()).filePath(QLatin1String(kOwnFolderPrefix) + QString::number(::geteuid()));
}

QString ShortRuntimeFolderPath()
{
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(QDir::tempPath()), QCryptographicHash::Sha256).toHex();
    return QDir(QString::fromLatin1(kShortFolderRoot))
        .filePath(QLatin1String(kOwnFolderPrefix) + QString::number(::geteuid()) + u'-' +
                  QString::fromLatin1(digest.left(kTemporaryFolderDigestLength)));
}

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

QString UserRuntimeFolder()
{
    // Qt warns on every lookup when XDG_RUNTIME_DIR is unset, and trace lines look here each time.
    static const QString candidate = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // Checked again each time: a cleaner may have removed it from a shared temporary folder, and
    // another user made one of the same name.
    if (!candidate.isEmpty() && HoldsRuntimeSockets(candidate) && ownedByThisUserAlone(candidate))
        return candidate;
    // A socket whose path does not fit would not be listened on, and a later start would open a
    // second window on the same project.
    const QString own = HoldsRuntimeSockets(OwnRuntimeFolderPath()) ? OwnRuntimeFolderPath() : ShortRuntimeFolderPath();
    return MakePrivateFolder(own) ? own : QString();
}
