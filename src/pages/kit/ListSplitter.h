#pragma once
// A list beside another pane (the tag map's tree) in a page's grid, with a handle between them.
// Each fit widens the list's key column (the names it is for) to its longest text, never below
// the width it had when the splitter was made; only the texts longest by characters are laid out
// and measured, the others are only counted, so a long list costs a fit a read of each row and no
// text layout. Until the user drags the handle, a fit also gives the list the width its columns
// take and the other pane the rest; when that would squeeze the other pane below what it needs,
// the list gets what is left after it, but never less than half. The list's columns then share its
// width: each asks for its wanted width (the key column for its longest texts), and where the list
// is narrower than that, the others give back what they have above their titles, so that the list
// never scrolls sideways to show its titles.

#include <QSplitter>
#include <QStringList>

#include <vector>

class CListCtrlEx;
class QAbstractItemView;
class QGridLayout;

class ListSplitter : public QSplitter {
public:
    // Takes both out of the page's grid and puts a splitter in the cells they held, side before
    // list; nullptr when the page is not laid out by a grid. The page owns the splitter.
    static ListSplitter* Join(QWidget& page, QAbstractItemView& side, CListCtrlEx& list, int keyColumn);

    void FitToContents();
    // The width a column other than the key column asks for (at first the width it was made with);
    // never less than its title's.
    void SetWantedColumnWidth(int column, int width);
    // The width a cell of the list needs to show each of the texts whole.
    int CellWidthNeeded(const QStringList& texts) const;
    // The width the list's shown columns ask for, with its frame and scroll bar.
    int ListWidthNeeded() const;
    // The width the side pane needs for the items it shows now (at least its minimum width).
    int SideWidthNeeded() const;
    // The width the key column needs for its longest texts and its title.
    int KeyColumnWidthNeeded() const;

private:
    ListSplitter(QGridLayout& grid, QAbstractItemView& side, CListCtrlEx& list, int keyColumn);
    // Each takes the key column's width, measured once a fit.
    void fitColumns(int keyWidth);
    int wantedWidth(int column, int keyWidth) const;
    int listWidthFor(int keyWidth) const;

    QAbstractItemView& side_;
    CListCtrlEx& list_;
    int keyColumn_;
    int keyColumnMinimum_;
    std::vector<int> wantedWidths_;
    bool userMoved_ = false;
};
