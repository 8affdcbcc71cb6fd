#include "CListCtrlEx.h"

#include "AccessibleEventFilter.h"
#include "LongestTexts.h"
#include "OneLineCellDelegate.h"
#include "PlainText.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTableView(parent), model_(this)
{
    AccessibleEventFilter::Install(); // Tab into the list tells its current row
    model_.SetDefaultColors(palette().color(QPalette::Base), palette().color(QPalette::Text));
    setModel(&model_);
    setItemDelegate(new OneLineCellDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(true);
    setSortingEnabled(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A table view walks its cells with Tab; a list on a page is one stop in the page's Tab order.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    fitRowHeightToFont();
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(false);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
        SortByColumn(column, true);
        showSortArrow(); // the header moved its arrow on the click; put back ours
    });
    // A divider double click fits the contents only, not the header text.
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this, &CListCtrlEx::fitColumnForUser);
    connect(header, &QHeaderView::customContextMenuRequested, this, &CListCtrlEx::showHeaderMenu);
    headerViewport_ = header->viewport();
    header->viewport()->installEventFilter(this);
}

// A report list's rows are one line of text high; the header's default would double them.
void CListCtrlEx::fitRowHeightToFont()
{
    constexpr int kRowPadding = 4;
    const int height = fontMetrics().height() + kRowPadding;
    verticalHeader()->setMinimumSectionSize(height);
    verticalHeader()->setDefaultSectionSize(height);
}

void CListCtrlEx::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeightToFont();
}

int CListCtrlEx::InsertColumn(int column, const QString& title, int width, Qt::Alignment alignment)
{
    const int index = model_.InsertColumn(column, title, alignment);
    columns_.insert(index, ColumnInfo{});
    if (sortColumn_ >= index)
        ++sortColumn_;
    horizontalHeader()->resizeSection(index, width);
    return index;
}

bool CListCtrlEx::DeleteColumn(int column)
{
    if (!model_.RemoveColumn(column))
        return false;
    columns_.removeAt(column);
    if (sortColumn_ == column)
        sortColumn_ = -1;
    else if (sortColumn_ > column)
        --sortColumn_;
    showSortArrow();
    return true;
}

bool CListCtrlEx::DeleteAllColumns()
{
    while (DeleteColumn(0)) {}
    // New columns start at the widths their owner gives them.
    userWidths_ = false;
    return GetColumnCount() == 0;
}

int CListCtrlEx::GetColumnCount() const
{
    return model_.columnCount();
}

QString CListCtrlEx::GetColumnTitle(int column) const
{
    return model_.ColumnTitle(column);
}

bool CListCtrlEx::SetColumnWidth(int column, int width)
{
    if (!isColumn(column) || !IsColumnShown(column))
        return false;
    horizontalHeader()->resizeSection(column, width);
    return true;
}

int CListCtrlEx::GetColumnWidth(int column) const
{
    return isColumn(column) ? horizontalHeader()->sectionSize(column) : 0;
}

int CListCtrlEx::InsertItem(int row, const QString& text)
{
    if (virtualRows_)
        return -1;
    return model_.InsertRow(row, text);
}

bool CListCtrlEx::SetItemText(int row, int column, const QString& text)
{
    if (virtualRows_)
        return false;
    return model_.SetText(row, column, text);
}

QString CListCtrlEx::GetItemText(int row, int column) const
{
    if (virtualRows_)
        return virtualRows_->Text(row, column);
    return model_.Text(row, column);
}

std::vector<int> CListCtrlEx::LongestTextRows(int column, qsizetype wanted) const
{
    if (!isColumn(column))
        return {};
    if (virtualRows_)
        return virtualRows_->LongestTextRows(column, wanted);
    return LongestTextIndexes(GetItemCount(), wanted, [&](int row) { return model_.Text(row, column).size(); });
}

bool CListCtrlEx::DeleteItem(int row)
{
    if (virtualRows_)
        return false;
    return model_.RemoveRow(row);
}

void CListCtrlEx::AppendItems(const QList<QStringList>& texts, const QList<quint32>& itemData)
{
    if (virtualRows_)
        return;
    model_.AppendRows(texts, itemData);
}

void CListCtrlEx::DeleteAllItems()
{
    if (virtualRows_)
        virtualRows_->RemoveAllRows();
    else
        model_.RemoveAllRows();
}

int CListCtrlEx::GetItemCount() const
{
    if (virtualRows_)
        return virtualRows_->rowCount();
    return model_.rowCount();
}

bool CListCtrlEx::SetItemData(int row, quint32 value)
{
    CListCtrlExModel::Row* entry = model_.RowAt(row);
    if (!entry)
        return false;
    entry->ownerValue = value;
    return true;
}

quint32 CListCtrlEx::GetItemData(int row) const
{
    if (virtualRows_)
        return virtualRows_->Key(row);
    const CListCtrlExModel::Row* entry = model_.RowAt(row);
    return entry ? entry->ownerValue : 0;
}

void CListCtrlEx::SetItemColor(int row, const QColor& background, const QColor& text)
{
    model_.SetRowColors(row, background, text);
}

void CListCtrlEx::SetCellColor(int row, int column, const QColor& background, const QColor& text)
{
    model_.SetCellColors(row, column, background, text);
}

bool CListCtrlEx::SetColumnSortType(int column, unsigned flags, int kind)
{
    if (!isColumn(column) || (flags & kSortFlagsMask) == 0)
        return false;
    columns_[column].sortFlags = flags;
    columns_[column].kind = kind;
    columns_[column].sorted = false;
    return true;
}

bool CListCtrlEx::SortByColumn(int column, bool toggle)
{
    if (!isColumn(column) || (columns_[column].sortFlags & kSortFlagsMask) == 0)
        return false;
    ColumnInfo& info = columns_[column];
    if (info.sortFlags & kSortToggle)
        chooseDirection(info, toggle);
    info.sorted = true;
    sortColumn_ = column;
    const int direction = (info.sortFlags & kSortAscending) ? 1 : -1;
    const int kind = info.kind;
    if (virtualRows_) {
        virtualRows_->SortRows(column, [direction, kind](const QString& a, const QString& b) {
            return direction * CompareListTexts(kind, a, b);
        });
        showSortArrow();
        return true;
    }
    model_.SortRows([column, direction, kind](const CListCtrlExModel::Row& a, const CListCtrlExModel::Row& b) {
        return direction * CompareListTexts(kind, a.cells.value(column).text, b.cells.value(column).text);
    });
    showSortArrow();
    return true;
}

// The first click on a toggling column sorts it the way it was set up, the next ones turn it round.
void CListCtrlEx::chooseDirection(ColumnInfo& info, bool toggle)
{
    constexpr unsigned kDirections = kSortAscending | kSortDescending;
    if ((info.sortFlags & kDirections) == 0)
        info.sortFlags |= kSortAscending;
    if (toggle && info.sorted)
        info.sortFlags ^= kDirections;
}

void CListCtrlEx::showSortArrow()
{
    QHeaderView* header = horizontalHeader();
    if (!isColumn(sortColumn_)) {
        header->setSortIndicatorShown(false);
        return;
    }
    const bool ascending = (columns_[sortColumn_].sortFlags & kSortAscending) != 0;
    // The header draws Qt's ascending order as a down arrow: hand it the other one, so the arrow
    // points up while the rows run ascending.
    header->setSortIndicator(sortColumn_, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
}

void CListCtrlEx::AutoSizeColumn(int column, bool useHeader)
{
    if (column == -1) {
        for (int c = 0; c < GetColumnCount(); ++c)
            AutoSizeColumn(c, useHeader);
        return;
    }
    if (!isColumn(column) || !IsColumnShown(column))
        return;
    int width = std::max(sizeHintForColumn(column), horizontalHeader()->minimumSectionSize());
    if (useHeader)
        width = std::max(width, horizontalHeader()->sectionSizeHint(column));
    SetColumnWidth(column, width);
}

void CListCtrlEx::takeWidthsForUser()
{
    if (userWidths_)
        return;
    userWidths_ = true;
    QHeaderView* header = horizontalHeader();
    QList<int> widths;
    for (int column = 0; column < header->count(); ++column)
        widths.append(header->sectionSize(column));
    // Ending the stretch gives the last column back an older width: the widths shown stay.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int column = 0; column < header->count(); ++column) {
        if (!header->isSectionHidden(column))
            header->resizeSection(column, widths[column]);
    }
}

void CListCtrlEx::fitColumnForUser(int column)
{
    takeWidthsForUser();
    AutoSizeColumn(column, false);
}

int CListCtrlEx::dividerAt(int x) const
{
    const QHeaderView* header = horizontalHeader();
    const int visual = header->visualIndexAt(x);
    if (visual < 0)
        return -1;
    const int column = header->logicalIndex(visual);
    const int start = header->sectionViewportPosition(column);
    const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
    bool atStart = x < start + grip;
    bool atEnd = x > start + header->sectionSize(column) - grip;
    if (isRightToLeft())
        std::swap(atStart, atEnd);
    if (atEnd)
        return column;
    for (int before = visual - 1; atStart && before >= 0; --before) {
        const int shown = header->logicalIndex(before);
        if (!header->isSectionHidden(shown))
            return shown;
    }
    return -1;
}

// A press on a divider starts the user's sizing, of any column: the header drags only columns
// that nothing stretches or fits. Over such a divider the pointer says it can be dragged.
bool CListCtrlEx::headerMouseEvent(const QMouseEvent& event)
{
    const int divider = dividerAt(event.position().toPoint().x());
    if (divider < 0)
        return false;
    const bool press = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
    if (press && event.button() == Qt::LeftButton) {
        takeWidthsForUser();
        return false;
    }
    QHeaderView* header = horizontalHeader();
    if (event.type() != QEvent::MouseMove || event.buttons() != Qt::NoButton ||
        header->sectionResizeMode(divider) == QHeaderView::Interactive)
        return false;
    header->setCursor(Qt::SplitHCursor);
    return true;
}

// A title cut by its column's width shows whole in a tool tip.
bool CListCtrlEx::showHeaderTip(const QHelpEvent& event)
{
    QHeaderView* header = horizontalHeader();
    const int column = header->logicalIndexAt(event.pos());
    if (column < 0)
        return false;
    const QString title = GetColumnTitle(column);
    const bool cut = header->sectionSizeHint(column) > header->sectionSize(column);
    const QRect area(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                     header->viewport()->height());
    ShowPlainToolTip(event.globalPos(), cut ? title : QString(), header->viewport(), area);
    return true;
}

bool CListCtrlEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != headerViewport_)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return headerMouseEvent(static_cast<const QMouseEvent&>(*event));
    case QEvent::ToolTip:
        return showHeaderTip(static_cast<const QHelpEvent&>(*event));
    default:
        return QTableView::eventFilter(watched, event);
    }
}

void CListCtrlEx::SetColumnHideable(int column, bool hideable)
{
    if (isColumn(column))
        columns_[column].hideable = hideable;
}

bool CListCtrlEx::ShowColumn(int column, bool show)
{
    if (!isColumn(column))
        return false;
    horizontalHeader()->setSectionHidden(column, !show);
    return true;
}

bool CListCtrlEx::IsColumnShown(int column) const
{
    return isColumn(column) && !horizontalHeader()->isSectionHidden(column);
}

QMenu* CListCtrlEx::CreateColumnMenu(QWidget* parent)
{
    if (!columnMenuEnabled_)
        return nullptr;
    auto* menu = new QMenu(parent);
    for (int column = 0; column < GetColumnCount(); ++column) {
        if (!columns_[column].hideable)
            continue;
        QAction* action = menu->addAction(GetColumnTitle(column));
        action->setCheckable(true);
        action->setChecked(IsColumnShown(column));
        action->setData(column);
        connect(action, &QAction::triggered, this, [this, column] { ShowColumn(column, !IsColumnShown(column)); });
    }
    return menu;
}

void CListCtrlEx::showHeaderMenu(const QPoint& position)
{
    QMenu* menu = CreateColumnMenu(this);
    if (!menu)
        return;
    menu->exec(horizontalHeader()->mapToGlobal(position));
    delete menu;
}

QList<int> CListCtrlEx::GetSelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CListCtrlEx::GetFirstSelectedRow() const
{
    const QList<int> rows = GetSelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void CListCtrlEx::SelectRow(int row)
{
    if (row < 0 || row >= GetItemCount() || GetColumnCount() == 0)
        return;
    const QModelIndex index = model()->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event)
{
    // Only the numeric keypad's plus: Ctrl with the main keyboard's plus is left to the view.
    const bool keypadPlus = event->key() == Qt::Key_Plus && (event->modifiers() & Qt::KeypadModifier);
    if (keypadPlus && (event->modifiers() & Qt::ControlModifier)) {
        fitColumnForUser(-1);
        event->accept();
        return;
    }
    // Ctrl+Tab is not the list's: it goes on to the page.
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex CListCtrlEx::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier; // the table's way to the first and last row
    return QTableView::moveCursor(action, modifiers);
}

int CListCtrlEx::TypeAheadColumn(int row) const
{
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const QString text = model()->index(row, column).data(Qt::DisplayRole).toString().trimmed();
        bool number = false;
        text.toLongLong(&number);
        if (!text.isEmpty() && !number)
            return column;
    }
    return -1;
}

void CListCtrlEx::keyboardSearch(const QString& search)
{
    const int rows = model()->rowCount();
    if (rows == 0 || search.isEmpty())
        return;
    if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > QApplication::keyboardInputInterval())
        typed_.clear();
    sinceTyped_.start();
    typed_ += search;
    const QModelIndex current = currentIndex();
    // One letter, or the same letter again, looks from the row after the current one; a longer
    // text first tries the current row, which may still match it.
    const bool oneLetter = typed_.count(typed_.front()) == typed_.size();
    const QString wanted = oneLetter ? typed_.left(1) : typed_;
    const int first = !current.isValid() ? 0 : oneLetter ? current.row() + 1 : current.row();
    const int column = TypeAheadColumn(current.isValid() ? current.row() : 0);
    if (column < 0)
        return;
    for (int i = 0; i < rows; ++i) {
        const int row = (first + i) % rows;
        if (model()->index(row, column).data(Qt::DisplayRole).toString().startsWith(wanted, Qt::CaseInsensitive)) {
            SelectRow(row);
            return;
        }
    }
}

// The focus frame spans the whole row: the view itself repaints only the cells that changed.
// QTableView tells assistive technology that the new current cell has the focus even when the
// list has none (a page filling its list beside the tree): a screen reader would read the cell
// while the keys stay elsewhere. Only a list with the focus says so.
void CListCtrlEx::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
    viewport()->update();
}

void CListCtrlEx::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    emit itemSelectionChanged();
}

void CListCtrlEx::SetVirtualRows(CVirtualListModel* rows)
{
    if (rows == virtualRows_)
        return;
    // A new model resets the header's sections: keep the widths and the hidden columns.
    QHeaderView* header = horizontalHeader();
    QList<int> widths;
    QList<bool> hidden;
    for (int column = 0; column < GetColumnCount(); ++column) {
        widths.append(header->sectionSize(column));
        hidden.append(header->isSectionHidden(column));
    }
    virtualRows_ = rows;
    if (rows) {
        rows->UseColumnsOf(model_);
        setModel(rows);
    } else {
        setModel(&model_);
    }
    for (int column = 0; column < widths.size(); ++column) {
        header->resizeSection(column, widths[column]);
        header->setSectionHidden(column, hidden[column]);
    }
    showSortArrow();
}

// ---- the empty list's text ----

void CListCtrlEx::SetEmptyListText(const QString& text)
{
    emptyListText_ = text;
    viewport()->update();
}

void CListCtrlEx::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    paintFocusFrame();
    paintEmptyListText();
}

void CListCtrlEx::paintEmptyListText()
{
    if (emptyListText_.isEmpty() || !model() || model()->rowCount() > 0)
        return;
    constexpr int kTextMargin = 8;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QRect area = viewport()->rect().adjusted(kTextMargin, kTextMargin, -kTextMargin, -kTextMargin);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, emptyListText_);
}

// ---- the focus frame ----

QRect CListCtrlEx::focusFrameRect() const
{
    if (!hasFocus())
        return {};
    const QRect area = viewport()->rect();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return area;
    QRect frame = visualRect(current);
    if (selectionBehavior() == QAbstractItemView::SelectRows)
        frame = QRect(-horizontalOffset(), rowViewportPosition(current.row()), horizontalHeader()->length(),
                      rowHeight(current.row()));
    frame = frame.intersected(area);
    return frame.isEmpty() ? area : frame;
}

// Drawn by the list itself: styles draw an item's focus only after a Tab (Fusion) or not at all,
// and a list with the focus must say so however it got it.
void CListCtrlEx::paintFocusFrame()
{
    const QRect frame = focusFrameRect();
    if (frame.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    const bool onSelection = current.isValid() && selectionModel()->isSelected(current);
    QPainter painter(viewport());
    QPen pen(palette().color(onSelection ? QPalette::HighlightedText : QPalette::Text));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}
