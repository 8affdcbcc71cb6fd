#pragma once
// What the program knows of its project file from when it last opened or saved it: the length and
// a digest of the very bytes the open read or the save wrote, with the folder's identity. Before a
// save over that name the file's bytes are read again and compared, whatever its size, time and
// inode say: a share may keep a file's size and time for a while, a program may write the same
// length in place and put the times back, and a disk plugged in again gives its files new inode
// numbers. A file touched or copied with the same bytes holds nothing to lose. A question, not a
// lock: nothing stops another program.
//
// What cannot be looked at is said as such, never as "unchanged" nor as someone else's change: a
// folder that cannot be reached, or whose name now leads to another disk without the file (a share
// gone leaves its bare mount point), and a file that cannot be read.

#include "ContentDigest.h"
#include "FolderIdentity.h"
#include "MountRecord.h"
#include "SaveResult.h"

#include <QString>

#include <optional>

#include <sys/types.h>

class ProjectFileStamp {
public:
    enum class Change {
        None,              // as the program left it (or nothing to compare with)
        Changed,           // other bytes at the name
        Removed,           // no file at the name, in the same folder
        FolderReplaced,    // the folder at the folder's name is another one: without the file, with other bytes or another owner
        FolderUnreachable, // the folder cannot be reached, or its name leads to another disk without the file
        Unreadable,        // the file is there but cannot be read to be compared
    };

    struct Look {
        Change change = Change::None;
        // The folder at the folder's name now, which a save there must reach; none when there is
        // nothing to compare with or it cannot be reached.
        std::optional<FolderIdentity> folder;
        // FolderUnreachable: the save's refusal; Unreadable: why the file cannot be read, in words.
        SaveResult refusal = SaveResult::Saved();
        QString why;
    };

    // The file at the path as holding the bytes just read from it or written to it; an empty stamp
    // without them, or when its folder cannot be reached.
    static ProjectFileStamp Of(const QString& path, const ContentDigest& content);

    bool IsEmpty() const { return path_.isEmpty(); }
    const QString& Path() const { return path_; }
    // Whether the path names the stamped file's name (as an absolute path, not followed).
    bool Names(const QString& path) const;
    // What became of the file at the stamped name since: its bytes are read to tell.
    Look Compare() const;
    // Whether these are the very bytes the open read or the save wrote: told from memory, without
    // a look at the file.
    bool Holds(const ContentDigest& content) const { return !IsEmpty() && content == content_; }
    // The mount the file's folder stood on when it was stamped.
    const MountRecord& Mount() const { return mount_; }

private:
    QString path_;
    ContentDigest content_;
    FolderIdentity folder_;
    MountRecord mount_;
    uid_t folderOwner_ = 0;
};
