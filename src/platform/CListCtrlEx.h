#pragma once
// The report list of the pages and dialogs: rows of texts with an owner value each, row and cell
// colours, sorting by a clicked column with a comparison kind per column and an arrow in the
// header, hiding columns from a header menu, and automatic column widths (Ctrl with the keypad's
// plus key, or a double click on a header divider). Columns can be dragged wider; once the user
// has sized one, the widths are the user's and the list scrolls sideways when they need it. Tab leaves the list for the next control, the
// arrows, Home, End, Page Up and Page Down move between rows, typed letters go to the next row
// whose name starts with them, and the list with the focus draws a frame round its current row.

#include "CListCtrlExModel.h"
#include "CVirtualListModel.h"
#include "ListCompare.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QTableView>

#include <vector>

class QMenu;

class CListCtrlEx : public QTableView {
    Q_OBJECT
public:
    // Sort flags of a column.
    static constexpr unsigned kSortAscending = 0x1;
    static constexpr unsigned kSortDescending = 0x2;
    static constexpr unsigned kSortToggle = 0x4; // each click turns the direction round
    static constexpr unsigned kSortFlagsMask = 0x7;

    explicit CListCtrlEx(QWidget* parent = nullptr);

    // Columns. A new column is shown and listed in the header menu; it does not sort.
    int InsertColumn(int column, const QString& title, int width, Qt::Alignment alignment = Qt::AlignLeft);
    bool DeleteColumn(int column);
    bool DeleteAllColumns();
    int GetColumnCount() const;
    QString GetColumnTitle(int column) const;
    // Ignored (false) for a hidden column, which keeps the width it had when it was hidden.
    bool SetColumnWidth(int column, int width);
    int GetColumnWidth(int column) const;

    // Rows.
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    // The rows whose texts in the column are the longest by characters, at most `wanted` of them.
    std::vector<int> LongestTextRows(int column, qsizetype wanted) const;
    bool DeleteItem(int row);
    // Appends rows in one step: texts from column 0, and each row's item data (0 when not given).
    void AppendItems(const QList<QStringList>& texts, const QList<quint32>& itemData = {});
    void DeleteAllItems();
    int GetItemCount() const;
    bool SetItemData(int row, quint32 value);
    quint32 GetItemData(int row) const; // 0 for a row out of range

    // Colours; an invalid QColor is "not set". Rows and columns out of range are ignored.
    void SetItemColor(int row, const QColor& background, const QColor& text);
    void SetCellColor(int row, int column, const QColor& background, const QColor& text);

    // Sorting. Flags without any sort bit leave the column unsortable. A toggling column sorts
    // first in the direction given (ascending when none) and turns round on each later toggle.
    bool SetColumnSortType(int column, unsigned flags, int kind);
    // True when sorted; false for a column out of range or without sort flags. The header's arrow
    // points up while the rows run ascending.
    bool SortByColumn(int column, bool toggle);
    int GetSortColumn() const { return sortColumn_; }

    // Column widths fitted to the contents (and the header text when useHeader); -1: every column.
    void AutoSizeColumn(int column, bool useHeader);
    // True once the user has sized a column (dragged or double-clicked a divider, Ctrl with the
    // keypad's plus): nothing fits the widths to the list's width again until the columns are
    // made anew.
    bool ColumnWidthsAreUsers() const { return userWidths_; }

    // Column hiding.
    void SetColumnHideable(int column, bool hideable);
    void SetColumnMenuEnabled(bool enabled) { columnMenuEnabled_ = enabled; }
    bool ShowColumn(int column, bool show);
    bool IsColumnShown(int column) const;
    // The header menu: one checkable entry per hideable column, checked while shown; choosing
    // one shows or hides it. nullptr when the column menu is off. The caller owns the menu.
    QMenu* CreateColumnMenu(QWidget* parent);

    // Selection.
    QList<int> GetSelectedRows() const;
    int GetFirstSelectedRow() const; // -1 when none
    void SelectRow(int row);

    CListCtrlExModel& listModel() { return model_; }

    // Rows of a virtual table (texts made when shown, item data its keys) in place of stored
    // texts; nullptr: the stored rows again. Columns, widths and hidden columns stay. Row texts,
    // item data and colours are then the virtual table's: the setters here leave them alone.
    void SetVirtualRows(CVirtualListModel* rows);
    CVirtualListModel* VirtualRows() const { return virtualRows_; }

    // Shown in the list's area while it has no row, to say why; empty: nothing is shown.
    void SetEmptyListText(const QString& text);
    QString EmptyListText() const { return emptyListText_; }

    // The column typed letters search: the first shown one whose text in the row is a name, not
    // a row number or count nor empty; -1 when the row has none.
    int TypeAheadColumn(int row) const;
    // Typed text: the next row whose name starts with it (letters typed together make one text;
    // the same letter again goes on to the next such row) becomes the selected row.
    void keyboardSearch(const QString& search) override;

signals:
    void itemSelectionChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Home and End go to the first and last row, not along the row's cells.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    struct ColumnInfo {
        bool hideable = true;
        unsigned sortFlags = 0;
        int kind = kCompareNone;
        bool sorted = false; // by this column once: the next toggle turns the direction round
    };

    bool isColumn(int column) const { return column >= 0 && column < GetColumnCount(); }
    static void chooseDirection(ColumnInfo& info, bool toggle);
    void showSortArrow();
    void fitRowHeightToFont();
    void showHeaderMenu(const QPoint& position);
    // The widths become the user's as they stand: every column can be dragged, none stretches.
    void takeWidthsForUser();
    void fitColumnForUser(int column);
    // The column whose divider lies at x of the header (its right edge, or the left edge of the
    // next shown one), -1 when none.
    int dividerAt(int x) const;
    bool headerMouseEvent(const QMouseEvent& event);
    bool showHeaderTip(const QHelpEvent& event);
    // Where the focus frame is drawn, in viewport coordinates: the current row (the current cell
    // when cells are selected one by one), or the whole area when no row is current or it is
    // scrolled away. Empty while the list does not have the focus.
    QRect focusFrameRect() const;
    void paintFocusFrame();
    void paintEmptyListText();

    CListCtrlExModel model_;
    CVirtualListModel* virtualRows_ = nullptr;
    QList<ColumnInfo> columns_;
    int sortColumn_ = -1;
    bool columnMenuEnabled_ = false;
    bool userWidths_ = false;
    // Kept from the start: while the list is destroyed its header still sends events.
    const QObject* headerViewport_ = nullptr;
    QString emptyListText_;
    QString typed_; // the letters typed so far, within the keyboard's input interval
    QElapsedTimer sinceTyped_;
};
