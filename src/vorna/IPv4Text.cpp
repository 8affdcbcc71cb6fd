/*
 * Parses dotted IPv4 text by hand: the address is built in host order one part at a time and
 * converted to network order at the end.
 */
#include "IPv4Text.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdint>

namespace {

constexpr int kParts = 4;
constexpr std::size_t kMaxDigits = 3;
constexpr unsigned kMaxPart = 255;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<in_addr> ParseDottedDecimal(std::string_view text)
{
    std::uint32_t address = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    for (int part = 0; part < kParts; ++part) {
        if (part > 0) {
            if (at == end || *at != '.')
                return std::nullopt;
            ++at;
        }
        const char* digitsEnd = at;
        while (digitsEnd != end && isDigit(*digitsEnd))
            ++digitsEnd;
        const auto digits = static_cast<std::size_t>(digitsEnd - at);
        // Capping the part at three digits refuses "0255", although its value fits, and keeps
        // from_chars within unsigned range.
        if (digits == 0 || digits > kMaxDigits)
            return std::nullopt;
        unsigned value = 0;
        std::from_chars(at, digitsEnd, value);
        if (value > kMaxPart)
            return std::nullopt;
        address = address << 8 | value;
        at = digitsEnd;
    }
    // Any trailing text, even a lone dot, refuses the whole text.
    if (at != end)
        return std::nullopt;
    in_addr result{};
    result.s_addr = htonl(address);
    return result;
}
