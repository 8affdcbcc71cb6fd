#include "TraceLog.h"

#include "PeerCredentials.h"
#include "UserRuntimeFolder.h"

#include <QThread>

#include <QDateTime>
#include <QFile>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

static_assert(std::char_traits<char>::length(kTraceViewerName) <= kLongestRuntimeSocketName);

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kTakenPoll{1};

// The viewer's socket: empty when this user has no private runtime folder.
QByteArray traceViewerSocketPath()
{
    const QString folder = UserRuntimeFolder();
    return folder.isEmpty() ? QByteArray() : QFile::encodeName(folder + u'/' + QString::fromLatin1(kTraceViewerName));
}

// A socket file of this user (a link is not followed).
bool isOwnSocketFile(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode) && status.st_uid == ::geteuid();
}

using Record = std::array<char16_t, kTraceRecordUnits>;

// The next blocking connect or send gives up at the deadline: a connect waits while the viewer's
// queue of connections it has not accepted is full, a send while it does not read.
bool waitAtMostUntil(int fd, Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0)
        return false;
    const timeval timeout{static_cast<time_t>(left.count() / 1000000),
                          static_cast<suseconds_t>(left.count() % 1000000)};
    return ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout)) == 0;
}

// Whether the next call on the socket may go: a blocking one waits at most until the deadline, a
// non-blocking one not at all.
bool mayCall(int fd, bool blocking, Clock::time_point deadline)
{
    return !blocking || waitAtMostUntil(fd, deadline);
}

bool sendRecord(int fd, const Record& record, bool blocking, Clock::time_point deadline)
{
    const char* data = reinterpret_cast<const char*>(record.data());
    size_t remaining = sizeof(record);
    while (remaining > 0 && mayCall(fd, blocking, deadline)) {
        const ssize_t n = ::send(fd, data, remaining, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        remaining -= static_cast<size_t>(n);
    }
    return remaining == 0;
}

// Whether the viewer has read the whole record by the deadline. What the other side has not read
// stays counted on this one, all of it while the connection waits in the listener's queue, which
// takes a connection (and its bytes) whether or not the viewer ever accepts it. Bytes the other
// side held when it went are counted no more.
bool takenByDeadline(int fd, Clock::time_point deadline)
{
    for (;;) {
        int unread = 0;
        if (::ioctl(fd, SIOCOUTQ, &unread) != 0)
            return false;
        if (unread == 0)
            return true;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(kTakenPoll, deadline - now));
    }
}

// Connects to this user's viewer and sends it the record: the connection, or -1. Blocking, the
// connect and the send give up at the deadline; else neither waits.
int offerRecord(const QByteArray& path, const Record& record, bool blocking, Clock::time_point deadline)
{
    sockaddr_un address{};
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path) || !isOwnSocketFile(path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0)
        return -1;
    int connected = -1;
    while (mayCall(fd, blocking, deadline) &&
           (connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address))) != 0 &&
           errno == EINTR) {}
    // The file may have been replaced since it was looked at: the listener itself must be ours.
    if (connected == 0 && IsOwnListener(fd) && sendRecord(fd, record, blocking, deadline))
        return fd;
    ::close(fd);
    return -1;
}

// The viewer between lines. One that let a line's deadline pass is behind, and costs no wait
// until it has read the latest line offered to it: meanwhile each line is offered without waiting
// (a viewer that reads late still gets it) and counts as not taken. A stuck viewer would
// otherwise cost the full wait on every line.
class TraceViewerLink {
public:
    // Whether this user's viewer on path read the record.
    bool Deliver(const QByteArray& path, const Record& record)
    {
        std::lock_guard lock(mutex_);
        if (behind_ && latest_ >= 0 && takenByDeadline(latest_, Clock::now()))
            keepLatest(-1, false);
        if (behind_) {
            const int offered = offerRecord(path, record, false, Clock::now());
            if (offered >= 0)
                keepLatest(offered, true);
            return false;
        }
        const Clock::time_point deadline = Clock::now() + kTraceViewerWait;
        const int fd = offerRecord(path, record, true, deadline);
        if (fd >= 0 && takenByDeadline(fd, deadline)) {
            ::close(fd);
            return true;
        }
        if (Clock::now() >= deadline)
            keepLatest(fd, true);
        else if (fd >= 0)
            ::close(fd);
        return false;
    }

private:
    void keepLatest(int fd, bool behind)
    {
        if (latest_ >= 0)
            ::close(latest_);
        latest_ = fd;
        behind_ = behind;
    }

    std::mutex mutex_;
    bool behind_ = false;
    int latest_ = -1; // the connection of the latest line offered while behind, or -1
};

// Sends one record to this user's viewer; false when none takes it within kTraceViewerWait.
bool sendToTraceViewer(const Record& record)
{
    // Never destroyed: a trace may come from the destructor of another static.
    static TraceViewerLink& link = *new TraceViewerLink;
    // Looked up first: finding the runtime folder may trace.
    return link.Deliver(traceViewerSocketPath(), record);
}

struct ProgressRegistration {
    QPointer<QObject> context;
    ProgressReceiver receiver;
};

std::mutex& progressMutex()
{
    static std::mutex mutex;
    return mutex;
}

ProgressRegistration& progressRegistration()
{
    static ProgressRegistration registration;
    return registration;
}

} // namespace

QString MakeTraceLine(const QString& message, const QDateTime& localTime)
{
    const QDate date = localTime.date();
    const QTime time = localTime.time();
    QString line = QString::asprintf("%02d-%02d:%02d:%02d.%03d @ ", date.day(), time.hour(), time.minute(),
                                     time.second(), time.msec());
    line += message;
    line.truncate(kTraceRecordUnits - 1);
    return line;
}

void TraceLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QString message = QString::vasprintf(format, args);
    va_end(args);

    const QString line = MakeTraceLine(message, QDateTime::currentDateTime());
    Record record{};
    std::memcpy(record.data(), line.utf16(), static_cast<size_t>(line.size()) * sizeof(char16_t));
    if (!sendToTraceViewer(record))
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

void LogSystemError(const QString& text, int errorCode)
{
    const QString systemText = QString::fromLocal8Bit(std::strerror(errorCode));
    TraceLog("%s failed with error %d: %s", qUtf8Printable(text), errorCode, qUtf8Printable(systemText));
}

void RegisterProgressReceiver(QObject* context, ProgressReceiver receiver)
{
    std::lock_guard lock(progressMutex());
    progressRegistration() = {context, std::move(receiver)};
}

void UnregisterProgressReceiver(QObject* context)
{
    std::lock_guard lock(progressMutex());
    if (progressRegistration().context == context)
        progressRegistration() = {};
}

// The value is taken before the sender goes on: directly on the receiver's thread, by a blocking
// queued call from any other. The lock is not held meanwhile, so the receiver may register anew.
void SendProgressMessage(quint32 value)
{
    ProgressRegistration registration;
    {
        std::lock_guard lock(progressMutex());
        registration = progressRegistration();
    }
    QObject* context = registration.context.data();
    if (!context || !registration.receiver)
        return;
    if (context->thread() == QThread::currentThread()) {
        registration.receiver(value);
        return;
    }
    ProgressReceiver receiver = registration.receiver;
    QMetaObject::invokeMethod(
        context, [receiver, value] { receiver(value); }, Qt::BlockingQueuedConnection);
}
