#pragma once
// The waits and limits of the device tool dialog's operations and workers, in one place; tests
// shorten them.

#include <algorithm>
#include <chrono>
#include <optional>

struct ToolTimings {
    using ms = std::chrono::milliseconds;
    ms statusPoll{1000};    // between device status polls and log-settings polls
    ms readyCheck{500};     // between checks of the progress-window-ready flag
    ms afterReady{1000};    // after the next progress window has opened
    ms beforeReport{500};   // after the status polling, before the report
    ms afterFetch{500};     // after the information fetch, before its file is read
    ms tick{250};           // the progress ticker's step
    ms reconnectWait{3000}; // between boot-loader connect attempts
    ms bootConnectTimeout{60000};
    std::optional<ms> switchTimeout; // boot-loader switch; none: the model's SwitchTimeout seconds
    ms progressWindowTick{1000};     // the progress window's close check
    // The copy of a file to send shows its progress window only once it has lasted this long (as
    // a progress dialog's minimum duration): most copies end well before.
    ms copyWindowDelay{500};
    // A progress window that has had no value from the controller for this long says that it
    // waits for the controller (and how long a request waits at most), until the next value.
    ms stallNotice{5000};

    // Polls end here even when the device never finishes: 15 minutes of status polls, 5 minutes
    // of log-settings polls, each measured from the poll's start (a controller slow to answer
    // must not stretch them), and at most 10 reboot-or-retry rounds of the boot-loader update.
    ms statusPollLimit{std::chrono::minutes(15)};
    ms logPollLimit{std::chrono::minutes(5)};
    int maxBootRounds = 10;
    int bootConnectAttempts = 3;
    // The controller paces its pushed firmware progress itself: a round still "running" after
    // this long ends, as the status polls do after theirs.
    ms firmwareProgressLimit{std::chrono::minutes(30)};
};

// A poll's time limit on the steady clock, from the moment it is made.
class PollDeadline {
public:
    explicit PollDeadline(ToolTimings::ms limit) : end_(std::chrono::steady_clock::now() + limit) {}
    bool Passed() const { return std::chrono::steady_clock::now() >= end_; }
    // The pause before the next poll: the usual one, or what is left of the limit when less.
    ToolTimings::ms PauseBeforeNext(ToolTimings::ms usual) const
    {
        const auto left = std::chrono::ceil<ToolTimings::ms>(end_ - std::chrono::steady_clock::now());
        return std::clamp(left, ToolTimings::ms::zero(), usual);
    }

private:
    std::chrono::steady_clock::time_point end_;
};

// What a poll or round that reached its limit above ends with: the program's own outcome, never a
// library code, so that it is not reported as the connection's time-out.
inline constexpr int kResultLimitReached = -1;
