/*
 * Builds the channel list's columns from language-pack titles and sizes them later. Insert adds
 * the number column and the page's columns and records each column's extra pixels in extras_. Fit
 * turns those records into widths, so Fit does nothing until Insert has run. Rename swaps one
 * title in place.
 */
#include "ChannelListColumns.h"

#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "LanguagePack.h"

#include <vector>

QList<ChannelColumn> ChannelColumnsOf(std::span<const unsigned> titleStrings, std::span<const int> extraWidths)
{
    QList<ChannelColumn> columns;
    for (size_t i = 0; i < titleStrings.size(); ++i)
        columns.append({LoadLangString(titleStrings[i]), i < extraWidths.size() ? extraWidths[i] : 0});
    return columns;
}

void ChannelListColumns::Insert(CListCtrlEx& list, const QString& firstTitle, const QList<ChannelColumn>& columns)
{
    list.InsertColumn(0, firstTitle, firstWidth_);
    for (int i = 0; i < columns.size(); ++i) {
        // Every column starts at the first width; Fit resizes them afterwards.
        list.InsertColumn(i + 1, columns[i].title, firstWidth_);
        extras_.append(columns[i].extraWidth);
    }
}

void ChannelListColumns::Fit(CListCtrlEx& list) const
{
    if (extras_.isEmpty())
        return;
    // The first column keeps its fixed pixels and takes no share, while each later column takes
    // share 1 plus its extra pixels.
    std::vector<ColumnWidth> widths{{.pixels = firstWidth_}};
    for (int extra : extras_)
        widths.push_back({.pixels = extra, .share = 1});
    FitColumnsToWidth(list, std::move(widths));
}

void ChannelListColumns::Rename(CListCtrlEx& list, int column, const QString& title)
{
    // Column 0 holds the channel number and is never renamed; an out-of-range column or an
    // unchanged title does nothing.
    if (column <= 0 || column >= list.GetColumnCount() || list.GetColumnTitle(column) == title)
        return;
    // The width is read before the delete so that the reinserted column keeps it.
    const int width = list.GetColumnWidth(column);
    list.DeleteColumn(column);
    list.InsertColumn(column, title, width);
}
