#include "CListEditDlg.h"

#include "KeyboardNavigation.h"
#include "MessageBoxService.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QShowEvent>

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

// It opens at the entry's first field to fill, also when showing the selected entry put the keys
// in the list: a new entry is what the user came for as often as a listed one.
void CListEditDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    if (event->spontaneous())
        return;
    if (QWidget* field = FirstFieldToFill(*this))
        field->setFocus(Qt::TabFocusReason);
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
    const unsigned question =
        edits_.IsEntryListed() ? ListDialogQuestion::kStringModifyTyped : ListDialogQuestion::kStringAddTyped;
    return AskBeforeLeaving(FormatLangString(question, windowTitle()), [this] { return edits_.RunApply(); }, {});
}

bool CListEditDlg::mayDropRun() const
{
    using namespace ListDialogQuestion;
    const bool changed = listChanged_ && listChanged_();
    const bool typed = edits_.IsEntryPending();
    if (!changed && !typed)
        return true;
    const unsigned question = !typed ? kStringDropListChanges : changed ? kStringDropAll : kStringDropTyped;
    // Dropping is not undone: No is the default.
    return ShowMessageBox(FormatLangString(question, windowTitle()), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) ==
           IDYES;
}

void CListEditDlg::OnOK()
{
    if (MayGoOn(settleTypedEntry()))
        OnLeave(IDOK);
}

void CListEditDlg::reject()
{
    if (!listChanged_) { // every change is stored already: leaving is the dialog's Close
        OnOK();
        return;
    }
    if (mayDropRun())
        OnLeave(IDCANCEL);
}
