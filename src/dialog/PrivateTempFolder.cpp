#include "PrivateTempFolder.h"

#include "PrivateFolder.h"
#include "PrivatePlace.h"
#include "TraceLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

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

// The run's folder, made at its first use and made again, under a new name, once it has gone (a
// cleaner of temporary files removed it). A folder replaced is kept until the end, so that a
// pointer handed out before stays valid; it is removed then only if its name still names it.
struct RunFolders {
    std::mutex mutex;
    const PrivatePlace* place = nullptr; // null: the run's own place
    std::unique_ptr<PrivateFolder> current;
    std::vector<std::unique_ptr<PrivateFolder>> replaced;

    void Retire()
    {
        if (current)
            replaced.push_back(std::move(current));
    }
};

RunFolders& runFolders()
{
    static RunFolders folders;
    return folders;
}

} // namespace

const PrivateFolder* RunPrivateFolder(QString& error)
{
    RunFolders& run = runFolders();
    const std::lock_guard lock(run.mutex);
    if (run.current && run.current->IsInPlace()) {
        error.clear();
        return run.current.get();
    }
    if (run.current) {
        TraceLog("%s:%d %s; a new one is made", __FILE__, __LINE__, qUtf8Printable(run.current->NotInPlace()));
        run.Retire();
    }
    const PrivatePlace& place = run.place ? *run.place : PrivatePlace::ForThisRun();
    run.current = place.MakeFolder(runPrefix(::getpid()), true, error);
    if (!run.current)
        TraceLog("%s:%d no private temporary folder: %s", __FILE__, __LINE__, qUtf8Printable(error));
    return run.current.get();
}

ScopedPrivatePlace::ScopedPrivatePlace(const PrivatePlace& place)
{
    RunFolders& run = runFolders();
    const std::lock_guard lock(run.mutex);
    run.Retire();
    run.place = &place;
}

ScopedPrivatePlace::~ScopedPrivatePlace()
{
    RunFolders& run = runFolders();
    const std::lock_guard lock(run.mutex);
    run.Retire();
    run.place = nullptr;
}

QString PrivateTempFolder()
{
    QString error;
    const PrivateFolder* folder = RunPrivateFolder(error);
    return folder ? folder->path() : QString();
}

QString PrivateTempFile(const QString& name)
{
    const QString folder = PrivateTempFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

int RemoveStalePrivateTempFolders()
{
    const PrivatePlace& place = PrivatePlace::ForThisRun();
    if (!place.IsValid())
        return 0;
    const QByteArray prefix = namespacePrefix();
    int removed = 0;
    // Other accounts' entries are passed over by name, kind and owner before anything else is
    // asked: a neighbour's hundreds of thousands of look-alike names cost a start next to nothing.
    for (const QByteArray& name :
         PrivateFolder::OwnFolderNames(place.Descriptor(), prefix).value_or(QByteArrayList())) {
        const pid_t pid = pidOf(name, prefix);
        if (pid > 0 && pid != ::getpid() && isGone(pid) && PrivateFolder::RemoveMade(place.Descriptor(), name)) {
            ++removed;
            TraceLog("%s:%d removed %s/%s, left by a run that is gone", __FILE__, __LINE__,
                     qUtf8Printable(place.Path()), name.constData());
        }
    }
    return removed;
}
