/*
 * Decodes the controller's little-endian log-setting entries, builds the edit table from them, and
 * packs only the changed entries back into the block to send, whose result reply is then searched
 * by type. Each reader clamps the reply's count to VORNA_LIST_LIMIT.
 */
#include "LogSettingsBlocks.h"

#include <QtEndian>

#include <algorithm>

namespace {

// Byte offsets inside one entry: a 16-bit type, then the 32-bit state, wordA and wordB; a result
// entry keeps its 16-bit result word at offset 2.
constexpr std::size_t kTypeOffset = 0;
constexpr std::size_t kStateOffset = 2;
constexpr std::size_t kWordAOffset = 6;
constexpr std::size_t kWordBOffset = 10;
constexpr std::size_t kResultWordOffset = 2;

LogEditEntry editEntry(std::uint16_t type, std::uint32_t state, std::uint32_t systemWordB)
{
    // The words follow the type alone: the system log gets 0 and systemWordB, any other type gets
    // 1 and 0.
    const bool system = type == kSystemLogType;
    return {type, state, system ? 0u : 1u, system ? systemWordB : 0u};
}

} // namespace

std::vector<LogSettingEntry> ReadLogSettings(const SystemLogSettings& reply)
{
    std::vector<LogSettingEntry> entries;
    // A reply that claims more entries than the list limit is read only up to that limit.
    const std::size_t count = std::min<std::size_t>(reply.count, VORNA_LIST_LIMIT);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = reply.entries[i];
        entries.push_back({qFromLittleEndian<std::uint16_t>(entry + kTypeOffset),
                           qFromLittleEndian<std::uint32_t>(entry + kStateOffset)});
    }
    return entries;
}

std::vector<LogEditEntry> CopyLogSettingsForEdit(const std::vector<LogSettingEntry>& read)
{
    std::vector<LogEditEntry> edit;
    for (const LogSettingEntry& entry : read)
        edit.push_back(editEntry(entry.type, entry.state, 1));
    return edit;
}

SystemLogEnableBlock CollectChangedLogSettings(const std::vector<LogSettingEntry>& read,
                                               const std::vector<LogEditEntry>& edited)
{
    SystemLogEnableBlock block{};
    // Entries are paired by index, so only the shorter list is compared; read states 1,1 against
    // edited 1,0 give a block of one entry, the second.
    const std::size_t count = std::min({read.size(), edited.size(), std::size_t{VORNA_LIST_LIMIT}});
    for (std::size_t i = 0; i < count; ++i) {
        if (edited[i].state == read[i].state)
            continue;
        // Rebuilt through editEntry, so a service log is sent with words 1/0 whatever the edit
        // holds.
        const LogEditEntry changed = editEntry(edited[i].type, edited[i].state, edited[i].wordB);
        std::uint8_t* out = block.entries[block.count++];
        qToLittleEndian<std::uint16_t>(changed.type, out + kTypeOffset);
        qToLittleEndian<std::uint32_t>(changed.state, out + kStateOffset);
        qToLittleEndian<std::uint32_t>(changed.wordA, out + kWordAOffset);
        qToLittleEndian<std::uint32_t>(changed.wordB, out + kWordBOffset);
    }
    return block;
}

std::vector<std::uint16_t> LogTypesInBlock(const SystemLogEnableBlock& block)
{
    std::vector<std::uint16_t> types;
    const std::size_t count = std::min<std::size_t>(block.count, VORNA_LIST_LIMIT);
    for (std::size_t i = 0; i < count; ++i)
        types.push_back(qFromLittleEndian<std::uint16_t>(block.entries[i] + kTypeOffset));
    return types;
}

std::optional<std::uint16_t> LogSetResultFor(const SystemLogSetResult& reply, std::uint16_t type)
{
    const std::size_t count = std::min<std::size_t>(reply.count, VORNA_LIST_LIMIT);
    for (std::size_t i = 0; i < count; ++i)
        if (qFromLittleEndian<std::uint16_t>(reply.entries[i] + kTypeOffset) == type)
            return qFromLittleEndian<std::uint16_t>(reply.entries[i] + kResultWordOffset);
    return std::nullopt;
}
