// The page sweep (tests/mainform/sweep: open, every page, save, reopen, save) as a whole process
// over the sample project and over the sample with one tag's name 50 MiB long, in five
// alternating pairs (sample, then huge name), so that a passing load on the shared machine falls
// on both sides of a pair. Reported: of_sample, the median ratio of the pairs' wall times
// (of_sample_min and of_sample_max beside it), each side's median time and peak resident memory.
#include "support/WholeProcess.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
constexpr qsizetype kHugeNameBytes = qsizetype(50) * 1024 * 1024;
constexpr qsizetype kNameBlockBytes = qsizetype(1) << 20;
constexpr char kRenamedTag[] = "\"S0_SYS_CpuLoad\"";

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

std::string SweepPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("../tests/pelandrix-page-sweep"))
        .toStdString();
}

// The sample with the one tag renamed; empty when the sample has no such tag any more. The name
// is written a block at a time: a run's peak memory counts what this process held when it started
// the run.
QString WriteHugeNameSample()
{
    QFile sample(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
    if (!sample.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = sample.readAll();
    const qsizetype at = bytes.indexOf(kRenamedTag);
    if (at < 0)
        return {};
    const QString path = Folder().filePath(QStringLiteral("huge.pelx"));
    QFile huge(path);
    if (!huge.open(QIODevice::WriteOnly))
        return {};
    const QByteArray block(kNameBlockBytes, 'T');
    bool written = huge.write(bytes.left(at + 1)) == at + 1;
    for (qsizetype left = kHugeNameBytes; written && left > 0; left -= kNameBlockBytes)
        written = huge.write(block) == kNameBlockBytes;
    const QByteArray rest = bytes.mid(at + qsizetype(sizeof(kRenamedTag)) - 2);
    written = written && huge.write(rest) == rest.size();
    return written ? path : QString();
}

QString DataFolder()
{
    return Folder().filePath(QStringLiteral("data"));
}

WholeProcess::Command SweepCommand(const QString& project)
{
    return {SweepPath(), project.toStdString()};
}

void BM_SweepHugeNamePairs(benchmark::State& state)
{
    const QString sample = QStringLiteral(PELANDRIX_SAMPLE_PROJECT);
    const QString huge = WriteHugeNameSample();
    // One untimed run of each first: the files' pages and the libraries come into the cache.
    if (huge.isEmpty() || !WholeProcess::Run(SweepCommand(sample), DataFolder()) ||
        !WholeProcess::Run(SweepCommand(huge), DataFolder())) {
        state.SkipWithError("the huge-name file could not be made or swept");
        return;
    }
    std::optional<std::vector<PairFigures>> pairs;
    for (auto _ : state)
        pairs = WholeProcess::RunPairs(kPairs, SweepCommand(sample), SweepCommand(huge), DataFolder());
    if (!pairs) {
        state.SkipWithError("a sweep failed");
        return;
    }
    constexpr double kBytesPerMiB = kBytesPerKiB * kBytesPerKiB;
    const Spread ratios = SpreadOf(*pairs, [](const PairFigures& pair) { return pair.Ratio(); });
    state.counters["of_sample"] = ratios.median;
    state.counters["of_sample_min"] = ratios.lowest;
    state.counters["of_sample_max"] = ratios.highest;
    state.counters["sample_ms"] = SpreadOf(*pairs, [](const PairFigures& pair) { return pair.baseline.seconds; }).median * 1e3;
    state.counters["huge_ms"] = SpreadOf(*pairs, [](const PairFigures& pair) { return pair.measured.seconds; }).median * 1e3;
    state.counters["sample_peak_MiB"] =
        SpreadOf(*pairs, [](const PairFigures& pair) { return pair.baseline.peakBytes; }).median / kBytesPerMiB;
    state.counters["huge_peak_MiB"] =
        SpreadOf(*pairs, [](const PairFigures& pair) { return pair.measured.peakBytes; }).median / kBytesPerMiB;
}

BENCHMARK(BM_SweepHugeNamePairs)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
