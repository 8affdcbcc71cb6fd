/*
 * Builds the frame's menus, toolbar, status bar and three panes, wires the panes to each other and
 * to the model, and then sets each command's enabled state. Frame commands come from one table
 * that pairs an id with a member handler and an enable rule. OnCommand looks the id up, checks its
 * rule, and either runs the handler or forwards the id to the application target; afterwards it
 * refreshes the enabled state of every action. An id that is not in the table is enabled only when
 * the application target has it. Changes to the tree also refresh the states, and the destructor
 * removes the panes before the model.
 */
#include "CMainFrame.h"

#include "ApplicationName.h"
#include "CBatchSave.h"
#include "CCboSplitterWnd.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CLogForm.h"
#include "CPropertyForm.h"
#include "ConfigFiles.h"
#include "FileDialogService.h"
#include "ICommandTarget.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "TreeNodeInfo.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QStatusBar>

#include <algorithm>
#include <functional>

namespace {

constexpr int kPowerSlot = 15;
constexpr int kLargestSlotShift = 63;
constexpr const char* kIconFolder = "lang/icons/";

QString applicationName()
{
    return QString::fromLatin1(kApplicationName);
}

} // namespace

std::span<const CMainFrame::FrameCommand> CMainFrame::FrameCommands()
{
    using R = EnableRule;
    // Built once on the first call. Two ids share OnFileNew, and each device command instantiates
    // the template, which only passes its id to RunDeviceOperation.
    static const FrameCommand commands[] = {
        {kCommandNewProject, &CMainFrame::OnFileNew, R::Always},
        {kCommandNewProjectFromLaunch, &CMainFrame::OnFileNew, R::Always},
        {kCommandOpenProject, &CMainFrame::OnFileOpen, R::Always},
        {kCommandSaveProject, &CMainFrame::OnFileSave, R::ProjectOpen},
        {kCommandSaveProjectAs, &CMainFrame::OnFileSaveAs, R::ProjectOpen},
        {kCommandAddModule, &CMainFrame::OnAddModule, R::FreeSlot},
        {kCommandRemoveModule, &CMainFrame::OnRemoveModule, R::ModuleSelected},
        {kCommandExportISaGRAF, &CMainFrame::OnExportISaGRAF, R::ProjectOpen},
        {kCommandExportTagDefines, &CMainFrame::OnExportTagDefines, R::NotIECProject},
        {kCommandPreferences, &CMainFrame::OnPreferences, R::Always},
        {kCommandNetworkInterface, &CMainFrame::OnNetworkInterface, R::Always},
        {kCommandChangeModule, &CMainFrame::OnChangeModule, R::ChangeModule},
        {kCommandAppExit, &CMainFrame::OnAppExit, R::Always},
        // The device tools: each opens the device tool dialog for its operation.
        {kCommandFileTransmission, &CMainFrame::OnFileTransmission, R::Always},
        {kCommandSendConfiguration, &CMainFrame::OnDeviceCommand<kCommandSendConfiguration>, R::Always},
        {kCommandDeviceInformation, &CMainFrame::OnDeviceCommand<kCommandDeviceInformation>, R::Always},
        {kCommandSyncTime, &CMainFrame::OnDeviceCommand<kCommandSyncTime>, R::Always},
        {kCommandRestart, &CMainFrame::OnDeviceCommand<kCommandRestart>, R::Always},
        {kCommandReset, &CMainFrame::OnDeviceCommand<kCommandReset>, R::Always},
        {kCommandUpdateModuleFirmware, &CMainFrame::OnDeviceCommand<kCommandUpdateModuleFirmware>, R::Always},
        {kCommandSendFileForProcessing, &CMainFrame::OnDeviceCommand<kCommandSendFileForProcessing>, R::Always},
        {kCommandReadConfiguration, &CMainFrame::OnDeviceCommand<kCommandReadConfiguration>, R::Always},
        {kCommandWarmReset, &CMainFrame::OnDeviceCommand<kCommandWarmReset>, R::Always},
        {kCommandCalibrate, &CMainFrame::OnDeviceCommand<kCommandCalibrate>, R::Always},
        {kCommandChangePassword, &CMainFrame::OnDeviceCommand<kCommandChangePassword>, R::ProjectOpen},
        {kCommandResetIECResources, &CMainFrame::OnDeviceCommand<kCommandResetIECResources>, R::Always},
        {kCommandIECResourceState, &CMainFrame::OnDeviceCommand<kCommandIECResourceState>, R::Always},
        {kCommandDeviceLogs, &CMainFrame::OnDeviceCommand<kCommandDeviceLogs>, R::Always},
        {kCommandDiagnosticConsole, &CMainFrame::OnDeviceCommand<kCommandDiagnosticConsole>, R::Always},
    };
    return commands;
}

const CMainFrame::FrameCommand* CMainFrame::FindFrameCommand(int command)
{
    const auto commands = FrameCommands();
    // A linear search in which the first entry with the id wins; null means the command belongs to
    // the application target.
    const auto it =
        std::find_if(commands.begin(), commands.end(), [command](const FrameCommand& c) { return c.id == command; });
    return it == commands.end() ? nullptr : &*it;
}

CMainFrame::CMainFrame(PropertyPageFactory pageFactory, QWidget* parent)
    : QMainWindow(parent), profilePath_(::GetProfilePath())
{
    setObjectName(applicationName());
    setWindowTitle(applicationName());
    setWindowIcon(QIcon(LanguagePack::ResourcePath(QLatin1String(kIconFolder) + QString::number(kIconMainFrame) +
                                                   QStringLiteral(".png"))));
    // UpdateCommandStates comes last because its rules read deviceForm_ and model_, which
    // OnCreateClient creates, and it needs the actions that the menus and toolbar made.
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    OnCreateClient(std::move(pageFactory));
    CreateSaveShortcut();
    UpdateCommandStates();
}

void CMainFrame::SetApplicationCommands(ICommandTarget* application)
{
    application_ = application;
    // Forwarded commands are enabled by the target's HasCommand, so their states change with the
    // target.
    UpdateCommandStates();
}

CMainFrame::~CMainFrame()
{
    // The panes go first: the pages hold the model's address.
    delete takeCentralWidget();
    model_.reset();
}

void CMainFrame::OnCreateClient(PropertyPageFactory pageFactory)
{
    splitter_ = new CCboSplitterWnd(this);
    deviceForm_ = new CDeviceForm;
    propertyForm_ = new CPropertyForm;
    logForm_ = new CLogForm;
    splitter_->CreatePanes(deviceForm_, propertyForm_, logForm_);
    setCentralWidget(splitter_);

    // The model is made after the panes; the name lambda gives an empty name while model_ is null.
    model_ = std::make_unique<CDataCenter>();
    logForm_->SetProjectNameSource([this] { return model_ ? model_->GetProjectName() : QString(); });
    deviceForm_->SetPropertyForm(propertyForm_);
    deviceForm_->SetMainFrame(this);
    propertyForm_->SetDeviceForm(deviceForm_);
    propertyForm_->SetLogForm(logForm_);
    propertyForm_->SetMainFrame(this);
    // The pages are made when the first of them is shown: a batch save never shows one.
    propertyForm_->SetPageFactory(std::move(pageFactory));
    // Rules such as ModuleSelected and ProjectOpen depend on the tree, so every change to it
    // refreshes the states.
    connect(deviceForm_, &CDeviceForm::treeChanged, this, &CMainFrame::UpdateCommandStates);

    splitter_->SetInitialPaneSizes();
}

bool CMainFrame::IsProjectEmpty() const
{
    return !deviceForm_ || deviceForm_->IsTreeEmpty();
}

void CMainFrame::SetProjectTitle(const QString& projectPath)
{
    projectPath_ = projectPath;
    // Unless the stamp names the new path, it is reset, so a later save never compares against
    // another file's stamp.
    if (!projectStamp_.Names(projectPath))
        projectStamp_ = {};
    // File dialogs start in the project's folder; an empty path clears that folder.
    SetFileDialogProjectFolder(projectPath.isEmpty() ? QString() : QFileInfo(projectPath).absolutePath());
    if (projectPath.isEmpty())
        setWindowTitle(applicationName());
    else
        setWindowTitle(FormatText(kTitleFormat, {applicationName(), QFileInfo(projectPath).fileName()}));
}

bool CMainFrame::HasFreeSlot(quint16 slotMask, int maxSlotCount)
{
    // Clamped before the step past the last slot, so no count from a file can overflow it.
    const int shift = std::clamp(maxSlotCount, -1, kLargestSlotShift - 1) + 1;
    const auto allSlots = static_cast<quint16>((quint64{1} << shift) - 1);
    return slotMask < allSlots;
}

bool CMainFrame::CanChangeModule() const
{
    if (!model_ || !model_->IsSeries4100() || !deviceForm_)
        return false;
    const std::optional<TreeNodeInfo> node = deviceForm_->GetSelectedNodeInfo();
    if (!node)
        return false;
    // In slot 0 only the device or CPU node can be changed.
    if (node->slotIndex == 0)
        return node->nodeKind == TreeNodeInfo::kDeviceOrCpuNode;
    if (node->nodeKind != TreeNodeInfo::kModuleNode)
        return false;
    // A module qualifies in slot 15, or in the last slot when its shown text carries the power
    // module mark.
    const bool secondPowerSlot = node->slotIndex == model_->MaxSlotCount &&
                                 node->shownText.contains(QLatin1String(CDeviceForm::kPowerModuleMark));
    return node->slotIndex == kPowerSlot || secondPowerSlot;
}

bool CMainFrame::RuleHolds(EnableRule rule) const
{
    switch (rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::ProjectOpen:
        return !IsProjectEmpty();
    case EnableRule::FreeSlot:
        return !IsProjectEmpty() && model_ && HasFreeSlot(model_->GetSlotMask(), model_->MaxSlotCount);
    case EnableRule::ModuleSelected:
        return deviceForm_ && deviceForm_->GetSelectedModuleKind() == TreeNodeInfo::kModuleNode;
    case EnableRule::NotIECProject:
        return !IsProjectEmpty() && model_ && !model_->IsIECMode();
    case EnableRule::ChangeModule:
        return CanChangeModule();
    }
    // Reached only for a value outside the enumerators.
    return false;
}

bool CMainFrame::IsCommandEnabled(int command) const
{
    // A frame command needs both a handler and its rule; a forwarded one needs a target that has
    // it.
    if (const FrameCommand* own = FindFrameCommand(command))
        return own->handler && RuleHolds(own->rule);
    return application_ && application_->HasCommand(command);
}

void CMainFrame::OnCommand(int command)
{
    // The check is repeated here because shortcuts and launch actions call OnCommand directly, not
    // only through enabled actions.
    if (!IsCommandEnabled(command)) {
        TraceLog("%s:%d command %d is disabled and does not run", __FILE__, __LINE__, command);
        return;
    }
    // IsCommandEnabled has just ensured a non-null handler, or a non-null application_ for the
    // else branch.
    if (const FrameCommand* own = FindFrameCommand(command))
        (this->*own->handler)();
    else
        application_->OnCommand(command);
    // A command may open or empty the project or change the selection, so every state is refreshed
    // afterwards.
    UpdateCommandStates();
}

void CMainFrame::UpdateCommandStates()
{
    forEachCommandAction([this](QAction* action) { action->setEnabled(IsCommandEnabled(action->data().toInt())); });
}

bool CMainFrame::RunSaveShortcut()
{
    // False leaves the key unused while a dialog or popup is up or no project is open; otherwise
    // the save still goes through OnCommand's rule check.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || IsProjectEmpty())
        return false;
    OnCommand(kCommandSaveProject);
    return true;
}

void CMainFrame::RunLaunchAction(const LaunchAction& action)
{
    switch (action.kind) {
    case LaunchAction::Kind::None:
        break;
    case LaunchAction::Kind::Command:
        // Goes through OnCommand, so a disabled command is traced and ignored here too.
        OnCommand(action.command);
        break;
    case LaunchAction::Kind::OpenLatestProject:
        OnOpenLatestProject();
        break;
    case LaunchAction::Kind::OpenProject:
        OnOpenCommandLineProject(action.path);
        break;
    case LaunchAction::Kind::BatchSave:
        // Unattended: the program ends with the outcome's code instead of waiting for a user.
        QCoreApplication::exit(OnBatchSave(action.arguments) ? CBatchSave::kExitDone : CBatchSave::kExitFailed);
        break;
    }
}

void CMainFrame::OnAppExit()
{
    // close() goes through closeEvent, like closing the window.
    close();
}
