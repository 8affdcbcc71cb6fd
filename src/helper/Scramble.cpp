/*
 * Converts secrets between text and the stored hex form: each character becomes one byte, is
 * exclusive-ored with a fixed key and is written as two uppercase hex digits; the same
 * exclusive-or undoes itself.
 */
#include "Scramble.h"

#include <QByteArray>
#include <QList>

namespace {

constexpr char kScrambleKey = 0x5C;
constexpr int kDigitsPerByte = 2;

void scrambleBytes(QByteArray& bytes)
{
    for (char& byte : bytes)
        byte = static_cast<char>(byte ^ kScrambleKey);
}

// -1 for anything but 0-9, a-f, A-F.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The bytes of the hex digits; none when they are not pairs of hex digits.
std::optional<QByteArray> hexBytes(const QString& hex)
{
    // An odd count is refused first, so hex[at + 1] below always exists.
    if (hex.size() % kDigitsPerByte != 0)
        return std::nullopt;
    QByteArray bytes;
    bytes.reserve(hex.size() / kDigitsPerByte);
    for (qsizetype at = 0; at < hex.size(); at += kDigitsPerByte) {
        const int high = hexDigitValue(hex[at]);
        const int low = hexDigitValue(hex[at + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.append(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

} // namespace

std::optional<char32_t> FirstCharacterWithoutSingleByteForm(const QString& text)
{
    for (const char32_t code : text.toUcs4()) {
        // Code 0 is refused along with codes above 255, which matches UnscrambleFromHex's refusal
        // of a zero character.
        if (code < 1 || code > 255)
            return code;
    }
    return std::nullopt;
}

std::optional<QString> ScrambleToHex(const QString& text)
{
    if (FirstCharacterWithoutSingleByteForm(text))
        return std::nullopt;
    // Every character is 1-255 here, so toLatin1 loses none; for example, "A" (0x41) gives 0x1D,
    // written "1D".
    QByteArray bytes = text.toLatin1();
    scrambleBytes(bytes);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

std::optional<QString> UnscrambleFromHex(const QString& hex)
{
    std::optional<QByteArray> bytes = hexBytes(hex);
    if (!bytes)
        return std::nullopt;
    scrambleBytes(*bytes);
    // A zero after unscrambling means the stored byte equalled the key, as in "5C"; the scramble
    // never writes that, since it refuses code 0.
    if (bytes->contains('\0'))
        return std::nullopt;
    return QString::fromLatin1(*bytes);
}
