#include "InPlaceRewrite.h"

#include "FileSystemCalls.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr size_t kChunkBytes = size_t(64) << 10;

// Closes the descriptor, keeping the errno of what failed before.
void closeQuietly(int& descriptor)
{
    if (descriptor < 0)
        return;
    const int error = errno;
    ::close(descriptor);
    errno = error;
    descriptor = -1;
}

bool writeAll(int file, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(file, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

InPlaceRewrite::InPlaceRewrite(int folder, const QByteArray& name, const QByteArray& copyName)
    : folder_(folder), name_(name), copyName_(copyName)
{}

InPlaceRewrite::~InPlaceRewrite()
{
    closeQuietly(file_);
    closeQuietly(found_);
}

bool InPlaceRewrite::Find(struct stat& status)
{
    closeQuietly(found_);
    found_ = ::openat(folder_, name_.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (found_ < 0)
        return false;
    if (::fstat(found_, &status) == 0)
        return true;
    closeQuietly(found_);
    return false;
}

// The file found, reopened through its descriptor and emptied by the open: no other file can be
// swapped in at the name meanwhile. Emptied by the open, not after it: some share clients
// (smbnetfs) fail a truncation of an open file.
bool InPlaceRewrite::OpenForWriting()
{
    if (found_ < 0) {
        errno = EBADF;
        return false;
    }
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(found_);
    file_ = FileSystemCalls::Current().OpenToWrite(path.constData(), O_TRUNC);
    touched_ = file_ >= 0;
    return touched_;
}

bool InPlaceRewrite::CopyBytes(int copy)
{
    QByteArray chunk(qsizetype(kChunkBytes), '\0');
    for (;;) {
        const ssize_t read = ::read(copy, chunk.data(), kChunkBytes);
        if (read < 0 && errno == EINTR)
            continue;
        if (read == 0)
            return true;
        if (read < 0 || !writeAll(file_, chunk.constData(), read))
            return false;
    }
}

bool InPlaceRewrite::Write(bool durable)
{
    // The copy is opened first: the file is not touched unless its new bytes can be read.
    int copy = ::openat(folder_, copyName_.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool written = copy >= 0 && OpenForWriting() && CopyBytes(copy) && (!durable || ::fsync(file_) == 0);
    closeQuietly(copy);
    if (!written) {
        closeQuietly(file_);
        return false;
    }
    const int file = file_;
    file_ = -1;
    return ::close(file) == 0;
}
