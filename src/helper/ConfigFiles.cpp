/*
 * Builds the paths of the program's INI files from two folders: the program folder, which a set
 * override replaces, and a folder under the user's generic data location that is created on each
 * request. Settings triples are read from the default settings file through the INI helpers, with
 * a fallback to a built-in triple. The device history is written as one section: Count and Default
 * come first, then the entries that pass the read-back check.
 */
#include "ConfigFiles.h"

#include "IniFile.h"
#include "TextConversion.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr const char* kDefaultSettingsFile = "DefaultSettings.ini";
constexpr const char* kProfileFile = "Profile.ini";
constexpr const char* kDeviceHistoryFile = "DevieHistory.ini";
constexpr const char* kCommonFolder = "Zerv/Pelandrix";
constexpr int kTriplePieces = 3;

constexpr const char* kDeviceHistorySection = "DeviceHistory";
constexpr const char* kDeviceCountKey = "Count";
constexpr const char* kDeviceDefaultKey = "Default";
constexpr const char* kDeviceEntryKeyPrefix = "Device_";

QString& programDirectoryOverride()
{
    // Function-local, so it is ready on first use; empty means no override, so setting an empty
    // folder sends ProgramDirectory back to the executable's folder.
    static QString folder;
    return folder;
}

} // namespace

QString ProgramDirectory()
{
    if (!programDirectoryOverride().isEmpty())
        return programDirectoryOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramDirectory(const QString& folder)
{
    programDirectoryOverride() = folder;
}

QString CommonDocumentsFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString folder = QDir(base).filePath(QString::fromLatin1(kCommonFolder));
    // Called on every path request, so a folder removed while the program runs is made again.
    MakeFolder(folder); // a failure shows in the writes, which then fail
    return folder;
}

QString DefaultSettingsFilePath()
{
    return QDir(ProgramDirectory()).filePath(QString::fromLatin1(kDefaultSettingsFile));
}

QString GetDefaultSettingsPath()
{
    const QString path = DefaultSettingsFilePath();
    return QFileInfo::exists(path) ? path : QString();
}

QString GetProfilePath()
{
    return QDir(CommonDocumentsFolder()).filePath(QString::fromLatin1(kProfileFile));
}

QString GetDeviceHistoryPath()
{
    return QDir(CommonDocumentsFolder()).filePath(QString::fromLatin1(kDeviceHistoryFile));
}

SettingTriple ParseSettingTriple(const QString& text, const SettingTriple& builtIn)
{
    QStringList pieces;
    SplitString(pieces, text);
    // For example, the pieces 10, 1 and 100 give {10, 1, 100}; two or four pieces give builtIn,
    // with no piece taken from the file.
    if (pieces.size() != kTriplePieces)
        return builtIn;
    return {ParseLeadingInt(pieces[0]), ParseLeadingInt(pieces[1]), ParseLeadingInt(pieces[2])};
}

SettingTriple ReadSettingTriple(const QString& section, const QString& key, const SettingTriple& builtIn)
{
    const QString text = GetPrivateProfileString(section, key, QString(), GetDefaultSettingsPath());
    return ParseSettingTriple(text, builtIn);
}

namespace {

bool readsBackWhole(const QString& entry)
{
    // Strictly under the buffer size, because the buffer also holds the value's end: 259
    // characters pass, 260 do not.
    return !entry.isEmpty() && entry.size() < kDeviceHistoryValueBuffer && IsStorableIniValue(entry);
}

} // namespace

DeviceHistorySave SaveDeviceHistory(const QStringList& entries, int selectedIndex)
{
    QList<IniKeyValue> devices;
    int writtenDefault = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!readsBackWhole(entries[i])) {
            TraceLog("%s:%d device history entry %lld of %lld characters passed over: it would not read back as "
                     "written",
                     __FILE__, __LINE__, static_cast<long long>(i), static_cast<long long>(entries[i].size()));
            continue;
        }
        if (i == selectedIndex)
            writtenDefault = static_cast<int>(devices.size());
        // Keys are numbered by devices.size(), so they stay consecutive across entries that were
        // passed over.
        devices.append({QString::fromLatin1(kDeviceEntryKeyPrefix) + QString::number(devices.size()), entries[i]});
    }
    QList<IniKeyValue> keys{{QString::fromLatin1(kDeviceCountKey), QString::number(devices.size())},
                            {QString::fromLatin1(kDeviceDefaultKey), QString::number(writtenDefault)}};
    keys.append(devices);
    // A history: one rewrite per call, none when nothing changed, and no wait for the disk.
    const bool written = WritePrivateProfileStrings(QString::fromLatin1(kDeviceHistorySection), keys,
                                                    GetDeviceHistoryPath(), IniWrite::Unflushed);
    // everyEntry compares counts, so it is false whenever any entry was passed over, even when the
    // file write succeeded.
    return {written, devices.size() == entries.size()};
}
