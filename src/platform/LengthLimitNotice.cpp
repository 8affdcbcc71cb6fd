#include "LengthLimitNotice.h"

#include "DigitsOnlyValidator.h"
#include "EditEntryGate.h"
#include "TextFormat.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// QLineEdit's limit when none is set.
constexpr int kNoLimit = 32767;

QLineEdit* lineEditOf(QWidget& widget)
{
    // An editable combo box gives its line edit. A non-editable one gives null, so Watch passes it
    // over.
    if (auto* combo = qobject_cast<QComboBox*>(&widget))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(&widget);
}

} // namespace

void LengthLimitNotice::Watch(QWidget& widget)
{
    QLineEdit* edit = lineEditOf(widget);
    if (!edit)
        return;
    // Attaches a gate that applies only while the edit has a limit of its own and no
    // DigitsOnlyValidator. The limit is read again at each entry.
    new EditEntryGate(*edit, {[edit] { return IsLimited(*edit) && !DigitsOnlyValidator::IsSet(*edit); },
                              [edit](const QString& entry, EditEntryGate::Place place) {
                                  // Example: limit 10 and 8 characters already there. A paste of 3
                                  // gives 11, which is past the limit, so the notice carries the
                                  // limit 10.
                                  return EditEntryGate::TextWith(*edit, entry, place).size() > edit->maxLength()
                                             ? FormatLangString(kStringTooManyCharacters, edit->maxLength())
                                             : QString();
                              },
                              nullptr});
}

bool LengthLimitNotice::IsLimited(const QLineEdit& edit)
{
    return edit.maxLength() < kNoLimit;
}
