#include "ShownCellText.h"

QString ShownCellText(const QString& text)
{
    return text.size() <= kMaxShownCellLength ? text : text.left(kMaxShownCellLength);
}
