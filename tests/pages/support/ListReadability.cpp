/*
 * Walks every visible list in the window and adds one line for a header longer than the list's
 * viewport, meaning sideways scrolling, and one for each shown column narrower than its header's
 * size hint, meaning a cut title. Hidden lists and hidden columns are never reported.
 */
#include "ListReadability.h"

#include "CListCtrlEx.h"

#include <QHeaderView>

QStringList UnreadableLists(const QWidget& window)
{
    QStringList found;
    for (const CListCtrlEx* list : window.findChildren<CListCtrlEx*>()) {
        if (!list->isVisible())
            continue;
        const QHeaderView& header = *list->horizontalHeader();
        const QString name = list->objectName();
        // length() is the sum of all section sizes along the header.
        if (header.length() > list->viewport()->width())
            found << QStringLiteral("list %1 scrolls sideways: %2 > %3")
                         .arg(name)
                         .arg(header.length())
                         .arg(list->viewport()->width());
        for (int column = 0; column < header.count(); ++column) {
            if (!header.isSectionHidden(column) && header.sectionSize(column) < header.sectionSizeHint(column))
                found << QStringLiteral("list %1 cuts the title \"%2\": %3 < %4")
                             .arg(name, list->GetColumnTitle(column))
                             .arg(header.sectionSize(column))
                             .arg(header.sectionSizeHint(column));
        }
    }
    return found;
}
