#include "PrivateTempFolder.h"

#include "TraceLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kFolderPrefix = "pelandrix-device-";
// Process ids count only within their pid namespace (a container sharing the temporary folder).
constexpr const char* kPidNamespace = "/proc/self/ns/pid";

QByteArray pidNamespace()
{
    struct stat status {};
    return ::stat(kPidNamespace, &status) == 0 ? QByteArray::number(quint64(status.st_ino)) : QByteArray("0");
}

// "<prefix><namespace>-": what names the folders of the runs this one can see.
QByteArray namespacePrefix()
{
    return kFolderPrefix + pidNamespace() + '-';
}

// "<prefix><namespace>-<pid>-": what names this run's folder.
QByteArray runPrefix(pid_t pid)
{
    return namespacePrefix() + QByteArray::number(pid) + '-';
}

// The pid a folder name of this namespace names; 0 when it names none.
pid_t pidOf(const QByteArray& name, const QByteArray& prefix)
{
    if (!name.startsWith(prefix))
        return 0;
    const QByteArray rest = name.mid(prefix.size());
    const qsizetype end = rest.indexOf('-');
    bool ok = false;
    const qint64 pid = end > 0 ? rest.left(end).toLongLong(&ok) : 0;
    return ok && pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool isGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The names in the opened folder ("." and ".." left out); none when it cannot be listed.
std::optional<QByteArrayList> entryNames(int folder)
{
    const int listed = ::dup(folder);
    DIR* listing = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!listing) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    QByteArrayList names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(listing);
    return names;
}

// Empties the opened folder, entries reached through it and never followed.
bool removeContents(int folder)
{
    const std::optional<QByteArrayList> names = entryNames(folder);
    if (!names)
        return false;
    bool emptied = true;
    for (const QByteArray& name : *names) {
        if (::unlinkat(folder, name.constData(), 0) == 0)
            continue;
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        emptied =
            inner >= 0 && removeContents(inner) && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 && emptied;
        if (inner >= 0)
            ::close(inner);
    }
    return emptied;
}

// The folder at the name in the temporary folder, when it is this user's own folder and no link.
bool removeOwnFolder(int temporary, const QByteArray& name)
{
    const int folder = ::openat(temporary, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    struct stat status {};
    const bool own = ::fstat(folder, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
    const bool removed = own && removeContents(folder) && ::unlinkat(temporary, name.constData(), AT_REMOVEDIR) == 0;
    ::close(folder);
    return removed;
}

} // namespace

QString PrivateTempFolder()
{
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        const QString pattern = QDir(QDir::tempPath()).filePath(QFile::decodeName(runPrefix(::getpid())) + "XXXXXX");
        auto made = std::make_unique<QTemporaryDir>(pattern);
        if (!made->isValid())
            TraceLog("%s:%d no private temporary folder: %s", __FILE__, __LINE__, qUtf8Printable(made->errorString()));
        return made;
    }();
    return folder->isValid() ? folder->path() : QString();
}

QString PrivateTempFile(const QString& name)
{
    const QString folder = PrivateTempFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

int RemoveStalePrivateTempFolders()
{
    const QByteArray temporaryPath = QFile::encodeName(QDir::tempPath());
    const int temporary = ::open(temporaryPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (temporary < 0)
        return 0;
    const QByteArray prefix = namespacePrefix();
    int removed = 0;
    for (const QByteArray& name : entryNames(temporary).value_or(QByteArrayList())) {
        const pid_t pid = pidOf(name, prefix);
        if (pid > 0 && pid != ::getpid() && isGone(pid) && removeOwnFolder(temporary, name)) {
            ++removed;
            TraceLog("%s:%d removed %s/%s, left by a run that is gone", __FILE__, __LINE__, temporaryPath.constData(),
                     name.constData());
        }
    }
    ::close(temporary);
    return removed;
}
