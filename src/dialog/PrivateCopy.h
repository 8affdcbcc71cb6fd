#pragma once
// A scratch copy of a file the device operations send or replace, in a folder of its own inside
// the private folder (PrivateTempFolder), the user's alone: the device library reads or writes
// only the copy, never a name a neighbour may swap.

#include "PrivateFolder.h"

#include <QString>

#include <memory>

class QFile;

// A new folder inside the private folder, named after the template ("upload-XXXXXX"), removed
// with the object through what was made; null, with the reason, when none can be made (no private
// folder, or its name no longer names it).
std::unique_ptr<PrivateFolder> MakePrivateWorkFolder(const char* nameTemplate, QString& error);

// What a copy into the private folder came to.
struct PrivateCopyResult {
    enum class Failure { None, Open, Read, Commit };
    Failure failure = Failure::None;
    QString error;     // the system's words when it failed
    qint64 copied = 0; // the bytes read and written
};

// Copies what is left to read of the open source into a new file at path, through the one save,
// readable by the user alone; a scratch copy needs no wait for the disk.
PrivateCopyResult CopyIntoPrivateFile(QFile& source, const QString& path);
