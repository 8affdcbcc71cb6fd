/*
 * Reads and writes packed firmware files. FirmwareSource opens one file and serves bounds-checked
 * little-endian words and byte ranges. The public readers open a fresh source for each call. They
 * check the header length word first and then walk the module blocks in file order, each block's
 * end giving the next block's start. BuildFirmwareFile works only on records read in the current
 * format, because only those carry their blocks. It concatenates the chosen blocks, computes their
 * CRC and count, and writes a new 64-byte header in front of them.
 */
#include "FirmwareFile.h"

#include "Crc32.h"
#include "RegularFile.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include <QtEndian>

#include <optional>

namespace {

// Indices into the 16 header words; multiply by 4 for the byte offset, so the module count sits at
// byte 20.
constexpr std::uint32_t kVersionWord = 1;
constexpr std::uint32_t kTotalWord = 2;
constexpr std::uint32_t kCrcWord = 4;
constexpr std::uint32_t kCountWord = 5;
constexpr std::uint32_t kCountOffset = kCountWord * 4;
// In the older format the count is at byte 80, which is why that header must be at least 92 bytes.
constexpr std::uint32_t kLegacyCountOffset = 80;

// Module header fields, by offset in the block.
constexpr std::uint32_t kModuleTypeOffset = 4;
constexpr std::uint32_t kModuleNameOffset = 8;
constexpr std::uint32_t kModuleNameSize = 64;
constexpr std::uint32_t kModuleImageLengthOffset = 72;
constexpr std::uint32_t kModuleValueAOffset = 80;
constexpr std::uint32_t kModuleValueBOffset = 84;
constexpr std::uint32_t kModuleValueCOffset = 96;
constexpr std::uint32_t kModuleVersionOffset = 100;
// 104 bytes: the version word at offset 100 is the last field read, so a shorter module header is
// refused.
constexpr std::uint32_t kModuleHeaderMin = kModuleVersionOffset + 4;
constexpr std::uint32_t kModuleTypeFlagged = 2;

// Reads words and byte ranges of one file, never past its end.
class FirmwareSource {
public:
    explicit FirmwareSource(const QString& path) : path_(path), file_(path) {}

    // A pipe in the firmware file's place is refused, never waited on; a file past the limit is
    // refused before its modules are read into memory.
    bool Open()
    {
        if (file_.OpenWithin(kMaxFirmwareFileBytes))
            return true;
        TraceLog("Open file %s fail !\n", qUtf8Printable(path_));
        return false;
    }
    quint64 size() const { return static_cast<quint64>(file_.Size()); }

    std::optional<QByteArray> Bytes(quint64 offset, quint64 length)
    {
        // The length is compared against size minus offset rather than offset plus length, so a
        // huge length cannot wrap around. For example, with size 1000 and offset 996, length 4
        // passes and length 5 fails.
        if (offset > size() || length > size() - offset || !file_.File().seek(static_cast<qint64>(offset)))
            return std::nullopt;
        QByteArray data = file_.File().read(static_cast<qint64>(length));
        // A short read, for example from a file that shrank after opening, is treated like an
        // out-of-range request.
        if (static_cast<quint64>(data.size()) != length)
            return std::nullopt;
        return data;
    }

    std::optional<std::uint32_t> Word(quint64 offset)
    {
        const auto data = Bytes(offset, 4);
        if (!data)
            return std::nullopt;
        return qFromLittleEndian<std::uint32_t>(data->constData());
    }

private:
    QString path_;
    RegularFile file_;
};

std::uint32_t wordAt(const QByteArray& data, std::uint32_t offset)
{
    return qFromLittleEndian<std::uint32_t>(data.constData() + offset);
}

// The header length word, at least minimum and within the file.
std::optional<std::uint32_t> headerLength(FirmwareSource& source, std::uint32_t minimum)
{
    const auto length = source.Word(0);
    if (!length) {
        TraceLog("Get firmware header length fail !\n");
        return std::nullopt;
    }
    // The header length is both a sanity bound and the offset where the first module block starts.
    if (*length < minimum || *length > source.size()) {
        TraceLog("The firmware header length is too short !\n");
        return std::nullopt;
    }
    return length;
}

// Reads only the count word; the modules themselves are not checked here.
int readModuleCount(const QString& path, std::uint32_t minimumHeader, std::uint32_t countOffset, std::uint32_t& count)
{
    FirmwareSource source(path);
    if (!source.Open())
        return kFirmwareResultFailed;
    const auto length = headerLength(source, minimumHeader);
    if (!length)
        return kFirmwareResultFailed;
    const auto value = source.Word(countOffset);
    if (!value) {
        TraceLog("Get firmware module count fail !\n");
        return kFirmwareResultFailed;
    }
    count = *value;
    return kFirmwareResultOk;
}

// One module block at offset: its header checked field by field against the file.
std::optional<FirmwareModuleRecord> readModule(FirmwareSource& source, quint64 offset, int index, bool keepBlock)
{
    const auto moduleHeaderLength = source.Word(offset);
    // The length is checked before the header is read, so wordAt below never reads past the
    // fetched bytes.
    if (!moduleHeaderLength || *moduleHeaderLength < kModuleHeaderMin) {
        TraceLog("Read bin[%d] head length err\n", index);
        return std::nullopt;
    }
    const auto header = source.Bytes(offset, *moduleHeaderLength);
    if (!header) {
        TraceLog("Read bin[%d] head err\n", index);
        return std::nullopt;
    }
    const QByteArray nameField = header->mid(kModuleNameOffset, kModuleNameSize);
    // The name must end with a NUL inside its 64-byte field, so a stored name is at most 63 bytes.
    const int nameEnd = nameField.indexOf('\0');
    if (nameEnd < 0) {
        TraceLog("Read bin[%d] head err\n", index);
        return std::nullopt;
    }
    FirmwareModuleRecord record;
    record.name = nameField.left(nameEnd);
    record.imageLength = wordAt(*header, kModuleImageLengthOffset);
    record.typeTwo = wordAt(*header, kModuleTypeOffset) == kModuleTypeFlagged;
    record.valueA = wordAt(*header, kModuleValueAOffset);
    record.valueB = wordAt(*header, kModuleValueBOffset);
    record.valueC = wordAt(*header, kModuleValueCOffset);
    record.version = wordAt(*header, kModuleVersionOffset);
    // Computed in 64 bits so that a header length plus an image length near 4 GiB cannot wrap. For
    // example, at offset 64 in a 10000-byte file, a header of 104 plus an image of 9900 gives
    // 10004 > 9936, so the block is refused.
    const quint64 blockLength = quint64(*moduleHeaderLength) + record.imageLength;
    if (blockLength > source.size() - offset || blockLength > UINT32_MAX) {
        TraceLog("fseek bin[%d] err\n", index);
        return std::nullopt;
    }
    record.blockLength = static_cast<std::uint32_t>(blockLength);
    // Cannot exceed the file size, because blockLength was just bounded by size minus offset.
    record.position = static_cast<std::uint32_t>(offset + blockLength);
    if (keepBlock) {
        const auto block = source.Bytes(offset, blockLength);
        if (!block) {
            TraceLog("Read bin[%d] file err\n", index);
            return std::nullopt;
        }
        record.block = *block;
    }
    return record;
}

int readModules(FirmwareSource& source, std::uint32_t firstOffset, std::uint32_t count, bool keepBlocks,
                std::vector<FirmwareModuleRecord>& records)
{
    // Each block needs at least a module header: a count the file cannot hold is refused at once.
    if (quint64(count) * kModuleHeaderMin > source.size() - firstOffset) {
        TraceLog("Get firmware module count fail !\n");
        return kFirmwareResultFailed;
    }
    std::vector<FirmwareModuleRecord> read;
    quint64 offset = firstOffset;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto record = readModule(source, offset, static_cast<int>(i), keepBlocks);
        if (!record)
            return kFirmwareResultFailed;
        offset = record->position;
        read.push_back(std::move(*record));
    }
    // The output vector is replaced only on full success; on any failure the caller's records stay
    // as they were.
    records = std::move(read);
    return kFirmwareResultOk;
}

QByteArray headerBytes(const FirmwareHeaderWords& words)
{
    // 16 words of 4 bytes fill exactly the 64-byte header.
    QByteArray bytes(static_cast<int>(kFirmwareHeaderLength), '\0');
    for (size_t i = 0; i < words.size(); ++i)
        qToLittleEndian<std::uint32_t>(words[i], bytes.data() + i * 4);
    return bytes;
}

} // namespace

int GetFirmwareFormatVersion(const QString& path, std::uint32_t& version)
{
    FirmwareSource source(path);
    if (!source.Open())
        return kFirmwareResultFailed;
    // Only requires that the first word exists; unlike the count readers, no minimum header length
    // is enforced.
    if (!source.Word(0)) {
        TraceLog("Get firmware header length fail !\n");
        return kFirmwareResultFailed;
    }
    const auto value = source.Word(kVersionWord * 4);
    if (!value) {
        TraceLog("Get firmware version fail !\n");
        return kFirmwareResultFailed;
    }
    version = *value;
    return kFirmwareResultOk;
}

int GetFirmwareModuleCount(const QString& path, std::uint32_t& count)
{
    return readModuleCount(path, kFirmwareHeaderLength, kCountOffset, count);
}

int GetLegacyFirmwareModuleCount(const QString& path, std::uint32_t& count)
{
    return readModuleCount(path, kLegacyFirmwareHeaderMin, kLegacyCountOffset, count);
}

int ReadFirmwareModuleHeaders(const QString& path, std::uint32_t count, FirmwareHeaderWords& words,
                              std::vector<FirmwareModuleRecord>& records)
{
    FirmwareSource source(path);
    if (!source.Open())
        return kFirmwareResultFailed;
    const auto length = headerLength(source, kFirmwareHeaderLength);
    if (!length)
        return kFirmwareResultFailed;
    // Only the first 64 bytes are taken as header words, even when the header length word is
    // larger. Modules still start at that length.
    const auto header = source.Bytes(0, kFirmwareHeaderLength);
    if (!header)
        return kFirmwareResultFailed;
    FirmwareHeaderWords read{};
    for (size_t i = 0; i < read.size(); ++i)
        read[i] = wordAt(*header, static_cast<std::uint32_t>(i * 4));
    const int result = readModules(source, *length, count, true, records);
    // Like the records, the words are handed out only when every module was read.
    if (result == kFirmwareResultOk)
        words = read;
    return result;
}

int ReadLegacyFirmwareModuleHeaders(const QString& path, std::uint32_t count,
                                    std::vector<FirmwareModuleRecord>& records)
{
    FirmwareSource source(path);
    if (!source.Open())
        return kFirmwareResultFailed;
    const auto length = headerLength(source, kLegacyFirmwareHeaderMin);
    if (!length)
        return kFirmwareResultFailed;
    // Blocks are not kept, so records from here cannot feed BuildFirmwareFile: their empty block
    // makes it fail.
    return readModules(source, *length, count, false, records);
}

int BuildFirmwareFile(const QString& path, const FirmwareHeaderWords& sourceWords, const QList<int>& chosen,
                      const std::vector<FirmwareModuleRecord>& records)
{
    QByteArray modules;
    std::uint32_t crc = 0;
    std::uint32_t count = 0;
    for (const int index : chosen) {
        // Out-of-range indices are skipped silently. An index given twice writes its block twice
        // and counts it twice.
        if (index < 0 || static_cast<size_t>(index) >= records.size())
            continue;
        const FirmwareModuleRecord& record = records[static_cast<size_t>(index)];
        if (record.block.isEmpty()) {
            TraceLog("Write module %s to file %s fail !\n", record.name.constData(), qUtf8Printable(path));
            return kFirmwareResultFailed;
        }
        modules += record.block;
        // The CRC runs over the blocks in the order chosen, which is the order they are written.
        crc = Crc32Update(crc, record.block.constData(), static_cast<size_t>(record.block.size()));
        ++count;
    }
    // Header words 3 and 6 to 15 are carried over from the source unchanged.
    FirmwareHeaderWords words = sourceWords;
    words[0] = kFirmwareHeaderLength;
    words[kVersionWord] = kFirmwareFormatCurrent;
    words[kTotalWord] = static_cast<std::uint32_t>(modules.size());
    words[kCrcWord] = crc;
    words[kCountWord] = count;
    // The header and the modules are written as one buffer, so the file never holds a header
    // without its blocks.
    if (!SaveWholeFile(path, headerBytes(words) + modules)) {
        TraceLog("Write fw header to file %s fail !\n", qUtf8Printable(path));
        return kFirmwareResultFailed;
    }
    return kFirmwareResultOk;
}

QString FormatModuleVersion(const FirmwareModuleRecord& record)
{
    // For example, version 0x00030201 gives major 1, minor 2 and build 3, which formats as
    // "name_1.2.3". With 0x00000201 the build is 0, so the result is "name_1.2".
    const int major = record.version & 0xFF;
    const int minor = (record.version >> 8) & 0xFF;
    const int build = (record.version >> 16) & 0xFF;
    const QString name = QString::fromLatin1(record.name);
    // One fill: a marker in the file's module name stays text.
    if (build != 0)
        return QStringLiteral("%1_%2.%3.%4")
            .arg(name, QString::number(major), QString::number(minor), QString::number(build));
    return QStringLiteral("%1_%2.%3").arg(name, QString::number(major), QString::number(minor));
}
