#include "PlainText.h"

#include <QRect>
#include <QTextDocument>
#include <QToolTip>

QString PlainToolTipText(const QString& text)
{
    // QToolTip guesses the format from the text: escaped and wrapped in a paragraph, it is always
    // rich text whose only content is the characters themselves, and long tips wrap.
    return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void ShowPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& area)
{
    QToolTip::showText(globalPos, PlainToolTipText(text), widget, area);
}
