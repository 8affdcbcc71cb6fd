#include "WholeFileSave.h"

#include "TextFormat.h"
#include "TraceLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace {

constexpr unsigned kStringPlantedLink = 9985;
constexpr unsigned kStringNotRegularFile = 9988;
// As many links as the system itself follows in one name.
constexpr int kMaxLinkHops = 40;

struct SaveRefusal {
    QString path;
    QString reason;
};
thread_local SaveRefusal t_lastSave;

bool writableByOthers(const struct stat& folder)
{
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// The kernel's rule: in a folder others may write, a link is followed only when its owner is the
// one following it or the folder's owner.
bool isPlanted(const struct stat& link, const struct stat& folder)
{
    return writableByOthers(folder) && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

QString linkTargetOf(const QString& link)
{
    const QByteArray name = QFile::encodeName(link);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.constData(), target, sizeof target);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof target)
        return {};
    return QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length)));
}

// A save renames over what it replaces: a device or a pipe must never be replaced by a file.
bool isSpecialFile(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
           !S_ISDIR(status.st_mode);
}

} // namespace

QString PlantedLinkOf(const QString& path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat link {};
        if (::lstat(QFile::encodeName(current).constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return {};
        const QString folderPath = QFileInfo(current).absolutePath();
        struct stat folder {};
        if (::stat(QFile::encodeName(folderPath).constData(), &folder) != 0 || isPlanted(link, folder))
            return current;
        const QString target = linkTargetOf(current);
        if (target.isEmpty())
            return {};
        current = QDir::cleanPath(QDir(folderPath).absoluteFilePath(target));
    }
    return {};
}

namespace {

// Keeps why the path is not written for WholeFileRefusal.
void noteRefusedLink(const QString& path, const QString& planted)
{
    t_lastSave = {path, FormatLangString(kStringPlantedLink, QDir::toNativeSeparators(planted))};
    TraceLog("%s:%d %s not written: %s is a link of another user", __FILE__, __LINE__, qUtf8Printable(path),
             qUtf8Printable(planted));
}

} // namespace

bool RefusePlantedLink(const QString& path)
{
    t_lastSave = {path, QString()};
    const QString planted = PlantedLinkOf(path);
    if (planted.isEmpty())
        return false;
    noteRefusedLink(path, planted);
    return true;
}

bool OpenWholeFile(QSaveFile& file)
{
    const QString path = file.fileName();
    t_lastSave = {path, QString()};
    if (isSpecialFile(path)) {
        t_lastSave.reason = FormatLangString(kStringNotRegularFile, QDir::toNativeSeparators(path));
        TraceLog("%s:%d %s not written: no regular file", __FILE__, __LINE__, qUtf8Printable(path));
        return false;
    }
    // Looked at again once open: a link planted meanwhile was followed by the open.
    QString planted = PlantedLinkOf(path);
    if (planted.isEmpty() && file.open(QIODevice::WriteOnly)) {
        planted = PlantedLinkOf(path);
        if (planted.isEmpty())
            return true;
        file.cancelWriting();
        file.commit(); // drops the temporary file
    }
    if (!planted.isEmpty())
        noteRefusedLink(path, planted);
    return false;
}

bool CommitWholeFile(QSaveFile& file)
{
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteWholeFile(QSaveFile& file, const QByteArray& bytes)
{
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return CommitWholeFile(file);
}

bool SaveWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (OpenWholeFile(file) && WriteWholeFile(file, bytes))
        return true;
    TraceLog("%s:%d %s not written: %s", __FILE__, __LINE__, qUtf8Printable(path), qUtf8Printable(file.errorString()));
    return false;
}

QString WholeFileRefusal(const QString& path)
{
    return t_lastSave.path == path ? t_lastSave.reason : QString();
}

QString WithSaveRefusal(const QString& message, const QString& path)
{
    const QString reason = WholeFileRefusal(path);
    return reason.isEmpty() ? message : message + u'\n' + reason;
}
