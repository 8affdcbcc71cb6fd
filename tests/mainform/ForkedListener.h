#pragma once
// A listener on a local socket in a forked child, as another account when asked. The child binds
// the path while it is still this process's user, gives the socket file to fileOwner, takes the ids
// of the account it runs as and only then listens, so that the file and the listener (its peer
// credentials) belong to those accounts. It listens with the shortest queue: one that accepts keeps
// every byte it is sent; one that never accepts has its queue filled at once (by this process), so
// that a blocking connect waits.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class ForkedListener {
public:
    struct Account {
        uid_t user;
        gid_t group;
    };
    ForkedListener(const QString& path, uid_t fileOwner, Account runAs, bool accepts);
    ~ForkedListener();
    ForkedListener(const ForkedListener&) = delete;
    ForkedListener& operator=(const ForkedListener&) = delete;

    // False when the child could not listen (or take the account's ids).
    bool listening() const { return listening_; }
    // Ends the child and removes the socket file; every byte it received, once the connections
    // already made are read.
    QByteArray Stop();

    static Account Self();

private:
    QByteArray path_;
    pid_t child_ = -1;
    int control_ = -1;  // closed to end the child
    int filler_ = -1;   // the connection that fills the queue of one that never accepts
    int received_ = -1; // memory file the child writes what it receives into
    bool listening_ = false;
};
