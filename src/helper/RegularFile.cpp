/*
 * Opens a path for reading only as a regular file, reaching it through FolderWalk and opening the
 * last name relative to the walked folder without following a link, then reads it whole within a
 * limit. Open records why it failed in fields that ErrorText, Refusal and RefusalToReplace report
 * later; OpenWithin and ReadAll depend on a successful Open.
 */
#include "RegularFile.h"

#include "FolderWalk.h"
#include "SystemErrorWords.h"
#include "TextFormat.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Growth past the first read is read at most 1 MiB at a time.
constexpr qint64 kGrowthChunk = qint64(1) << 20;
constexpr unsigned kStringNotRegularFile = 9986;
// Walks again when a link took the file's place between the walk and the open.
constexpr int kOpenTries = 8;

} // namespace

RegularFile::RegularFile(const QString& path) : path_(path)
{}

bool RegularFile::Open()
{
    FolderWalk walk(path_);
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0 && attempt < kOpenTries; ++attempt) {
        if (!walk.Walk()) {
            refusedLink_ = walk.RefusedLink();
            walkRefusal_ = walk.Refusal(FolderWalk::Use::Read);
            walkRefusalToWrite_ = walk.Refusal(FolderWalk::Use::Written);
            error_ = walk.ErrorText();
            errorNumber_ = walk.ErrorNumber();
            return false;
        }
        if (!walk.Exists()) {
            errorNumber_ = ENOENT;
            error_ = QString::fromLocal8Bit(std::strerror(ENOENT));
            return false;
        }
        if (!S_ISREG(walk.Status().st_mode)) {
            notRegular_ = true;
            error_ = QStringLiteral("not a regular file");
            return false;
        }
        // A link that took the name after the walk gives ELOOP and another walk, up to kOpenTries
        // times; O_NONBLOCK keeps a fifo from blocking the open.
        descriptor = ::openat(walk.Folder(), walk.Name().constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0 && errno != ELOOP) {
            errorNumber_ = errno;
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
    }
    // Every try met a link.
    if (descriptor < 0) {
        errorNumber_ = ELOOP;
        error_ = QString::fromLocal8Bit(std::strerror(ELOOP));
        return false;
    }
    struct stat status {};
    // fstat judges the file actually opened, not the name the walk saw.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        notRegular_ = true;
        error_ = QStringLiteral("not a regular file");
        ::close(descriptor);
        return false;
    }
    // Reads of the file itself wait as usual.
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file_.open(descriptor, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        error_ = file_.errorString();
        ::close(descriptor);
        return false;
    }
    // The size at open is the length of the first read in ReadAll.
    size_ = static_cast<qint64>(status.st_size);
    return true;
}

bool RegularFile::OpenWithin(qint64 maxBytes)
{
    if (!Open())
        return false;
    if (size_ <= maxBytes)
        return true;
    refuseAsTooLarge(size_);
    file_.close();
    return false;
}

void RegularFile::refuseAsTooLarge(qint64 bytes)
{
    tooLarge_ = true;
    error_ = QStringLiteral("%1 bytes, more than any file of its kind").arg(bytes);
}

// With maxBytes 100 and size_ 90 but 150 bytes by now: the first read gives 90, the loop asks for
// min(1 MiB, 101 - 90) = 11, and 101 > 100 refuses it as 101 bytes.
bool RegularFile::ReadAll(qint64 maxBytes, QByteArray& bytes)
{
    bytes.clear();
    if (size_ <= maxBytes) {
        bytes = file_.read(size_);
        // Whatever it grew by meanwhile, up to one byte past the limit.
        while (bytes.size() <= maxBytes) {
            const QByteArray more = file_.read(std::min(kGrowthChunk, maxBytes + 1 - bytes.size()));
            if (more.isEmpty())
                break;
            bytes += more;
        }
    }
    // A size_ already over the limit is refused without reading anything.
    if (size_ > maxBytes || bytes.size() > maxBytes) {
        refuseAsTooLarge(std::max(size_, qint64(bytes.size())));
        bytes.clear();
        return false;
    }
    if (file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        bytes.clear();
        return false;
    }
    return true;
}

QString RegularFile::ErrorText() const
{
    return error_;
}

QString RegularFile::RefusalToReplace() const
{
    return walkRefusalToWrite_;
}

// The walk's refusal comes first, then the not-regular text, then the words for the recorded error
// number.
QString RegularFile::Refusal() const
{
    if (!walkRefusal_.isEmpty())
        return walkRefusal_;
    if (notRegular_)
        return LoadLangString(kStringNotRegularFile);
    return SystemErrorWords(errorNumber_, FileUse::Read, path_);
}
