#pragma once
// The SSH client's saved session of the diagnostic console: a "Key=Value" file per session under
// ~/.putty/sessions, created when missing. The file belongs to the client and the user: a write
// changes the lines of the keys it sets and keeps every other byte (line ends, blank lines, text
// in any encoding).

#include "SaveResult.h"

#include <QList>
#include <QString>

inline constexpr const char* kConsoleSessionName = "DiagConsole";

struct PuttySessionValue {
    QString key;
    QString value;
};

QString PuttySessionPath(const QString& session);
// Sets the values in one rewrite of the session file, creating the folder and the file when
// needed. A file that cannot be read whole (larger than any session file, unreadable) and a value
// of more than one line are refused, and the file is left as it was.
SaveResult WritePuttySessionValues(const QString& session, const QList<PuttySessionValue>& values);
// The value of a key, empty when the session or the key is missing.
QString ReadPuttySessionValue(const QString& session, const QString& key);
