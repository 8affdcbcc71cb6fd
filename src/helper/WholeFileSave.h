#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Every save goes through here: the file is written beside its target and renamed over it only
// once every byte reached the disk, so a failed save leaves the old file byte for byte.
//
// A save never follows a symbolic link that another user planted in a folder others may write
// (the kernel's rule for sticky folders, applied whether or not the system enforces it): the link
// is refused and named, while a link of the user's own, or of the folder's owner, is followed.

// Opens the save file for writing, or refuses its target (WholeFileRefusal tells why).
bool OpenWholeFile(QSaveFile& file);

// The last buffered bytes are written by flush, which alone reports a short write: commit keeps a
// cut file without a word.
bool CommitWholeFile(QSaveFile& file);

// Writes the bytes into an opened save file and commits them whole.
bool WriteWholeFile(QSaveFile& file, const QByteArray& bytes);

// Opens, writes and commits in one go.
bool SaveWholeFile(const QString& path, const QByteArray& bytes);

// The link that makes saving to the path unsafe, or the empty text.
QString PlantedLinkOf(const QString& path);

// For writers that cannot go through a save file (a copied folder, a database): true when writing
// to the path would go through a planted link, which WholeFileRefusal then names.
bool RefusePlantedLink(const QString& path);

// The failure message, followed by why the save was refused when it was.
QString WithSaveRefusal(const QString& message, const QString& path);

// Why the last save of this thread to the path was refused, in the user's language; empty when that
// save was of another file, succeeded, or failed for no reason of its own (a full disk).
QString WholeFileRefusal(const QString& path);
