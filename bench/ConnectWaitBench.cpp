// A connect to a controller that never answers (a loopback port whose queue is full), stopped by
// the user: how long the window goes without handling its events while the connect waits, and how
// long the wait takes to end after Cancel. The tests hold these only to what a user would notice;
// here they stand beside the figures they were designed for.
//
// BM_ToolDialogConnectCancel: the tool dialog's restart through its own modal loop, Cancel pressed
// from another thread a while into the wait. gap_ms is the window's longest stall while the
// connect waited (less any time the whole process was not scheduled), end_ms the time from Cancel
// to the end of the dialog; _max beside each, _ref the design figure.
// BM_StoppableConnect: the library's stoppable connect, stopped from another thread. check_gap_ms
// is the longest time between two questions to the stop check (less unscheduled time),
// stop_to_end_ms the time from the stop to the connect's return.
#include "CDataCenter.h"
#include "CDeviceConnection.h"
#include "CToolBaseDlg.h"
#include "DeviceDialogIds.h"
#include "ILogLineSink.h"
#include "MessageBoxService.h"
#include "VORNA.h"
#include "support/QuietDialogDoubles.h"

#include "BlackHoleListener.h"
#include "EventLoopGaps.h"
#include "SchedulingWitness.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kLoopback = "127.0.0.1";
constexpr int kRuns = 10;
// How long the user lets the connect wait before stopping it.
constexpr auto kWaitBeforeCancel = 300ms;
// The figures the waits were designed for.
constexpr double kWindowGapReferenceMs = 100;
constexpr double kCancelToEndReferenceMs = 500;
constexpr double kStopToEndReferenceMs = 100;
constexpr double kStopCheckGapReferenceMs = VORNA_CONNECT_STOP_CHECK_MS * 3;

double InMs(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Sets name (median), name_max and name_ref.
void Report(benchmark::State& state, const std::string& name, const std::vector<double>& values, double reference)
{
    state.counters[name] = Median(values);
    state.counters[name + "_max"] = *std::max_element(values.begin(), values.end());
    state.counters[name + "_ref"] = reference;
}

// Notes when the dialog's connect has begun to wait.
class ConnectingLog : public ILogLineSink {
public:
    void AddLogLine(const QString& text) override
    {
        if (text == CDeviceConnection::ConnectingText(kLoopback))
            connecting = true;
    }
    std::atomic<bool> connecting{false};
};

void BM_ToolDialogConnectCancel(benchmark::State& state)
{
    BlackHoleListener hole;
    if (!hole.swallowsConnects()) {
        state.SkipWithError("the kernel answered every connect");
        return;
    }
    SilentBoxes boxes;
    SetMessageBoxService(&boxes);
    CDataCenter model;
    std::vector<double> gaps;
    std::vector<double> ends;
    for (auto _ : state) {
        ConnectingLog log;
        ToolDialogHooks hooks;
        hooks.connection.port = hole.port();
        hooks.connection.askLogin = [] { return DeviceLogin{QStringLiteral("root"), QStringLiteral("root")}; };
        hooks.lastDeviceAddress = QString::fromLatin1(kLoopback);
        CToolBaseDlg dialog(model, &log, kCmdRestart, QString(), hooks);
        dialog.Create();
        dialog.item<QComboBox>(kComboDeviceAddress)->setEditText(QString::fromLatin1(kLoopback));
        Clock::time_point waitingSince;
        Clock::time_point cancelled;
        std::thread user([&] {
            while (!log.connecting)
                std::this_thread::sleep_for(1ms);
            waitingSince = Clock::now();
            std::this_thread::sleep_for(kWaitBeforeCancel);
            cancelled = Clock::now();
            QMetaObject::invokeMethod(dialog.item<QPushButton>(IDCANCEL), &QPushButton::click, Qt::QueuedConnection);
        });
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.item<QPushButton>(IDOK)->click(); });
        EventLoopGaps loop;
        dialog.DoModal();
        const Clock::time_point ended = Clock::now();
        user.join();
        gaps.push_back(InMs(loop.Largest(waitingSince, cancelled)));
        ends.push_back(InMs(ended - cancelled));
        state.SetIterationTime(std::chrono::duration<double>(ended - cancelled).count());
    }
    SetMessageBoxService(nullptr);
    Report(state, "gap_ms", gaps, kWindowGapReferenceMs);
    Report(state, "end_ms", ends, kCancelToEndReferenceMs);
}

// The stop check: says stop once raised, and notes when it was asked.
struct StopFlag {
    std::atomic<bool> raised{false};
    std::vector<Clock::time_point> asked;

    static std::int32_t Check(void* context)
    {
        auto* self = static_cast<StopFlag*>(context);
        self->asked.push_back(Clock::now());
        return self->raised ? 1 : 0;
    }
};

void BM_StoppableConnect(benchmark::State& state)
{
    BlackHoleListener hole;
    if (!hole.swallowsConnects() || VORNA_Init() != VORNA_RESULT_OK) {
        state.SkipWithError("no unanswered port or no socket library");
        return;
    }
    constexpr std::uint32_t kTimeoutMs = 60000;
    std::vector<double> checkGaps;
    std::vector<double> ends;
    for (auto _ : state) {
        StopFlag stop;
        SchedulingWitness witness;
        Clock::time_point raisedAt;
        std::thread user([&] {
            std::this_thread::sleep_for(kWaitBeforeCancel);
            raisedAt = Clock::now();
            stop.raised = true;
        });
        std::int32_t handle = 0;
        VORNA_ConnectStoppable(kLoopback, hole.port(), kTimeoutMs, &handle, &StopFlag::Check, &stop);
        const Clock::time_point ended = Clock::now();
        user.join();
        Clock::duration largest{};
        for (std::size_t i = 1; i < stop.asked.size(); ++i)
            largest = std::max(largest, witness.Stall(stop.asked[i - 1], stop.asked[i]));
        checkGaps.push_back(InMs(largest));
        ends.push_back(InMs(ended - raisedAt));
        state.SetIterationTime(std::chrono::duration<double>(ended - raisedAt).count());
    }
    VORNA_Exit();
    Report(state, "check_gap_ms", checkGaps, kStopCheckGapReferenceMs);
    Report(state, "stop_to_end_ms", ends, kStopToEndReferenceMs);
}

BENCHMARK(BM_ToolDialogConnectCancel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);
BENCHMARK(BM_StoppableConnect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kRuns);

} // namespace
