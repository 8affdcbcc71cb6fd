// What the question before a save over the project's file costs: the file's bytes are read and
// digested every time (BM_StampCompare), and the open and the save digest the bytes they pass
// (BM_StampDigestInMemory). Rows for a project of a few megabytes and for a 64 MB file; the file is
// in the page cache, as the one just opened or saved is.

#include "ContentDigest.h"
#include "ProjectFileStamp.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr qint64 kMegabyte = qint64(1) << 20;

// Bytes shaped like a project file: short elements with attributes, line after line.
QByteArray projectLikeBytes(qint64 megabytes)
{
    const QByteArray line = "        <Tag_0 TagName=\"Pump_Level\" ResID=\"0.1000.2.3.0\" Result=\"500\" />\n";
    QByteArray bytes;
    bytes.reserve(megabytes * kMegabyte);
    while (bytes.size() < megabytes * kMegabyte)
        bytes.append(line);
    bytes.truncate(megabytes * kMegabyte);
    return bytes;
}

void BM_StampCompare(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stamped.pelx"));
    const QByteArray bytes = projectLikeBytes(state.range(0));
    QFile file(path);
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("the file could not be written");
        return;
    }
    file.close();
    const ProjectFileStamp stamp = ProjectFileStamp::Of(path, ContentDigest::Of(bytes));
    for (auto _ : state) {
        if (stamp.Compare().change != ProjectFileStamp::Change::None) {
            state.SkipWithError("the unchanged file was taken as changed");
            return;
        }
    }
    state.counters["MB"] = static_cast<double>(state.range(0));
}

void BM_StampDigestInMemory(benchmark::State& state)
{
    const QByteArray bytes = projectLikeBytes(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ContentDigest::Of(bytes));
    state.counters["MB"] = static_cast<double>(state.range(0));
}

} // namespace

BENCHMARK(BM_StampCompare)->Arg(3)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampDigestInMemory)->Arg(3)->Arg(64)->Unit(benchmark::kMillisecond);
