#pragma once
// Who is at the other end of a connected local socket: a listener of another account is never
// talked to, whatever the socket file's owner says.

// True when the process at the other end of the connected local socket runs as this user.
bool IsOwnListener(int fd);
