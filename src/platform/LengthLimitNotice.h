#pragma once
// The length limit of a text field spoken: a key, a paste or a drop that would put more characters
// into a line edit than its limit (maxLength below Qt's default) is refused whole with a notice at
// the field, instead of being cut by the edit without a word. Digits-only fields have their own
// rule (DigitsOnlyValidator). The limit is read when the entry comes, so a page may set it later.
//
//   LengthLimitNotice::Watch(*widget);   // an edit, or an editable combo box's edit

#include <QString>

class QLineEdit;
class QWidget;

class LengthLimitNotice {
public:
    // Language-pack string: the notice of an entry past the limit.
    static constexpr unsigned kStringTooManyCharacters = 9651;

    // Watches the widget's line edit (the widget itself, or an editable combo box's); others are
    // passed over.
    static void Watch(QWidget& widget);
    // The edit has a limit of its own (Qt's default is none).
    static bool IsLimited(const QLineEdit& edit);
};
