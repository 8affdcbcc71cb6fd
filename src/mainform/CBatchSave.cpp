#include "CBatchSave.h"

#include "CDataCenter.h"
#include "CMainFrame.h"
#include "CProjectLoader.h"
#include "CommandLine.h"
#include "DefaultSettingsCheck.h"
#include "MessageBoxService.h"
#include "ProjectPaths.h"
#include "TextFormat.h"
#include "WholeFileSave.h"

#include <memory>
#include <new>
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
    try {
        const auto model = std::make_unique<CDataCenter>();
        return Save(*model, projectPath, outputPath);
    } catch (const std::bad_alloc&) {
        ShowError(kStringOutOfMemory, projectPath);
        return false;
    }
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
    // A device or pipe would be read without end, and a save renames over what it replaces.
    for (const QString& path : {projectPath, outputPath}) {
        if (IsSpecialFile(path)) {
            ShowError(kStringNotRegularFile, path);
            return false;
        }
    }
    const QString savedPath = outputPath.isEmpty() ? projectPath : outputPath;
    if (!projectPath.isEmpty() && !DefaultSettingsCheck::Allows(DefaultSettingsCheck::Action::Save, savedPath))
        return false;
    CProjectLoader loader(model);
    if (projectPath.isEmpty() || loader.LoadProjectFile(projectPath, 0) < 0) {
        ShowMessageBox(CMainFrame::CannotLoadMessage(projectPath, loader.Refusal()), MB_OK | MB_ICONERROR);
        return false;
    }
    if (!outputPath.isEmpty())
        model.ProjectName = ProjectNameOf(outputPath);
    if (const SaveResult saved = model.SaveProject(savedPath); !saved) {
        ShowMessageBox(saved.WithReason(FormatLangString(CMainFrame::kStringSaveFailed, savedPath)),
                       MB_OK | MB_ICONERROR);
        return false;
    }
    RememberLatestProject(profilePath_, savedPath);
    return true;
}
