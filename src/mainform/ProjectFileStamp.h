#pragma once
// What the program knows of its project file from when it last opened or saved it: the size, the
// time of the last change and a digest of the bytes, with the device, the inode and the folder's
// identity as hints. Before a save over that name the file is compared with it, so that a change
// another program or another account made since is not overwritten without a question. The bytes
// decide: a disk plugged in again gives its files new inode numbers, and a file touched or copied
// with the same bytes holds nothing to lose. A question, not a lock: nothing stops another program.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

class ProjectFileStamp {
public:
    enum class Change {
        None,          // as the program left it (or nothing to compare with)
        Changed,       // other bytes at the name, or a file that cannot be read to be compared
        Removed,       // no file at the name, in the same folder
        FolderReplaced // the folder at the folder's name is another one: without the file, with other bytes or another owner
    };

    // The file at the path as it is now; an empty stamp when it cannot be read.
    static ProjectFileStamp Take(const QString& path);

    bool IsEmpty() const { return path_.isEmpty(); }
    const QString& Path() const { return path_; }
    // Whether the path names the stamped file's name (as an absolute path, not followed).
    bool Names(const QString& path) const;
    // What became of the file at the stamped name since.
    Change Compare() const;

private:
    QString path_;
    qint64 size_ = 0;
    qint64 modifiedNs_ = 0;
    QByteArray digest_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    dev_t folderDevice_ = 0;
    ino_t folderInode_ = 0;
    uid_t folderOwner_ = 0;
};
