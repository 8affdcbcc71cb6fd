#pragma once
// What a forked child writes on its report pipe: read until the child closes it, or until the
// hang guard finds it silent (a stuck child is then killed by the caller); and the wait for its end.

#include "NoticeableDelays.h"

#include <QByteArray>

#include <cerrno>
#include <chrono>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

inline QByteArray ReadChildReport(int pipe)
{
    QByteArray text;
    char buffer[4096];
    for (;;) {
        pollfd ready{pipe, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(NoticeableDelays::kHangGuard.count())) != 1)
            break;
        const ssize_t got = ::read(pipe, buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, got);
    }
    return text;
}

// True once the child has ended (its status is then ready for waitpid); false when it still runs
// after the wait, or its end cannot be watched.
inline bool AwaitChildExit(pid_t child, std::chrono::milliseconds wait = NoticeableDelays::kHangGuard)
{
    const int process = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    if (process < 0)
        return false;
    pollfd ended{process, POLLIN, 0};
    int ready = 0;
    while ((ready = ::poll(&ended, 1, static_cast<int>(wait.count()))) < 0 && errno == EINTR) {}
    ::close(process);
    return ready > 0;
}
