#pragma once
// Notes every turn of the UI thread's event loop through a short timer, so a test can tell how
// long the window went without handling its events (repaints, clicks, Cancel). Time the whole
// process was kept waiting on a busy machine is not held against the window.

#include "SchedulingWitness.h"

#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

class EventLoopGaps {
public:
    using Clock = std::chrono::steady_clock;

    explicit EventLoopGaps(std::chrono::milliseconds interval = std::chrono::milliseconds(10)) : witness_(interval)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            turns_.push_back(Clock::now());
            ++turnCount_;
        });
        turns_.push_back(Clock::now());
        timer_.start();
    }
    EventLoopGaps(const EventLoopGaps&) = delete;
    EventLoopGaps& operator=(const EventLoopGaps&) = delete;

    // How often the loop has turned so far; from any thread.
    int TurnCount() const { return turnCount_; }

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
            largest = std::max(largest, witness_.Stall(previous, turn));
            previous = turn;
        }
        return std::max(largest, witness_.Stall(previous, to));
    }

private:
    SchedulingWitness witness_;
    QTimer timer_;
    std::vector<Clock::time_point> turns_;
    std::atomic<int> turnCount_{0};
};
