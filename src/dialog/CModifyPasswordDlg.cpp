/*
 * Checks the fields with the shared account rules and, each time the panel is shown, focuses the
 * first of user name, password and confirmation that is still empty.
 */
#include "CModifyPasswordDlg.h"

#include "AccountRules.h"

#include <algorithm>

namespace {

constexpr int kFieldsInOrder[] = {kEditUserName, kEditPassword, kEditPasswordConfirmation};

} // namespace

CModifyPasswordDlg::CModifyPasswordDlg(int commandId, int width, int height, QWidget* toolDialog)
    : COperationPanel(kTemplateModifyPassword, commandId, width, height, toolDialog)
{}

bool CModifyPasswordDlg::CheckInput()
{
    return CheckAccountFields(*this, true);
}

void CModifyPasswordDlg::showEvent(QShowEvent* event)
{
    COperationPanel::showEvent(event);
    // Opens at the first field left to fill.
    const auto* empty = std::ranges::find_if(kFieldsInOrder, [this](int id) { return itemText(id).isEmpty(); });
    // With every field filled, the focus goes to the user name.
    if (QWidget* edit = control(empty != std::end(kFieldsInOrder) ? *empty : kEditUserName))
        edit->setFocus();
}
