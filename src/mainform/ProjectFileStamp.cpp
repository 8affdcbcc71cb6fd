#include "ProjectFileStamp.h"

#include "RegularFile.h"
#include "XMLFileLimit.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

namespace {

struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
};

std::optional<Folder> folderOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &status) != 0)
        return std::nullopt;
    return Folder{status.st_dev, status.st_ino, status.st_uid};
}

// What stands at the name now, read through the one way of reading (no pipe waited on).
struct Content {
    bool missing = false;
    bool sameBytes = false;
};

// None when the file is there but cannot be read to its end.
std::optional<Content> contentAt(const QString& path, const ContentDigest& expected)
{
    RegularFile file(path);
    if (!file.OpenWithin(kXMLMaxFileBytes)) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return Content{true, false};
        return std::nullopt;
    }
    // Another length is other bytes: nothing to read.
    if (file.Size() != expected.size)
        return Content{};
    const ContentDigest now = ContentDigest::OfRest(file.File());
    if (now.IsEmpty())
        return std::nullopt;
    return Content{false, now == expected};
}

} // namespace

ProjectFileStamp ProjectFileStamp::Of(const QString& path, const ContentDigest& content)
{
    ProjectFileStamp stamp;
    const std::optional<Folder> folder = folderOf(path);
    if (!folder || content.IsEmpty())
        return stamp;
    stamp.path_ = QFileInfo(path).absoluteFilePath();
    stamp.content_ = content;
    stamp.folderDevice_ = folder->device;
    stamp.folderInode_ = folder->inode;
    stamp.folderOwner_ = folder->owner;
    return stamp;
}

bool ProjectFileStamp::Names(const QString& path) const
{
    return !IsEmpty() && QFileInfo(path).absoluteFilePath() == path_;
}

ProjectFileStamp::Change ProjectFileStamp::Compare() const
{
    if (IsEmpty())
        return Change::None;
    const std::optional<Folder> folder = folderOf(path_);
    // A folder gone is the save's own failure, said with its reason.
    if (!folder)
        return Change::None;
    const bool sameOwner = folder->owner == folderOwner_;
    const bool sameFolder = sameOwner && folder->device == folderDevice_ && folder->inode == folderInode_;
    const std::optional<Content> content = contentAt(path_, content_);
    if (!content)
        return sameOwner ? Change::Changed : Change::FolderReplaced;
    if (content->missing)
        return sameFolder ? Change::Removed : Change::FolderReplaced;
    if (content->sameBytes && sameOwner)
        return Change::None;
    return sameFolder ? Change::Changed : Change::FolderReplaced;
}
