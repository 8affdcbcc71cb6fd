#pragma once
// A loopback port where connection requests go unanswered, as with a controller that is switched
// off or behind a firewall: it listens with the smallest queue, that queue is filled with
// connections that are never accepted, and the kernel then drops every further request, so a
// connect to the port waits for its whole time-out. Nothing is ever sent to another address.

#include <cstdint>
#include <vector>

class BlackHoleListener {
public:
    // port 0: any free loopback port.
    explicit BlackHoleListener(std::uint16_t port = 0);
    ~BlackHoleListener();
    BlackHoleListener(const BlackHoleListener&) = delete;
    BlackHoleListener& operator=(const BlackHoleListener&) = delete;

    std::uint16_t port() const { return port_; }
    // True once a further connect is known to wait unanswered.
    bool swallowsConnects() const { return swallows_; }

private:
    bool Listen(std::uint16_t port);
    // Adds one connection to the queue; false when it was not answered (the queue is full).
    bool FillOne();

    int listener_ = -1;
    std::uint16_t port_ = 0;
    bool swallows_ = false;
    std::vector<int> queued_;
};
