#pragma once
// Notes every turn of the UI thread's event loop through a short timer, so a test can tell how
// long the window went without handling its events (repaints, clicks, Cancel).

#include <QTimer>

#include <chrono>
#include <vector>

class EventLoopGaps {
public:
    using Clock = std::chrono::steady_clock;

    explicit EventLoopGaps(std::chrono::milliseconds interval = std::chrono::milliseconds(10))
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(interval);
        QObject::connect(&timer_, &QTimer::timeout, [this] { turns_.push_back(Clock::now()); });
        turns_.push_back(Clock::now());
        timer_.start();
    }

    // The longest time between two turns (or the window's ends) within [from, to].
    Clock::duration Largest(Clock::time_point from, Clock::time_point to) const
    {
        Clock::duration largest{};
        Clock::time_point previous = from;
        for (const Clock::time_point turn : turns_) {
            if (turn <= from)
                continue;
            if (turn >= to)
                break;
            largest = std::max(largest, turn - previous);
            previous = turn;
        }
        return std::max(largest, to - previous);
    }

private:
    QTimer timer_;
    std::vector<Clock::time_point> turns_;
};
