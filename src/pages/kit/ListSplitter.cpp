#include "ListSplitter.h"

#include "CListCtrlEx.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {

struct Cells {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

Cells cellsOf(QGridLayout& grid, QWidget& widget)
{
    Cells cells;
    const int index = grid.indexOf(&widget);
    if (index >= 0)
        grid.getItemPosition(index, &cells.row, &cells.column, &cells.rowSpan, &cells.columnSpan);
    return cells;
}

// The smallest block of cells that holds both.
Cells joined(const Cells& a, const Cells& b)
{
    const int top = std::min(a.row, b.row);
    const int left = std::min(a.column, b.column);
    const int bottom = std::max(a.row + a.rowSpan, b.row + b.rowSpan);
    const int right = std::max(a.column + a.columnSpan, b.column + b.columnSpan);
    return {top, left, bottom - top, right - left};
}

// A fit measures this many of the key column's texts, the longest by characters: measuring every
// row would cost a text layout per row on each fill.
constexpr qsizetype kMeasuredTexts = 16;

int frameWidths(const QAbstractScrollArea& view)
{
    return 2 * view.frameWidth();
}

} // namespace

ListSplitter* ListSplitter::Join(QWidget& page, QAbstractItemView& side, CListCtrlEx& list, int keyColumn)
{
    auto* grid = qobject_cast<QGridLayout*>(page.layout());
    return grid ? new ListSplitter(*grid, side, list, keyColumn) : nullptr;
}

ListSplitter::ListSplitter(QGridLayout& grid, QAbstractItemView& side, CListCtrlEx& list, int keyColumn)
    : QSplitter(Qt::Horizontal, grid.parentWidget()), side_(side), list_(list), keyColumn_(keyColumn),
      keyColumnMinimum_(list.GetColumnWidth(keyColumn))
{
    const Cells cells = joined(cellsOf(grid, side), cellsOf(grid, list));
    grid.removeWidget(&side);
    grid.removeWidget(&list);
    addWidget(&side);
    addWidget(&list);
    setChildrenCollapsible(false);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    grid.addWidget(this, cells.row, cells.column, cells.rowSpan, cells.columnSpan);
    connect(this, &QSplitter::splitterMoved, this, [this] { userMoved_ = true; });
}

int ListSplitter::ListWidthNeeded() const
{
    const QHeaderView& header = *list_.horizontalHeader();
    return header.length() + frameWidths(list_) + list_.verticalScrollBar()->sizeHint().width();
}

int ListSplitter::SideWidthNeeded() const
{
    const int items = side_.sizeHintForColumn(0) + frameWidths(side_);
    return std::max(side_.minimumWidth(), items);
}

int ListSplitter::KeyColumnWidthNeeded() const
{
    int texts = 0;
    for (int row : list_.LongestTextRows(keyColumn_, kMeasuredTexts))
        texts = std::max(texts, list_.sizeHintForIndex(list_.model()->index(row, keyColumn_)).width());
    if (list_.showGrid() && texts > 0)
        ++texts; // the grid line takes a pixel of the cell, as the view's own fit counts it
    const QHeaderView& header = *list_.horizontalHeader();
    return std::max({texts, header.minimumSectionSize(), header.sectionSizeHint(keyColumn_), keyColumnMinimum_});
}

void ListSplitter::fitKeyColumn()
{
    if (list_.IsColumnShown(keyColumn_))
        list_.SetColumnWidth(keyColumn_, KeyColumnWidthNeeded());
}

void ListSplitter::FitToContents()
{
    fitKeyColumn();
    const int room = width() - handleWidth();
    if (userMoved_ || room <= 0)
        return;
    const int list = std::min(ListWidthNeeded(), std::max(room - SideWidthNeeded(), room / 2));
    setSizes({room - list, list});
}
