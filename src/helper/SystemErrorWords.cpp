/*
 * Turns a system error number into words in the user's language through one switch. For several
 * errors it examines the path as it stands when the words are made: lstat, stat and faccessat
 * along its folders, statvfs on the nearest existing folder, and the process's file size limit.
 * The folder helpers start from foldersOf, which lists folders root first. Read and Write differ
 * only for a missing or denied path.
 */
#include "SystemErrorWords.h"

#include "FolderWalk.h"
#include "LanguagePack.h"
#include "TextFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr unsigned kStringDiskFull = 9531;
constexpr unsigned kStringNoFileEntries = 9532;
constexpr unsigned kStringQuotaUsedUp = 9533;
constexpr unsigned kStringFolderReadOnly = 9534;    // folder
constexpr unsigned kStringMayNotWriteFolder = 9535; // folder
constexpr unsigned kStringNameTooLong = 9536;
constexpr unsigned kStringRefusedCharacter = 9538; // character
constexpr unsigned kStringRefusedName = 9539;
constexpr unsigned kStringFolderGone = 9540; // folder
constexpr unsigned kStringNoSuchFile = 9541;
constexpr unsigned kStringNotAFolder = 9542;     // path
constexpr unsigned kStringMayNotOpenFolder = 9543; // folder
constexpr unsigned kStringOthersFileUnreadable = 9544; // account
constexpr unsigned kStringFileUnreadable = 9545;
constexpr unsigned kStringInputOutput = 9546;
constexpr unsigned kStringShareNotConnected = 9562; // folder
constexpr unsigned kStringShareConnectionBroken = 9574; // folder
constexpr unsigned kStringShareServerSilent = 9575;     // folder
constexpr unsigned kStringFileTooLarge = 9547;
constexpr unsigned kStringLinkLoop = 9548;
constexpr unsigned kStringNotSupported = 9549; // the system's words
constexpr unsigned kStringInUse = 9550;
constexpr unsigned kStringSystemRefused = 9551; // the system's words
constexpr unsigned kStringFileSizeLimit = 61310; // the limit in bytes

// Characters that FAT and exFAT (and their kind) refuse in a name, besides the control characters.
constexpr QStringView kRefusedByFat = u"\"*:<>?\\|";

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The path's folders from the root down to the file's own (without the file).
QStringList foldersOf(const QString& path)
{
    QStringList folders;
    // Climbs with absolutePath and prepends, so "/home/u/a.txt" gives "/", "/home", "/home/u"; a
    // relative path is first made absolute against the current folder. The empty test also ends
    // the loop.
    for (QString folder = QFileInfo(path).absolutePath();; folder = QFileInfo(folder).absolutePath()) {
        folders.prepend(folder);
        if (QFileInfo(folder).isRoot() || folder.isEmpty())
            break;
    }
    return folders;
}

bool exists(const QString& path)
{
    struct stat status {};
    // Uses lstat, so a link whose target is gone still counts as there.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The first folder of the path that is missing; empty when all are there.
QString firstMissingFolder(const QString& path)
{
    for (const QString& folder : foldersOf(path)) {
        if (!exists(folder))
            return folder;
    }
    return {};
}

// The first folder of the path (or the path) that is there but no folder; empty when none.
QString firstNonFolder(const QString& path)
{
    QStringList names = foldersOf(path);
    names.append(QFileInfo(path).absoluteFilePath());
    for (const QString& folder : names) {
        struct stat status {};
        // stat follows links and skips what is missing. The path itself comes last, so a file used
        // as a folder higher up is named first.
        if (::stat(QFile::encodeName(folder).constData(), &status) == 0 && !S_ISDIR(status.st_mode))
            return folder;
    }
    return {};
}

// The first folder of the path that this process may not pass through; empty when none.
QString firstClosedFolder(const QString& path)
{
    for (const QString& folder : foldersOf(path)) {
        // AT_EACCESS checks with the effective ids. Only EACCES counts, so a missing folder is
        // passed over rather than called closed.
        if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), X_OK, AT_EACCESS) != 0 && errno == EACCES)
            return folder;
    }
    return {};
}

// The nearest folder of the path that is there: where a name was to be made.
QString nearestFolder(const QString& path)
{
    const QStringList folders = foldersOf(path);
    // Walks from the deepest folder up: for "/home/u/new/a.txt" it gives "/home/u" when "new" is
    // missing, and "/" when nothing is found.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        if (exists(*folder))
            return *folder;
    }
    return QStringLiteral("/");
}

bool noFileEntriesLeft(const QString& path)
{
    struct statvfs disk {};
    // Distinguishes running out of file entries from running out of space; f_files > 0 leaves out
    // file systems that report no entry count.
    return ::statvfs(QFile::encodeName(nearestFolder(path)).constData(), &disk) == 0 && disk.f_files > 0 &&
           disk.f_favail == 0;
}

// The first character of the file's name that such disks refuse, quoted; empty when none.
QString refusedCharacter(const QString& path)
{
    // Only the file's own name is searched. A control character is shown by its code (a tab gives
    // "U+0009"), and a refused one is quoted.
    for (const QChar character : QFileInfo(path).fileName()) {
        if (character.unicode() < 0x20)
            return QStringLiteral("U+%1").arg(character.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        if (kRefusedByFat.contains(character))
            return QStringLiteral("\u201C%1\u201D").arg(character);
    }
    return {};
}

QString nameWords(int error, const QString& path)
{
    // PATH_MAX is compared with the encoded bytes of the whole path: at or past it the path is too
    // long, and below it one name is.
    if (error == ENAMETOOLONG)
        return LanguagePack::String(QFile::encodeName(path).size() >= PATH_MAX ? kStringPathOverSystemLimit
                                                                              : kStringNameTooLong);
    // Reached for EINVAL and EILSEQ: a refused character is named first; otherwise EILSEQ says the
    // name is refused and EINVAL gives the system's text.
    const QString character = refusedCharacter(path);
    if (!character.isEmpty())
        return FormatLangString(kStringRefusedCharacter, character);
    return error == EILSEQ ? LanguagePack::String(kStringRefusedName)
                           : FormatLangString(kStringSystemRefused, systemText(error));
}

QString missingWords(FileUse use, const QString& path)
{
    // A missing folder is named wherever it is. With every folder present, a read lacks the file
    // itself, while a write names the file's folder.
    const QString missing = firstMissingFolder(path);
    if (!missing.isEmpty())
        return FormatLangString(kStringFolderGone, shown(missing));
    if (use == FileUse::Read)
        return LanguagePack::String(kStringNoSuchFile);
    return FormatLangString(kStringFolderGone, shown(QFileInfo(path).absolutePath()));
}

QString deniedWords(FileUse use, const QString& path)
{
    // A closed folder is the cause for either use; a write is otherwise blamed on the nearest
    // existing folder.
    const QString closed = firstClosedFolder(path);
    if (!closed.isEmpty())
        return FormatLangString(kStringMayNotOpenFolder, shown(closed));
    if (use == FileUse::Write)
        return FormatLangString(kStringMayNotWriteFolder, shown(nearestFolder(path)));
    struct stat status {};
    // stat follows links, so it is the target's owner whose account is named.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && status.st_uid != ::geteuid())
        return FormatLangString(kStringOthersFileUnreadable, FolderWalk::AccountName(status.st_uid));
    return LanguagePack::String(kStringFileUnreadable);
}

// A file too large is the process's limit (ulimit -f) where it has one, else the disk's.
QString fileTooLargeWords()
{
    rlimit limit {};
    // Only the soft limit counts; when one is set, its value in bytes goes into the words.
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return FormatLangString(kStringFileSizeLimit, QString::number(static_cast<qulonglong>(limit.rlim_cur)));
    return LanguagePack::String(kStringFileTooLarge);
}

} // namespace

QString SystemErrorWords(int error, FileUse use, const QString& path)
{
    switch (error) {
    case 0:
        return {};
    case ENOSPC:
        // Uses the no-file-entries wording only when statvfs shows the entries used up; otherwise
        // it says the disk is full.
        return LanguagePack::String(noFileEntriesLeft(path) ? kStringNoFileEntries : kStringDiskFull);
    case EDQUOT:
        return LanguagePack::String(kStringQuotaUsedUp);
    case EROFS:
        return FormatLangString(kStringFolderReadOnly, shown(nearestFolder(path)));
    case EACCES:
    case EPERM:
        return deniedWords(use, path);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
        return nameWords(error, path);
    case ENOENT:
        return missingWords(use, path);
    // When stat now finds no part that is a non-folder, the system's own text is shown.
    case ENOTDIR: {
        const QString notFolder = firstNonFolder(path);
        return notFolder.isEmpty() ? FormatLangString(kStringSystemRefused, systemText(error))
                                   : FormatLangString(kStringNotAFolder, shown(notFolder));
    }
    case EIO:
        return LanguagePack::String(kStringInputOutput);
    case ENOTCONN:
        return FormatLangString(kStringShareNotConnected, shown(QFileInfo(path).absolutePath()));
    case ECONNABORTED:
    case ECONNRESET:
        return FormatLangString(kStringShareConnectionBroken, shown(QFileInfo(path).absolutePath()));
    case ETIMEDOUT:
        return FormatLangString(kStringShareServerSilent, shown(QFileInfo(path).absolutePath()));
    case EFBIG:
        return fileTooLargeWords();
    case ELOOP:
        return LanguagePack::String(kStringLinkLoop);
    case ENOTSUP:
    case ENOSYS:
        return FormatLangString(kStringNotSupported, systemText(error));
    case EBUSY:
    case ETXTBSY:
        return LanguagePack::String(kStringInUse);
    default:
        return FormatLangString(kStringSystemRefused, systemText(error));
    }
}
