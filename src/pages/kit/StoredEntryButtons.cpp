/*
 * Implements the steps of Add, Modify and Delete that do not depend on the entry type. It finds
 * the list control in the dialog, refills it quietly, stops at the entry limit, picks rows under
 * the rules, confirms deletions and works out which row to select after removal.
 */
#include "StoredEntryButtons.h"

#include "CListCtrlEx.h"
#include "ConfirmDeleteDlg.h"
#include "DialogControls.h"
#include "LanguagePack.h"
#include "ListRows.h"
#include "MessageBoxService.h"
#include "RowMoves.h"
#include "ValidationReport.h"

#include <QSignalBlocker>

#include <vector>

CListCtrlEx& StoredEntryButtonsBase::List() const
{
    return *dialog_.item<CListCtrlEx>(list_);
}

void StoredEntryButtonsBase::FillQuietly(int count, const std::function<QStringList(int row)>& rowTexts) const
{
    // Signals stay blocked while the rows are rebuilt, so selection handlers do not react to the
    // fill; the blocker lifts at scope end.
    const QSignalBlocker quiet(List());
    FillNumberedRows(List(), count, rowTexts);
}

void StoredEntryButtonsBase::Select(int row) const
{
    SelectListRows(List(), {row});
}

bool StoredEntryButtonsBase::Full(int count) const
{
    // A limit of 0 or below means no limit. With limit 512, a count of 512 is refused with the
    // message.
    if (rules_.limit <= 0 || count < rules_.limit)
        return false;
    ShowFieldRefusal(FormatLangString(rules_.limitMessage, rules_.limit), &List());
    return true;
}

int StoredEntryButtonsBase::RowToModify() const
{
    if (rules_.modifiedRow == ModifiedRow::OnlySelected) {
        const QList<int> rows = List().GetSelectedRows();
        // With OnlySelected, exactly one selected row is needed; otherwise -1 comes back with no
        // message.
        return rows.size() == 1 ? rows.front() : -1;
    }
    const QList<int> rows = RowsToChange(List());
    return rows.isEmpty() ? -1 : rows.front();
}

QList<int> StoredEntryButtonsBase::RowsToDelete() const
{
    const QList<int> rows = RowsToChange(List());
    if (rows.isEmpty() || !rules_.confirmDelete)
        return rows;
    ConfirmDeleteDlg confirm(List().window());
    // Declining the confirmation returns no rows, so Delete changes nothing.
    return confirm.DoModal() == IDYES ? rows : QList<int>{};
}

int StoredEntryButtonsBase::RowAfterRemoval(int countBefore, const QList<int>& rows)
{
    // Placeholder entries let RemoveRows compute the following row as it would for real entries; a
    // negative count is treated as zero.
    std::vector<char> entries(static_cast<size_t>(std::max(countBefore, 0)));
    return RemoveRows(entries, rows);
}
