#pragma once
// The scrambled hexadecimal form in which the project file keeps passwords and PINs.

#include <QString>

#include <optional>

// Each character of the text in its single-byte form (code 1-255 is one byte) exclusive-or 0x5C,
// as two uppercase hex digits; "" gives "". None when a character has no single-byte form.
std::optional<QString> ScrambleToHex(const QString& text);

// The first character (code point) of the text outside 1-255, which no single-byte form holds;
// none when every character has one. The pages refuse such a secret.
std::optional<char32_t> FirstCharacterWithoutSingleByteForm(const QString& text);

// The text back from its hex form: pairs of hex digits in either case, each one character (1-255).
// None when the hex is no stored form: an odd number of digits, a digit that is not hex, or a byte
// that stands for the zero character. The bytes are never taken for another encoding: "9FE0" is
// "Ã¼" whatever else they might spell.
std::optional<QString> UnscrambleFromHex(const QString& hex);
