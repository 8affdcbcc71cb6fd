// The single-instance channel of the real program, started as its own process on the offscreen
// platform without XDG_RUNTIME_DIR (as under su, cron, some remote sessions), while another account
// has taken what it can in the shared temporary folder first.
#include "ForkedListener.h"
#include "NoticeableDelays.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kProgramName = "Pelandrix";
constexpr const char* kFirstInstanceTrace = "starting as the first instance";

QString programPath()
{
    return QDir(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)).filePath(QStringLiteral("pelandrix"));
}

class SingleInstanceProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "making another account's folders and listener takes root";
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            GTEST_SKIP() << "no account nobody";
        other = {nobody->pw_uid, nobody->pw_gid};
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QFile::exists(programPath())) << programPath().toStdString();
        ASSERT_TRUE(QDir().mkpath(sharedTemp()));
        ASSERT_EQ(::chmod(QFile::encodeName(sharedTemp()).constData(), 01777), 0);
    }

    void TearDown() override
    {
        for (QProcess* process : {&first, &second}) {
            process->kill();
            process->waitForFinished();
        }
    }

    QString sharedTemp() const { return QDir(home.path()).filePath(QStringLiteral("tmp")); }
    QString inSharedTemp(const QString& name) const { return QDir(sharedTemp()).filePath(name); }
    // The folder Qt names for this user's runtime files when XDG_RUNTIME_DIR is unset.
    QString qtRuntimeFallback() const
    {
        const passwd* self = ::getpwuid(::geteuid());
        return inSharedTemp(QStringLiteral("runtime-") + QString::fromLocal8Bit(self ? self->pw_name : "root"));
    }
    QString ownRuntimeFolder() const { return inSharedTemp(QStringLiteral("pelandrix-%1").arg(::geteuid())); }

    // A folder of the other account's, made before the program runs.
    bool makeOthersFolder(const QString& path) const
    {
        const QByteArray name = QFile::encodeName(path);
        return ::mkdir(name.constData(), 0700) == 0 && ::chown(name.constData(), other.user, other.group) == 0;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(variable),
                               QDir(home.path()).filePath(QString::fromLatin1(variable)));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), temporaryFolder.isEmpty() ? sharedTemp() : temporaryFolder);
        return environment;
    }

    void start(QProcess& process)
    {
        process.setProcessEnvironment(environment());
        process.start(programPath(), QStringList());
        ASSERT_TRUE(process.waitForStarted());
    }

    // Runs until holds() or the process ended; what it wrote to stderr is gathered on the way.
    bool runUntil(QProcess& process, const std::function<bool()>& holds)
    {
        const QDeadlineTimer deadline(NoticeableDelays::kHangGuard);
        while (!holds() && process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            process.waitForReadyRead(20);
            errors += process.readAllStandardError();
        }
        errors += process.readAllStandardError();
        return holds();
    }

    ForkedListener::Account other{};
    QTemporaryDir home;
    QString temporaryFolder; // TMPDIR when not the shared one
    QProcess first;
    QProcess second;
    QByteArray errors;
};

// Another account made Qt's fallback folder first and listened on the bare name in the shared
// temporary folder: every start sent it "raise" and ended at once, exit 0, no window. The program
// makes a private folder of its own now, and a second start still finds the first there.
TEST_F(SingleInstanceProcessTest, AnotherAccountsListenerInTheSharedFolderCannotStopTheStart)
{
    ASSERT_TRUE(makeOthersFolder(qtRuntimeFallback()));
    ForkedListener squatter(inSharedTemp(QString::fromLatin1(kProgramName)), other.user, other, true);
    if (!squatter.listening())
        GTEST_SKIP() << "the child cannot take the ids of nobody";

    start(first);
    const QString channel = QDir(ownRuntimeFolder()).filePath(QString::fromLatin1(kProgramName));
    ASSERT_TRUE(runUntil(first, [&] { return QFileInfo::exists(channel); }))
        << "ended with " << first.exitCode() << "; stderr: " << errors.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    struct stat folder {};
    ASSERT_EQ(::lstat(QFile::encodeName(ownRuntimeFolder()).constData(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_uid, ::geteuid());
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    // A second start of this user's finds the first, asks it to come to the front and ends.
    start(second);
    ASSERT_TRUE(second.waitForFinished(NoticeableDelays::kHangGuard.count()));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(squatter.Stop().isEmpty()) << "the other account was talked to";
}

// Every name the program could take was the other account's: it starts as the first instance all
// the same, says so in the trace, and sends the other account nothing.
TEST_F(SingleInstanceProcessTest, WithoutAPrivateNameTheProgramStartsAsTheFirstInstance)
{
    ASSERT_TRUE(makeOthersFolder(qtRuntimeFallback()));
    ASSERT_TRUE(makeOthersFolder(ownRuntimeFolder()));
    ForkedListener squatter(inSharedTemp(QString::fromLatin1(kProgramName)), other.user, other, true);
    if (!squatter.listening())
        GTEST_SKIP() << "the child cannot take the ids of nobody";

    start(first);
    ASSERT_TRUE(runUntil(first, [&] { return errors.contains(kFirstInstanceTrace); }))
        << "ended with " << first.exitCode() << "; stderr: " << errors.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(squatter.Stop().isEmpty()) << "the other account was talked to";
}

// With a temporary folder of about 110 characters the socket's path did not fit a local socket
// address: the first start could not listen, said so only in the trace, and a second start opened a
// second window on the same project. The channel now lives in a short private folder under /tmp.
TEST_F(SingleInstanceProcessTest, ALongTemporaryFolderStillFindsTheFirstInstance)
{
    temporaryFolder = QDir(home.path()).filePath(QStringLiteral("t") + QString(120, u'x')).left(110);
    ASSERT_TRUE(QDir().mkpath(temporaryFolder));
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(temporaryFolder), QCryptographicHash::Sha256).toHex().left(12);
    QDir shortFolder(QStringLiteral("/tmp/pelandrix-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(digest)));
    const QString channel = shortFolder.filePath(QString::fromLatin1(kProgramName));

    start(first);
    ASSERT_TRUE(runUntil(first, [&] { return QFileInfo::exists(channel); }))
        << "ended with " << first.exitCode() << "; stderr: " << errors.toStdString();
    start(second);
    const bool secondEnded = second.waitForFinished(NoticeableDelays::kHangGuard.count());
    EXPECT_TRUE(secondEnded) << "a second window opened";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
    shortFolder.removeRecursively();
}

} // namespace
