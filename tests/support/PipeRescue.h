#pragma once
// A reader blocked on opening a pipe would hold a test for ever: after the hang guard this opens
// the pipe for writing, which lets such a reader go on, and notes that it had to. It waits for
// its own end, never for a fixed time, while nobody needs it.

#include "NoticeableDelays.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

class PipeRescue {
public:
    explicit PipeRescue(std::string pipe) : pipe_(std::move(pipe)), thread_([this] { Run(); }) {}
    ~PipeRescue()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        stopped_.notify_one();
        thread_.join();
    }
    PipeRescue(const PipeRescue&) = delete;
    PipeRescue& operator=(const PipeRescue&) = delete;

    bool Used() const { return used_; }

private:
    // Between tries to reach a reader that has not yet come to its open.
    static constexpr std::chrono::milliseconds kRetry{10};

    void Run()
    {
        std::unique_lock lock(mutex_);
        if (stopped_.wait_for(lock, NoticeableDelays::kHangGuard, [this] { return stop_; }))
            return;
        // Succeeds only while a reader waits in its open.
        while (!stop_) {
            lock.unlock();
            const int writer = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                used_ = true;
                ::close(writer);
            }
            lock.lock();
            stopped_.wait_for(lock, kRetry, [this] { return stop_; });
        }
    }

    std::string pipe_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::atomic<bool> used_{false};
    std::thread thread_;
};
