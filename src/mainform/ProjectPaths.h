#pragma once
// What the project commands and the batch save share about project files.

#include "MountRecord.h"
#include "SaveResult.h"

#include <QString>

// The project file extension; only this one (any case) is taken off a file name.
inline constexpr const char* kProjectExtension = "pelx";

// Language-pack strings of what is remembered of a save.
inline constexpr unsigned kStringNotRememberable = 9740;    // path, why: nothing written
inline constexpr unsigned kStringPathTooLong = 9741;        // why: the path is too long
inline constexpr unsigned kStringNameHoldsLineEnd = 9742;   // why: a line end in the path
inline constexpr unsigned kStringFolderNotText = 9743;      // why: the folder's bytes are no UTF-8
inline constexpr unsigned kStringFolderNotFound = 9744;     // why: the folder's path is unknown
inline constexpr unsigned kStringSavedNotRemembered = 9745; // path, why
inline constexpr unsigned kStringProfileNotWritten = 9746;  // why: Profile.ini cannot be written

// The name a project takes from its file: the file name without ".pelx", else the whole name.
QString ProjectNameOf(const QString& path);

// Where a project saved at the path is written, remembered and opened again: the real path of the
// folder the walk reaches (no link, no "..") followed by the file's own name. Empty when the
// folder cannot be reached (the save then says why); empty with whyNot set, in the user's
// language, when it is reached but that path could not be remembered and opened again.
QString RememberedPathOf(const QString& path, QString& whyNot);
// Writes the path as the latest project into that Profile.ini, with the mount its folder stands on;
// false (traced) when it cannot.
bool RememberLatestProject(const QString& profilePath, const QString& path);
// Remembers the project saved or opened at the path as the latest one, by the path it is reached at
// (RememberedPathOf, or reached when the caller has it already); false with why, in the user's
// language, when it is not remembered.
bool RememberReachedProject(const QString& profilePath, const QString& path, QString reached, QString& why);
// The mount the latest project's folder stood on, as that Profile.ini remembers it.
MountRecord RememberedProjectMount(const QString& profilePath);
// The one rule of every save and export at a path: refused, before anything is read or made, while
// the path leads below the mount the project's folder stood on (known: the open project's), or the
// latest project's as remembered in that Profile.ini, and that mount is gone: its bare mount point
// would take the file. The refusal names chosenFolder when given, else the path's folder.
SaveResult BareMountPointRefusal(const QString& path, const MountRecord& known, const QString& profilePath,
                                 const QString& chosenFolder = {});
