/*
 * Runs a helper program in its own process group, with stdin from /dev/null and output appended to
 * a log, and ends it together with all its descendants. The descendants are found by walking
 * parent links read from /proc. Every ending path goes through Reaped, which waits on a pidfd,
 * collects the exit status once and then clears process_, so later calls do nothing.
 */
#include "SpawnedProcess.h"

#include "NoticeableDelays.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A program that does not end within this after SIGTERM is killed.
constexpr int kEndWaitMs = 5000;
// The exit code of a child that could not become the program.
constexpr int kStartFailed = 127;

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
        // Example: "12 (a b) S 1 ..." leaves "S 1 ...", so fields[0] is the state and fields[1] is
        // the parent id 1.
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
        // The name keeps its '=', so "PATH=" matches only PATH and not PATHX; an entry without '='
        // gives an empty name, which every change matches.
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
    // argv and envp point into words and entries, so those must outlive the exec. All of it is
    // built before the fork, so the child makes no allocations before execvpe.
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

    const QByteArray log = QFile::encodeName(logPath);
    // Read before the fork: should the test die before prctl takes effect, no death signal would
    // come, and getppid no longer matching this value shows that it happened.
    const pid_t parent = ::getpid();
    process_ = ::fork();
    if (process_ == 0) {
        // Its own process group (a terminal's Ctrl+C reaches it through the test's end only), and
        // ended with the test should the test die before it ends it.
        ::setpgid(0, 0);
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
            ::_exit(kStartFailed);
        const int input = ::open("/dev/null", O_RDONLY);
        const int output = ::open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (input < 0 || output < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
            ::dup2(output, STDERR_FILENO) < 0)
            ::_exit(kStartFailed);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(kStartFailed);
    }
    return process_ > 0;
}

bool SpawnedProcess::Running() const
{
    if (process_ <= 0)
        return false;
    siginfo_t info{};
    // WNOWAIT leaves an ended child unreaped, so Reaped can still collect its status; si_pid stays
    // 0 while it runs.
    return ::waitid(P_PID, static_cast<id_t>(process_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

QList<pid_t> SpawnedProcess::Tree() const
{
    QList<pid_t> tree;
    if (process_ <= 0)
        return tree;
    const QHash<pid_t, pid_t> parent = parents();
    tree.append(process_);
    // The list grows while it is walked, so children of newly found processes are looked at too;
    // the contains check keeps each id once.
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
    // The kernel tells when the process ends (a pidfd turns readable); no polling step.
    const int ending = static_cast<int>(::syscall(SYS_pidfd_open, process_, 0));
    if (ending >= 0) {
        pollfd watch{ending, POLLIN, 0};
        while (::poll(&watch, 1, waitMs) < 0 && errno == EINTR) {
        }
        ::close(ending);
    } else {
        ::poll(nullptr, 0, waitMs); // a kernel without pidfds: the whole allowance
    }
    const pid_t ended = ::waitpid(process_, &status_, WNOHANG);
    // ECHILD means there is no child of ours by that id left to reap, so it counts as ended;
    // status_ then keeps its earlier value.
    if (ended == process_ || (ended < 0 && errno == ECHILD)) {
        process_ = -1;
        return true;
    }
    return false;
}

void SpawnedProcess::End()
{
    if (process_ <= 0)
        return;
    // Taken before any signal, since a child whose parent ends is reparented and would no longer
    // be found below it. SIGCONT first lets a stopped process act on the SIGTERM.
    const QList<pid_t> tree = Tree();
    for (const pid_t process : tree) {
        ::kill(process, SIGCONT);
        ::kill(process, SIGTERM);
    }
    // Only the top process is waited for; its descendants are signalled but not waited on.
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
    // Waits up to the hang guard; -1 when there is no process or it has not ended by then.
    if (process_ <= 0 || !Reaped(static_cast<int>(NoticeableDelays::kHangGuard.count())))
        return -1;
    return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}
