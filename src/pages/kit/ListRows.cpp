/*
 * Fills list controls with numbered rows, selects given rows, and fetches the rows a modify or
 * delete acts on, refusing with a box when there are none.
 */
#include "ListRows.h"

#include "CListCtrlEx.h"
#include "CPropertyUIDialog.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "MessageBoxService.h"
#include "ValidationReport.h"

#include <QItemSelectionModel>

void FillNumberedRows(CListCtrlEx& list, int count, const std::function<QStringList(int row)>& rowTexts)
{
    list.DeleteAllItems();
    for (int row = 0; row < count; ++row) {
        // Column 0 holds row + 1, so row 0 shows 1; the item's texts start at column 1.
        list.InsertItem(row, QString::number(row + 1));
        const QStringList texts = rowTexts(row);
        for (int column = 0; column < texts.size(); ++column)
            list.SetItemText(row, column + 1, texts[column]);
    }
}

void SelectListRows(CListCtrlEx& list, const QList<int>& rows)
{
    list.clearSelection();
    QItemSelectionModel* selection = list.selectionModel();
    for (int row : rows) {
        // Rows outside the list are skipped rather than selected.
        if (row >= 0 && row < list.GetItemCount())
            selection->select(list.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Made current only when the first row is in range; NoUpdate leaves the selection as built.
    if (!rows.isEmpty() && rows.first() >= 0 && rows.first() < list.GetItemCount())
        selection->setCurrentIndex(list.model()->index(rows.first(), 0), QItemSelectionModel::NoUpdate);
}

QList<int> RowsToChange(CListCtrlEx& list)
{
    // An empty list gets an OK-only box and returns before the selection is read.
    if (list.GetItemCount() == 0) {
        ShowFieldRefusal(LoadLangString(CPropertyUIDialog::kStringListEmpty), &list, MB_OK);
        return {};
    }
    const QList<int> rows = list.GetSelectedRows();
    if (rows.isEmpty())
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), &list);
    return rows;
}
