#include "UserRuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;
constexpr mode_t kOwnerOnly = S_IRWXU;
constexpr const char* kOwnFolderPrefix = "pelandrix-";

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
    if (!candidate.isEmpty() && ownedByThisUserAlone(candidate))
        return candidate;
    const QString own = OwnRuntimeFolderPath();
    return MakePrivateFolder(own) ? own : QString();
}
