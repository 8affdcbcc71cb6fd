/*
 * Serves one client socket on its own thread. Run receives bytes into a buffer, HandleInput cuts
 * them into frames, and AnswerRequest logs each one and has the dispatcher answer it. SendFrame
 * applies any planned fault before writing. Pushed firmware-progress frames wait in pushes_,
 * guarded by pushMutex_. QueuePush or SchedulePushes adds them, and the receive thread sends them
 * when due, between receives with a short time-out. Stop and Drop end the loop through shutdown,
 * and the end is signalled to the owner by one byte on endedFd_.
 */
#include "SimConnection.h"

#include <algorithm>
#include <cerrno>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

namespace pelsim {
namespace {

constexpr int kIdleTickMilliseconds = 20;     // how soon a queued push or a drop is noticed
constexpr std::size_t kReceiveBuffer = 65536; // far above one frame (at most 4400 bytes)

// The pushed payload is two bytes: percent, then state.
Bytes ProgressPayload(const SimFirmwareProgress& progress)
{
    return {progress.percent, progress.state};
}

} // namespace

SimConnection::SimConnection(int id, int socket, int stopFd, int endedFd, SimCommandDispatcher& dispatcher,
                             SimFaultPlan& faults, SimRequestLog& log)
    : id_(id), socket_(socket), stopFd_(stopFd), endedFd_(endedFd), dispatcher_(dispatcher), faults_(faults),
      log_(log)
{}

SimConnection::~SimConnection()
{
    // Stop comes first so a receive blocked in Run returns. The descriptor is closed only after
    // the thread object is released.
    Stop();
    thread_.reset();
    ::close(socket_);
}

void SimConnection::Start(std::unique_ptr<SimReadyThread> thread)
{
    thread_ = std::move(thread);
    thread_->Run([this] { Run(); });
}

// May be called from other threads. The push is due at once and goes out on the receive thread's
// next pass, within the idle tick of at most 20 ms.
void SimConnection::QueuePush(std::uint16_t command, Bytes payload)
{
    std::lock_guard lock(pushMutex_);
    pushes_.push_back({Clock::now(), command, std::move(payload)});
    pushesQueued_ = true;
}

// SIOCOUTQ reports bytes still in the send queue, so this is true only when the ioctl succeeds and
// the peer has acknowledged everything sent.
bool SimConnection::SentBytesReceived() const
{
    int unacknowledged = 0;
    return ::ioctl(socket_, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}

// shutdown instead of close keeps the descriptor valid for the running thread, whose recv then
// returns 0 and ends the loop.
void SimConnection::Drop()
{
    ::shutdown(socket_, SHUT_RDWR);
}

void SimConnection::Reset()
{
    // Dissolving the association of a connected TCP socket sends a reset and keeps the descriptor.
    sockaddr unspecified{};
    unspecified.sa_family = AF_UNSPEC;
    ::connect(socket_, &unspecified, sizeof unspecified);
}

void SimConnection::Stop()
{
    // The flag is set before the wake-up, so the loop exits instead of retrying the failed
    // receive.
    stopping_ = true;
    Drop();
}

void SimConnection::Run()
{
    // A blocking receive with a short time-out: one system call per request, and still a look at
    // the pushes queue every few milliseconds. Stop() wakes it at once.
    Bytes buffer(kReceiveBuffer);
    // Bytes held in the buffer, including a partial frame left over from earlier receives.
    std::size_t used = 0;
    int tick = 0;
    while (!stopping_) {
        if (!SendDuePushes())
            break;
        // The time-out is changed only when the wait differs. tick starts at 0, so the first pass
        // always sets it. A push due in 7 ms gives a 7 ms receive time-out.
        if (const int wait = MillisecondsToNextPush(); wait != tick) {
            tick = wait;
            const timeval timeout{0, tick * 1000};
            ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        }
        const ssize_t received = ::recv(socket_, buffer.data() + used, buffer.size() - used, 0);
        // A time-out shows as EAGAIN and loops back to send pushes that have come due.
        if (received < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // A return of 0 means the peer closed the connection or a shutdown here ended it.
        if (received <= 0)
            break;
        used += static_cast<std::size_t>(received);
        if (!HandleInput(buffer, used))
            break;
    }
    // The client sees the end at once; the socket itself is closed when the object goes.
    ::shutdown(socket_, SHUT_RDWR);
    finished_ = true;
    // A full pipe already tells the owner to look.
    const char ended = 1;
    while (::write(endedFd_, &ended, 1) < 0 && errno == EINTR) {}
}

bool SimConnection::HandleInput(Bytes& buffer, std::size_t& used)
{
    std::size_t start = 0;
    bool keep = true;
    while (keep && start < used) {
        SimFrameView frame;
        std::size_t consumed = 0;
        const auto result = DecodeFrameView(buffer.data() + start, used - start, frame, consumed);
        if (result == SimDecodeResult::NeedMore)
            break;
        if (result == SimDecodeResult::Unsynchronised) {
            // Nothing tells where the next frame begins: keep the bytes and hang up.
            SimRecordedRequest garbage;
            garbage.connection = id_;
            garbage.raw.assign(buffer.begin() + start, buffer.begin() + used);
            log_.Add(std::move(garbage));
            return false;
        }
        // A frame that ends the connection is still counted as consumed. The loop then stops
        // without decoding further frames.
        keep = HandleRequest(frame, buffer.data() + start, consumed);
        start += consumed;
    }
    // What is left is less than one frame, so the buffer always has room for the next receive.
    std::copy(buffer.begin() + start, buffer.begin() + used, buffer.begin());
    used -= start;
    return keep;
}

bool SimConnection::HandleRequest(const SimFrameView& frame, const std::uint8_t* raw, std::size_t rawSize)
{
    const bool keep = AnswerRequest(frame, raw, rawSize);
    log_.MarkHandled();
    return keep;
}

bool SimConnection::AnswerRequest(const SimFrameView& frame, const std::uint8_t* raw, std::size_t rawSize)
{
    // The frame is copied only for a log that keeps it.
    const bool recording = log_.enabled();
    // decoded is set unconditionally because HandleInput only passes frames that decoded.
    SimRecordedRequest record;
    record.connection = id_;
    if (recording) {
        record.raw.assign(raw, raw + rawSize);
        record.frame = CopyOf(frame);
    }
    record.decoded = true;
    if (!frame.Valid()) {
        // A corrupt frame is dropped unanswered, as a device on a noisy line would.
        if (recording)
            log_.Add(std::move(record));
        return true;
    }
    // Dispatch may fill gatewayMac and inner in the record, so the record is logged only after it
    // returns.
    SimReply reply = dispatcher_.Dispatch(frame, record);
    if (recording)
        log_.Add(std::move(record));
    if (!reply.send)
        return true;
    const SimFrameHeader& header = frame.header;
    // A fault is drawn only for requests that get a reply. The false argument marks the frame as a
    // reply, not a push.
    const std::optional<SimFault> fault = faults_.Take(header.command, false);
    if (fault && fault->kind == SimFaultKind::PushesWithTheReply)
        return SendReplyWithPushes(header.sequence, header.command, reply);
    if (!SendFrame(header.sequence, header.command, std::move(reply.payload), fault))
        return false;
    // Pushes are scheduled only after the reply was written, and their due times count from now.
    SchedulePushes(reply.pushAfter, reply.pushInterval);
    return true;
}

bool SimConnection::SendFrame(std::uint16_t sequence, std::uint16_t command, Bytes payload,
                              const std::optional<SimFault>& fault)
{
    // Returning false ends the connection. Silence writes nothing and keeps the connection unless
    // closeAfter is set. Delay, Hold and PushProgressFirst act first and then send the reply.
    // Every other kind alters the payload through ApplyPayloadFault.
    if (fault) {
        switch (fault->kind) {
        case SimFaultKind::Silence:
            return !fault->closeAfter;
        case SimFaultKind::DropConnection:
            return false;
        case SimFaultKind::ResetConnection:
            Reset();
            return false;
        case SimFaultKind::Delay:
            std::this_thread::sleep_for(std::chrono::milliseconds(fault->value));
            break;
        case SimFaultKind::Hold:
            faults_.AwaitRelease();
            break;
        case SimFaultKind::PushProgressFirst:
            for (const auto& progress : fault->pushed)
                if (!SendPushed(kCmdFirmwareProgress, ProgressPayload(progress)))
                    return false;
            break;
        default:
            ApplyPayloadFault(*fault, command, payload);
            break;
        }
    }
    if (!fault)
        return SendPlainFrame(sequence, command, payload);
    const Bytes frame = EncodeFaultyFrame(&*fault, sequence, command, payload);
    // For ByteByByte, value is the pause in microseconds between single-byte writes.
    const bool sent = fault->kind == SimFaultKind::ByteByByte ? SendByteByByte(frame, fault->value)
                                                              : SendAll(frame.data(), frame.size());
    return sent && !fault->closeAfter;
}

bool SimConnection::SendPlainFrame(std::uint16_t sequence, std::uint16_t command, const Bytes& payload)
{
    // The trailer is computed from the encoded header and the payload, so the three pieces form
    // one frame sent by sendmsg.
    SimFrameHeaderBytes header = EncodeFrameHeader(SimFrameHeader::For(sequence, command, payload.size()));
    SimFrameTrailerBytes trailer = EncodeFrameTrailer(header, payload);
    iovec pieces[] = {{header.data(), header.size()},
                      {const_cast<std::uint8_t*>(payload.data()), payload.size()},
                      {trailer.data(), trailer.size()}};
    return SendAllGathered(pieces, std::size(pieces));
}

bool SimConnection::SendByteByByte(const Bytes& frame, std::uint32_t microsecondsBetween)
{
    for (std::uint8_t byte : frame) {
        if (!SendAll(&byte, 1))
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(microsecondsBetween));
    }
    return true;
}

bool SimConnection::SendPushed(std::uint16_t command, Bytes payload)
{
    // Pushes use their own sequence counter, incremented once per push. They may draw their own
    // faults, with true marking them as pushes.
    return SendFrame(pushSequence_++, command, std::move(payload), faults_.Take(command, true));
}

bool SimConnection::SendReplyWithPushes(std::uint16_t sequence, std::uint16_t command, const SimReply& reply)
{
    Bytes joined = EncodeFaultyFrame(nullptr, sequence, command, reply.payload);
    for (const auto& progress : reply.pushAfter) {
        const Bytes pushed =
            EncodeFaultyFrame(nullptr, pushSequence_++, kCmdFirmwareProgress, ProgressPayload(progress));
        joined.insert(joined.end(), pushed.begin(), pushed.end());
    }
    return SendAll(joined.data(), joined.size());
}

void SimConnection::SchedulePushes(const std::vector<SimFirmwareProgress>& frames, std::chrono::milliseconds interval)
{
    if (frames.empty())
        return;
    std::lock_guard lock(pushMutex_);
    // Due times add up: with a 50 ms interval and three frames, they are due at now+50, now+100
    // and now+150 ms.
    auto due = Clock::now();
    for (const auto& progress : frames) {
        due += interval;
        pushes_.push_back({due, kCmdFirmwareProgress, ProgressPayload(progress)});
    }
    pushesQueued_ = true;
}

bool SimConnection::SendDuePushes()
{
    // The flag is read without the lock as a cheap check. Sending happens outside the lock, so
    // QueuePush is not blocked while a slow send waits.
    while (pushesQueued_) {
        ScheduledPush push;
        {
            std::lock_guard lock(pushMutex_);
            if (pushes_.empty() || pushes_.front().due > Clock::now())
                return true;
            push = std::move(pushes_.front());
            pushes_.pop_front();
            pushesQueued_ = !pushes_.empty();
        }
        if (!SendPushed(push.command, std::move(push.payload)))
            return false;
    }
    return true;
}

int SimConnection::MillisecondsToNextPush()
{
    if (!pushesQueued_)
        return kIdleTickMilliseconds;
    std::lock_guard lock(pushMutex_);
    if (pushes_.empty())
        return kIdleTickMilliseconds;
    // Rounded up and clamped: a push due in 0.3 ms gives 1, one due in 45 ms gives 20, and an
    // overdue push gives 1.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(pushes_.front().due - Clock::now()).count();
    // At least 1: a receive time-out of 0 would mean no time-out at all.
    return static_cast<int>(std::clamp<long long>(wait, 1, kIdleTickMilliseconds));
}

bool SimConnection::SendAll(const std::uint8_t* data, std::size_t size)
{
    iovec piece{const_cast<std::uint8_t*>(data), size};
    return SendAllGathered(&piece, 1);
}

bool SimConnection::SendAllGathered(iovec* pieces, std::size_t count)
{
    // Advances the caller's iovec array in place as bytes are accepted, skipping pieces that are
    // empty or already sent. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE.
    for (;;) {
        while (count > 0 && pieces->iov_len == 0) {
            ++pieces;
            --count;
        }
        if (count == 0)
            return true;
        // Try first: a reply normally fits the socket buffer, and waiting only when it does not
        // saves a poll per reply.
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = count;
        const ssize_t sent = ::sendmsg(socket_, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            for (auto left = static_cast<std::size_t>(sent); left > 0;) {
                const std::size_t taken = std::min(left, pieces->iov_len);
                pieces->iov_base = static_cast<std::uint8_t*>(pieces->iov_base) + taken;
                pieces->iov_len -= taken;
                left -= taken;
                if (pieces->iov_len == 0) {
                    ++pieces;
                    --count;
                }
            }
            continue;
        }
        // A return of 0 or any other error fails the send. EAGAIN, EWOULDBLOCK and EINTR wait for
        // the socket before trying again.
        if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
            return false;
        if (!WaitUntilWritable())
            return false;
    }
}

bool SimConnection::WaitUntilWritable()
{
    log_.MarkSendWaited();
    // Waits with no time limit until the socket is writable or stopFd_ becomes readable. Any event
    // on stopFd_, or an error or hang-up on the socket, makes the send fail.
    pollfd fds[2] = {{socket_, POLLOUT, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0 && errno != EINTR)
        return false;
    return fds[1].revents == 0 && (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
}

} // namespace pelsim
