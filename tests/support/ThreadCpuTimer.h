#pragma once
// The processor time the calling thread has used since the timer started: what a piece of work
// on this thread costs, whatever share of the machine the process was given meanwhile. A busy
// machine stretches wall time several times; it leaves this nearly as it is. For bounds that
// keep a quick path quick (a huge text painted, a hostile file refused) without timing the load.

#include <chrono>
#include <ctime>

class ThreadCpuTimer {
public:
    ThreadCpuTimer() : start_(Now()) {}

    void Restart() { start_ = Now(); }
    // Whole milliseconds, as QElapsedTimer gives them.
    long long ElapsedMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Now() - start_).count();
    }

private:
    static std::chrono::nanoseconds Now()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }

    std::chrono::nanoseconds start_;
};
