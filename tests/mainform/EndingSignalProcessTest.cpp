// The real program ended by SIGTERM or SIGHUP, what a logout or a shutdown sends: it ends as File >
// Exit does, with no question and nothing saved, and leaves neither its single-instance socket nor
// a private folder behind; the batch save ends the same way.
#include "NoticeableDelays.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kChannelName = "Pelandrix";
constexpr const char* kProjectName = "plant.pelx";
constexpr int kSignalExitBase = 128;
// A line the single-instance channel does not know, and what the run then traces (on stderr, as
// no viewer listens).
constexpr const char* kUnknownRequest = "are you there\n";
constexpr const char* kUnknownRequestTraced = "ignored an unknown request";

const struct {
    int signal;
    const char* label;
} kEndingSignals[] = {{SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

QString programPath()
{
    return QDir(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)).filePath(QStringLiteral("pelandrix"));
}

bool isSocket(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class EndingSignalProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QFile::exists(programPath())) << programPath().toStdString();
        for (const QString& folder : {runtimeFolder(), temporary()}) {
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT), project()));
        projectBytes = readAll(project());
        projectChanged = QFileInfo(project()).lastModified();
    }

    void TearDown() override
    {
        process.kill();
        process.waitForFinished();
    }

    QString path(const QString& name) const { return QDir(home.path()).filePath(name); }
    QString runtimeFolder() const { return path(QStringLiteral("run")); }
    QString temporary() const { return path(QStringLiteral("tmp")); }
    QString project() const { return path(QString::fromLatin1(kProjectName)); }
    QString channel() const { return QDir(runtimeFolder()).filePath(QString::fromLatin1(kChannelName)); }

    void start(const QStringList& arguments, bool withRuntimeFolder = true)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(variable), path(QString::fromLatin1(variable)));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
        if (!withRuntimeFolder)
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temporary());
        process.setProcessEnvironment(environment);
        process.start(programPath(), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Sends the signal and waits for the end: an ordinary exit with the signal's code, as a shell
    // reports a run the signal ended, and no crash on the way.
    void endWith(int signal)
    {
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0);
        ASSERT_TRUE(process.waitForFinished(static_cast<int>(NoticeableDelays::kHangGuard.count())));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(process.exitCode(), kSignalExitBase + signal);
    }

    // The project as it was, and nothing of the run's left in the private place.
    void expectNothingLeft()
    {
        EXPECT_EQ(readAll(project()), projectBytes);
        EXPECT_EQ(QFileInfo(project()).lastModified(), projectChanged);
        EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.pelx*")}, QDir::Files | QDir::Hidden),
                  QStringList{QString::fromLatin1(kProjectName)});
        const QStringList left =
            QDir(temporary()).entryList({QStringLiteral("pelandrix-device-*")}, QDir::AllEntries | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    }

    // The run answers on its channel from an event loop (its own or a modal window's): only a
    // running loop reads the request and traces it.
    bool answersFromItsEventLoop()
    {
        QLocalSocket socket;
        // The socket's file is there a moment before the run listens on it: a refused connect
        // is tried again.
        const bool connected = NoticeableDelays::WaitUntil([&] {
            socket.abort();
            socket.connectToServer(channel());
            return socket.waitForConnected(static_cast<int>(NoticeableDelays::kHangGuard.count()));
        });
        if (!connected)
            return false;
        socket.write(kUnknownRequest);
        if (!socket.waitForBytesWritten(static_cast<int>(NoticeableDelays::kHangGuard.count())))
            return false;
        QByteArray errors;
        process.setReadChannel(QProcess::StandardError); // what a wait for the output waits on
        const QDeadlineTimer deadline(NoticeableDelays::kHangGuard);
        while (!errors.contains(kUnknownRequestTraced) && !deadline.hasExpired()) {
            process.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
            errors += process.readAllStandardError();
        }
        return errors.contains(kUnknownRequestTraced);
    }

    QTemporaryDir home;
    QProcess process;
    QByteArray projectBytes;
    QDateTime projectChanged;
};

// A SIGTERM or SIGHUP killed the window at once: its single-instance socket stayed (and the
// private folder with it, the controller's information inside); the next start had to clear them.
TEST_F(EndingSignalProcessTest, TheWindowEndsAsByFileExitWithNoQuestionAndNothingLeft)
{
    for (const auto& c : kEndingSignals) {
        SCOPED_TRACE(c.label);
        start({project()});
        ASSERT_TRUE(NoticeableDelays::WaitUntil([&] { return isSocket(channel()); }))
            << process.readAllStandardError().toStdString();
        endWith(c.signal);
        EXPECT_FALSE(QFileInfo::exists(channel())) << "the single-instance socket stays";
        expectNothingLeft();
        const QByteArray errors = process.readAllStandardError();
        EXPECT_FALSE(errors.contains("QTemporaryDir")) << errors.toStdString();
    }
}

// The signal that came while the window sat idle in its event loop, or while a modal window (the
// launch window of a start without a project) ran its own loop, ended nothing: only the checks
// made during the start saw it. The notifier brings it to whichever loop runs.
TEST_F(EndingSignalProcessTest, AWindowWaitingInAnEventLoopEndsAsByFileExit)
{
    const struct {
        const char* label;
        QStringList arguments;
    } states[] = {
        {"idle in its event loop", {project()}},
        {"the launch window open, modal", {}},
    };
    for (const auto& state : states) {
        for (const auto& c : kEndingSignals) {
            SCOPED_TRACE(testing::Message() << state.label << ", " << c.label);
            start(state.arguments);
            ASSERT_TRUE(NoticeableDelays::WaitUntil([&] { return isSocket(channel()); }))
                << process.readAllStandardError().toStdString();
            ASSERT_TRUE(answersFromItsEventLoop()) << "the run never read its channel";
            endWith(c.signal);
            EXPECT_FALSE(QFileInfo::exists(channel())) << "the single-instance socket stays";
            expectNothingLeft();
        }
    }
}

// The record of the runtime folder, which a start reads under its lock when there is no
// XDG_RUNTIME_DIR.
QString runtimeRecord(const QString& dataHome)
{
    return QDir(dataHome).filePath(QStringLiteral("Zerv/Pelandrix/RuntimeFolder-") + QSysInfo::machineHostName());
}

// True once a process waits for a lock on the file (as /proc/locks shows a waiter).
bool someoneWaitsForLock(const QString& file)
{
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0)
        return false;
    const QByteArray inode = ':' + QByteArray::number(quint64(status.st_ino)) + ' ';
    for (const QByteArray& line : readAll(QStringLiteral("/proc/locks")).split('\n'))
        if (line.contains("->") && line.contains(inode))
            return true;
    return false;
}

// The batch save ended at once too: a save cut short leaves its half-written temporary file. It
// ends after the step in hand, as a run, whatever the signal: held here where a start waits for the
// runtime folder's lock.
TEST_F(EndingSignalProcessTest, TheBatchSaveEndsAfterTheStepInHand)
{
    const QString record = runtimeRecord(path(QStringLiteral("XDG_DATA_HOME")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(record).path()));
    for (const auto& c : kEndingSignals) {
        SCOPED_TRACE(c.label);
        const int held = ::open(QFile::encodeName(record).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        start({QStringLiteral("-S"), path(QStringLiteral("missing.pelx"))}, false);
        const bool waiting = NoticeableDelays::WaitUntil([&] { return someoneWaitsForLock(record); });
        if (waiting)
            ::kill(static_cast<pid_t>(process.processId()), c.signal);
        ::close(held);
        ASSERT_TRUE(waiting) << "the run never waited for the lock";
        ASSERT_TRUE(process.waitForFinished(static_cast<int>(NoticeableDelays::kHangGuard.count())));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(process.exitCode(), kSignalExitBase + c.signal);
        expectNothingLeft();
    }
}

} // namespace
