#pragma once
// Runs a program as a whole process for a bench that times it: wall time and peak resident
// memory of one run, and the median of a bench's figures.

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace WholeProcess {

struct RunFigures {
    double seconds = 0;
    double peakBytes = 0;
};

// Runs the command to its end with its output thrown away, on Qt's offscreen platform and with
// its user data under dataFolder (so that the remembered latest project does not touch the
// user's); nothing when it could not be started or did not end with exit code 0.
std::optional<RunFigures> Run(const std::vector<std::string>& command, const QString& dataFolder);

double Median(std::vector<double> values);

constexpr double kBytesPerKiB = 1024.0;

} // namespace WholeProcess
