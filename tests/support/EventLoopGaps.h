#pragma once
// Notes every turn of the UI thread's event loop through a short timer, so a test can tell how
// long the window went without handling its events (repaints, clicks, Cancel). A busy machine
// may leave the whole process unscheduled for a while; a plain thread that wakes as often as
// the timer notes that, and the time it was kept waiting too is not held against the window.

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class EventLoopGaps {
public:
    using Clock = std::chrono::steady_clock;

    explicit EventLoopGaps(std::chrono::milliseconds interval = std::chrono::milliseconds(10)) : interval_(interval)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, [this] { turns_.push_back(Clock::now()); });
        turns_.push_back(Clock::now());
        timer_.start();
        witness_ = std::thread([this] { Witness(); });
    }
    ~EventLoopGaps()
    {
        stop_ = true;
        witness_.join();
    }
    EventLoopGaps(const EventLoopGaps&) = delete;
    EventLoopGaps& operator=(const EventLoopGaps&) = delete;

    // The longest time within [from, to] that the loop did not turn although the process ran.
    Clock::duration Largest(Clock::time_point from, Clock::time_point to) const
    {
        Clock::duration largest{};
        Clock::time_point previous = from;
        for (const Clock::time_point turn : turns_) {
            if (turn <= from)
                continue;
            if (turn >= to)
                break;
            largest = std::max(largest, Stall(previous, turn));
            previous = turn;
        }
        return std::max(largest, Stall(previous, to));
    }

private:
    void Witness()
    {
        while (!stop_) {
            std::this_thread::sleep_for(interval_);
            const std::lock_guard lock(mutex_);
            wakes_.push_back(Clock::now());
        }
    }

    // The gap [a, b] less how long the witness overslept within it.
    Clock::duration Stall(Clock::time_point a, Clock::time_point b) const
    {
        const std::lock_guard lock(mutex_);
        Clock::duration unscheduled{};
        Clock::time_point previous = a;
        for (const Clock::time_point wake : wakes_) {
            if (wake <= a)
                continue;
            const Clock::time_point end = std::min(wake, b);
            unscheduled = std::max(unscheduled, end - previous - interval_);
            previous = end;
            if (wake >= b)
                break;
        }
        return (b - a) - std::max(unscheduled, Clock::duration::zero());
    }

    std::chrono::milliseconds interval_;
    QTimer timer_;
    std::vector<Clock::time_point> turns_;
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> wakes_;
    std::atomic<bool> stop_{false};
    std::thread witness_;
};
