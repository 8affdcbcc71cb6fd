#include "CBatchSave.h"

#include "CDataCenter.h"
#include "CMainFrame.h"
#include "CProjectLoader.h"
#include "CommandLine.h"
#include "DefaultSettingsCheck.h"
#include "MessageBoxService.h"
#include "ProjectFileSave.h"
#include "ProjectPaths.h"
#include "TextFormat.h"
#include "WholeFileSave.h"

#include <QFileInfo>

#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace {

void ShowError(unsigned stringId, const QString& path)
{
    ShowMessageBox(FormatLangString(stringId, path), MB_OK | MB_ICONERROR);
}

} // namespace

CBatchSave::CBatchSave(QString profilePath) : profilePath_(std::move(profilePath))
{}

bool CBatchSave::Run(const QStringList& arguments)
{
    const QString projectPath = arguments.value(1);
    const QString outputPath = arguments.value(2);
    exitCode_ = kExitFailed;
    try {
        const auto model = std::make_unique<CDataCenter>();
        if (Save(*model, projectPath, outputPath))
            exitCode_ = kExitDone;
    } catch (const std::bad_alloc&) {
        ShowError(kStringOutOfMemory, projectPath);
    }
    return exitCode_ == kExitDone;
}

bool CBatchSave::Save(CDataCenter& model, const QString& projectPath, const QString& outputPath)
{
    // The file system's bytes of such a name are lost: the project would be read from or written
    // to another name.
    for (const QString& path : {projectPath, outputPath}) {
        if (IsUnkeptArgument(path)) {
            ShowError(kStringNameNotKept, path);
            return false;
        }
    }
    const QString savedPath = outputPath.isEmpty() ? projectPath : outputPath;
    if (!projectPath.isEmpty() && !DefaultSettingsCheck::Allows(DefaultSettingsCheck::Action::Save, savedPath))
        return false;
    // Below the mount point of the latest project's share, gone since, nothing is read or written.
    if (const SaveResult bare = BareMountPointRefusal(savedPath, {}, profilePath_); !bare) {
        ShowMessageBox(CMainFrame::SaveFailedMessage(savedPath, bare, false), MB_OK | MB_ICONERROR);
        return false;
    }
    // Saved in place, the file goes into the folder it was read from or nowhere: a share that went
    // away meanwhile leaves its bare mount point at the path.
    const std::optional<FolderIdentity> readFrom =
        outputPath.isEmpty() && !projectPath.isEmpty() ? FolderIdentity::OfFolderOf(projectPath) : std::nullopt;
    CProjectLoader loader(model);
    if (projectPath.isEmpty() || loader.LoadProjectFile(projectPath, 0) < 0) {
        ShowMessageBox(CMainFrame::CannotLoadMessage(projectPath, loader.Refusal()), MB_OK | MB_ICONERROR);
        return false;
    }
    loader.TellPassedOver();
    if (!outputPath.isEmpty())
        model.ProjectName = ProjectNameOf(outputPath);
    // Written where it is remembered, so that the latest project is the file written.
    QString whyNot;
    const QString target = RememberedPathOf(savedPath, whyNot);
    if (!whyNot.isEmpty()) {
        ShowMessageBox(FormatLangString(kStringNotRememberable, savedPath, whyNot), MB_OK | MB_ICONERROR);
        return false;
    }
    const QString written = target.isEmpty() ? savedPath : target;
    const bool fileWasThere = QFileInfo(written).isFile();
    const SaveResult saved = SaveProjectFile(model, written, nullptr, readFrom);
    if (!saved) {
        ShowMessageBox(CMainFrame::SaveFailedMessage(savedPath, saved, fileWasThere), MB_OK | MB_ICONERROR);
        return false;
    }
    if (!saved.Notice().isEmpty())
        ShowMessageBox(saved.Notice(), MB_OK | MB_ICONWARNING);
    // Remembered where it was written; a file not reached before the save (its folder made
    // meanwhile) is reached now.
    if (QString why; !RememberReachedProject(profilePath_, savedPath, target, why)) {
        ShowMessageBox(FormatLangString(kStringSavedNotRemembered, savedPath, why), MB_OK | MB_ICONERROR);
        exitCode_ = kExitNotRemembered;
        return false;
    }
    if (!saved.Notice().isEmpty()) {
        exitCode_ = kExitNotAllKept;
        return false;
    }
    return true;
}
