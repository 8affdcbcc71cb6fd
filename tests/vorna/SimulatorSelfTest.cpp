// The controller simulator checked over a raw loopback socket, without the library: what the
// library's tests rely on must hold on its own.

#include "DeviceSimulator.h"
#include "SimCrc16.h"
#include "SimDeviceInfoFile.h"
#include "SimFrame.h"
#include "SimMd5.h"
#include "SimRequestLog.h"

#include "NoticeableDelays.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace pelsim;
using namespace std::chrono_literals;

namespace {

// Every wait for the simulator only keeps a broken run from hanging.
constexpr auto kReceiveTimeout = NoticeableDelays::kHangGuard;
// A command the device does not know: it answers at once with a fixed refusal and changes nothing.
constexpr std::uint16_t kMarkerCommand = 30999;

// A blocking loopback client that sends raw bytes and splits what comes back into frames.
class RawClient {
public:
    explicit RawClient(std::uint16_t port)
    {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(socket_); }

    bool connected() const { return connected_; }

    void Send(const Bytes& bytes)
    {
        ASSERT_EQ(::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }

    // The next whole frame, or nothing when none arrives in time or the server hung up.
    std::optional<SimFrame> ReceiveFrame(std::chrono::milliseconds timeout = kReceiveTimeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            SimFrame frame;
            std::size_t consumed = 0;
            if (!buffer_.empty() &&
                DecodeFrame(buffer_.data(), buffer_.size(), frame, consumed) == SimDecodeResult::Complete) {
                buffer_.erase(buffer_.begin(), buffer_.begin() + consumed);
                return frame;
            }
            if (!ReceiveSome(deadline))
                return std::nullopt;
        }
    }

    // Everything the server sends before its reply to a marker request sent now: it answers in
    // order, so whatever it meant to send for the earlier requests has come by then.
    Bytes ReceiveBeforeMarker(std::uint16_t sequence)
    {
        const Bytes reply = EncodeFrame(sequence, kMarkerCommand, SimByteWriter().U16(kStatusUnknownCommand).Take());
        Send(EncodeFrame(sequence, kMarkerCommand, {}));
        const auto deadline = std::chrono::steady_clock::now() + kReceiveTimeout;
        while (buffer_.size() < reply.size() || !std::equal(reply.rbegin(), reply.rend(), buffer_.rbegin()))
            if (!ReceiveSome(deadline)) {
                ADD_FAILURE() << "no reply to the marker " << sequence;
                return {};
            }
        Bytes before(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(reply.size()));
        buffer_.clear();
        return before;
    }

    // What has arrived and was not taken yet.
    Bytes TakeReceived() { return std::exchange(buffer_, {}); }

    // True when the server closed the connection within the time-out.
    bool ClosedByServer()
    {
        const auto deadline = std::chrono::steady_clock::now() + kReceiveTimeout;
        while (ReceiveSome(deadline)) {}
        return closed_;
    }

    std::size_t receiveCalls() const { return receiveCalls_; }

private:
    bool ReceiveSome(std::chrono::steady_clock::time_point deadline)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{socket_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            return false;
        std::uint8_t block[8192];
        const ssize_t received = ::recv(socket_, block, sizeof block, 0);
        if (received <= 0) {
            closed_ = true;
            return false;
        }
        ++receiveCalls_;
        buffer_.insert(buffer_.end(), block, block + received);
        return true;
    }

    int socket_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::size_t receiveCalls_ = 0;
    Bytes buffer_;
};

Bytes Request(std::uint16_t sequence, std::uint16_t command, const Bytes& payload = {})
{
    return EncodeFrame(sequence, command, payload);
}

// 30202 / 30203 / 30204 payloads with mode 0 and an empty remote name.
Bytes FileInfoPayload(std::uint8_t type, std::uint32_t size)
{
    return SimByteWriter().U8(0).U8(type).U32(size).U8(0).Take();
}
Bytes WriteChunkPayload(std::uint8_t type, std::uint32_t offset, const Bytes& chunk)
{
    return SimByteWriter()
        .U8(0)
        .U8(type)
        .U32(offset)
        .U16(static_cast<std::uint16_t>(chunk.size()))
        .U8(0)
        .Append(chunk)
        .Take();
}
Bytes ReadChunkPayload(std::uint8_t type, std::uint32_t offset, std::uint16_t size)
{
    return SimByteWriter().U8(0).U8(type).U32(offset).U16(size).U8(0).Take();
}

Bytes Digest(const Bytes& bytes, std::size_t count)
{
    const SimDigest digest = SimMd5::Of(bytes.data(), count);
    return Bytes(digest.begin(), digest.end());
}

Bytes Pattern(std::size_t size)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return bytes;
}

} // namespace

TEST(SimulatorSelfTest, ChecksumsMatchTheirPublishedCheckValues)
{
    const std::string nine = "123456789";
    EXPECT_EQ(SimCrc16Modbus(reinterpret_cast<const std::uint8_t*>(nine.data()), nine.size()), 0x4B37);
    // The sliced CRC against the plain bit-by-bit definition, across the 16-byte step and its rest.
    const Bytes data = Pattern(300);
    for (std::size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 299u, 300u}) {
        std::uint16_t crc = 0xFFFF;
        for (std::size_t i = 0; i < length; ++i) {
            crc ^= data[i];
            for (int bit = 0; bit < 8; ++bit)
                crc =
                    (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : static_cast<std::uint16_t>(crc >> 1);
        }
        EXPECT_EQ(SimCrc16Modbus(data.data(), length), crc) << "length " << length;
    }

    const struct {
        std::string text;
        std::string md5;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SimMd5 md5; // fed in uneven pieces so the block buffering is exercised
        for (std::size_t i = 0; i < c.text.size(); i += 13)
            md5.Update(reinterpret_cast<const std::uint8_t*>(c.text.data()) + i,
                       std::min<std::size_t>(13, c.text.size() - i));
        std::string hex;
        for (std::uint8_t byte : md5.Final()) {
            const char digits[] = "0123456789abcdef";
            hex += digits[byte >> 4];
            hex += digits[byte & 15];
        }
        EXPECT_EQ(hex, c.md5) << '"' << c.text << '"';
    }
}

TEST(SimulatorSelfTest, FrameRoundTripIsRecordedAndAnsweredWithTheSameSequenceAndCommand)
{
    DeviceSimulator sim;
    sim.Update([](SimDeviceData& d) { d.statusScript = {10, 50}; });
    RawClient client(sim.port());
    ASSERT_TRUE(client.connected());

    // The frame as the wire carries it: magic "DAC?", frame id 00 01, length 7, sequence 7,
    // command 30004 (0x7534), payload 01, CRC low byte first.
    const Bytes request = Request(7, 30004, {1});
    const Bytes expectedHead = {0x44, 0x41, 0x43, 0x3F, 0x00, 0x01, 0x07, 0x00, 0x07, 0x00, 0x34, 0x75, 0x01};
    ASSERT_EQ(Bytes(request.begin(), request.end() - 2), expectedHead);
    const std::uint16_t crc = SimCrc16Modbus(request.data(), request.size() - 2);
    EXPECT_EQ(request[13], crc & 0xFF);
    EXPECT_EQ(request[14], crc >> 8);

    const std::uint8_t expectedStatus[] = {10, 50, 50}; // the last byte of the script repeats
    for (std::uint16_t i = 0; i < 3; ++i) {
        client.Send(Request(static_cast<std::uint16_t>(7 + i), 30004, {1}));
        const auto reply = client.ReceiveFrame();
        ASSERT_TRUE(reply) << "poll " << i;
        EXPECT_TRUE(reply->Valid());
        EXPECT_EQ(reply->header.sequence, 7 + i);
        EXPECT_EQ(reply->header.command, 30004);
        EXPECT_EQ(reply->payload, (Bytes{0, 0, 1, expectedStatus[i]})) << "poll " << i;
    }

    const auto recorded = sim.Requests();
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0].raw, request);
    EXPECT_EQ(recorded[0].connection, 1);
    EXPECT_EQ(recorded[2].sequence(), 9);
    EXPECT_EQ(sim.Snapshot().statusPolls, 3);
}

TEST(SimulatorSelfTest, CorruptRequestIsRecordedButNotAnswered)
{
    DeviceSimulator sim;
    RawClient client(sim.port());
    Bytes request = Request(1, 30002);
    request.back() ^= 0xFF;
    client.Send(request);
    client.Send(Request(2, 30002)); // the connection is still usable
    const auto reply = client.ReceiveFrame();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->header.sequence, 2) << "the first reply is the second request's";
    EXPECT_EQ(reply->payload, (Bytes{0, 0}));
    const auto recorded = sim.Requests();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_FALSE(recorded[0].frame.crcOk);
    EXPECT_EQ(sim.Snapshot().restartCount, 1);
}

TEST(SimulatorSelfTest, FaultsShapeTheNextReplyOnly)
{
    const struct {
        const char* label;
        SimFault fault;
        bool (*check)(const SimFrame&);
    } cases[] = {
        {"bad CRC", SimFault::BadCrc(), [](const SimFrame& f) { return !f.crcOk && f.header.magic == kFrameMagic; }},
        {"wrong sequence", SimFault::WrongSequence(),
         [](const SimFrame& f) { return f.crcOk && f.header.sequence == 4; }},
        {"wrong command", SimFault::WrongCommand(),
         [](const SimFrame& f) { return f.crcOk && f.header.command == 30005; }},
        {"wrong frame id", SimFault::WrongFrameId(),
         [](const SimFrame& f) { return f.crcOk && f.header.frameId == 0x0001; }},
        {"raised status", SimFault::RaisedStatus(0x8005),
         [](const SimFrame& f) {
             return f.Valid() && f.payload == Bytes{0x05, 0x80, 5, 50};
         }},
    };
    for (const auto& c : cases) {
        DeviceSimulator sim;
        sim.Update([](SimDeviceData& d) { d.statusScript = {50}; });
        sim.FailCommand(30004, c.fault);
        RawClient client(sim.port());
        client.Send(Request(5, 30004, {5}));
        const auto faulty = client.ReceiveFrame();
        ASSERT_TRUE(faulty) << c.label;
        EXPECT_TRUE(c.check(*faulty)) << c.label;
        client.Send(Request(6, 30004, {5}));
        const auto clean = client.ReceiveFrame();
        ASSERT_TRUE(clean) << c.label;
        EXPECT_TRUE(clean->Valid() && clean->header.sequence == 6 && clean->header.command == 30004) << c.label;
    }
}

TEST(SimulatorSelfTest, TransportFaults)
{
    DeviceSimulator sim;
    RawClient client(sim.port());

    sim.FailNextReply(SimFault::ExtraBytes(3));
    client.Send(Request(1, 30002));
    EXPECT_EQ(client.ReceiveBeforeMarker(101).size(), 16u + 3u); // a status-only reply frame is 16 bytes

    sim.FailNextReply(SimFault::MissingBytes(2));
    client.Send(Request(2, 30002));
    EXPECT_EQ(client.ReceiveBeforeMarker(102).size(), 14u);

    sim.FailNextReply(SimFault::AbsurdLength(0xFFFF));
    client.Send(Request(3, 30002));
    const Bytes absurd = client.ReceiveBeforeMarker(103);
    ASSERT_EQ(absurd.size(), 16u);
    EXPECT_EQ(absurd[6], 0xFF);
    EXPECT_EQ(absurd[7], 0xFF);

    sim.FailNextReply(SimFault::Silence());
    client.Send(Request(4, 30002));
    EXPECT_TRUE(client.ReceiveBeforeMarker(104).empty());

    sim.FailNextReply(SimFault::ByteByByte(2000));
    client.Send(Request(5, 30002));
    const auto slow = client.ReceiveFrame();
    ASSERT_TRUE(slow);
    EXPECT_TRUE(slow->Valid());
    EXPECT_GT(client.receiveCalls(), 5u); // arrived in many pieces

    sim.FailNextReply(SimFault::DropConnection());
    client.Send(Request(6, 30002));
    EXPECT_TRUE(client.ClosedByServer());
    EXPECT_EQ(sim.Snapshot().restartCount, 6); // every request was carried out

    RawClient second(sim.port()); // the server still listens
    sim.FailNextReply(SimFault::MissingBytes(4).ThenClose());
    second.Send(Request(0, 30002));
    EXPECT_TRUE(second.ClosedByServer());
    EXPECT_EQ(second.TakeReceived().size(), 12u);
    EXPECT_EQ(sim.AcceptedConnections(), 2);
}

TEST(SimulatorSelfTest, UploadResumesAndDownloadReadsBack)
{
    DeviceSimulator sim;
    RawClient client(sim.port());
    const Bytes file = Pattern(10000);
    std::uint16_t sequence = 0;
    auto exchange = [&](std::uint16_t command, const Bytes& payload) {
        client.Send(Request(sequence++, command, payload));
        auto reply = client.ReceiveFrame();
        return reply ? reply->payload : Bytes{};
    };

    EXPECT_EQ(exchange(30202, FileInfoPayload(5, 0)), SimByteWriter().U16(1).U8(1).U32(0).Append(Bytes(16, 0)).Take());
    EXPECT_EQ(exchange(30203, WriteChunkPayload(5, 0, Bytes(file.begin(), file.begin() + 4096))), (Bytes{0, 0}));
    // The device now holds the first chunk: its size and the digest of the whole prefix.
    EXPECT_EQ(exchange(30202, FileInfoPayload(5, 0)),
              SimByteWriter().U16(0).U8(0).U32(4096).Append(Digest(file, 4096)).Take());
    EXPECT_EQ(exchange(30203, WriteChunkPayload(5, 8192, Bytes(10, 0))), (Bytes{0x01, 0x81})) << "gap behind the end";
    EXPECT_EQ(exchange(30203, WriteChunkPayload(5, 4096, Bytes(file.begin() + 4096, file.begin() + 8192))),
              (Bytes{0, 0}));
    EXPECT_EQ(exchange(30203, WriteChunkPayload(5, 8192, Bytes(file.begin() + 8192, file.end()))), (Bytes{0, 0}));
    EXPECT_EQ(exchange(30203, WriteChunkPayload(5, 10000, {})), (Bytes{0, 0}));
    EXPECT_EQ(sim.File(5), file);

    // A download names its local size: the digest covers that many leading bytes.
    EXPECT_EQ(exchange(30202, FileInfoPayload(5, 100)),
              SimByteWriter().U16(0).U8(0).U32(10000).Append(Digest(file, 100)).Take());
    const Bytes tail = exchange(30204, ReadChunkPayload(5, 8192, 4096));
    EXPECT_EQ(tail, SimByteWriter().U16(0).U8(0).U16(1808).Append(Bytes(file.begin() + 8192, file.end())).Take());
    EXPECT_EQ(exchange(30204, ReadChunkPayload(5, 10000, 4096)), (Bytes{0, 0, 1, 0, 0}));

    // A different file from offset 0 replaces the old one.
    EXPECT_EQ(exchange(30203, WriteChunkPayload(5, 0, {9, 9, 9})), (Bytes{0, 0}));
    EXPECT_EQ(sim.File(5), (Bytes{9, 9, 9}));
}

TEST(SimulatorSelfTest, DigestOfALargeFileFollowsItsEdits)
{
    DeviceSimulator sim; // large digests are kept for the next ask: an edit must not be missed
    Bytes file = Pattern(2u << 20);
    sim.SetFile(1, file);
    RawClient client(sim.port());
    std::uint16_t sequence = 0;
    auto digestReply = [&] {
        client.Send(Request(sequence++, 30202, FileInfoPayload(1, 0)));
        const auto reply = client.ReceiveFrame();
        return reply ? Bytes(reply->payload.begin() + 7, reply->payload.end()) : Bytes{};
    };
    EXPECT_EQ(digestReply(), Digest(file, file.size()));
    EXPECT_EQ(digestReply(), Digest(file, file.size()));
    sim.Update([](SimDeviceData& d) { d.files[{1, ""}][1000000] ^= 0xFF; });
    file[1000000] ^= 0xFF;
    EXPECT_EQ(digestReply(), Digest(file, file.size()));
}

TEST(SimulatorSelfTest, LoginUnscramblesModeTwo)
{
    DeviceSimulator sim;
    sim.Update([](SimDeviceData& d) { d.accounts = {{"admin", "s3cret"}}; });
    RawClient client(sim.port());
    auto login = [](std::uint8_t mode, const std::string& user, const std::string& password) {
        SimByteWriter w;
        w.U8(mode).U8(static_cast<std::uint8_t>(user.size())).U8(static_cast<std::uint8_t>(password.size()));
        for (char c : user + password)
            w.U8(static_cast<std::uint8_t>(mode == 2 ? c ^ 0x5C : c));
        return w.Take();
    };
    const struct {
        std::uint8_t mode;
        const char* password;
        Bytes reply;
    } cases[] = {
        {2, "s3cret", {0, 0}},
        {1, "s3cret", {0, 0}},
        {2, "wrong", {0x11, 0x80}},
    };
    std::uint16_t sequence = 0;
    for (const auto& c : cases) {
        client.Send(Request(sequence++, 30400, login(c.mode, "admin", c.password)));
        const auto reply = client.ReceiveFrame();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->payload, c.reply) << "mode " << int(c.mode) << " " << c.password;
    }
    const auto attempts = sim.Snapshot().loginAttempts;
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[2].password, "wrong");
}

TEST(SimulatorSelfTest, BootLoaderRegistrationPushesProgressFrames)
{
    DeviceSimulator sim;
    sim.Update([](SimDeviceData& d) {
        d.firmwareProgress = {{40, 0}, {100, 3}, {100, 1}};
        // All due at once: they go out together, before the device reads another request.
        d.firmwarePushInterval = 0ms;
    });
    RawClient client(sim.port());
    client.Send(Request(0, 30018));
    const auto reply = client.ReceiveFrame();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payload, (Bytes{0, 0}));
    // One round ends at the first final state; the next registration gets the rest.
    const Bytes expected[] = {{40, 0}, {100, 3}};
    for (const auto& payload : expected) {
        const auto pushed = client.ReceiveFrame();
        ASSERT_TRUE(pushed);
        EXPECT_EQ(pushed->header.command, 30019);
        EXPECT_EQ(pushed->payload, payload);
    }
    EXPECT_TRUE(client.ReceiveBeforeMarker(101).empty()) << "no third frame";
    client.Send(Request(1, 30019, {0, 0})); // the acknowledgement gets no reply
    EXPECT_TRUE(client.ReceiveBeforeMarker(102).empty());
    EXPECT_EQ(sim.Snapshot().pushAcknowledgements, 1);
    EXPECT_EQ(sim.Snapshot().firmwareProgress.size(), 1u);
}

TEST(SimulatorSelfTest, GatewayAnswersTheWrappedFrame)
{
    DeviceSimulator sim;
    const SimMac target{0xAA, 0xBB, 0xCC, 0x00, 0x00, 0x01};
    sim.Update([&](SimDeviceData& d) { d.gatewayTargets.insert(target); });
    RawClient client(sim.port());
    const Bytes inner = Request(3, 30004, {1});
    client.Send(Request(4, 30700, SimByteWriter().Append(target).Append(inner).Take()));
    const auto reply = client.ReceiveFrame();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->header.sequence, 4);
    const Bytes expected = SimByteWriter().Append(target).U16(0).Append(EncodeFrame(3, 30004, {0, 0, 1, 50})).Take();
    EXPECT_EQ(reply->payload, expected);
    const auto recorded = sim.Requests(30700);
    ASSERT_EQ(recorded.size(), 1u);
    ASSERT_TRUE(recorded[0].inner);
    EXPECT_EQ(recorded[0].inner->command(), 30004);
}

// Replies go out from their pieces. A client that asks for many chunks at once and reads them
// late makes the simulator meet a full socket buffer in the middle of replies; every reply must
// still arrive whole, in order, with the bytes of its chunk.
TEST(SimulatorSelfTest, ChunkRepliesSurviveAClientThatReadsLate)
{
    constexpr std::uint8_t kType = 6;
    constexpr std::uint16_t kChunk = 4096;
    constexpr std::uint32_t kChunks = 300;
    // Asked for in rounds until the buffers are full: how much the kernel holds for a client that
    // does not read differs between machines. Sequence numbers stay below their wrap.
    constexpr std::uint32_t kRound = 256;
    constexpr std::uint32_t kMostAsked = 0xFFFF;
    DeviceSimulator sim;
    sim.SetRecording(false);
    const Bytes file = Pattern(kChunk * kChunks);
    sim.SetFile(kType, file);
    RawClient client(sim.port());
    ASSERT_TRUE(client.connected());
    const auto offsetOf = [](std::uint32_t i) { return (i % kChunks) * kChunk; };
    std::uint32_t asked = 0;
    while (!sim.MetFullSendBuffer()) {
        ASSERT_LT(asked + kRound, kMostAsked) << "the simulator never met a full buffer";
        Bytes requests;
        for (const std::uint32_t end = asked + kRound; asked < end; ++asked) {
            const Bytes request =
                Request(static_cast<std::uint16_t>(asked), 30204, ReadChunkPayload(kType, offsetOf(asked), kChunk));
            requests.insert(requests.end(), request.begin(), request.end());
        }
        client.Send(requests);
        ASSERT_TRUE(NoticeableDelays::WaitUntil([&] { return sim.MetFullSendBuffer() || sim.HandledRequests() == asked; }));
    }
    for (std::uint32_t i = 0; i < asked; ++i) {
        const auto reply = client.ReceiveFrame();
        ASSERT_TRUE(reply) << "chunk " << i;
        ASSERT_TRUE(reply->Valid()) << "chunk " << i;
        EXPECT_EQ(reply->header.sequence, i);
        const Bytes expected =
            SimByteWriter().U16(0).U8(0).U16(kChunk).Append(std::span(file.data() + offsetOf(i), kChunk)).Take();
        ASSERT_EQ(reply->payload, expected) << "chunk " << i;
    }
}

// A simulator left running keeps only its latest requests, the bytes its limit names: the oldest go
// first, the latest always stays, and the waits and lists see what is kept. Without a limit (as the
// tests run it) every request stays.
TEST(SimulatorSelfTest, ALimitedRecordKeepsTheLatestRequestsWithinItsBytes)
{
    constexpr int kSent = 20;
    // 1014 bytes on the wire (12 of head, 1000 of payload, 2 of CRC) and the 1000 decoded.
    constexpr std::size_t kFrameBytes = 2014;
    // What one such record costs, its bookkeeping included.
    std::size_t recordCost = 0;
    {
        DeviceSimulator sim;
        RawClient client(sim.port());
        ASSERT_TRUE(client.connected());
        client.Send(Request(1, kMarkerCommand, Bytes(1000, std::uint8_t(1))));
        ASSERT_TRUE(sim.WaitForHandled(1, kReceiveTimeout));
        recordCost = sim.RecordedRequestBytes();
    }
    EXPECT_GT(recordCost, kFrameBytes) << "the record itself costs too";
    EXPECT_LT(recordCost, kFrameBytes + 512);
    const struct {
        const char* label;
        std::size_t limit;
        int kept;
    } cases[] = {
        {"no limit", 0, kSent},
        {"four records exactly", 4 * recordCost, 4},
        {"one byte short of four", 4 * recordCost - 1, 3},
        {"less than one record", 1, 1},
        {"more than every record", 100000, kSent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        DeviceSimulator sim;
        sim.LimitRecordedRequests(c.limit);
        RawClient client(sim.port());
        ASSERT_TRUE(client.connected());
        for (int i = 1; i <= kSent; ++i)
            client.Send(Request(static_cast<std::uint16_t>(i), kMarkerCommand, Bytes(1000, std::uint8_t(i))));
        ASSERT_TRUE(sim.WaitForHandled(kSent, kReceiveTimeout));
        const auto recorded = sim.Requests();
        ASSERT_EQ(recorded.size(), std::size_t(c.kept));
        EXPECT_EQ(recorded.front().sequence(), kSent - c.kept + 1);
        EXPECT_EQ(recorded.back().sequence(), kSent);
        EXPECT_EQ(recorded.back().payload(), Bytes(1000, std::uint8_t(kSent)));
        EXPECT_EQ(sim.RecordedRequestBytes(), std::size_t(c.kept) * recordCost);
        EXPECT_EQ(sim.Requests(kMarkerCommand).size(), std::size_t(c.kept));
        EXPECT_TRUE(sim.WaitForRequests(std::size_t(c.kept), kReceiveTimeout));
    }
}

// A simulator left running answers status polls for days: whatever its requests, the memory its
// record takes stays within the record's limit, as the heap itself counts it.
TEST(SimulatorSelfTest, ARecordOfManySmallRequestsTakesNoMoreMemoryThanItsLimit)
{
    constexpr std::size_t kLimit = std::size_t(1) << 20;
    constexpr int kPolls = 300000;
    SimRecordedRequest poll;
    poll.raw = Request(7, kMarkerCommand);
    std::size_t consumed = 0;
    ASSERT_EQ(DecodeFrame(poll.raw.data(), poll.raw.size(), poll.frame, consumed), SimDecodeResult::Complete);
    poll.decoded = true;

    SimRequestLog log;
    log.SetLimit(kLimit);
    const std::size_t before = mallinfo2().uordblks;
    if (before == 0)
        GTEST_SKIP() << "the allocator keeps no count (a sanitizer's)";
    for (int i = 0; i < kPolls; ++i)
        log.Add(poll);
    const std::size_t after = mallinfo2().uordblks;
    EXPECT_LE(log.KeptBytes(), kLimit);
    EXPECT_LE(after - std::min(after, before), kLimit + kLimit / 16)
        << log.All().size() << " requests kept in " << (after - before) << " bytes";
    EXPECT_GT(log.All().size(), std::size_t(1000));
}

// Clients that connect and go: the simulator closes each one's socket when it ends, not when the
// next client comes.
TEST(SimulatorSelfTest, TheSocketsOfEndedConnectionsAreClosedAtOnce)
{
    constexpr int kClients = 60;
    const auto openDescriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
    };
    DeviceSimulator sim;
    const auto baseline = openDescriptors();
    {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.push_back(std::make_unique<RawClient>(sim.port()));
            ASSERT_TRUE(clients.back()->connected());
        }
        ASSERT_TRUE(NoticeableDelays::WaitUntil([&] { return sim.AcceptedConnections() == kClients; }));
        EXPECT_GE(openDescriptors(), baseline + 2 * kClients) << "each client's socket and the simulator's";
    }
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return openDescriptors() <= baseline; }))
        << openDescriptors() - baseline << " descriptors left open";
    EXPECT_EQ(sim.OpenConnections(), 0);
}

namespace {

// The device information as the simulator builds it, as text.
std::string DeviceInformationOf(const DeviceSimulator& sim)
{
    const Bytes file = BuildDeviceInfoFile(sim.Snapshot());
    return std::string(file.begin(), file.end());
}

Bytes BytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

} // namespace

// Told to, the simulator lists the modules of the project it holds (the one sent last), slot by
// slot as the project names them; without a project that names any, its own list.
TEST(SimulatorSelfTest, DeviceInformationListsTheModulesOfTheProjectHeld)
{
    const std::string project =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Project Result=\"plant\" ConfigVersion=\"1.9.0\" MaxSlotCount=\"5\">\n"
        "\t<Product>\n\t\t<SystemInformation><ModType Result=\"ulTEK 4200-5-C-T\" /></SystemInformation>\n"
        "\t\t<DeviceConfiguration>\n"
        "\t\t\t<Slot_0 Result=\"0\" Name=\"ulTEK 4200-5-C-T\" APID=\"0x80000189\"><Setting /></Slot_0>\n"
        "\t\t\t<Slot_1 Result=\"1\" Name=\"42M-5480\" APID=\"0x80425480\" />\n"
        "\t\t\t<Slot_4 Result=\"4\" Name=\"42M-5470\" APID=\"0x80425470\" />\n"
        "\t\t</DeviceConfiguration>\n\t</Product>\n</Project>\n";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x5_Info>\n  <System Total_slots=\"5\"/>\n";
    const std::string ports = "  <eth0 name=\"eth0\">\n    <mac value=\"00-11-22-33-44-55\"/>\n"
                              "    <ip value=\"127.0.0.1\"/>\n  </eth0>\n</x5_Info>\n";
    const std::string ownList = head +
                                "  <slot value=\"0\" name=\"ulTEK 4100-CPU15-C-T\" version=\"1.0.0\" "
                                "apid=\"0x80008920\" config_error=\"0\"/>\n" +
                                ports;
    const std::string projectList =
        head +
        "  <slot value=\"0\" name=\"ulTEK 4200-5-C-T\" version=\"1.0.0\" apid=\"0x80000189\" config_error=\"0\"/>\n"
        "  <slot value=\"1\" name=\"42M-5480\" version=\"1.0.0\" apid=\"0x80425480\" config_error=\"0\"/>\n"
        "  <slot value=\"4\" name=\"42M-5470\" version=\"1.0.0\" apid=\"0x80425470\" config_error=\"0\"/>\n" +
        ports;

    DeviceSimulator sim;
    sim.SetFile(kConfigurationSendType, BytesOf(project));
    EXPECT_EQ(DeviceInformationOf(sim), ownList) << "not told to";
    sim.Update([](SimDeviceData& d) { d.modulesFromConfiguration = true; });
    EXPECT_EQ(DeviceInformationOf(sim), projectList);
    const struct {
        const char* label;
        std::string held;
    } others[] = {
        {"no project file", "not a project"},
        {"a project naming no module",
         "<Project MaxSlotCount=\"2\"><Product><DeviceConfiguration/></Product></Project>"},
        {"an empty file", ""},
    };
    for (const auto& other : others) {
        sim.SetFile(kConfigurationSendType, BytesOf(other.held));
        EXPECT_EQ(DeviceInformationOf(sim), ownList) << other.label;
    }
    sim.RemoveFile(kConfigurationSendType);
    EXPECT_EQ(DeviceInformationOf(sim), ownList) << "nothing held";
}
