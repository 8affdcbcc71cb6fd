#include "CToolWorker.h"

#include "NoticeableDelays.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

TEST(ToolWorkerTest, BodiesRunOneAfterAnotherOnTheWorkersOwnThread)
{
    CToolWorker worker;
    std::vector<std::thread::id> threads;
    std::vector<int> order;
    // The first body runs until the second Start handles the UI thread's events, as its wait for
    // the first one does: a Start that did not wait would hand over the next bodies meanwhile.
    std::atomic<bool> secondStartWaits{false};
    QTimer::singleShot(0, [&] { secondStartWaits = true; });
    for (int body = 0; body < 3; ++body) {
        worker.Start([&, body] {
            if (body == 0) {
                EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return secondStartWaits.load(); }));
            }
            threads.push_back(std::this_thread::get_id());
            order.push_back(body);
        });
    }
    worker.Join();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
    EXPECT_FALSE(worker.running());
}

TEST(ToolWorkerTest, AFailingBodyEndsAloneAndTheNextOneRuns)
{
    CToolWorker worker;
    worker.Start([] { throw std::runtime_error("device gone"); });
    worker.Join();
    EXPECT_FALSE(worker.running());
    std::atomic<bool> ran{false};
    worker.Start([&] { ran = true; });
    worker.Join();
    EXPECT_TRUE(ran);
}

TEST(ToolWorkerTest, EndingTheWorkerStopsAWaitingBodyAndItsHook)
{
    std::atomic<bool> sleptToTheEnd{true};
    std::atomic<bool> started{false};
    std::atomic<int> hookCalls{0};
    std::chrono::steady_clock::time_point ending;
    {
        CToolWorker worker;
        worker.SetCancelHook([&] { ++hookCalls; });
        worker.Start([&] {
            started = true;
            sleptToTheEnd = CToolWorker::Sleep(60s);
        });
        EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return started.load(); }));
        EXPECT_TRUE(worker.running());
        ending = std::chrono::steady_clock::now();
    }
    EXPECT_FALSE(sleptToTheEnd);
    EXPECT_EQ(hookCalls, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - ending, NoticeableDelays::kPromptEnd) << "long before the minute";
}

TEST(ToolWorkerTest, JoinAndTheStopFlagAreTheCallersOwn)
{
    CToolWorker worker;
    std::atomic<bool> joinedItself{false};
    std::atomic<bool> sawOwnFlag{false};
    worker.Start([&] {
        worker.Join(); // must not wait for itself
        joinedItself = true;
        sawOwnFlag = CToolWorker::CurrentCancelFlag() != nullptr;
    });
    worker.Join();
    worker.Join(); // a second join returns at once
    EXPECT_TRUE(joinedItself);
    EXPECT_TRUE(sawOwnFlag);
    EXPECT_EQ(CToolWorker::CurrentCancelFlag(), nullptr);
}

// A log line or a held result handed over goes on without the UI thread: the body ends while that
// thread handles no event. The join runs them, in the order given, also among calls that waited;
// a call for an owner gone meanwhile is dropped.
TEST(ToolWorkerTest, HandedOverCallsWaitForNoOneAndAreRunByTheJoin)
{
    QObject context;
    auto gone = std::make_unique<QObject>();
    QStringList calls;
    CToolWorker worker;
    worker.Start([&] {
        CToolWorker::PostTo(&context, [&calls] { calls.append(QStringLiteral("first line")); });
        CToolWorker::PostTo(gone.get(), [&calls] { calls.append(QStringLiteral("for the owner gone")); });
        CToolWorker::PostTo(&context, [&calls] { calls.append(QStringLiteral("held box")); });
    });
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return !worker.running(); })) << "the body waited for the UI thread";
    EXPECT_EQ(calls, QStringList{}) << "run before the join";
    gone.reset();
    worker.Join();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first line"), QStringLiteral("held box")}));

    calls.clear();
    worker.Start([&] {
        CToolWorker::PostTo(&context, [&calls] { calls.append(QStringLiteral("line")); });
        CToolWorker::RunOn(&context, [&calls] { calls.append(QStringLiteral("question")); });
        CToolWorker::PostTo(&context, [&calls] { calls.append(QStringLiteral("answer's line")); });
    });
    worker.Join();
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("line"), QStringLiteral("question"), QStringLiteral("answer's line")}));
}

} // namespace
