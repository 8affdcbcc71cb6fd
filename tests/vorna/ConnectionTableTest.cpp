// The connection table: handles, their reuse and range, the socket library's start count, the
// address texts a connect reads, and connections routed through a gateway by their MAC text.

#include "IPv4Text.h"
#include "VornaIO.h"
#include "VornaTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>

namespace {

// Command number of VORNA_Restart; a restart that goes straight to the controller shows up under
// this number in the simulator's request log.
constexpr std::uint16_t kRestart = 30002;
// Command number of a gateway frame; a request routed through the gateway shows up in the log
// under this number, not under the command it wraps.
constexpr std::uint16_t kGateway = 30700;


} // namespace

// Each test gets a fresh simulator, and its port is where Connect points.
class ConnectionTableTest : public ::testing::Test {
protected:
    // Connects to the simulator over loopback and hands back the handle. A MAC text, when given,
    // routes the connection through the gateway. A failed connect only marks the test failed and
    // returns handle 0, so the test goes on and later calls see a bad handle.
    std::int32_t Connect(const char* mac = nullptr)
    {
        std::int32_t handle = 0;
        EXPECT_EQ(VORNA_ConnectEx(kLoopback, sim.port(), kTimeoutMs, &handle, mac), VORNA_RESULT_OK);
        return handle;
    }

    VornaSession session;
    pelsim::DeviceSimulator sim;
};

// Handles start at 10001, and a freed one is reused before the table grows: 10001 and 10002 are
// taken, 10001 is freed, so the next two connects get 10001 and then 10003.
TEST_F(ConnectionTableTest, LowestFreeHandleIsTakenAgain)
{
    const std::int32_t first = Connect();
    const std::int32_t second = Connect();
    EXPECT_EQ(first, 10001);
    EXPECT_EQ(second, 10002);
    EXPECT_EQ(VORNA_Disconnect(first), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Restart(second), VORNA_RESULT_OK) << "the other connection is untouched";
    EXPECT_EQ(Connect(), 10001);
    EXPECT_EQ(Connect(), 10003);
    for (std::int32_t handle : {10001, 10002, 10003})
        EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK);
}

// Once a handle is freed it is refused like one that was never issued.
TEST_F(ConnectionTableTest, DisconnectTwiceAndForeignHandles)
{
    const std::int32_t handle = Connect();
    EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_BAD_HANDLE);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_BAD_HANDLE);

    sim.ClearRequests();
    // Handles below the range (0, -1, 10000), one inside the range but never issued (10002),
    // handles at or near the top of the range, and the largest int are all refused.
    for (std::int32_t foreign : {0, -1, 10000, 10002, 19999, 20000, 0x7FFFFFFF}) {
        EXPECT_EQ(VORNA_Disconnect(foreign), VORNA_RESULT_BAD_HANDLE) << foreign;
        EXPECT_EQ(VORNA_Restart(foreign), VORNA_RESULT_BAD_HANDLE) << foreign;
        std::uint8_t status = 0;
        EXPECT_EQ(VORNA_CheckDeviceStatus(foreign, 1, &status), VORNA_RESULT_BAD_HANDLE) << foreign;
    }
    // A bad handle is refused before anything is sent, so the simulator sees no request.
    EXPECT_TRUE(sim.Requests().empty());
}

// Drives a table object of its own rather than the library's shared table, so SlotCount can be
// read directly.
TEST_F(ConnectionTableTest, DisconnectingTheLastSlotShrinksTheTable)
{
    CVornaIO table;
    table.Startup();
    const std::int32_t first = table.AddConnection(kLoopback, sim.port(), kTimeoutMs, nullptr);
    const std::int32_t second = table.AddConnection(kLoopback, sim.port(), kTimeoutMs, nullptr);
    // Freeing the last slot drops it, leaving one slot behind.
    table.RemoveConnection(second);
    EXPECT_EQ(table.SlotCount(), 1u);
    const std::int32_t again = table.AddConnection(kLoopback, sim.port(), kTimeoutMs, nullptr);
    EXPECT_EQ(again, second);
    table.RemoveConnection(first);
    // Freeing `first` leaves a hole in front of `again`, so both slots stay.
    EXPECT_EQ(table.SlotCount(), 2u) << "a free slot in front stays";
    table.RemoveConnection(again);
    EXPECT_EQ(table.SlotCount(), 1u) << "only the last slot goes";
}

// The table is built with room for two, so the third AddConnection is refused.
TEST_F(ConnectionTableTest, FullTableRefusesWithoutKeepingASocket)
{
    CVornaIO table(2);
    table.Startup();
    table.AddConnection(kLoopback, sim.port(), kTimeoutMs, nullptr);
    table.AddConnection(kLoopback, sim.port(), kTimeoutMs, nullptr);
    // RaisedBy returns the error code the failing call raises.
    EXPECT_EQ(RaisedBy([&] { table.AddConnection(kLoopback, sim.port(), kTimeoutMs, nullptr); }),
              VORNA_RESULT_SOCKET_CREATE);
    EXPECT_EQ(table.SlotCount(), 2u);
    // The simulator numbers connections as it accepts them, in the order they arrived: had the
    // refused one reached it, the next connection would be the fourth.
    sim.ClearRequests();
    // This goes through the library's shared table, not through `table`. The two connections that
    // `table` holds were the simulator's first and second.
    const std::int32_t next = Connect();
    EXPECT_EQ(VORNA_Restart(next), VORNA_RESULT_OK);
    const auto restarts = sim.Requests(kRestart);
    ASSERT_EQ(restarts.size(), 1u);
    // The simulator labels the restart with connection 3. Had the refused third connect reached
    // the socket stage, this label would be 4.
    EXPECT_EQ(restarts.front().connection, 3) << "no third connection was made";
    VORNA_Disconnect(next);
}

// A timeout of 0 fails the connect. The next connect still gets 10001, which shows that no slot
// was kept by the failed one.
TEST_F(ConnectionTableTest, FailedConnectLeavesNoTrace)
{
    std::int32_t handle = 0;
    EXPECT_EQ(VORNA_Connect(kLoopback, sim.port(), 0, &handle), VORNA_RESULT_TIMEOUT);
    EXPECT_EQ(Connect(), 10001);
    VORNA_Disconnect(10001);
}

// Each accepted text must reach the simulator; a restart on the handle confirms the connection
// works.
TEST_F(ConnectionTableTest, AddressTextsTheProgramAcceptsConnect)
{
    // The program's address check lets a leading zero through in any part.
    for (const char* ip : {"127.0.0.1", "127.0.0.01", "127.00.0.1", "127.0.0.001"}) {
        std::int32_t handle = 0;
        ASSERT_EQ(VORNA_Connect(ip, sim.port(), kTimeoutMs, &handle), VORNA_RESULT_OK) << ip;
        EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK) << ip;
        VORNA_Disconnect(handle);
    }
    sim.ClearRequests();
    // Rejected texts: a part above 255, a part of four digits, three parts, an empty or trailing
    // part, surrounding spaces, hex, a sign, and a single number for the whole address.
    for (const char* ip : {"127.0.0.256", "0127.0.0.1", "127.0.0", "127.0.0.1.", "127..0.1", " 127.0.0.1", "127.0.0.1 ",
                           "0x7f.0.0.1", "127.0.0.+1", "127.0.0.-1", "1270.0.0.1", "2130706433", ""}) {
        std::int32_t handle = 0;
        EXPECT_EQ(VORNA_Connect(ip, sim.port(), kTimeoutMs, &handle), VORNA_RESULT_INVALID_ARGUMENT) << ip;
    }
    // A malformed address is refused before any socket reaches the simulator.
    EXPECT_TRUE(sim.Requests().empty());
}

TEST(AddressTextTest, PartsWithALeadingZeroAreDecimal)
{
    // Each part is read as decimal even with leading zeros, so 010 is 10 and 08 and 009 are valid.
    // ntohl turns the network-order result into 0x0A080900.
    const std::optional<in_addr> address = ParseDottedDecimal("010.08.009.00");
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(ntohl(address->s_addr), 0x0A080900u) << "10.8.9.0, not octal";
    EXPECT_EQ(ntohl(ParseDottedDecimal("255.255.255.255")->s_addr), 0xFFFFFFFFu);
}

// This test has no fixture, so the library's start count begins at zero. Exit returns -1 when
// there is nothing to release, and a connect made before Init fails at socket creation.
TEST(SocketLibraryTest, StartCountGuardsConnects)
{
    pelsim::DeviceSimulator sim;
    std::int32_t handle = 0;
    EXPECT_EQ(VORNA_Exit(), -1) << "nothing to release";
    EXPECT_EQ(VORNA_Connect(kLoopback, sim.port(), kTimeoutMs, &handle), VORNA_RESULT_SOCKET_CREATE);
    EXPECT_EQ(VORNA_Init(), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Init(), VORNA_RESULT_OK);
    ASSERT_EQ(VORNA_Connect(kLoopback, sim.port(), kTimeoutMs, &handle), VORNA_RESULT_OK);
    // Two Inits need two Exits; a third Exit finds the count at zero again and returns -1.
    EXPECT_EQ(VORNA_Exit(), 0);
    EXPECT_EQ(VORNA_Exit(), 0);
    EXPECT_EQ(VORNA_Exit(), -1);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK) << "Exit leaves open connections alone";
    EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK);
}

// ---- Threads ----

TEST(ConnectionThreadsTest, EightThreadsConnectWorkAndDisconnectAtOnce)
{
    // Each thread has its own controller, so a handle shared by mistake shows as a request that
    // reaches the wrong controller, a status from another one, or a bad handle.
    constexpr int kThreads = 8;
    // Each thread runs 25 rounds of connect, restart, status, download and disconnect.
    constexpr int kRounds = 25;
    VornaSession session;
    std::vector<std::unique_ptr<pelsim::DeviceSimulator>> sims;
    for (int i = 0; i < kThreads; ++i) {
        sims.push_back(std::make_unique<pelsim::DeviceSimulator>());
        // The request log is switched off for these simulators.
        sims.back()->SetRecording(false);
        // Status byte 20 + i is unique to thread i's controller, so a reply from another
        // controller shows up as a mismatch.
        const std::uint8_t own = static_cast<std::uint8_t>(20 + i);
        sims.back()->Update([own](pelsim::SimDeviceData& d) { d.statusScript = {own}; });
        // Three whole chunks plus 5 bytes, so every download crosses chunk boundaries and ends on
        // a partial chunk.
        sims.back()->SetFile(1, Bytes(3 * VORNA_CHUNK_SIZE + 5, own));
    }
    const TempFolder folder;
    // One failure list per thread, and each thread writes only at its own index, so the threads
    // share no container that needs a lock.
    std::vector<std::vector<std::string>> failures(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // i is captured by value; everything else is captured by reference and outlives the joins
        // below.
        threads.emplace_back([&, i] {
            const std::uint8_t own = static_cast<std::uint8_t>(20 + i);
            const std::string local = folder.Path("thread" + std::to_string(i) + ".bin");
            const auto fail = [&](const std::string& what, int round) {
                failures[i].push_back(what + " in round " + std::to_string(round));
            };
            for (int round = 0; round < kRounds; ++round) {
                std::int32_t handle = 0;
                if (VORNA_Connect(kLoopback, sims[i]->port(), kTimeoutMs, &handle) != VORNA_RESULT_OK) {
                    fail("connect", round);
                    continue;
                }
                std::uint8_t status = 0;
                if (VORNA_Restart(handle) != VORNA_RESULT_OK)
                    fail("restart", round);
                if (VORNA_CheckDeviceStatus(handle, 1, &status) != VORNA_RESULT_OK || status != own)
                    fail("device status " + std::to_string(status), round);
                // The old copy is removed first, so a file left from the previous round cannot
                // pass the comparison.
                std::filesystem::remove(local);
                if (VORNA_DownloadFile_Ex(handle, local.c_str(), "", 1, nullptr) != VORNA_RESULT_OK ||
                    TempFolder::Read(local) != Bytes(3 * VORNA_CHUNK_SIZE + 5, own))
                    fail("download", round);
                if (VORNA_Disconnect(handle) != VORNA_RESULT_OK)
                    fail("disconnect", round);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i) {
        // gtest builds the message only when the check fails, so front() is reached only when the
        // list is not empty.
        EXPECT_TRUE(failures[i].empty()) << "thread " << i << ": " << failures[i].front();
        // Each round's restart and connection reached this thread's own simulator, and no other.
        EXPECT_EQ(sims[i]->Snapshot().restartCount, kRounds) << "thread " << i;
        EXPECT_EQ(sims[i]->AcceptedConnections(), kRounds) << "thread " << i;
    }
    // After every thread has disconnected, no slot in the library's table is still taken.
    EXPECT_TRUE(LibraryTableIsEmpty(sims[0]->port())) << "every slot is free again";
}

// Disconnect must not wait for a call that is still running on the handle, and it must not pull
// the connection out from under that call.
TEST_F(ConnectionTableTest, DisconnectWhileACallRunsLetsTheCallFinish)
{
    const std::int32_t handle = Connect();
    // The simulator holds restart requests without answering until ReleaseHeld.
    sim.FailCommand(kRestart, pelsim::SimFault::Hold());
    std::int32_t result = -1;
    std::thread call([&] { result = VORNA_Restart(handle); });
    // Waits until the restart has reached the simulator, so the disconnect below really overlaps
    // the running call.
    ASSERT_TRUE(sim.WaitForRequests(1, NoticeableDelays::kHangGuard));
    EXPECT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK) << "the handle goes at once";
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_BAD_HANDLE);
    sim.ReleaseHeld();
    call.join();
    EXPECT_EQ(result, VORNA_RESULT_OK) << "the running call kept its connection";
    // Once the held call has finished, its slot is free and 10001 is taken again.
    EXPECT_EQ(Connect(), 10001) << "the slot is free";
    VORNA_Disconnect(10001);
}

// ---- Gateway ----

TEST_F(ConnectionTableTest, OnlyAWholeMacTextRoutesThroughTheGateway)
{
    // The MAC text routes through the gateway only when it is six full digit pairs, separated by
    // dashes or colons.
    const struct {
        const char* mac;
        bool gateway;
    } cases[] = {
        {"00-11-22-33-44-55", true},
        {"00:11:22:33:44:55", true},
        {"00-11-22-33-44-5", false},
        {"00-11-22-33-44-55-", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases) {
        const char* label = c.mac ? c.mac : "(null)";
        sim.ClearRequests();
        const std::int32_t handle = Connect(c.mac);
        EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK) << label;
        const auto requests = sim.Requests();
        // A routed restart still shows as one request: the gateway frame carries the restart
        // inside it.
        ASSERT_EQ(requests.size(), 1u) << label;
        EXPECT_EQ(requests[0].command(), c.gateway ? kGateway : kRestart) << label;
        VORNA_Disconnect(handle);
    }
}

TEST_F(ConnectionTableTest, GatewayWrapsTheFrameWithItsOwnSequence)
{
    // Calibration goes first, so the status check below uses the next sequence number.
    const std::int32_t handle = Connect("00-11-22-33-44-55");
    ASSERT_EQ(VORNA_Calibration(handle, 2, 9), VORNA_RESULT_OK);
    std::uint8_t status = 0;
    // Status byte 33 must come back from inside the gateway's reply.
    sim.Update([](pelsim::SimDeviceData& d) { d.statusScript = {33}; });
    ASSERT_EQ(VORNA_CheckDeviceStatus(handle, 1, &status), VORNA_RESULT_OK);
    EXPECT_EQ(status, 33) << "the inner reply's payload comes back";

    const auto requests = sim.Requests(kGateway);
    ASSERT_EQ(requests.size(), 2u);
    const auto& wrapped = requests[0];
    ASSERT_TRUE(wrapped.gatewayMac.has_value());
    EXPECT_EQ(*wrapped.gatewayMac, (pelsim::SimMac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
    ASSERT_TRUE(wrapped.inner);
    EXPECT_EQ(wrapped.inner->command(), 30008);
    EXPECT_EQ(wrapped.inner->payload(), (Bytes{2, 9}));
    // The sequence numbers come from one counter: the inner calibration frame takes 0 and its
    // gateway wrapper takes 1, so the next inner frame takes 2.
    EXPECT_EQ(wrapped.inner->sequence(), 0u);
    EXPECT_EQ(wrapped.sequence(), 1u);
    EXPECT_EQ(requests[1].inner->sequence(), 2u);
    VORNA_Disconnect(handle);
}

TEST_F(ConnectionTableTest, GatewaySwitchAndUnknownTarget)
{
    const std::int32_t handle = Connect();
    const std::uint8_t unknown[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    // Setting the MAC does not enable the gateway; routing starts only with SetByGatewayEnable(…,
    // 1).
    ASSERT_EQ(VORNA_SetByGatewayMacAddress(handle, unknown), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK) << "the MAC alone changes nothing";
    ASSERT_EQ(VORNA_SetByGatewayEnable(handle, 1), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_BAD_REPLY) << "the gateway refuses an unknown target";
    const std::uint8_t known[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    ASSERT_EQ(VORNA_SetByGatewayMacAddress(handle, known), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
    ASSERT_EQ(VORNA_SetByGatewayEnable(handle, 0), VORNA_RESULT_OK);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
    const auto requests = sim.Requests();
    // Four restarts: direct, refused through the gateway, through the gateway, then direct again
    // once it is disabled.
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].command(), kRestart);
    EXPECT_EQ(requests[1].command(), kGateway);
    EXPECT_EQ(requests[2].command(), kGateway);
    EXPECT_EQ(requests[3].command(), kRestart);
    // 20000 is outside the handle range, so it is refused as a bad handle.
    EXPECT_EQ(VORNA_SetByGatewayEnable(20000, 1), VORNA_RESULT_BAD_HANDLE);
    VORNA_Disconnect(handle);
}

TEST_F(ConnectionTableTest, GatewayCommandOfTheCaller)
{
    // The caller builds the inner frame itself and passes it whole with the target MAC.
    const std::int32_t handle = Connect();
    const Bytes inner = EncodeReply(7, kRestart, {});
    const std::uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    std::uint8_t reply[VORNA_MAX_PAYLOAD] = {};
    std::uint16_t replyLength = 0;
    ASSERT_EQ(VORNA_SendCmdByGateway(handle, mac, inner.data(), static_cast<std::uint16_t>(inner.size()), reply,
                                     &replyLength),
              VORNA_RESULT_OK);
    // The gateway passes back the inner reply's two-byte payload, both bytes 0 here.
    EXPECT_EQ(replyLength, 2u);
    EXPECT_EQ(reply[0], 0);
    EXPECT_EQ(reply[1], 0);
    // An inner frame of VORNA_MAX_PAYLOAD - 5 bytes is refused as an invalid argument.
    const Bytes tooLong(VORNA_MAX_PAYLOAD - 5, 0);
    EXPECT_EQ(VORNA_SendCmdByGateway(handle, mac, tooLong.data(), static_cast<std::uint16_t>(tooLong.size()), reply,
                                     &replyLength),
              VORNA_RESULT_INVALID_ARGUMENT);
    VORNA_Disconnect(handle);
}

TEST(MacTextTest, DigitPairsWithAnySeparator)
{
    // Hex digits of either case, with a dash as the separator.
    EXPECT_EQ(CVornaIO::ParseMac("0a-1B-2c-3D-4e-5F"), (MacAddress{0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}));
    // G is not a hex digit, so it counts as 0 and the first pair reads 0x00.
    EXPECT_EQ(CVornaIO::ParseMac("G0-11-22-33-44-55"), (MacAddress{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}))
        << "a character that is no digit counts as 0";
    // Sixteen digits with no separators are not accepted.
    EXPECT_FALSE(CVornaIO::ParseMac("0011223344556677").has_value());
}
