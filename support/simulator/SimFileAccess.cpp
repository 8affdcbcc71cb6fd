#include "SimFileAccess.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelsim {

namespace {

// As many links as the system itself follows in one name.
constexpr int kMaxLinkHops = 40;
constexpr int kTemporaryNameTries = 100;
constexpr mode_t kNewFileMode = 0666; // narrowed by the umask
constexpr mode_t kPrivateFileMode = 0600;
constexpr mode_t kModeBits = 07777;
constexpr std::size_t kReadPiece = std::size_t(1) << 20;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void Reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string systemWords(int error)
{
    return std::strerror(error);
}

bool trusted(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

bool writableByOthers(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

std::string accountName(uid_t user)
{
    const passwd* entry = ::getpwuid(user);
    return entry && entry->pw_name && *entry->pw_name ? std::string(entry->pw_name) : std::to_string(user);
}

// The folder part of a path and the name after it.
void split(const std::string& path, std::string& folder, std::string& name)
{
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name's folder, opened, with whatever stands at the name looked at (not followed).
struct Target {
    Descriptor folder;
    struct stat folderStatus {};
    std::string name;
    bool exists = false;
    struct stat status {};
};

// A link at the name is followed when its owner is the user or root, or when its folder is the
// user's or root's and nobody else may write it.
bool reach(std::string path, Target& target, std::string& error)
{
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        std::string folderPath;
        split(path, folderPath, target.name);
        if (target.name.empty() || target.name == "." || target.name == "..") {
            error = systemWords(EISDIR);
            return false;
        }
        target.folder.Reset(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (target.folder.get() < 0 || ::fstat(target.folder.get(), &target.folderStatus) != 0) {
            error = systemWords(errno);
            return false;
        }
        if (::fstatat(target.folder.get(), target.name.c_str(), &target.status, AT_SYMLINK_NOFOLLOW) != 0) {
            target.exists = false;
            if (errno == ENOENT)
                return true;
            error = systemWords(errno);
            return false;
        }
        target.exists = true;
        if (!S_ISLNK(target.status.st_mode))
            return true;
        const struct stat& folder = target.folderStatus;
        if (!trusted(target.status.st_uid) && (writableByOthers(folder) || !trusted(folder.st_uid))) {
            error = path + " is a link of another user in a folder " +
                    (writableByOthers(folder) ? "others can write" : "of another user") + "; it was not followed";
            return false;
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlinkat(target.folder.get(), target.name.c_str(), link, sizeof link);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof link) {
            error = systemWords(length < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string to(link, static_cast<std::size_t>(length));
        path = to.front() == '/' ? to : folderPath + '/' + to;
    }
    error = systemWords(ELOOP);
    return false;
}

bool writeAll(int file, const std::vector<std::uint8_t>& bytes)
{
    const std::uint8_t* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(file, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// A new file beside the target that no other name leads to; its name in name.
int createTemporary(const Target& target, std::string& name)
{
    static std::atomic<unsigned> counter{0};
    const mode_t mode = target.exists ? kPrivateFileMode : kNewFileMode;
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        name = ".pelsim-" + std::to_string(::getpid()) + '-' + std::to_string(counter++) + ".part";
        const int file =
            ::openat(target.folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

} // namespace

bool WriteOwnFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error)
{
    Target target;
    if (!reach(path, target, error))
        return false;
    if (target.exists && !S_ISREG(target.status.st_mode)) {
        error = path + " is no regular file";
        return false;
    }
    if (target.exists && target.status.st_uid != ::geteuid() && writableByOthers(target.folderStatus)) {
        error = path + " belongs to another user, " + accountName(target.status.st_uid) +
                ", in a folder others can write; it was not replaced";
        return false;
    }
    std::string temporary;
    Descriptor file(createTemporary(target, temporary));
    if (file.get() < 0) {
        error = systemWords(errno);
        return false;
    }
    const mode_t mode = target.status.st_mode & kModeBits;
    struct stat made {};
    bool written = (!target.exists || (::fstat(file.get(), &made) == 0 &&
                                       ((made.st_mode & kModeBits) == mode || ::fchmod(file.get(), mode) == 0))) &&
                   writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    written = ::close(file.Release()) == 0 && written;
    if (written && ::renameat(target.folder.get(), temporary.c_str(), target.folder.get(), target.name.c_str()) == 0)
        return true;
    error = systemWords(errno);
    ::unlinkat(target.folder.get(), temporary.c_str(), 0);
    return false;
}

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                     std::string& error)
{
    bytes.clear();
    Target target;
    if (!reach(path, target, error))
        return false;
    Descriptor file(::openat(target.folder.get(), target.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        error = systemWords(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = "no regular file";
        return false;
    }
    if (static_cast<std::size_t>(status.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kReadPiece);
        const ssize_t got = ::read(file.get(), bytes.data() + had, kReadPiece);
        if (got < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        bytes.resize(had + static_cast<std::size_t>(got < 0 ? 0 : got));
        if (got < 0) {
            error = systemWords(errno);
            return false;
        }
        if (got == 0)
            return true;
        if (bytes.size() > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            bytes.clear();
            return false;
        }
    }
}

} // namespace pelsim
