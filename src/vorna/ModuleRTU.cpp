/*
 * Turns each device command into a request payload, sends it through the CRTUTCP frame layer and
 * checks the reply bytes before anything reaches the caller's output. Replies come back as
 * CReplyView objects that point into the frame layer's buffers, so each reply is read in full
 * before the next Request. Several status policies recur: StatusOnly and CheckStatusZero turn any
 * nonzero status into VORNA_RESULT_BAD_REPLY, RaiseStatus raises the device's own word, and some
 * commands return the word unraised. List replies go through static decoders that check the count
 * against its limit before the length against the count, so no copy is sized by an unchecked
 * count.
 */
#include "ModuleRTU.h"

#include "Commands.h"
#include "PayloadWriter.h"
#include "VornaError.h"

#include <cstring>
#include <string>

namespace {

constexpr std::size_t kStatusSize = 2;
constexpr std::size_t kCheckDeviceStatusSize = 4; // status, request echo, result byte
constexpr std::size_t kCheckDeviceStatusResultAt = 3;
constexpr std::size_t kFileAttributeSize = 5;
constexpr std::size_t kChannelStatusHeaderSize = 13;
constexpr std::size_t kChannelStatusValueAt = 3;
constexpr std::size_t kAccountListHeaderSize = 4; // status, mode, account count
constexpr std::size_t kAccountCountAt = 3;
constexpr std::size_t kModelInfoItemSize = 4;
constexpr std::size_t kChannelItemSize = 8;
constexpr std::size_t kLogEnableEntrySize = sizeof(SystemLogEnableBlock::entries[0]);
constexpr std::size_t kLogIndexEntrySize = sizeof(LogRetrieveIndexRequest::entries[0]);
constexpr std::size_t kReleaseDateSize = sizeof(ConfigReleaseDate::bytes);
constexpr std::uint8_t kLeadingZero = 0x00;
// The key is applied with XOR, so scrambling a scrambled string gives back the original bytes.
constexpr std::uint8_t kScrambleKey = 0x5C;
// CheckDirectStatus expects this high byte for both refusal codes and tells them apart by the low
// byte.
constexpr std::uint8_t kDirectRefusedHigh = 0x81;

// A list reply: a header of fixed fields, then count entries. Checks the count against the
// limit and the length against the count, in the order each command needs.
struct ListLayout {
    // countAt is the offset of the 16-bit count, entriesAt is where the entries start and so also
    // the header's length, entrySize is the bytes per entry, and limit is the largest count
    // accepted.
    std::size_t countAt;
    std::size_t entriesAt;
    std::size_t entrySize;
    std::size_t limit;
};

// Raises VORNA_RESULT_LIST_COUNT for a count above the limit before any length is computed from
// it. Callers first make sure the reply holds the header, since the count is read at countAt.
std::uint16_t checkedCount(const CReplyView& reply, const ListLayout& layout)
{
    const std::uint16_t count = reply.U16(layout.countAt);
    Require(count <= layout.limit, VORNA_RESULT_LIST_COUNT);
    return count;
}

// The length must match exactly, not just reach a minimum: with entriesAt 4 and entrySize 8, a
// count of 3 needs exactly 28 bytes, and both 27 and 29 raise VORNA_RESULT_BAD_REPLY.
void requireExactLength(const CReplyView& reply, const ListLayout& layout, std::uint16_t count)
{
    Require(reply.Size() == layout.entriesAt + count * layout.entrySize, VORNA_RESULT_BAD_REPLY);
}

void requireStatusZero(const CReplyView& reply)
{
    // The size check comes first so StatusIsZero never reads past a reply of 0 or 1 bytes.
    Require(reply.Size() >= kStatusSize, VORNA_RESULT_BAD_REPLY);
    Require(reply.StatusIsZero(), VORNA_RESULT_BAD_REPLY);
}

// Each byte is XORed with kScrambleKey and the length does not change, so the length bytes
// SendAccount writes are right for both forms.
std::string scrambled(std::string_view text)
{
    std::string copy(text);
    for (char& c : copy)
        c = static_cast<char>(static_cast<std::uint8_t>(c) ^ kScrambleKey);
    return copy;
}

// Each item is written as its id, its length and then that many data bytes. A null items pointer
// is refused only when there are items to read; with count 0 nothing is read from it.
void writeSettingItems(CPayloadWriter& payload, std::uint8_t count, const SettingItem* items)
{
    if (count > 0)
        RequireArgument(items);
    for (std::uint8_t i = 0; i < count; ++i)
        payload.Byte(items[i].id).Byte(items[i].length).Bytes(items[i].data, items[i].length);
}

// The two system-log replies share one layout: status, a value, the count, then the entries.
template <class LogList>
void decodeSystemLogList(const CReplyView& reply, LogList& list)
{
    // The status is at 0, the value at 2 and the count at 4, with the entries from 6. A nonzero
    // status raises VORNA_RESULT_BAD_REPLY before the header length is checked, so a 2-byte
    // refusal fails on its status.
    constexpr ListLayout layout{4, 6, sizeof list.entries[0], VORNA_LIST_LIMIT};
    requireStatusZero(reply);
    Require(reply.Size() >= layout.entriesAt, VORNA_RESULT_BAD_REPLY);
    const std::uint16_t count = checkedCount(reply, layout);
    requireExactLength(reply, layout, count);
    list.status = reply.U16(0);
    list.value = reply.U16(2);
    list.count = count;
    reply.Copy(layout.entriesAt, list.entries, count * layout.entrySize);
}

} // namespace

// The frame layer is owned here, and m_status starts with both fields at 0.
CModuleRTU::CModuleRTU(std::unique_ptr<CRTUTCP> rtu) : m_status{0, 0}, m_rtu(std::move(rtu))
{}

CModuleRTU::~CModuleRTU() = default;

CReplyView CModuleRTU::Request(std::uint16_t command, const CPayloadWriter& payload, std::size_t area)
{
    // The same request with no data behind the payload.
    return Request(command, payload, nullptr, 0, area);
}

CReplyView CModuleRTU::Request(std::uint16_t command, const CPayloadWriter& payload, const std::uint8_t* data,
                               std::size_t length, std::size_t area)
{
    // The returned view points into the frame layer's receive buffer and is not a copy, which is
    // why it lives only until this connection's next request.
    const ReplyBytes reply = m_rtu->Send(command, {payload.Data(), payload.Size(), data, length}, area);
    return CReplyView(reply.data, reply.length);
}

void CModuleRTU::CheckStatusZero(const CReplyView& reply)
{
    // Status-only policy: a nonzero status or a reply under 2 bytes raises VORNA_RESULT_BAD_REPLY,
    // and the device's word is not passed on.
    requireStatusZero(reply);
}

void CModuleRTU::RaiseStatus(const CReplyView& reply)
{
    // Unlike CheckStatusZero, a nonzero word is raised as the result code itself, so the caller
    // sees the device's reason. A short reply still raises VORNA_RESULT_BAD_REPLY.
    Require(reply.Size() >= kStatusSize, VORNA_RESULT_BAD_REPLY);
    const std::uint16_t status = reply.U16(0);
    if (status != 0)
        Raise(status);
}

void CModuleRTU::StatusOnly(std::uint16_t command, const CPayloadWriter& payload)
{
    // Bytes after the status are ignored. A reply longer than kStatusArea is refused by the frame
    // layer before it gets here.
    CheckStatusZero(Request(command, payload, kStatusArea));
}

void CModuleRTU::TimeSync(const VornaSystemTime& time)
{
    CPayloadWriter payload;
    // The payload is ten bytes: a zero, the 16-bit year, then month, day, hour, minute and second
    // cut to one byte each, then the 16-bit milliseconds.
    payload.Byte(kLeadingZero)
        .U16(time.wYear)
        .Byte(static_cast<std::uint8_t>(time.wMonth))
        .Byte(static_cast<std::uint8_t>(time.wDay))
        .Byte(static_cast<std::uint8_t>(time.wHour))
        .Byte(static_cast<std::uint8_t>(time.wMinute))
        .Byte(static_cast<std::uint8_t>(time.wSecond))
        .U16(time.wMilliseconds);
    StatusOnly(Command::kTimeSync, payload);
}

void CModuleRTU::Restart()
{
    // The frame layer drops any payload for this command and the next three and marks its input
    // unsettled, since the controller restarts or pushes progress next.
    StatusOnly(Command::kRestart, CPayloadWriter());
}

void CModuleRTU::Reset()
{
    StatusOnly(Command::kReset, CPayloadWriter());
}

void CModuleRTU::WarmReset()
{
    StatusOnly(Command::kWarmReset, CPayloadWriter());
}

void CModuleRTU::RegisterToBootLoader()
{
    StatusOnly(Command::kRegisterToBootLoader, CPayloadWriter());
}

void CModuleRTU::IECReset()
{
    // IECReset and SendClientTypeToDevice raise the device's own word instead of
    // VORNA_RESULT_BAD_REPLY, and they accept extra reply bytes.
    RaiseStatus(Request(Command::kIECReset, CPayloadWriter(), kStatusArea));
}

std::uint8_t CModuleRTU::CheckDeviceStatus(std::uint8_t request)
{
    CPayloadWriter payload;
    payload.Byte(request);
    const CReplyView reply = Request(Command::kCheckDeviceStatus, payload, kStatusArea);
    CheckStatusZero(reply);
    // The status check needs only 2 bytes; this second check makes sure the result byte at offset
    // 3 is there.
    Require(reply.Size() >= kCheckDeviceStatusSize, VORNA_RESULT_BAD_REPLY);
    return reply.U8(kCheckDeviceStatusResultAt);
}

void CModuleRTU::Calibration(std::uint8_t module, std::uint8_t channel)
{
    CPayloadWriter payload;
    payload.Byte(module).Byte(channel);
    StatusOnly(Command::kCalibration, payload);
}

void CModuleRTU::LocateDevice(std::uint8_t value)
{
    CPayloadWriter payload;
    payload.Byte(value);
    StatusOnly(Command::kLocateDevice, payload);
}

void CModuleRTU::ClearMemory(std::uint8_t value)
{
    CPayloadWriter payload;
    payload.Byte(value);
    StatusOnly(Command::kClearMemory, payload);
}

void CModuleRTU::SendClientTypeToDevice(std::uint8_t clientType)
{
    CPayloadWriter payload;
    payload.Byte(clientType);
    RaiseStatus(Request(Command::kSendClientType, payload, kStatusArea));
}

FileAttribute CModuleRTU::GetFileAttribute(std::string_view path)
{
    CPayloadWriter payload;
    payload.Name(path);
    const CReplyView reply = Request(Command::kGetFileAttribute, payload, kPathArea);
    // The length is checked before the status, so even a refusal must arrive as the full 5 bytes.
    // A bare 2-byte refusal raises VORNA_RESULT_BAD_REPLY instead of its status.
    Require(reply.Size() == kFileAttributeSize, VORNA_RESULT_BAD_REPLY);
    RaiseStatus(reply); // 1: the controller has no such file
    // The value is at offset 2 and the flags at 4.
    return FileAttribute{reply.U16(2), reply.U8(4)};
}

void CModuleRTU::SetFileAttribute(std::string_view path, const FileAttribute& attribute)
{
    CPayloadWriter payload;
    // The 16-bit value and the flag byte come before the path.
    payload.U16(attribute.value).Byte(attribute.flags).Name(path);
    const CReplyView reply = Request(Command::kSetFileAttribute, payload, kPathArea);
    Require(reply.Size() == kStatusSize, VORNA_RESULT_BAD_REPLY);
    RaiseStatus(reply);
}

void CModuleRTU::DeleteFileAndFolder(std::string_view path)
{
    CPayloadWriter payload;
    payload.Name(path);
    const CReplyView reply = Request(Command::kDeleteFileAndFolder, payload, kPathArea);
    Require(reply.Size() == kStatusSize, VORNA_RESULT_BAD_REPLY);
    RaiseStatus(reply);
}

std::uint16_t CModuleRTU::UpgradeModelInfo(std::uint16_t count, const std::uint8_t* items)
{
    CPayloadWriter payload;
    // The payload holds count entries of kModelInfoItemSize bytes each: a count of 5 sends 20 item
    // bytes after the zero and the count.
    payload.Byte(kLeadingZero).U16(count).Bytes(items, count * kModelInfoItemSize);
    const CReplyView reply = Request(Command::kUpgradeModelInfo, payload, kStatusArea);
    Require(reply.Size() == kStatusSize, VORNA_RESULT_BAD_REPLY);
    // The status word is returned, not raised; a nonzero value is left to the caller.
    return reply.U16(0);
}

std::uint16_t CModuleRTU::ReadChannelStatus(std::uint8_t first, std::uint8_t second, std::uint8_t* data)
{
    CPayloadWriter payload;
    payload.Byte(first).Byte(second);
    // Uses kListArea because the reply carries a variable amount of channel data after its header.
    const CReplyView reply = Request(Command::kReadChannelStatus, payload, kListArea);
    Require(reply.Size() >= kChannelStatusHeaderSize, VORNA_RESULT_BAD_REPLY);
    RaiseStatus(reply);
    // Everything after the 13-byte header goes to data: a 20-byte reply copies 7 bytes. data may
    // be null only when the reply is exactly the header, and because the reply is bounded by
    // kListArea, data needs room for kListArea minus 13 bytes.
    const std::size_t dataLength = reply.Size() - kChannelStatusHeaderSize;
    if (dataLength > 0) {
        RequireArgument(data);
        reply.Copy(kChannelStatusHeaderSize, data, dataLength);
    }
    // Returns the header value at offset 3; the status has already been raised if it was nonzero.
    return reply.U16(kChannelStatusValueAt);
}

void CModuleRTU::WriteChannelStatus(std::uint16_t count, const std::uint8_t* items, std::uint16_t* results)
{
    // results is needed only when there are words to store.
    if (count > 0)
        RequireArgument(results);
    CPayloadWriter payload;
    payload.Byte(kLeadingZero).U16(count).Bytes(items, count * kChannelItemSize);
    const CReplyView reply = Request(Command::kWriteChannelStatus, payload, kListArea);
    // The reply holds one status word per item and nothing else: a count of 4 needs exactly 8
    // bytes. The words are stored unraised, so one item's refusal does not hide the others.
    Require(reply.Size() == count * kStatusSize, VORNA_RESULT_BAD_REPLY);
    for (std::uint16_t i = 0; i < count; ++i)
        results[i] = reply.U16(i * kStatusSize);
}

void CModuleRTU::SendAccount(std::uint16_t command, std::uint8_t mode, std::string_view name, std::string_view password,
                             std::uint16_t& status)
{
    // Only the scrambled mode changes the bytes; every other mode sends the name and password as
    // given.
    const bool scramble = mode == VORNA_LOGIN_MODE_SCRAMBLED;
    const std::string sentName = scramble ? scrambled(name) : std::string(name);
    const std::string sentPassword = scramble ? scrambled(password) : std::string(password);
    CPayloadWriter payload;
    // The payload is the mode, the two lengths as single bytes, then the name and password bytes
    // back to back.
    payload.Byte(mode)
        .Byte(static_cast<std::uint8_t>(sentName.size()))
        .Byte(static_cast<std::uint8_t>(sentPassword.size()))
        .Bytes(sentName.data(), sentName.size())
        .Bytes(sentPassword.data(), sentPassword.size());
    const CReplyView reply = Request(command, payload, kStatusArea);
    Require(reply.Size() == kStatusSize, VORNA_RESULT_BAD_REPLY);
    // status is written before RaiseStatus so the caller has the device's word even when it is
    // raised.
    status = reply.U16(0);
    RaiseStatus(reply);
}

std::uint16_t CModuleRTU::GetUserNamePwd(std::uint8_t index)
{
    CPayloadWriter payload;
    payload.Byte(index);
    const CReplyView reply = Request(Command::kGetUserNamePwd, payload, kListArea);
    // The 4-byte header holds status, mode and account count. Only the count is returned; any
    // entries after it are not read.
    Require(reply.Size() >= kAccountListHeaderSize, VORNA_RESULT_BAD_REPLY);
    RaiseStatus(reply);
    return reply.U8(kAccountCountAt);
}

void CModuleRTU::SetNetworkSetting(std::uint8_t mode, std::uint8_t count, const SettingItem* items)
{
    CPayloadWriter payload;
    payload.Byte(mode);
    // Only mode 0 carries items. Any other mode sends its byte alone, and count and items are
    // ignored.
    if (mode == 0)
        writeSettingItems(payload, count, items);
    const CReplyView reply = Request(Command::kSetNetworkSetting, payload, kStatusArea);
    Require(reply.Size() == kStatusSize, VORNA_RESULT_BAD_REPLY);
    RaiseStatus(reply);
}

void CModuleRTU::SetString(std::uint8_t count, const SettingItem* items)
{
    CPayloadWriter payload;
    payload.Byte(count);
    writeSettingItems(payload, count, items);
    const CReplyView reply = Request(Command::kSetString, payload, kListArea);
    // The length is checked before any status is read: a count of 3 needs exactly 6 bytes.
    Require(reply.Size() == count * kStatusSize, VORNA_RESULT_BAD_REPLY);
    // One status word per item: the first refusal is the command's result.
    for (std::size_t at = 0; at < reply.Size(); at += kStatusSize)
        if (const std::uint16_t status = reply.U16(at); status != 0)
            Raise(status);
}

void CModuleRTU::DecodeIECResourceInfo(const CReplyView& reply, IECResourceInfo& info)
{
    // The status is at 0, the count at 2 and the entries from 4. The status check runs before the
    // header length check.
    constexpr ListLayout layout{2, 4, sizeof info.entries[0], VORNA_LIST_LIMIT};
    requireStatusZero(reply);
    Require(reply.Size() >= layout.entriesAt, VORNA_RESULT_BAD_REPLY);
    const std::uint16_t count = checkedCount(reply, layout);
    requireExactLength(reply, layout, count);
    info.status = reply.U16(0);
    info.count = count;
    reply.Copy(layout.entriesAt, info.entries, count * layout.entrySize);
}

void CModuleRTU::DecodeIECResourceNames(const CReplyView& reply, IECResourceNameList& list)
{
    constexpr ListLayout layout{2, 4, sizeof list.entries[0], VORNA_LIST_LIMIT};
    // Here the header length is checked first and raises VORNA_RESULT_LIST_TOO_SHORT, so a 2- or
    // 3-byte reply raises that code even when its status is nonzero.
    Require(reply.Size() >= layout.entriesAt, VORNA_RESULT_LIST_TOO_SHORT);
    requireStatusZero(reply);
    const std::uint16_t count = checkedCount(reply, layout);
    requireExactLength(reply, layout, count);
    list.status = reply.U16(0);
    list.count = count;
    reply.Copy(layout.entriesAt, list.entries, count * layout.entrySize);
}

void CModuleRTU::DecodeConfigErrors(const CReplyView& reply, ConfigErrorList& errors)
{
    // This reply has no status word: the count is at offset 0 and the entries start at 2.
    constexpr ListLayout layout{0, 2, sizeof errors.entries[0], VORNA_LIST_LIMIT};
    Require(reply.Size() >= layout.entriesAt, VORNA_RESULT_LIST_TOO_SHORT);
    const std::uint16_t count = checkedCount(reply, layout);
    // Only a minimum is required here: bytes after the last entry are accepted, and a shortfall
    // raises VORNA_RESULT_LIST_TOO_SHORT rather than VORNA_RESULT_BAD_REPLY.
    Require(reply.Size() >= layout.entriesAt + count * layout.entrySize, VORNA_RESULT_LIST_TOO_SHORT);
    errors.count = count;
    reply.Copy(layout.entriesAt, errors.entries, count * layout.entrySize);
}

void CModuleRTU::DecodeSystemLogSettings(const CReplyView& reply, SystemLogSettings& settings)
{
    decodeSystemLogList(reply, settings);
}

void CModuleRTU::DecodeSystemLogSetResult(const CReplyView& reply, SystemLogSetResult& result)
{
    decodeSystemLogList(reply, result);
}

void CModuleRTU::DecodeLogRetrieveIndex(const CReplyView& reply, LogRetrieveIndexResult& result)
{
    // Same layout as the IEC lists, but bounded by VORNA_LOG_INDEX_LIMIT. The header is checked
    // before the status, and both raise VORNA_RESULT_BAD_REPLY.
    constexpr ListLayout layout{2, 4, sizeof result.entries[0], VORNA_LOG_INDEX_LIMIT};
    Require(reply.Size() >= layout.entriesAt, VORNA_RESULT_BAD_REPLY);
    requireStatusZero(reply);
    const std::uint16_t count = checkedCount(reply, layout);
    requireExactLength(reply, layout, count);
    result.status = reply.U16(0);
    result.count = count;
    reply.Copy(layout.entriesAt, result.entries, count * layout.entrySize);
}

void CModuleRTU::DecodeConfigReleaseDate(const CReplyView& reply, ConfigReleaseDate& date)
{
    // Both status bytes must be present before either is read. A nonzero status, for example bytes
    // 0x01 then 0x02, is raised as 258.
    Require(reply.Size() >= kStatusSize, VORNA_RESULT_BAD_REPLY);
    if (!reply.StatusIsZero())
        Raise(reply.U8(0) * 256 + reply.U8(1)); // this status is sent high byte first
    // The date's length is required only once the status is 0, and bytes after the date are
    // ignored.
    Require(reply.Size() >= kStatusSize + kReleaseDateSize, VORNA_RESULT_BAD_REPLY);
    reply.Copy(kStatusSize, date.bytes, kReleaseDateSize);
}

void CModuleRTU::IECGetInfo(IECResourceInfo& info)
{
    DecodeIECResourceInfo(Request(Command::kIECGetInfo, CPayloadWriter(), kListArea), info);
}

void CModuleRTU::IECGetInfoByIXL(IECResourceNameList& list)
{
    DecodeIECResourceNames(Request(Command::kIECGetInfoByIXL, CPayloadWriter(), kListArea), list);
}

void CModuleRTU::GetConfigErrors(ConfigErrorList& errors)
{
    DecodeConfigErrors(Request(Command::kGetConfigErrors, CPayloadWriter(), kListArea), errors);
}

void CModuleRTU::SystemLogGetEnable(SystemLogSettings& settings)
{
    DecodeSystemLogSettings(Request(Command::kSystemLogGetEnable, CPayloadWriter(), kListArea), settings);
}

void CModuleRTU::SystemLogSetEnable(const SystemLogEnableBlock& block, SystemLogSetResult& result)
{
    // A count that is too large is refused locally, before any payload is built or sent.
    Require(block.count <= VORNA_LIST_LIMIT, VORNA_RESULT_INVALID_ARGUMENT);
    CPayloadWriter payload;
    payload.U16(block.count).Bytes(block.entries, block.count * kLogEnableEntrySize);
    DecodeSystemLogSetResult(Request(Command::kSystemLogSetEnable, payload, kListArea), result);
}

void CModuleRTU::GetConfigReleaseDate(ConfigReleaseDate& date)
{
    DecodeConfigReleaseDate(Request(Command::kGetConfigReleaseDate, CPayloadWriter(), kListArea), date);
}

void CModuleRTU::GetTAVOLogRetrieveFileIndex(const LogRetrieveIndexRequest& request, LogRetrieveIndexResult& result)
{
    // The count is refused locally with VORNA_RESULT_INVALID_ARGUMENT before anything is sent.
    Require(request.count <= VORNA_LOG_INDEX_LIMIT, VORNA_RESULT_INVALID_ARGUMENT);
    CPayloadWriter payload;
    payload.U16(request.count).Bytes(request.entries, request.count * kLogIndexEntrySize);
    DecodeLogRetrieveIndex(Request(Command::kGetTAVOLogRetrieveFileIndex, payload, kListArea), result);
}

std::uint16_t CModuleRTU::CheckDeviceMACExist(std::uint32_t macHead, std::uint32_t macTail)
{
    CPayloadWriter payload;
    // The payload is six bytes: all of macHead and only the low 16 bits of macTail, so a macTail
    // of 0x00012345 sends 0x2345.
    payload.U32(macHead).U16(static_cast<std::uint16_t>(macTail));
    const CReplyView reply = Request(Command::kCheckDeviceMACExist, payload, kStatusArea);
    Require(reply.Size() >= kStatusSize, VORNA_RESULT_BAD_REPLY);
    // The word is returned unraised, and bytes after it are ignored.
    return reply.U16(0);
}

void CModuleRTU::GetFwUpgradePpercentage(std::uint8_t* payload)
{
    // Byte 1 of the pushed payload is the state byte; a nonzero state is acknowledged to the
    // controller before returning.
    constexpr std::size_t kStateAt = 1;
    std::array<std::uint8_t, VORNA_PUSHED_PAYLOAD_SIZE> pushed{};
    // Takes exactly one pushed frame. A payload larger than the local array raises
    // VORNA_RESULT_BAD_REPLY inside the frame layer.
    const std::size_t length = m_rtu->ReceivePushedFrame(pushed.data(), pushed.size());
    Require(length > kStateAt, VORNA_RESULT_BAD_REPLY);
    if (pushed[kStateAt] != 0)
        m_rtu->AnswerPushedFrame();
    // The whole received payload, state byte included, goes to the caller, whose buffer needs room
    // for VORNA_PUSHED_PAYLOAD_SIZE bytes.
    std::memcpy(payload, pushed.data(), length);
}

void CModuleRTU::CheckDirectStatus(const CReplyView& reply)
{
    // A reply too short to hold the verdict counts as a refusal, not as a bad reply.
    Require(reply.Size() >= kStatusSize, VORNA_RESULT_DIRECT_REFUSED);
    const std::uint8_t low = reply.U8(0);
    const std::uint8_t high = reply.U8(1);
    // Byte 0 is the low byte and byte 1 the high one. Only two zeros pass; kDirectRefusedHigh with
    // a low byte of 0 or 1 selects the refusal code, and any other pair raises
    // VORNA_RESULT_BAD_REPLY.
    if (low == 0 && high == 0)
        return;
    if (high == kDirectRefusedHigh && low == 0x00)
        Raise(VORNA_RESULT_DIRECT_REFUSED);
    if (high == kDirectRefusedHigh && low == 0x01)
        Raise(VORNA_RESULT_DIRECT_REJECTED);
    Raise(VORNA_RESULT_BAD_REPLY);
}

void CModuleRTU::SendCmdDirectly(std::uint16_t command, const std::uint8_t* payload, std::uint16_t length,
                                 std::uint8_t* reply, std::uint16_t& replyLength)
{
    // The caller's bytes go out as given, with no CPayloadWriter, under whatever command number
    // the caller passes.
    const ReplyBytes received = m_rtu->Send(command, {payload, length}, kListArea);
    const CReplyView view(received.data, received.length);
    // A reply under 2 bytes raises before anything is copied, so reply and replyLength are left
    // untouched in that case.
    Require(received.length >= kStatusSize, VORNA_RESULT_DIRECT_REFUSED);
    // The copy comes before CheckDirectStatus so that a refusal still hands back the reply. reply
    // needs room for kListArea bytes, the most the frame layer lets through here.
    std::memcpy(reply, received.data, received.length);
    replyLength = static_cast<std::uint16_t>(received.length);
    CheckDirectStatus(view);
}
