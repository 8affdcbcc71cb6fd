#include "FolderWalk.h"

#include "TextFormat.h"
#include "TraceLog.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>

#include <fcntl.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one name.
constexpr int kMaxLinkHops = 40;
// A descriptor that only names a file: it takes no permission on the file and never blocks.
constexpr int kLookOnly = O_PATH | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kNewFolderMode = 0777; // narrowed by the umask, as any folder the user makes

bool writableByOthers(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool mayFollow(const struct stat& link, const struct stat& folder)
{
    return link.st_uid == ::geteuid() || link.st_uid == 0 || !writableByOthers(folder);
}

// The names of a path, empty ones and "." left out.
std::deque<QByteArray> namesOf(const QByteArray& path)
{
    std::deque<QByteArray> names;
    for (const QByteArray& name : path.split('/')) {
        if (!name.isEmpty() && name != ".")
            names.push_back(name);
    }
    return names;
}

QString joined(const QString& folder, const QByteArray& name)
{
    const QString decoded = QFile::decodeName(name);
    if (folder.isEmpty())
        return decoded;
    return folder.endsWith(u'/') ? folder + decoded : folder + u'/' + decoded;
}

bool readLink(int link, QByteArray& target)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer)
        return false;
    target = QByteArray(buffer, static_cast<qsizetype>(length));
    return true;
}

// Names that stand for a folder, never for a file in it.
bool isFolderName(const QByteArray& name)
{
    return name == "." || name == "..";
}

} // namespace

FolderWalk::FolderWalk(const QString& path) : path_(path)
{}

FolderWalk::~FolderWalk()
{
    Close();
}

void FolderWalk::Close()
{
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = -1;
}

bool FolderWalk::Fail(int error)
{
    Close();
    error_ = error;
    return false;
}

bool FolderWalk::Refuse(const QString& link)
{
    refusedLink_ = link;
    TraceLog("%s:%d %s not used: %s is a link of another user in a folder others can write", __FILE__, __LINE__,
             qUtf8Printable(path_), qUtf8Printable(link));
    return Fail(EACCES);
}

bool FolderWalk::Walk(bool createFolders)
{
    createFolders_ = createFolders;
    folderOnly_ = false;
    return Run();
}

bool FolderWalk::WalkFolder(bool createFolders)
{
    createFolders_ = createFolders;
    folderOnly_ = true;
    return Run();
}

bool FolderWalk::Run()
{
    Close();
    name_.clear();
    refusedLink_.clear();
    error_ = 0;
    exists_ = false;
    status_ = {};
    const QByteArray path = QFile::encodeName(path_);
    if (path.isEmpty())
        return Fail(ENOENT);
    if (path.endsWith('/') && !folderOnly_)
        return Fail(EISDIR);
    std::deque<QByteArray> rest = namesOf(path);
    const bool absolute = path.startsWith('/');
    folderPath_ = absolute ? QStringLiteral("/") : QString();
    folder_ = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return Fail(errno);
    struct stat folder {};
    if (::fstat(folder_, &folder) != 0)
        return Fail(errno);
    int hops = 0;
    while (!rest.empty()) {
        const QByteArray name = rest.front();
        rest.pop_front();
        const bool last = rest.empty() && !folderOnly_;
        if (last && isFolderName(name))
            return Fail(EISDIR);
        int opened = ::openat(folder_, name.constData(), kLookOnly);
        if (opened < 0 && errno == ENOENT && !last && createFolders_) {
            if (::mkdirat(folder_, name.constData(), kNewFolderMode) != 0 && errno != EEXIST)
                return Fail(errno);
            opened = ::openat(folder_, name.constData(), kLookOnly);
        }
        if (opened < 0) {
            if (last && errno == ENOENT) {
                name_ = name;
                return true;
            }
            return Fail(errno);
        }
        struct stat status {};
        const bool looked = ::fstat(opened, &status) == 0;
        const int lookError = errno;
        if (!looked) {
            ::close(opened);
            return Fail(lookError);
        }
        if (S_ISLNK(status.st_mode)) {
            QByteArray target;
            const bool read = readLink(opened, target);
            ::close(opened);
            const QString linkPath = joined(folderPath_, name);
            if (!mayFollow(status, folder))
                return Refuse(linkPath);
            if (!read)
                return Fail(EINVAL);
            if (++hops > kMaxLinkHops)
                return Fail(ELOOP);
            // The link's names stand where the link stood; a name after a trailing slash is a folder.
            if (last && target.endsWith('/'))
                return Fail(EISDIR);
            std::deque<QByteArray> through = namesOf(target);
            rest.insert(rest.begin(), through.begin(), through.end());
            if (target.startsWith('/')) {
                const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                if (root < 0 || ::fstat(root, &folder) != 0)
                    return Fail(errno);
                Close();
                folder_ = root;
                folderPath_ = QStringLiteral("/");
            }
            if (rest.empty() && !folderOnly_)
                return Fail(EISDIR); // the link names a root folder
            continue;
        }
        if (last) {
            ::close(opened);
            name_ = name;
            exists_ = true;
            status_ = status;
            return true;
        }
        if (!S_ISDIR(status.st_mode)) {
            ::close(opened);
            return Fail(ENOTDIR);
        }
        Close();
        folder_ = opened;
        folder = status;
        folderPath_ = joined(folderPath_, name);
    }
    return folderOnly_ ? true : Fail(EISDIR);
}

QString FolderWalk::NamePath() const
{
    return joined(folderPath_, name_);
}

QString FolderWalk::ErrorText() const
{
    if (!refusedLink_.isEmpty())
        return QStringLiteral("%1 is a link of another user in a folder others can write").arg(refusedLink_);
    return QString::fromLocal8Bit(std::strerror(error_));
}

QString FolderWalk::LinkRefusal(unsigned stringId) const
{
    return FormatLangString(stringId, QDir::toNativeSeparators(refusedLink_));
}
