/*
 * Login box: OnOK copies the name and password into userName_ and password_ and ends with IDOK
 * only once CheckAccountFields accepts them; otherwise the box stays open.
 */
#include "CVerifyPasswordDlg.h"

#include "AccountRules.h"
#include "DeviceDialogIds.h"

CVerifyPasswordDlg::CVerifyPasswordDlg(QWidget* parent) : CDialogBase(kTemplateVerifyPassword, parent)
{
    typed_.SetOkStartsOperation(); // its OK logs in to the controller
}

bool CVerifyPasswordDlg::OnInitDialog()
{
    setItemText(kEditUserName, QString());
    enableItem(kEditUserName, true);
    typed_.Watch();
    return true;
}

void CVerifyPasswordDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    // Each showing puts the focus on the name field, after the base class has handled the event.
    if (QWidget* edit = control(kEditUserName))
        edit->setFocus();
}

void CVerifyPasswordDlg::OnOK()
{
    if (!CheckAccountFields(*this, false))
        return;
    userName_ = itemText(kEditUserName);
    password_ = itemText(kEditPassword);
    EndDialog(IDOK);
}
