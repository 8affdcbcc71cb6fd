/*
 * Builds the value ranges for DNP3 deadbands and checks typed text against them. AnalogRange and
 * CounterRange produce a Range, marked known only when there is something to compare with, and
 * float when the tag's type code is a float code. The *RangeText functions render a range for
 * display. CheckValue returns an empty string for an accepted value, or else a message line.
 * AnalogText and StoreAnalogValue move a point's deadband between text and the float or integer
 * field, choosing the field by range.isFloat.
 */
#include "Dnp3Deadband.h"

#include "CDataCenter.h"
#include "TagRecord.h"
#include "TextFormat.h"
#include "Validation.h"

#include <charconv>
#include <cmath>

namespace Dnp3Deadband {

namespace {

// Either of these two type codes makes a tag a float tag.
constexpr int kFloatCode = 3;
constexpr int kFloatCodeAlias = 12;
const QString kValueLabel = QStringLiteral("Value");
const QString kIntegerLine = QStringLiteral("%s Range: %I64d-%I64d.");
// These are printf-style patterns filled by FormatText; the error lines end in CRLF so several can
// be joined into one report.
const QString kFloatLine = QStringLiteral("%s Range: %.1f-%.1f.");
const QString kPercentText = QStringLiteral("%I64d~%I64d %%");
const QString kIntegerText = QStringLiteral("%I64d~%I64d");
const QString kFloatText = QStringLiteral("%.1f~%.1f");
const QString kCounterText = QStringLiteral("%s~%s");
const QString kLineEnd = QStringLiteral("\r\n");

// The shortest text that reads back as the same float, with one decimal kept on a whole number
// ("4.0"): a rounded text would be written back by an unedited Apply.
QString floatText(float value)
{
    char buffer[64];
    // Fixed notation without a precision gives the shortest digits that read back as the same
    // float. On failure, QString::number is used instead.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return QString::number(double(value));
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    // For example, 4.0f gives "4" and becomes "4.0", while 0.1f stays "0.1". The isfinite check
    // keeps ".0" from being added to infinity or NaN text.
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

Range integerRange(qint64 minimum, qint64 maximum)
{
    Range range;
    range.known = true;
    range.minimum = minimum;
    range.maximum = maximum;
    return range;
}

} // namespace

bool IsFloatTag(const TagRecord& tag)
{
    return tag.DataTypeCode == kFloatCode || tag.DataTypeCode == kFloatCodeAlias;
}

Range AnalogRange(const CDataCenter& model, const TagRecord* tag, int deviationType)
{
    // Percentage deviation uses a fixed range whatever the tag.
    if (deviationType == kPercentage)
        return integerRange(kPercentMinimum, kPercentMaximum);
    Range range;
    // Without a tag the result is an unknown integer range, so CheckValue only checks that the
    // text parses as an integer.
    if (!tag)
        return range;
    // An empty range (a definition whose limits were never set) is no range to check against.
    if (IsFloatTag(*tag)) {
        range.isFloat = true;
        // A range counts as known only when the getter returns nonzero and the minimum is below
        // the maximum; limits of 0 and 0 leave it unknown.
        range.known = model.GetTagFloatRange(*tag, range.floatMinimum, range.floatMaximum) != 0 &&
                      range.floatMinimum < range.floatMaximum;
    } else {
        range.known =
            model.GetTagIntegerRange(*tag, range.minimum, range.maximum) != 0 && range.minimum < range.maximum;
    }
    return range;
}

Range CounterRange(const TagRecord* tag)
{
    return tag ? integerRange(kChangeMinimum, kChangeMaximum) : Range{};
}

QString AnalogRangeText(const Range& range, int deviationType)
{
    if (!range.known)
        return {};
    if (range.isFloat)
        return FormatText(kFloatText, {double(range.floatMinimum), double(range.floatMaximum)});
    return FormatText(deviationType == kPercentage ? kPercentText : kIntegerText, {range.minimum, range.maximum});
}

QString CounterRangeText(const Range& range)
{
    // The displayed text is fixed and does not read the range's own bounds.
    return range.known ? FormatText(kCounterText, {QStringLiteral("1"), QStringLiteral("4,294,967,295")}) : QString();
}

QString CheckValue(const Range& range, const QString& text)
{
    bool ok = false;
    // With an unknown range only the parse is checked, as a float or an integer according to
    // isFloat.
    if (!range.known) { // nothing to compare with, but the value must still be of the tag's kind
        if (range.isFloat)
            text.trimmed().toDouble(&ok);
        else
            text.trimmed().toLongLong(&ok);
        return ok ? QString() : FormatInvalidItemLine(kValueLabel);
    }
    if (range.isFloat) {
        const double value = text.trimmed().toDouble(&ok);
        // The text is parsed as a double and compared against the float bounds, both inclusive.
        if (ok && value >= range.floatMinimum && value <= range.floatMaximum)
            return {};
        return FormatText(kFloatLine, {kValueLabel, double(range.floatMinimum), double(range.floatMaximum)}) + kLineEnd;
    }
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (ok && value >= range.minimum && value <= range.maximum)
        return {};
    return FormatText(kIntegerLine, {kValueLabel, range.minimum, range.maximum}) + kLineEnd;
}

QString AnalogText(const DNP3_POINT_SETTINGS& point, const Range& range)
{
    return range.isFloat ? floatText(point.DeadbandFloat) : QString::number(point.DeadbandInteger);
}

void StoreAnalogValue(DNP3_POINT_SETTINGS& point, const Range& range, const QString& text)
{
    if (range.isFloat) {
        // The unused field is zeroed so only one field holds the deadband; text that does not
        // parse stores 0.
        point.DeadbandFloat = text.trimmed().toFloat();
        point.DeadbandInteger = 0;
    } else {
        point.DeadbandInteger = text.trimmed().toLongLong();
        point.DeadbandFloat = 0.0f;
    }
}

} // namespace Dnp3Deadband
