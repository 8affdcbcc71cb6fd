#pragma once
// A look at every read of an INI file (IniFile.h): tests gather with it what the program asks of
// a file.

#include <QString>

#include <functional>
#include <optional>

// Called with the file's absolute path, the section and key as asked and the value found (none
// when the key is absent), from whichever thread reads. An empty observer ends the watch.
using IniReadObserver = std::function<void(const QString& path, const QString& section, const QString& key,
                                           const std::optional<QString>& value)>;
void SetIniReadObserver(IniReadObserver observer);
