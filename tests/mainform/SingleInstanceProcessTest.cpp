// The single-instance channel of the real program, started as its own process on the offscreen
// platform without XDG_RUNTIME_DIR (as under su, cron, some remote sessions), while another account
// has taken what it can in the shared temporary folder first.
#include "ForkedListener.h"
#include "NoticeableDelays.h"
#include "OtherAccount.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSysInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <optional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
    // The folder of the program's own that a long temporary folder's path used to lead to.
    QString shortRuntimeFolder() const
    {
        const QByteArray digest =
            QCryptographicHash::hash(QFile::encodeName(temporaryFolder), QCryptographicHash::Sha256).toHex().left(12);
        return QStringLiteral("/tmp/pelandrix-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(digest));
    }
    QString dataFolder() const { return QDir(home.path()).filePath(QStringLiteral("XDG_DATA_HOME")); }
    // The channel in the folder the program recorded in the user's own data folder; empty before.
    QString recordedChannel() const
    {
        QFile record(
            QDir(dataFolder()).filePath(QStringLiteral("Zerv/Pelandrix/RuntimeFolder-") + QSysInfo::machineHostName()));
        if (!record.open(QIODevice::ReadOnly))
            return {};
        const QString folder = QFile::decodeName(record.readAll().trimmed());
        return folder.isEmpty() ? QString() : QDir(folder).filePath(QString::fromLatin1(kProgramName));
    }

    // "mkdir -m 0777 <path>" run by the other account. The folder above is opened here: the
    // account has no way through the test's private folder.
    bool makeOthersOpenFolder(const QString& path) const
    {
        const QFileInfo at(path);
        const int parent = ::open(QFile::encodeName(at.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (parent < 0)
            return false;
        const QByteArray name = QFile::encodeName(at.fileName());
        const pid_t child = ::fork();
        if (child == 0) {
            const bool made = ::setgroups(0, nullptr) == 0 && ::setgid(other.group) == 0 && ::setuid(other.user) == 0 &&
                              ::mkdirat(parent, name.constData(), 0777) == 0 &&
                              ::fchmodat(parent, name.constData(), 0777, 0) == 0;
            ::_exit(made ? 0 : 1);
        }
        int status = 0;
        ::close(parent);
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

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
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(QString::fromLatin1(variable),
                               QDir(home.path()).filePath(QString::fromLatin1(variable)));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.isEmpty() ? dataFolder() : dataHome);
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
    QString dataHome;        // XDG_DATA_HOME when not the usual one
    QProcess first;
    QProcess second;
    QByteArray errors;
};

// Another account made Qt's fallback folder first and listened on the bare name in the shared
// temporary folder: every start sent it "raise" and ended at once, exit 0, no window. The program
// keeps its channel in a private folder of its own, and a second start still finds the first there.
TEST_F(SingleInstanceProcessTest, AnotherAccountsListenerInTheSharedFolderCannotStopTheStart)
{
    ASSERT_TRUE(makeOthersFolder(qtRuntimeFallback()));
    ForkedListener squatter(inSharedTemp(QString::fromLatin1(kProgramName)), other.user, other, true);
    if (!squatter.listening())
        GTEST_SKIP() << "the child cannot take the ids of nobody";

    start(first);
    ASSERT_TRUE(runUntil(first, [&] { return !recordedChannel().isEmpty() && QFileInfo::exists(recordedChannel()); }))
        << "ended with " << first.exitCode() << "; stderr: " << errors.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    struct stat folder {};
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(recordedChannel()).path()).constData(), &folder), 0);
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

// Two "mkdir -m 0777" of another account's at the names the program could take in the shared
// temporary folder (or one at the short folder under /tmp that a long temporary folder's path led
// to) made every start a first instance: two windows edited one project, and only stderr said so.
// The program's folder has a name no one can guess now, recorded in the user's own data folder,
// and a second start finds the first.
TEST_F(SingleInstanceProcessTest, AnotherAccountsFoldersAtTheKnownNamesCannotSwitchTheSingleInstanceOff)
{
    const QString longTemporary = QDir(home.path()).filePath(QStringLiteral("t") + QString(120, u'x')).left(110);
    ASSERT_TRUE(QDir().mkpath(longTemporary));
    const struct {
        const char* label;
        bool longTemporaryFolder;
        bool othersFolders;
    } cases[] = {
        {"the other account's folders in the shared temporary folder", false, true},
        {"a long temporary folder, the other account's folder under /tmp", true, true},
        {"a long temporary folder", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        temporaryFolder = c.longTemporaryFolder ? longTemporary : QString();
        QDir(dataFolder()).removeRecursively();
        errors.clear();
        QStringList planted;
        if (c.othersFolders) {
            planted = c.longTemporaryFolder ? QStringList{shortRuntimeFolder()}
                                            : QStringList{qtRuntimeFallback(), ownRuntimeFolder()};
            for (const QString& folder : planted) {
                QDir(folder).removeRecursively();
                ASSERT_TRUE(makeOthersOpenFolder(folder)) << folder.toStdString();
            }
        }

        start(first);
        ASSERT_TRUE(
            runUntil(first, [&] { return !recordedChannel().isEmpty() && QFileInfo::exists(recordedChannel()); }))
            << "ended with " << first.exitCode() << "; stderr: " << errors.toStdString();
        start(second);
        EXPECT_TRUE(second.waitForFinished(NoticeableDelays::kHangGuard.count())) << "a second window opened";
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_FALSE(errors.contains(kFirstInstanceTrace)) << errors.toStdString();

        const QString folder = QFileInfo(recordedChannel()).path();
        for (QProcess* process : {&first, &second}) {
            process->kill();
            process->waitForFinished();
        }
        EXPECT_FALSE(planted.contains(folder));
        QDir(folder).removeRecursively();
        for (const QString& made : planted)
            QDir(made).removeRecursively();
    }
}

// With TMPDIR a team folder others may write, the program made its runtime folder there; the
// neighbour renamed it away the moment it appeared, and the next start opened a second window
// without a word. The runtime folder is made where no other account can rename it, and a second
// start finds the first.
TEST_F(SingleInstanceProcessTest, ANeighbourWhoRenamesEntriesOfTMPDIRCannotSwitchTheSingleInstanceOff)
{
    const std::optional<OtherAccount> nobody = OtherAccount::Nobody();
    ASSERT_TRUE(nobody);
    temporaryFolder = QDir(home.path()).filePath(QStringLiteral("team"));
    ASSERT_EQ(::mkdir(QFile::encodeName(temporaryFolder).constData(), 0700), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(temporaryFolder).constData(), 0777), 0);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    const int team = ::open(QFile::encodeName(temporaryFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(temporaryFolder).constData(), IN_CREATE), 0);
    // Each folder of the program's renamed away as it appears, under a name of the neighbour's.
    const pid_t neighbour = nobody->Start([&] {
        alignas(inotify_event) char events[4096];
        for (int moved = 0;;) {
            const ssize_t got = ::read(watch, events, sizeof events);
            for (ssize_t at = 0; got > 0 && at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0 && std::strncmp(event->name, "pelandrix-", 10) == 0) {
                    char away[32];
                    std::snprintf(away, sizeof away, "stolen-%d", moved++);
                    ::renameat(team, event->name, team, away);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    });
    ASSERT_GT(neighbour, 0);

    start(first);
    ASSERT_TRUE(runUntil(first, [&] { return !recordedChannel().isEmpty() && QFileInfo::exists(recordedChannel()); }))
        << "ended with " << first.exitCode() << "; stderr: " << errors.toStdString();
    start(second);
    EXPECT_TRUE(second.waitForFinished(NoticeableDelays::kHangGuard.count())) << "a second window opened";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(recordedChannel().startsWith(temporaryFolder)) << recordedChannel().toStdString();

    OtherAccount::Stop(neighbour);
    ::close(team);
    ::close(watch);
    QDir(QFileInfo(recordedChannel()).path()).removeRecursively();
}

// No private place can be had (the user's data folder cannot hold the record): the program starts
// as the first instance all the same, says so, and sends the other account nothing.
TEST_F(SingleInstanceProcessTest, WithoutAPrivatePlaceTheProgramStartsAsTheFirstInstance)
{
    ASSERT_TRUE(makeOthersFolder(qtRuntimeFallback()));
    ASSERT_TRUE(makeOthersFolder(ownRuntimeFolder()));
    QFile blocker(QDir(home.path()).filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    dataHome = blocker.fileName() + QStringLiteral("/data");
    ForkedListener squatter(inSharedTemp(QString::fromLatin1(kProgramName)), other.user, other, true);
    if (!squatter.listening())
        GTEST_SKIP() << "the child cannot take the ids of nobody";

    start(first);
    ASSERT_TRUE(runUntil(first, [&] { return errors.contains(kFirstInstanceTrace); }))
        << "ended with " << first.exitCode() << "; stderr: " << errors.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(squatter.Stop().isEmpty()) << "the other account was talked to";
}

} // namespace
