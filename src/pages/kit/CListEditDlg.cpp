#include "CListEditDlg.h"

#include "TraceLog.h"

CListEditDlg::CListEditDlg(unsigned templateId, QWidget* parent)
    : CDialogBase(templateId, parent), edits_([this] { return IsBusy(); })
{}

CListEditDlg::CListEditDlg(DialogTemplate dialogTemplate, QWidget* parent)
    : CDialogBase(std::move(dialogTemplate), parent), edits_([this] { return IsBusy(); })
{}

void CListEditDlg::SetEntryFields(std::vector<ControlId> fields, std::function<bool()> add,
                                  std::function<bool()> modify)
{
    entryFields_ = std::move(fields);
    addEntry_ = std::move(add);
    modifyEntry_ = std::move(modify);
}

void CListEditDlg::OnControlsBuilt()
{
    CDialogBase::OnControlsBuilt(); // the dialog's own OnInitDialog fills the fields
    std::vector<ControlId> fields = entryFields_;
    fields.insert(fields.end(), shownByUser_.begin(), shownByUser_.end());
    edits_.SetEntry(controlsOf(fields), addEntry_, modifyEntry_);
    edits_.SetShownByUser(controlsOf(shownByUser_));
    edits_.Watch(*this);
}

QList<const QWidget*> CListEditDlg::controlsOf(const std::vector<ControlId>& ids) const
{
    QList<const QWidget*> controls;
    for (const ControlId id : ids) {
        if (hasControl(id))
            controls << control(id);
        else
            TraceLog("%s:%d the dialog %u has no entry field %d", __FILE__, __LINE__, templateId(), id.id);
    }
    return controls;
}

// Nothing typed is nothing to ask about and nothing to keep.
LeaveAnswer CListEditDlg::settleTypedEntry()
{
    if (!edits_.IsEntryPending())
        return LeaveAnswer::Discarded;
    const PendingEdits pending{.entry = true, .listed = edits_.IsEntryListed()};
    return AskBeforeLeaving(windowTitle(), pending, [this] { return edits_.RunApply(); }, {});
}

void CListEditDlg::OnOK()
{
    if (MayGoOn(settleTypedEntry()))
        OnLeave(IDOK);
}

void CListEditDlg::reject()
{
    switch (settleTypedEntry()) {
    case LeaveAnswer::Applied: // the entry is in the list only OK hands back
        OnLeave(IDOK);
        break;
    case LeaveAnswer::Discarded:
        OnLeave(IDCANCEL);
        break;
    default:
        break;
    }
}
