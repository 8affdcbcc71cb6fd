/*
 * Presents rows that hold only a key and a 1-based number, and makes each cell's text on demand
 * through the subclass's CellText, except in the number column. The column count, titles and
 * alignments are read from a CListCtrlExModel given to UseColumnsOf. That table's column insert
 * and remove signals are replayed as this model's own begin/end calls, so a view on this model
 * follows column changes made there. Until UseColumnsOf is called there are no columns, so IsCell
 * rejects every cell and data answers empty.
 */
#include "CVirtualListModel.h"

#include "CListCtrlExModel.h"
#include "LongestTexts.h"
#include "ShownCellText.h"

#include <algorithm>
#include <numeric>

int CVirtualListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CVirtualListModel::columnCount(const QModelIndex& parent) const
{
    // Without a column table there are no columns.
    return parent.isValid() || !columns_ ? 0 : columns_->columnCount();
}

bool CVirtualListModel::IsCell(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

QVariant CVirtualListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !IsCell(index.row(), index.column()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Text goes through TextOf, so the number column shows the stored number and every other
        // column shows CellText.
        return ShownListCellText(Text(index.row(), index.column()));
    case Qt::ToolTipRole:
        return Text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The column table's header alignment already includes AlignVCenter, so it is passed on
        // unchanged.
        return columns_->headerData(index.column(), Qt::Horizontal, Qt::TextAlignmentRole);
    default:
        return {};
    }
}

QVariant CVirtualListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return columns_ ? columns_->headerData(section, orientation, role) : QVariant();
}

bool CVirtualListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Without a column table there is nothing to set, so the call fails.
    return columns_ && columns_->setHeaderData(section, orientation, value, role);
}

void CVirtualListModel::UseColumnsOf(CListCtrlExModel& columns)
{
    // The column count can change with the new table, so the swap is wrapped in a reset.
    beginResetModel();
    if (columns_)
        disconnect(columns_, nullptr, this, nullptr);
    columns_ = &columns;
    // CListCtrlExModel emits these around its own changes, so this model's begin and end calls
    // bracket the same column change.
    connect(&columns, &QAbstractItemModel::columnsAboutToBeInserted, this,
            [this](const QModelIndex&, int first, int last) { beginInsertColumns({}, first, last); });
    connect(&columns, &QAbstractItemModel::columnsInserted, this, [this] { endInsertColumns(); });
    connect(&columns, &QAbstractItemModel::columnsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) { beginRemoveColumns({}, first, last); });
    connect(&columns, &QAbstractItemModel::columnsRemoved, this, [this] { endRemoveColumns(); });
    // Header changes are forwarded signal to signal with the same arguments.
    connect(&columns, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    endResetModel();
}

void CVirtualListModel::AppendRows(const std::vector<quint32>& keys)
{
    if (keys.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(keys.size()) - 1);
    rows_.reserve(rows_.size() + keys.size());
    int number = first;
    for (quint32 key : keys)
        rows_.push_back({key, ++number});
    endInsertRows();
}

void CVirtualListModel::ReplaceRows(const std::vector<quint32>& keys)
{
    beginResetModel();
    rows_.clear();
    rows_.reserve(keys.size());
    int number = 0;
    // Numbering restarts at 1 because all old rows are gone.
    for (quint32 key : keys)
        rows_.push_back({key, ++number});
    endResetModel();
}

void CVirtualListModel::RemoveAllRows()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

quint32 CVirtualListModel::Key(int row) const
{
    // Key 0 is also a valid stored key, so 0 alone does not tell a missing row.
    return row >= 0 && row < rowCount() ? rows_[static_cast<size_t>(row)].key : 0;
}

int CVirtualListModel::RowOfKey(quint32 key) const
{
    // A linear search that returns the first row with the key, so duplicate keys give the earliest
    // row.
    const auto found = std::find_if(rows_.begin(), rows_.end(), [key](const Row& row) { return row.key == key; });
    return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

QString CVirtualListModel::Text(int row, int column) const
{
    if (!IsCell(row, column))
        return {};
    return TextOf(rows_[static_cast<size_t>(row)], column);
}

QString CVirtualListModel::TextOf(const Row& row, int column) const
{
    return column == numberColumn_ ? QString::number(row.number) : CellText(row.key, column);
}

qsizetype CVirtualListModel::TextLengthOf(const Row& row, int column) const
{
    // The number column's length is measured here; other columns ask CellTextLength, which a
    // subclass may override to avoid building the text.
    return column == numberColumn_ ? QString::number(row.number).size() : CellTextLength(row.key, column);
}

std::vector<int> CVirtualListModel::LongestTextRows(int column, qsizetype wanted) const
{
    // A column out of range gives no rows, and the length callback is never called.
    if (column < 0 || column >= columnCount())
        return {};
    // Straight from the owner's data: a fit of a long list reads every row's text once.
    return LongestTextIndexes(rowCount(), wanted,
                              [&](int row) { return TextLengthOf(rows_[static_cast<size_t>(row)], column); });
}

void CVirtualListModel::Renumber()
{
    int number = 0;
    // Numbers follow the present order, so after SortRows the first row shown becomes 1.
    for (Row& row : rows_)
        row.number = ++number;
    // IsCell(0, numberColumn_) fails when there are no rows or the column is out of range, so no
    // empty or invalid range is emitted.
    if (numberColumn_ >= 0 && IsCell(0, numberColumn_))
        emit dataChanged(index(0, numberColumn_), index(rowCount() - 1, numberColumn_), {Qt::DisplayRole});
}

void CVirtualListModel::RowChanged(int row)
{
    // IsCell(row, 0) checks both that the row exists and that there is at least one column, so the
    // index range is valid.
    if (IsCell(row, 0))
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole});
}

void CVirtualListModel::SortRows(int column, const std::function<int(const QString&, const QString&)>& compare)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<QString> texts;
    texts.reserve(rows_.size());
    // Each text is built once before sorting, so CellText is not called again for each comparison.
    // A column out of range gives all-empty texts, and the stable sort then keeps the order.
    for (int row = 0; row < rowCount(); ++row)
        texts.push_back(Text(row, column));
    std::vector<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return compare(texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)]) < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    std::vector<int> newPosition(rows_.size());
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(rows_[static_cast<size_t>(order[i])]);
        // newPosition[old] = new row, which is used to move each persistent index to where its row
        // went.
        newPosition[static_cast<size_t>(order[i])] = static_cast<int>(i);
    }
    rows_ = std::move(sorted);
    const QModelIndexList persistent = persistentIndexList();
    // Persistent indexes must be moved before layoutChanged so selections follow their rows.
    for (const QModelIndex& old : persistent)
        changePersistentIndex(old, index(newPosition[static_cast<size_t>(old.row())], old.column()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
