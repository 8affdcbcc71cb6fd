// Every check of a reply frame against a misbehaving controller, each time with the connection
// still usable afterwards; time-outs and closed connections.

#include "VornaTestSupport.h"

#include "ModuleRTU.h"
#include "NoticeableDelays.h"
#include "VornaIO.h"

#include <gtest/gtest.h>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using pelsim::SimFault;
using Clock = std::chrono::steady_clock;

namespace {

// The command VORNA_Restart sends; every fault below is armed for it.
constexpr std::uint16_t kRestart = 30002;

// Whole milliseconds elapsed on the steady clock, truncated.
long millisecondsSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

} // namespace

// The tests use sim, handle, AwaitHandled and ExpectUsable from SimulatorTest.
class ReplyCheckTest : public SimulatorTest {};

TEST_F(ReplyCheckTest, EachFrameFaultInTurn)
{
    // Each case pairs one fault for the next restart reply with the result the library must give.
    // Lengths 5 and 0, one beyond the buffer, and 0xFFFF must all be refused. A trickled or
    // 50-delayed reply still finishes within the time-out and succeeds.
    const struct {
        const char* label;
        SimFault fault;
        std::int32_t expected;
    } cases[] = {
        {"wrong magic", SimFault::WrongMagic(), VORNA_RESULT_BAD_REPLY},
        {"wrong frame id", SimFault::WrongFrameId(), VORNA_RESULT_BAD_REPLY},
        {"reply to the previous request", SimFault::WrongSequence(), VORNA_RESULT_BAD_REPLY},
        {"wrong command", SimFault::WrongCommand(), VORNA_RESULT_BAD_REPLY},
        {"length below 6", SimFault::AbsurdLength(5), VORNA_RESULT_BAD_REPLY},
        {"length 0", SimFault::AbsurdLength(0), VORNA_RESULT_BAD_REPLY},
        {"frame longer than the buffer", SimFault::AbsurdLength(4393), VORNA_RESULT_BAD_REPLY},
        {"length 0xFFFF", SimFault::AbsurdLength(0xFFFF), VORNA_RESULT_BAD_REPLY},
        {"bad CRC", SimFault::BadCrc(), VORNA_RESULT_BAD_REPLY},
        {"bytes behind the frame", SimFault::ExtraBytes(3), VORNA_RESULT_BAD_REPLY},
        {"a pushed frame instead of the reply", SimFault::PushProgressFirst({{40, 0}}), VORNA_RESULT_BAD_REPLY},
        {"one byte at a time", SimFault::ByteByByte(200), VORNA_RESULT_OK},
        {"late but within the time-out", SimFault::Delay(50), VORNA_RESULT_OK},
    };
    for (const auto& c : cases) {
        // The handled count is taken before the request, so AwaitHandled(handled + 1) waits for
        // exactly this faulted request to be processed.
        sim.FailCommand(kRestart, c.fault);
        const std::size_t handled = sim.HandledRequests();
        EXPECT_EQ(VORNA_Restart(handle), c.expected) << c.label;
        // What arrives after a refusal (the real reply behind a pushed frame) is thrown away
        // before the next request: it has all arrived by then.
        AwaitHandled(handled + 1);
        ExpectUsable(c.label);
    }
}

// A reply that does not come, or comes but for its last byte, ends the request at its time-out;
// what arrived of it is thrown away and the connection stays usable. Only the request left
// unanswered has the short time-out, so no answered one races against it.
TEST_F(ReplyCheckTest, AWaitedOutReplyLeavesTheConnectionUsable)
{
    const struct {
        const char* label;
        SimFault fault;
    } cases[] = {
        {"last byte missing", SimFault::MissingBytes(1)},
        {"no reply", SimFault::Silence()},
    };
    // A private CVornaIO table is used instead of an exported handle so the test can reach the
    // connection's Rtu and change its time-out between requests. Startup comes before
    // AddConnection.
    CVornaIO table;
    table.Startup();
    // AddConnection returns a handle, and Find turns it into the shared connection object.
    const std::shared_ptr<CModuleRTU> connection =
        table.Find(table.AddConnection(kLoopback, sim.port(), kTimeoutMs, nullptr));
    for (const auto& c : cases) {
        sim.FailCommand(kRestart, c.fault);
        const std::size_t handled = sim.HandledRequests();
        connection->Rtu().SetTimeoutMs(kShortTimeoutMs);
        EXPECT_EQ(RaisedBy([&] { connection->Restart(); }), VORNA_RESULT_TIMEOUT) << c.label;
        // The simulator must have processed the faulted request before the long time-out is
        // restored, so any partial reply has arrived and is thrown away rather than read as the
        // next reply.
        AwaitHandled(handled + 1);
        connection->Rtu().SetTimeoutMs(kTimeoutMs);
        // RaisedBy gives 0 when nothing is raised, so 0 means the following restart went through.
        EXPECT_EQ(RaisedBy([&] { connection->Restart(); }), 0) << c.label << ": the connection is no longer usable";
    }
}

TEST_F(ReplyCheckTest, ImpossibleLengthIsRefusedWithoutWaiting)
{
    // Both lengths are impossible from the header alone: 0xFFFF exceeds any buffer and 5 is below
    // the minimum of 6. The reply must be refused without waiting for bytes that never come.
    const SimFault faults[] = {SimFault::AbsurdLength(0xFFFF), SimFault::AbsurdLength(5)};
    for (const SimFault& fault : faults) {
        sim.FailCommand(kRestart, fault);
        const auto start = Clock::now();
        EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_BAD_REPLY);
        EXPECT_LT(Clock::now() - start, NoticeableDelays::kPromptEnd) << "length " << fault.value;
        ExpectUsable("after an impossible length");
    }
}

TEST_F(ReplyCheckTest, ReplyMustHoldWhatTheCommandReads)
{
    // The payload starts with a 16-bit little-endian status that must be 0: {5, 0} and {0, 1} are
    // both refused. Extra bytes after the status are accepted up to the 32-byte area: 32 passes
    // and 33 is refused.
    const struct {
        const char* label;
        Bytes payload;
        std::int32_t expected;
    } cases[] = {
        {"empty", {}, VORNA_RESULT_BAD_REPLY},
        {"one byte", {0}, VORNA_RESULT_BAD_REPLY},
        {"status raised", {5, 0}, VORNA_RESULT_BAD_REPLY},
        {"status in the high byte", {0, 1}, VORNA_RESULT_BAD_REPLY},
        {"status 0 and more bytes", {0, 0, 9, 9}, VORNA_RESULT_OK},
        {"longer than the 32-byte area", Bytes(33, 0), VORNA_RESULT_BAD_REPLY},
        {"exactly the area", Bytes(32, 0), VORNA_RESULT_OK},
    };
    for (const auto& c : cases) {
        sim.FailCommand(kRestart, SimFault::ReplacePayload(c.payload));
        EXPECT_EQ(VORNA_Restart(handle), c.expected) << c.label;
        ExpectUsable(c.label);
    }
}

// 30004 is the command VORNA_CheckDeviceStatus sends, as the request log below shows. Its reply
// needs the status word plus two bytes. Byte two (7 here) is ignored and byte three is returned;
// on refusal the output stays untouched.
TEST_F(ReplyCheckTest, DeviceStatusNeedsFourBytesAndGivesByteThree)
{
    const struct {
        Bytes payload;
        std::int32_t expected;
        std::uint8_t result;
    } cases[] = {
        {{0, 0, 1}, VORNA_RESULT_BAD_REPLY, 0xEE},
        {{0, 0, 7, 42}, VORNA_RESULT_OK, 42},
        {{1, 0, 7, 42}, VORNA_RESULT_BAD_REPLY, 0xEE},
    };
    for (const auto& c : cases) {
        sim.FailCommand(30004, SimFault::ReplacePayload(c.payload));
        // 0xEE is a sentinel showing whether the output was written.
        std::uint8_t result = 0xEE;
        EXPECT_EQ(VORNA_CheckDeviceStatus(handle, 1, &result), c.expected) << c.payload.size() << " bytes";
        EXPECT_EQ(result, c.result);
    }
    // Without a fault, the simulator's status script supplies byte three, so the reply carries 12.
    sim.Update([](pelsim::SimDeviceData& d) { d.statusScript = {12}; });
    std::uint8_t result = 0;
    EXPECT_EQ(VORNA_CheckDeviceStatus(handle, 1, &result), VORNA_RESULT_OK);
    EXPECT_EQ(result, 12);
    // The device argument 1 travels as the request's one-byte payload.
    EXPECT_EQ(sim.Requests(30004).back().payload(), Bytes{1});
}

class TimeoutTest : public ::testing::Test {
protected:
    VornaSession session;
};

TEST_F(TimeoutTest, ConnectWithTimeoutZeroFailsBeforeAnythingIsSent)
{
    pelsim::DeviceSimulator sim;
    std::int32_t handle = 77;
    // A zero time-out fails with TIMEOUT before anything is sent, and the handle keeps its 77.
    EXPECT_EQ(VORNA_Connect(kLoopback, sim.port(), 0, &handle), VORNA_RESULT_TIMEOUT);
    EXPECT_EQ(handle, 77) << "the handle is not written";
    // The simulator numbers connections in the order they arrived: had the first connect reached
    // it, the next one would be the second.
    ASSERT_EQ(VORNA_Connect(kLoopback, sim.port(), kTimeoutMs, &handle), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
    const auto restarts = sim.Requests(kRestart);
    ASSERT_EQ(restarts.size(), 1u);
    // Connection 1 means the successful connect was the first one the simulator ever accepted.
    EXPECT_EQ(restarts.front().connection, 1) << "nothing reached the controller";
    VORNA_Disconnect(handle);
}

TEST_F(TimeoutTest, ARefusedConnectEndsAtOnceAndALaterOneReachesTheController)
{
    // A port that is bound but not listening yet refuses: the connect ends at once with 2001
    // rather than freezing its caller for the whole time-out; once it listens a connect succeeds.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The zeroed port makes bind pick a free port, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);

    std::int32_t handle = 0;
    const auto start = Clock::now();
    // A refused connect is reported as a time-out too, but it must come back well before the 60000
    // ms limit.
    EXPECT_EQ(VORNA_Connect(kLoopback, ntohs(address.sin_port), 60000, &handle), VORNA_RESULT_TIMEOUT);
    EXPECT_LT(Clock::now() - start, NoticeableDelays::kPromptEnd) << "long before the time-out";
    EXPECT_EQ(handle, 0);

    // No accept is ever called: the kernel finishes the handshake for a listening socket, and that
    // is enough for the connect to succeed.
    ASSERT_EQ(::listen(listener, 1), 0);
    EXPECT_EQ(VORNA_Connect(kLoopback, ntohs(address.sin_port), kTimeoutMs, &handle), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK);
    ::close(listener);
}

// One deadline bounds the whole request: neither a silent controller nor one that trickles
// keeps the caller past it. The upper bound is generous for a busy machine and sanitizers.
constexpr std::uint32_t kRequestTimeoutMs = 400;
// Upper slack on top of the request time-out.
constexpr long kSlackMs = 2500;

// Allows ending 5 ms early for clock rounding. With 400 ms, anything from 395 to 2899 ms elapsed
// passes.
void ExpectEndedAtTheTimeout(Clock::time_point start, const char* label)
{
    const long elapsed = millisecondsSince(start);
    EXPECT_GE(elapsed, long(kRequestTimeoutMs) - 5) << label;
    EXPECT_LT(elapsed, long(kRequestTimeoutMs) + kSlackMs) << label;
}

TEST_F(TimeoutTest, SilentControllerEndsTheRequestAtTheTimeout)
{
    const struct {
        const char* label;
        SimFault fault;
    } cases[] = {
        {"no reply", SimFault::Silence()},
        {"last byte missing", SimFault::MissingBytes(1)},
        {"one byte every 60 ms", SimFault::ByteByByte(60000)},
    };
    for (const auto& c : cases) {
        pelsim::DeviceSimulator sim;
        std::int32_t handle = 0;
        // The connection carries the 400 ms time-out, so the restart below inherits it.
        ASSERT_EQ(VORNA_Connect(kLoopback, sim.port(), kRequestTimeoutMs, &handle), VORNA_RESULT_OK) << c.label;
        sim.FailCommand(kRestart, c.fault);
        const auto start = Clock::now();
        // A trickling reply must not push the deadline back: each case ends with TIMEOUT.
        EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_TIMEOUT) << c.label;
        ExpectEndedAtTheTimeout(start, c.label);
        // The request must have reached the simulator, so the time-out came from waiting for the
        // reply, not from a failed send.
        EXPECT_TRUE(sim.WaitForRequests(kRestart, 1, NoticeableDelays::kHangGuard))
            << c.label << ": the request the controller left unanswered was never sent";
        EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK) << c.label;
        sim.DropConnections();
    }
}

TEST_F(TimeoutTest, SilentControllerInTheMiddleOfADownloadEndsItAtTheTimeout)
{
    constexpr std::uint16_t kReadChunk = 30204;
    constexpr std::uint8_t kReadBackType = 1;
    constexpr int kAnsweredChunks = 2;
    const TempFolder folder;
    pelsim::DeviceSimulator sim;
    // Five chunks of file, so the download cannot finish before it reaches the silent chunk.
    sim.SetFile(kReadBackType, Bytes(5 * VORNA_CHUNK_SIZE, 7));
    sim.FailCommand(kReadChunk, SimFault::Silence(), 1, kAnsweredChunks);
    ProgressRecorder recorder;
    // download.shortened is the time point the deadline is measured from, so only the wait for the
    // silent chunk is timed.
    const ShortenedDownload download = DownloadShortenedAfter(sim.port(), folder.Path("download.bin"), kReadBackType,
                                                              kAnsweredChunks, kRequestTimeoutMs, recorder);
    EXPECT_EQ(download.result, VORNA_RESULT_TIMEOUT);
    ExpectEndedAtTheTimeout(download.shortened, "the silent chunk");
    // The chunk waited on is the silent one: every chunk before it was answered.
    EXPECT_EQ(recorder.Calls().size(), std::size_t(kAnsweredChunks));
    // The answered chunks plus the one left unanswered.
    EXPECT_EQ(sim.Requests(kReadChunk).size(), std::size_t(kAnsweredChunks + 1));
}

TEST_F(TimeoutTest, ClosedConnection)
{
    pelsim::DeviceSimulator sim;
    std::int32_t handle = 0;
    ASSERT_EQ(VORNA_Connect(kLoopback, sim.port(), kTimeoutMs, &handle), VORNA_RESULT_OK);
    // The simulator closes the connection instead of replying. Every later request on that handle
    // gets CONNECTION, yet Disconnect still succeeds.
    sim.FailCommand(kRestart, SimFault::DropConnection());
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_CONNECTION) << "closed instead of a reply";
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_CONNECTION) << "and stays closed";
    EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK);

    ASSERT_EQ(VORNA_Connect(kLoopback, sim.port(), kTimeoutMs, &handle), VORNA_RESULT_OK);
    ASSERT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
    sim.DropConnections();
    // Waits until the simulator has closed its side, so the next Restart meets a closed socket
    // rather than racing the close.
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&sim] { return sim.OpenConnections() == 0; }));
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_CONNECTION) << "closed between requests";
    EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK);
}

TEST_F(TimeoutTest, BadAddressesAndPorts)
{
    std::int32_t handle = 0;
    // Refused in turn: an octet above 255, a host name, ports 0 and 65536, a null address and a
    // null handle pointer. None of these writes the handle.
    EXPECT_EQ(VORNA_Connect("127.0.0.256", 10124, kTimeoutMs, &handle), VORNA_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(VORNA_Connect("localhost", 10124, kTimeoutMs, &handle), VORNA_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(VORNA_Connect(kLoopback, 0, kTimeoutMs, &handle), VORNA_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(VORNA_Connect(kLoopback, 65536, kTimeoutMs, &handle), VORNA_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(VORNA_Connect(nullptr, 10124, kTimeoutMs, &handle), VORNA_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(VORNA_Connect(kLoopback, 10124, kTimeoutMs, nullptr), VORNA_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(handle, 0);
}
