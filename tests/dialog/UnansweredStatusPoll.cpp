/*
 * Once Install has put Check into the dialog's hooks, every status poll of the dialog passes
 * through here. Arm tells the simulator to stay silent on status commands and sets a one-shot
 * flag, so the next poll alone leaves the dialog's connection and goes through
 * CheckOnOwnConnection on a fresh connection opened with the short time-out. That path records
 * under the mutex what became of the poll, and WaitedOut reads the record from the test's thread.
 * Install must come before the dialog is built, and Arm before the poll it is meant for.
 */
#include "UnansweredStatusPoll.h"

#include "ToolTestData.h"

#include "NoticeableDelays.h"

namespace {

constexpr const char* kLoopback = "127.0.0.1";

} // namespace

UnansweredStatusPoll::UnansweredStatusPoll(pelsim::DeviceSimulator& simulator, std::chrono::milliseconds timeout)
    : simulator_(simulator), timeout_(timeout)
{
}

void UnansweredStatusPoll::Install(ToolDialogHooks& hooks)
{
    hooks.checkDeviceStatus = [this](std::int32_t handle, std::uint8_t request, std::uint8_t* status) {
        return Check(handle, request, status);
    };
}

void UnansweredStatusPoll::Arm()
{
    // The silence is set before armed_ is raised, so any poll that finds the flag raised already
    // meets a controller that will not answer.
    simulator_.FailCommand(kStatusCommand, pelsim::SimFault::Silence());
    const std::lock_guard lock(mutex_);
    outcome_.clear();
    waitedOut_ = false;
    armed_ = true;
}

std::int32_t UnansweredStatusPoll::Check(std::int32_t handle, std::uint8_t request, std::uint8_t* status)
{
    // The exchange lowers the flag as it reads it: only the first poll after Arm takes its own
    // connection, even when polls come from several threads.
    if (!armed_.exchange(false))
        return VORNA_CheckDeviceStatus(handle, request, status);
    return CheckOnOwnConnection(request, status);
}

std::int32_t UnansweredStatusPoll::CheckOnOwnConnection(std::uint8_t request, std::uint8_t* status)
{
    // The count taken before the connect lets the wait further down recognise this poll's request
    // as number before + 1.
    const std::size_t before = simulator_.Requests(kStatusCommand).size();
    std::int32_t own = 0;
    // The short time-out is given to this connection alone, so only calls on it wait it out.
    const std::int32_t connected =
        VORNA_Connect(kLoopback, simulator_.port(), static_cast<std::uint32_t>(timeout_.count()), &own);
    // A failed connect never reaches the controller: its code is returned and recorded, and
    // waitedOut_ stays false.
    if (connected != 0) {
        const std::lock_guard lock(mutex_);
        outcome_ = QStringLiteral("its own connect ended with %1").arg(connected);
        return connected;
    }
    const std::int32_t result = VORNA_CheckDeviceStatus(own, request, status);
    // Disconnecting at once leaves the simulator holding no connection of this poll.
    VORNA_Disconnect(own);
    const bool arrived = simulator_.WaitForRequests(kStatusCommand, before + 1, NoticeableDelays::kHangGuard);
    // The poll's connection is the one the controller accepted last: no other connect runs meanwhile.
    const bool onOwnConnection =
        arrived && simulator_.Requests(kStatusCommand).back().connection == simulator_.AcceptedConnections();
    const std::lock_guard lock(mutex_);
    // Both conditions are needed: a time-out met on another connection does not count.
    waitedOut_ = onOwnConnection && result == VORNA_RESULT_TIMEOUT;
    outcome_ = !onOwnConnection ? QStringLiteral("it never reached the controller on its own connection")
                                : QStringLiteral("it ended with %1").arg(result);
    return result;
}

// Success only when the armed poll timed out on its own connection; the message tells a poll never
// sent apart from one that ended otherwise.
testing::AssertionResult UnansweredStatusPoll::WaitedOut() const
{
    const std::lock_guard lock(mutex_);
    if (waitedOut_)
        return testing::AssertionSuccess();
    if (outcome_.isEmpty())
        return testing::AssertionFailure() << "the unanswered status poll was never sent";
    return testing::AssertionFailure() << "the unanswered status poll did not time out: "
                                       << outcome_.toStdString();
}
