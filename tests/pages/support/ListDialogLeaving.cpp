/*
 * Runs modal dialogs from tests with the user's steps inside their modal loop. RunModal and
 * RunOpened each queue a zero-delay timer before the loop starts (DoModal, or whatever open does),
 * so the steps run only once that loop processes events. takeSteps arms a hang guard, activates
 * the dialog, runs the steps, and closes a dialog still visible with kDialogLeftOpen and a
 * failure. LeaveDialog gives the ways a user leaves, and the name functions give text for failure
 * messages.
 */
#include "ListDialogLeaving.h"

#include "CDialogBase.h"
#include "MessageBoxService.h"
#include "NoticeableDelays.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

const char* DialogLeaveName(DialogLeave how)
{
    switch (how) {
    case DialogLeave::Button:
        return "its button";
    case DialogLeave::Escape:
        return "Escape";
    case DialogLeave::WindowClose:
        return "the window's close";
    }
    // Reached only for a value outside the enum's three.
    return "";
}

const char* DialogAnswerName(int answer)
{
    return answer == IDYES ? "Yes" : answer == IDNO ? "No" : "Cancel";
}

void LeaveDialog(QDialog& dialog, DialogLeave how, QWidget* button)
{
    switch (how) {
    case DialogLeave::Button:
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case DialogLeave::Escape: {
        QWidget* focused = QApplication::focusWidget();
        // Escape goes to the focused widget when it lies inside the dialog, so a control that
        // handles Escape itself sees it first; otherwise it goes to the dialog.
        QTest::keyClick(focused && dialog.isAncestorOf(focused) ? focused : &dialog, Qt::Key_Escape);
        break;
    }
    case DialogLeave::WindowClose:
        dialog.close();
        break;
    }
    QApplication::processEvents();
}

namespace {

// The steps in the open dialog, which is closed after a failure when they leave it open; should
// they wait on something that never comes, the dialog still closes after a while.
void takeSteps(QDialog& dialog, const std::function<void()>& steps)
{
    // The guard timer is parented to the dialog, so it never fires once the dialog is destroyed.
    QTimer::singleShot(NoticeableDelays::kHangGuard, &dialog, [&dialog] {
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog's run hung";
            dialog.done(kDialogLeftOpen);
        }
    });
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    steps();
    if (dialog.isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog.done(kDialogLeftOpen);
    }
}

} // namespace

int RunModal(CDialogBase& dialog, const std::function<void()>& steps)
{
    // The timer fires only when DoModal's loop runs events; capturing steps by reference holds
    // because RunModal waits inside DoModal until the dialog ends.
    QTimer::singleShot(0, &dialog, [&dialog, &steps] { takeSteps(dialog, steps); });
    return dialog.DoModal();
}

bool ClickAndRunOpened(QWidget& opener, const std::function<void(QDialog&)>& steps)
{
    return RunOpened([&opener] { QTest::mouseClick(&opener, Qt::LeftButton); }, steps);
}

bool RunOpened(const std::function<void()>& open, const std::function<void(QDialog&)>& steps)
{
    bool opened = false;
    // The timer has no context object: it fires in the modal loop open() starts, or, when no modal
    // dialog opens, in processEvents below, where it finds no modal widget and leaves opened
    // false.
    QTimer::singleShot(0, [&opened, &steps] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        takeSteps(*dialog, [&] { steps(*dialog); });
    });
    open();
    QApplication::processEvents();
    return opened;
}
