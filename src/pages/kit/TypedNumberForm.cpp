/*
 * Checks typed numbers against the one written form, using IsValidDecimal with zero decimals for
 * whole numbers and a wide cap for reals. It then builds refusal messages from language-pack
 * strings. Refusal lets blank text pass, Check and CheckGiven show any refusal at the field, and
 * RealWithin adds range and decimal limits on top of RealValue.
 */
#include "TypedNumberForm.h"

#include "LanguagePack.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "Validation.h"
#include "ValidationReport.h"

namespace TypedNumberForm {

namespace {

// The analog pages' decimal rule with room for any decimals: a field that keeps fewer rounds
// the rest and says so (RoundTypedEntry).
constexpr int kAnyDecimals = 64;

int decimalsOf(const QString& text)
{
    const QString number = text.trimmed();
    const qsizetype point = number.indexOf(u'.');
    // Counts the characters after the first '.': " -12.50 " trims to "-12.50", the point sits at 3
    // of 6, giving 2.
    return point < 0 ? 0 : int(number.size() - point - 1);
}

} // namespace

bool IsInForm(const QString& text, Kind kind)
{
    return IsValidDecimal(text.trimmed(), kind == Kind::Real ? kAnyDecimals : 0);
}

QString Refusal(const QString& label, const QString& text, Kind kind)
{
    if (text.trimmed().isEmpty() || IsInForm(text, kind))
        return {};
    return FormatLangString(kind == Kind::Real ? kStringNotReal : kStringNotWhole, label, text.trimmed());
}

bool Check(const QString& label, const QString& text, Kind kind, QWidget* field)
{
    const QString refusal = Refusal(label, text, kind);
    if (refusal.isEmpty())
        return true;
    ShowFieldRefusal(refusal, field);
    return false;
}

bool CheckGiven(const QString& label, const QString& text, Kind kind, QWidget* field)
{
    if (!text.trimmed().isEmpty())
        return Check(label, text, kind, field);
    ShowFieldRefusal(FormatNoEntryLine(label), field);
    return false;
}

std::optional<double> RealValue(const QString& text)
{
    if (!IsInForm(text, Kind::Real))
        return std::nullopt;
    const double value = ParseLeadingDouble(text.trimmed());
    // "-0" is typed zero; a stored -0.0 would be written "-0.000".
    return value == 0.0 ? 0.0 : value;
}

std::optional<double> RealWithin(const QString& text, const RealLimits& limits)
{
    const std::optional<double> value = RealValue(text);
    // Decimals are counted in the text, not the value, so "1.2500" is refused when the limit is 3
    // decimals.
    if (!value || decimalsOf(text) > limits.decimals || *value < limits.minimum || *value > limits.maximum)
        return std::nullopt;
    return value;
}

QString RealRefusal(const QString& label, const QString& text, const RealLimits& limits)
{
    if (RealWithin(text, limits))
        return {};
    const QString formRefusal = Refusal(label, text, Kind::Real);
    // The form refusal comes first, so an ill-formed text never gets the range message; empty text
    // does, since Refusal lets it pass.
    return !formRefusal.isEmpty() ? formRefusal
                                  : FormatLangString(kStringDecimalRangeError, label, limits.minimum, limits.maximum);
}

} // namespace TypedNumberForm
