#include "SimRequestLog.h"

#include <algorithm>

namespace pelsim {

namespace {

// A heap block of that many bytes as the allocator hands it out: its size word in front, rounded
// up to its alignment; none for nothing.
constexpr std::size_t kHeapBlockHead = 16;
constexpr std::size_t kHeapBlockAlignment = 16;
// A shared_ptr's control block beside the object it holds.
constexpr std::size_t kSharedControlBlock = 16;

std::size_t heapBlock(std::size_t bytes)
{
    if (bytes == 0)
        return 0;
    return (bytes + kHeapBlockHead + kHeapBlockAlignment - 1) / kHeapBlockAlignment * kHeapBlockAlignment;
}

// The bytes a record takes from the heap besides itself: its frame as received and as decoded, a
// wrapped one with its own record.
std::size_t heapBytesOf(const SimRecordedRequest& request)
{
    std::size_t bytes = heapBlock(request.raw.capacity()) + heapBlock(request.frame.payload.capacity());
    if (request.inner)
        bytes += heapBlock(sizeof(SimRecordedRequest) + kSharedControlBlock) + heapBytesOf(*request.inner);
    return bytes;
}

// The log's deque keeps its records in blocks of 512 bytes (at least one record a block).
constexpr std::size_t kDequeBlock = 512;
constexpr std::size_t kRecordsPerBlock = std::max<std::size_t>(1, kDequeBlock / sizeof(SimRecordedRequest));
constexpr std::size_t kRecordPlace =
    (std::max(kDequeBlock, sizeof(SimRecordedRequest)) + kHeapBlockHead + kRecordsPerBlock - 1) / kRecordsPerBlock;

// What keeping a record costs: its place in the log and what it holds.
std::size_t bytesOf(const SimRecordedRequest& request)
{
    return kRecordPlace + heapBytesOf(request);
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
