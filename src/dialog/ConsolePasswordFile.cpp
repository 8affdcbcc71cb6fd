/*
 * Puts the password in a new file of the private temporary folder, then removes it at the first of
 * these: an inotify close-without-write or ignored event on the file, the end of a watched
 * process, Remove, or destruction. Each watch is a descriptor read through a QSocketNotifier owned
 * by this object. removeFile runs once, guarded by removed_: it disables both notifiers and
 * deletes them later, closes both descriptors and deletes the file. Only Remove emits Removed; the
 * destructor removes the file without a signal.
 */
#include "ConsolePasswordFile.h"

#include "PrivateTempFolder.h"
#include "TraceLog.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QTemporaryFile>

#include <array>
#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr const char* kFileTemplate = "console-XXXXXX";
constexpr const char* kNoFolder = "there is no private temporary folder";

// Resets fd to -1, so a second call does nothing; a negative descriptor is never closed.
void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

ConsolePasswordFile::ConsolePasswordFile(QObject* parent) : QObject(parent) {}

ConsolePasswordFile::~ConsolePasswordFile()
{
    removeFile();
}

bool ConsolePasswordFile::Write(const QByteArray& password)
{
    const QString folder = PrivateTempFolder();
    if (folder.isEmpty()) {
        error_ = QString::fromLatin1(kNoFolder);
        return false;
    }
    // Made with O_EXCL and mode 0600.
    QTemporaryFile file(QDir(folder).filePath(QString::fromLatin1(kFileTemplate)));
    // The file stays on disk after the QTemporaryFile goes out of scope; removeFile deletes it.
    file.setAutoRemove(false);
    if (!file.open()) {
        error_ = file.errorString();
        return false;
    }
    // path_ is set before the write, so the file is still removed when the write fails.
    path_ = file.fileName();
    const QByteArray line = password + '\n';
    if (file.write(line) != line.size() || !file.flush()) {
        error_ = file.errorString();
        file.close();
        removeFile();
        return false;
    }
    file.close();
    watchReading();
    return true;
}

void ConsolePasswordFile::watchReading()
{
    // Nonblocking, so the read loop in readReadingEvents ends once the queue is empty instead of
    // waiting.
    readWatch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (readWatch_ < 0 || ::inotify_add_watch(readWatch_, QFile::encodeName(path_).constData(), IN_CLOSE_NOWRITE) < 0) {
        // The client's end or this object's still remove it.
        LogSystemError(QStringLiteral("Watching %1 for its reading").arg(path_), errno);
        closeDescriptor(readWatch_);
        return;
    }
    readNotifier_ = new QSocketNotifier(readWatch_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &ConsolePasswordFile::readReadingEvents);
}

void ConsolePasswordFile::readReadingEvents()
{
    // Aligned so that a record can be read as an inotify_event at each offset; a record is the
    // header followed by len name bytes.
    alignas(inotify_event) std::array<char, 4096> events{};
    bool closedAfterReading = false;
    ssize_t n = 0;
    // The loop stops when read returns 0, or -1 with EAGAIN once the queue is drained.
    while ((n = ::read(readWatch_, events.data(), events.size())) > 0) {
        for (ssize_t offset = 0; offset < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + offset);
            // IN_IGNORED also counts: the kernel sends it when the watch goes away, for example
            // because the file was deleted.
            closedAfterReading |= (event->mask & (IN_CLOSE_NOWRITE | IN_IGNORED)) != 0;
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (closedAfterReading)
        Remove();
}

void ConsolePasswordFile::WatchProcess(qint64 pid)
{
    // Once the file is gone, a late call opens no descriptor.
    if (removed_)
        return;
    // The pidfd becomes readable when the process exits, which fires endNotifier_ and so Remove.
    processWatch_ = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    if (processWatch_ < 0) {
        if (errno == ESRCH) { // ended already
            Remove();
            return;
        }
        LogSystemError(QStringLiteral("Watching process %1 for its end").arg(pid), errno);
        return;
    }
    endNotifier_ = new QSocketNotifier(processWatch_, QSocketNotifier::Read, this);
    connect(endNotifier_, &QSocketNotifier::activated, this, &ConsolePasswordFile::Remove);
}

void ConsolePasswordFile::Remove()
{
    // Keeps Removed to one emission, whether the reading event, the process end or a caller
    // arrives first.
    if (removed_)
        return;
    removeFile();
    emit Removed();
}

void ConsolePasswordFile::removeFile()
{
    if (removed_)
        return;
    removed_ = true;
    // The notifiers may be the ones reporting right now.
    for (QSocketNotifier* notifier : {readNotifier_, endNotifier_})
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    readNotifier_ = endNotifier_ = nullptr;
    closeDescriptor(readWatch_);
    closeDescriptor(processWatch_);
    // A failed remove is logged only when the file still exists; a file already gone counts as
    // removed.
    if (!path_.isEmpty() && !QFile::remove(path_) && QFile::exists(path_))
        TraceLog("%s:%d the console's password file %s could not be removed", __FILE__, __LINE__,
                 qUtf8Printable(path_));
}
