#include "ProjectFileStamp.h"

#include "FolderWalk.h"
#include "RegularFile.h"
#include "XMLFileLimit.h"

#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace {

// The folder of the path's last name, reached as a save reaches it; none, with why, when it cannot be.
std::optional<struct stat> folderOf(const QString& path, QString& why)
{
    FolderWalk walk(path);
    if (walk.Walk())
        return walk.FolderStatus();
    why = walk.ErrorText();
    return std::nullopt;
}

// What stands at the name now, read through the one way of reading (no pipe waited on).
struct Content {
    bool missing = false;
    bool sameBytes = false;
    QString unreadable; // the system's words for why the file there cannot be read to its end
};

Content contentAt(const QString& path, const ContentDigest& expected)
{
    RegularFile file(path);
    if (!file.OpenWithin(kXMLMaxFileBytes)) {
        // Told by the open itself: a share's cache may still show a name its server no longer has.
        if (file.ErrorNumber() == ENOENT)
            return Content{true, false, {}};
        return Content{false, false, file.ErrorText()};
    }
    // Another length is other bytes: nothing to read.
    if (file.Size() != expected.size)
        return Content{};
    const ContentDigest now = ContentDigest::OfRest(file.File());
    if (now.IsEmpty())
        return Content{false, false, file.File().errorString()};
    return Content{false, now == expected, {}};
}

} // namespace

ProjectFileStamp ProjectFileStamp::Of(const QString& path, const ContentDigest& content)
{
    ProjectFileStamp stamp;
    QString why;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::optional<struct stat> folder = folderOf(absolute, why);
    if (!folder || content.IsEmpty())
        return stamp;
    stamp.path_ = absolute;
    stamp.content_ = content;
    stamp.folder_ = FolderIdentity(*folder);
    stamp.folderOwner_ = folder->st_uid;
    stamp.mount_ = MountRecord::OfFolderOf(absolute);
    return stamp;
}

bool ProjectFileStamp::Names(const QString& path) const
{
    return !IsEmpty() && QFileInfo(path).absoluteFilePath() == path_;
}

ProjectFileStamp::Look ProjectFileStamp::Compare() const
{
    if (IsEmpty())
        return {};
    Look look;
    const std::optional<struct stat> folder = folderOf(path_, look.why);
    if (!folder) {
        look.change = Change::FolderUnreachable;
        look.refusal = FolderIdentity::Unreachable(path_, look.why);
        return look;
    }
    look.folder = FolderIdentity(*folder);
    const Content content = contentAt(path_, content_);
    const bool sameOwner = folder->st_uid == folderOwner_;
    const bool sameFolder = sameOwner && *look.folder == folder_;
    // A disk plugged in again may show the same bytes on another device; anything else there is
    // not the disk the file was on (a share gone leaves its mount point's own disk).
    if (!look.folder->IsOn(folder_) && !(content.sameBytes && sameOwner)) {
        look.change = Change::FolderUnreachable;
        look.refusal = FolderIdentity::OnAnotherDisk(path_);
        return look;
    }
    if (!content.unreadable.isEmpty()) {
        look.change = Change::Unreadable;
        look.why = content.unreadable;
    } else if (content.missing) {
        look.change = sameFolder ? Change::Removed : Change::FolderReplaced;
    } else if (!(content.sameBytes && sameOwner)) {
        look.change = sameFolder ? Change::Changed : Change::FolderReplaced;
    }
    return look;
}
