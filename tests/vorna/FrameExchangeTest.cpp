// Requests as they travel over a real loopback socket: their exact bytes, sequence numbers, the
// scrambled login and the acknowledgement of pushed progress frames.

#include "SockEIO.h"
#include "VornaTestSupport.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

constexpr std::uint16_t kRestart = 30002;
constexpr std::uint16_t kCalibration = 30008;

// Runs request against a raw server that records the first frame and answers status 0.
Bytes capturedRequest(std::uint16_t command, const std::function<std::int32_t(std::int32_t)>& request)
{
    Bytes captured;
    RawServer server([&](RawPeer& peer) {
        captured = peer.ReadFrame();
        if (!captured.empty())
            peer.Send(EncodeReply(ReadLe16(captured, 8), command, {0, 0}));
    });
    std::int32_t handle = 0;
    EXPECT_EQ(VORNA_Connect(kLoopback, server.port(), kTimeoutMs, &handle), VORNA_RESULT_OK);
    EXPECT_EQ(request(handle), VORNA_RESULT_OK);
    server.Join();
    VORNA_Disconnect(handle);
    return captured;
}

// Bytes the sender's socket may hold: the kernel would otherwise grow its buffer to hold the whole
// frame, and the sends would never be partial.
constexpr int kSendBufferBytes = 64 * 1024;

// True while the socket's send buffer is full: a send now would block.
bool SendBufferFull(int socket)
{
    pollfd entry{socket, POLLOUT, 0};
    return socket != -1 && ::poll(&entry, 1, 0) == 0;
}

} // namespace

TEST(FrameExchangeTest, RequestBytesOnTheWire)
{
    VornaSession session;
    const Bytes restart = capturedRequest(kRestart, [](std::int32_t h) { return VORNA_Restart(h); });
    EXPECT_EQ(restart, (Bytes{0x44, 0x41, 0x43, 0x3F, 0x00, 0x01, 0x06, 0x00, 0x00, 0x00, 0x32, 0x75, 0xE6, 0xC4}));

    const Bytes calibration = capturedRequest(kCalibration, [](std::int32_t h) { return VORNA_Calibration(h, 3, 7); });
    EXPECT_EQ(calibration,
              (Bytes{0x44, 0x41, 0x43, 0x3F, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x38, 0x75, 0x03, 0x07, 0x88, 0x95}));
}

// Every command the controller restarts on: restart, reset, warm reset, boot-loader registration.
TEST(FrameExchangeTest, CommandsWithoutPayloadDropWhatTheCallerPasses)
{
    VornaSession session;
    for (const std::uint16_t command : {kRestart, std::uint16_t(30003), std::uint16_t(30009), std::uint16_t(30018)}) {
        SCOPED_TRACE(command);
        const Bytes sent = capturedRequest(command, [command](std::int32_t h) {
            const std::uint8_t payload[3] = {1, 2, 3};
            std::uint8_t reply[VORNA_MAX_PAYLOAD];
            std::uint16_t replyLength = 0;
            return VORNA_SendCmdDirectly(h, command, payload, sizeof payload, reply, &replyLength);
        });
        EXPECT_EQ(sent.size(), 14u);
        EXPECT_EQ(ReadLe16(sent, 6), 6u);
    }
}

// A frame is sent from its pieces. Far more than the socket buffers hold goes out in partial
// sends that end inside pieces and on their borders; the peer must get every byte once, in order.
TEST(FrameExchangeTest, GatheredSendSurvivesPartialSends)
{
    const Bytes pieces[] = {PatternBytes(12, 1), PatternBytes(3u << 20, 2), Bytes{}, PatternBytes(4099, 3),
                            PatternBytes(2, 4)};
    Bytes expected;
    for (const Bytes& piece : pieces)
        expected = expected + piece;
    CVornaSockEIO socket(kTimeoutMs, std::string());
    Bytes received;
    RawServer server([&](RawPeer& peer) {
        // Nothing is read until the sender has met a full buffer.
        EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return SendBufferFull(socket.Descriptor()); }));
        received = peer.ReadBytes(expected.size());
    });
    socket.Connect(kLoopback, server.port());
    ASSERT_EQ(::setsockopt(socket.Descriptor(), SOL_SOCKET, SO_SNDBUF, &kSendBufferBytes, sizeof kSendBufferBytes), 0);
    std::vector<iovec> gathered;
    for (const Bytes& piece : pieces)
        gathered.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
    EXPECT_NO_THROW(socket.SendAllGathered(gathered.data(), gathered.size(), CDeadline(kTimeoutMs)));
    server.Join();
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

class SequenceTest : public SimulatorTest {};

TEST_F(SequenceTest, NumbersStartAtZeroAndWrapAfter0xFFFF)
{
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
    sim.SetRecording(false);
    for (int i = 2; i < 0xFFFF; ++i)
        ASSERT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK) << "request " << i;
    sim.SetRecording(true);
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
    const auto requests = sim.Requests(kRestart);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].sequence(), 0u);
    EXPECT_EQ(requests[1].sequence(), 1u);
    EXPECT_EQ(requests[2].sequence(), 0xFFFFu);
    EXPECT_EQ(requests[3].sequence(), 0u);
}

TEST_F(SequenceTest, AFailedRequestStillTakesItsNumber)
{
    sim.FailNextReply(pelsim::SimFault::BadCrc());
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_BAD_REPLY);
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
    const auto requests = sim.Requests(kRestart);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].sequence(), 1u);
}

class LoginTest : public SimulatorTest {};

TEST_F(LoginTest, ScrambledInModeTwoPlainOtherwise)
{
    const std::string user = "root";
    const std::string password = "root";
    const struct {
        std::uint8_t mode;
        bool scrambled;
    } cases[] = {{2, true}, {1, false}, {0, false}};
    for (const auto& c : cases) {
        sim.ClearRequests();
        std::uint16_t status = 0xFFFF;
        const std::int32_t result =
            VORNA_VerifyUserNamePwd(handle, c.mode, 4, 4, user.c_str(), password.c_str(), &status);
        const auto requests = sim.Requests(30400);
        ASSERT_EQ(requests.size(), 1u) << "mode " << int(c.mode);
        const Bytes& payload = requests[0].payload();
        ASSERT_EQ(payload.size(), 3u + 8u);
        EXPECT_EQ(payload[0], c.mode);
        EXPECT_EQ(payload[1], 4);
        EXPECT_EQ(payload[2], 4);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::uint8_t key = c.scrambled ? 0x5C : 0x00;
            EXPECT_EQ(payload[3 + i], static_cast<std::uint8_t>(user[i]) ^ key) << "mode " << int(c.mode);
            EXPECT_EQ(payload[7 + i], static_cast<std::uint8_t>(password[i]) ^ key) << "mode " << int(c.mode);
        }
        if (c.mode == 2) {
            EXPECT_EQ(result, VORNA_RESULT_OK);
            EXPECT_EQ(status, 0u);
        }
    }
    EXPECT_EQ(user, "root") << "the caller's text is left as it was";
}

TEST_F(LoginTest, RefusalIsReturnedAndGivenBack)
{
    std::uint16_t status = 0;
    EXPECT_EQ(VORNA_VerifyUserNamePwd(handle, 2, 4, 5, "root", "wrong", &status), pelsim::kStatusLoginRefused);
    EXPECT_EQ(status, pelsim::kStatusLoginRefused);
    ExpectUsable("after a refused login");
}

TEST_F(LoginTest, LongestNamesFitTheirLengthBytes)
{
    const std::string name(255, 'n');
    const std::string password(255, 'p');
    sim.Update([&](pelsim::SimDeviceData& d) { d.accounts.push_back({name, password}); });
    std::uint16_t status = 0xFFFF;
    EXPECT_EQ(VORNA_VerifyUserNamePwd(handle, 2, 255, 255, name.c_str(), password.c_str(), &status), 0);
    EXPECT_EQ(status, 0u);
}

class PushedFrameTest : public SimulatorTest {
protected:
    // After the registration: the two pushed states in turn, only the final one acknowledged, with
    // the next sequence number, and the connection usable on.
    void ExpectBothStatesThenTheAcknowledgement()
    {
        std::uint8_t progress[VORNA_PUSHED_PAYLOAD_SIZE] = {};
        ASSERT_EQ(VORNA_GetFwUpgradePpercentage(handle, progress), VORNA_RESULT_OK);
        EXPECT_EQ(progress[0], 40);
        EXPECT_EQ(progress[1], 0);
        ASSERT_EQ(VORNA_GetFwUpgradePpercentage(handle, progress), VORNA_RESULT_OK);
        EXPECT_EQ(progress[0], 100);
        EXPECT_EQ(progress[1], 1);

        ASSERT_TRUE(sim.WaitForRequests(2, std::chrono::milliseconds(kTimeoutMs)));
        const auto acknowledgements = sim.Requests(30019);
        ASSERT_EQ(acknowledgements.size(), 1u) << "only the final state is answered";
        EXPECT_EQ(acknowledgements[0].sequence(), 1u);
        EXPECT_EQ(acknowledgements[0].payload(), (Bytes{0, 0}));
        EXPECT_TRUE(acknowledgements[0].frame.crcOk);

        EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK);
        EXPECT_EQ(sim.Requests(kRestart).back().sequence(), 2u);
    }
};

TEST_F(PushedFrameTest, FinalStateIsAcknowledgedWithTheNextSequence)
{
    sim.Update([](pelsim::SimDeviceData& d) { d.firmwareProgress = {{40, 0}, {100, 1}}; });
    ASSERT_EQ(VORNA_RegisterToBootLoader(handle), VORNA_RESULT_OK); // sequence 0
    ExpectBothStatesThenTheAcknowledgement();
}

// On a busy machine the caller may read the registration's reply only after the first state was
// pushed behind it: the reply was read together with it and refused as a reply with bytes too
// many (2004). The reply is read to its own end; what follows stays for the progress reads.
TEST_F(PushedFrameTest, StatesPushedBeforeTheReplyIsReadAreNotTakenForPartOfIt)
{
    sim.Update([](pelsim::SimDeviceData& d) { d.firmwareProgress = {{40, 0}, {100, 1}}; });
    sim.FailCommand(pelsim::kCmdRegisterToBootLoader, pelsim::SimFault::PushesWithTheReply());
    ASSERT_EQ(VORNA_RegisterToBootLoader(handle), VORNA_RESULT_OK);
    ExpectBothStatesThenTheAcknowledgement();
}

TEST_F(PushedFrameTest, SilenceAndBadFrames)
{
    std::uint8_t progress[VORNA_PUSHED_PAYLOAD_SIZE] = {};
    const std::int32_t waitedOut = Connect(kShortTimeoutMs);
    EXPECT_EQ(VORNA_GetFwUpgradePpercentage(waitedOut, progress), VORNA_RESULT_TIMEOUT) << "nothing pushed";
    VORNA_Disconnect(waitedOut);

    sim.PushFrame(30019, Bytes(VORNA_PUSHED_PAYLOAD_SIZE + 1, 0));
    EXPECT_EQ(VORNA_GetFwUpgradePpercentage(handle, progress), VORNA_RESULT_BAD_REPLY) << "longer than its area";
    sim.PushFrame(30019, Bytes{40});
    EXPECT_EQ(VORNA_GetFwUpgradePpercentage(handle, progress), VORNA_RESULT_BAD_REPLY) << "no state byte";
    sim.PushFrame(30004, Bytes{40, 0});
    EXPECT_EQ(VORNA_GetFwUpgradePpercentage(handle, progress), VORNA_RESULT_BAD_REPLY) << "another command";
    EXPECT_EQ(VORNA_GetFwUpgradePpercentage(handle, nullptr), VORNA_RESULT_INVALID_ARGUMENT);
    ExpectUsable("after bad pushed frames");
}
