#pragma once

#include <QByteArray>

class QSaveFile;

// A save replaces its file only when every byte reached the disk. The last buffered bytes are
// written by flush, which alone reports a short write: commit keeps a cut file without a word.
bool CommitWholeFile(QSaveFile& file);

// Writes the bytes into an opened save file and commits them whole.
bool WriteWholeFile(QSaveFile& file, const QByteArray& bytes);
