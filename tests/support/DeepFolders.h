#pragma once
// A chain of folders whose path is longer than the system takes (PATH_MAX), made, listed and
// removed name by name from a base folder.

#include <QByteArrayList>
#include <QFile>
#include <QString>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A folder chain whose real path is longer than the system's limit: made name by name.
inline bool MakeDeepFolders(const QString& base, const QByteArrayList& names)
{
    int folder = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& name : names) {
        if (folder < 0)
            return false;
        if (::mkdirat(folder, name.constData(), 0700) != 0 && errno != EEXIST) {
            ::close(folder);
            return false;
        }
        const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = inner;
    }
    if (folder < 0)
        return false;
    ::close(folder);
    return true;
}

// Removes the chain from its deepest folder up: the system takes no path that long.
inline void RemoveDeepFolders(const QString& base, QByteArrayList names)
{
    while (!names.isEmpty()) {
        int folder = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (qsizetype i = 0; folder >= 0 && i + 1 < names.size(); ++i) {
            const int inner = ::openat(folder, names[i].constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(folder);
            folder = inner;
        }
        if (folder < 0)
            return;
        ::unlinkat(folder, names.last().constData(), AT_REMOVEDIR);
        ::close(folder);
        names.removeLast();
    }
}

// What stands in the deepest folder of the chain, found name by name.
inline QByteArrayList EntriesBelowDeepFolders(const QString& base, const QByteArrayList& names)
{
    int folder = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& name : names) {
        const int inner = folder < 0 ? -1 : ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0)
            ::close(folder);
        folder = inner;
    }
    QByteArrayList entries;
    if (DIR* listing = folder < 0 ? nullptr : ::fdopendir(folder)) {
        while (const dirent* entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                entries.append(name);
        }
        ::closedir(listing);
    }
    return entries;
}
