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

bool sendRecord(int fd, const std::array<char16_t, kTraceRecordUnits>& record, Clock::time_point deadline)
{
    const char* data = reinterpret_cast<const char*>(record.data());
    size_t remaining = sizeof(record);
    while (remaining > 0 && waitAtMostUntil(fd, deadline)) {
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
// takes a connection (and its bytes) whether or not the viewer ever accepts it.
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

// Sends one record to this user's viewer; false when none takes it within kTraceViewerWait.
bool sendToTraceViewer(const std::array<char16_t, kTraceRecordUnits>& record)
{
    const QByteArray path = traceViewerSocketPath();
    sockaddr_un address{};
    if (path.isEmpty() || static_cast<size_t>(path.size()) >= sizeof(address.sun_path) || !isOwnSocketFile(path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const Clock::time_point deadline = Clock::now() + kTraceViewerWait;
    int connected = -1;
    while (waitAtMostUntil(fd, deadline) &&
           (connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address))) != 0 &&
           errno == EINTR) {}
    // The file may have been replaced since it was looked at: the listener itself must be ours.
    const bool sent = connected == 0 && IsOwnListener(fd) && sendRecord(fd, record, deadline) &&
                      takenByDeadline(fd, deadline);
    ::close(fd);
    return sent;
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
    std::array<char16_t, kTraceRecordUnits> record{};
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
