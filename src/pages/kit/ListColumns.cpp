/*
 * Sets up list control columns: the numbered layout with a fixed number column and stretching
 * others, a refit of that layout, one tag-name column, and fixed-width columns titled from the
 * language pack.
 */
#include "ListColumns.h"

#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "LanguagePack.h"

#include <QHeaderView>

#include <algorithm>

void InsertNumberedColumns(CListCtrlEx& list, const QStringList& titles)
{
    list.setShowGrid(true);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    // At least one, so a single title never divides by zero; titles {No., Name, Tag} in a
    // 440-pixel viewport start the other two at (440-40)/2 = 200.
    const int others = std::max<int>(1, static_cast<int>(titles.size()) - 1);
    const int width = std::max(0, list.viewport()->width() - kNumberColumnWidth) / others;
    for (int column = 0; column < titles.size(); ++column)
        list.InsertColumn(column, titles[column], column == 0 ? kNumberColumnWidth : width);
    // The list gets its width only once the page is laid out: the other columns share it then.
    for (int column = 1; column < titles.size(); ++column)
        list.horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void FitNumberedColumns(CListCtrlEx& list)
{
    // Column 0 keeps its pixels and every other column takes an equal share; a list with no column
    // still gets the number entry.
    std::vector<ColumnWidth> widths{{.pixels = kNumberColumnWidth}};
    widths.resize(static_cast<size_t>(std::max(1, list.GetColumnCount())), {.share = 1});
    FitColumnsToWidth(list, std::move(widths));
}

void InsertTagNameColumn(CListCtrlEx& list, const QString& title)
{
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.InsertColumn(0, title, list.viewport()->width());
    list.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void InsertNumberedColumns(CListCtrlEx& list, std::span<const unsigned> titleStringIds)
{
    QStringList titles;
    for (unsigned id : titleStringIds)
        titles << LoadLangString(id);
    InsertNumberedColumns(list, titles);
}

void InsertColumns(CListCtrlEx& list, std::span<const unsigned> titleStringIds, std::span<const int> widths)
{
    for (size_t column = 0; column < titleStringIds.size(); ++column) {
        // An empty width list gives 0; past its end, columns take its last width, so {40, 110}
        // over three titles gives 40, 110, 110.
        const int width = widths.empty() ? 0 : widths[std::min(column, widths.size() - 1)];
        list.InsertColumn(static_cast<int>(column), LoadLangString(titleStringIds[column]), width);
    }
}
