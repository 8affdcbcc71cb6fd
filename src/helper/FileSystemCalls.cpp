/*
 * Default file-system calls. Each virtual maps to one POSIX, Linux or libacl call, or to
 * FileSystemKind for questions about the file system's type, and returns its result with errno as
 * left. Current returns the object an atomic pointer holds, which starts at a static default. A
 * Scope swaps in another object for its lifetime and restores the previous one on destruction.
 * SetMode and SetOwner are not virtual, but they call the virtual ChangeMode and ChangeOwner, so a
 * replacement sees only real changes.
 */
#include "FileSystemCalls.h"

#include "FileSystemKind.h"

#include <atomic>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Permission, setuid, setgid and sticky bits, with the file-type bits masked off: st_mode 0100644
// & 07777 = 0644.
constexpr mode_t kModeBits = 07777;

// Current points here until a Scope replaces it.
const FileSystemCalls kSystemCalls;
std::atomic<const FileSystemCalls*> current{&kSystemCalls};

} // namespace

bool FileSystemCalls::HoldsOwners(int descriptor) const
{
    return FileSystemKind::HoldsOwners(descriptor);
}

bool FileSystemCalls::ListsAttributes(int descriptor) const
{
    // The mount type is looked up anew on each call, from the mount table by the descriptor's
    // device.
    return FileSystemKind::ListsAttributes(FileSystemKind::MountType(descriptor));
}

bool FileSystemCalls::HidesAccessLists(int descriptor) const
{
    return FileSystemKind::HidesAccessLists(FileSystemKind::MountType(descriptor));
}

bool FileSystemCalls::RelaysAShare(int descriptor) const
{
    return FileSystemKind::RelaysAShare(descriptor);
}

long FileSystemCalls::NameLimit(int folder) const
{
    return FileSystemKind::NameLimit(folder);
}

int FileSystemCalls::CreateNew(int folder, const char* name, mode_t mode) const
{
    return ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int FileSystemCalls::Rename(int folder, const char* from, const char* to) const
{
    return ::renameat(folder, from, folder, to);
}

int FileSystemCalls::Remove(int folder, const char* name) const
{
    return ::unlinkat(folder, name, 0);
}

int FileSystemCalls::RenameNoReplace(int folder, const char* from, const char* to) const
{
    // RENAME_NOREPLACE makes the kernel fail with EEXIST, atomically, when the name "to" already
    // exists.
    return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
}

int FileSystemCalls::Link(int folder, const char* from, const char* to) const
{
    // With flags 0, linkat does not follow "from" when it is a symbolic link; the new name links
    // the link itself.
    return ::linkat(folder, from, folder, to, 0);
}

int FileSystemCalls::OpenToWrite(const char* path, int flags) const
{
    return ::open(path, O_WRONLY | O_CLOEXEC | flags);
}

int FileSystemCalls::ChangeMode(int file, mode_t mode) const
{
    return ::fchmod(file, mode);
}

int FileSystemCalls::ChangeOwner(int file, uid_t owner, gid_t group) const
{
    return ::fchown(file, owner, group);
}

int FileSystemCalls::StatusAt(int folder, const char* name, struct stat& status) const
{
    return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW);
}

acl_t FileSystemCalls::ReadAccessList(const char* path) const
{
    return ::acl_get_file(path, ACL_TYPE_ACCESS);
}

ssize_t FileSystemCalls::ListAttributes(const char* path, char* names, size_t size) const
{
    return ::listxattr(path, names, size);
}

int FileSystemCalls::SetAccessList(int file, acl_t list) const
{
    return ::acl_set_fd(file, list);
}

int FileSystemCalls::SetAttribute(int file, const char* name, const void* value, size_t size) const
{
    return ::fsetxattr(file, name, value, size, 0);
}

int FileSystemCalls::SetMode(int file, mode_t mode) const
{
    struct stat status {};
    // If fstat fails, the comparison is skipped and fchmod is tried anyway, so its error reaches
    // the caller.
    if (::fstat(file, &status) == 0 && (status.st_mode & kModeBits) == mode)
        return 0;
    return ChangeMode(file, mode);
}

int FileSystemCalls::SetOwner(int file, uid_t owner, gid_t group) const
{
    struct stat status {};
    // -1 keeps a part, as with fchown: owner -1 and group 100 on a file whose gid is already 100
    // returns 0 without calling ChangeOwner.
    if (::fstat(file, &status) == 0 && (owner == uid_t(-1) || status.st_uid == owner) &&
        (group == gid_t(-1) || status.st_gid == group))
        return 0;
    return ChangeOwner(file, owner, group);
}

const FileSystemCalls& FileSystemCalls::Current()
{
    return *current.load();
}

// Only a pointer is kept, so the calls given must outlive the Scope.
FileSystemCalls::Scope::Scope(const FileSystemCalls& calls) : previous_(current.exchange(&calls))
{}

FileSystemCalls::Scope::~Scope()
{
    // The Scope restores whatever was current when it was made, not the system default, so
    // overlapping scopes must end in reverse order.
    current.store(previous_);
}
