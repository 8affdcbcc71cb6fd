#include "TraceLog.h"
#include "NoticeableDelays.h"

#include <QCoreApplication>
#include <QByteArrayList>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QDateTime at(int day, int hour, int minute, int second, int msec)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second, msec));
}

TEST(TraceLineTest, StampsDayAndTimeWithoutMonth)
{
    const struct {
        QDateTime time;
        const char* line;
    } cases[] = {
        {at(9, 11, 7, 5, 42), "09-11:07:05.042 @ hello"},
        {at(1, 0, 0, 0, 0), "01-00:00:00.000 @ hello"},
        {at(31, 23, 59, 59, 999), "31-23:59:59.999 @ hello"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeTraceLine(QStringLiteral("hello"), c.time), QString::fromLatin1(c.line)) << c.line;
}

TEST(TraceLineTest, CutsTheLineToTheRecord)
{
    const QString line = MakeTraceLine(QString(2000, u'x'), at(1, 0, 0, 0, 0));
    EXPECT_EQ(line.size(), kTraceRecordUnits - 1);
    EXPECT_TRUE(line.startsWith(QStringLiteral("01-00:00:00.000 @ xxx")));
}

// Where a viewer listens: the user's runtime folder, as the README says.
QString runtimeFolder()
{
    return qEnvironmentVariable("XDG_RUNTIME_DIR");
}

// A stand-in for the outside trace viewer on the local socket, on a thread of its own as the real
// one is another process: it accepts each connection and reads it to its end. A stalled one listens
// with the given queue and never accepts.
class TraceViewer {
public:
    enum class Mode { Reads, NeverAccepts };

    explicit TraceViewer(Mode mode = Mode::Reads, int queue = SOMAXCONN)
        : path_(QFile::encodeName(QDir(runtimeFolder()).filePath(QString::fromLatin1(kTraceViewerName))))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.constData(), static_cast<size_t>(path_.size()));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening_ = listener_ >= 0 && ::pipe2(stop_, O_CLOEXEC) == 0 &&
                     ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                     ::listen(listener_, queue) == 0;
        if (listening_ && mode == Mode::Reads)
            thread_ = std::thread([this] { Serve(); });
    }

    ~TraceViewer()
    {
        if (stop_[1] >= 0)
            ::close(stop_[1]); // ends the thread's wait
        if (thread_.joinable())
            thread_.join();
        for (const int fd : {listener_, stop_[0]})
            if (fd >= 0)
                ::close(fd);
        ::unlink(path_.constData());
    }

    TraceViewer(const TraceViewer&) = delete;
    TraceViewer& operator=(const TraceViewer&) = delete;

    bool listening() const { return listening_; }

    // The next record's text, up to its terminator; the record must be exactly one buffer long.
    QString NextRecord(qsizetype* recordBytes = nullptr)
    {
        std::unique_lock lock(mutex_);
        if (!arrived_.wait_for(lock, NoticeableDelays::kHangGuard, [this] { return !records_.isEmpty(); }))
            return QStringLiteral("<no connection>");
        const QByteArray bytes = records_.takeFirst();
        if (recordBytes)
            *recordBytes = bytes.size();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()));
    }

private:
    void Serve()
    {
        for (;;) {
            pollfd ready[] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(ready, 2, -1) < 0 || ready[1].revents != 0)
                return;
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            QByteArray bytes;
            char buffer[4096];
            for (ssize_t n; (n = ::read(connection, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, n);
            ::close(connection);
            std::lock_guard lock(mutex_);
            records_.append(bytes);
            arrived_.notify_one();
        }
    }

    QByteArray path_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool listening_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    QByteArrayList records_;
    std::thread thread_;
};

TEST(TraceLogTest, SendsOneFullRecordToTheViewer)
{
    TraceViewer viewer;
    ASSERT_TRUE(viewer.listening());
    TraceLog("%s:%d opened %s", "Project.cpp", 42, "Öl.pelx");
    qsizetype recordBytes = 0;
    const QString line = viewer.NextRecord(&recordBytes);
    EXPECT_EQ(recordBytes, kTraceRecordUnits * 2);
    EXPECT_TRUE(line.endsWith(QStringLiteral(" @ Project.cpp:42 opened Öl.pelx"))) << qPrintable(line);
    EXPECT_EQ(line.indexOf(QStringLiteral(" @ ")), 15);
}

// A viewer that listens and never accepts reads no line: each goes to stderr, whether its queue
// has room for the connection (which then holds the line, unread, and was once counted as
// delivered) or is full after the first.
TEST(TraceLogTest, LinesAViewerNeverAcceptsGoToStandardError)
{
    for (const int queue : {0, 16}) {
        SCOPED_TRACE(queue);
        TraceViewer stalled(TraceViewer::Mode::NeverAccepts, queue);
        ASSERT_TRUE(stalled.listening());
        testing::internal::CaptureStderr();
        TraceLog("%s:%d first", "c.cpp", 1);
        TraceLog("%s:%d second", "c.cpp", 2);
        const std::string output = testing::internal::GetCapturedStderr();
        const size_t first = output.find(" @ c.cpp:1 first\n");
        EXPECT_NE(first, std::string::npos) << output;
        EXPECT_NE(output.find(" @ c.cpp:2 second\n", first), std::string::npos) << output;
    }
}

TEST(TraceLogTest, WritesToStandardErrorWithoutViewer)
{
    testing::internal::CaptureStderr();
    TraceLog("%s:%d nobody listens", "a.cpp", 1);
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find(" @ a.cpp:1 nobody listens\n"), std::string::npos) << output;
}

// The viewer's socket once lay in the shared temporary folder, where any account could make it
// first. A runtime folder that others may enter is no place for it either: its lines go to stderr.
TEST(TraceLogTest, AViewerInARuntimeFolderOpenToOthersGetsNothing)
{
    TraceViewer viewer;
    ASSERT_TRUE(viewer.listening());
    TraceLog("%s:%d private", "b.cpp", 1);
    EXPECT_TRUE(viewer.NextRecord().endsWith(QStringLiteral(" @ b.cpp:1 private")));
    const QFile::Permissions privateFolder = QFile::permissions(runtimeFolder());
    ASSERT_TRUE(QFile::setPermissions(runtimeFolder(), privateFolder | QFile::ReadOther | QFile::ExeOther));
    testing::internal::CaptureStderr();
    TraceLog("%s:%d open folder", "b.cpp", 2);
    const std::string output = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(QFile::setPermissions(runtimeFolder(), privateFolder));
    EXPECT_NE(output.find(" @ b.cpp:2 open folder\n"), std::string::npos) << output;

    TraceLog("%s:%d private again", "b.cpp", 3);
    EXPECT_TRUE(viewer.NextRecord().endsWith(QStringLiteral(" @ b.cpp:3 private again"))) << "the open folder's line came";
}

TEST(TraceLogTest, LogsSystemErrorWithItsText)
{
    TraceViewer viewer;
    ASSERT_TRUE(viewer.listening());
    LogSystemError(QStringLiteral("Open"), 2);
    const QString line = viewer.NextRecord();
    EXPECT_TRUE(line.contains(QStringLiteral(" @ Open failed with error 2: No such file or directory")))
        << qPrintable(line);
}

TEST(ProgressMessageTest, ReachesTheReceiverOnItsThread)
{
    QObject receiverContext;
    QList<quint32> values;
    Qt::HANDLE receiverThread = nullptr;
    RegisterProgressReceiver(&receiverContext, [&](quint32 value) {
        values.append(value);
        receiverThread = QThread::currentThreadId();
    });
    std::atomic<bool> sent{false};
    std::thread worker([&] {
        SendProgressMessage(0x00010239);
        sent = true;
    });
    while (!sent)
        QCoreApplication::processEvents();
    worker.join();
    EXPECT_EQ(values, QList<quint32>{0x00010239});
    EXPECT_EQ(receiverThread, QThread::currentThreadId());

    UnregisterProgressReceiver(&receiverContext);
    SendProgressMessage(5);
    QCoreApplication::processEvents();
    EXPECT_EQ(values.size(), 1);
}

TEST(ProgressMessageTest, DroppedWhenTheReceiverIsGone)
{
    QList<quint32> values;
    {
        QObject receiverContext;
        RegisterProgressReceiver(&receiverContext, [&](quint32 value) { values.append(value); });
    }
    SendProgressMessage(7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(values.isEmpty());
}

} // namespace
