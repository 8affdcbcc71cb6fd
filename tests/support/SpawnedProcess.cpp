#include "SpawnedProcess.h"

#include "NoticeableDelays.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <chrono>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A program that does not end within this after SIGTERM is killed.
constexpr int kEndWaitMs = 5000;
constexpr int kReapStepMs = 10;

// The parent of each running process, from /proc.
QHash<pid_t, pid_t> parents()
{
    QHash<pid_t, pid_t> parent;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool number = false;
        const pid_t process = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and brackets, the last ')' ends it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parent.insert(process, fields[1].toInt());
    }
    return parent;
}

std::vector<QByteArray> environmentWith(const QList<QByteArray>& changes)
{
    std::vector<QByteArray> entries;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        const QByteArray name = text.left(text.indexOf('=') + 1);
        bool replaced = false;
        for (const QByteArray& change : changes)
            replaced = replaced || change.startsWith(name);
        if (!replaced)
            entries.push_back(text);
    }
    for (const QByteArray& change : changes)
        entries.push_back(change);
    return entries;
}

} // namespace

bool SpawnedProcess::Start(const QString& program, const QStringList& arguments, const QString& logPath,
                           const QList<QByteArray>& environment)
{
    End();
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> entries = environmentWith(environment);
    std::vector<char*> envp;
    for (QByteArray& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    const QByteArray log = QFile::encodeName(logPath);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Its own process group: a terminal's Ctrl+C on the tests reaches it through the test's end only.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    const int failed = ::posix_spawnp(&process_, argv[0], &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        process_ = -1;
    return failed == 0;
}

bool SpawnedProcess::Running() const
{
    if (process_ <= 0)
        return false;
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(process_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

QList<pid_t> SpawnedProcess::Tree() const
{
    QList<pid_t> tree;
    if (process_ <= 0)
        return tree;
    const QHash<pid_t, pid_t> parent = parents();
    tree.append(process_);
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
            if (it.value() == tree[i] && !tree.contains(it.key()))
                tree.append(it.key());
        }
    }
    return tree;
}

void SpawnedProcess::SignalAll(int signal) const
{
    for (const pid_t process : Tree())
        ::kill(process, signal);
}

bool SpawnedProcess::Reaped(int waitMs)
{
    for (int waited = 0;; waited += kReapStepMs) {
        const pid_t ended = ::waitpid(process_, &status_, WNOHANG);
        if (ended == process_ || (ended < 0 && errno == ECHILD)) {
            process_ = -1;
            return true;
        }
        if (waited >= waitMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(kReapStepMs));
    }
}

void SpawnedProcess::End()
{
    if (process_ <= 0)
        return;
    const QList<pid_t> tree = Tree();
    for (const pid_t process : tree) {
        ::kill(process, SIGCONT);
        ::kill(process, SIGTERM);
    }
    if (!Reaped(kEndWaitMs))
        Kill();
}

void SpawnedProcess::Kill()
{
    if (process_ <= 0)
        return;
    SignalAll(SIGKILL);
    Reaped(kEndWaitMs);
}

int SpawnedProcess::ExitCode()
{
    if (process_ <= 0 || !Reaped(static_cast<int>(NoticeableDelays::kHangGuard.count())))
        return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}
