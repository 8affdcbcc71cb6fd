/*
 * Edits the module's name and location. OnPageShown loads both from the model and turns Apply off,
 * any user edit of either field turns it on, and OnApply writes both texts back in one call and
 * turns Apply off again.
 */
#include "CDeviceInfoDlg.h"

#include "CDataCenter.h"
#include "Validation.h"

#include <QLineEdit>

using namespace DeviceInfoIds;

CDeviceInfoDlg::CDeviceInfoDlg(IPageHost* host) : CPropertyUIDialog(kTemplate, host)
{}

bool CDeviceInfoDlg::OnInitDialog()
{
    for (int id : {kEditModuleName.id, kEditModuleLocation.id}) {
        if (auto* edit = item<QLineEdit>(id))
            edit->setMaxLength(kTextByteLimit);
        OnUserChange(id, [this] { enableItem(kButtonApply, true); });
    }
    OnApplyClicked(kButtonApply, [this] { return OnApply(); });
    return true;
}

void CDeviceInfoDlg::OnPageShown()
{
    if (CDataCenter* model = GetDataCenter()) {
        BusyGuard busy(Busy());
        const ModuleInfoPair info = model->GetModuleInfo();
        setItemText(kEditModuleName, info.ModName);
        setItemText(kEditModuleLocation, info.ModLocation);
    }
    // Runs after the fill, and also when there is no model, so a freshly shown page always starts
    // with Apply off.
    enableItem(kButtonApply, false);
}

bool CDeviceInfoDlg::OnApply()
{
    CDataCenter* model = GetDataCenter();
    if (!model)
        return false;
    enableItem(kButtonApply, false);
    model->SetModuleInfo({itemText(kEditModuleName), itemText(kEditModuleLocation)});
    return true;
}
