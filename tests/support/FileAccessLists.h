#pragma once
// A file's access list and extended attributes, set and read back by the tests of the saves.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <acl/libacl.h>
#include <sys/acl.h>
#include <sys/xattr.h>

// A file's access list in text, its entries apart by commas; empty when it has none to read.
inline QString accessListOf(const QString& path)
{
    const acl_t list = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!list)
        return {};
    char* text = ::acl_to_any_text(list, nullptr, ',', 0);
    const QString listed = text ? QString::fromLatin1(text) : QString();
    ::acl_free(text);
    ::acl_free(list);
    return listed;
}

inline bool setAccessList(const QString& path, acl_type_t type, const char* text)
{
    const acl_t list = ::acl_from_text(text);
    const bool set = list && ::acl_set_file(QFile::encodeName(path).constData(), type, list) == 0;
    ::acl_free(list);
    return set;
}

inline QByteArray attributeOf(const QString& path, const char* name)
{
    QByteArray value(256, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return size < 0 ? QByteArray() : value.left(size);
}

inline bool setAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), size_t(value.size()), 0) == 0;
}
