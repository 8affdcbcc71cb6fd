#pragma once

#include <QStyledItemDelegate>

// Paints an item view's cells as the style does, but lays out a cell's text once. The style lays
// out each cell's text three times (its size, its elision, its drawing); on a list of short
// texts that shaping is most of a repaint. A cell this path cannot paint exactly as the style
// does (wrapped, elided or several lines of text, an editor open) goes to the style.
// A cell's tool tip shows its text as typed, never as markup.
class OneLineCellDelegate : public QStyledItemDelegate {
public:
    explicit OneLineCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    bool paintOneLine(QPainter& painter, QStyleOptionViewItem& option) const;
};
