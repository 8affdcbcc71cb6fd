#pragma once
// Traffic on the single-instance channel that is no request: the running instance reads it and
// hangs up. It handles its connections in the order they came, so once it has hung up on this
// one it has dealt with every earlier one too; a test waits for that instead of a guessed time.

#include "NoticeableDelays.h"

#include <QByteArray>
#include <QLocalSocket>
#include <QString>

namespace InstanceChannelChatter {

// More than the longest request, and no line end.
inline const QByteArray kUnendingLine(200, 'x');

// Sends lines (each ending in a line end), then the unending line; true once the instance has hung up.
inline bool SendAndAwaitHangUp(const QString& channel, const QByteArray& lines = {})
{
    const int guardMs = static_cast<int>(NoticeableDelays::kHangGuard.count());
    QLocalSocket chatter;
    chatter.connectToServer(channel);
    if (!chatter.waitForConnected(guardMs))
        return false;
    chatter.write(lines + kUnendingLine);
    if (!chatter.waitForBytesWritten(guardMs))
        return false;
    return NoticeableDelays::RunEventsUntil([&] { return chatter.state() == QLocalSocket::UnconnectedState; });
}

} // namespace InstanceChannelChatter
