#include "ProjectPaths.h"

#include "IniFile.h"
#include "ProfileKeys.h"
#include "SaveFileName.h"
#include "TraceLog.h"

#include <QDir>
#include <QFileInfo>

bool IsSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isFile();
}

QString ProjectNameOf(const QString& path)
{
    return FileNameWithoutExtension(path, QLatin1String(kProjectExtension));
}

// In full: the latest project is opened again from whatever folder the program starts in.
void RememberLatestProject(const QString& profilePath, const QString& path)
{
    const QString fullPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!WritePrivateProfileString(QLatin1String(kProfilePreferenceSection), QLatin1String(kProfileLatestProjectKey),
                                   fullPath, profilePath))
        TraceLog("%s:%d latest project %s not remembered", __FILE__, __LINE__, qUtf8Printable(fullPath));
}
