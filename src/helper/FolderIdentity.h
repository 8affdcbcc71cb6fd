#pragma once
// A folder as the system knows it while it stands: its disk (device) and its inode there. A share
// that went away shows its mount point's own disk at the same name, and a folder renamed or made
// anew shows another inode, so a save meant for one folder can tell it has reached another.

#include "SaveResult.h"

#include <QString>

#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

class FolderIdentity {
public:
    FolderIdentity() = default;
    explicit FolderIdentity(const struct stat& folder) : device_(folder.st_dev), inode_(folder.st_ino) {}

    // The folder of the path's last name (OfFolderOf), or the folder the path names (Of), reached
    // now as a save reaches it (a link followed by the save's rule); none, with the system's words
    // in why, when it cannot be reached.
    static std::optional<FolderIdentity> OfFolderOf(const QString& path, QString* why = nullptr);
    static std::optional<FolderIdentity> Of(const QString& folder, QString* why = nullptr);

    bool operator==(const FolderIdentity&) const = default;
    bool IsOn(const FolderIdentity& other) const { return device_ == other.device_; }

    // The user's words for the folder (its path as shown) that cannot be reached, why being the
    // system's words; and for the folder reached at its name in place of this one (empty when it
    // is this one): another disk, or another folder.
    static QString UnreachableWords(const QString& folder, const QString& why);
    QString MismatchWords(const FolderIdentity& reached, const QString& folder) const;

    // A save's refusal when the folder of the path cannot be reached, or leads to another disk.
    static SaveResult Unreachable(const QString& path, const QString& why);
    static SaveResult OnAnotherDisk(const QString& path);
    // The same, for the folder given as shown.
    static SaveResult FolderUnreachable(const QString& folderShown, const QString& why);
    static SaveResult FolderOnAnotherDisk(const QString& folderShown);

private:
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
