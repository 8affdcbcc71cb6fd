/*
 * True only when the button now holds the focus, gained by mouse or shortcut rather than Tab.
 */
#include "PressedButtonFocus.h"

#include <QApplication>
#include <QWidget>

bool FocusGoesToPressedButton(const QWidget* button, Qt::FocusReason reason)
{
    return button && QApplication::focusWidget() == button &&
           (reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason);
}
