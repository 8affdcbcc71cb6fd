#pragma once
// The file a save chooser writes for the name the user typed under the filter chosen with it. The
// chosen filter's extension is added to a name that does not end in it (any case); under a filter
// without one ("All files (*)") the name is kept as typed. A name that is only an extension, or
// that ends in a dot or a blank, is refused: such a file is hidden, or its ending is lost on other
// systems, and Open does not find it as typed.

#include <QString>

// Why a typed name is refused; each formats with the typed file name.
inline constexpr unsigned kStringSaveNameOnlyExtension = 9620;
inline constexpr unsigned kStringSaveNameEndsInDot = 9621;
inline constexpr unsigned kStringSaveNameEndsInBlank = 9622;

struct SavedFileName {
    QString path;         // the file to write; empty when refused or cancelled
    unsigned refusal = 0; // one of the strings above when the name is refused, else 0
};

// typedPath: the chooser's answer (empty: cancelled); filters: the whole list offered ("Log files
// (*.txt);;All files (*)"); chosenFilter: the entry chosen, empty for the list's first.
SavedFileName NameSavedUnder(const QString& typedPath, const QString& filters, const QString& chosenFilter);

// The extension of the filter's first pattern ("Projects (*.pelx);;All files (*)" gives "pelx");
// empty when that pattern names none.
QString FilterExtension(const QString& filter);
// The path with the filter's extension added unless its file name already ends in it (any case):
// a dot elsewhere in the name ("Reservoir v2.1 final") is part of the name.
QString WithFilterExtension(const QString& path, const QString& filter);
// True when the file name ends in "." + extension (any case) and has a name before it.
bool HasFileExtension(const QString& path, const QString& extension);
// The file name without that extension when it ends in it, else the whole file name.
QString FileNameWithoutExtension(const QString& path, const QString& extension);
