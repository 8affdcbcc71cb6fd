#pragma once
// The scrambled hexadecimal form in which the project file keeps passwords and PINs.

#include <QString>

#include <optional>

// The bytes a file's scrambled texts were made from: decided by the file's version, never by
// the bytes, since one byte sequence may be both ("9FE0" is "Ã¼" in the one form, "ü" in the other).
enum class ScrambledForm {
    SingleByte, // each character (1-255) one byte: what this program writes
    Utf8,       // the UTF-8 bytes: what files of older versions hold
};

// Each character of the text in its single-byte form (code 1-255 is one byte) exclusive-or 0x5C,
// as two uppercase hex digits; "" gives "". None when a character has no single-byte form.
std::optional<QString> ScrambleToHex(const QString& text);

// The first character (code point) of the text outside 1-255, which no single-byte form holds;
// none when every character has one. The pages refuse such a secret.
std::optional<char32_t> FirstCharacterWithoutSingleByteForm(const QString& text);

// The text back from its hex form: pairs of hex digits in either case, each a byte of that form.
// None when the hex is no stored form: an odd number of digits, a digit that is not hex, or a byte
// that stands for the zero character. Bytes of the UTF-8 form that are no UTF-8 can only have
// been written in the single-byte form (by a version that wrote it before files said which form
// they hold) and are read so.
std::optional<QString> UnscrambleFromHex(const QString& hex, ScrambledForm form);
