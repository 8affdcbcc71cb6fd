#pragma once
// The scrambled hexadecimal form in which the project file keeps passwords and PINs.

#include <QString>

#include <optional>

// Each character of the text in its single-byte form (code 1-255 is one byte) exclusive-or 0x5C,
// as two uppercase hex digits; "" gives "". A text with a character beyond 255 has no single-byte
// form: its UTF-8 bytes are scrambled instead, as older versions of the program did for every text.
QString ScrambleToHex(const QString& text);

// The first character (code point) of the text outside 1-255, which no single-byte form holds;
// none when every character has one. The pages refuse such a secret.
std::optional<char32_t> FirstCharacterWithoutSingleByteForm(const QString& text);

// The text back from its hex form. Pairs of hex digits in either case; an odd last digit counts
// alone. Reading stops at the first pair that is not hex: the text is what came before it and
// *ok (when given) is false. Bytes that are valid UTF-8 are read as UTF-8 (what older versions of
// the program wrote, and ASCII), all others as single-byte characters.
QString UnscrambleFromHex(const QString& hex, bool* ok = nullptr);
