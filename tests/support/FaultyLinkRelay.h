#pragma once
// A loopback TCP relay that plays a bad link between the program and the simulated controller. It
// reads the program's requests frame by frame (by each frame's length field) and strikes at one
// given request, counted by its command over every connection made through it: so where a fault
// hits depends on the bytes sent, never on a timer. At that request it holds the link for a while
// and then goes on (a stall shorter than the program's wait), holds it until the program gives up
// and closes (a stall longer than any wait), or resets both connections (a broken link). Every
// other byte passes as it comes. Only 127.0.0.1 is ever listened on or connected to.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class FaultyLinkRelay {
public:
    enum class Fault { Stall, StallUntilClosed, Reset };
    struct Rule {
        std::uint16_t command = 0;
        int skip = 0; // requests of that command let through first
        Fault fault = Fault::Reset;
        std::chrono::milliseconds stall{0}; // Stall: how long the request is held
    };

    // Relays to the controller on target (127.0.0.1).
    explicit FaultyLinkRelay(std::uint16_t target);
    ~FaultyLinkRelay();
    FaultyLinkRelay(const FaultyLinkRelay&) = delete;
    FaultyLinkRelay& operator=(const FaultyLinkRelay&) = delete;

    std::uint16_t port() const { return port_; }
    // From now on: counts the requests of the rule's command and strikes once at the one after skip.
    void Arm(const Rule& rule);
    // Every byte passes from now on.
    void Disarm();
    // How many times the armed rule struck (0 or 1).
    int Struck() const { return struck_; }

private:
    void AcceptLoop();
    void Relay(int client, int server);
    // The fault for the next request of command, if the rule strikes at it.
    bool StrikesAt(std::uint16_t command, Rule& rule);
    // Waits until the program closes its side (or the relay ends); true when it did.
    bool WaitForClose(int client, std::chrono::milliseconds limit) const;

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::uint16_t target_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    bool armed_ = false;
    Rule rule_;
    int seen_ = 0;
    std::atomic<int> struck_{0};
    std::vector<std::thread> links_; // one per relayed connection
    std::thread acceptor_;
};
