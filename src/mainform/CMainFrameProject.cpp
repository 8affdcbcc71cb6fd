// The main frame's project commands: new, open, save, save as, the question before a project is
// replaced or the program closes, and the three start-up actions.
#include "CMainFrame.h"

#include "CBatchSave.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CLogForm.h"
#include "CNewProjectDlg.h"
#include "CProjectLoader.h"
#include "CPropertyForm.h"
#include "CPropertyUIDialog.h"
#include "CTemplatePlacer.h"
#include "CommandLine.h"
#include "DefaultSettingsCheck.h"
#include "FileDialogService.h"
#include "IXMLParser.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "MainFormIds.h"
#include "MessageBoxService.h"
#include "PrivateCopy.h"
#include "ProfileKeys.h"
#include "ProjectFileSave.h"
#include "ProjectPaths.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>

#include <memory>
#include <optional>

namespace {

constexpr const char* kUnchangedTestFolder = "unchanged-XXXXXX";
constexpr const char* kUnchangedTestFile = "unchanged.pelx";

QString projectFilter()
{
    return LanguagePack::String(CMainFrame::kStringProjectFilter);
}

// The file as reached, which Open Latest Project finds again; empty when it is remembered, else
// what to say, so that the user does not look for it there.
QString rememberLatest(const QString& profilePath, const QString& path)
{
    QString why;
    if (RememberReachedProject(profilePath, path, QString(), why))
        return {};
    return FormatLangString(kStringSavedNotRemembered, path, why);
}

} // namespace

// ---- common steps ----

void CMainFrame::SayInLogAndStatusBar(const QString& text)
{
    if (text.isEmpty())
        return;
    if (logForm_)
        logForm_->AddLogLine(text);
    statusBar()->showMessage(text);
}

void CMainFrame::TellSaveNotice(const SaveResult& saved)
{
    if (saved.Notice().isEmpty())
        return;
    if (logForm_)
        logForm_->AddLogLine(saved.Notice());
    ShowMessageBox(saved.Notice(), MB_OK | MB_ICONWARNING);
}

void CMainFrame::EmptyProject()
{
    if (deviceForm_)
        deviceForm_->ClearTree();
    if (model_)
        model_->ResetProjectData();
}

void CMainFrame::AfterProjectChanged()
{
    UpdateChangeModuleMenu();
    RemoveISaGRAFMenu();
    UpdateCommandStates();
}

void CMainFrame::ProjectOpened(const QString& path, const ContentDigest& read, bool rememberAsLatest)
{
    model_->SetModified(0); // as read: nothing to save yet
    SetProjectTitle(path);
    // The bytes the open read, not the file as it is by now: a save someone made since is theirs.
    projectStamp_ = ProjectFileStamp::Of(path, read);
    if (logForm_)
        logForm_->AddLogLine(FormatLangString(kStringProjectOpened, path));
    if (rememberAsLatest)
        SayInLogAndStatusBar(rememberLatest(profilePath_, path));
    AfterProjectChanged();
    deviceForm_->FocusSelectedNode();
}

QString CMainFrame::CannotLoadMessage(const QString& path, const QString& reason)
{
    const QString message = FormatLangString(kStringFileNotLoaded, path);
    return reason.isEmpty() ? message : message + u'\n' + reason;
}

QString CMainFrame::SaveFailedMessage(const QString& path, const SaveResult& saved, bool fileWasThere)
{
    return saved.WithReason(FormatLangString(kStringSaveFailed, path), fileWasThere);
}

std::optional<ContentDigest> CMainFrame::LoadProject(const QString& path, int askFlag)
{
    CProjectLoader loader(*model_, deviceForm_);
    if (loader.LoadProjectFile(path, askFlag) >= 0) {
        loader.TellPassedOver();
        return loader.ContentRead();
    }
    ShowMessageBox(CannotLoadMessage(path, loader.Refusal()), MB_OK | MB_ICONERROR);
    EmptyProject();
    AfterProjectChanged();
    return std::nullopt;
}

CMainFrame::SaveOver CMainFrame::AskBeforeSavingOver(const QString& path, std::optional<FolderIdentity>& folder)
{
    folder.reset();
    if (!projectStamp_.Names(path))
        return SaveOver::Go;
    const ProjectFileStamp::Look look = projectStamp_.Compare();
    QString what;
    const QString shown = QDir::toNativeSeparators(path);
    switch (look.change) {
    case ProjectFileStamp::Change::None:
        folder = look.folder;
        return SaveOver::Go;
    case ProjectFileStamp::Change::FolderUnreachable:
        // Nothing is written elsewhere: the user may save under another name once told.
        ShowMessageBox(SaveFailedMessage(path, look.refusal, false), MB_OK | MB_ICONERROR);
        return SaveOver::Stop;
    case ProjectFileStamp::Change::Unreadable:
        what = FormatLangString(kStringCannotTellElsewhere, shown, look.why);
        break;
    case ProjectFileStamp::Change::Changed:
        what = FormatLangString(kStringChangedElsewhere, shown);
        break;
    case ProjectFileStamp::Change::Removed:
        what = FormatLangString(kStringRemovedElsewhere, shown);
        break;
    case ProjectFileStamp::Change::FolderReplaced:
        what = FormatLangString(kStringFolderReplacedElsewhere, shown);
        break;
    }
    const QString question = what + u'\n' + LanguagePack::String(kStringSaveOverAnswers);
    // The default keeps the other change: Yes alone loses it.
    switch (ShowMessageBox(question, MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2)) {
    case IDYES:
        // Into the folder asked about, or nowhere.
        folder = look.folder;
        return SaveOver::Go;
    case IDNO:
        return SaveOver::Elsewhere;
    default:
        return SaveOver::Stop;
    }
}

SaveResult CMainFrame::BareMountPointRefusalOf(const QString& path, const QString& chosenFolder) const
{
    return BareMountPointRefusal(path, projectStamp_.Mount(), profilePath_, chosenFolder);
}

bool CMainFrame::SaveRefusedAtBareMountPoint(const QString& path)
{
    const SaveResult refusal = BareMountPointRefusalOf(path);
    if (refusal)
        return false;
    // Whatever stands under the bare mount point is not the user's file: nothing is said of it.
    ShowMessageBox(SaveFailedMessage(path, refusal, false), MB_OK | MB_ICONERROR);
    return true;
}

bool CMainFrame::SaveProjectTo(const QString& chosenPath, SaveNaming naming, bool rememberAsLatest)
{
    QString path = chosenPath;
    if (SaveRefusedAtBareMountPoint(path))
        return false;
    std::optional<FolderIdentity> folder;
    switch (AskBeforeSavingOver(path, folder)) {
    case SaveOver::Stop:
        return false;
    case SaveOver::Elsewhere:
        path = ChooseProjectSavePath(model_->GetProjectName());
        if (path.isEmpty() || SaveRefusedAtBareMountPoint(path))
            return false;
        naming = SaveNaming::FromFileName;
        break;
    case SaveOver::Go:
        break;
    }
    if (!DefaultSettingsCheck::Allows(DefaultSettingsCheck::Action::Save, path))
        return false;
    // The file carries the project's name, so the name changes first and comes back on failure.
    const QString oldName = model_->GetProjectName();
    if (naming == SaveNaming::FromFileName)
        model_->ProjectName = ProjectNameOf(path);
    const bool fileWasThere = QFileInfo(path).isFile();
    ContentDigest written;
    if (const SaveResult saved = SaveProjectFile(*model_, path, &written, folder); !saved) {
        model_->ProjectName = oldName;
        ShowMessageBox(SaveFailedMessage(path, saved, fileWasThere), MB_OK | MB_ICONERROR);
        return false;
    } else {
        TellSaveNotice(saved);
    }
    model_->SetModified(0);
    SetProjectTitle(path);
    // The bytes the save wrote: a save someone made since is theirs.
    projectStamp_ = ProjectFileStamp::Of(path, written);
    if (rememberAsLatest)
        SayInLogAndStatusBar(rememberLatest(profilePath_, path));
    return true;
}

QString CMainFrame::ChooseProjectSavePath(const QString& proposedName) const
{
    return ChooseSaveFile(QString(), proposedName, projectFilter());
}

// ---- the modified test and the question ----

bool CMainFrame::IsProjectUnchanged() const
{
    if (projectPath_.isEmpty() || !model_ || !projectStamp_.Names(projectPath_))
        return false;
    // The model is written into a folder of its own in the private folder, removed with the file
    // when the test ends, and told by the bytes the write passed on: the project's file is never
    // read, so a share that stopped answering holds nothing up. Without a private folder the
    // project counts as changed: the question is asked rather than the edits dropped.
    QString error;
    const std::unique_ptr<PrivateFolder> folder = MakePrivateWorkFolder(kUnchangedTestFolder, error);
    if (!folder) {
        TraceLog("%s:%d no private folder for the unchanged test: %s", __FILE__, __LINE__, qUtf8Printable(error));
        return false;
    }
    ContentDigest written;
    if (!SaveProjectFile(*model_, folder->filePath(QLatin1String(kUnchangedTestFile)), &written))
        return false;
    return projectStamp_.Holds(written);
}

bool CMainFrame::MayLeaveShownPage()
{
    return !propertyForm_ || propertyForm_->MayLeavePage();
}

bool CMainFrame::MayLeaveShownPageToSave()
{
    if (!propertyForm_)
        return true;
    CPropertyUIDialog* page = propertyForm_->VisiblePage();
    const QString pageName = page ? page->GetNodeInfo().shownText : QString();
    const CPropertyForm::PageLeave outcome = propertyForm_->LeavePage();
    if (outcome == CPropertyForm::PageLeave::Refused) {
        // The page's own message names the value; this one says what became of the save.
        SayInLogAndStatusBar(FormatLangString(kStringNotSavedPageRefused, pageName));
    }
    return outcome == CPropertyForm::PageLeave::Left;
}

int CMainFrame::PromptSaveProject(const QString& question)
{
    // A page's edits not applied are not in the model yet: they are taken or dropped first.
    if (!MayLeaveShownPageToSave())
        return IDCANCEL;
    if (IsProjectUnchanged())
        return IDYES;
    const int answer = ShowMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDNO)
        return IDYES;
    if (answer != IDYES)
        return IDCANCEL;
    if (!projectPath_.isEmpty())
        return SaveProjectTo(projectPath_, SaveNaming::Keep, true) ? IDYES : IDCANCEL;
    const QString path = ChooseProjectSavePath(model_->GetProjectName());
    if (path.isEmpty())
        return IDCANCEL;
    return SaveProjectTo(path, SaveNaming::FromFileName, true) ? IDYES : IDCANCEL;
}

// ---- the commands ----

void CMainFrame::OnFileNew()
{
    if (!DefaultSettingsCheck::Allows(DefaultSettingsCheck::Action::NewProject))
        return;
    if (!IsProjectEmpty() && PromptSaveProject(LanguagePack::String(kStringSaveChanges)) != IDYES)
        return;
    CNewProjectDlg dialog(this);
    if (dialog.DoModal() == IDCANCEL)
        return;
    SetProjectTitle(QString());
    NewProjectChoice choice;
    choice.ProjectName = dialog.GetProjectName();
    choice.ModelName = dialog.GetModel();
    choice.SlotCount = dialog.GetSlotCount();
    choice.PowerModule = dialog.GetPowerModule();
    choice.SecondPowerModule = dialog.GetSecondPowerModule();
    // A template that cannot be placed leaves an empty project (the placer showed why).
    deviceForm_->NewProject(choice);
    model_->SetModified(0); // as built from its template: nothing to save yet
    AfterProjectChanged();
    deviceForm_->FocusSelectedNode();
}

void CMainFrame::OnFileOpen()
{
    OpenProjectChosenIn(QString());
}

void CMainFrame::OpenProjectChosenIn(const QString& folder)
{
    if (!DefaultSettingsCheck::Allows(DefaultSettingsCheck::Action::Open))
        return;
    if (!IsProjectEmpty() && PromptSaveProject(LanguagePack::String(kStringSaveChanges)) != IDYES)
        return;
    const QString path = ChooseOpenFile(QString(), folder, projectFilter());
    if (path.isEmpty())
        return;
    EmptyProject();
    SetProjectTitle(QString());
    if (!QFileInfo::exists(path)) {
        ShowMessageBox(FormatLangString(kStringFileMissing, path), MB_OK | MB_ICONERROR);
        AfterProjectChanged();
        return;
    }
    if (const std::optional<ContentDigest> read = LoadProject(path, 1))
        ProjectOpened(path, *read, true);
}

// The commands that write the project take or drop a page's edit not applied first, so the file
// holds what the user sees or the page shows what the file holds.
void CMainFrame::OnFileSave()
{
    if (!MayLeaveShownPageToSave())
        return;
    if (!projectPath_.isEmpty()) {
        SaveProjectTo(projectPath_, SaveNaming::Keep, true);
        return;
    }
    const QString path = ChooseProjectSavePath(model_->GetProjectName());
    if (!path.isEmpty())
        SaveProjectTo(path, SaveNaming::FromFileName, true);
}

void CMainFrame::OnFileSaveAs()
{
    if (!MayLeaveShownPageToSave())
        return;
    const QString path = ChooseProjectSavePath(model_->GetProjectName());
    if (!path.isEmpty())
        SaveProjectTo(path, SaveNaming::FromFileName, true);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!IsProjectEmpty() && PromptSaveProject(LanguagePack::String(kStringSaveChanges)) != IDYES) {
        event->ignore();
        return;
    }
    if (model_)
        model_->ResetProjectData();
    event->accept();
}

void CMainFrame::OnOpenLatestProject()
{
    if (!DefaultSettingsCheck::Allows(DefaultSettingsCheck::Action::Open))
        return;
    const QString path = GetPrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                                 QLatin1String(kProfileLatestProjectKey), QString(), profilePath_);
    if (path.isEmpty()) {
        OnCommand(kCommandOpenProject);
        return;
    }
    if (!QFileInfo::exists(path)) {
        // Said first, so the open dialog that follows is not a riddle; it starts where the file was.
        ShowMessageBox(FormatLangString(kStringFileMissing, path), MB_OK | MB_ICONERROR);
        OpenProjectChosenIn(QFileInfo(path).absolutePath());
        return;
    }
    EmptyProject();
    SetProjectTitle(QString());
    if (const std::optional<ContentDigest> read = LoadProject(path, 1))
        ProjectOpened(path, *read, true);
}

void CMainFrame::OnOpenCommandLineProject(const QString& path)
{
    if (!DefaultSettingsCheck::Allows(DefaultSettingsCheck::Action::Open))
        return;
    EmptyProject();
    SetProjectTitle(QString());
    // The name lost bytes on its way in: a file of the name as it reads now is another file.
    if (IsUnkeptArgument(path)) {
        ShowMessageBox(FormatLangString(CBatchSave::kStringNameNotKept, path), MB_OK | MB_ICONERROR);
        return;
    }
    if (const std::optional<ContentDigest> read = LoadProject(path, 1))
        ProjectOpened(path, *read, false);
}

bool CMainFrame::OnBatchSave(const QStringList& arguments)
{
    return CBatchSave(profilePath_).Run(arguments);
}
