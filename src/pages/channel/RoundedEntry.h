#pragma once
// A number typed with more decimals than its field keeps is rounded to them, and the field says so
// at once (a notice below it), so the value stored is never another than the one shown without a
// word. Trailing zeros dropped are no change of value and go without a notice.
//
//   const double frequency = ParseLeadingDouble(RoundTypedEntry(page, kEditFrequency, 2));

#include <QString>

class DialogControls;

// Language-pack string: typed text, the text it was rounded to.
inline constexpr unsigned kStringRoundedEntry = 9653;

// Rounds the edit's text to the decimals, shows the rounded text in it and answers it.
QString RoundTypedEntry(DialogControls& page, int editId, int decimals);
