#pragma once
// The question asked before a page or a list dialog that holds edits not applied is left, and
// what each answer does: Yes applies them (a refusal keeps the user where the edits are, the
// refusal's own box having said why), No discards them, Cancel stays. An entry typed into a
// list's fields and not added is asked about as such; changes to the listed entry the fields
// showed, as changes to that entry. A list dialog asks in words of its own (CListEditDlg).
//
//   switch (AskBeforeLeaving(page.GetNodeInfo().shownText, {.entry = ..., .listed = ...},
//                            [&] { return page.ApplyEdits(); }, [&] { page.DiscardEdits(); })) ...

#include <QString>

#include <functional>

namespace LeaveQuestion {
// "%s": the page's node, or the dialog's title.
inline constexpr unsigned kStringUnappliedEdits = 9703;
inline constexpr unsigned kStringUnaddedEntry = 9730;
inline constexpr unsigned kStringUnmodifiedEntry = 9736;
// A dialog that stores its values with a button of its own and closes without storing.
inline constexpr unsigned kStringUnstoredValues = 9768;
} // namespace LeaveQuestion

// What is pending besides plain edits.
struct PendingEdits {
    bool entry = false;  // an entry typed into a list's fields and not added or modified
    bool listed = false; // the fields showed an entry of the list: settling modifies it
};

enum class LeaveAnswer {
    Applied,   // Yes: the edits reached where they go
    Discarded, // No
    Cancelled, // Cancel: stay with the edits
    Refused,   // Yes, but applying them was refused: stay with the edits
};

// The question's string for what is pending.
unsigned LeaveQuestionId(PendingEdits pending);
// Asks once (Yes, No, Cancel) about the edits of what the name names, and acts on the answer.
LeaveAnswer AskBeforeLeaving(const QString& name, PendingEdits pending, const std::function<bool()>& apply,
                             const std::function<void()>& discard);
// The same with the question's own words; defaultButton MB_DEFBUTTON2 makes No the default.
LeaveAnswer AskBeforeLeaving(const QString& question, const std::function<bool()>& apply,
                             const std::function<void()>& discard, unsigned defaultButton = 0);
// The answer lets the user go on (Yes applied, or No).
inline bool MayGoOn(LeaveAnswer answer)
{
    return answer == LeaveAnswer::Applied || answer == LeaveAnswer::Discarded;
}
