#pragma once
// The calls whose answer depends on the file system a save writes to: whether it holds owners,
// the longest name it takes, making a new file, renaming without replacing, a second name, setting
// a mode or an owner, looking at a name (some FUSE shares give a new inode number at each lookup),
// and reading and setting access lists and extended attributes (a share may answer EIO). Each
// answers as the system call does (-1 or null with errno). Tests put in a file system that lacks
// some of them (FAT and exFAT through FUSE, SMB and SFTP shares) without mounting one.

#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>

class FileSystemCalls {
public:
    virtual ~FileSystemCalls() = default;

    virtual bool HoldsOwners(int descriptor) const;
    // Whether the file system may be asked for a file's attribute list, and whether it hides access
    // lists behind a mode it shows (FileSystemKind).
    virtual bool ListsAttributes(int descriptor) const;
    virtual bool HidesAccessLists(int descriptor) const;
    // Whether the file system is a share's FUSE client (FileSystemKind::RelaysAShare).
    virtual bool RelaysAShare(int descriptor) const;
    virtual long NameLimit(int folder) const;
    // A new file at the name, never one that exists or a link: O_CREAT | O_EXCL | O_NOFOLLOW.
    virtual int CreateNew(int folder, const char* name, mode_t mode) const;
    virtual int Rename(int folder, const char* from, const char* to) const;
    virtual int RenameNoReplace(int folder, const char* from, const char* to) const;
    virtual int Remove(int folder, const char* name) const;
    virtual int Link(int folder, const char* from, const char* to) const;
    // An existing file opened to be written over (open with O_WRONLY and the flags given).
    virtual int OpenToWrite(const char* path, int flags) const;
    virtual int ChangeMode(int file, mode_t mode) const;
    virtual int ChangeOwner(int file, uid_t owner, gid_t group) const;
    // What stands at the name in the folder, not followed (fstatat with AT_SYMLINK_NOFOLLOW).
    virtual int StatusAt(int folder, const char* name, struct stat& status) const;
    // The file's access list (acl_get_file), its names of extended attributes (listxattr), and
    // setting either on an open file (acl_set_fd, fsetxattr).
    virtual acl_t ReadAccessList(const char* path) const;
    virtual ssize_t ListAttributes(const char* path, char* names, size_t size) const;
    virtual int SetAccessList(int file, acl_t list) const;
    virtual int SetAttribute(int file, const char* name, const void* value, size_t size) const;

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
