/*
 * Rounds an edit's text to a number of decimals and writes the result back. A notice with the
 * trimmed typed text appears under the edit only when the parsed value changed.
 */
#include "RoundedEntry.h"

#include "DialogControls.h"
#include "InputNotice.h"
#include "TextConversion.h"
#include "TextFormat.h"

QString RoundTypedEntry(DialogControls& page, int editId, int decimals)
{
    const QString typed = page.itemText(editId);
    const QString rounded = RoundDecimalText(typed, decimals);
    page.setItemText(editId, rounded);
    QWidget* field = page.control(editId);
    if (field && ParseLeadingDouble(typed) != ParseLeadingDouble(rounded))
        InputNotice::Show(*field, FormatLangString(kStringRoundedEntry, typed.trimmed(), rounded));
    return rounded;
}
