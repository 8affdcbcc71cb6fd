#pragma once
// The socket's own error after a library call. The library keeps none of its own: errno of the
// calling thread, taken at once after the call, is it.

#include <cerrno>

// The error when it is one a socket gives, else 0 (errno is shared with the library's file
// layer, where a missing local file is no failure).
int SocketErrorOf(int error);

// Runs call with errno cleared and returns its result; socketError receives the socket's own
// error that the call left (0 when none). Runs on the thread that makes the call.
template <class Call>
int CallNotingSocketError(Call&& call, int& socketError)
{
    errno = 0;
    const int result = call();
    socketError = SocketErrorOf(errno);
    return result;
}
