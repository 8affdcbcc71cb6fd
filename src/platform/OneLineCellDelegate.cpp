/*
 * paint either takes a fast path or hands the cell to QStyledItemDelegate. For a plain cell it
 * clears the option's text so the style draws the rest of the cell without measuring text. It then
 * lays the text out once in a cached QTextLayout inside the style's text rectangle and draws it
 * itself. Text that needs a second line or more width than the rectangle falls back to the style.
 * Tool tips go to ShowPlainToolTip with the index's tool-tip text.
 */
#include "OneLineCellDelegate.h"

#include "PlainText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

QStyle& styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? *option.widget->style() : *QApplication::style();
}

// The cells whose text rectangle does not depend on the text: the style then places the text
// in the whole cell, less its check box and icon.
bool IsPlainCell(const QStyleOptionViewItem& option)
{
    // An empty text gains nothing from the fast path, so it too goes to the style.
    return option.showDecorationSelected && !(option.features & QStyleOptionViewItem::WrapText) &&
           !(option.state & QStyle::State_Editing) && !option.text.isEmpty();
}

QColor TextColor(const QStyleOptionViewItem& option)
{
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    // Example: an enabled cell in a window without focus uses the Inactive group; a disabled cell
    // uses Disabled whatever its window.
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    return option.palette.color(group, option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                            : QPalette::Text);
}

QTextOption TextOption(const QStyleOptionViewItem& option)
{
    QTextOption textOption;
    // With ManualWrap the line never breaks at the width. Only a line separator starts a second
    // line, and a text that is too long shows as a natural width past the line width.
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    return textOption;
}

// Lays the text out on one line of the width; false when it takes more lines or more width.
bool LayOutOneLine(QTextLayout& layout, int width)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    // A second valid line means the text held a line separator.
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    // Example: width 100 and natural width 104 give false, and the style then elides the text.
    return oneLine && line.naturalTextWidth() <= width;
}

} // namespace

OneLineCellDelegate::OneLineCellDelegate(QObject* parent) : QStyledItemDelegate(parent)
{}

void OneLineCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The fallback gets the untouched option, because QStyledItemDelegate::paint runs
    // initStyleOption itself; the cleared text of the copy never reaches it.
    if (!IsPlainCell(cell) || !paintOneLine(*painter, cell))
        QStyledItemDelegate::paint(painter, option, index);
}

bool OneLineCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index)
{
    // Help events other than tool tips, such as What's This, keep the base behaviour.
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString();
    ShowPlainToolTip(event->globalPos(), tip, view->viewport(), option.rect);
    // An empty tip leaves the event ignored and returns false.
    event->setAccepted(!tip.isEmpty());
    return event->isAccepted();
}

bool OneLineCellDelegate::paintOneLine(QPainter& painter, QStyleOptionViewItem& option) const
{
    const QString text = option.text;
    option.text.clear(); // the style draws the rest of the cell without measuring the text
    QStyle& style = styleOf(option);
    // The margin of the focus frame plus one pixel on each side matches the horizontal inset Qt's
    // item-view styles keep inside the text rectangle.
    const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect textRect =
        style.subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget).adjusted(margin, 0, -margin, 0);
    QTextLayout layout(text, option.font);
    layout.setCacheEnabled(true); // draws the glyphs shaped for the measure
    layout.setTextOption(TextOption(option));
    // Nothing has been drawn yet, so on false the painter is untouched for the style's own paint.
    if (!LayOutOneLine(layout, textRect.width()))
        return false;
    // The style draws the cell with no text: background, selection, check box, icon and focus.
    style.drawControl(QStyle::CE_ItemViewItem, &option, &painter, option.widget);
    // Only the vertical place is taken from the aligned rectangle. The horizontal alignment is
    // already in the layout's text option, so x stays at the rectangle's left.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
                                             layout.boundingRect().size().toSize(), textRect);
    painter.save();
    // The clip keeps glyphs that overhang their advance inside the cell.
    painter.setClipRect(option.rect);
    painter.setPen(TextColor(option));
    layout.draw(&painter, QPointF(textRect.x(), placed.top()));
    painter.restore();
    return true;
}
