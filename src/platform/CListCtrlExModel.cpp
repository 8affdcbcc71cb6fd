/*
 * Keeps a flat table of rows, each with one Cell per column, row colours and an owner value,
 * beside parallel lists of column titles and alignments. A column change inserts or removes the
 * same index in titles_, alignments_ and every row's cells, and rows are made with titles_.size()
 * cells, so the model's own methods keep each row at columnCount cells and data only needs IsCell
 * before indexing. Each change is wrapped in Qt's begin/end calls or followed by dataChanged, so
 * attached views stay in step. Colours reach the view through resolvedColors, which layers cell,
 * row and list defaults.
 */
#include "CListCtrlExModel.h"

#include "ShownCellText.h"

#include <QBrush>

#include <algorithm>
#include <numeric>

int CListCtrlExModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a child level, and this flat table has none, so it reports 0 there.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CListCtrlExModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant CListCtrlExModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !IsCell(index.row(), index.column()))
        return {};
    const Row& row = rows_[index.row()];
    const Cell& cell = row.cells[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // The view gets the shortened text from ShownListCellText, while the tooltip below carries
        // the cell's whole text.
        return ShownListCellText(cell.text);
    case Qt::ToolTipRole:
        return cell.text;
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment is combined with AlignVCenter, so text stays
        // vertically centred whatever alignment the column was given.
        return QVariant::fromValue(alignments_[index.column()] | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor color = resolvedColors(row, cell).background;
        // An invalid colour becomes an empty QVariant, so the view falls back to its own palette.
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor color = resolvedColors(row, cell).foreground;
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    default:
        return {};
    }
}

// A cell with a background of its own wins; a cell with only a text colour sits on the list's
// default background (not the row's); otherwise the row's colours, then the defaults.
CListCtrlExModel::Colors CListCtrlExModel::resolvedColors(const Row& row, const Cell& cell) const
{
    if (cell.background.isValid())
        return {cell.background, cell.foreground.isValid() ? cell.foreground : defaultForeground_};
    // For example, a cell with only a red text colour in a row with a yellow background gets the
    // list's default background under red text, not yellow.
    if (cell.foreground.isValid())
        return {defaultBackground_, cell.foreground};
    return {row.background.isValid() ? row.background : defaultBackground_,
            row.foreground.isValid() ? row.foreground : defaultForeground_};
}

QVariant CListCtrlExModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections in range have data; vertical headers and unknown sections answer
    // empty.
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return {};
    if (role == Qt::DisplayRole)
        return titles_[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignments_[section] | Qt::AlignVCenter);
    return {};
}

bool CListCtrlExModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= titles_.size())
        return false;
    // Only the title can be set here; a column's alignment is fixed when it is inserted.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return false;
    titles_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void CListCtrlExModel::SetDefaultColors(const QColor& background, const QColor& foreground)
{
    defaultBackground_ = background;
    defaultForeground_ = foreground;
}

int CListCtrlExModel::InsertColumn(int column, const QString& title, Qt::Alignment alignment)
{
    // An out-of-range index is clamped: with 3 columns, 99 appends at 3 and -1 inserts at 0. The
    // index actually used is returned.
    column = std::clamp(column, 0, columnCount());
    beginInsertColumns({}, column, column);
    titles_.insert(column, title);
    alignments_.insert(column, alignment);
    for (Row& row : rows_)
        row.cells.insert(column, Cell{});
    endInsertColumns();
    return column;
}

bool CListCtrlExModel::RemoveColumn(int column)
{
    if (column < 0 || column >= columnCount())
        return false;
    beginRemoveColumns({}, column, column);
    titles_.removeAt(column);
    alignments_.removeAt(column);
    for (Row& row : rows_)
        row.cells.removeAt(column);
    endRemoveColumns();
    return true;
}

QString CListCtrlExModel::ColumnTitle(int column) const
{
    // QStringList::value returns an empty string for an index out of range.
    return titles_.value(column);
}

int CListCtrlExModel::InsertRow(int row, const QString& text)
{
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    Row entry;
    // The new row gets one cell per current column. With no columns yet, there is no cell 0 and
    // the text is dropped.
    entry.cells.resize(titles_.size());
    if (!entry.cells.isEmpty())
        entry.cells[0].text = text;
    rows_.insert(row, entry);
    endInsertRows();
    return row;
}

void CListCtrlExModel::AppendRows(const QList<QStringList>& texts, const QList<quint32>& ownerValues)
{
    if (texts.isEmpty())
        return;
    const int first = rowCount();
    // One notification covers the whole range: with 5 rows present and 3 texts, rows 5 to 7 are
    // announced.
    beginInsertRows({}, first, first + static_cast<int>(texts.size()) - 1);
    rows_.reserve(first + texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        Row entry;
        entry.cells.resize(titles_.size());
        // Texts beyond the column count are dropped, and a shorter list leaves the remaining cells
        // empty.
        const qsizetype cells = std::min(texts[i].size(), entry.cells.size());
        for (qsizetype column = 0; column < cells; ++column)
            entry.cells[column].text = texts[i][column];
        // QList::value yields 0 when ownerValues has fewer entries than texts.
        entry.ownerValue = ownerValues.value(i);
        rows_.append(std::move(entry));
    }
    endInsertRows();
}

bool CListCtrlExModel::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
    return true;
}

void CListCtrlExModel::RemoveAllRows()
{
    // A reset drops every row in one notification; columns, titles and alignments stay.
    beginResetModel();
    rows_.clear();
    endResetModel();
}

bool CListCtrlExModel::IsCell(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

bool CListCtrlExModel::SetText(int row, int column, const QString& text)
{
    if (!IsCell(row, column))
        return false;
    rows_[row].cells[column].text = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    return true;
}

QString CListCtrlExModel::Text(int row, int column) const
{
    return IsCell(row, column) ? rows_[row].cells[column].text : QString();
}

CListCtrlExModel::Row* CListCtrlExModel::RowAt(int row)
{
    // The returned pointer points into rows_, so inserting or removing rows may leave it dangling.
    return row >= 0 && row < rowCount() ? &rows_[row] : nullptr;
}

const CListCtrlExModel::Row* CListCtrlExModel::RowAt(int row) const
{
    return row >= 0 && row < rowCount() ? &rows_[row] : nullptr;
}

void CListCtrlExModel::SetRowColors(int row, const QColor& background, const QColor& foreground)
{
    if (Row* entry = RowAt(row)) {
        entry->background = background;
        entry->foreground = foreground;
        // rowChanged announces the colour roles for the whole row.
        rowChanged(row);
    }
}

void CListCtrlExModel::SetCellColors(int row, int column, const QColor& background, const QColor& foreground)
{
    if (!IsCell(row, column))
        return;
    Cell& cell = rows_[row].cells[column];
    cell.background = background;
    cell.foreground = foreground;
    // A cell's colour change is announced for its whole row, like a row colour change.
    rowChanged(row);
}

void CListCtrlExModel::rowChanged(int row)
{
    // With no columns there is no index to name, so nothing is emitted.
    if (columnCount() > 0)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

void CListCtrlExModel::SortRows(const std::function<int(const Row&, const Row&)>& compare)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sorting works on an array of row indexes, so the comparator sees rows_ unchanged while the
    // sort runs.
    QList<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps rows that compare equal in their old order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(rows_[a], rows_[b]) < 0; });
    QList<Row> sorted;
    sorted.reserve(rows_.size());
    QList<int> newPosition(rows_.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        sorted.append(rows_[order[i]]);
        // newPosition maps each old row to its new one. For example, if rows A, B, C sort to C, A,
        // B, then order is [2,0,1] and newPosition is [1,2,0].
        newPosition[order[i]] = static_cast<int>(i);
    }
    rows_ = std::move(sorted);
    const QModelIndexList persistent = persistentIndexList();
    // Qt requires persistent indexes to be moved between layoutAboutToBeChanged and layoutChanged.
    // With the mapping above, an index on old row 0 (A) moves to row 1.
    for (const QModelIndex& old : persistent)
        changePersistentIndex(old, index(newPosition[old.row()], old.column()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
