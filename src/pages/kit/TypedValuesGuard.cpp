#include "TypedValuesGuard.h"

#include "LeaveQuestion.h"
#include "MessageBoxService.h"
#include "TextFormat.h"

#include "CDialogBase.h"

TypedValuesGuard::TypedValuesGuard(CDialogBase& dialog, std::function<bool()> isBusy)
    : QObject(&dialog), dialog_(dialog), edits_(std::move(isBusy), this)
{
    dialog.SetDismissHandler([this](const auto& ok, const auto& cancel) { Dismiss(ok, cancel); });
}

void TypedValuesGuard::Watch()
{
    // Every field of the dialog is one OK takes: the dialog itself is their setting.
    edits_.SetSettings({&dialog_}, [] { return false; });
    edits_.Watch(dialog_);
}

void TypedValuesGuard::Dismiss(const std::function<void()>& ok, const std::function<void()>& cancel)
{
    if (!IsPending()) {
        cancel();
        return;
    }
    const QString question = FormatLangString(TypedValuesQuestion::kStringUntakenValues, dialog_.windowTitle());
    // Yes ends the dialog, or OK's refusal keeps it; No ends it; Cancel stays.
    AskBeforeLeaving(
        question,
        [&] {
            ok();
            return !dialog_.isVisible(); // OK ended the dialog: it took them
        },
        cancel, okStartsOperation_ ? MB_DEFBUTTON2 : 0);
}
