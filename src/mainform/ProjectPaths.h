#pragma once
// What the project commands and the batch save share about project files.

#include <QString>

// Something other than a plain file (or a link to one) stands at the path.
bool IsSpecialFile(const QString& path);
// The project file extension; only this one (any case) is taken off a file name.
inline constexpr const char* kProjectExtension = "pelx";

// The name a project takes from its file: the file name without ".pelx", else the whole name.
QString ProjectNameOf(const QString& path);
// Writes the path as the latest project into that Profile.ini; a failure is traced.
void RememberLatestProject(const QString& profilePath, const QString& path);
