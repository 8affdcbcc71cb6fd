/*
 * Picks the leave question's string from what is pending, asks it in a Yes/No/Cancel box, runs
 * apply or discard for the answer and returns it as a LeaveAnswer.
 */
#include "LeaveQuestion.h"

#include "MessageBoxService.h"
#include "TextFormat.h"

unsigned LeaveQuestionId(PendingEdits pending)
{
    // Plain edits only; listed matters only while an entry is pending.
    if (!pending.entry)
        return LeaveQuestion::kStringUnappliedEdits;
    return pending.listed ? LeaveQuestion::kStringUnmodifiedEntry : LeaveQuestion::kStringUnaddedEntry;
}

LeaveAnswer AskBeforeLeaving(const QString& name, PendingEdits pending, const std::function<bool()>& apply,
                             const std::function<void()>& discard)
{
    return AskBeforeLeaving(FormatLangString(LeaveQuestionId(pending), name), apply, discard);
}

LeaveAnswer AskBeforeLeaving(const QString& question, const std::function<bool()>& apply,
                             const std::function<void()>& discard, unsigned defaultButton)
{
    switch (ShowMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION | defaultButton)) {
    case IDYES:
        return apply() ? LeaveAnswer::Applied : LeaveAnswer::Refused;
    case IDNO:
        // discard may be empty, and No then only answers.
        if (discard)
            discard();
        return LeaveAnswer::Discarded;
    // Cancel, and any other result the box gives, stays with the edits.
    default:
        return LeaveAnswer::Cancelled;
    }
}
