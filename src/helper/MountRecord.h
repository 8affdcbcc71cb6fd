#pragma once
// The mount a folder stood on when a project was opened or saved there, by the root folder of that
// mount. A share whose client ended, or a disk taken away, leaves its root as a bare folder on its
// parent's disk, and every path below it then leads to that disk: a file saved there would land
// under the bare mount point and be hidden again at the next mount, whatever stands there now (a
// copy with the same bytes included). A disk mounted at the same folder again makes that folder a
// mount's root again: as far as this rule goes, it is the disk the file was on.
//
// Paths are compared as the system resolves their names now (links followed), so that a link to
// the share's folder is told as well as the folder's own name.

#include "SaveResult.h"

#include <QString>

#include <utility>

class MountRecord {
public:
    MountRecord() = default;

    // The mount the folder at the path stands on now; none for the system's root mount, or when
    // it cannot be told.
    static MountRecord OfFolder(const QString& folder);
    // The mount of the path's last name's folder.
    static MountRecord OfFolderOf(const QString& path);
    // A mount remembered by its root's path; none for an empty text.
    static MountRecord FromRoot(const QString& root);

    bool IsEmpty() const { return root_.isEmpty(); }
    const QString& Root() const { return root_; }

    // Whether the path lies in the mount's root folder or below it.
    bool Covers(const QString& path) const;
    // The refusal of a save at a path below the mount while it is gone (its root folder is no
    // mount's root any more, or is gone with its name), naming the folder given (the one the user
    // chose, or the file's); Saved() otherwise.
    SaveResult Refusal(const QString& path, const QString& folderShown) const;

private:
    explicit MountRecord(QString root) : root_(std::move(root)) {}

    QString root_;
};
