// The batch save ("pelandrix -S in out") as a whole process against python's xml.etree parsing and
// writing the same file, in five alternating pairs (python, then the program), so that a passing
// load on the shared machine falls on both sides of a pair. Two files: the sample project and the
// largest project with its tag table made up to 20,000 tags. Reported per file: of_python, the
// median ratio of the pairs' wall times (of_python_min and of_python_max beside it), and
// peak_of_file, the program's peak resident memory over the file's size (median of its runs).
#include "CDataCenter.h"

#include "FilledProject.h"
#include "support/WholeProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using WholeProcess::kBytesPerKiB;
using WholeProcess::PairFigures;
using WholeProcess::Spread;

constexpr int kPairs = 5;
constexpr int kLargeTagCount = 20000;

const char* const kPythonSave = "import sys, xml.etree.ElementTree as ET\n"
                                "ET.parse(sys.argv[1]).write(sys.argv[2], encoding='UTF-8', xml_declaration=True)\n";

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

QString DataFolder()
{
    return Folder().filePath(QStringLiteral("data"));
}

std::string ProgramPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/pelandrix")).toStdString();
}

void ComparePairs(benchmark::State& state, const QString& input)
{
    const std::string in = input.toStdString();
    const std::vector<std::string> program{ProgramPath(), "-S", in,
                                           Folder().filePath(QStringLiteral("out.pelx")).toStdString()};
    const std::vector<std::string> python{"/usr/bin/python3", "-c", kPythonSave, in,
                                          Folder().filePath(QStringLiteral("out-python.xml")).toStdString()};
    const double fileBytes = static_cast<double>(QFileInfo(input).size());
    // One untimed run of each first: the files' pages and the libraries come into the cache.
    if (!WholeProcess::Run(python, DataFolder()) || !WholeProcess::Run(program, DataFolder())) {
        state.SkipWithError("python or the program could not save the file");
        return;
    }
    std::optional<std::vector<PairFigures>> pairs;
    for (auto _ : state)
        pairs = WholeProcess::RunPairs(kPairs, python, program, DataFolder());
    if (!pairs) {
        state.SkipWithError("a run failed");
        return;
    }
    const Spread ratios = SpreadOf(*pairs, [](const PairFigures& pair) { return pair.Ratio(); });
    const double peak =
        SpreadOf(*pairs, [fileBytes](const PairFigures& pair) { return pair.measured.peakBytes / fileBytes; }).median;
    state.counters["file_kB"] = fileBytes / kBytesPerKiB;
    state.counters["ms"] = SpreadOf(*pairs, [](const PairFigures& pair) { return pair.measured.seconds; }).median * 1e3;
    state.counters["python_ms"] =
        SpreadOf(*pairs, [](const PairFigures& pair) { return pair.baseline.seconds; }).median * 1e3;
    state.counters["of_python"] = ratios.median;
    state.counters["of_python_min"] = ratios.lowest;
    state.counters["of_python_max"] = ratios.highest;
    state.counters["peak_of_file"] = peak;
    state.counters["peak_MiB"] = peak * fileBytes / kBytesPerKiB / kBytesPerKiB;
}

void BM_BatchSaveSample(benchmark::State& state)
{
    ComparePairs(state, QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
}

// The largest project with 20,000 tags, written once by the program's own writer.
void BM_BatchSaveLargeProject(benchmark::State& state)
{
    const QString path = Folder().filePath(QStringLiteral("large.pelx"));
    if (!QFileInfo::exists(path)) {
        CDataCenter model;
        if (!FilledProject::BuildLargestProject(model)) {
            state.SkipWithError("the project could not be built");
            return;
        }
        FilledProject::FillTagTable(model, kLargeTagCount);
        if (!model.SaveProject(path)) {
            state.SkipWithError("the project could not be saved");
            return;
        }
    }
    ComparePairs(state, path);
}

BENCHMARK(BM_BatchSaveSample)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchSaveLargeProject)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
