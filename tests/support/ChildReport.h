#pragma once
// What a forked child writes on its report pipe: read until the child closes it, or until the
// hang guard finds it silent (a stuck child is then killed by the caller).

#include "NoticeableDelays.h"

#include <QByteArray>

#include <poll.h>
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
