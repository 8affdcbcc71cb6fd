#pragma once
// The one way the program creates or replaces a file. The bytes go into a new file beside the
// target, made in the target's folder as opened, and that file is renamed over the target only
// once every byte is written (and, unless told otherwise, on the disk): a failed save leaves the old
// file byte for byte and nothing beside it.
//
// The target's folder is reached name by name from the root, each folder opened without following
// a link (FolderWalk): a symbolic link that another account made in a folder others can write, or
// in a folder of another account's, is never followed, as a folder of the path or as the target's
// own name; the save is refused and names the link. The user's own links (and root's) are followed.
// Whatever stands at the target's name is looked at in the opened folder: a pipe, a device or a
// socket is refused as no regular file without being opened; a file whose mode lets nobody write it
// is refused for every user, root included; in a folder others can write, a file of another
// account's is refused and its owner named, except on a file system that holds no owners (FAT,
// exFAT: FileSystemKind), where every file shows the mount's owner, and except a file of the account
// a share's client writes the user's files as (its server login). A replaced file keeps its owner,
// group and mode as far as the process may set them, and its access list and extended attributes;
// it is never more open than before, not even while it is written. On a share's client that cannot
// show or set all of these (the server keeps them), the file itself is kept: the new bytes go into
// a copy beside it, which is read back, then over the file in place, and the copy goes.

#include "ContentDigest.h"
#include "FolderIdentity.h"
#include "SaveResult.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct SaveOptions {
    // The file holds passwords or PINs: a new file (and the temporary one beside it) gets no access
    // for group and others, whatever the umask. A replaced file keeps its own mode.
    bool secret = false;
    // Waits until the bytes are on the disk before replacing the target. Settings written at every
    // change may skip the wait: the replace is still whole.
    bool durable = true;
    // A target that exists already stays as it is; the save succeeds without writing (a copy that
    // only fills in missing files).
    bool keepExisting = false;
    // A writable target in a folder the user may not write is overwritten in place: not whole, but
    // the only way to change it (settings files kept in a shared read-only folder).
    bool inPlaceWhenFolderLocked = false;
    // A leading folder of the path (the folder the user chose, below which the program adds names of
    // its own): below it only the user's own folders, links and files are entered or kept.
    QString ownBelow;
    // The identity of the folder the user chose, as it was then: ownBelow when given, else the
    // target's folder (where the file was opened or last saved). When it cannot be reached, or the
    // path now leads to another folder or disk (a share gone leaves its bare mount point), the save
    // is refused, before anything is made, with words that name the folder (FolderWalk).
    std::optional<FolderIdentity> chosenFolder;
};

// Writes the bytes as the whole new content of the file at the path.
SaveResult SaveWholeFile(const QString& path, const QByteArray& bytes, const SaveOptions& options = {});

// Makes the folder at the path and the missing ones above it, reached and made by the same rule; a
// folder there already is kept. Below ownBelow (a leading folder of the path) only the user's own
// folders are entered; with chosenFolder, ownBelow must be that very folder, and is never made.
SaveResult MakeFolder(const QString& path, const QString& ownBelow = {},
                      const std::optional<FolderIdentity>& chosenFolder = std::nullopt);

// A save written piece by piece (a big document never held whole): Open, Write, Commit. A save
// dropped before Commit leaves the target as it was.
class WholeFileSave {
public:
    explicit WholeFileSave(const QString& path, const SaveOptions& options = {});
    ~WholeFileSave();
    WholeFileSave(const WholeFileSave&) = delete;
    WholeFileSave& operator=(const WholeFileSave&) = delete;

    // Reaches the target's folder, looks at the target and makes the temporary file.
    SaveResult Open();
    // False from the first failed write on (Commit then fails with its error).
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Writes what is buffered, waits for the disk and renames the file over the target.
    SaveResult Commit();
    const QString& Path() const { return path_; }
    // The bytes written so far (none when the target is kept): after a Commit that succeeded,
    // the file's.
    ContentDigest Written() const;

private:
    struct State;
    QString path_;
    std::unique_ptr<State> state_;
};
