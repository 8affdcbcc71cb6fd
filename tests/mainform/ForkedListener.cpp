/*
 * Runs a Unix-domain stream listener in a forked child and collects what it receives in a memory
 * file that both processes share. The constructor forks, then waits on a one-byte ready pipe while
 * the child sets up, and keeps the write end of a control pipe. The child serves until that write
 * end closes. Stop closes the control and filler ends, reaps the child and removes the socket
 * file. Only then does it read the memory file, so every byte the child copied is in it.
 */
#include "ForkedListener.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The one byte the child writes on the ready pipe once it listens; any other answer, or end of
// file, leaves the listener not listening.
constexpr char kReady = 'y';

// Child side from here: system calls only, no allocation (the parent has threads).

void copyAll(int from, int to)
{
    char buffer[4096];
    ssize_t n = 0;
    // Copies until end of file or an error other than EINTR; a short write to the memory file ends
    // the copy early.
    while ((n = ::read(from, buffer, sizeof(buffer))) > 0 || (n < 0 && errno == EINTR))
        if (n > 0 && ::write(to, buffer, static_cast<size_t>(n)) != n)
            return;
}

void receiveOne(int listener, int received)
{
    // Blocking accept; its bytes are copied to end of file before the loop polls again, so
    // connections are served one at a time.
    const int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0)
        return;
    copyAll(connection, received);
    ::close(connection);
}

[[noreturn]] void serve(int listener, int control, int received, bool accepts)
{
    if (!accepts) {
        char ignored = 0;
        // A child that never accepts only waits for the parent to close the control pipe (read
        // returns 0), retrying reads cut short by signals.
        while (::read(control, &ignored, 1) != 0 && errno == EINTR) {}
        ::_exit(0);
    }
    for (;;) {
        pollfd events[2] = {{listener, POLLIN, 0}, {control, POLLIN, 0}};
        // With no timeout the child sleeps until a connection arrives or the control pipe hangs
        // up; a failed poll just retries.
        if (::poll(events, 2, -1) < 0)
            continue;
        if (events[0].revents & POLLIN)
            receiveOne(listener, received);
        else if (events[1].revents) {
            // Stopped: what is queued still counts.
            ::fcntl(listener, F_SETFL, O_NONBLOCK);
            int connection = -1;
            // Now non-blocking, accept4 fails once the queue is empty, which ends the drain.
            while ((connection = ::accept4(listener, nullptr, nullptr, 0)) >= 0) {
                copyAll(connection, received);
                ::close(connection);
            }
            ::_exit(0);
        }
    }
}

[[noreturn]] void runChild(const sockaddr_un& address, uid_t fileOwner, ForkedListener::Account runAs, bool accepts,
                           int ready, int control, int received)
{
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Bind runs as this process's user, and chown runs only when the owner differs (a group of -1
    // keeps the group). Groups and gid are dropped before uid because after setuid the child may
    // no longer change them.
    const bool ok = listener >= 0 && ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                    (fileOwner == ::geteuid() || ::chown(address.sun_path, fileOwner, static_cast<gid_t>(-1)) == 0) &&
                    (runAs.user == ::geteuid() ||
                     (::setgroups(0, nullptr) == 0 && ::setgid(runAs.group) == 0 && ::setuid(runAs.user) == 0)) &&
                    ::listen(listener, 0) == 0;
    // Any failed step exits with 1; the parent then reads end of file on the ready pipe.
    if (!ok || ::write(ready, &kReady, 1) != 1)
        ::_exit(1);
    serve(listener, control, received, accepts);
}

} // namespace

ForkedListener::Account ForkedListener::Self()
{
    // The effective ids, so a runAs equal to Self() skips the id change in the child.
    return {::geteuid(), ::getegid()};
}

ForkedListener::ForkedListener(const QString& path, uid_t fileOwner, Account runAs, bool accepts)
    : path_(QFile::encodeName(path))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray& name = path_;
    int ready[2] = {-1, -1};
    int control[2] = {-1, -1};
    received_ = ::memfd_create("received", MFD_CLOEXEC);
    // The path must be shorter than sun_path so the zeroed address keeps a terminating NUL; on
    // these returns child_ stays -1.
    if (name.size() >= static_cast<qsizetype>(sizeof(address.sun_path)) || received_ < 0 ||
        ::pipe2(ready, O_CLOEXEC) != 0)
        return;
    if (::pipe2(control, O_CLOEXEC) != 0) {
        ::close(ready[0]);
        ::close(ready[1]);
        return;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    child_ = ::fork();
    if (child_ == 0) {
        ::close(ready[0]);
        ::close(control[1]);
        runChild(address, fileOwner, runAs, accepts, ready[1], control[0], received_);
    }
    ::close(ready[1]);
    ::close(control[0]);
    control_ = control[1];
    char answer = 0;
    ssize_t n = 0;
    // Because ready[1] was closed above, this read sees end of file if the child exits without
    // answering, or if fork failed.
    while ((n = ::read(ready[0], &answer, 1)) < 0 && errno == EINTR) {}
    ::close(ready[0]);
    listening_ = child_ > 0 && n == 1 && answer == kReady;
    // The filler connection fills the zero-length queue, so a later blocking connect to this path
    // waits.
    if (listening_ && !accepts) {
        filler_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        listening_ = ::connect(filler_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
}

ForkedListener::~ForkedListener()
{
    Stop();
    if (received_ >= 0)
        ::close(received_);
}

QByteArray ForkedListener::Stop()
{
    // Closing control_ hangs up the child's poll; closing filler_ ends the connection a
    // non-accepting child never reads.
    for (int* fd : {&control_, &filler_})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    if (child_ > 0) {
        while (::waitpid(child_, nullptr, 0) < 0 && errno == EINTR) {}
        child_ = -1;
        if (listening_) // the file is the child's
            ::unlink(path_.constData());
    }
    QByteArray bytes;
    if (received_ < 0)
        return bytes;
    // The size comes from the file's end; a short pread gives empty bytes rather than a partial
    // copy.
    const off_t size = ::lseek(received_, 0, SEEK_END);
    bytes.resize(size > 0 ? static_cast<qsizetype>(size) : 0);
    if (!bytes.isEmpty() && ::pread(received_, bytes.data(), static_cast<size_t>(bytes.size()), 0) != size)
        bytes.clear();
    return bytes;
}
