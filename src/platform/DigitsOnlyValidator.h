#pragma once
// The rule of a field that takes digits only: a keystroke, a paste or a drop that would put
// anything else into it, or more digits than the field holds, is refused whole, and the field
// says so in a balloon (InputNotice), so the user never sees another number than the one typed
// without being told. A pasted or dropped number loses the blanks and line ends around it (a
// copied table cell carries them).
//
//   DigitsOnlyValidator::Set(*edit, true);   // a combo box: its line edit

#include "EditEntryGate.h"

#include <QValidator>

class QLineEdit;

class DigitsOnlyValidator : public QValidator {
    Q_OBJECT
public:
    // Language-pack strings: the notices of a refused input.
    static constexpr unsigned kStringOnlyNumber = 9994;
    static constexpr unsigned kStringTooManyDigits = 9995;

    // Makes the edit take digits only, or anything again.
    static void Set(QLineEdit& edit, bool digitsOnly);
    static bool IsSet(const QLineEdit& edit);
    // The text holds nothing but the digits 0-9 (the empty text too).
    static bool IsDigits(const QString& text);

    State validate(QString& input, int& pos) const override;

private:
    explicit DigitsOnlyValidator(QLineEdit& edit);

    // Why the field refuses the entry; empty when it takes it. The edit cuts what goes past its
    // length limit before the validator sees it: entries are weighed before the edit takes them.
    QString refusal(const QString& entry, EditEntryGate::Place place) const;

    QLineEdit& edit_;
};
