#pragma once
// A disk that lacks what some file systems lack, put in place of the system's calls for the saves
// of a test (FileSystemCalls): no owners of its own (FAT, exFAT), no rename that keeps a file at
// the new name (RENAME_NOREPLACE), no second name (link), no way to set a mode (fchmod), names kept
// as characters (a name cut inside one is refused, EILSEQ) and a limit to a name's bytes; a share
// that cannot report a file's extended attributes or access list (EIO, as an SMB client answers),
// cannot set them, gives a new inode number at each lookup (an SFTP client), answers no look at a
// name (EIO), or has gone away (ENOTCONN) by the time the save renames or removes; a share's client
// (FUSE) that writes the user's new files as another account (its server login) and whose file,
// opened to be written over, takes no byte past its emptying. The files
// themselves lie in the test's folder on the machine's disk; on a disk without owners each new
// file gets the one mode the mount shows on every file.

#include "FileSystemCalls.h"

#include <QString>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// What the disk has; by default all that the machine's own disk has.
struct FakeDiskTraits {
    const char* label = "the machine's own disk";
    bool holdsOwners = true;
    bool renamesWithoutReplacing = true;
    bool links = true;
    bool setsModes = true;
    bool namesAreCharacters = false;
    long nameLimit = 255;
    bool reportsAttributes = true;
    bool reportsAccessLists = true;
    bool keepsAttributes = true;
    bool keepsAccessLists = true;
    bool stableInodes = true;
    bool answersLooks = true;
    bool gone = false; // renames and removes fail: the share went away
    bool relaysAShare = false;
    uid_t writesAs = uid_t(-1); // the owner of every new file; -1: the user
    bool writesInPlace = true;
};

struct FakeDisk : FileSystemCalls, FakeDiskTraits {
    explicit FakeDisk(const FakeDiskTraits& traits = {}) : FakeDiskTraits(traits) {}

    // Without owners: the mode every file shows.
    static constexpr mode_t kMountMode = 0644;

    // An exFAT stick through its FUSE driver.
    static FakeDisk ExfatThroughFuse()
    {
        return FakeDisk({.label = "exFAT through FUSE",
                         .holdsOwners = false,
                         .renamesWithoutReplacing = false,
                         .links = false,
                         .setsModes = false,
                         .namesAreCharacters = true});
    }

    bool HoldsOwners(int) const override { return holdsOwners; }
    bool RelaysAShare(int) const override { return relaysAShare; }
    int OpenToWrite(const char* path, int flags) const override
    {
        if (writesInPlace)
            return FileSystemCalls::OpenToWrite(path, flags);
        // A file that may be emptied but takes no byte: the disk fills up once it was emptied.
        const int file = ::memfd_create("full", MFD_ALLOW_SEALING | MFD_CLOEXEC);
        if (file >= 0)
            ::fcntl(file, F_ADD_SEALS, F_SEAL_GROW);
        return file;
    }
    long NameLimit(int) const override { return nameLimit; }
    int CreateNew(int folder, const char* name, mode_t mode) const override
    {
        const QByteArray bytes(name);
        if (bytes.size() > nameLimit)
            return fail(ENAMETOOLONG);
        if (namesAreCharacters && QString::fromUtf8(bytes).toUtf8() != bytes)
            return fail(EILSEQ);
        if (holdsOwners) {
            const int file = FileSystemCalls::CreateNew(folder, name, mode);
            if (file >= 0 && writesAs != uid_t(-1))
                ::fchown(file, writesAs, gid_t(-1));
            return file;
        }
        const int file = FileSystemCalls::CreateNew(folder, name, kMountMode);
        if (file >= 0)
            ::fchmod(file, kMountMode); // whatever the umask
        return file;
    }
    int RenameNoReplace(int folder, const char* from, const char* to) const override
    {
        return renamesWithoutReplacing ? FileSystemCalls::RenameNoReplace(folder, from, to) : fail(EINVAL);
    }
    int Link(int folder, const char* from, const char* to) const override
    {
        return links ? FileSystemCalls::Link(folder, from, to) : fail(EPERM);
    }
    int ChangeMode(int file, mode_t mode) const override
    {
        return setsModes ? FileSystemCalls::ChangeMode(file, mode) : fail(ENOSYS);
    }
    int StatusAt(int folder, const char* name, struct stat& status) const override
    {
        if (!answersLooks)
            return fail(EIO);
        const int looked = FileSystemCalls::StatusAt(folder, name, status);
        if (looked == 0 && !stableInodes)
            status.st_ino += ++lookups_;
        return looked;
    }
    acl_t ReadAccessList(const char* path) const override
    {
        if (!reportsAccessLists) {
            errno = EIO;
            return nullptr;
        }
        return FileSystemCalls::ReadAccessList(path);
    }
    ssize_t ListAttributes(const char* path, char* names, size_t size) const override
    {
        return reportsAttributes ? FileSystemCalls::ListAttributes(path, names, size) : fail(EIO);
    }
    int SetAccessList(int file, acl_t list) const override
    {
        return keepsAccessLists ? FileSystemCalls::SetAccessList(file, list) : fail(EPERM);
    }
    int SetAttribute(int file, const char* name, const void* value, size_t size) const override
    {
        return keepsAttributes ? FileSystemCalls::SetAttribute(file, name, value, size) : fail(ENOTSUP);
    }
    int Rename(int folder, const char* from, const char* to) const override
    {
        return gone ? fail(ENOTCONN) : FileSystemCalls::Rename(folder, from, to);
    }
    int Remove(int folder, const char* name) const override
    {
        return gone ? fail(ENOTCONN) : FileSystemCalls::Remove(folder, name);
    }

private:
    mutable std::atomic<ino_t> lookups_{0};

    static int fail(int error)
    {
        errno = error;
        return -1;
    }
};
