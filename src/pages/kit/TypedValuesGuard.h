#pragma once
// The question a dialog asks when it is dismissed (Escape, its window's close) while a value the
// user put into its fields differs from what the dialog showed: its OK takes the values, its
// Cancel drops them, and a key or the window's corner should not drop them unasked. Yes takes them
// as OK does (a refusal keeps the dialog open, OK's own box having said why), No drops them as
// Cancel does, Cancel stays. The Cancel button itself drops them without a question.
//
//   TypedValuesGuard typed_{*this};   // takes the dialog's Escape and close
//   bool OnInitDialog() { ...fill the fields...; typed_.Watch(); return true; }

#include "UnappliedEdits.h"

#include <QObject>

#include <functional>

class CDialogBase;

namespace TypedValuesQuestion {
// "%s": the dialog's title.
inline constexpr unsigned kStringUntakenValues = 9765;
} // namespace TypedValuesQuestion

class TypedValuesGuard : public QObject {
    Q_OBJECT
public:
    // isBusy: true while the dialog fills its own fields.
    explicit TypedValuesGuard(CDialogBase& dialog, std::function<bool()> isBusy = [] { return false; });

    // Watches every value control of the dialog: what they show now is what the dialog holds.
    void Watch();
    // The dialog's OK starts an operation on a controller: No is the question's default, so that
    // an Enter pressed by habit after Escape sends nothing.
    void SetOkStartsOperation() { okStartsOperation_ = true; }
    // The fields show what the dialog holds again (after it refilled them).
    void Shown() { edits_.Clear(); }
    // Controls that change only by the user's doing, through the dialog's buttons (a list of
    // chosen rows). Before Watch.
    void SetShownByUser(QList<const QWidget*> controls) { edits_.SetShownByUser(std::move(controls)); }
    // Rows the user chose in a list, which its OK takes, differ from those the dialog showed
    // chosen: a list's selection is no value control it watches.
    void SetChosenRowsCheck(std::function<bool()> chosenDiffer) { chosenDiffer_ = std::move(chosenDiffer); }
    // A value differs from what the dialog showed.
    bool IsPending() const { return edits_.IsPending() || (chosenDiffer_ && chosenDiffer_()); }
    // Escape or the window's close: ends the dialog by ok or cancel, asking first when a value
    // differs. ok ends the dialog when it takes the values and leaves it open when it refuses.
    // The guard's own dialog runs it by itself; a window standing round the dialog (a panel's)
    // runs it for the panel.
    void Dismiss(const std::function<void()>& ok, const std::function<void()>& cancel);

private:
    CDialogBase& dialog_;
    UnappliedEdits edits_;
    std::function<bool()> chosenDiffer_;
    bool okStartsOperation_ = false;
};
