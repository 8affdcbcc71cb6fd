/*
 * Picks, once per run, the first candidate folder whose every component, walked from the root
 * without following links, is the user's or root's and not writable by others unless sticky, and
 * keeps that folder open. Choose tries Candidates() in order through Open, which both judges and
 * opens; Unsafety runs the same walk only to report. ForThisRun keeps the choice in a
 * function-local static and traces the refusals once; MakeFolder then makes private folders
 * through the kept descriptor.
 */
#include "PrivatePlace.h"

#include "FolderWalk.h"
#include "TraceLog.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kTemporaryVariable = "TMPDIR";
constexpr const char* kRuntimeVariable = "XDG_RUNTIME_DIR";
constexpr const char* kSharedTemporary = "/tmp";

// Why no other account can rename or remove entries of the opened folder, or why it can.
QString folderUnsafety(int folder, const QString& path)
{
    struct stat status {};
    if (::fstat(folder, &status) != 0 || !S_ISDIR(status.st_mode))
        return QStringLiteral("%1 cannot be looked at").arg(path);
    // A root-owned folder passes, as /tmp must; any other owner is refused by account name.
    if (status.st_uid != ::geteuid() && status.st_uid != 0)
        return QStringLiteral("%1 belongs to %2").arg(path, FolderWalk::AccountName(status.st_uid));
    // Writable by others is accepted only together with the sticky bit.
    if (FolderWalk::WritableByOthers(status) && (status.st_mode & S_ISVTX) == 0)
        return QStringLiteral("others may write %1 and it is not sticky").arg(path);
    return {};
}

} // namespace

const PrivatePlace& PrivatePlace::ForThisRun()
{
    // A function-local static is built once, even with concurrent first calls.
    static const PrivatePlace place = Choose(Candidates());
    // Said once, after the choice: the trace itself asks for the place.
    static std::atomic<bool> told{false};
    // exchange lets exactly one caller trace; nothing is traced when no candidate was refused.
    if (!place.refusals_.isEmpty() && !told.exchange(true)) {
        if (place.IsValid())
            TraceLog("%s:%d private folders in %s; not in %s", __FILE__, __LINE__, qUtf8Printable(place.path_),
                     qUtf8Printable(place.refusals_));
        else
            TraceLog("%s:%d no place for private folders: %s", __FILE__, __LINE__, qUtf8Printable(place.refusals_));
    }
    return place;
}

QStringList PrivatePlace::Candidates()
{
    QStringList candidates;
    for (const char* variable : {kTemporaryVariable, kRuntimeVariable}) {
        if (const QString folder = qEnvironmentVariable(variable); !folder.isEmpty())
            candidates.append(folder);
    }
    // /tmp is always last, so the list is never empty.
    candidates.append(QString::fromLatin1(kSharedTemporary));
    return candidates;
}

PrivatePlace PrivatePlace::Choose(const QStringList& candidates)
{
    PrivatePlace place;
    QStringList refused;
    for (const QString& candidate : candidates) {
        // Open sets folder_ to -1 on every call and writes path_ only on success, so after a
        // refusal nothing of it stays.
        const QString why = Open(candidate, place.path_, place.folder_);
        if (why.isEmpty())
            break;
        refused.append(QStringLiteral("%1 (%2)").arg(candidate, why));
    }
    if (!place.IsValid())
        place.path_.clear();
    place.refusals_ = refused.join(QStringLiteral("; "));
    return place;
}

QString PrivatePlace::Unsafety(const QString& folder, QString* canonical)
{
    QString real;
    int opened = -1;
    const QString why = Open(folder, real, opened);
    if (opened >= 0)
        ::close(opened);
    if (canonical)
        *canonical = why.isEmpty() ? real : QString();
    return why;
}

// Walks the folder's path without links from the root, each folder opened without following it
// and judged on what was opened; the place stays open in opened.
QString PrivatePlace::Open(const QString& folder, QString& canonical, int& opened)
{
    opened = -1;
    if (!folder.startsWith(u'/'))
        return QStringLiteral("no absolute path");
    char real[PATH_MAX];
    if (!::realpath(QFile::encodeName(folder).constData(), real))
        return QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray path(real);
    // O_PATH descriptors suffice for fstat and openat; each level is judged on what was opened,
    // not on a path.
    int at = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    QString why = at < 0 ? QStringLiteral("/ cannot be opened") : folderUnsafety(at, QStringLiteral("/"));
    QByteArray walked;
    // "/var/tmp" splits into "", "var", "tmp"; the empty part is skipped, and each step closes the
    // previous level's descriptor.
    for (const QByteArray& name : path.split('/')) {
        if (!why.isEmpty())
            break;
        if (name.isEmpty())
            continue;
        walked += '/' + name;
        // realpath already resolved the links, so a component that turned into a link since then
        // makes this fail, reported as changed.
        const int next = ::openat(at, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        at = next;
        why = at < 0 ? QStringLiteral("%1 changed while it was looked at").arg(QFile::decodeName(walked))
                     : folderUnsafety(at, QFile::decodeName(walked));
    }
    // AT_EACCESS checks write and search for the effective ids.
    if (why.isEmpty() && ::faccessat(at, ".", W_OK | X_OK, AT_EACCESS) != 0)
        why = QStringLiteral("the user may not write it");
    if (why.isEmpty()) {
        // Listed by the start-up clean-up: opened for reading when it may be read.
        const int readable = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // When it cannot be read, the O_PATH descriptor is kept.
        if (readable >= 0) {
            ::close(at);
            at = readable;
        }
        canonical = QFile::decodeName(path);
        opened = at;
        return {};
    }
    if (at >= 0)
        ::close(at);
    return why;
}

PrivatePlace::PrivatePlace(PrivatePlace&& other) noexcept
    : folder_(other.folder_), path_(std::move(other.path_)), refusals_(std::move(other.refusals_))
{
    // Only one of the two objects may close the descriptor.
    other.folder_ = -1;
}

PrivatePlace::~PrivatePlace()
{
    if (folder_ >= 0)
        ::close(folder_);
}

std::unique_ptr<PrivateFolder> PrivatePlace::MakeFolder(const QByteArray& prefix, bool marked, QString& error) const
{
    if (!IsValid()) {
        error = QStringLiteral("no folder where other accounts cannot rename entries: %1").arg(refusals_);
        return nullptr;
    }
    return PrivateFolder::Make(folder_, path_, prefix, marked, error);
}
