#pragma once
// Answers the login box as a user does: the name typed into the field that has the focus when
// the box opens, Tab, the password, then OK.

#include "CVerifyPasswordDlg.h"
#include "DeviceDialogIds.h"

#include "../platform/UiDriving.h"

#include <QPushButton>
#include <QString>

inline void TypeLogin(CVerifyPasswordDlg& box, const QString& userName, const QString& password)
{
    if (QWidget* first = box.focusWidget())
        UiDriving::TypeText(first, userName);
    if (QWidget* first = box.focusWidget())
        UiDriving::KeyClick(first, Qt::Key_Tab);
    if (QWidget* second = box.focusWidget())
        UiDriving::TypeText(second, password);
    if (auto* ok = box.item<QPushButton>(IDOK))
        ok->click();
}
