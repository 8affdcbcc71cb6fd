#pragma once
// Cutting, joining and converting texts and numbers, always locale-independent.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <QtGlobal>

#include <array>
#include <cstdint>

// How much of its text a lenient conversion took: the characters up to the end of the number (0
// when there is none), and whether the number lay past what the type holds.
struct NumberTaken {
    qsizetype read = 0;
    bool beyondRange = false;
};

// Lenient C-runtime conversions: leading blanks, optional sign, digits up to the first other
// character, 0 when there are none. Out-of-range values saturate at the type's limits; a real
// past every double is the largest double with its sign, one past every 32-bit real FLT_MAX.
// ParseULongText reads as wcstoul does, base 0 detecting the 0x and 0 prefixes.
int ParseLeadingInt(QStringView text, NumberTaken* taken = nullptr);              // _wtoi
qint64 ParseLeadingInt64(QStringView text, NumberTaken* taken = nullptr);         // _wtoi64
quint32 ParseULongText(QStringView text, int base, NumberTaken* taken = nullptr); // wcstoul
double ParseLeadingDouble(QStringView text, NumberTaken* taken = nullptr);        // wcstod in the C locale
float ParseLeadingFloat(QStringView text, NumberTaken* taken = nullptr);          // _wtof into a 32-bit real

// The number the text starts with (read as ParseLeadingDouble reads it) rounded to that many
// decimals, half away from zero on the decimal digits written, never on the nearest binary value
// ("-2.35" gives "-2.4", "1.15" "1.2", "0.04" "0.0" without a sign). Fixed form with exactly that
// many decimals.
QString RoundDecimalText(QStringView text, int decimals);
// Its value.
double ParseRoundedDecimal(QStringView text, int decimals);

void SplitString(QStringList& out, const QString& text);
void SplitStringToInts(QVector<int>& out, const QString& text);
// Pieces at each delimiter; count is 1 and the list empty when the delimiter does not occur.
QStringList SplitToStringArray(const QString& text, QChar delimiter, int& count);
int ExtractBetween(const QString& text, int start, const QString& beginMarker, const QString& endMarker, QString& out);
QString ConvertLfToCrLf(const QString& text);

QString IntToWString(qint32 value);
QString LongToWString(qint32 value);
QString ULongToWString(quint32 value);
QString Int64ToWString(qint64 value);
QString ShortToWString(qint16 value);
QString UShortToWString(quint16 value);
QString CharToWString(qint8 value);
QString UCharToWString(quint8 value);

// The text every 32-bit real of the project file takes: %g form with six significant digits, or
// the fewest more that read back (ParseLeadingDouble) as the same float.
QString FloatToString(float value);

int HexTextToInt(const QByteArray& text);
void ParseULong(const QString& text, quint32& value, int base);

// Single-byte forms of a text are its UTF-8 bytes.
QByteArray ToSingleByte(const QString& text);
QString FromSingleByte(const QByteArray& bytes);

// Four octets of an IP address control; a blank field counts as 0.
struct IPAddressFields {
    std::array<quint8, 4> octets{};
    bool blank = true; // every field blank: the control shows nothing
};
QString IPAddressFieldsToText(const IPAddressFields& fields);
IPAddressFields IPAddressFieldsFromText(const QString& text);
