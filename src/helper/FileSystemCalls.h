#pragma once
// The calls whose answer depends on the file system a save writes to: whether it holds owners,
// the longest name it takes, making a new file, renaming without replacing, a second name, and
// setting a mode or an owner. Each answers as the system call does (-1 with errno). Tests put in
// a file system that lacks some of them (FAT and exFAT through FUSE, a disk without owners)
// without mounting one.

#include <sys/types.h>

class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;

    virtual bool HoldsOwners(int descriptor) const;
    virtual long NameLimit(int folder) const;
    // A new file at the name, never one that exists or a link: O_CREAT | O_EXCL | O_NOFOLLOW.
    virtual int CreateNew(int folder, const char* name, mode_t mode) const;
    virtual int RenameNoReplace(int folder, const char* from, const char* to) const;
    virtual int Link(int folder, const char* from, const char* to) const;
    virtual int ChangeMode(int file, mode_t mode) const;
    virtual int ChangeOwner(int file, uid_t owner, gid_t group) const;

    // Sets the mode (or the owner and group, -1 for one kept) unless the file holds it already: a
    // file system that cannot set one is asked only for a change.
    int SetMode(int file, mode_t mode) const;
    int SetOwner(int file, uid_t owner, gid_t group) const;

    // The calls in use: the system's, or those a test put in.
    static const FileSystemCalls& Current();

    // Puts calls in place of the system's while it lives (tests).
    class Scope {
    public:
        explicit Scope(const FileSystemCalls& calls);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const FileSystemCalls* previous_;
    };
};
