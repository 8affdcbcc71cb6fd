// The main frame's module, preference and export commands.
#include "CMainFrame.h"

#include "CAddDeviceDlg.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CLogForm.h"
#include "CNetworkInterfaceDlg.h"
#include "CPreferenceDlg.h"
#include "ConfigFiles.h"
#include "FileDialogService.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "TextFormat.h"
#include "WholeFileSave.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Language-pack string ids for the tag-define export below; the failure text takes the chosen
// path.
constexpr unsigned kStringTagDefinesFilter = 701;
constexpr unsigned kStringTagDefinesFailed = 702; // path
constexpr unsigned kStringTagDefinesExported = 703;

} // namespace

// Placing or removing a module moves the tree's selection by code: the shown page is left first.
void CMainFrame::OnAddModule()
{
    // A page that refuses to be left stops the add before the dialog opens.
    if (!MayLeaveShownPage())
        return;
    CAddDeviceDlg dialog(*model_, this);
    // The log line is written only when OK was pressed and the device form placed the module in
    // the chosen slot.
    if (dialog.DoModal() == IDOK && deviceForm_->AddModuleToSlot(dialog.GetModule(), dialog.GetSlot()) && logForm_)
        logForm_->AddLogLine(FormatLangString(kStringModuleAdded, dialog.GetModule(), dialog.GetSlot()));
}

void CMainFrame::OnRemoveModule()
{
    if (!MayLeaveShownPage())
        return;
    deviceForm_->OnRemoveModule();
}

void CMainFrame::OnPreferences()
{
    CPreferenceDlg dialog(this);
    // NotRemembered is empty when the preferences were stored, and SayInLogAndStatusBar ignores
    // empty text, so success says nothing.
    if (dialog.DoModal() == IDOK)
        SayInLogAndStatusBar(dialog.NotRemembered());
}

void CMainFrame::OnNetworkInterface()
{
    CNetworkInterfaceDlg dialog(CNetworkInterfaceDlg::ReadStoredInterface(), this);
    // Cancel leaves the stored interface alone; after any other result, a failed store names the
    // profile path in the log and status bar.
    if (dialog.DoModal() != IDCANCEL && !CNetworkInterfaceDlg::StoreInterface(dialog.GetChosenInterface()))
        SayInLogAndStatusBar(FormatLangString(CNetworkInterfaceDlg::kStringNotRemembered, ::GetProfilePath()));
}

void CMainFrame::OnExportTagDefines()
{
    if (!MayLeaveShownPage())
        return;
    const QString path = ChooseSaveFile(QString(), QString(), LanguagePack::String(kStringTagDefinesFilter));
    if (path.isEmpty())
        return;
    // Each step runs only while the one before succeeded, so exported carries the first refusal
    // into the error message; fileWasThere is taken before the folder is made or the file written.
    SaveResult exported = BareMountPointRefusalOf(path);
    // Whatever stands under a bare mount point is not the file the user meant: nothing is said of it.
    const bool fileWasThere = exported && QFileInfo(path).isFile();
    // The parent folder is made before the export writes into it.
    if (exported)
        exported = MakeFolder(QFileInfo(path).path());
    if (exported)
        exported = model_->ExportTagDefines(path);
    // A notice on success is shown as a warning in place of the plain confirmation.
    if (exported && !exported.Notice().isEmpty())
        TellSaveNotice(exported);
    else if (exported)
        ShowMessageBox(LanguagePack::String(kStringTagDefinesExported), MB_OK | MB_ICONINFORMATION);
    else
        ShowMessageBox(exported.WithReason(FormatLangString(kStringTagDefinesFailed, QDir::toNativeSeparators(path)),
                                           fileWasThere),
                       MB_OK | MB_ICONERROR);
}
