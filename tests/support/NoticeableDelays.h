#pragma once
// What a user would notice, as the bounds of the tests that run on a busy machine (two cores,
// other work on them): a test checks that something happens long before it would matter, and
// otherwise waits for the event itself. The tight figures are taken by the benchmarks.

#include "SanitizerSlowdown.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace NoticeableDelays {

// A window that stops handling its events (repaints, clicks, Cancel) this long looks hung.
inline constexpr std::chrono::milliseconds kWindowStall{SanitizerSlowdown::Scaled(500)};
// Cancel, a close or a refusal that takes longer than this to end a wait keeps the user waiting;
// the time-outs it cuts short are a minute.
inline constexpr std::chrono::milliseconds kPromptEnd{SanitizerSlowdown::Scaled(3000)};
// A wait for an event gives up after this: it only keeps a broken run from hanging.
inline constexpr std::chrono::milliseconds kHangGuard{SanitizerSlowdown::Scaled(30000)};

// Waits on this thread until holds() is true (another thread brings it about); false when it still
// is not after limit.
inline bool WaitUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit = kHangGuard)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs this thread's event loop until holds() is true (an event brings it about); false when it
// still is not after limit.
inline bool RunEventsUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit = kHangGuard)
{
    const QDeadlineTimer deadline(limit);
    while (!holds() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return holds();
}

} // namespace NoticeableDelays
