#pragma once
// Dotted IPv4 texts as the program's address check accepts them.

#include <netinet/in.h>

#include <optional>
#include <string_view>

// Four decimal parts of one to three digits, 0 to 255, joined by dots and nothing else. A leading
// zero is read as decimal ("127.0.0.01" is 127.0.0.1), never as octal.
std::optional<in_addr> ParseDottedDecimal(std::string_view text);
