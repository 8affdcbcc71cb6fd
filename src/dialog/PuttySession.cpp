#include "PuttySession.h"

#include "RegularFile.h"
#include "WholeFileSave.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr const char* kSessionsFolder = ".putty/sessions";
// Far beyond any session file: a larger one is no session and is not read.
constexpr qint64 kMaxSessionFileBytes = qint64(1) << 20;

QStringList readLines(const QString& path)
{
    RegularFile file(path);
    QByteArray bytes;
    if (!file.Open() || !file.ReadAll(kMaxSessionFileBytes, bytes))
        return {};
    QStringList lines = QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    lines.removeAll(QString());
    return lines;
}

} // namespace

QString PuttySessionPath(const QString& session)
{
    return QDir(QDir::homePath()).filePath(QString::fromLatin1(kSessionsFolder) + u'/' + session);
}

bool WritePuttySessionValue(const QString& session, const QString& key, const QString& value)
{
    const QString path = PuttySessionPath(session);
    if (!MakeFolder(QFileInfo(path).path()))
        return false;
    QStringList lines = readLines(path);
    const QString line = key + u'=' + value;
    const QString prefix = key + u'=';
    auto it = std::find_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    if (it != lines.end())
        *it = line;
    else
        lines.append(line);
    return SaveWholeFile(path, (lines.join(u'\n') + u'\n').toUtf8()).Ok();
}

QString ReadPuttySessionValue(const QString& session, const QString& key)
{
    const QString prefix = key + u'=';
    for (const QString& line : readLines(PuttySessionPath(session)))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}
