#pragma once
// A plain thread that wakes every interval and notes when it did: on a busy machine the whole
// process may go unscheduled for a while, and the witness's late wakes tell how long. A gap of a
// thread under test less that time is what the code itself caused.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class SchedulingWitness {
public:
    using Clock = std::chrono::steady_clock;

    explicit SchedulingWitness(std::chrono::milliseconds interval = std::chrono::milliseconds(10))
        : interval_(interval), thread_([this] { Run(); })
    {
    }
    ~SchedulingWitness()
    {
        stop_ = true;
        thread_.join();
    }
    SchedulingWitness(const SchedulingWitness&) = delete;
    SchedulingWitness& operator=(const SchedulingWitness&) = delete;

    // The gap [a, b] less the longest time within it that the witness overslept.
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

private:
    void Run()
    {
        while (!stop_) {
            std::this_thread::sleep_for(interval_);
            const std::lock_guard lock(mutex_);
            wakes_.push_back(Clock::now());
        }
    }

    std::chrono::milliseconds interval_;
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> wakes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
