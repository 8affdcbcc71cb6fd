#pragma once
// The base of a modal dialog that edits a list: the fields of one entry, Add, Modify and Delete,
// then OK or Close. Its questions call it by its title and say what each answer does there.
//
// OK and Close with an entry typed into the fields and not added or modified ask whether to add
// it (or modify the selected entry it changes): Yes does so with the dialog's own Add or Modify (a
// refusal shows its box and the dialog stays) and leaves keeping the list; No drops only what
// was typed and leaves keeping the list, entries added before included; Cancel stays.
//
// A dialog that hands its list back on OK alone (KeepListUntilOk) ends its run on Escape and the
// window's close as its Cancel button does; when the run changed the list or an entry is typed,
// they first ask whether to drop it all: Yes drops it, No stays. A dialog that stores each change
// at once has no run to drop: Escape and the window's close are its Close. A Cancel button of the
// dialog's own drops the whole run unasked, as it always did.
//
// The fields' values are compared with what they last showed (UnappliedEdits): the dialog says
// when they show an entry again, and fills them inside a BusyGuard on Busy() or by code.
//
//   CMyDlg::CMyDlg(QWidget* parent) : CListEditDlg(kTemplate, parent)
//   {
//       SetEntryFields({kEditName, kEditPort, kListTags}, [this] { return AddTyped(); },
//                      [this] { return ModifyTyped(); });
//       SetShownByUser({kListTags}); // rows the dialog's buttons put into the entry
//       KeepListUntilOk([this] { return rows_ != opened_; });
//   }
//   void CMyDlg::showSelected() { ...fill the fields...; EntryShown(row >= 0); }
//   onClicked(kButtonClose, [this] { OnOK(); }); // each leave button runs OnOK
//   void CMyDlg::OnLeave(int result) { if (result == IDOK) ...hand the list back...; EndDialog(result); }

#include "BusyFlag.h"
#include "CDialogBase.h"
#include "ControlId.h"
#include "LeaveQuestion.h"
#include "UnappliedEdits.h"

#include <functional>
#include <vector>

namespace ListDialogQuestion {
// "%s": the dialog's title. OK or Close with a new entry typed, or with changes to the selected one.
inline constexpr unsigned kStringAddTyped = 9760;
inline constexpr unsigned kStringModifyTyped = 9761;
// Escape or the window's close with the list changed, an entry typed, or both.
inline constexpr unsigned kStringDropListChanges = 9762;
inline constexpr unsigned kStringDropTyped = 9763;
inline constexpr unsigned kStringDropAll = 9764;
} // namespace ListDialogQuestion

class CListEditDlg : public CDialogBase {
    Q_OBJECT
public:
    // An entry typed into the fields differs from the one they showed.
    bool HasUnaddedEntry() const { return edits_.IsEntryPending(); }
    // The fields with it showed an entry of the list, which settling modifies.
    bool IsUnaddedEntryListed() const { return edits_.IsEntryListed(); }

protected:
    CListEditDlg(unsigned templateId, QWidget* parent);
    CListEditDlg(DialogTemplate dialogTemplate, QWidget* parent);

    // The entry's fields, what adds the entry typed there and what modifies the listed entry they
    // showed with it (none: it is added): true when it reached the list, false after the dialog's
    // box. Call before the controls are built.
    void SetEntryFields(std::vector<ControlId> fields, std::function<bool()> add, std::function<bool()> modify = {});
    // Fields that change only through the dialog's own buttons (the rows of a list of tags): every
    // change outside its filling is the user's. They are entry fields too. Before the build.
    void SetShownByUser(std::vector<ControlId> controls) { shownByUser_ = std::move(controls); }
    // The dialog hands its list back on OK alone; listChanged: the run added, changed or removed
    // entries. Without it each change is stored at once.
    void KeepListUntilOk(std::function<bool()> listChanged) { listChanged_ = std::move(listChanged); }
    // The fields show an entry of the list (listed), or a blank one: nothing typed is pending.
    void EntryShown(bool listed = false) { edits_.EntryShown(listed); }
    // The dialog fills its fields while a BusyGuard on it lives.
    BusyFlag& Busy() { return busy_; }
    bool IsBusy() const { return busy_.IsSet(); }

    // What leaving does once the typed entry is settled or dropped: IDOK keeps the list (OK and
    // Close), IDCANCEL drops what OK would hand back (Escape and the window's close, the run
    // dropped). By default the dialog ends with it.
    virtual void OnLeave(int result) { EndDialog(result); }

    // OK and the dialog's leave buttons: asked about a typed entry first.
    void OnOK() final;
    // Escape and the window's close: the run dropped, after asking; or Close.
    void reject() override;
    void OnControlsBuilt() override;
    void showEvent(QShowEvent* event) override;

private:
    // Asks about a typed entry; Applied or Discarded (or nothing typed) lets the dialog go.
    LeaveAnswer settleTypedEntry();
    // Asks before the run's changes and what is typed are dropped; true when none are or Yes.
    bool mayDropRun() const;
    QList<const QWidget*> controlsOf(const std::vector<ControlId>& ids) const;

    BusyFlag busy_;
    UnappliedEdits edits_;
    std::vector<ControlId> entryFields_;
    std::vector<ControlId> shownByUser_;
    std::function<bool()> addEntry_;
    std::function<bool()> modifyEntry_;
    std::function<bool()> listChanged_;
};
