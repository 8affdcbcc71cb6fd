#include "SimRequestLog.h"

#include <algorithm>

namespace pelsim {

namespace {

// What a record holds: its frame's bytes as received and as decoded, a wrapped one's too.
std::size_t bytesOf(const SimRecordedRequest& request)
{
    std::size_t bytes = request.raw.size() + request.frame.payload.size();
    if (request.inner)
        bytes += bytesOf(*request.inner);
    return bytes;
}

} // namespace

void SimRequestLog::Add(SimRecordedRequest request)
{
    {
        std::lock_guard lock(mutex_);
        if (!enabled_)
            return;
        keptBytes_ += bytesOf(request);
        requests_.push_back(std::move(request));
        KeepWithinLimit();
    }
    added_.notify_all();
}

void SimRequestLog::KeepWithinLimit()
{
    while (limit_ > 0 && keptBytes_ > limit_ && requests_.size() > 1) {
        keptBytes_ -= bytesOf(requests_.front());
        requests_.pop_front();
    }
}

std::vector<SimRecordedRequest> SimRequestLog::All() const
{
    std::lock_guard lock(mutex_);
    return {requests_.begin(), requests_.end()};
}

std::vector<SimRecordedRequest> SimRequestLog::OfCommand(std::uint16_t command) const
{
    std::lock_guard lock(mutex_);
    std::vector<SimRecordedRequest> matching;
    for (const auto& request : requests_)
        if (request.decoded && request.command() == command)
            matching.push_back(request);
    return matching;
}

void SimRequestLog::Clear()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
    keptBytes_ = 0;
}

void SimRequestLog::SetLimit(std::size_t maxBytes)
{
    std::lock_guard lock(mutex_);
    limit_ = maxBytes;
    KeepWithinLimit();
}

std::size_t SimRequestLog::KeptBytes() const
{
    std::lock_guard lock(mutex_);
    return keptBytes_;
}

bool SimRequestLog::WaitFor(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool SimRequestLog::WaitFor(std::uint16_t command, std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, timeout, [&] {
        return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(), [&](const auto& request) {
                   return request.decoded && request.command() == command;
               })) >= count;
    });
}

void SimRequestLog::SetEnabled(bool enabled)
{
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
}

void SimRequestLog::MarkHandled()
{
    {
        std::lock_guard lock(mutex_);
        ++handled_;
    }
    added_.notify_all();
}

std::size_t SimRequestLog::Handled() const
{
    std::lock_guard lock(mutex_);
    return handled_;
}

bool SimRequestLog::WaitForHandled(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, timeout, [&] { return handled_ >= count; });
}

void SimRequestLog::MarkSendWaited()
{
    std::lock_guard lock(mutex_);
    ++sendWaits_;
}

bool SimRequestLog::SendWaited() const
{
    std::lock_guard lock(mutex_);
    return sendWaits_ > 0;
}

} // namespace pelsim
