#include "UserRuntimeFolder.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;

bool ownedByThisUserAlone(const QString& folder)
{
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & kGroupAndOthers) == 0;
}

} // namespace

QString UserRuntimeFolder()
{
    // Qt warns on every lookup when XDG_RUNTIME_DIR is unset, and trace lines look here each time.
    static const QString candidate = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The folder is checked again each time: a cleaner may have removed it from a shared temporary
    // folder, and another user made one of the same name.
    return !candidate.isEmpty() && ownedByThisUserAlone(candidate) ? candidate : QString();
}
