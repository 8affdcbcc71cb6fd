/*
 * Builds frames from a header (magic, frame id, length, sequence, command) and a CRC-16 Modbus
 * trailer, sends them, and reads until a complete, checked reply has arrived. When m_gateway is
 * set, requests go as an inner frame wrapped behind a MAC address in a gateway-command frame, and
 * that frame's reply may span several frames that are joined in m_joined. Every frame sent takes a
 * sequence number through TakeSequence, and replies to requests must echo it. m_inputSettled
 * records whether the last exchange ended on a whole reply; when it did not, stale input is
 * discarded before the next request. The ReplyBytes returned point into m_received or m_joined and
 * are overwritten by the next exchange.
 */
#include "RTUTCP.h"

#include "ByteOrder.h"
#include "CRC16.h"
#include "SockEIO.h"
#include "VornaError.h"

#include <algorithm>
#include <cstring>
#include <sys/uio.h>

namespace {

// The header and CRC that a frame adds around its payload.
constexpr std::size_t kFrameOverhead = Frame::kHeaderSize + Frame::kCrcSize;
// A gateway reply's payload is the MAC, a 2-byte status, and then the inner frame.
constexpr std::size_t kGatewayStatusOffset = Frame::kMacSize;
constexpr std::size_t kGatewayInnerOffset = Frame::kMacSize + 2; // behind MAC and status
constexpr std::size_t kGatewayInnerPayloadOffset = kGatewayInnerOffset + Frame::kHeaderSize;

// These commands carry no payload, whatever the caller passes.
bool commandHasNoPayload(std::uint16_t command)
{
    // Send empties the payload of these four commands, and the same test marks the input unsettled
    // after them.
    constexpr std::uint16_t kCommandsWithoutPayload[] = {Command::kRestart, Command::kReset, Command::kWarmReset,
                                                         Command::kRegisterToBootLoader};
    return std::find(std::begin(kCommandsWithoutPayload), std::end(kCommandsWithoutPayload), command) !=
           std::end(kCommandsWithoutPayload);
}

void copyOut(const std::uint8_t* from, std::size_t length, std::uint8_t* to, std::size_t capacity)
{
    // A payload larger than the caller's capacity raises VORNA_RESULT_BAD_REPLY. A null
    // destination is refused only when there are bytes to copy.
    Require(length <= capacity, VORNA_RESULT_BAD_REPLY);
    if (length > 0) {
        RequireArgument(to);
        std::memcpy(to, from, length);
    }
}

ReplyBytes replyWithin(const std::uint8_t* data, std::size_t length, std::size_t capacity)
{
    // Bounds a reply by its command's area without copying it: the view points at the bytes where
    // they already lie.
    Require(length <= capacity, VORNA_RESULT_BAD_REPLY);
    return {data, length};
}

// Refuses a payload no frame can carry, or a piece that claims bytes without pointing at them.
void requireSendable(const RequestPayload& payload)
{
    // Size() counts the head and tail together.
    Require(payload.Size() <= Frame::kMaxPayload, VORNA_RESULT_INVALID_ARGUMENT);
    if (payload.headLength > 0)
        RequireArgument(payload.head);
    if (payload.tailLength > 0)
        RequireArgument(payload.tail);
}

FrameHeader headerOf(std::uint16_t sequence, std::uint16_t command, std::size_t payloadLength)
{
    FrameHeader header;
    // The magic comes first, the frame id at offset 4, then the length, sequence and command at
    // their Frame offsets. The length field holds the payload length plus kLengthBias, so an empty
    // payload stores kLengthBias.
    std::memcpy(header.data(), Frame::kMagic, sizeof Frame::kMagic);
    WriteU16(header.data() + 4, Frame::kFrameId);
    WriteU16(header.data() + Frame::kLengthOffset, static_cast<std::uint16_t>(payloadLength + Frame::kLengthBias));
    WriteU16(header.data() + Frame::kSequenceOffset, sequence);
    WriteU16(header.data() + Frame::kCommandOffset, command);
    return header;
}

std::uint16_t crcOf(const FrameHeader& header, const RequestPayload& payload)
{
    // The CRC runs over the header and then continues over head and tail as if they followed it in
    // one buffer, so Exchange can send the pieces from where they lie without joining them first.
    std::uint16_t crc = Crc16Modbus(header.data(), header.size());
    crc = Crc16ModbusContinue(crc, payload.head, payload.headLength);
    return Crc16ModbusContinue(crc, payload.tail, payload.tailLength);
}

void copyPiece(std::uint8_t* to, const std::uint8_t* from, std::size_t length)
{
    // memcpy with a null pointer is undefined even for 0 bytes, so empty pieces are skipped.
    if (length > 0)
        std::memcpy(to, from, length);
}

std::size_t payloadLength(std::size_t frameSize)
{
    return frameSize - kFrameOverhead;
}

// How many bytes of the frame that begins at bytes to read, count of them in: the header first,
// then the frame its length field announces (checked by CheckFrame once the header is in).
std::size_t frameBytesWanted(const std::uint8_t* bytes, std::size_t count)
{
    // Asking for exactly these bytes never reads past the frame. The first request is for the
    // header size, then for the length field plus kLengthOutside, which is the frame's full size,
    // so a frame pushed behind it stays in the socket.
    return count < Frame::kHeaderSize ? Frame::kHeaderSize
                                      : ReadU16(bytes + Frame::kLengthOffset) + Frame::kLengthOutside;
}

} // namespace

CRTUTCP::CRTUTCP(std::unique_ptr<CVornaSockEIO> socket) : m_socket(std::move(socket))
{}

CRTUTCP::~CRTUTCP() = default;

void CRTUTCP::Abort()
{
    m_socket->Abort();
}

void CRTUTCP::SetTimeoutMs(std::uint32_t timeoutMs)
{
    m_socket->SetTimeoutMs(timeoutMs);
}

std::size_t CRTUTCP::BuildFrame(FrameBuffer& frame, std::uint16_t sequence, std::uint16_t command,
                                const std::uint8_t* payload, std::size_t length)
{
    // Wraps a single contiguous payload as a head with no tail.
    return BuildFrame(frame, sequence, command, RequestPayload{payload, length});
}

std::size_t CRTUTCP::BuildFrame(FrameBuffer& frame, std::uint16_t sequence, std::uint16_t command,
                                const RequestPayload& payload)
{
    // The payload is refused before anything is written to frame.
    requireSendable(payload);
    const FrameHeader header = headerOf(sequence, command, payload.Size());
    std::memcpy(frame.data(), header.data(), header.size());
    copyPiece(frame.data() + Frame::kHeaderSize, payload.head, payload.headLength);
    copyPiece(frame.data() + Frame::kHeaderSize + payload.headLength, payload.tail, payload.tailLength);
    const std::size_t crcAt = Frame::kHeaderSize + payload.Size();
    // Here the CRC is computed over the assembled frame, since the pieces are already contiguous
    // in it.
    WriteU16(frame.data() + crcAt, Crc16Modbus(frame.data(), crcAt));
    return crcAt + Frame::kCrcSize;
}

std::size_t CRTUTCP::CheckFrame(const std::uint8_t* bytes, std::size_t available, const FrameExpectation& expected)
{
    // Returns 0 while more bytes are needed: first until the header is in, then until the whole
    // announced frame is.
    if (available < Frame::kHeaderSize)
        return 0;
    // The header fields are checked as soon as the header arrives, so a wrong reply fails before
    // its body is awaited. The sequence is not compared when matchSequence is false, as for pushed
    // frames.
    Require(std::memcmp(bytes, Frame::kMagic, sizeof Frame::kMagic) == 0, VORNA_RESULT_BAD_REPLY);
    Require(ReadU16(bytes + 4) == Frame::kFrameId, VORNA_RESULT_BAD_REPLY);
    Require(!expected.matchSequence || ReadU16(bytes + Frame::kSequenceOffset) == expected.sequence,
            VORNA_RESULT_BAD_REPLY);
    Require(ReadU16(bytes + Frame::kCommandOffset) == expected.command, VORNA_RESULT_BAD_REPLY);
    const std::size_t length = ReadU16(bytes + Frame::kLengthOffset);
    // The announced length must at least cover kLengthBias, and the whole frame must fit in
    // kBufferSize, so receiving the rest never runs past the buffer.
    Require(length >= Frame::kLengthBias && length + Frame::kLengthOutside <= Frame::kBufferSize,
            VORNA_RESULT_BAD_REPLY);
    const std::size_t total = length + Frame::kLengthOutside;
    if (available < total)
        return 0;
    const std::size_t crcAt = total - Frame::kCrcSize;
    // The CRC in the last kCrcSize bytes must match one computed over everything before it.
    Require(ReadU16(bytes + crcAt) == Crc16Modbus(bytes, crcAt), VORNA_RESULT_BAD_REPLY);
    return total;
}

std::size_t CRTUTCP::CheckDirectReply(const std::uint8_t* bytes, std::size_t received, const FrameExpectation& expected)
{
    const std::size_t total = CheckFrame(bytes, received, expected);
    // A complete frame must be all that arrived, and extra bytes behind it raise
    // VORNA_RESULT_BAD_REPLY. A result of 0, meaning incomplete, passes through so the caller
    // reads more.
    Require(total == 0 || received == total, VORNA_RESULT_BAD_REPLY);
    return total;
}

std::optional<std::size_t> CRTUTCP::JoinGatewayReply(const std::uint8_t* bytes, std::size_t received,
                                                     std::uint16_t sequence, FrameBuffer& joined)
{
    const FrameExpectation expected{sequence, Frame::kCommandGateway};
    std::size_t position = 0;
    std::size_t joinedLength = 0;
    // Each received frame must carry the gateway command and echo the sequence. An incomplete last
    // frame returns nullopt so that Exchange reads on.
    while (position < received) {
        const std::size_t total = CheckFrame(bytes + position, received - position, expected);
        if (total == 0)
            return std::nullopt;
        const std::uint8_t* payload = bytes + position + Frame::kHeaderSize;
        std::size_t length = payloadLength(total);
        if (position > 0) {
            // Later frames repeat MAC and status in front of the continued data.
            Require(length >= kGatewayInnerOffset, VORNA_RESULT_BAD_REPLY);
            payload += kGatewayInnerOffset;
            length -= kGatewayInnerOffset;
        }
        // The first frame's payload is taken whole, MAC and status included, so the joined bytes
        // have the layout InnerGatewayPayload expects.
        std::memcpy(joined.data() + joinedLength, payload, length);
        joinedLength += length;
        position += total;
    }
    if (position == 0)
        return std::nullopt;
    // Complete once the inner frame announced by its length field is in; a refusal (status not 0)
    // or a reply too short to announce one carries no more.
    constexpr std::size_t kInnerLengthOffset = kGatewayInnerOffset + Frame::kLengthOffset;
    if (joinedLength < kInnerLengthOffset + 2 || ReadU16(joined.data() + kGatewayStatusOffset) != 0)
        return joinedLength;
    // If the inner length field plus kLengthOutside comes to T, the reply is complete once the
    // joined bytes reach kGatewayInnerOffset plus T.
    const std::size_t innerTotal = ReadU16(joined.data() + kInnerLengthOffset) + Frame::kLengthOutside;
    if (joinedLength >= kGatewayInnerOffset + innerTotal)
        return joinedLength;
    return std::nullopt;
}

std::pair<std::size_t, std::size_t> CRTUTCP::InnerGatewayPayload(const std::uint8_t* joined, std::size_t length,
                                                                 const MacAddress& mac)
{
    // The gateway's echo of the MAC and its status are checked before the inner frame; a nonzero
    // status raises VORNA_RESULT_BAD_REPLY.
    Require(length >= kGatewayInnerOffset, VORNA_RESULT_BAD_REPLY);
    Require(std::memcmp(joined, mac.data(), mac.size()) == 0, VORNA_RESULT_BAD_REPLY);
    Require(ReadU16(joined + kGatewayStatusOffset) == 0, VORNA_RESULT_BAD_REPLY);
    Require(length >= kGatewayInnerOffset + kFrameOverhead, VORNA_RESULT_BAD_REPLY);
    const std::uint8_t* inner = joined + kGatewayInnerOffset;
    Require(std::memcmp(inner, Frame::kMagic, sizeof Frame::kMagic) == 0, VORNA_RESULT_BAD_REPLY);
    const std::size_t innerLength = ReadU16(inner + Frame::kLengthOffset);
    // The inner frame must fill the joined bytes exactly, neither shorter nor longer than its
    // length field announces.
    Require(innerLength >= Frame::kLengthBias && kGatewayInnerOffset + innerLength + Frame::kLengthOutside == length,
            VORNA_RESULT_BAD_REPLY);
    // Returns the offset and length of the inner payload, which starts after the inner header and
    // ends before its CRC.
    return {kGatewayInnerPayloadOffset, length - kGatewayInnerPayloadOffset - Frame::kCrcSize};
}

template <class Accept>
std::size_t CRTUTCP::Exchange(const FrameHeader& header, const RequestPayload& payload, AfterReply after, Accept accept)
{
    // An earlier exchange that failed, or one followed by a restart or by pushed frames, may have
    // left bytes that would be read as this reply, so they are dropped first.
    if (!m_inputSettled)
        m_socket->DiscardPendingInput();
    // The flag is set again only when accept succeeds, so an exception anywhere below leaves the
    // next exchange to discard stale input.
    m_inputSettled = false;
    // One deadline covers the send and every receive, so a reply that arrives slowly still ends at
    // the timeout.
    const CDeadline deadline(m_socket->TimeoutMs());
    std::uint8_t crc[Frame::kCrcSize];
    WriteU16(crc, crcOf(header, payload));
    // The header, the payload's head and tail, and the CRC go out in one gathered send without
    // being copied into a frame buffer.
    iovec pieces[] = {{const_cast<std::uint8_t*>(header.data()), header.size()},
                      {const_cast<std::uint8_t*>(payload.head), payload.headLength},
                      {const_cast<std::uint8_t*>(payload.tail), payload.tailLength},
                      {crc, sizeof crc}};
    m_socket->SendAllGathered(pieces, std::size(pieces), deadline);
    std::size_t count = 0;
    for (;;) {
        // A reply that fills m_received without being accepted raises an error instead of reading
        // on.
        Require(count < m_received.size(), VORNA_RESULT_BAD_REPLY);
        // Commonly one receive takes the whole reply; a reply with pushed frames behind it costs
        // one more, for its header.
        const std::size_t wanted =
            after == AfterReply::PushedFrames ? frameBytesWanted(m_received.data(), count) : m_received.size();
        count += m_socket->ReceiveSome(m_received.data() + count, wanted - count, deadline);
        if (accept(count)) {
            m_inputSettled = true;
            return count;
        }
    }
}

ReplyBytes CRTUTCP::Send(std::uint16_t command, RequestPayload payload, std::size_t replyCapacity)
{
    const bool restartsController = commandHasNoPayload(command);
    // Clearing the payload here means a caller's bytes for these commands never reach the frame.
    if (restartsController)
        payload = {};
    // After the boot loader registration the controller pushes its progress, which a late read
    // finds behind the reply.
    const AfterReply after = command == Command::kRegisterToBootLoader ? AfterReply::PushedFrames : AfterReply::Nothing;
    const ReplyBytes reply = SendRouted(command, payload, replyCapacity, after);
    // The controller restarts or pushes its progress next: what follows may hold more than a reply.
    if (restartsController)
        m_inputSettled = false;
    return reply;
}

ReplyBytes CRTUTCP::SendRouted(std::uint16_t command, const RequestPayload& payload, std::size_t replyCapacity,
                               AfterReply after)
{
    // The gateway command itself is never wrapped again.
    if (!m_gateway || command == Frame::kCommandGateway)
        return SendDirect(command, payload, replyCapacity, after);

    FrameBuffer inner;
    // The inner frame takes the current sequence and the outer gateway frame the next one, since
    // TakeSequence runs between them.
    const std::size_t innerLength = BuildFrame(inner, m_sequence, command, payload);
    // The inner frame must fit behind the MAC in a single payload.
    Require(Frame::kMacSize + innerLength <= Frame::kMaxPayload, VORNA_RESULT_INVALID_ARGUMENT);
    TakeSequence();
    return SendWrapped(m_targetMac, inner.data(), innerLength, replyCapacity);
}

ReplyBytes CRTUTCP::SendDirect(std::uint16_t command, const RequestPayload& payload, std::size_t replyCapacity,
                               AfterReply after)
{
    requireSendable(payload);
    const FrameHeader header = headerOf(m_sequence, command, payload.Size());
    // The reply is matched against the sequence TakeSequence returns and against the same command.
    const FrameExpectation expected{TakeSequence(), command};
    std::size_t total = 0;
    Exchange(header, payload, after, [&](std::size_t count) {
        total = CheckDirectReply(m_received.data(), count, expected);
        return total != 0;
    });
    // The payload view starts after the reply's header and leaves out its CRC; it stays in
    // m_received until the next exchange.
    return replyWithin(m_received.data() + Frame::kHeaderSize, payloadLength(total), replyCapacity);
}

std::size_t CRTUTCP::SendByGateway(const MacAddress& mac, const std::uint8_t* frame, std::size_t frameLength,
                                   std::uint8_t* reply, std::size_t replyCapacity)
{
    const ReplyBytes answer = SendWrapped(mac, frame, frameLength, replyCapacity);
    // Unlike Send, this copies the reply into the caller's buffer and raises
    // VORNA_RESULT_BAD_REPLY when it does not fit.
    copyOut(answer.data, answer.length, reply, replyCapacity);
    return answer.length;
}

ReplyBytes CRTUTCP::SendWrapped(const MacAddress& mac, const std::uint8_t* frame, std::size_t frameLength,
                                std::size_t replyCapacity)
{
    Require(frameLength <= Frame::kMaxPayload - Frame::kMacSize, VORNA_RESULT_INVALID_ARGUMENT);
    // The gateway payload is the MAC followed by the whole inner frame, sent as head and tail.
    const RequestPayload wrapped{mac.data(), mac.size(), frame, frameLength};
    requireSendable(wrapped);
    const FrameHeader header = headerOf(m_sequence, Frame::kCommandGateway, wrapped.Size());
    const std::uint16_t sequence = TakeSequence();

    std::size_t joinedLength = 0;
    Exchange(header, wrapped, AfterReply::Nothing, [&](std::size_t count) {
        // The reply is accepted only once the joined frames hold a complete inner frame, a
        // refusal, or too little to announce one; the joined length is kept for the checks below.
        const auto result = JoinGatewayReply(m_received.data(), count, sequence, m_joined);
        joinedLength = result.value_or(0);
        return result.has_value();
    });
    // A refusal reaches InnerGatewayPayload and raises there because its status is nonzero.
    const auto [offset, length] = InnerGatewayPayload(m_joined.data(), joinedLength, mac);
    return replyWithin(m_joined.data() + offset, length, replyCapacity);
}

std::size_t CRTUTCP::ReceivePushedFrame(std::uint8_t* payload, std::size_t capacity)
{
    // The controller may push several frames in a row: take exactly one and leave the next in
    // the socket for the next call.
    const FrameExpectation expected{0, Frame::kCommandPushedProgress, false};
    m_inputSettled = false; // more pushed frames may follow this one
    const CDeadline deadline(m_socket->TimeoutMs());
    FrameBuffer answer;
    std::size_t count = 0;
    std::size_t total = 0;
    // Reads the header and then exactly the announced frame, so the loop ends on one whole frame
    // and CheckDirectReply's exact-size test holds.
    while (total == 0) {
        const std::size_t wanted = frameBytesWanted(answer.data(), count);
        count += m_socket->ReceiveSome(answer.data() + count, wanted - count, deadline);
        total = CheckDirectReply(answer.data(), count, expected);
    }
    const std::size_t length = payloadLength(total);
    // The payload goes to the caller and raises an error when it exceeds capacity.
    copyOut(answer.data() + Frame::kHeaderSize, length, payload, capacity);
    return length;
}

void CRTUTCP::AnswerPushedFrame()
{
    // The acknowledgement is two zero bytes sent under the pushed-progress command. No reply is
    // read, and m_inputSettled is left as it is.
    constexpr std::uint8_t kAcknowledgement[2] = {0, 0};
    FrameBuffer request;
    const std::size_t requestLength =
        BuildFrame(request, m_sequence, Frame::kCommandPushedProgress, kAcknowledgement, sizeof kAcknowledgement);
    TakeSequence();
    const CDeadline deadline(m_socket->TimeoutMs());
    m_socket->SendAll(request.data(), requestLength, deadline);
}
