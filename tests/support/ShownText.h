#pragma once
// What a user reads in a label or tool tip: its characters when it shows plain text, what its
// markup comes to when it reads the text as rich text. A word from outside is shown as typed
// only when this gives the word back.

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QWidget>

inline bool ReadsAsMarkup(const QLabel& label)
{
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

inline QString ShownLabelText(const QLabel& label)
{
    return ReadsAsMarkup(label) ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
}

// The tool tip on the screen; nullptr when none is shown.
inline QLabel* ShownToolTip()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("QTipLabel") && window->isVisible())
            return qobject_cast<QLabel*>(window);
    }
    return nullptr;
}

// Rests the mouse on the cell, as a user would to read its tool tip, and returns the tip then
// shown; nullptr when none.
inline QLabel* HoverToolTip(QAbstractItemView& view, const QModelIndex& index)
{
    const QRect cell = view.visualRect(index);
    QHelpEvent hover(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(view.viewport(), &hover);
    return ShownToolTip();
}

// The text of the tool tip on the screen, its wrapped lines read as one; empty when none is shown.
inline QString ShownToolTipText()
{
    const QLabel* tip = ShownToolTip();
    return tip ? ShownLabelText(*tip).replace(u'\n', u' ').simplified() : QString();
}

// Rests the mouse at the point of the widget, as a user would to read a tip, and returns the text
// of the tip then shown.
inline QString HoverToolTipText(QWidget& widget, const QPoint& at)
{
    QHelpEvent hover(QEvent::ToolTip, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &hover);
    return ShownToolTipText();
}
