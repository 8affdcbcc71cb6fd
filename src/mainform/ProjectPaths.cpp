/*
 * Turns a project's path into what Profile.ini keeps, and checks where a save may go.
 * RememberedPathOf walks to the folder and tests whether its real path can be stored in the ini
 * and opened again. RememberLatestProject writes that path along with its mount's root.
 * RememberReachedProject joins the two and supplies a reason when either fails.
 * RememberedProjectMount reads the mount back, and BareMountPointRefusal checks it together with
 * the open project's mount before any save or export.
 */
#include "ProjectPaths.h"

#include "FolderWalk.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "ProfileKeys.h"
#include "SaveFileName.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>


QString ProjectNameOf(const QString& path)
{
    return FileNameWithoutExtension(path, QLatin1String(kProjectExtension));
}

QString RememberedPathOf(const QString& path, QString& whyNot)
{
    // whyNot is cleared first, so an empty result with an empty whyNot means only that the walk
    // could not reach the folder.
    whyNot.clear();
    FolderWalk walk(path);
    if (!walk.Walk())
        return {};
    bool tooLong = false;
    const QByteArray bytes = walk.RealNamePath(&tooLong);
    const QString remembered = QFile::decodeName(bytes);
    // The checks run in order. Empty bytes mean the path was too long or not found. A line end
    // could not be kept as an ini value. A name whose bytes do not come back the same from
    // decodeName and encodeName would not lead to the same folder when read back.
    unsigned reason = 0;
    if (bytes.isEmpty())
        reason = tooLong ? kStringPathTooLong : kStringFolderNotFound;
    else if (!IsStorableIniValue(remembered))
        reason = kStringNameHoldsLineEnd;
    else if (QFile::encodeName(remembered) != bytes)
        reason = kStringFolderNotText;
    if (reason == 0)
        return remembered;
    whyNot = LanguagePack::String(reason);
    TraceLog("%s:%d %s cannot be remembered: %s", __FILE__, __LINE__, qUtf8Printable(path), qUtf8Printable(whyNot));
    return {};
}

bool RememberLatestProject(const QString& profilePath, const QString& path)
{
    const QString section = QLatin1String(kProfilePreferenceSection);
    // The mount is written only after the path was written; a failure of either write is traced
    // and gives false.
    if (WritePrivateProfileString(section, QLatin1String(kProfileLatestProjectKey), path, profilePath) &&
        WritePrivateProfileString(section, QLatin1String(kProfileLatestProjectMountKey),
                                  MountRecord::OfFolderOf(path).Root(), profilePath))
        return true;
    TraceLog("%s:%d latest project %s not remembered in %s", __FILE__, __LINE__, qUtf8Printable(path),
             qUtf8Printable(profilePath));
    return false;
}

bool RememberReachedProject(const QString& profilePath, const QString& path, QString reached, QString& why)
{
    why.clear();
    // A reached path the caller already has spares a second walk.
    if (reached.isEmpty())
        reached = RememberedPathOf(path, why);
    if (!reached.isEmpty() && RememberLatestProject(profilePath, reached))
        return true;
    // A reason from RememberedPathOf is kept. Otherwise an empty reached means the folder was not
    // found, and a non-empty one means the profile write failed.
    if (why.isEmpty())
        why = reached.isEmpty() ? LanguagePack::String(kStringFolderNotFound)
                                : FormatLangString(kStringProfileNotWritten, profilePath);
    return false;
}

MountRecord RememberedProjectMount(const QString& profilePath)
{
    return MountRecord::FromRoot(GetPrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                                         QLatin1String(kProfileLatestProjectMountKey), QString(),
                                                         profilePath));
}

SaveResult BareMountPointRefusal(const QString& path, const MountRecord& known, const QString& profilePath,
                                 const QString& chosenFolder)
{
    // The folder is shown with native separators, as the refusal will name it.
    const QString folder =
        QDir::toNativeSeparators(chosenFolder.isEmpty() ? QFileInfo(path).absolutePath() : chosenFolder);
    // The open project's mount is checked before the remembered one, and the first Refusal that
    // tests false is returned as it is.
    for (const MountRecord& mount : {known, RememberedProjectMount(profilePath)}) {
        if (SaveResult refusal = mount.Refusal(path, folder); !refusal)
            return refusal;
    }
    return SaveResult::Saved();
}
