/*
 * Builds and compares folder identities. A FolderWalk reaches the folder by the walk a save uses;
 * its final folder status becomes a device and inode pair, or its error text goes to the caller's
 * why. The mismatch and refusal texts come from language strings. Each refusal pairs the user's
 * text with an English reason.
 */
#include "FolderIdentity.h"

#include "FolderWalk.h"
#include "TextFormat.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned kStringFolderUnreachable = 9558;  // folder, the system's words
constexpr unsigned kStringFolderOnAnotherDisk = 9559; // folder
constexpr unsigned kStringFolderIsAnother = 9560;     // folder

// "docs/a.txt", with "/work" as the current folder, gives "/work/docs".
QString folderOfShown(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

// why may be null; it is written only when the walk failed.
std::optional<FolderIdentity> reached(FolderWalk& walk, bool walked, QString* why)
{
    if (walked)
        return FolderIdentity(walk.FolderStatus());
    if (why)
        *why = walk.ErrorText();
    return std::nullopt;
}

} // namespace

std::optional<FolderIdentity> FolderIdentity::OfFolderOf(const QString& path, QString* why)
{
    FolderWalk walk(QFileInfo(path).absoluteFilePath());
    // Walk takes the last name as an entry inside the folder, so the identity is that of its
    // parent; Of uses WalkFolder, where every name must be a folder. Neither creates folders.
    return reached(walk, walk.Walk(), why);
}

std::optional<FolderIdentity> FolderIdentity::Of(const QString& folder, QString* why)
{
    FolderWalk walk(QFileInfo(folder).absoluteFilePath());
    return reached(walk, walk.WalkFolder(false), why);
}

QString FolderIdentity::UnreachableWords(const QString& folder, const QString& why)
{
    return FormatLangString(kStringFolderUnreachable, folder, why);
}

QString FolderIdentity::MismatchWords(const FolderIdentity& reached, const QString& folder) const
{
    if (reached == *this)
        return {};
    // The same device with another inode means another folder on the same disk; otherwise the
    // folder reached is on another disk.
    return FormatLangString(reached.IsOn(*this) ? kStringFolderIsAnother : kStringFolderOnAnotherDisk, folder);
}

SaveResult FolderIdentity::Unreachable(const QString& path, const QString& why)
{
    return FolderUnreachable(folderOfShown(path), why);
}

SaveResult FolderIdentity::OnAnotherDisk(const QString& path)
{
    return FolderOnAnotherDisk(folderOfShown(path));
}

SaveResult FolderIdentity::FolderUnreachable(const QString& folderShown, const QString& why)
{
    // The second text is the English reason that goes with the user's words.
    return SaveResult::Refused(UnreachableWords(folderShown, why),
                               QStringLiteral("its folder cannot be reached: %1").arg(why));
}

SaveResult FolderIdentity::FolderOnAnotherDisk(const QString& folderShown)
{
    return SaveResult::Refused(FormatLangString(kStringFolderOnAnotherDisk, folderShown),
                               QStringLiteral("its folder is on another disk now: its share or disk is gone"));
}
