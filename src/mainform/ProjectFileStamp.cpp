#include "ProjectFileStamp.h"

#include "RegularFile.h"
#include "XMLFileLimit.h"

#include <QCryptographicHash>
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

// The file's bytes through the one way of reading (no pipe waited on), digested; its size and
// identity as opened.
struct Content {
    qint64 size = 0;
    QByteArray digest;
    qint64 modifiedNs = 0;
    dev_t device = 0;
    ino_t inode = 0;
    bool missing = false;
};

qint64 nanoseconds(const timespec& time)
{
    return static_cast<qint64>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// The file's status at the name (followed, as a save follows the user's links); none when absent.
std::optional<struct stat> statusOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

std::optional<Content> contentOf(const QString& path)
{
    RegularFile file(path);
    if (!file.OpenWithin(kXMLMaxFileBytes)) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            Content none;
            none.missing = true;
            return none;
        }
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file.File()))
        return std::nullopt;
    struct stat status {};
    if (::fstat(file.File().handle(), &status) != 0)
        return std::nullopt;
    Content content;
    content.size = static_cast<qint64>(status.st_size);
    content.digest = hash.result();
    content.modifiedNs = nanoseconds(status.st_mtim);
    content.device = status.st_dev;
    content.inode = status.st_ino;
    return content;
}

} // namespace

ProjectFileStamp ProjectFileStamp::Take(const QString& path)
{
    ProjectFileStamp stamp;
    const std::optional<Folder> folder = folderOf(path);
    const std::optional<Content> content = contentOf(path);
    if (!folder || !content || content->missing)
        return stamp;
    stamp.path_ = QFileInfo(path).absoluteFilePath();
    stamp.size_ = content->size;
    stamp.modifiedNs_ = content->modifiedNs;
    stamp.digest_ = content->digest;
    stamp.device_ = content->device;
    stamp.inode_ = content->inode;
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
    // The same file, untouched since: nothing to read.
    if (const std::optional<struct stat> status = statusOf(path_);
        sameFolder && status && status->st_dev == device_ && status->st_ino == inode_ &&
        static_cast<qint64>(status->st_size) == size_ && nanoseconds(status->st_mtim) == modifiedNs_)
        return Change::None;
    const std::optional<Content> content = contentOf(path_);
    if (!content)
        return sameOwner ? Change::Changed : Change::FolderReplaced;
    if (content->missing)
        return sameFolder ? Change::Removed : Change::FolderReplaced;
    const bool sameBytes = content->size == size_ && content->digest == digest_;
    if (sameBytes && sameOwner)
        return Change::None;
    return sameFolder ? Change::Changed : Change::FolderReplaced;
}
