#pragma once
// The status poll a test leaves unanswered on purpose, waited out at a short time-out of its own
// while every answered call of the run keeps the patient one, so that on a busy machine no answered
// call times out in its place. The library sets time-outs per connection, so the poll goes on a
// connection of its own to the same controller, which leaves it unanswered. Only the armed poll
// goes that way; every other one takes the dialog's connection.

#include "CToolBaseDlg.h"

#include "DeviceSimulator.h"

#include <gtest/gtest.h>

#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>

class UnansweredStatusPoll {
public:
    UnansweredStatusPoll(pelsim::DeviceSimulator& simulator, std::chrono::milliseconds timeout);

    // The dialog built with these hooks polls through this.
    void Install(ToolDialogHooks& hooks);
    // The controller leaves the next status poll unanswered, and it goes on its own connection.
    void Arm();
    // The armed poll reached the controller on its own connection and ended at its time-out: what
    // the dialog met was that time-out, not another call's.
    testing::AssertionResult WaitedOut() const;

private:
    std::int32_t Check(std::int32_t handle, std::uint8_t request, std::uint8_t* status);
    std::int32_t CheckOnOwnConnection(std::uint8_t request, std::uint8_t* status);

    pelsim::DeviceSimulator& simulator_;
    std::chrono::milliseconds timeout_;
    std::atomic<bool> armed_{false};
    mutable std::mutex mutex_;
    QString outcome_; // what became of the armed poll; empty while none was sent
    bool waitedOut_ = false;
};
