// The program's main window with the sample project open, on a private X server (Xvfb, 1366 x
// 768), left alone: how often its threads wake and how much processor time it takes. The
// program runs as its own process; after it has settled, three rounds of 10 s each read the
// kernel's counts of every thread (/proc): wakeups_per_s, the voluntary context switches (each a
// sleep that something ended) per second, and cpu_ms_per_10s, the time on a processor
// (schedstat, in nanoseconds); the median of the rounds, with _max beside each.
#include "PrivateXServer.h"
#include "support/WholeProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace {

constexpr QSize kScreen(1366, 768);
constexpr auto kSettle = std::chrono::seconds(5);
constexpr auto kRound = std::chrono::seconds(10);
constexpr int kRounds = 3;

struct ThreadCounts {
    double wakeups = 0;
    double cpuNs = 0;
};

// Each thread's counts now, by thread id.
std::map<QString, ThreadCounts> CountsOf(pid_t process)
{
    std::map<QString, ThreadCounts> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(process));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadCounts& counts = threads[task];
        std::ifstream status(tasks.filePath(task + QStringLiteral("/status")).toStdString());
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                counts.wakeups = std::stod(line.substr(line.find(':') + 1));
        }
        std::ifstream schedstat(tasks.filePath(task + QStringLiteral("/schedstat")).toStdString());
        schedstat >> counts.cpuNs;
    }
    return threads;
}

// What the threads alive at the end did since the start (a thread that ended in between is
// left out; one that started counts from zero).
ThreadCounts Growth(const std::map<QString, ThreadCounts>& before, const std::map<QString, ThreadCounts>& after)
{
    ThreadCounts growth;
    for (const auto& [thread, counts] : after) {
        const auto earlier = before.find(thread);
        const ThreadCounts start = earlier == before.end() ? ThreadCounts{} : earlier->second;
        growth.wakeups += counts.wakeups - start.wakeups;
        growth.cpuNs += counts.cpuNs - start.cpuNs;
    }
    return growth;
}

std::optional<pid_t> StartProgram(const std::string& project, const QByteArray& display, const QString& home)
{
    const std::string program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/pelandrix")).toStdString();
    std::vector<std::string> set{"DISPLAY=" + display.toStdString(), "QT_QPA_PLATFORM=xcb",
                                 "HOME=" + home.toStdString()};
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = QDir(home).filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        set.push_back(std::string(name) + "=" + folder.toStdString());
    }
    return WholeProcess::Start({program, project},
                               WholeProcess::EnvironmentWith(set, {"DISPLAY=", "QT_QPA_PLATFORM=", "HOME=", "XDG_"}));
}

bool Alive(pid_t process)
{
    int status = 0;
    return ::waitpid(process, &status, WNOHANG) == 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_IdleMainWindow(benchmark::State& state)
{
    QTemporaryDir home;
    PrivateXServer server;
    if (!home.isValid() || !server.Start(kScreen)) {
        state.SkipWithError("no temporary folder, or Xvfb could not be started");
        return;
    }
    const QString project = home.filePath(QStringLiteral("pump-station.pelx"));
    QFile::copy(QStringLiteral(PELANDRIX_SAMPLE_PROJECT), project);
    const std::optional<pid_t> program = StartProgram(project.toStdString(), server.Display(), home.path());
    if (!program) {
        state.SkipWithError("the program could not be started");
        return;
    }
    std::vector<double> wakeupsPerSecond, cpuMs;
    for (auto _ : state) {
        std::this_thread::sleep_for(kSettle);
        for (int round = 0; round < kRounds && Alive(*program); ++round) {
            const auto before = CountsOf(*program);
            const auto start = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(kRound);
            const ThreadCounts growth = Growth(before, CountsOf(*program));
            const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            wakeupsPerSecond.push_back(growth.wakeups / seconds.count());
            cpuMs.push_back(growth.cpuNs / 1e6 * (10.0 / seconds.count()));
        }
    }
    const bool ranThrough = Alive(*program);
    ::kill(*program, SIGKILL);
    ::waitpid(*program, nullptr, 0);
    if (!ranThrough || wakeupsPerSecond.size() != kRounds) {
        state.SkipWithError("the program ended before the rounds did");
        return;
    }
    state.counters["wakeups_per_s"] = Median(wakeupsPerSecond);
    state.counters["wakeups_per_s_max"] = *std::max_element(wakeupsPerSecond.begin(), wakeupsPerSecond.end());
    state.counters["cpu_ms_per_10s"] = Median(cpuMs);
    state.counters["cpu_ms_per_10s_max"] = *std::max_element(cpuMs.begin(), cpuMs.end());
}

BENCHMARK(BM_IdleMainWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
