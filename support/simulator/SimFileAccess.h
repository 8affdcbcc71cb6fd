#pragma once
// The simulator's own files, by the program's rules for a shared folder: a file is written into a
// new file beside the target and renamed over it, so a link at the name is replaced, never written
// through; a link of another account's at the name is not followed, another account's file in a
// folder others can write is not replaced, and a pipe or a device is neither written nor read. A
// read stops at a limit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pelsim {

// Writes the bytes as the whole file at path; false with a reason when it was not written (and the
// file at the name is then as it was).
bool WriteOwnFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error);

// Reads the regular file at path (a link at its name followed as for a write); false with a reason when it cannot be
// read or holds more than maxBytes (judged before the bytes are read, and again on what was read).
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     std::string& error);

} // namespace pelsim
