#pragma once
// Runs a program as a whole process for a bench that times it: wall time and peak resident
// memory of one run, and the median of a bench's figures.

#include <QString>

#include <sys/types.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace WholeProcess {

struct RunFigures {
    double seconds = 0;
    double peakBytes = 0;
};

using Command = std::vector<std::string>;

// This process's environment without the variables that begin with one of dropPrefixes, then set.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& set,
                                         const std::vector<std::string>& dropPrefixes);
// Starts the command (its program a path) with its output thrown away; its process id, nothing
// when it could not be started.
std::optional<pid_t> Start(const Command& command, const std::vector<std::string>& environment);

// Runs the command to its end with its output thrown away, on Qt's offscreen platform and with
// its user data under dataFolder (so that the remembered latest project does not touch the
// user's); nothing when it could not be started or did not end with exit code 0.
std::optional<RunFigures> Run(const std::vector<std::string>& command, const QString& dataFolder);

double Median(std::vector<double> values);

struct PairFigures {
    RunFigures baseline;
    RunFigures measured;
    double Ratio() const { return measured.seconds / baseline.seconds; }
};

// Runs the two commands in alternating pairs, the baseline first, so that a passing load on the
// shared machine falls on both sides of a pair; nothing when a run fails.
std::optional<std::vector<PairFigures>> RunPairs(int pairs, const Command& baseline, const Command& measured,
                                                 const QString& dataFolder);

// The median, lowest and highest of what the figure takes from each pair.
struct Spread {
    double median = 0;
    double lowest = 0;
    double highest = 0;
};
template <class Figure>
Spread SpreadOf(const std::vector<PairFigures>& pairs, Figure figure)
{
    std::vector<double> values;
    for (const PairFigures& pair : pairs)
        values.push_back(figure(pair));
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    return {Median(values), *lowest, *highest};
}

constexpr double kBytesPerKiB = 1024.0;

} // namespace WholeProcess
