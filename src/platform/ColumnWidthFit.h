#pragma once
// Keeps a list's column widths in step with the list's real width, on show and on every resize
// (widths computed when a page is built see a list that has no size yet): fixed columns keep
// their pixels, the others share what is left by weight, and the last column stretches to the
// list's edge. A column with both has its pixels plus its share. While the list has room for every
// title, no column is narrower than its title: a column below it takes the pixels from the columns
// above theirs, so the list needs no sideways scroll bar to show its titles, and a column of
// neither pixels nor share is as wide as its title. In a list too narrow for that, the plain shares
// (such a column takes one share).
//
//   FitColumnsToWidth(*list, {{.pixels = 30}, {.share = 1}, {.share = 1}, {.share = 1}});

#include <vector>

class CListCtrlEx;

struct ColumnWidth {
    int pixels = 0; // fixed pixels, on top of the column's share
    int share = 0;  // a weight of the width the fixed pixels leave
    int minimum = 0; // kept like the title's width: the column gives back only what it has above both
};

// For the list's columns, in order; a second call replaces the widths.
void FitColumnsToWidth(CListCtrlEx& list, std::vector<ColumnWidth> widths);
