#include "TypedNumberForm.h"

#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "TextFormat.h"
#include "Validation.h"

namespace TypedNumberForm {

namespace {

// The analog pages' decimal rule with room for any decimals: a field that keeps fewer rounds
// the rest and says so (RoundTypedEntry).
constexpr int kAnyDecimals = 64;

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

bool Check(const QString& label, const QString& text, Kind kind)
{
    const QString refusal = Refusal(label, text, kind);
    if (refusal.isEmpty())
        return true;
    ShowMessageBox(refusal, MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace TypedNumberForm
