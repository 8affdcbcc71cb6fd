#pragma once
// The request frames the device received, raw and decoded, in arrival order (every one, unless a
// limit keeps only the latest); and how far the device has got with them, so a test waits for the
// device rather than for a guessed time.

#include "SimDeviceData.h"
#include "SimFrame.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace pelsim {

struct SimRecordedRequest {
    int connection = 0;   // 1, 2, ... in accept order
    Bytes raw;            // the exact bytes of the frame (or of the unsplittable rest of the stream)
    bool decoded = false; // false: bad magic or impossible length, nothing below is set
    SimFrame frame;
    // 30700 only: the target MAC and the wrapped frame.
    std::optional<SimMac> gatewayMac;
    std::shared_ptr<SimRecordedRequest> inner;

    std::uint16_t command() const { return frame.header.command; }
    std::uint16_t sequence() const { return frame.header.sequence; }
    const Bytes& payload() const { return frame.payload; }
};

class SimRequestLog {
public:
    void Add(SimRecordedRequest request);
    std::vector<SimRecordedRequest> All() const;
    std::vector<SimRecordedRequest> OfCommand(std::uint16_t command) const;
    void Clear();
    // True once at least count requests are recorded; false after the time-out.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout) const;
    // The same for the requests of one command.
    bool WaitFor(std::uint16_t command, std::size_t count, std::chrono::milliseconds timeout) const;
    void SetEnabled(bool enabled);
    bool enabled() const { return enabled_; }
    // Keeps only the latest requests whose records cost at most maxBytes of memory in all (each
    // its record, its frame as received and decoded, with the allocator's share), the latest one
    // always; 0 (the start) keeps every one. The waits then see only the requests kept.
    void SetLimit(std::size_t maxBytes);
    // The memory the requests kept cost.
    std::size_t KeptBytes() const;

    // A request dealt with: its reply (or the fault in its place) is out, or it gets none. Counted
    // whether or not requests are recorded, and not cleared with them.
    void MarkHandled();
    std::size_t Handled() const;
    bool WaitForHandled(std::size_t count, std::chrono::milliseconds timeout) const;
    // A reply met a socket buffer the client had not emptied and waited for room.
    void MarkSendWaited();
    bool SendWaited() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    void KeepWithinLimit(); // callers hold mutex_

    std::deque<SimRecordedRequest> requests_;
    std::size_t keptBytes_ = 0;
    std::size_t limit_ = 0;
    std::atomic<bool> enabled_{true};
    std::size_t handled_ = 0;
    std::size_t sendWaits_ = 0;
};

} // namespace pelsim
