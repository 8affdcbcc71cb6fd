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
