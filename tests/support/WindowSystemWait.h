#pragma once
// How long a test on a real display waits for the window system: a window shown, made active or
// given the keys, an event passed on by the accessibility bus. Generous at rest, and stretched
// with the machine's load, so that a busy machine (two cores, other test programs beside) is not
// taken for a fault; bounded, so that a real fault shows within a minute, not after minutes.

#include "SanitizerSlowdown.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sched.h>
#include <string>

namespace WindowSystemWait {

// The bound on a machine at rest.
inline constexpr int kAtRestMs = SanitizerSlowdown::Scaled(10000);
// However busy the machine, the bound stretches no further than this many times.
inline constexpr double kMostStretch = 6.0;

// The work waiting to run per core this process may run on (the last minute's load average),
// at least 1: a machine twice as busy as its cores answers about half as fast.
inline double LoadStretch()
{
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (!loadAverage.open(QIODevice::ReadOnly))
        return 1.0;
    bool read = false;
    const double load = loadAverage.readLine().split(' ').value(0).toDouble(&read);
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof(allowed), &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    if (!read || cores <= 0)
        return 1.0;
    return std::clamp(load / cores, 1.0, kMostStretch);
}

// The bound of a wait that starts now.
inline int BoundMs()
{
    return static_cast<int>(kAtRestMs * LoadStretch());
}

// Runs the events until holds() is true; a failure says what was awaited, and for how long.
inline testing::AssertionResult Until(const std::string& what, const std::function<bool()>& holds)
{
    const int bound = BoundMs();
    if (QTest::qWaitFor(holds, bound))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "waited " << (bound + 500) / 1000 << " s (" << kAtRestMs / 1000
                                       << " s at rest, stretched with the load) for " << what;
}

// The widget's window shown on the screen (what QTest::qWaitForWindowExposed waits for).
inline bool IsExposed(const QWidget& widget)
{
    const QWindow* window = widget.window()->windowHandle();
    return window && window->isExposed();
}

// The widget's window active (what QTest::qWaitForWindowActive waits for).
inline bool IsActive(const QWidget& widget)
{
    const QWindow* window = widget.window()->windowHandle();
    return window && window->isActive();
}

} // namespace WindowSystemWait
