#include "TraceLog.h"
#include "NoticeableDelays.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
// with the given queue and never accepts, or accepts and never reads; one that never accepts may
// read what waits and start reading later.
class TraceViewer {
public:
    enum class Mode { Reads, NeverAccepts, NeverReads };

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
            StartReading();
        else if (listening_ && mode == Mode::NeverReads)
            thread_ = std::thread([this] { Hold(); });
    }

    ~TraceViewer()
    {
        if (stop_[1] >= 0)
            ::close(stop_[1]); // ends the thread's wait
        if (thread_.joinable())
            thread_.join();
        for (const int fd : held_)
            ::close(fd);
        for (const int fd : {listener_, stop_[0]})
            if (fd >= 0)
                ::close(fd);
        ::unlink(path_.constData());
    }

    TraceViewer(const TraceViewer&) = delete;
    TraceViewer& operator=(const TraceViewer&) = delete;

    bool listening() const { return listening_; }

    void StartReading()
    {
        thread_ = std::thread([this] { Serve(); });
    }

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

    // Before reading starts: accepts each connection that waits and reads its one record, in turn.
    QStringList TakeWaiting()
    {
        QStringList texts;
        for (pollfd waiting{listener_, POLLIN, 0}; ::poll(&waiting, 1, 0) == 1;) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                break;
            std::array<char16_t, kTraceRecordUnits> record{};
            char* at = reinterpret_cast<char*>(record.data());
            for (size_t got = 0; got < sizeof record;) {
                const ssize_t n = ::read(connection, at + got, sizeof record - got);
                if (n <= 0)
                    break;
                got += static_cast<size_t>(n);
            }
            ::close(connection);
            texts.append(QString::fromUtf16(record.data()));
        }
        return texts;
    }

private:
    // The next connection, or -1 once the viewer is told to stop.
    int Accept()
    {
        for (;;) {
            pollfd ready[] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(ready, 2, -1) < 0 || ready[1].revents != 0)
                return -1;
            if (const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); connection >= 0)
                return connection;
        }
    }

    void Serve()
    {
        for (int connection; (connection = Accept()) >= 0;) {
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

    void Hold()
    {
        for (int connection; (connection = Accept()) >= 0;)
            held_.push_back(connection);
    }

    QByteArray path_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    bool listening_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    QByteArrayList records_;
    std::vector<int> held_;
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

struct Flood {
    std::chrono::steady_clock::duration took{};
    std::string errors;
};

// Many trace lines in a row, each naming its number, with stderr caught.
Flood traceFlood(int lines)
{
    testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < lines; ++i)
        TraceLog("%s:%d flood", "f.cpp", i);
    Flood flood;
    flood.took = std::chrono::steady_clock::now() - start;
    flood.errors = testing::internal::GetCapturedStderr();
    return flood;
}

// A viewer of the user's that listened and never accepted cost the full wait on every line: a
// batch save of 200 passed-over elements took 20 s beside one instead of 0.15 s. One that let a
// deadline pass costs no wait until it reads again, whether it never accepts (its queue short or
// long) or accepts and never reads; every line reaches stderr all the same. The bound is far from
// a wait for each line and far above what the lines cost.
TEST(TraceLogTest, AStuckViewerCostsOneWaitAndNotOneForEveryLine)
{
    constexpr int kLines = 100;
    const Flood alone = traceFlood(kLines);
    const struct {
        const char* label;
        TraceViewer::Mode mode;
        int queue;
    } cases[] = {
        {"never accepts, no queue", TraceViewer::Mode::NeverAccepts, 0},
        {"never accepts, a queue", TraceViewer::Mode::NeverAccepts, 16},
        {"never reads", TraceViewer::Mode::NeverReads, SOMAXCONN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TraceViewer stuck(c.mode, c.queue);
        ASSERT_TRUE(stuck.listening());
        const Flood flood = traceFlood(kLines);
        EXPECT_LE(flood.took, 2 * alone.took + 20 * kTraceViewerWait)
            << std::chrono::duration_cast<std::chrono::milliseconds>(flood.took).count() << " ms";
        for (int i = 0; i < kLines; ++i)
            EXPECT_NE(flood.errors.find(" @ f.cpp:" + std::to_string(i) + " flood\n"), std::string::npos) << i;
    }
}

// A viewer that was stuck and reads late gets the lines it was offered meanwhile, and from then on
// it is waited for again: its next line reaches it and not stderr.
TEST(TraceLogTest, AViewerThatReadsLateGetsItsLinesAndIsWaitedForAgain)
{
    TraceViewer late(TraceViewer::Mode::NeverAccepts, 16);
    ASSERT_TRUE(late.listening());
    testing::internal::CaptureStderr();
    for (int i = 1; i <= 3; ++i)
        TraceLog("%s:%d late", "l.cpp", i);
    const std::string missed = testing::internal::GetCapturedStderr();
    const QStringList waiting = late.TakeWaiting();
    ASSERT_EQ(waiting.size(), 3) << missed;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(waiting[i - 1].endsWith(QStringLiteral(" @ l.cpp:%1 late").arg(i))) << qPrintable(waiting[i - 1]);
        EXPECT_NE(missed.find(" @ l.cpp:" + std::to_string(i) + " late\n"), std::string::npos) << missed;
    }

    late.StartReading();
    testing::internal::CaptureStderr();
    TraceLog("%s:%d read again", "l.cpp", 4);
    const std::string after = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(late.NextRecord().endsWith(QStringLiteral(" @ l.cpp:4 read again")));
    EXPECT_EQ(after.find("read again"), std::string::npos) << after;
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
    EXPECT_TRUE(viewer.NextRecord().endsWith(QStringLiteral(" @ b.cpp:3 private again")))
        << "the open folder's line came";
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
