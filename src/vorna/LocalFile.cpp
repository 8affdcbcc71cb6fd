/*
 * Gives transfers local file access on POSIX descriptors. CLocalFile reads an existing regular
 * file at any offset and digests a prefix of it, and CLocalFileReader serves those reads from one
 * cached block. CLocalFileWriter resolves every name against its folder's descriptor. It either
 * appends to the file, or writes a temporary beside it that a rename puts in place, or, when no
 * temporary can be made, buffers everything and overwrites the file in place. Until Commit
 * succeeds, Discard undoes the writing.
 */
#include "LocalFile.h"

#include "VornaError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kReadBlockSize = CLocalFileReader::kBlockSize;
// A downloaded file may hold passwords: a new one is its user's alone, whatever the umask.
constexpr mode_t kNewFileMode = 0600;
constexpr mode_t kPermissionBits = 07777;
// At most this many names are tried; only a name that is already taken moves on to the next one.
constexpr int kTemporaryAttempts = 100;
// A temporary is named like "data.bin.part4120-7": the file's name, then this infix, the process
// id, a dash and the counter.
constexpr const char* kTemporaryInfix = ".part";

// Opens never wait: a pipe or a device in the file's place is refused on its descriptor.
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC;

int openForReading(const std::string& path, CLocalFile::LastLink link)
{
    const int noFollow = link == CLocalFile::LastLink::Refuse ? O_NOFOLLOW : 0;
    return ::open(path.c_str(), O_RDONLY | noFollow | kOpenFlags);
}

bool isRegular(int descriptor, struct stat& info)
{
    return ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
}

// Reads and writes of the opened file wait as usual.
void clearNonBlocking(int descriptor)
{
    static_cast<void>(::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK));
}

struct FolderAndName {
    std::string folder;
    std::string name;
};

FolderAndName splitPath(const std::string& path)
{
    // A path with no slash lies in the current folder. "/x" keeps "/" as its folder, and "dir/"
    // gives an empty name, which OpenFolder refuses.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// The longest name in bytes the folder's file system takes.
std::size_t nameLimit(int folder)
{
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    return static_cast<std::size_t>(limit > 0 ? limit : NAME_MAX);
}

bool continuesACharacter(char byte)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// As much of the file's name as leaves room for the suffix within the folder's name limit, cut
// before a character rather than inside one (FAT and exFAT keep names as characters): a name that
// fits the disk gets a temporary name that fits it too.
std::string temporaryName(const std::string& name, const std::string& suffix, std::size_t limit)
{
    // Take a 300-byte name, a limit of 255 and a 13-byte suffix: 242 bytes are kept, fewer if byte
    // 242 continues a character. A suffix as long as the limit keeps nothing of the name.
    std::size_t kept = std::min(name.size(), limit > suffix.size() ? limit - suffix.size() : 0);
    while (kept > 0 && kept < name.size() && continuesACharacter(name[kept]))
        --kept;
    return name.substr(0, kept) + suffix;
}

void readAllAt(int descriptor, std::uint8_t* buffer, std::size_t length, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t result = ::pread(descriptor, buffer + done, length - done, static_cast<off_t>(offset + done));
        if (result < 0 && errno == EINTR)
            continue;
        // A zero result means the file ended before length bytes; it fails like an error, so the
        // loop cannot spin.
        Require(result > 0, VORNA_RESULT_LOCAL_FILE);
        done += static_cast<std::size_t>(result);
    }
}

void writeAll(int descriptor, const std::uint8_t* data, std::size_t length)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t result = ::write(descriptor, data + done, length - done);
        if (result < 0 && errno == EINTR)
            continue;
        Require(result > 0, VORNA_RESULT_LOCAL_FILE);
        done += static_cast<std::size_t>(result);
    }
}

} // namespace

CLocalFile::CLocalFile(int descriptor, std::uint64_t size) : m_descriptor(descriptor), m_size(size)
{}

CLocalFile::CLocalFile(CLocalFile&& other) noexcept : m_descriptor(other.m_descriptor), m_size(other.m_size)
{
    other.m_descriptor = -1;
}

CLocalFile::~CLocalFile()
{
    if (m_descriptor != -1)
        ::close(m_descriptor);
}

std::optional<CLocalFile> CLocalFile::OpenIfExists(const std::string& path, LastLink link)
{
    const int descriptor = openForReading(path, link);
    if (descriptor == -1) {
        // Only a missing file gives an empty result. Any other failure, such as a refused last
        // link or no permission, raises.
        Require(errno == ENOENT, VORNA_RESULT_LOCAL_FILE);
        return std::nullopt;
    }
    struct stat info {};
    if (!isRegular(descriptor, info)) {
        ::close(descriptor);
        Raise(VORNA_RESULT_LOCAL_FILE);
    }
    clearNonBlocking(descriptor);
    return CLocalFile(descriptor, static_cast<std::uint64_t>(info.st_size));
}

CLocalFile CLocalFile::OpenForReading(const std::string& path)
{
    std::optional<CLocalFile> file = OpenIfExists(path);
    Require(file.has_value(), VORNA_RESULT_LOCAL_FILE);
    return std::move(*file);
}

void CLocalFile::ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t length) const
{
    readAllAt(m_descriptor, buffer, length, offset);
}

CMD5::Digest CLocalFile::DigestOfFirst(std::uint64_t length) const
{
    Md5Context context;
    std::uint32_t counter = 0;
    CMD5::Init(context);
    CMD5::SetLength(context, counter, length);
    // The buffer holds at most one block and never more than the prefix, so length 0 allocates
    // nothing and reads nothing.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlockSize, length)));
    for (std::uint64_t offset = 0; offset < length;) {
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), length - offset));
        ReadAt(offset, block.data(), take);
        CMD5::Update(context, counter, block.data(), take);
        offset += take;
    }
    return CMD5::Final(context);
}

const std::uint8_t* CLocalFileReader::At(std::uint64_t offset, std::size_t length)
{
    const bool inBlock = offset >= m_blockStart && offset + length <= m_blockStart + m_block.size();
    if (!inBlock) {
        const std::uint64_t left = m_file.Size() > offset ? m_file.Size() - offset : 0;
        // A new block starts at offset and holds a full block, or what the file has left past
        // offset. It is never shorter than the request, so a read past the end fails in readAllAt.
        const std::size_t blockLength =
            std::max(length, static_cast<std::size_t>(std::min<std::uint64_t>(kReadBlockSize, left)));
        m_block.resize(blockLength);
        m_blockStart = offset;
        m_file.ReadAt(offset, m_block.data(), blockLength);
    }
    // The pointer stays valid until the next At that misses the block, since that call resizes and
    // refills the buffer.
    return m_block.data() + (offset - m_blockStart);
}

CLocalFileWriter::CLocalFileWriter(const std::string& path, bool append, std::uint64_t expectedSize)
{
    try {
        OpenFolder(path);
        if (append)
            OpenForAppending();
        else
            OpenForReplacing();
        // In place, the whole new content waits in memory until Commit; otherwise at most one
        // block is reserved and flushed as it fills.
        const std::uint64_t held = m_inPlace ? expectedSize : std::min<std::uint64_t>(kBlockSize, expectedSize);
        m_pending.reserve(static_cast<std::size_t>(held));
    } catch (...) {
        // A throwing constructor runs no destructor, so whatever was opened or created so far is
        // undone here before the error goes on.
        Discard();
        throw;
    }
}

void CLocalFileWriter::OpenFolder(const std::string& path)
{
    const FolderAndName split = splitPath(path);
    Require(!split.name.empty(), VORNA_RESULT_LOCAL_FILE);
    m_name = split.name;
    m_folder = ::open(split.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Require(m_folder != -1, VORNA_RESULT_LOCAL_FILE);
}

// The opened file must be a regular file: a link was refused by the open, a pipe or a device here.
void CLocalFileWriter::RequireRegular(struct stat& info)
{
    if (isRegular(m_descriptor, info)) {
        clearNonBlocking(m_descriptor);
        return;
    }
    ::close(m_descriptor);
    m_descriptor = -1;
    Raise(VORNA_RESULT_LOCAL_FILE);
}

void CLocalFileWriter::OpenForAppending()
{
    m_descriptor =
        ::openat(m_folder, m_name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | kOpenFlags, kNewFileMode);
    Require(m_descriptor != -1, VORNA_RESULT_LOCAL_FILE);
    struct stat info {};
    RequireRegular(info);
    m_originalSize = static_cast<std::uint64_t>(info.st_size);
}

void CLocalFileWriter::OpenForReplacing()
{
    // The user's right to write the file decides, not the folder's: a rename would replace a
    // read-only file just as well.
    m_descriptor = ::openat(m_folder, m_name.c_str(), O_RDWR | O_NOFOLLOW | kOpenFlags);
    Require(m_descriptor != -1 || errno == ENOENT, VORNA_RESULT_LOCAL_FILE);
    struct stat info {};
    const bool exists = m_descriptor != -1;
    if (exists)
        RequireRegular(info);
    const int existing = m_descriptor;
    // The existing file's descriptor is set aside, because OpenTemporary tries names only while
    // m_descriptor is -1.
    m_descriptor = -1;
    if (OpenTemporary(exists ? &info : nullptr)) {
        if (exists)
            ::close(existing);
        return;
    }
    m_descriptor = existing;
    // No temporary could be made. Commit will then overwrite the file in place, which requires
    // that the file already exists.
    Require(exists, VORNA_RESULT_LOCAL_FILE);
    m_inPlace = true;
}

bool CLocalFileWriter::OpenTemporary(const struct stat* existing)
{
    // Beside the file, so the final rename stays within one file system; always a new file.
    static std::atomic<unsigned> counter{0};
    const std::size_t limit = nameLimit(m_folder);
    for (int attempt = 0; attempt < kTemporaryAttempts && m_descriptor == -1; ++attempt) {
        const std::string suffix = kTemporaryInfix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        m_temporary = temporaryName(m_name, suffix, limit);
        m_descriptor =
            ::openat(m_folder, m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
        if (m_descriptor == -1 && errno != EEXIST)
            break;
    }
    if (m_descriptor == -1) {
        m_temporary.clear();
        return false;
    }
    // A replaced file keeps its permissions.
    m_keepsExisting = existing != nullptr;
    if (m_keepsExisting)
        static_cast<void>(::fchmod(m_descriptor, existing->st_mode & kPermissionBits));
    return true;
}

CLocalFileWriter::~CLocalFileWriter()
{
    Discard();
}

void CLocalFileWriter::Discard()
{
    // Only an uncommitted writer undoes anything. An appended file is cut back to its size at
    // open, and a temporary is closed and removed.
    if (!m_committed) {
        // Overwriting in place has not begun before Commit: nothing to undo.
        if (m_temporary.empty() && !m_inPlace && m_descriptor != -1)
            static_cast<void>(::ftruncate(m_descriptor, static_cast<off_t>(m_originalSize)));
        if (m_descriptor != -1)
            ::close(m_descriptor);
        if (!m_temporary.empty())
            ::unlinkat(m_folder, m_temporary.c_str(), 0);
    }
    m_descriptor = -1;
    m_temporary.clear();
    if (m_folder != -1)
        ::close(m_folder);
    m_folder = -1;
}

void CLocalFileWriter::Append(const std::uint8_t* data, std::size_t length)
{
    // A flush happens only when the new bytes would pass one block. An Append longer than a block
    // is buffered whole and written by the next flush.
    if (!m_inPlace && m_pending.size() + length > kBlockSize)
        WritePending();
    m_pending.insert(m_pending.end(), data, data + length);
}

void CLocalFileWriter::WritePending()
{
    writeAll(m_descriptor, m_pending.data(), m_pending.size());
    m_pending.clear();
}

void CLocalFileWriter::Commit()
{
    if (m_inPlace) {
        CommitInPlace();
    } else {
        WritePending();
        // The data reaches the disk before the rename only when an existing file is replaced; that
        // is the only case that sets m_keepsExisting.
        Require(!m_keepsExisting || ::fsync(m_descriptor) == 0, VORNA_RESULT_LOCAL_FILE);
    }
    const int descriptor = m_descriptor;
    // The descriptor is cleared before close, so a failed close, which raises, is not closed a
    // second time by Discard.
    m_descriptor = -1;
    Require(::close(descriptor) == 0, VORNA_RESULT_LOCAL_FILE);
    // The rename puts the new content in the file's place. If it fails, m_committed stays false
    // and Discard removes the temporary.
    if (!m_temporary.empty())
        Require(::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) == 0, VORNA_RESULT_LOCAL_FILE);
    m_committed = true;
}

namespace {

// Best effort after a failed overwrite: the old bytes and length again.
void restore(int descriptor, const std::vector<std::uint8_t>& old)
{
    try {
        Require(::lseek(descriptor, 0, SEEK_SET) == 0, VORNA_RESULT_LOCAL_FILE);
        writeAll(descriptor, old.data(), old.size());
    } catch (int) {
    }
    static_cast<void>(::ftruncate(descriptor, static_cast<off_t>(old.size())));
}

} // namespace

void CLocalFileWriter::CommitInPlace()
{
    struct stat info {};
    Require(::fstat(m_descriptor, &info) == 0, VORNA_RESULT_LOCAL_FILE);
    std::vector<std::uint8_t> old(static_cast<std::size_t>(info.st_size));
    // The whole current content is read first, and restore writes this copy back if the overwrite
    // fails.
    readAllAt(m_descriptor, old.data(), old.size(), 0);
    // The new length is reserved first: a full disk or a size limit refuses before any old byte
    // is overwritten.
    const auto size = static_cast<off_t>(m_pending.size());
    // posix_fallocate returns its error number instead of setting errno, so any nonzero result
    // means the space was not reserved. The length is then set back to the old size.
    if (size > 0 && ::posix_fallocate(m_descriptor, 0, size) != 0) {
        static_cast<void>(::ftruncate(m_descriptor, info.st_size));
        Raise(VORNA_RESULT_LOCAL_FILE);
    }
    try {
        Require(::lseek(m_descriptor, 0, SEEK_SET) == 0, VORNA_RESULT_LOCAL_FILE);
        WritePending();
        // Cuts off the old bytes beyond the new length: 10 new bytes over a 25-byte file leave 10
        // bytes.
        Require(::ftruncate(m_descriptor, size) == 0, VORNA_RESULT_LOCAL_FILE);
        Require(::fsync(m_descriptor) == 0, VORNA_RESULT_LOCAL_FILE);
    } catch (int) {
        // Errors here are thrown as int; the old content is restored before the error goes on.
        restore(m_descriptor, old);
        throw;
    }
}
