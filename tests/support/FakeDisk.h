#pragma once
// A disk that lacks what some file systems lack, put in place of the system's calls for the saves
// of a test (FileSystemCalls): no owners of its own (FAT, exFAT), no rename that keeps a file at
// the new name (RENAME_NOREPLACE), no second name (link), no way to set a mode (fchmod), names kept
// as characters (a name cut inside one is refused, EILSEQ) and a limit to a name's bytes. The
// files themselves lie in the test's folder on the machine's disk; on a disk without owners each
// new file gets the one mode the mount shows on every file.

#include "FileSystemCalls.h"

#include <QString>

#include <cerrno>

#include <sys/stat.h>

// What the disk has; by default all that the machine's own disk has.
struct FakeDiskTraits {
    const char* label = "the machine's own disk";
    bool holdsOwners = true;
    bool renamesWithoutReplacing = true;
    bool links = true;
    bool setsModes = true;
    bool namesAreCharacters = false;
    long nameLimit = 255;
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
    long NameLimit(int) const override { return nameLimit; }
    int CreateNew(int folder, const char* name, mode_t mode) const override
    {
        const QByteArray bytes(name);
        if (bytes.size() > nameLimit)
            return fail(ENAMETOOLONG);
        if (namesAreCharacters && QString::fromUtf8(bytes).toUtf8() != bytes)
            return fail(EILSEQ);
        if (holdsOwners)
            return FileSystemCalls::CreateNew(folder, name, mode);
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

private:
    static int fail(int error)
    {
        errno = error;
        return -1;
    }
};
