/*
 * Starts a program as a child process with its output discarded, waits for it, and reports its
 * wall time and peak resident memory. Run builds the environment through EnvironmentWith, starts
 * the child through Start and reaps it with wait4, which also yields the memory figure. RunPairs
 * alternates Run over a baseline and a measured command, and any failed start or non-zero exit
 * makes the whole result nothing.
 */
#include "WholeProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace WholeProcess {

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set,
                                         const std::vector<std::string>& dropPrefixes)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text(*variable);
        // rfind from position 0 can match only at the start, so this is a prefix test:
        // "XDG_DATA_HOME=" drops that variable but not one that merely contains the text.
        const bool dropped = std::any_of(dropPrefixes.begin(), dropPrefixes.end(),
                                         [&text](const std::string& prefix) { return text.rfind(prefix, 0) == 0; });
        if (!dropped)
            variables.push_back(text);
    }
    // The set entries are appended after the kept ones, and their names were dropped above, so
    // each variable appears once.
    variables.insert(variables.end(), set.begin(), set.end());
    return variables;
}

std::optional<pid_t> Start(const Command& command, const std::vector<std::string>& environment)
{
    std::vector<char*> arguments, variables;
    for (const std::string& argument : command)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    for (const std::string& variable : environment)
        variables.push_back(const_cast<char*>(variable.c_str()));
    variables.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn rather than posix_spawnp, so arguments[0] must be a path and is not looked up on
    // PATH.
    const int spawned = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), variables.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    return child;
}

std::optional<RunFigures> Run(const std::vector<std::string>& command, const QString& dataFolder)
{
    const std::vector<std::string> environment =
        EnvironmentWith({"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + dataFolder.toStdString()},
                        {"QT_QPA_PLATFORM=", "XDG_DATA_HOME="});
    const auto start = std::chrono::steady_clock::now();
    const std::optional<pid_t> child = Start(command, environment);
    if (!child)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    // wait4 fills usage for this child alone; ru_maxrss is taken as kibibytes, hence kBytesPerKiB
    // below.
    if (wait4(*child, &status, 0, &usage) != *child)
        return std::nullopt;
    // Timing spans the spawn and the reap, so process start-up is included.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return RunFigures{elapsed.count(), static_cast<double>(usage.ru_maxrss) * kBytesPerKiB};
}

std::optional<std::vector<PairFigures>> RunPairs(int pairs, const Command& baseline, const Command& measured,
                                                 const QString& dataFolder)
{
    std::vector<PairFigures> figures;
    for (int pair = 0; pair < pairs; ++pair) {
        const std::optional<RunFigures> first = Run(baseline, dataFolder);
        const std::optional<RunFigures> second = Run(measured, dataFolder);
        // One failed run discards every pair, even those already measured.
        if (!first || !second)
            return std::nullopt;
        figures.push_back({*first, *second});
    }
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this is the upper middle value, e.g. index 2 of four; values must not be
    // empty.
    return values[values.size() / 2];
}

} // namespace WholeProcess
