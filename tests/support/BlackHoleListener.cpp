/*
 * Makes a loopback port whose connects go unanswered. The constructor binds a listener with a
 * backlog of 0, then FillOne opens non-blocking connects to it one at a time, keeping each
 * answered socket in queued_ so the queue stays full, until one connect gets no answer within
 * kAnswerWaitMs. That unanswered connect sets swallows_; if Listen fails, or all kMaxQueued
 * connects are answered, swallows_ stays false. The destructor closes the queued sockets before
 * the listener.
 */
#include "BlackHoleListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Upper bound on fill attempts, so the constructor ends even when every connect is answered.
constexpr int kMaxQueued = 16;
constexpr int kAnswerWaitMs = 200; // an answered connect on loopback takes microseconds

sockaddr_in loopback(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

BlackHoleListener::BlackHoleListener(std::uint16_t port)
{
    if (!Listen(port))
        return;
    // Stops at the first unanswered connect; a failed socket() makes FillOne return true, so it
    // only uses up one of the kMaxQueued tries.
    for (int i = 0; i < kMaxQueued && !swallows_; ++i)
        swallows_ = !FillOne();
}

BlackHoleListener::~BlackHoleListener()
{
    for (const int socket : queued_)
        ::close(socket);
    if (listener_ != -1)
        ::close(listener_);
}

bool BlackHoleListener::Listen(std::uint16_t port)
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ == -1)
        return false;
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopback(port);
    socklen_t size = sizeof address;
    // Backlog 0 asks for the smallest accept queue the kernel allows; getsockname reads back the
    // port the kernel chose when port was 0.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return false;
    port_ = ntohs(address.sin_port);
    return true;
}

bool BlackHoleListener::FillOne()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (socket == -1)
        return true; // no verdict: try again
    const sockaddr_in address = loopback(port_);
    ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    pollfd entry{socket, POLLOUT, 0};
    int error = 0;
    socklen_t size = sizeof error;
    // Answered needs POLLOUT within the wait and SO_ERROR 0; a poll time-out, a poll error or a
    // refused connect all count as unanswered.
    const bool answered = ::poll(&entry, 1, kAnswerWaitMs) == 1 &&
                          ::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    if (answered)
        queued_.push_back(socket);
    else
        ::close(socket);
    return answered;
}
