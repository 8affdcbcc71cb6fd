#pragma once
// Answers the device search's UDP request on 127.0.0.1, as each listed controller would: one
// answer datagram per device for every request, sent from the device's own address. Plain C++
// and POSIX sockets, one thread.

#include "SimDeviceData.h"

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pelsim {

struct SimSearchAnswer {
    std::string firstIp;
    SimMac firstMac{};
    std::string secondIp;
    SimMac secondMac{};
    bool useSecond = false;
    // The loopback address the answer is sent from; empty: the address the device is reached at
    // when that is a loopback address, else 127.0.0.1. Another one makes a host that answers for
    // devices other than itself.
    std::string from;
};

// What becomes of a search request: answered at once; held until ReleaseHeld (a device on a slow
// link, whose answer comes after the search stopped waiting); lost on the way (never seen).
enum class SimSearchDelivery { Answer, Hold, Lose };

class SimSearchResponder {
public:
    // Binds 127.0.0.1:port (0: a free port); throws std::runtime_error when it cannot.
    explicit SimSearchResponder(std::uint16_t port = 0);
    ~SimSearchResponder();
    SimSearchResponder(const SimSearchResponder&) = delete;
    SimSearchResponder& operator=(const SimSearchResponder&) = delete;

    std::uint16_t port() const { return port_; }
    // The devices that answer; by default one at 127.0.0.1 with the simulator's MAC.
    void SetAnswers(std::vector<SimSearchAnswer> answers);
    void SetDelivery(SimSearchDelivery delivery);
    // Sends the answers to the requests held so far; how many requests they answered.
    int ReleaseHeld();
    int RequestsSeen() const { return requests_; }
    // The sender address of the last request, dotted.
    std::string LastRequestSource() const;

private:
    void Serve();
    void Answer(const SimSearchAnswer& answer, const sockaddr_in& to);

    int socket_ = -1;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::vector<SimSearchAnswer> answers_;
    SimSearchDelivery delivery_ = SimSearchDelivery::Answer;
    struct HeldRequest {
        sockaddr_in from;
        std::vector<SimSearchAnswer> answers;
    };
    std::vector<HeldRequest> held_;
    std::string lastSource_;
    std::thread thread_;
};

} // namespace pelsim
