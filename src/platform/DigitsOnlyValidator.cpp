#include "DigitsOnlyValidator.h"

#include "InputNotice.h"
#include "LanguagePack.h"

#include <QLineEdit>

#include <algorithm>

DigitsOnlyValidator::DigitsOnlyValidator(QLineEdit& edit) : QValidator(&edit), edit_(edit)
{}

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
