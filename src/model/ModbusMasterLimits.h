#pragma once
// Limits of a Modbus master device that its page and the project file's reader share.

#include <QtGlobal>

namespace ModbusMasterLimits {

// The keep-alive interval in seconds while keep-alive is on: one second to a day. With it off the
// device holds kKeepAliveOffInterval.
inline constexpr qint32 kMinKeepAliveInterval = 1;
inline constexpr qint32 kMaxKeepAliveInterval = 86400;
inline constexpr qint32 kKeepAliveOffInterval = 10;

} // namespace ModbusMasterLimits
