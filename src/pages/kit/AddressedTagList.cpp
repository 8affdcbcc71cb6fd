/*
 * Connects the choose, remove, up and down buttons and the start edit to the list's handlers, and
 * reads and restores the list control's selected rows.
 */
#include "AddressedTagList.h"

#include "CListCtrlEx.h"
#include "DialogControls.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "ListRows.h"
#include "ValidationReport.h"

#include <QLineEdit>

void AddressedTagListBase::Connect()
{
    dialog_.onClicked(controls_.choose, [this] { Choose(); });
    dialog_.onClicked(controls_.remove, [this] { RemoveSelected(); });
    dialog_.onClicked(controls_.up, [this] { MoveSelected(-1); });
    dialog_.onClicked(controls_.down, [this] { MoveSelected(+1); });
    // Without a QLineEdit at the start id, no editing signal is connected.
    if (auto* start = dialog_.item<QLineEdit>(controls_.start))
        QObject::connect(start, &QLineEdit::editingFinished, start, [this] { StartEdited(); });
}

CListCtrlEx& AddressedTagListBase::List() const
{
    return *dialog_.item<CListCtrlEx>(controls_.list);
}

QList<int> AddressedTagListBase::SelectedRows() const
{
    const QList<int> rows = List().GetSelectedRows();
    // The warning depends on the controls' setting, but the empty list is returned either way, so
    // callers must handle it.
    if (rows.isEmpty() && controls_.warnWithoutSelection)
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), &List());
    return rows;
}

void AddressedTagListBase::Reselect(const QList<int>& rows) const
{
    SelectListRows(List(), rows);
}
