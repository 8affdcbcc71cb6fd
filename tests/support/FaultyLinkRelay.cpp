/*
 * Relays loopback TCP connections to a target port while striking at one chosen request. The
 * constructor listens on a free loopback port and starts AcceptLoop, which opens a connection to
 * target_ for each accepted client and runs Relay for that pair on a thread of its own. Relay
 * passes the server's bytes straight back, but gathers the client's bytes into whole frames and
 * asks StrikesAt about each frame's command. Arm and Disarm change the rule under mutex_, which
 * every relay thread shares, so the count of matching requests runs across connections. stop_ ends
 * every loop within about kPollStepMs, and the destructor joins all threads before closing the
 * listener.
 */
#include "FaultyLinkRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

// The 16-bit little-endian field at kLengthOffset counts the bytes after the 8-byte prefix, so a
// frame's whole size is kFramePrefix plus that value: a length of 4 gives a 12-byte frame.
constexpr std::size_t kLengthOffset = 6;  // the frame's length field: what follows it
constexpr std::size_t kCommandOffset = 10;
constexpr std::size_t kFramePrefix = 8;   // magic, frame id, length
// The bytes needed before both the length field and the command field at kCommandOffset can be
// read.
constexpr std::size_t kHeaderSize = 12;
constexpr int kPollStepMs = 20;           // how soon the relay notices its end
constexpr std::size_t kReadSize = 16384;

std::uint16_t littleEndian16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

bool sendAll(int socket, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// A reset rather than an orderly close: the peer's next receive fails at once.
void resetAndClose(int socket)
{
    // l_onoff 1 with l_linger 0 makes close drop unsent data and send a reset instead of a FIN.
    const linger abort{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(socket);
}

} // namespace

FaultyLinkRelay::FaultyLinkRelay(std::uint16_t target) : target_(target)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, SOMAXCONN) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultyLinkRelay::~FaultyLinkRelay()
{
    // AcceptLoop and each Relay check stop_ at every poll step, so these joins end within about
    // kPollStepMs. links_ is walked only after acceptor_ has been joined, so no thread is added to
    // it during the walk.
    stop_ = true;
    acceptor_.join();
    for (std::thread& link : links_)
        link.join();
    ::close(listener_);
}

void FaultyLinkRelay::Arm(const Rule& rule)
{
    const std::lock_guard lock(mutex_);
    rule_ = rule;
    armed_ = true;
    // Re-arming restarts the count, so skip counts only requests seen from this call on, and
    // Struck reads 0 until the new rule strikes.
    seen_ = 0;
    struck_ = 0;
}

void FaultyLinkRelay::Disarm()
{
    const std::lock_guard lock(mutex_);
    armed_ = false;
}

bool FaultyLinkRelay::StrikesAt(std::uint16_t command, Rule& rule)
{
    const std::lock_guard lock(mutex_);
    // seen_ grows with each request of the command, and only the request at which it equals skip
    // strikes. With skip 2, the third matching request is struck; later ones pass because seen_
    // has moved past skip.
    if (!armed_ || command != rule_.command || seen_++ != rule_.skip)
        return false;
    rule = rule_;
    ++struck_;
    return true;
}

void FaultyLinkRelay::AcceptLoop()
{
    while (!stop_) {
        pollfd entry{listener_, POLLIN, 0};
        if (::poll(&entry, 1, kPollStepMs) <= 0)
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in controller = loopback(target_);
        // When the target cannot be reached, the accepted client is closed at once and no relay
        // thread is started.
        if (server < 0 || ::connect(server, reinterpret_cast<const sockaddr*>(&controller), sizeof controller) != 0) {
            if (server >= 0)
                ::close(server);
            ::close(client);
            continue;
        }
        // Only this thread adds to links_, and the destructor reads it only after joining this
        // thread.
        links_.emplace_back([this, client, server] { Relay(client, server); });
    }
}

bool FaultyLinkRelay::WaitForClose(int client, std::chrono::milliseconds limit) const
{
    const auto end = std::chrono::steady_clock::now() + limit;
    std::uint8_t discard[kReadSize];
    while (!stop_ && std::chrono::steady_clock::now() < end) {
        pollfd entry{client, POLLIN, 0};
        if (::poll(&entry, 1, kPollStepMs) <= 0)
            continue;
        // What the program sends while its request is held is lost with the request: it gave up.
        const ssize_t read = ::recv(client, discard, sizeof discard, 0);
        // A read of 0 (the program closed its side) and a read error both count as the close being
        // seen.
        if (read <= 0)
            return true;
    }
    return false;
}

void FaultyLinkRelay::Relay(int client, int server)
{
    std::vector<std::uint8_t> requests; // what came from the program and is not yet a whole frame
    std::uint8_t buffer[kReadSize];
    bool open = true;
    while (open && !stop_) {
        pollfd entries[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(entries, 2, kPollStepMs) <= 0)
            continue;
        if (entries[1].revents != 0) {
            const ssize_t read = ::recv(server, buffer, sizeof buffer, 0);
            open = read > 0 && sendAll(client, buffer, static_cast<std::size_t>(read));
        }
        if (!open || entries[0].revents == 0)
            continue;
        const ssize_t read = ::recv(client, buffer, sizeof buffer, 0);
        if (read <= 0)
            break;
        requests.insert(requests.end(), buffer, buffer + read);
        while (open && requests.size() >= kHeaderSize) {
            // The loop waits for more bytes while a frame is incomplete, and handles every whole
            // frame that one read brought in.
            const std::size_t frame = kFramePrefix + littleEndian16(requests, kLengthOffset);
            if (requests.size() < frame)
                break;
            Rule rule;
            if (StrikesAt(littleEndian16(requests, kCommandOffset), rule)) {
                if (rule.fault == Fault::Reset) {
                    resetAndClose(client);
                    resetAndClose(server);
                    return;
                }
                // StallUntilClosed holds for an hour, so in practice the link stays held until the
                // program closes or the relay stops.
                const auto hold = rule.fault == Fault::Stall ? rule.stall : std::chrono::hours(1);
                // If the program closed during the hold, the held frame is dropped and the link
                // ends. If the stall ran out instead, the frame is sent on late.
                if (WaitForClose(client, hold)) {
                    open = false;
                    break;
                }
            }
            // A failed send sets open to false and ends both loops; the frame is removed from
            // requests either way.
            open = sendAll(server, requests.data(), frame);
            requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(frame));
        }
    }
    ::close(client);
    ::close(server);
}
