#pragma once
// A small packed firmware file in the current format (a 4100's kernel, root file system and rescue
// system), for trying Update Module Firmware against the simulator by hand. The simulator keeps
// its own writer and CRC-32 so that a fault in the program's reader cannot hide in both sides.

#include <cstdint>
#include <string>
#include <vector>

namespace pelsim {

// CRC-32 (reflected polynomial 0xEDB88320, start and final XOR 0xFFFFFFFF).
std::uint32_t SimCrc32(const std::uint8_t* data, std::size_t length);

// The file's bytes: a 64-byte header (length 64, format 0x04000000, total block length, CRC-32 of
// the blocks, module count 3) and one block a module, each image filled with its own byte.
std::vector<std::uint8_t> MakeExampleFirmware();

// Writes MakeExampleFirmware() to path by the rules of SimFileAccess.h; false with a reason when the
// file was not written.
bool WriteExampleFirmware(const std::string& path, std::string& error);

} // namespace pelsim
