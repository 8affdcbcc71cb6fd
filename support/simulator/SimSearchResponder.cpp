/*
 * Answers device searches sent as UDP datagrams to a loopback port, on a thread of its own. The
 * constructor binds the socket and then starts Serve. Serve reads each request and, as the
 * delivery setting says, answers it at once with every configured answer, drops it, or holds it
 * for ReleaseHeld. The answers, the delivery setting, the held requests and the last source are
 * shared with the caller's thread under mutex_. The destructor ends the thread by writing a byte
 * to the stop pipe.
 */
#include "SimSearchResponder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace pelsim {
namespace {

// The search's wire format: request "ULTKSRCH", version, buffer size; answer "ULTKHERE", two
// (IP text of 16 bytes, MAC) pairs and the second-interface flag.
constexpr char kRequestMagic[8] = {'U', 'L', 'T', 'K', 'S', 'R', 'C', 'H'};
constexpr char kAnswerMagic[8] = {'U', 'L', 'T', 'K', 'H', 'E', 'R', 'E'};
constexpr std::size_t kRequestSize = 12;
constexpr std::size_t kAddressSize = 16;

void appendAddress(std::string& out, const std::string& ip, const SimMac& mac)
{
    std::string field(kAddressSize, '\0');
    std::memcpy(field.data(), ip.data(), std::min(ip.size(), kAddressSize - 1));
    out += field;
    out.append(reinterpret_cast<const char*>(mac.data()), mac.size());
}

std::string answerDatagram(const SimSearchAnswer& answer)
{
    std::string out(kAnswerMagic, sizeof kAnswerMagic);
    appendAddress(out, answer.firstIp, answer.firstMac);
    appendAddress(out, answer.secondIp, answer.secondMac);
    out.push_back(answer.useSecond ? 1 : 0);
    return out;
}

// The sender of an answer: its own address, or the address of the device it names when that is a
// loopback one; INADDR_LOOPBACK otherwise.
in_addr_t answerSource(const SimSearchAnswer& answer)
{
    // An explicit from wins; otherwise the IP of the interface the answer marks as in use is
    // taken.
    const std::string& named = answer.from.empty() ? (answer.useSecond ? answer.secondIp : answer.firstIp) : answer.from;
    in_addr address{};
    if (::inet_pton(AF_INET, named.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127)
        return address.s_addr;
    return htonl(INADDR_LOOPBACK);
}

[[noreturn]] void Fail(const char* what)
{
    throw std::runtime_error(std::string("search responder: ") + what + ": " + std::strerror(errno));
}

} // namespace

SimSearchResponder::SimSearchResponder(std::uint16_t port)
    : answers_{{"127.0.0.1", SimDeviceData{}.deviceMac, "", {}, false}}
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        Fail("pipe");
    stopRead_ = pipeEnds[0];
    stopWrite_ = pipeEnds[1];
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // With port 0 the system chooses the port, and getsockname reads back the port actually bound,
    // for port_.
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (socket_ >= 0)
            ::close(socket_);
        ::close(stopRead_);
        ::close(stopWrite_);
        Fail("bind 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts last, once the socket and both pipe ends exist, since Serve polls them.
    thread_ = std::thread([this] { Serve(); });
}

SimSearchResponder::~SimSearchResponder()
{
    const char stop = 1;
    // One byte on the pipe wakes Serve's poll, and Serve then returns; the write is retried only
    // when a signal interrupts it.
    while (::write(stopWrite_, &stop, 1) < 0 && errno == EINTR) {}
    // Joining before closing keeps the thread from polling or sending on closed descriptors.
    thread_.join();
    ::close(socket_);
    ::close(stopRead_);
    ::close(stopWrite_);
}

void SimSearchResponder::SetAnswers(std::vector<SimSearchAnswer> answers)
{
    std::lock_guard lock(mutex_);
    answers_ = std::move(answers);
}

void SimSearchResponder::SetDelivery(SimSearchDelivery delivery)
{
    std::lock_guard lock(mutex_);
    delivery_ = delivery;
}

int SimSearchResponder::ReleaseHeld()
{
    std::vector<HeldRequest> held;
    {
        std::lock_guard lock(mutex_);
        // The swap happens under the lock and the sending after it, so Serve keeps receiving
        // meanwhile. Each held request gets the answers copied when it arrived, not the current
        // ones.
        held.swap(held_);
    }
    for (const HeldRequest& request : held)
        for (const SimSearchAnswer& answer : request.answers)
            Answer(answer, request.from);
    return static_cast<int>(held.size());
}

std::string SimSearchResponder::LastRequestSource() const
{
    std::lock_guard lock(mutex_);
    return lastSource_;
}

void SimSearchResponder::Serve()
{
    for (;;) {
        pollfd fds[2] = {{socket_, POLLIN, 0}, {stopRead_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        // The stop pipe is checked before the socket, so once stopping has begun no pending
        // request is answered.
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents == 0)
            continue;
        char request[512];
        sockaddr_in from{};
        socklen_t fromLength = sizeof from;
        const ssize_t size =
            ::recvfrom(socket_, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        // Datagrams shorter than 12 bytes, or without the request magic, are ignored; a datagram
        // longer than 512 bytes is cut to its first 512.
        if (size < static_cast<ssize_t>(kRequestSize) || std::memcmp(request, kRequestMagic, sizeof kRequestMagic) != 0)
            continue;
        std::vector<SimSearchAnswer> answers;
        bool held = false;
        {
            std::lock_guard lock(mutex_);
            // A lost request leaves no trace: lastSource_ and the request count stay as they were.
            if (delivery_ == SimSearchDelivery::Lose)
                continue;
            answers = answers_;
            char source[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &from.sin_addr, source, sizeof source);
            lastSource_ = source;
            held = delivery_ == SimSearchDelivery::Hold;
            if (held)
                held_.push_back({from, answers});
        }
        ++requests_;
        if (held)
            continue;
        for (const SimSearchAnswer& answer : answers)
            Answer(answer, from);
    }
}

void SimSearchResponder::Answer(const SimSearchAnswer& answer, const sockaddr_in& to)
{
    const std::string datagram = answerDatagram(answer);
    const in_addr_t source = answerSource(answer);
    if (source == htonl(INADDR_LOOPBACK)) {
        ::sendto(socket_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        return;
    }
    const int sender = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = source;
    // Port 0 lets the system pick the sending port. When socket or bind fails, nothing is sent.
    if (sender >= 0 && ::bind(sender, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        ::sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sender >= 0)
        ::close(sender);
}

} // namespace pelsim
