#include "TextConversion.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Index of the first non-blank character, then the sign.
qsizetype skipBlanksAndSign(QStringView text, bool& negative)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    return i;
}

// The decimal number a text starts with, as the C runtime reads it: blanks, sign, digits with an
// optional point, an exponent when digits follow its letter.
struct LeadingDecimal {
    bool negative = false;
    qsizetype start = 0; // after the blanks and the sign
    qsizetype end = 0;   // after the number and its exponent
    QStringView whole;    // the digits before the point
    QStringView fraction; // the digits after it
    qint64 exponent = 0;  // saturated far beyond any double's
};

// Exponents past this are out of every double's reach; the saturation keeps them there.
constexpr qint64 kLargestExponent = 400;
constexpr qint64 kExponentSaturation = 1'000'000;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipDigits(QStringView text, qsizetype i)
{
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

LeadingDecimal scanLeadingDecimal(QStringView text)
{
    LeadingDecimal number;
    qsizetype i = skipBlanksAndSign(text, number.negative);
    number.start = i;
    i = skipDigits(text, i);
    number.whole = text.mid(number.start, i - number.start);
    if (i < text.size() && text[i] == u'.') {
        const qsizetype fractionStart = ++i;
        i = skipDigits(text, i);
        number.fraction = text.mid(fractionStart, i - fractionStart);
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        const bool negativeExponent = j < text.size() && text[j] == u'-';
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            for (; j < text.size() && isDigit(text[j]); ++j)
                number.exponent = std::min(number.exponent * 10 + (text[j].unicode() - u'0'), kExponentSaturation);
            if (negativeExponent)
                number.exponent = -number.exponent;
            i = j;
        }
    }
    number.end = i;
    return number;
}

// Adds one to the last of the decimal digits; true when the carry gave them a new first digit.
bool addOneToLastDigit(QString& digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
        digits[i] = u'0';
    }
    digits.prepend(u'1');
    return true;
}

// "-12.30" from its pieces: no leading zeros but one, no sign on a zero.
QString fixedText(bool negative, QString whole, const QString& fraction)
{
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    const auto zero = [](const QString& digits) {
        return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'0'; });
    };
    QString text = negative && !(zero(whole) && zero(fraction)) ? QStringLiteral("-") : QString();
    text += whole;
    if (!fraction.isEmpty()) {
        text += u'.';
        text += fraction;
    }
    return text;
}

// The digits' value, stopping at limit (the caller's saturation point) instead of wrapping; the
// digits are read to their end all the same.
quint64 accumulateDecimal(QStringView text, qsizetype i, quint64 limit, NumberTaken& taken)
{
    quint64 value = 0;
    const qsizetype first = i;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const quint64 digit = text[i].unicode() - u'0';
        if (value > (limit - digit) / 10) {
            value = limit;
            taken.beyondRange = true;
        } else if (!taken.beyondRange) {
            value = value * 10 + digit;
        }
    }
    taken.read = i > first ? i : 0;
    return value;
}

void report(NumberTaken* out, const NumberTaken& taken)
{
    if (out)
        *out = taken;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

int ParseLeadingInt(QStringView text, NumberTaken* taken)
{
    NumberTaken wide;
    const qint64 value = ParseLeadingInt64(text, &wide);
    const int narrow = static_cast<int>(std::clamp<qint64>(value, INT_MIN, INT_MAX));
    wide.beyondRange = wide.beyondRange || narrow != value;
    report(taken, wide);
    return narrow;
}

qint64 ParseLeadingInt64(QStringView text, NumberTaken* taken)
{
    bool negative = false;
    const qsizetype start = skipBlanksAndSign(text, negative);
    const quint64 limit = negative ? quint64(INT64_MAX) + 1 : quint64(INT64_MAX);
    NumberTaken took;
    const quint64 magnitude = accumulateDecimal(text, start, limit, took);
    report(taken, took);
    return negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
}

quint32 ParseULongText(QStringView text, int base, NumberTaken* taken)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(bytes.constData(), &end, base);
    // Only ASCII characters make up what strtoull takes, so its bytes are as many characters.
    NumberTaken took{end ? static_cast<qsizetype>(end - bytes.constData()) : 0, false};
    // wcstoul saturates at ULONG_MAX (32-bit) on overflow.
    if (errno == ERANGE || value > 0xFFFFFFFFull) {
        const bool negative = bytes.trimmed().startsWith('-');
        // A negative number is taken as wcstoul takes it, negated modulo 2^32, while its magnitude fits.
        took.beyondRange = errno == ERANGE || !negative || 0 - value > 0xFFFFFFFFull;
        report(taken, took);
        return negative ? static_cast<quint32>(value) : 0xFFFFFFFFu;
    }
    report(taken, took);
    return static_cast<quint32>(value);
}

double ParseLeadingDouble(QStringView text, NumberTaken* taken)
{
    const LeadingDecimal number = scanLeadingDecimal(text);
    NumberTaken took;
    if (number.whole.isEmpty() && number.fraction.isEmpty()) {
        report(taken, took);
        return 0.0;
    }
    took.read = number.end;
    bool ok = false;
    double magnitude = text.mid(number.start, number.end - number.start).toDouble(&ok); // C locale
    if (!ok || !std::isfinite(magnitude)) {
        // Past every double: the largest one, with the text's sign; below the smallest: zero.
        const bool tooLarge = number.exponent > 0 || std::isinf(magnitude);
        magnitude = tooLarge ? std::numeric_limits<double>::max() : 0.0;
        took.beyondRange = tooLarge;
    }
    report(taken, took);
    return number.negative ? -magnitude : magnitude;
}

float ParseLeadingFloat(QStringView text, NumberTaken* taken)
{
    NumberTaken took;
    const double value = ParseLeadingDouble(text, &took);
    float narrow = static_cast<float>(value);
    if (std::isinf(narrow)) {
        narrow = std::copysign(std::numeric_limits<float>::max(), narrow);
        took.beyondRange = true;
    }
    report(taken, took);
    return narrow;
}

QString RoundDecimalText(QStringView text, int decimals)
{
    decimals = std::max(decimals, 0);
    const LeadingDecimal number = scanLeadingDecimal(text);
    // Past any double the text's own value is all there is to round.
    if (number.exponent > kLargestExponent)
        return QString::number(ParseLeadingDouble(text), 'f', decimals);
    QString digits = number.whole.toString() + number.fraction.toString();
    qint64 point = number.whole.size() + number.exponent; // digits before the decimal point
    if (point + decimals < 0) // the first digit dropped lies left of every digit written: a zero
        return fixedText(false, QString(), QString(decimals, u'0'));
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    }
    const qint64 kept = point + decimals; // the digits left once rounded
    if (digits.size() < kept)
        digits.append(QString(kept - digits.size(), u'0'));
    const bool up = digits.size() > kept && digits[kept] >= u'5';
    digits.truncate(kept);
    if (up && addOneToLastDigit(digits))
        ++point;
    return fixedText(number.negative, digits.left(point), digits.mid(point));
}

double ParseRoundedDecimal(QStringView text, int decimals)
{
    return ParseLeadingDouble(RoundDecimalText(text, decimals));
}

void SplitString(QStringList& out, const QString& text)
{
    out = text.split(u',', Qt::KeepEmptyParts);
}

void SplitStringToInts(QVector<int>& out, const QString& text)
{
    out.clear();
    const QStringList pieces = text.split(u',', Qt::KeepEmptyParts);
    out.reserve(pieces.size());
    for (const QString& piece : pieces)
        out.append(ParseLeadingInt(piece));
}

QStringList SplitToStringArray(const QString& text, QChar delimiter, int& count)
{
    if (!text.contains(delimiter)) {
        count = 1;
        return {};
    }
    QStringList pieces = text.split(delimiter, Qt::KeepEmptyParts);
    count = static_cast<int>(pieces.size());
    return pieces;
}

int ExtractBetween(const QString& text, int start, const QString& beginMarker, const QString& endMarker, QString& out)
{
    const qsizetype first = text.indexOf(beginMarker, start);
    const qsizetype end = first < 0 ? -1 : text.indexOf(endMarker, first);
    if (first < 0 || end < 0) {
        out.clear();
        return -1;
    }
    qsizetype contentStart = first + beginMarker.size();
    const qsizetype second = text.indexOf(beginMarker, contentStart);
    if (second >= 0 && second < end)
        contentStart = second + beginMarker.size();
    out = text.mid(contentStart, end - contentStart);
    return static_cast<int>(contentStart);
}

QString ConvertLfToCrLf(const QString& text)
{
    QString result;
    result.reserve(text.size() + text.count(u'\n'));
    for (QChar c : text) {
        if (c == u'\n')
            result.append(u'\r');
        result.append(c);
    }
    return result;
}

QString IntToWString(qint32 value)
{
    return QString::number(value);
}
QString LongToWString(qint32 value)
{
    return QString::number(value);
}
QString ULongToWString(quint32 value)
{
    return QString::number(value);
}
QString Int64ToWString(qint64 value)
{
    return QString::number(value);
}
QString ShortToWString(qint16 value)
{
    return QString::number(value);
}
QString UShortToWString(quint16 value)
{
    return QString::number(value);
}
QString CharToWString(qint8 value)
{
    return QString::number(value);
}
QString UCharToWString(quint8 value)
{
    return QString::number(value);
}

QString FloatToString(float value)
{
    // QString::number is independent of the process locale, unlike printf. Files keep the six
    // digits they always had wherever those read back as the same float; 17 digits always do.
    constexpr int kUsualDigits = 6;
    constexpr int kExactDigits = std::numeric_limits<double>::max_digits10;
    for (int digits = kUsualDigits;; ++digits) {
        const QString text = QString::number(static_cast<double>(value), 'g', digits);
        if (digits == kExactDigits || ParseLeadingFloat(text) == value)
            return text;
    }
}

int HexTextToInt(const QByteArray& text)
{
    quint32 value = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return -1;
        value = value * 16 + static_cast<quint32>(digit);
    }
    return static_cast<int>(value);
}

void ParseULong(const QString& text, quint32& value, int base)
{
    value = ParseULongText(text, base);
}

QByteArray ToSingleByte(const QString& text)
{
    return text.toUtf8();
}

QString FromSingleByte(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

QString IPAddressFieldsToText(const IPAddressFields& fields)
{
    if (fields.blank)
        return {};
    const auto& o = fields.octets;
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

IPAddressFields IPAddressFieldsFromText(const QString& text)
{
    IPAddressFields fields;
    int count = 0;
    const QStringList pieces = SplitToStringArray(text, u'.', count);
    if (pieces.isEmpty())
        return fields; // no dot: the control is cleared
    fields.blank = false;
    for (qsizetype i = 0; i < 4 && i < pieces.size(); ++i)
        fields.octets[static_cast<size_t>(i)] = static_cast<quint8>(ParseLeadingInt(pieces[i]) & 0xFF);
    return fields;
}
