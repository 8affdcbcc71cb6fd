#pragma once
// A scratch copy of a file the device operations send or replace, in a folder of its own inside
// the private folder (PrivateTempFolder), the user's alone: the device library reads or writes
// only the copy, never a name a neighbour may swap.

#include "PrivateFolder.h"
#include "WholeFileSave.h"

#include <QString>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

class QFile;

// A new folder inside the private folder, named after the template ("upload-XXXXXX"), removed
// with the object through what was made; null, with the reason, when none can be made (no private
// folder, or its name no longer names it).
std::unique_ptr<PrivateFolder> MakePrivateWorkFolder(const char* nameTemplate, QString& error);

// What a copy into the private folder came to.
struct PrivateCopyResult {
    enum class Failure { None, Open, Read, TooLarge, Stopped, Commit };
    Failure failure = Failure::None;
    QString error;     // the system's words when it failed
    qint64 copied = 0; // the bytes read and written
    QString reason;    // why the save refused the target, when it named a reason
    QString notice;    // what the target did not keep of the file it replaced, when it was saved
};

// How far a copy may go: a source that turns out longer than maxBytes, or a raised stop flag, ends
// it with nothing made; progress hears the bytes copied after each block.
struct PrivateCopyControl {
    qint64 maxBytes = std::numeric_limits<qint64>::max();
    const std::atomic<bool>* stop = nullptr;
    std::function<void(qint64 copied)> progress;
};

// Copies what is left to read of the open source into the file at path, through the one save,
// piece by piece: a large file is never held whole in memory.
PrivateCopyResult CopyIntoFile(QFile& source, const QString& path, const PrivateCopyControl& control,
                               const SaveOptions& options);
// The same into a new file readable by the user alone; a scratch copy needs no wait for the disk.
PrivateCopyResult CopyIntoPrivateFile(QFile& source, const QString& path, const PrivateCopyControl& control = {});
