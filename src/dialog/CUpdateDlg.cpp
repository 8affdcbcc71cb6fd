/*
 * The file panel of the operations that send, or read into, a file: browseTitle and panelCaption
 * pick the language-pack strings for the command, and BrowseForFile opens the chooser.
 * OnInitDialog empties the path field, sets the caption and wires the browse button to ShowPath.
 * ShowPath keeps approvedPath_ equal to the field's text, so IsPathApproved stays true until the
 * user types a different path. SetPath goes through ShowPath inside FillAsHeld.
 */
#include "CUpdateDlg.h"

#include "DeviceDialogIds.h"
#include "FileDialogService.h"
#include "LanguagePack.h"

namespace {

constexpr const char* kAllFilesFilter = "all (*)";

// Every command other than the three named here, kCmdSendConfiguration among them, gets the
// send-configuration title.
unsigned browseTitle(int commandId)
{
    switch (commandId) {
    case kCmdModuleFirmware:
        return kStringBrowseModuleFirmware;
    case kCmdSendFileForProcessing:
        return kStringBrowseFileProcessing;
    case kCmdReadConfiguration:
        return CUpdateDlg::kStringBrowseReadConfiguration;
    default:
        return CUpdateDlg::kStringBrowseSendConfiguration;
    }
}

// Reading the configuration fills the file; every other command sends it.
unsigned panelCaption(int commandId)
{
    // kCmdSendFileForProcessing and any unlisted command, such as kCmdSendConfiguration, share the
    // file-processing caption.
    switch (commandId) {
    case kCmdModuleFirmware:
        return kStringCaptionModuleFirmware;
    case kCmdReadConfiguration:
        return CUpdateDlg::kStringCaptionReadConfiguration;
    default:
        return kStringCaptionFileProcessing;
    }
}

} // namespace

CUpdateDlg::CUpdateDlg(int commandId, int width, int height, QWidget* toolDialog)
    : COperationPanel(kTemplateUpdate, commandId, width, height, toolDialog)
{}

QString CUpdateDlg::BrowseForFile(int commandId, const QString& current)
{
    const QString title = LoadLangString(browseTitle(commandId));
    const QString filter = QString::fromLatin1(kAllFilesFilter);
    // Only reading the configuration writes the file, so only it gets a save chooser; current is
    // passed to the chooser as its starting path.
    return commandId == kCmdReadConfiguration ? ChooseSaveFile(title, current, filter)
                                              : ChooseOpenFile(title, current, filter);
}

bool CUpdateDlg::OnInitDialog()
{
    setItemText(kEditFilePath, QString());
    setItemText(kStaticPanelCaption, LoadLangString(panelCaption(commandId())));
    // A path the chooser gave is the user's, as a typed one is.
    typedValues().SetShownByUser({control(kEditFilePath)});
    onClicked(kButtonBrowseFile, [this] {
        const QString path = BrowseForFile(commandId(), ChosenPath());
        // An empty result leaves both the field and the approved path as they were.
        if (!path.isEmpty())
            ShowPath(path);
    });
    return true;
}

QString CUpdateDlg::ChosenPath() const
{
    return itemText(kEditFilePath);
}

void CUpdateDlg::SetPath(const QString& path)
{
    FillAsHeld([&] { ShowPath(path); });
}

void CUpdateDlg::ShowPath(const QString& path)
{
    // IsPathApproved compares this with the field, so a later edit of the field makes it false
    // until the next ShowPath.
    approvedPath_ = path;
    setItemText(kEditFilePath, path);
}
