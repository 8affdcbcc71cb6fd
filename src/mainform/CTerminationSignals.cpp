/*
 * Turns SIGTERM and SIGHUP into a Qt signal. The handler records the signal number and writes one
 * byte into a socket pair. A notifier on the read end calls readRequests in the event loop, which
 * drains the pair and emits received. The destructor restores default handling before closing the
 * pair.
 */
#include "CTerminationSignals.h"

#include "TraceLog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};

volatile std::sig_atomic_t receivedSignal = 0;
volatile std::sig_atomic_t requestEnd = -1; // the pair's writing end while one is handled

extern "C" void onEndingSignal(int signal)
{
    // errno is restored because send may change it under the code the signal interrupted.
    const int savedErrno = errno;
    receivedSignal = signal;
    const char byte = 1;
    // Non-blocking: a full pair holds a request already.
    if (requestEnd >= 0)
        static_cast<void>(::send(requestEnd, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL));
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // Both signals are blocked while the handler runs, so one cannot interrupt the other.
    for (const int signal : kEndingSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kEndingSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

CTerminationSignals::CTerminationSignals(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair_) != 0) {
        LogSystemError(QStringLiteral("The socket pair for SIGTERM and SIGHUP"), errno);
        return;
    }
    notifier_ = new QSocketNotifier(pair_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &CTerminationSignals::readRequests);
    receivedSignal = 0;
    // Set before the handler is installed, so the first signal already finds the pair.
    requestEnd = pair_[1];
    setHandler(onEndingSignal);
}

CTerminationSignals::~CTerminationSignals()
{
    if (notifier_ == nullptr)
        return;
    // Default handling comes back before the writing end is forgotten and closed, so no handler
    // writes to a closed descriptor.
    setHandler(SIG_DFL);
    requestEnd = -1;
    delete notifier_;
    for (const int fd : pair_)
        ::close(fd);
}

int CTerminationSignals::Received()
{
    return receivedSignal;
}

void CTerminationSignals::readRequests()
{
    char bytes[64];
    while (::read(pair_[0], bytes, sizeof bytes) > 0) {}
    if (const int signal = Received(); signal != 0)
        emit received(signal);
}
