/*
 * Builds the example firmware image in memory and writes it out. moduleBlock lays down each
 * module's 104-byte header and its filled image. MakeExampleFirmware joins the blocks, takes their
 * CRC with SimCrc32, and puts the 64-byte file header in front. Every word goes in little-endian
 * through putWord.
 */
#include "SimFirmwareFile.h"

#include "SimFileAccess.h"

#include <cstring>

namespace pelsim {

namespace {

constexpr std::uint32_t kHeaderLength = 64;
constexpr std::uint32_t kFormatCurrent = 0x04000000;
constexpr std::uint32_t kModuleHeaderLength = 104;
constexpr std::size_t kNameOffset = 8;
constexpr std::size_t kImageLengthOffset = 72;
constexpr std::size_t kVersionOffset = 100;
constexpr std::size_t kTotalOffset = 8;
constexpr std::size_t kCrcOffset = 16;
constexpr std::size_t kCountOffset = 20;

struct ExampleModule {
    const char* name;
    std::uint32_t version; // byte 0 major, 1 minor, 2 build
    std::uint32_t imageLength;
};

const ExampleModule kModules[] = {
    {"KERNEL_4100", 0x010302, 96 * 1024},
    {"ROOTFS_4100", 0x000302, 160 * 1024},
    {"RESCUE_4100", 0x000102, 32 * 1024},
};

// Stores value little-endian at offset, which needs four bytes of room there; 0x010302 becomes the
// bytes 02 03 01 00.
void putWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> moduleBlock(const ExampleModule& module)
{
    std::vector<std::uint8_t> block(kModuleHeaderLength, 0);
    putWord(block, 0, kModuleHeaderLength);
    std::memcpy(block.data() + kNameOffset, module.name, std::strlen(module.name));
    putWord(block, kImageLengthOffset, module.imageLength);
    putWord(block, kVersionOffset, module.version);
    // Grows the zeroed header by the image, and every image byte is the name's first character, so
    // the kernel block is 104 + 98304 = 98408 bytes.
    block.resize(kModuleHeaderLength + module.imageLength, static_cast<std::uint8_t>(module.name[0]));
    return block;
}

} // namespace

std::uint32_t SimCrc32(const std::uint8_t* data, std::size_t length)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

std::vector<std::uint8_t> MakeExampleFirmware()
{
    // The blocks are built first because the header needs their total length and their CRC. For
    // these three modules that is 3 × 104 + 288 KiB = 295224 bytes, and the whole file is 295288
    // bytes.
    std::vector<std::uint8_t> blocks;
    for (const ExampleModule& module : kModules) {
        const std::vector<std::uint8_t> block = moduleBlock(module);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    std::vector<std::uint8_t> file(kHeaderLength, 0);
    putWord(file, 0, kHeaderLength);
    putWord(file, 4, kFormatCurrent);
    putWord(file, kTotalOffset, static_cast<std::uint32_t>(blocks.size()));
    // The CRC covers the blocks alone, not the header it is written into.
    putWord(file, kCrcOffset, SimCrc32(blocks.data(), blocks.size()));
    putWord(file, kCountOffset, static_cast<std::uint32_t>(std::size(kModules)));
    file.insert(file.end(), blocks.begin(), blocks.end());
    return file;
}

bool WriteExampleFirmware(const std::string& path, std::string& error)
{
    return WriteOwnFile(path, MakeExampleFirmware(), error);
}

} // namespace pelsim
