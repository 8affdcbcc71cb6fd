/*
 * Keeps the errno values a network connection gives and maps every other value, 0 included, to 0.
 */
#include "SocketError.h"

int SocketErrorOf(int error)
{
    switch (error) {
    case ECONNRESET:
    case ECONNREFUSED:
    case ECONNABORTED:
    case EPIPE:
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case EHOSTDOWN:
    case ENETUNREACH:
    case ENETDOWN:
    case ENETRESET:
    case ENOTCONN:
    case ESHUTDOWN:
        return error;
    default:
        return 0;
    }
}
