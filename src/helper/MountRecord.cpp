#include "MountRecord.h"

#include "FolderIdentity.h"
#include "TraceLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString kSystemRoot = QStringLiteral("/");

enum class MountState {
    Root,    // the root folder of a mount
    Inside,  // a folder inside a mount, not its root
    Missing, // nothing at the name
    Unknown, // it cannot be told now
};

MountState mountStateOf(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct statx status {};
    if (::statx(AT_FDCWD, name.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO, &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? MountState::Missing : MountState::Unknown;
    if ((status.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0)
        return (status.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0 ? MountState::Root : MountState::Inside;
    // A system that does not say it: a mount's root lies on another disk than the folder above it.
    struct stat own {};
    struct stat above {};
    if (::lstat(name.constData(), &own) != 0 || ::stat((name + "/..").constData(), &above) != 0)
        return MountState::Unknown;
    const bool systemRoot = own.st_dev == above.st_dev && own.st_ino == above.st_ino;
    return systemRoot || own.st_dev != above.st_dev ? MountState::Root : MountState::Inside;
}

QString parentOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// The path as the system resolves its names now: its longest leading part that can be resolved,
// then the names after it as given.
QString realPathOf(const QString& path)
{
    QString lead = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    for (;;) {
        if (char* real = ::realpath(QFile::encodeName(lead).constData(), nullptr)) {
            const QString resolved = QFile::decodeName(real);
            std::free(real);
            if (rest.isEmpty())
                return resolved;
            return resolved.endsWith(u'/') ? resolved + rest : resolved + u'/' + rest;
        }
        if (lead == kSystemRoot)
            return lead + rest;
        const QString name = QFileInfo(lead).fileName();
        rest = rest.isEmpty() ? name : name + u'/' + rest;
        lead = parentOf(lead);
    }
}

} // namespace

MountRecord MountRecord::OfFolder(const QString& folder)
{
    for (QString at = realPathOf(folder); at != kSystemRoot && !at.isEmpty(); at = parentOf(at)) {
        switch (mountStateOf(at)) {
        case MountState::Root:
            return MountRecord(at);
        case MountState::Inside:
            continue;
        case MountState::Missing:
        case MountState::Unknown:
            return {};
        }
    }
    return {};
}

MountRecord MountRecord::OfFolderOf(const QString& path)
{
    return OfFolder(QFileInfo(path).absolutePath());
}

MountRecord MountRecord::FromRoot(const QString& root)
{
    const QString cleaned = root.isEmpty() ? QString() : QDir::cleanPath(root);
    return cleaned == kSystemRoot || !QDir::isAbsolutePath(cleaned) ? MountRecord() : MountRecord(cleaned);
}

bool MountRecord::Covers(const QString& path) const
{
    if (IsEmpty())
        return false;
    const QString real = realPathOf(path);
    return real == root_ || real.startsWith(root_ + u'/');
}

SaveResult MountRecord::Refusal(const QString& path, const QString& folderShown) const
{
    if (IsEmpty())
        return SaveResult::Saved();
    const MountState state = mountStateOf(root_);
    if ((state != MountState::Inside && state != MountState::Missing) || !Covers(path))
        return SaveResult::Saved();
    TraceLog("%s:%d %s not written: %s is no mount's root any more", __FILE__, __LINE__, qUtf8Printable(path),
             qUtf8Printable(root_));
    // With the mount point gone too, nothing stands there: a folder made on the way would be made
    // on the parent's disk.
    if (state == MountState::Missing)
        return FolderIdentity::FolderUnreachable(folderShown, QString::fromLocal8Bit(std::strerror(ENOENT)));
    return FolderIdentity::FolderOnAnotherDisk(folderShown);
}
