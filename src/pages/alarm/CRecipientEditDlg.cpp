/*
 * Edits a list of recipients held in recipients_ as parallel address and name lists, shown in a
 * numbered list control with the address and name edits beneath it. Selecting a single row copies
 * it into the edits. Add appends what the edits hold, Modify replaces the single selected row, and
 * Delete removes the selected rows after confirmation. Each of these ends with refill, which
 * redraws the list and empties the edits. opened_ keeps the list as first opened so the base can
 * tell whether anything changed, and OnLeave turns the list into the three result texts only on
 * IDOK.
 */
#include "CRecipientEditDlg.h"

#include "AlarmPageStrings.h"
#include "CListCtrlEx.h"
#include "ConfirmDeleteDlg.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "ListRows.h"
#include "MessageBoxService.h"
#include "ScreenReaderAnnouncer.h"
#include "TextFormat.h"
#include "ValidationReport.h"

#include <algorithm>

namespace {

constexpr unsigned kStringBadContactName = 9252;
constexpr unsigned kStringRecipientAdded = 9799; // address

} // namespace

CRecipientEditDlg::CRecipientEditDlg(const RecipientEditorKind& kind, const QString& joinedAddresses,
                                     const QString& joinedNames, QWidget* parent)
    : CListEditDlg(kind.templateId, parent), kind_(kind),
      recipients_(RecipientList::Split(joinedAddresses, joinedNames)), opened_(recipients_),
      announcer_(new ScreenReaderAnnouncer(this))
{
    // The two edits are tied to addTyped and modifyTyped, which report success as a bool.
    SetEntryFields(
        {kind_.addressEdit, kind_.nameEdit}, [this] { return addTyped(); }, [this] { return modifyTyped(); });
    // Compares both lists against the list as opened and returns true once either has changed.
    KeepListUntilOk(
        [this] { return recipients_.Addresses != opened_.Addresses || recipients_.Names != opened_.Names; });
}

CListCtrlEx* CRecipientEditDlg::list() const
{
    return item<CListCtrlEx>(kind_.list);
}

bool CRecipientEditDlg::OnInitDialog()
{
    if (CListCtrlEx* rows = list()) {
        rows->setSelectionMode(QAbstractItemView::ExtendedSelection);
        rows->InsertColumn(0, LoadLangString(kStringColumnNumber), kNumberColumnWidth);
        // The name and address columns start at width zero and are sized by FitNumberedColumns.
        rows->InsertColumn(1, LoadLangString(kStringColumnContactName), 0);
        rows->InsertColumn(2, LoadLangString(kind_.addressColumnString), 0);
        FitNumberedColumns(*rows);
        QObject::connect(rows, &CListCtrlEx::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    }
    onClicked(kind_.addButton, [this] { onAdd(); });
    onClicked(kind_.modifyButton, [this] { onModify(); });
    onClicked(kind_.deleteButton, [this] { onDelete(); });
    onClicked(kind_.okButton, [this] { OnOK(); });
    refill();
    return true;
}

void CRecipientEditDlg::refill()
{
    if (CListCtrlEx* rows = list()) {
        FillNumberedRows(*rows, recipients_.Count(), [this](int row) {
            return QStringList{recipients_.Names.value(row), recipients_.Addresses.value(row)};
        });
        rows->clearSelection();
    }
    setItemText(kind_.addressEdit, QString());
    setItemText(kind_.nameEdit, QString());
    EntryShown();
}

void CRecipientEditDlg::onSelectionChanged()
{
    const CListCtrlEx* rows = list();
    // rows is non-null whenever row is 0 or more, so the later call through rows is reached only
    // when the list exists.
    const int row = rows ? rows->GetFirstSelectedRow() : -1;
    const bool shown = row >= 0 && row < recipients_.Count();
    setItemText(kind_.nameEdit, shown ? recipients_.Names.value(row) : QString());
    setItemText(kind_.addressEdit, shown ? recipients_.Addresses.value(row) : QString());
    // Modify takes a row selected alone.
    EntryShown(shown && rows->GetSelectedRows().size() == 1);
}

bool CRecipientEditDlg::readEdits(QString& address, QString& name)
{
    address = itemText(kind_.addressEdit).trimmed();
    name = itemText(kind_.nameEdit).trimmed();
    // A kind without an address rule refuses every address.
    if (!kind_.isValidAddress || !kind_.isValidAddress(address)) {
        ShowFieldRefusal(LoadLangString(kind_.badAddressString), control(kind_.addressEdit));
        return false;
    }
    // A separator inside a name would shift every later name onto the wrong address.
    if (!IsValidContactName(name)) {
        ShowFieldRefusal(LoadLangString(kStringBadContactName), control(kind_.nameEdit));
        return false;
    }
    return true;
}

void CRecipientEditDlg::onAdd()
{
    // With room left and the address edit empty, Add only clears the edits and the selection,
    // ready for a new entry. A full list falls through, so addTyped shows the limit message.
    if (recipients_.Count() < kind_.maxRecipients && itemText(kind_.addressEdit).trimmed().isEmpty()) {
        refill();
        return;
    }
    addTyped();
}

bool CRecipientEditDlg::addTyped()
{
    if (recipients_.Count() >= kind_.maxRecipients) {
        ShowFieldRefusal(FormatLangString(kind_.limitString, kind_.maxRecipients), list());
        return false;
    }
    QString address;
    QString name;
    if (!readEdits(address, name))
        return false;
    recipients_.Append(address, name);
    refill();
    // The list takes its new row silently, and the fields empty: a screen reader is told.
    announcer_->Announce(FormatLangString(kStringRecipientAdded, address));
    return true;
}

void CRecipientEditDlg::onModify()
{
    if (!itemText(kind_.addressEdit).trimmed().isEmpty())
        modifyTyped();
}

bool CRecipientEditDlg::modifyTyped()
{
    QString address;
    QString name;
    if (!readEdits(address, name))
        return false;
    const QList<int> rows = list() ? list()->GetSelectedRows() : QList<int>();
    // The edits are checked before the selection, so a refusal message can appear even when Modify
    // then does nothing for lack of a single selected row.
    if (rows.size() != 1)
        return false;
    recipients_.Replace(rows.first(), address, name);
    refill();
    return true;
}

void CRecipientEditDlg::onDelete()
{
    QList<int> rows = list() ? list()->GetSelectedRows() : QList<int>();
    if (rows.isEmpty())
        return;
    ConfirmDeleteDlg confirm(this);
    if (confirm.DoModal() != IDYES)
        return;
    // Ascending order lets each removal shift the later rows down by one; for example, rows {1, 3}
    // become RemoveAt(1) then RemoveAt(2).
    std::sort(rows.begin(), rows.end());
    int removed = 0;
    for (int row : rows)
        recipients_.RemoveAt(row - removed++);
    refill();
}

void CRecipientEditDlg::OnLeave(int result)
{
    // Any other result leaves the three result texts empty.
    if (result == IDOK) {
        addresses_ = recipients_.JoinedAddresses();
        names_ = recipients_.JoinedNames();
        displayText_ = recipients_.DisplayText();
    }
    EndDialog(result);
}
