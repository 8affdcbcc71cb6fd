/*
 * Puts a side view and a list of a page's grid into a horizontal splitter in the block of cells
 * they held, then fits columns and panes to contents. FitToContents measures the key column from
 * its longest texts, gives each column a wanted width to FitColumnsToWidth, and sizes the two
 * panes until a drag sets userMoved_. Wanted widths start as the columns' widths at construction
 * and SetWantedColumnWidth changes them.
 */
#include "ListSplitter.h"

#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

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
    // A widget not in the grid keeps the default: row 0, column 0, one cell.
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
    // Spans are end minus start: (row 1, column 0, 1x1) and (row 1, column 2, 2 rows, 1 column)
    // join to row 1, column 0, 2 rows and 3 columns.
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
    // Neither pane can be dragged to nothing; extra width goes to the list, none to the side.
    setChildrenCollapsible(false);
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
    grid.addWidget(this, cells.row, cells.column, cells.rowSpan, cells.columnSpan);
    // Only a handle drag sets this, and from then on FitToContents leaves the pane sizes alone.
    connect(this, &QSplitter::splitterMoved, this, [this] { userMoved_ = true; });
    for (int column = 0; column < list.GetColumnCount(); ++column)
        wantedWidths_.push_back(list.GetColumnWidth(column));
}

void ListSplitter::SetWantedColumnWidth(int column, int width)
{
    if (column >= 0 && column < static_cast<int>(wantedWidths_.size()))
        wantedWidths_[static_cast<size_t>(column)] = width;
}

int ListSplitter::CellWidthNeeded(const QStringList& texts) const
{
    // As the view's cells lay out a text: a focus margin and a pixel on each side, and the grid line.
    const int margins = 2 * (list_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list_) + 1);
    const QFontMetrics metrics(list_.font());
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + margins + (list_.showGrid() ? 1 : 0);
}

int ListSplitter::wantedWidth(int column, int keyWidth) const
{
    if (column == keyColumn_)
        return keyWidth;
    const int made = column < static_cast<int>(wantedWidths_.size()) ? wantedWidths_[static_cast<size_t>(column)] : 0;
    // Raised to the header's size hint so no column is narrower than its title; columns past those
    // present at construction ask only for the hint.
    return std::max(made, list_.horizontalHeader()->sectionSizeHint(column));
}

int ListSplitter::ListWidthNeeded() const
{
    return listWidthFor(KeyColumnWidthNeeded());
}

int ListSplitter::listWidthFor(int keyWidth) const
{
    int columns = 0;
    for (int column = 0; column < list_.GetColumnCount(); ++column)
        if (list_.IsColumnShown(column))
            columns += wantedWidth(column, keyWidth);
    // The vertical scroll bar's width is counted whether it shows or not.
    return columns + frameWidths(list_) + list_.verticalScrollBar()->sizeHint().width();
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
    // With no rows measured, the result rests on the header and the starting width.
    return std::max({texts, header.minimumSectionSize(), header.sectionSizeHint(keyColumn_), keyColumnMinimum_});
}

void ListSplitter::fitColumns(int keyWidth)
{
    std::vector<ColumnWidth> widths;
    for (int column = 0; column < list_.GetColumnCount(); ++column) {
        const int wanted = list_.IsColumnShown(column) ? wantedWidth(column, keyWidth) : 0;
        // The key column's minimum is its wanted width, so it never shrinks below its texts;
        // hidden columns ask for nothing.
        widths.push_back({.pixels = wanted, .minimum = column == keyColumn_ ? wanted : 0});
    }
    if (!widths.empty())
        widths.back().share = 1; // the last column reaches the list's edge
    FitColumnsToWidth(list_, std::move(widths));
}

void ListSplitter::FitToContents()
{
    const int keyWidth = list_.IsColumnShown(keyColumn_) ? KeyColumnWidthNeeded() : 0;
    fitColumns(keyWidth);
    const int room = width() - handleWidth();
    // Columns are fitted on every call, the panes only before a drag and while the splitter has
    // room.
    if (userMoved_ || room <= 0)
        return;
    // Room 600, side needs 250, list wants 400: min(400, max(350, 300)) gives the list 350; if the
    // side needs 400, the list still gets half, 300.
    const int list = std::min(listWidthFor(keyWidth), std::max(room - SideWidthNeeded(), room / 2));
    setSizes({room - list, list});
}
