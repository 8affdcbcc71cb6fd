#include "PrivateDownload.h"

#include "PrivateCopy.h"
#include "RegularFile.h"
#include "TraceLog.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr const char* kFolderTemplate = "download-XXXXXX";
constexpr const char* kFileName = "download";

} // namespace

PrivateDownload::PrivateDownload(const QString& target, qint64 maxBytes) : target_(target), maxBytes_(maxBytes)
{
    unprepared_ = prepare();
    if (unprepared_)
        path_.clear();
}

PrivateDownload::~PrivateDownload() = default; // the private folder goes with its files

std::optional<PrivateDownload::Outcome> PrivateDownload::prepare()
{
    const QFileInfo atTarget(target_);
    targetExisted_ = atTarget.exists() || atTarget.isSymLink();
    // Opened without waiting and judged on what was opened: a pipe in its place holds up nothing.
    RegularFile existing(target_);
    const bool opened = existing.Open();
    if (!opened && existing.IsNotRegular())
        return Outcome::NotRegular;
    if (!opened && !existing.RefusedLink().isEmpty()) {
        // Refused before anything is read: the save would refuse the same link at the end.
        refusal_ = existing.RefusalToReplace();
        return Outcome::NotSaved;
    }
    if (!opened && QFileInfo::exists(target_)) {
        TraceLog("%s:%d %s cannot be read: %s", __FILE__, __LINE__, qUtf8Printable(target_),
                 qUtf8Printable(existing.ErrorText()));
        refusal_ = existing.Refusal();
        return Outcome::NotSaved;
    }
    QString error;
    folder_ = MakePrivateWorkFolder(kFolderTemplate, error);
    if (!folder_) {
        TraceLog("%s:%d no private folder for %s: %s", __FILE__, __LINE__, qUtf8Printable(target_),
                 qUtf8Printable(error));
        refusal_ = error;
        return Outcome::NotSaved;
    }
    // No file is made here: the library creates it whole, with no question about what it holds.
    path_ = folder_->filePath(QString::fromLatin1(kFileName));
    return std::nullopt;
}

PrivateDownload::Outcome PrivateDownload::Finish(int transferResult, const Check& accept)
{
    if (unprepared_)
        return *unprepared_;
    if (transferResult != 0)
        return Outcome::NotFinished;
    return saveTarget(accept);
}

PrivateDownload::Outcome PrivateDownload::saveTarget(const Check& accept)
{
    // Copied piece by piece: a configuration of a gigabyte is never held whole in memory.
    RegularFile read(path_);
    if (!read.OpenWithin(maxBytes_)) {
        TraceLog("%s:%d the file read from the controller cannot be read back: %s", __FILE__, __LINE__,
                 qUtf8Printable(read.ErrorText()));
        refusal_ = read.Refusal();
        return Outcome::NotSaved;
    }
    if (read.Size() == 0)
        return Outcome::Empty;
    if (accept && !accept(path_))
        return Outcome::Refused;
    // A configuration may hold passwords: a new file is the user's alone.
    const PrivateCopyResult saved = CopyIntoFile(read.File(), target_, {.maxBytes = maxBytes_}, {.secret = true});
    if (saved.failure == PrivateCopyResult::Failure::None) {
        notice_ = saved.notice;
        return Outcome::Replaced;
    }
    TraceLog("%s:%d %s not replaced: %s", __FILE__, __LINE__, qUtf8Printable(target_), qUtf8Printable(saved.error));
    refusal_ = saved.reason.isEmpty() ? saved.error : saved.reason;
    return Outcome::NotSaved;
}
