/*
 * Turns the text of a project-file value into a number the way the C runtime conversion of its
 * kind reads it, and returns the value taken. Through PassedOver it names text that holds more
 * than the number, a number beyond its type, and a value outside its field's range. Said is the
 * common reporting step. Cut adds the check for a number too wide for a narrow type, InRange
 * checks the range before handing the text to the plain reader, and FixedRealInRange rounds before
 * it checks. A Where only locates its element when a notice is actually issued.
 */
#include "FileNumbers.h"

#include "DeviceFileNames.h"
#include "PassedOver.h"
#include "TextConversion.h"

#include <QLocale>
#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace FileNumber {

namespace {

constexpr int kDecimal = 10;
constexpr int kAddressParts = 4;
constexpr int kLargestAddressPart = 255;
constexpr qsizetype kLongestAddressPart = 3;
constexpr qsizetype kLongestHostNamePart = 63;
constexpr qsizetype kLongestHostName = 253;

bool isWrittenUnset(const QString& text)
{
    // The comparison ignores case, so "na" or "Na" also counts as the unset marker, and neither a
    // partial read nor a range miss is named for it.
    return text.compare(DeviceFile::Name::NotSet, Qt::CaseInsensitive) == 0;
}

// Says what the number left of its text, or that it was saturated; the value is the field's.
template <class Number>
Number Said(const Where& where, const QString& text, const NumberTaken& taken, Number value, const QString& shown)
{
    // Saturation takes precedence: text that is both beyond range and only partly read gets only
    // the beyond-range notice.
    if (taken.beyondRange)
        PassedOver::BeyondRange(where.Element(), where.AttributeName(), text, shown);
    else if (taken.read != text.size() && !isWrittenUnset(text))
        PassedOver::PartlyRead(where.Element(), where.AttributeName(), text, shown);
    return value;
}

// The low bits of a number read whole; a number outside the narrow type is named with them.
template <class Narrow, class Wide>
Narrow Cut(const Where& where, const QString& text, const NumberTaken& taken, Wide value)
{
    // Example for Int8 with "300": 300 cast to qint8 is 44, and 44 widened back differs from 300,
    // so the notice names 44 as beyond range.
    const Narrow narrow = static_cast<Narrow>(value);
    NumberTaken cut = taken;
    cut.beyondRange = cut.beyondRange || static_cast<Wide>(narrow) != value;
    return Said(where, text, cut, narrow, QString::number(narrow));
}

// Both 0: the field takes any number of its type.
template <class Number>
bool isChecked(Number minimum, Number maximum)
{
    return minimum != 0 || maximum != 0;
}

// The number within the field's range as read, else the fallback, said with the range.
template <class Number>
Number InRange(const Where& where, const QString& text, Number minimum, Number maximum, Number fallback,
               Number (*parse)(QStringView), Number (*read)(const Where&, const QString&))
{
    // This parse only tests the range. When the value is inside, read parses the text again so
    // that partial-read and saturation notices come from the plain reader.
    const Number value = parse(text);
    if (!isChecked(minimum, maximum) || (minimum <= value && value <= maximum))
        return read(where, text);
    // An out-of-range "NA" (read as 0 against a range that excludes 0) falls back silently.
    if (!isWrittenUnset(text))
        PassedOver::Replaced(where.Element(), where.AttributeName(), text, minimum, maximum, QString::number(fallback));
    return fallback;
}

// These adapters give InRange's function pointers exact signatures. The library calls take an
// extra parameter (the taken record or the base), and a function pointer cannot rely on a default
// argument.
qint32 LeadingInt(QStringView text)
{
    return ParseLeadingInt(text);
}

quint32 DecimalUnsigned(QStringView text)
{
    return ParseULongText(text, kDecimal);
}

quint32 UnsignedDecimal(const Where& where, const QString& text)
{
    return Unsigned(where, text);
}

// wcstoul takes "-1" as 4294967295: a field without negative numbers names that as a cut.
bool isNegative(const QString& text, quint32 value)
{
    // Example: "-1" gives 4294967295, which is nonzero with a leading '-', so it is named as
    // beyond range. "-0" gives 0 and is not named.
    return value != 0 && QStringView(text).trimmed().startsWith(u'-');
}

bool isHostNamePart(QStringView part)
{
    // A part is one label: it must be non-empty, at most 63 characters, and must not start or end
    // with a hyphen.
    if (part.isEmpty() || part.size() > kLongestHostNamePart || part.front() == u'-' || part.back() == u'-')
        return false;
    for (QChar c : part) {
        const bool letterOrDigit = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit && c != u'-')
            return false;
    }
    return true;
}

// Digits and points alone are meant as an address, never as a name.
bool isHostName(const QString& text)
{
    // The whole name is capped at 253 characters before any part is checked.
    if (text.size() > kLongestHostName)
        return false;
    bool lettersOrHyphens = false;
    for (QStringView part : QStringView(text).split(u'.')) {
        if (!isHostNamePart(part))
            return false;
        lettersOrHyphens =
            lettersOrHyphens || std::any_of(part.begin(), part.end(), [](QChar c) { return !c.isDigit(); });
    }
    return lettersOrHyphens;
}

bool isAddressPart(QStringView part)
{
    if (part.isEmpty() || part.size() > kLongestAddressPart)
        return false;
    for (QChar c : part) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Up to three ASCII digits with a value of at most 255. Leading zeros such as "010" are
    // accepted.
    return part.toInt() <= kLargestAddressPart;
}

} // namespace

Where::Where(IXMLElement* element, const QString& childName, const QString& attribute)
    : element_(element), childName_(childName), attribute_(attribute)
{}

Where Where::Attribute(IXMLElement* element, const QString& attribute)
{
    return Where(element, QString(), attribute);
}

Where Where::Value(IXMLElement* parent, const QString& childName)
{
    return Where(parent, childName, DeviceFile::Name::Result);
}

// With no child name, the attribute belongs to the element itself, which is returned as held.
IXMLElement* Where::Element() const
{
    // The search finds the element the reader's own search found, and leaves the cursor alike.
    if (!element_ || childName_.isEmpty())
        return element_;
    return element_->FindChild(childName_);
}

qint32 Int(const Where& where, const QString& text)
{
    NumberTaken taken;
    const qint32 value = ParseLeadingInt(text, &taken);
    return Said(where, text, taken, value, QString::number(value));
}

qint64 Int64(const Where& where, const QString& text)
{
    NumberTaken taken;
    const qint64 value = ParseLeadingInt64(text, &taken);
    return Said(where, text, taken, value, QString::number(value));
}

quint32 Unsigned(const Where& where, const QString& text, int base)
{
    NumberTaken taken;
    const quint32 value = ParseULongText(text, base, &taken);
    // wcstoul saturates only past 32 bits, so the negative check adds what it cannot report.
    taken.beyondRange = taken.beyondRange || isNegative(text, value);
    return Said(where, text, taken, value, QString::number(value));
}

quint32 IntAsUnsigned(const Where& where, const QString& text)
{
    NumberTaken taken;
    const qint32 value = ParseLeadingInt(text, &taken);
    // Example: "-5" is kept as 4294967291 and named with that value as beyond range.
    const quint32 kept = static_cast<quint32>(value);
    taken.beyondRange = taken.beyondRange || value < 0;
    return Said(where, text, taken, kept, QString::number(kept));
}

qint32 IntInRange(const Where& where, const QString& text, qint32 minimum, qint32 maximum, qint32 fallback)
{
    return InRange<qint32>(where, text, minimum, maximum, fallback, LeadingInt, Int);
}

quint32 UnsignedInRange(const Where& where, const QString& text, quint32 minimum, quint32 maximum, quint32 fallback)
{
    return InRange<quint32>(where, text, minimum, maximum, fallback, DecimalUnsigned, UnsignedDecimal);
}

double Real(const Where& where, const QString& text)
{
    NumberTaken taken;
    const double value = ParseLeadingDouble(text, &taken);
    return Said(where, text, taken, value, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

float Real32(const Where& where, const QString& text)
{
    NumberTaken taken;
    const float value = ParseLeadingFloat(text, &taken);
    return Said(where, text, taken, value, FloatToString(value));
}

double FixedRealInRange(const Where& where, const QString& text, int decimals, double minimum, double maximum,
                        double fallback)
{
    const auto written = [decimals](double value) { return QString::number(value, 'f', decimals); };
    NumberTaken taken;
    const double read = ParseLeadingDouble(text, &taken);
    // Rounding goes through the text a save would write. Example with 2 decimals: "9.999" formats
    // as "10.00", giving 10.0, which a maximum of 10 keeps.
    const double rounded = written(read).toDouble();
    if (rounded < minimum || rounded > maximum) {
        if (!isWrittenUnset(text))
            PassedOver::Replaced(where.Element(), where.AttributeName(), text, written(minimum), written(maximum),
                                 written(fallback));
        return fallback;
    }
    // Example: "-0.001" rounds to "-0.00", which is -0.0. That compares equal to 0.0, so plain 0.0
    // is kept.
    const double kept = rounded == 0.0 ? 0.0 : rounded; // never a negative zero
    // The partial-read notice names the value in the same fixed form the file writes.
    return Said(where, text, taken, kept, written(kept));
}

qint8 Int8(const Where& where, const QString& text)
{
    NumberTaken taken;
    const qint32 value = ParseLeadingInt(text, &taken);
    return Cut<qint8>(where, text, taken, value);
}

qint16 Int16(const Where& where, const QString& text)
{
    NumberTaken taken;
    const qint32 value = ParseLeadingInt(text, &taken);
    return Cut<qint16>(where, text, taken, value);
}

quint8 Unsigned8(const Where& where, const QString& text)
{
    NumberTaken taken;
    const quint32 value = ParseULongText(text, kDecimal, &taken);
    return Cut<quint8>(where, text, taken, value);
}

quint16 Unsigned16(const Where& where, const QString& text)
{
    NumberTaken taken;
    const quint32 value = ParseULongText(text, kDecimal, &taken);
    return Cut<quint16>(where, text, taken, value);
}

namespace {

bool isAddress(const QString& text)
{
    // Splitting on '.' makes "1.2.3" three parts and "1.2.3.4." five parts (the last one empty),
    // so both fail the count of four.
    const QStringList parts = text.split(u'.');
    bool address = parts.size() == kAddressParts;
    for (const QString& part : parts)
        address = address && isAddressPart(part);
    return address;
}

} // namespace

void CheckAddress(const Where& where, const QString& text)
{
    // Empty text means an unset address and is never named.
    if (!text.isEmpty() && !isAddress(text))
        PassedOver::NoAddress(where.Element(), where.AttributeName(), text);
}

void CheckAddressOrHostName(const Where& where, const QString& text)
{
    // Text is named only when it is neither a dotted address nor a host name.
    if (!text.isEmpty() && !isAddress(text) && !isHostName(text))
        PassedOver::NoAddressOrHostName(where.Element(), where.AttributeName(), text);
}

} // namespace FileNumber
