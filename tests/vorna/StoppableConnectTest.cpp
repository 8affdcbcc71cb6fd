// A connect to a controller that never answers: it can be stopped from another thread long before
// its time-out and leaves nothing open, and without a stop it still waits its whole time-out. The
// bounds are what a user would notice; bench/ConnectWaitBench takes the tight figures.

#include "VornaTestSupport.h"

#include "BlackHoleListener.h"
#include "NoticeableDelays.h"
#include "SchedulingWitness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::uint32_t kLongTimeoutMs = 60000;
// The stop is raised once the connect has asked this often: it is waiting by then.
constexpr int kChecksBeforeStop = 5;

// The stop check of the tests: says stop once the flag is raised, and notes when it was asked.
struct StopFlag {
    std::atomic<bool> raised{false};
    std::atomic<int> count{0};
    std::vector<Clock::time_point> asked;

    static std::int32_t Check(void* context)
    {
        auto* self = static_cast<StopFlag*>(context);
        self->asked.push_back(Clock::now());
        ++self->count;
        return self->raised ? 1 : 0;
    }
    // The longest time between two questions, less what the process spent unscheduled.
    Clock::duration LargestGap(const SchedulingWitness& witness) const
    {
        Clock::duration largest{};
        for (std::size_t i = 1; i < asked.size(); ++i)
            largest = std::max(largest, witness.Stall(asked[i - 1], asked[i]));
        return largest;
    }
};

class StoppableConnectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(hole.swallowsConnects()) << "the kernel answered every connect"; }

    VornaSession session;
    BlackHoleListener hole;
    pelsim::DeviceSimulator sim;
};

} // namespace

TEST_F(StoppableConnectTest, AStopFromAnotherThreadEndsTheWaitAtOnceAndLeavesNothingOpen)
{
    StopFlag stop;
    SchedulingWitness witness;
    Clock::time_point raisedAt;
    std::thread user([&] {
        EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return stop.count >= kChecksBeforeStop; }));
        raisedAt = Clock::now();
        stop.raised = true;
    });
    std::int32_t handle = 77;
    const int result = VORNA_ConnectStoppable(kLoopback, hole.port(), kLongTimeoutMs, &handle, &StopFlag::Check, &stop);
    const Clock::time_point ended = Clock::now();
    user.join();
    EXPECT_EQ(result, VORNA_RESULT_CANCELLED);
    EXPECT_LT(ended - raisedAt, NoticeableDelays::kPromptEnd);
    EXPECT_LT(stop.LargestGap(witness), NoticeableDelays::kWindowStall) << "asked in short slices";
    EXPECT_EQ(handle, 77) << "the handle is not written";
    EXPECT_TRUE(LibraryTableIsEmpty(sim.port()));
}

TEST_F(StoppableConnectTest, WithoutAStopTheTimeOutStaysAsItIs)
{
    constexpr std::uint32_t kTimeout = 400;
    StopFlag never;
    const struct {
        const char* label;
        ConnectStopCheck check;
        void* context;
    } cases[] = {
        {"no stop check", nullptr, nullptr},
        {"a check that never stops", &StopFlag::Check, &never},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::int32_t handle = 0;
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(VORNA_ConnectStoppable(kLoopback, hole.port(), kTimeout, &handle, c.check, c.context),
                  VORNA_RESULT_TIMEOUT);
        EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kTimeout));
        EXPECT_EQ(handle, 0);
    }
}

TEST(StoppableConnectReachTest, AStopThatIsNotRequestedConnectsAsUsual)
{
    VornaSession session;
    pelsim::DeviceSimulator sim;
    StopFlag stop;
    std::int32_t handle = 0;
    ASSERT_EQ(VORNA_ConnectStoppable(kLoopback, sim.port(), kTimeoutMs, &handle, &StopFlag::Check, &stop),
              VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK);
}
