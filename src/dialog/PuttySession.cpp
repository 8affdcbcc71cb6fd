#include "PuttySession.h"

#include "IniFile.h"
#include "RegularFile.h"
#include "WholeFileSave.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kSessionsFolder = ".putty/sessions";
// Far beyond any session file: a larger one is no session and is neither read nor rewritten.
constexpr qint64 kMaxSessionFileBytes = qint64(1) << 20;
constexpr const char* kTooLarge = "it holds more than %1 bytes, more than any session file, and was left as it was";
constexpr const char* kUnreadable = "it cannot be read (%1) and was left as it was";
constexpr const char* kNotOneLine = "the value of %1 holds a line end; the file was left as it was";

enum class SessionRead { Read, Missing, Refused };

// The file's bytes; a missing file reads as none. why says what stopped a read of an existing file.
SessionRead readSession(const QString& path, QByteArray& bytes, QString& why)
{
    RegularFile file(path);
    if (file.Open() && file.ReadAll(kMaxSessionFileBytes, bytes))
        return SessionRead::Read;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return SessionRead::Missing;
    if (file.IsTooLarge())
        why = QString::fromLatin1(kTooLarge).arg(kMaxSessionFileBytes);
    else
        why = QString::fromLatin1(kUnreadable).arg(file.Refusal().isEmpty() ? file.ErrorText() : file.Refusal());
    return SessionRead::Refused;
}

// The lines of the text, each with its own line end (the last one may have none).
QList<QByteArray> linesWithEnds(const QByteArray& text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        lines.append(text.mid(start, next - start));
        start = next;
    }
    return lines;
}

// The line end the file uses (from its first line), "\n" for a file without one.
QByteArray lineEndOf(const QList<QByteArray>& lines)
{
    return !lines.isEmpty() && lines.front().endsWith("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
}

QByteArray endOfLine(const QByteArray& line)
{
    if (line.endsWith("\r\n"))
        return "\r\n";
    return line.endsWith('\n') ? QByteArray("\n") : QByteArray();
}

// Sets key's value in every line of the key, keeping each line's end; a key the file lacks is added
// as a line of its own at the end.
void setValue(QList<QByteArray>& lines, const QByteArray& key, const QByteArray& value)
{
    const QByteArray prefix = key + '=';
    bool found = false;
    for (QByteArray& line : lines) {
        if (!line.startsWith(prefix))
            continue;
        line = prefix + value + endOfLine(line);
        found = true;
    }
    if (found)
        return;
    const QByteArray lineEnd = lineEndOf(lines);
    if (!lines.isEmpty() && endOfLine(lines.back()).isEmpty())
        lines.back() += lineEnd;
    lines.append(prefix + value + lineEnd);
}

} // namespace

QString PuttySessionPath(const QString& session)
{
    return QDir(QDir::homePath()).filePath(QString::fromLatin1(kSessionsFolder) + u'/' + session);
}

SaveResult WritePuttySessionValues(const QString& session, const QList<PuttySessionValue>& values)
{
    for (const PuttySessionValue& entry : values) {
        if (!IsStorableIniValue(entry.value))
            return SaveResult::Refused(QString::fromLatin1(kNotOneLine).arg(entry.key), QStringLiteral("line end"));
    }
    const QString path = PuttySessionPath(session);
    if (SaveResult folder = MakeFolder(QFileInfo(path).path()); !folder)
        return folder;
    QByteArray before;
    QString why;
    if (readSession(path, before, why) == SessionRead::Refused)
        return SaveResult::Refused(why, why);
    QList<QByteArray> lines = linesWithEnds(before);
    for (const PuttySessionValue& entry : values)
        setValue(lines, entry.key.toUtf8(), entry.value.toUtf8());
    const QByteArray after = lines.join();
    if (after == before && QFileInfo::exists(path))
        return SaveResult::Saved();
    return SaveWholeFile(path, after);
}

QString ReadPuttySessionValue(const QString& session, const QString& key)
{
    QByteArray bytes;
    QString why;
    if (readSession(PuttySessionPath(session), bytes, why) != SessionRead::Read)
        return {};
    const QByteArray prefix = key.toUtf8() + '=';
    for (const QByteArray& line : linesWithEnds(bytes)) {
        if (line.startsWith(prefix))
            return QString::fromUtf8(line.sliced(prefix.size(), line.size() - prefix.size() - endOfLine(line).size()));
    }
    return {};
}
