#pragma once
// The rule of a field that takes digits only: a keystroke, a paste or a drop that would put
// anything else into it is refused whole, and the field says so in a balloon (InputNotice), so the
// user never sees another number than the one typed without being told.
//
//   DigitsOnlyValidator::Set(*edit, true);   // a combo box: its line edit

#include <QValidator>

class QLineEdit;

class DigitsOnlyValidator : public QValidator {
    Q_OBJECT
public:
    // Language-pack string: the notice of a refused input.
    static constexpr unsigned kStringOnlyNumber = 9994;

    // Makes the edit take digits only, or anything again.
    static void Set(QLineEdit& edit, bool digitsOnly);
    static bool IsSet(const QLineEdit& edit);
    // The text holds nothing but the digits 0-9 (the empty text too).
    static bool IsDigits(const QString& text);

    State validate(QString& input, int& pos) const override;

private:
    explicit DigitsOnlyValidator(QLineEdit& edit);

    QLineEdit& edit_;
};
