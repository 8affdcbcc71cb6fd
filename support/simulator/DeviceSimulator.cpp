/*
 * Runs the simulated controller's loopback server. The constructor opens a stop pipe, an ended
 * pipe and a listening socket, then starts AcceptLoop on its own thread. Each accepted client gets
 * a SimConnection that shares the stop pipe's read end, the ended pipe's write end, the
 * dispatcher, the fault plan and the request log. The destructor writes the stop pipe, which ends
 * AcceptLoop and every connection. connectionsMutex_ guards connections_ and accepted_, while the
 * file accessors go through state_.With.
 */
#include "DeviceSimulator.h"

#include "SimConnection.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace pelsim {
namespace {

constexpr int kListenBacklog = 16;

[[noreturn]] void Fail(const char* what)
{
    // strerror(errno) describes the last failing call, so Fail must be called straight after it.
    throw std::runtime_error(std::string("device simulator: ") + what + ": " + std::strerror(errno));
}

} // namespace

DeviceSimulator::DeviceSimulator(std::uint16_t port)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        Fail("pipe");
    stopRead_ = pipeEnds[0];
    stopWrite_ = pipeEnds[1];
    // The ended pipe is non-blocking, so ReapEnded's drain loop stops once the pipe is empty
    // instead of blocking.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // A throwing constructor gets no destructor run, so the pipes already opened are closed
        // here by hand.
        ClosePipes();
        Fail("pipe");
    }
    endedRead_ = pipeEnds[0];
    endedWrite_ = pipeEnds[1];

    listenSocket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenSocket_ < 0)
        Fail("socket");
    const int on = 1;
    ::setsockopt(listenSocket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The server binds to loopback only; with port 0 the kernel picks a port, and getsockname
    // reads the real one back into address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (::bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenSocket_, kListenBacklog) != 0 ||
        ::getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenSocket_);
        ClosePipes();
        Fail("listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

DeviceSimulator::~DeviceSimulator()
{
    faults_.Release(); // a held reply would keep its connection's thread from ending
    const char stop = 1;
    // A single byte is enough: nothing reads the stop pipe, so it stays readable for the accept
    // loop and every connection alike.
    while (::write(stopWrite_, &stop, 1) < 0 && errno == EINTR) {}
    acceptThread_.join();
    {
        std::lock_guard lock(connectionsMutex_);
        connections_.clear(); // each joins its thread, which sees the stop pipe
    }
    ::close(listenSocket_);
    ClosePipes();
}

void DeviceSimulator::ClosePipes()
{
    // Each end is reset to -1, so calling this a second time closes nothing twice.
    for (int* end : {&stopRead_, &stopWrite_, &endedRead_, &endedWrite_}) {
        if (*end >= 0)
            ::close(*end);
        *end = -1;
    }
}

void DeviceSimulator::AcceptLoop()
{
    for (;;) {
        pollfd fds[3] = {{listenSocket_, POLLIN, 0}, {stopRead_, POLLIN, 0}, {endedRead_, POLLIN, 0}};
        // On EINTR every revents is still 0, so the loop falls through to continue and polls
        // again.
        if (::poll(fds, 3, -1) < 0 && errno != EINTR)
            return;
        // Stop is checked before accepting, so no client is taken once the destructor has written
        // the stop pipe.
        if (fds[1].revents != 0)
            return;
        if (fds[2].revents != 0)
            ReapEnded();
        if (fds[0].revents == 0)
            continue;
        const int client = ::accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        std::lock_guard lock(connectionsMutex_);
        ReapFinished();
        auto connection =
            std::make_unique<SimConnection>(++accepted_, client, stopRead_, endedWrite_, dispatcher_, faults_, log_);
        // The thread already waiting is handed to this connection, and a fresh one is made ready
        // for the next client.
        connection->Start(std::exchange(readyThread_, std::make_unique<SimReadyThread>()));
        connections_.push_back(std::move(connection));
    }
}

void DeviceSimulator::ReapEnded()
{
    char ended[64];
    // Several endings may leave several bytes in the pipe; draining them all leads to a single
    // reap.
    while (::read(endedRead_, ended, sizeof ended) > 0) {}
    std::lock_guard lock(connectionsMutex_);
    ReapFinished();
}

void DeviceSimulator::ReapFinished()
{
    std::erase_if(connections_, [](const auto& connection) { return connection->finished(); });
}

void DeviceSimulator::SetFile(std::uint8_t fileType, Bytes content, const std::string& name)
{
    state_.With([&](SimDeviceData& d) { d.files[{fileType, name}] = std::move(content); });
}

std::optional<Bytes> DeviceSimulator::File(std::uint8_t fileType, const std::string& name)
{
    return state_.With([&](SimDeviceData& d) -> std::optional<Bytes> {
        const auto file = d.files.find({fileType, name});
        if (file == d.files.end())
            return std::nullopt;
        // The content is copied out while the lock is held, so the caller's copy does not change
        // with later edits.
        return file->second;
    });
}

void DeviceSimulator::RemoveFile(std::uint8_t fileType, const std::string& name)
{
    state_.With([&](SimDeviceData& d) { d.files.erase({fileType, name}); });
}

void DeviceSimulator::FailNextReply(SimFault fault, int times)
{
    // Passing no command makes the fault match any reply, with none skipped.
    faults_.Arm(std::nullopt, std::move(fault), times, 0);
}

void DeviceSimulator::FailCommand(std::uint16_t command, SimFault fault, int times, int skip)
{
    faults_.Arm(command, std::move(fault), times, skip);
}

void DeviceSimulator::ClearFaults()
{
    faults_.Clear();
}

void DeviceSimulator::PushProgress(const std::vector<SimFirmwareProgress>& frames)
{
    for (const auto& progress : frames)
        PushFrame(kCmdFirmwareProgress, {progress.percent, progress.state});
}

void DeviceSimulator::PushFrame(std::uint16_t command, const Bytes& payload)
{
    std::lock_guard lock(connectionsMutex_);
    for (const auto& connection : connections_)
        if (!connection->finished())
            connection->QueuePush(command, payload);
}

int DeviceSimulator::AcceptedConnections() const
{
    std::lock_guard lock(connectionsMutex_);
    // This counts every client accepted so far, including ones that have ended.
    return accepted_;
}

int DeviceSimulator::OpenConnections() const
{
    std::lock_guard lock(connectionsMutex_);
    return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                          [](const auto& connection) { return !connection->finished(); }));
}

bool DeviceSimulator::SentBytesReceived() const
{
    std::lock_guard lock(connectionsMutex_);
    return std::all_of(connections_.begin(), connections_.end(),
                       [](const auto& connection) { return connection->finished() || connection->SentBytesReceived(); });
}

void DeviceSimulator::DropConnections()
{
    std::lock_guard lock(connectionsMutex_);
    // Only the clients are dropped; listenSocket_ and AcceptLoop carry on.
    for (const auto& connection : connections_)
        connection->Drop();
}

} // namespace pelsim
