/*
 * Routes open, save and folder choosers through one service pointer that can be swapped
 * atomically; with none installed, a request is traced and answered empty, the same as a cancel.
 * The save chooser loops. Each answer goes, with the filter entry chosen, to NameSavedUnder. A
 * refused name is explained and offered again. A completed name that differs from the typed one
 * and already exists needs a Yes before it is returned. The project folder is a static string
 * guarded by a mutex, and DialogStartPath combines such a folder with a last folder without
 * touching any state.
 */
#include "FileDialogService.h"

#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "SaveFileName.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <atomic>

namespace {

// A function-local static gives one pointer for the whole process, made on first use, so its setup
// never depends on the order in which static objects are initialized.
std::atomic<IFileDialogService*>& installedService()
{
    static std::atomic<IFileDialogService*> service{nullptr};
    return service;
}

FileDialogAnswer choose(const FileDialogRequest& request)
{
    // load() takes whatever service is installed at this moment, so a swap during a chooser
    // affects only later requests.
    if (IFileDialogService* service = installedService().load())
        return service->Choose(request);
    TraceLog("%s:%d no file dialog service for \"%s\"", __FILE__, __LINE__, qUtf8Printable(request.caption));
    return {};
}

// "%s already exists. Do you want to replace it?"
constexpr unsigned kStringReplaceFileQuestion = 9610;

// Replacing a file cannot be undone: No is the default.
bool mayReplace(const QString& path)
{
    return ShowMessageBox(FormatLangString(kStringReplaceFileQuestion, path),
                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

void refuseName(unsigned refusal, const QString& typedPath)
{
    // Only the last name of the typed path goes into the warning: "/tmp/a:b" shows "a:b".
    ShowMessageBox(FormatLangString(refusal, QFileInfo(typedPath).fileName()), MB_OK | MB_ICONWARNING);
}

QMutex& projectFolderLock()
{
    static QMutex lock;
    return lock;
}

QString& projectFolder()
{
    static QString folder;
    return folder;
}

} // namespace

IFileDialogService* SetFileDialogService(IFileDialogService* service)
{
    // exchange hands back the previous service in the same atomic step, so a caller can reinstall
    // it afterwards.
    return installedService().exchange(service);
}

QString ChooseOpenFile(const QString& caption, const QString& initialPath, const QString& filter)
{
    return choose({FileDialogKind::Open, caption, initialPath, filter}).path;
}

QString ChooseSaveFile(const QString& caption, const QString& proposedPath, const QString& filter)
{
    QString proposed = proposedPath;
    for (;;) {
        const FileDialogAnswer answer = choose({FileDialogKind::Save, caption, proposed, filter});
        const SavedFileName saved = NameSavedUnder(answer.path, filter, answer.filter);
        // A nonzero refusal is a language string id; it is shown with the typed name, and the loop
        // asks again.
        if (saved.refusal != 0) {
            refuseName(saved.refusal, answer.path);
            proposed = answer.path; // the typed name again, to be mended
            continue;
        }
        // The chooser confirmed the name as typed, not the completed one.
        if (saved.path == answer.path || !QFileInfo::exists(saved.path) || mayReplace(saved.path))
            return saved.path;
        proposed = saved.path; // not to be replaced: the user picks another name
    }
}

QString ChooseFolder(const QString& caption, const QString& initialFolder)
{
    return choose({FileDialogKind::Folder, caption, initialFolder, QString()}).path;
}

void SetFileDialogProjectFolder(const QString& folder)
{
    QMutexLocker locker(&projectFolderLock());
    projectFolder() = folder;
}

// The result is a copy taken under the lock, so a caller never reads the shared string while
// another thread assigns it.
QString FileDialogProjectFolder()
{
    QMutexLocker locker(&projectFolderLock());
    return projectFolder();
}

// Examples: "/x/a.txt" is returned as given; "a.txt" with project "" and last "/work" gives
// "/work/a.txt"; "" with project "/p" gives "/p"; with both folders empty, initialPath comes back
// unchanged.
QString DialogStartPath(const QString& initialPath, const QString& projectFolder, const QString& lastFolder)
{
    if (QDir::isAbsolutePath(initialPath))
        return initialPath;
    const QString folder = projectFolder.isEmpty() ? lastFolder : projectFolder;
    if (folder.isEmpty())
        return initialPath;
    return initialPath.isEmpty() ? folder : QDir(folder).filePath(initialPath);
}
