// The ISaGRAF export: the workbench project folder is filled from the program's template, the tags
// go into its database, and the workbench may be started on it.
#include "CMainFrame.h"

#include "CDatabaseRW.h"
#include "CFolderDialog.h"
#include "ConfigFiles.h"
#include "FolderIdentity.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "PrivateCopy.h"
#include "RegularFile.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStringList>

#include <optional>

#include <sys/stat.h>

namespace {

constexpr unsigned kStringFolderTitle = 398;
constexpr unsigned kStringStartWorkbench = 399;
constexpr unsigned kStringDatabaseFailed = 400; // database
constexpr unsigned kStringExportCaption = 401;
constexpr unsigned kStringErrorCaption = 402;
constexpr unsigned kStringNoWorkbench = 403;
constexpr unsigned kStringWorkbenchNotStarted = 404;
constexpr unsigned kStringCopyFailed = 9603; // folder
constexpr unsigned kStringDatabaseNotChanged = 61311; // the database's words
constexpr unsigned kStringExportUndone = 61313;

constexpr const char* kExportSection = "ISaGRAF";
constexpr const char* kExportPathKey = "ExportPath";
constexpr const char* kTemplateFolder = "ISaGRAF_Org";
constexpr const char* kSolutionFile = "tag_project.isasln";
constexpr const char* kDatabaseFile = "tag_project/tag_project/PrjLibrary.mdb";
constexpr const char* kPrivateFolderTemplate = "export-XXXXXX";
constexpr const char* kPrivateDatabaseName = "PrjLibrary.mdb";
// The workbench's own settings, kept in the program's settings store.
constexpr const char* kSettingsOrganisation = "Zerv";
constexpr const char* kSettingsApplication = "Pelandrix";
constexpr const char* kWorkbenchGroup = "SOFTWARE/ISaGRAF/Acp/1.1_Config/Initialization";
constexpr const char* kWorkbenchFolderValue = "RelativeRootFolderPath";
constexpr const char* kWorkbenchProgram = "Acp.exe";
// Far beyond any file of the workbench template (its database is some megabytes).
constexpr qint64 kMaxTemplateFileBytes = qint64(1) << 30;

void showError(unsigned id)
{
    ShowMessageBox(LanguagePack::String(id), LanguagePack::String(kStringErrorCaption), MB_OK | MB_ICONERROR);
}

// The whole file at the path; false with why (in the user's words) when it cannot be read.
bool readWhole(const QString& path, QByteArray& bytes, QString& error, QString* refusal = nullptr)
{
    RegularFile file(path);
    if (file.Open() && file.ReadAll(kMaxTemplateFileBytes, bytes))
        return true;
    error = file.ErrorText();
    if (refusal)
        *refusal = file.Refusal();
    return false;
}

// The folders and files an export made, so that a failed one takes them away again.
class MadeByExport {
public:
    void Folder(const QString& path) { folders_.append(path); }
    void File(const QString& path) { files_.append(path); }

    // Removes what was made, the files first, the innermost folders before those around them;
    // true when there was anything.
    bool Undo()
    {
        for (auto file = files_.crbegin(); file != files_.crend(); ++file) {
            if (!QFile::remove(*file))
                TraceLog("%s:%d %s not removed", __FILE__, __LINE__, qUtf8Printable(*file));
        }
        for (auto folder = folders_.crbegin(); folder != folders_.crend(); ++folder) {
            if (!QDir().rmdir(*folder))
                TraceLog("%s:%d %s not removed", __FILE__, __LINE__, qUtf8Printable(*folder));
        }
        const bool made = !files_.isEmpty() || !folders_.isEmpty();
        files_.clear();
        folders_.clear();
        return made;
    }

private:
    QStringList folders_;
    QStringList files_;
};

bool exists(const QString& path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The folder the user chose for the export, and what it was when chosen (none when it was not
// there yet): every file of the export goes below that very folder or nowhere, so that a share
// that goes away meanwhile leaves nothing in its bare mount point.
struct ChosenFolder {
    explicit ChosenFolder(const QString& folder) : path(folder), identity(FolderIdentity::Of(folder)) {}

    QString path;
    std::optional<FolderIdentity> identity;
};

// Writes the bytes to the target, a name below the chosen folder, where only the user's own folders
// and files are entered or kept; with keepExisting a target that exists stays as it is.
SaveResult saveBelow(const QString& target, const QByteArray& bytes, const ChosenFolder& chosen, bool keepExisting)
{
    SaveOptions options;
    options.keepExisting = keepExisting;
    options.ownBelow = chosen.path;
    options.chosenFolder = chosen.identity;
    return SaveWholeFile(target, bytes, options);
}

// The name in the folder, the folder's path kept as it stands: the chosen folder stays its prefix.
QString below(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

SaveResult copyTree(const ChosenFolder& chosen, const QString& destination, const QString& source, MadeByExport& made);

// Copies the entries of the source folder into the destination folder.
SaveResult copyEntries(const ChosenFolder& chosen, const QString& destination, const QDir& from, MadeByExport& made)
{
    const QFileInfoList entries = from.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = below(destination, entry.fileName());
        if (entry.isDir()) {
            if (entry.fileName().startsWith(u'.'))
                continue;
            if (SaveResult copied = copyTree(chosen, target, entry.filePath(), made); !copied)
                return copied;
            continue;
        }
        // A template file that cannot be read is only traced; one that cannot be written stops the copy.
        QByteArray bytes;
        QString error;
        if (!readWhole(entry.filePath(), bytes, error)) {
            TraceLog("%s:%d %s not copied: %s", __FILE__, __LINE__, qUtf8Printable(target), qUtf8Printable(error));
            continue;
        }
        const bool existed = exists(target);
        if (SaveResult copied = saveBelow(target, bytes, chosen, true); !copied)
            return copied;
        if (!existed)
            made.File(target);
    }
    return SaveResult::Saved();
}

// Copies the source folder into the destination, a folder at or below the chosen one.
SaveResult copyTree(const ChosenFolder& chosen, const QString& destination, const QString& source, MadeByExport& made)
{
    const QDir from(source);
    const bool existed = exists(destination);
    // Reached and made by the save's rule, as each file copied into it: a link another user planted
    // on the way is refused, never followed, and below the chosen folder only the user's own folders
    // are entered.
    if (SaveResult folder = MakeFolder(destination, chosen.path, chosen.identity); !folder)
        return folder;
    if (!existed)
        made.Folder(destination);
    if (!from.exists())
        return SaveResult::Saved();
    return copyEntries(chosen, destination, from, made);
}

// The workbench folder from its settings; empty when it is not installed.
QString workbenchFolder()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kSettingsOrganisation),
                       QLatin1String(kSettingsApplication));
    settings.beginGroup(QLatin1String(kWorkbenchGroup));
    return settings.value(QLatin1String(kWorkbenchFolderValue)).toString();
}

// The database's refusal in the user's words: the database library's own.
SaveResult databaseFailed(const CDatabaseRW& writer, const char* step)
{
    return SaveResult::Refused(FormatLangString(kStringDatabaseNotChanged, writer.LastError()),
                               QString::fromLatin1(step));
}

// The tags go into a private copy of the database, taken from the one open that reached it, and the
// one save puts the copy back at its name by the export's rule. The database library never opens
// the name below the chosen folder: a neighbour who swaps a folder of its own in there after the
// check gets nothing of the user's, and the save names what it met.
SaveResult writeTags(CDataCenter* model, const QString& database, const ChosenFolder& chosen)
{
    RegularFile source(database);
    if (!source.Open())
        return SaveResult::Refused(source.Refusal(), source.ErrorText());
    QString error;
    const std::unique_ptr<PrivateFolder> folder = MakePrivateWorkFolder(kPrivateFolderTemplate, error);
    if (!folder)
        return SaveResult::Refused(error, QStringLiteral("no private folder for the database: %1").arg(error));
    const QString copy = folder->filePath(QLatin1String(kPrivateDatabaseName));
    if (const PrivateCopyResult copied = CopyIntoPrivateFile(source.File(), copy);
        copied.failure != PrivateCopyResult::Failure::None)
        return SaveResult::Refused(copied.reason.isEmpty() ? copied.error : copied.reason, copied.error);
    {
        TraceLog("%s:%d call new CDatabaseRW", __FILE__, __LINE__);
        CDatabaseRW writer(model);
        TraceLog("call DeleteZervData");
        TraceLog("%s:%d call DeleteZervData()", __FILE__, __LINE__);
        if (!writer.DeleteZervData(copy))
            return databaseFailed(writer, "the earlier tags were not removed");
        TraceLog("%s:%d call AddZervData()", __FILE__, __LINE__);
        if (!writer.AddZervData(copy))
            return databaseFailed(writer, "the tags were not added");
    }
    QByteArray bytes;
    QString refusal;
    if (!readWhole(copy, bytes, error, &refusal))
        return SaveResult::Refused(refusal, error);
    return saveBelow(database, bytes, chosen, false);
}

} // namespace

QString CMainFrame::GetISaGRAFExportPath()
{
    const QString section = QLatin1String(kExportSection);
    const QString key = QLatin1String(kExportPathKey);
    const QString remembered = GetPrivateProfileString(section, key, QString(), ::GetProfilePath());
    if (!remembered.isEmpty())
        return remembered;
    const QString defaults = GetDefaultSettingsPath();
    return defaults.isEmpty() ? QString() : GetPrivateProfileString(section, key, QString(), defaults);
}

bool CMainFrame::SetISaGRAFExportPath(const QString& folder)
{
    return WritePrivateProfileString(QLatin1String(kExportSection), QLatin1String(kExportPathKey), folder,
                                     ::GetProfilePath());
}

SaveResult CMainFrame::CopyFolder(const QString& destination, const QString& source)
{
    MadeByExport made;
    const SaveResult copied = copyTree(ChosenFolder(destination), destination, source, made);
    if (!copied)
        made.Undo();
    return copied;
}

void CMainFrame::OnExportISaGRAF()
{
    if (!MayLeaveShownPage())
        return;
    CFolderDialog chooser(LanguagePack::String(kStringFolderTitle), GetISaGRAFExportPath());
    if (chooser.DoModal() != IDOK)
        return;
    const QDir exportFolder(chooser.GetFolderPath());
    SetISaGRAFExportPath(exportFolder.path());
    if (const SaveResult bare = BareMountPointRefusalOf(exportFolder.path(), exportFolder.path()); !bare) {
        ShowMessageBox(bare.WithReason(FormatLangString(kStringCopyFailed, exportFolder.path())), MB_OK | MB_ICONERROR);
        return;
    }
    const ChosenFolder chosen(exportFolder.path());
    // A failed export takes away what it made: no half-made database is left to be kept next time.
    MadeByExport made;
    const auto undone = [&made](SaveResult failed) {
        if (made.Undo())
            failed.AppendReason(LanguagePack::String(kStringExportUndone));
        return failed;
    };
    if (const SaveResult copied = copyTree(chosen, exportFolder.path(),
                                           QDir(ProgramDirectory()).filePath(QLatin1String(kTemplateFolder)), made);
        !copied) {
        ShowMessageBox(undone(copied).WithReason(FormatLangString(kStringCopyFailed, exportFolder.path())),
                       MB_OK | MB_ICONERROR);
        return;
    }
    const QString database = exportFolder.filePath(QLatin1String(kDatabaseFile));
    const SaveResult written = writeTags(model_.get(), database, chosen);
    if (!written) {
        TraceLog("%s:%d tags not written into %s: %s", __FILE__, __LINE__, qUtf8Printable(database),
                 qUtf8Printable(written.Error()));
        ShowMessageBox(
            undone(written).WithReason(FormatLangString(kStringDatabaseFailed, QDir::toNativeSeparators(database))),
            LanguagePack::String(kStringErrorCaption), MB_OK | MB_ICONERROR);
        return;
    }
    TellSaveNotice(written);
    if (ShowMessageBox(LanguagePack::String(kStringStartWorkbench), LanguagePack::String(kStringExportCaption),
                       MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    const QString folder = workbenchFolder();
    if (folder.isEmpty()) {
        showError(kStringNoWorkbench);
        return;
    }
    const QString program = QDir(folder).filePath(QLatin1String(kWorkbenchProgram));
    if (!QProcess::startDetached(program, {exportFolder.filePath(QLatin1String(kSolutionFile))}))
        showError(kStringWorkbenchNotStarted);
}
