#include "FolderWalk.h"

#include "FileSystemCalls.h"
#include "LanguageStringIds.h"
#include "TextFormat.h"
#include "TraceLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows in one name.
constexpr int kMaxLinkHops = 40;
// A descriptor that only names a file: it takes no permission on the file and never blocks.
constexpr int kLookOnly = O_PATH | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kNewFolderMode = 0777;    // narrowed by the umask, as any folder the user makes
constexpr long kAccountBufferBytes = 1024; // when the system names no size for an account entry

constexpr unsigned kStringSharedFolderLinkNotRead = 9989;
constexpr unsigned kStringOthersFolderLinkNotWritten = 9975;
constexpr unsigned kStringOthersFolderLinkNotRead = 9976;
constexpr unsigned kStringNotOwnBelowChosen = 9977;

bool isTrusted(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// One name still to walk; below the own folder only the user's own names are entered or kept.
struct Step {
    QByteArray name;
    bool ownOnly = false;
};

// The names of a path, empty ones and "." left out.
std::deque<Step> namesOf(const QByteArray& path, bool ownOnly)
{
    std::deque<Step> names;
    for (const QByteArray& name : path.split('/')) {
        if (!name.isEmpty() && name != ".")
            names.push_back({name, ownOnly});
    }
    return names;
}

// The path's names, those after ownBelow (a leading folder of it) marked as the user's own only.
bool stepsOf(const QByteArray& path, const QByteArray& ownBelow, std::deque<Step>& steps)
{
    if (ownBelow.isEmpty()) {
        steps = namesOf(path, false);
        return true;
    }
    const QByteArray folder = ownBelow.endsWith('/') ? ownBelow : ownBelow + '/';
    if (!(path + '/').startsWith(folder))
        return false;
    steps = namesOf(folder, false);
    const std::deque<Step> below = namesOf(path.mid(folder.size()), true);
    steps.insert(steps.end(), below.begin(), below.end());
    return true;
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

FolderWalk::FolderWalk(const QString& path, const QString& ownBelow, const std::optional<FolderIdentity>& chosen)
    : path_(path), ownBelow_(ownBelow), chosen_(chosen)
{}

bool FolderWalk::WritableByOthers(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

QString FolderWalk::AccountName(uid_t user)
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : kAccountBufferBytes));
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (found && found->pw_name && *found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(user);
}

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
    // Short of the chosen folder, any failure is that folder's: it cannot be reached.
    if (!chosenReached_ && chosenRefusal_.isEmpty() && refusedLink_.isEmpty() && foreignName_.isEmpty())
        chosenRefusal_ = FolderIdentity::UnreachableWords(ChosenFolderPath(), QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

QString FolderWalk::ChosenFolderPath() const
{
    if (!ownBelow_.isEmpty())
        return QDir::toNativeSeparators(QDir::cleanPath(ownBelow_));
    const QFileInfo named(path_);
    return QDir::toNativeSeparators(folderOnly_ ? named.absoluteFilePath() : named.absolutePath());
}

bool FolderWalk::AtChosenFolder(bool ownOnlyNext, bool namesLeft) const
{
    return !chosenReached_ && (!namesLeft || (ownOnlyNext && !ownBelow_.isEmpty()));
}

bool FolderWalk::CheckChosenFolder()
{
    const QString mismatch = chosen_->MismatchWords(FolderIdentity(folderStatus_), ChosenFolderPath());
    if (mismatch.isEmpty()) {
        chosenReached_ = true;
        return true;
    }
    chosenRefusal_ = mismatch;
    TraceLog("%s:%d %s not used: %s", __FILE__, __LINE__, qUtf8Printable(path_), qUtf8Printable(mismatch));
    return Fail(EXDEV);
}

bool FolderWalk::RefuseLink(const QString& link, bool inSharedFolder)
{
    refusedLink_ = link;
    linkInSharedFolder_ = inSharedFolder;
    TraceLog("%s:%d %s not used: %s", __FILE__, __LINE__, qUtf8Printable(path_), qUtf8Printable(ErrorText()));
    return Fail(EACCES);
}

bool FolderWalk::RefuseForeign(const QString& name, uid_t owner)
{
    foreignName_ = name;
    foreignOwner_ = owner;
    TraceLog("%s:%d %s not used: %s", __FILE__, __LINE__, qUtf8Printable(path_), qUtf8Printable(ErrorText()));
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
    linkInSharedFolder_ = false;
    foreignName_.clear();
    foreignOwner_ = 0;
    chosenReached_ = !chosen_;
    chosenRefusal_.clear();
    error_ = 0;
    exists_ = false;
    status_ = {};
    const QByteArray path = QFile::encodeName(path_);
    if (path.isEmpty())
        return Fail(ENOENT);
    if (path.endsWith('/') && !folderOnly_)
        return Fail(EISDIR);
    std::deque<Step> rest;
    if (!stepsOf(path, QFile::encodeName(ownBelow_), rest)) {
        TraceLog("%s:%d %s does not lie in %s", __FILE__, __LINE__, qUtf8Printable(path_), qUtf8Printable(ownBelow_));
        return Fail(EINVAL);
    }
    const bool absolute = path.startsWith('/');
    folderPath_ = absolute ? QStringLiteral("/") : QString();
    folder_ = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return Fail(errno);
    struct stat& folder = folderStatus_;
    if (::fstat(folder_, &folder) != 0)
        return Fail(errno);
    int hops = 0;
    while (!rest.empty()) {
        if (AtChosenFolder(rest.front().ownOnly, true) && !CheckChosenFolder())
            return false;
        const Step step = rest.front();
        const QByteArray& name = step.name;
        rest.pop_front();
        const bool last = rest.empty() && !folderOnly_;
        if (last && isFolderName(name))
            return Fail(EISDIR);
        int opened = ::openat(folder_, name.constData(), kLookOnly);
        // The chosen folder and those on the way to it are never made: made, they would be others.
        if (opened < 0 && errno == ENOENT && !last && createFolders_ && chosenReached_) {
            if (::mkdirat(folder_, name.constData(), kNewFolderMode) != 0 && errno != EEXIST)
                return Fail(errno);
            opened = ::openat(folder_, name.constData(), kLookOnly);
        }
        if (opened < 0) {
            if (last && errno == ENOENT) {
                name_ = name;
                return !AtChosenFolder(false, false) || CheckChosenFolder();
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
        const QString namePath = joined(folderPath_, name);
        const bool link = S_ISLNK(status.st_mode);
        // A link is followed when the user or root made it, or when it lies in a folder of the
        // user's or root's that nobody else may write: a link another account made decides nothing.
        if (link && !isTrusted(status.st_uid) && (WritableByOthers(folder) || !isTrusted(folder.st_uid))) {
            ::close(opened);
            return RefuseLink(namePath, WritableByOthers(folder));
        }
        // The owner a file system without owners shows is the mount's, for the user's own names too.
        if (step.ownOnly && status.st_uid != ::geteuid() && FileSystemCalls::Current().HoldsOwners(opened)) {
            ::close(opened);
            return RefuseForeign(namePath, status.st_uid);
        }
        if (link) {
            QByteArray target;
            const bool read = readLink(opened, target);
            ::close(opened);
            if (!read)
                return Fail(EINVAL);
            if (++hops > kMaxLinkHops)
                return Fail(ELOOP);
            // The link's names stand where the link stood; a name after a trailing slash is a folder.
            if (last && target.endsWith('/'))
                return Fail(EISDIR);
            // Where a link leads is its maker's choice (the user's own, below an own folder): the
            // names of its target follow the common rule, the names after it stay the user's own.
            std::deque<Step> through = namesOf(target, false);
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
            return !AtChosenFolder(false, false) || CheckChosenFolder();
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
    if (!folderOnly_)
        return Fail(EISDIR);
    return !AtChosenFolder(false, false) || CheckChosenFolder();
}

QString FolderWalk::NamePath() const
{
    return joined(folderPath_, name_);
}

QByteArray FolderWalk::RealNamePath(bool* tooLong) const
{
    char folder[PATH_MAX];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(folder_);
    const ssize_t length = folder_ >= 0 ? ::readlink(link.constData(), folder, sizeof folder) : -1;
    const bool cut = (length < 0 && errno == ENAMETOOLONG) || static_cast<size_t>(length) >= sizeof folder;
    if (tooLong)
        *tooLong = cut;
    if (length <= 0 || cut || folder[0] != '/')
        return {};
    QByteArray real(folder, static_cast<qsizetype>(length));
    if (!real.endsWith('/'))
        real += '/';
    real += name_;
    if (real.size() >= PATH_MAX) { // no open by this path would find the file
        if (tooLong)
            *tooLong = true;
        return {};
    }
    return real;
}

QString FolderWalk::ErrorText() const
{
    if (!refusedLink_.isEmpty()) {
        return QStringLiteral("%1 is a link of another user in a folder %2")
            .arg(refusedLink_,
                 linkInSharedFolder_ ? QStringLiteral("others can write") : QStringLiteral("of another user"));
    }
    if (!foreignName_.isEmpty())
        return QStringLiteral("%1 belongs to %2, below %3").arg(foreignName_, AccountName(foreignOwner_), ownBelow_);
    if (error_ == EXDEV && !chosenRefusal_.isEmpty())
        return QStringLiteral("the chosen folder is not reached: %1").arg(chosenRefusal_);
    return QString::fromLocal8Bit(std::strerror(error_));
}

QString FolderWalk::Refusal(Use use) const
{
    if (!refusedLink_.isEmpty()) {
        const bool read = use == Use::Read;
        const unsigned id = linkInSharedFolder_
                                ? (read ? kStringSharedFolderLinkNotRead : kStringPlantedLinkNotWritten)
                                : (read ? kStringOthersFolderLinkNotRead : kStringOthersFolderLinkNotWritten);
        return FormatLangString(id, QDir::toNativeSeparators(refusedLink_));
    }
    if (!foreignName_.isEmpty())
        return FormatLangString(kStringNotOwnBelowChosen, QDir::toNativeSeparators(foreignName_),
                                AccountName(foreignOwner_));
    return chosenRefusal_;
}
