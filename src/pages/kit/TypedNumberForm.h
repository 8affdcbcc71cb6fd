#pragma once
// The one form a number is typed in: the form the program writes it in, an optional "-" in front,
// the digits 0-9 and, for a real, a "." before its decimals ("-12.5"; blanks around it are
// allowed). A text that is not whole in it (a decimal comma, digits of another script, a second
// sign, letters) is refused with a message that names the form, never read as its leading part:
// what the field shows is what is stored. An empty field is no entry; each field's own rule
// answers it.
//
//   if (!TypedNumberForm::Check(label, itemText(kEditOffset), TypedNumberForm::Kind::Real, control(kEditOffset)))
//       return false;
//
// A real field that keeps a fixed number of decimals within limits (the analog pages) refuses a
// text in no number's form by the form, and one in the form by its limits (string 611):
//
//   report.Add(TypedNumberForm::RealRefusal(label, text, {0.0, 4.0, 3}), edit);

#include <QString>

class QWidget;

#include <optional>

namespace TypedNumberForm {

enum class Kind { Whole, Real };

// Language-pack strings: label, the text typed.
inline constexpr unsigned kStringNotWhole = 9666;
inline constexpr unsigned kStringNotReal = 9667;

// The text (blanks around it aside) is a number of the kind in the form; the empty text is not.
bool IsInForm(const QString& text, Kind kind);
// The message naming the form; empty when the text is in it or empty.
QString Refusal(const QString& label, const QString& text, Kind kind);
// Shows the refusal in a message box, then gives the keys back to the field; false when there
// was one.
bool Check(const QString& label, const QString& text, Kind kind, QWidget* field);
// As Check, and an empty text (blanks alone) is refused as no entry (61550), never taken as 0.
bool CheckGiven(const QString& label, const QString& text, Kind kind, QWidget* field);

// A real field's limits: its range, ends included, and the most decimals it takes.
struct RealLimits {
    double minimum = 0.0;
    double maximum = 0.0;
    int decimals = 0;
};
// The value of a text in the real form ("-0" and "-0.000" are 0); nullopt for any other text, the
// empty one included.
std::optional<double> RealValue(const QString& text);
// The value when the text is in the form, within the limits and has no more decimals than they
// allow; nullopt otherwise.
std::optional<double> RealWithin(const QString& text, const RealLimits& limits);
// Why the text is not taken: the form (9667) when it is in no real's form, else the limits
// (string 611: label, minimum, maximum), the empty text included. Empty when it is taken.
QString RealRefusal(const QString& label, const QString& text, const RealLimits& limits);

} // namespace TypedNumberForm
