#pragma once
// The table behind a CListCtrlEx whose rows are not stored as texts: a row is a key into its
// owner's data and a row number, and a cell's text is made when the view asks for it, so a list
// of many thousand rows fills without formatting or allocating its cells. The columns (titles,
// alignments) stay in the list's own table; the owner gives the texts (CellText). No row has
// colours of its own: the cells paint in the list's, with no colour handed over per cell.

#include <QAbstractTableModel>
#include <QString>

#include <functional>
#include <vector>

class CListCtrlExModel;

class CVirtualListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sets the title in the table whose columns this one shows.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

    // The table whose columns this one shows; its column changes are passed on to the view.
    void UseColumnsOf(CListCtrlExModel& columns);
    // The column that shows the row number kept with each row; -1: none.
    void SetNumberColumn(int column) { numberColumn_ = column; }

    // Appends one row per key, numbered on after the rows present.
    void AppendRows(const std::vector<quint32>& keys);
    void RemoveAllRows();
    // One row per key, numbered from 1, in place of all rows: the view resets once.
    void ReplaceRows(const std::vector<quint32>& keys);
    // The key of the row; 0 for a row out of range.
    quint32 Key(int row) const;
    // The row of the first row with the key; -1 when none.
    int RowOfKey(quint32 key) const;
    QString Text(int row, int column) const;
    // The rows whose texts in the column are the longest by characters, at most `wanted` of them.
    std::vector<int> LongestTextRows(int column, qsizetype wanted) const;
    // Numbers the rows 1..N in their present order.
    void Renumber();
    // The owner's data of the row changed: the view asks again.
    void RowChanged(int row);
    // Stable sort of the rows by the texts of the column; compare answers <0, 0, >0. Selections
    // and other persistent indexes follow their rows.
    void SortRows(int column, const std::function<int(const QString&, const QString&)>& compare);

protected:
    // The text of a cell other than the number column.
    virtual QString CellText(quint32 key, int column) const = 0;
    // Its length in characters: a fit reads it for every row.
    virtual qsizetype CellTextLength(quint32 key, int column) const { return CellText(key, column).size(); }

private:
    struct Row {
        quint32 key = 0;
        int number = 0;
    };

    bool IsCell(int row, int column) const;
    QString TextOf(const Row& row, int column) const;
    qsizetype TextLengthOf(const Row& row, int column) const;

    CListCtrlExModel* columns_ = nullptr;
    std::vector<Row> rows_;
    int numberColumn_ = -1;
};
