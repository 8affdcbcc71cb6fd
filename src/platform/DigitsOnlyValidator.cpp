#include "DigitsOnlyValidator.h"

#include "InputNotice.h"
#include "LanguagePack.h"
#include "TextFormat.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// A number copied from a table or a text comes with blanks or a line end around it; only blanks
// stay blanks (and are refused as such).
QString withoutSurroundingBlanks(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? text : trimmed;
}

} // namespace

DigitsOnlyValidator::DigitsOnlyValidator(QLineEdit& edit) : QValidator(&edit), edit_(edit)
{
    new EditEntryGate(edit, {[this] { return edit_.validator() == this; },
                             [this](const QString& entry, EditEntryGate::Place place) { return refusal(entry, place); },
                             withoutSurroundingBlanks});
}

void DigitsOnlyValidator::Set(QLineEdit& edit, bool digitsOnly)
{
    auto* rule = edit.findChild<DigitsOnlyValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (digitsOnly && !rule)
        rule = new DigitsOnlyValidator(edit);
    edit.setValidator(digitsOnly ? rule : nullptr);
}

bool DigitsOnlyValidator::IsSet(const QLineEdit& edit)
{
    return qobject_cast<const DigitsOnlyValidator*>(edit.validator()) != nullptr;
}

bool DigitsOnlyValidator::IsDigits(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The edit asks on every change, also when code sets its text: only a change while the user works
// in the field (it has the focus) is the user's, and only that one hears why it was refused.
QValidator::State DigitsOnlyValidator::validate(QString& input, int& /*pos*/) const
{
    if (IsDigits(input))
        return Acceptable;
    if (edit_.hasFocus())
        InputNotice::Show(edit_, LoadLangString(kStringOnlyNumber));
    return Invalid;
}

QString DigitsOnlyValidator::refusal(const QString& entry, EditEntryGate::Place place) const
{
    if (!IsDigits(entry))
        return LoadLangString(kStringOnlyNumber);
    if (EditEntryGate::TextWith(edit_, entry, place).size() > edit_.maxLength())
        return FormatLangString(kStringTooManyDigits, edit_.maxLength());
    return {};
}
