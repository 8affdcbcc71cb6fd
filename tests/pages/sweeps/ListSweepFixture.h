#pragma once
// List pages of every kind, built through the program's page table over the harness project: a
// project filled by a test, the page shown as the pane shows it, and what its lists show.

#include "CListCtrlEx.h"
#include "CPropertyUIDialog.h"
#include "PageHarness.h"
#include "PropertyPageTable.h"

#include <QAbstractItemView>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ListSweep {

// The page the program makes for the form id.
inline std::unique_ptr<CPropertyUIDialog> MakeTablePage(int formId, IPageHost* host)
{
    for (const PropertyPageKind& kind : kPropertyPageTable)
        if (kind.formId == formId && kind.make)
            return kind.make(kind, *host);
    ADD_FAILURE() << "no page for form id " << formId;
    return nullptr;
}

class TablePageHarness : public PageHarness<CPropertyUIDialog> {
public:
    explicit TablePageHarness(int formId)
        : PageHarness<CPropertyUIDialog>([formId](IPageHost* host) { return MakeTablePage(formId, host); })
    {}
};

// Every cell of the row, column by column.
inline QStringList RowCells(const QAbstractItemView& list, int row)
{
    QStringList cells;
    const QAbstractItemModel* model = list.model();
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

// Every row's cells of column 1 (the entries' names on most lists).
inline QStringList ColumnCells(const QAbstractItemView& list, int column)
{
    QStringList cells;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        cells << list.model()->index(row, column).data().toString();
    return cells;
}

inline QAbstractItemView* ListOf(const DialogControls& page, int listId)
{
    return qobject_cast<QAbstractItemView*>(page.control(listId));
}

// A tag of the project: a name and its own dotted address, of a data type.
inline void AddProjectTag(CDataCenter& model, const char* name, const char* address, int dataType = 1)
{
    TagRecord tag;
    tag.Construct(QString::fromUtf8(name), QString::fromUtf8(name), QStringLiteral("Test"), 1003,
                  QString::fromUtf8(address), 1, dataType, 1);
    model.AppendTag(tag);
}

// Exactly these rows selected, as a user does with Ctrl held.
inline void SelectRows(QAbstractItemView& list, std::initializer_list<int> rows)
{
    list.clearSelection();
    for (int row : rows)
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace ListSweep
