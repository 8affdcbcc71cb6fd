// The batch save ("pelandrix -S in out") as a whole process against python's xml.etree parsing and
// writing the same file, in five alternating pairs (python, then the program), so that a passing
// load on the shared machine falls on both sides of a pair. Two files: the sample project and the
// largest project with its tag table made up to 20,000 tags. Reported per file: of_python, the
// median ratio of the pairs' wall times (of_python_min and of_python_max beside it), and
// peak_of_file, the program's peak resident memory over the file's size (median of its runs). A
// third row times the batch save beside a trace viewer that never accepts.
#include "CDataCenter.h"

#include "FilledProject.h"
#include "support/WholeProcess.h"

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using WholeProcess::kBytesPerKiB;
using WholeProcess::PairFigures;
using WholeProcess::Spread;

constexpr int kPairs = 5;
constexpr int kLargeTagCount = 20000;
constexpr int kTracedElements = 200;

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

// The sample project with look-alike elements in its tag list, each passed over with a trace line.
QString TracedProject()
{
    const QString path = Folder().filePath(QStringLiteral("traced.pelx"));
    QFile sample(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
    QFile traced(path);
    if (QFileInfo::exists(path) || !sample.open(QIODevice::ReadOnly) || !traced.open(QIODevice::WriteOnly))
        return path;
    QByteArray lookAlikes;
    for (int i = 0; i < kTracedElements; ++i)
        lookAlikes += "<Tag_x" + QByteArray::number(i) + " />\n";
    QByteArray text = sample.readAll();
    const QByteArray list = "<TagConfiguration>\n";
    const qsizetype at = text.indexOf(list);
    if (at >= 0)
        text.insert(at + list.size(), lookAlikes);
    traced.write(text);
    return path;
}

// A trace viewer of the user's that listens in the runtime folder and never accepts.
class StuckViewer {
public:
    explicit StuckViewer(const QString& runtimeFolder)
        : path_(QFile::encodeName(QDir(runtimeFolder).filePath(QStringLiteral("TRACE Window"))))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.constData(), std::min(sizeof address.sun_path - 1, size_t(path_.size())));
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, SOMAXCONN) != 0) {
            ::close(listener_);
            listener_ = -1;
        }
    }
    ~StuckViewer()
    {
        if (listener_ >= 0)
            ::close(listener_);
        ::unlink(path_.constData());
    }
    StuckViewer(const StuckViewer&) = delete;
    StuckViewer& operator=(const StuckViewer&) = delete;
    bool listening() const { return listener_ >= 0; }

private:
    QByteArray path_;
    int listener_ = -1;
};

// The batch save of a project with 200 traced elements, in pairs: alone, then beside a viewer
// that never accepts. Reported: beside_viewer, the median ratio of the pairs' wall times (min and
// max beside it), and both medians in ms. A stuck viewer once cost the full wait on every line.
void BM_BatchSaveBesideAStuckViewer(benchmark::State& state)
{
    const QString runtimeFolder = Folder().filePath(QStringLiteral("run"));
    if (!QDir().mkpath(runtimeFolder) ||
        !QFile::setPermissions(runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        state.SkipWithError("no runtime folder");
        return;
    }
    ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder).constData(), 1);
    const std::vector<std::string> program{ProgramPath(), "-S", TracedProject().toStdString(),
                                           Folder().filePath(QStringLiteral("traced-out.pelx")).toStdString()};
    std::vector<PairFigures> pairs;
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            const std::optional<WholeProcess::RunFigures> alone = WholeProcess::Run(program, DataFolder());
            const StuckViewer viewer(runtimeFolder);
            const std::optional<WholeProcess::RunFigures> beside =
                viewer.listening() ? WholeProcess::Run(program, DataFolder()) : std::nullopt;
            if (!alone || !beside) {
                state.SkipWithError("a run failed");
                return;
            }
            pairs.push_back({*alone, *beside});
        }
    }
    const Spread ratios = SpreadOf(pairs, [](const PairFigures& pair) { return pair.Ratio(); });
    state.counters["beside_viewer"] = ratios.median;
    state.counters["beside_viewer_min"] = ratios.lowest;
    state.counters["beside_viewer_max"] = ratios.highest;
    state.counters["alone_ms"] =
        SpreadOf(pairs, [](const PairFigures& pair) { return pair.baseline.seconds; }).median * 1e3;
    state.counters["beside_ms"] =
        SpreadOf(pairs, [](const PairFigures& pair) { return pair.measured.seconds; }).median * 1e3;
}

BENCHMARK(BM_BatchSaveSample)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchSaveLargeProject)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchSaveBesideAStuckViewer)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
