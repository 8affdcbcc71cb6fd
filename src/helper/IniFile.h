#pragma once
// INI files with the private-profile semantics the settings files were written for: section and
// key names compared case-insensitively with surrounding blanks trimmed, an absent key gives the
// caller's default. A write changes only the lines of the keys written (a new key or section adds
// lines): every other byte of the file stays as it was.

#include <QList>
#include <QString>
#include <QStringList>

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path);
// As above, into a buffer of bufferSize characters: at most bufferSize - 1 characters of the value
// (never half a surrogate pair). A longer value is cut there without being converted whole.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& path, qsizetype bufferSize);
// The names of the file's sections in file order, as the reads above find them; none when the file
// is absent, unreadable or passed over. Entries before the first section belong to none.
QStringList GetPrivateProfileSectionNames(const QString& path);
// The leading integer of the value (blanks, sign, digits); the default when the key is absent.
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue, const QString& path);
// Creates the file, section or key as needed; false when the file cannot be written.
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value, const QString& path);

// A value a file can hold as written: one line.
bool IsStorableIniValue(const QString& value);

struct IniKeyValue {
    QString key;
    QString value;
};

// How a rewritten file reaches the disk: Flushed waits until it is there; Unflushed leaves that
// to the system, for a file whose last change may be lost in a power cut (a history).
enum class IniWrite { Flushed, Unflushed };

// Writes several keys of one section with at most one rewrite of the file, and none when every
// value is there already. An entry that cannot be written is skipped (false), the others are
// still written.
bool WritePrivateProfileStrings(const QString& section, const QList<IniKeyValue>& entries, const QString& path,
                                IniWrite mode);
