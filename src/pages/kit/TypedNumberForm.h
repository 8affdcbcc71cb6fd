#pragma once
// The one form a number is typed in: the form the program writes it in, an optional "-" in front,
// the digits 0-9 and, for a real, a "." before its decimals ("-12.5"; blanks around it are
// allowed). A text that is not whole in it (a decimal comma, digits of another script, a second
// sign, letters) is refused with a message that names the form, never read as its leading part:
// what the field shows is what is stored. An empty field is no entry; each field's own rule
// answers it.
//
//   if (!TypedNumberForm::Check(label, itemText(kEditOffset), TypedNumberForm::Kind::Real))
//       return false;

#include <QString>

namespace TypedNumberForm {

enum class Kind { Whole, Real };

// Language-pack strings: label, the text typed.
inline constexpr unsigned kStringNotWhole = 9666;
inline constexpr unsigned kStringNotReal = 9667;

// The text (blanks around it aside) is a number of the kind in the form; the empty text is not.
bool IsInForm(const QString& text, Kind kind);
// The message naming the form; empty when the text is in it or empty.
QString Refusal(const QString& label, const QString& text, Kind kind);
// Shows the refusal in a message box; false when there was one.
bool Check(const QString& label, const QString& text, Kind kind);

} // namespace TypedNumberForm
