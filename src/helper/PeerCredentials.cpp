/*
 * Compares the SO_PEERCRED user id of the socket's peer with this process's effective user id.
 */
#include "PeerCredentials.h"

#include <sys/socket.h>
#include <unistd.h>

bool IsOwnListener(int fd)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}
