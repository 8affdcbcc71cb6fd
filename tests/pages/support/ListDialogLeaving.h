#pragma once
// A list dialog run as a user runs it: its modal loop with the user's steps inside it, and the
// ways out of it (its OK or Close button clicked, Escape pressed, the window closed).
//
//   const int result = RunModal(dialog, [&] {
//       TypeText(*dialog.control(kEditName), "Pump 3");
//       LeaveDialog(dialog, DialogLeave::Escape, dialog.control(IDOK));
//   });

#include <functional>

class CDialogBase;
class QDialog;
class QWidget;

enum class DialogLeave { Button, Escape, WindowClose };
inline constexpr DialogLeave kDialogLeaves[] = {DialogLeave::Button, DialogLeave::Escape, DialogLeave::WindowClose};
const char* DialogLeaveName(DialogLeave how);
// The answer to a question as its button says it: Yes, No or Cancel.
const char* DialogAnswerName(int answer);

// Leaves the dialog that way: Button clicks the button (OK or Close), Escape goes to the widget
// with the focus, the window's close asks the window to close.
void LeaveDialog(QDialog& dialog, DialogLeave how, QWidget* button);

// The result DoModal gave a dialog the steps left open: the run closed it, with a failure.
inline constexpr int kDialogLeftOpen = -100;
// Runs the dialog (DoModal) with the steps taken inside its modal loop, the dialog active; the
// dialog's result.
int RunModal(CDialogBase& dialog, const std::function<void()>& steps);
// Clicks the opener (a page's button) and takes the steps inside the modal dialog it opens, the
// dialog active; false when no dialog opened. A dialog the steps leave open is cancelled.
bool ClickAndRunOpened(QWidget& opener, const std::function<void(QDialog&)>& steps);
// The same for a modal dialog that `open` opens (a menu command, a button of another dialog, an
// entry of a drop list chosen by keys).
bool RunOpened(const std::function<void()>& open, const std::function<void(QDialog&)>& steps);
