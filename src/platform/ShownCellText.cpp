/*
 * Cuts text to kMaxShownCellLength characters; a list cell also gets its direction controls shown.
 */
#include "ShownCellText.h"

#include "OutsideWord.h"

QString ShownCellText(const QString& text)
{
    return text.size() <= kMaxShownCellLength ? text : text.left(kMaxShownCellLength);
}

QString ShownListCellText(const QString& text)
{
    return WithDirectionControlsShown(ShownCellText(text));
}
