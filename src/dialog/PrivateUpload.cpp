/*
 * Opens the chosen file once through RegularFile and refuses it by size on the open descriptor. It
 * then makes a private work folder and, when Copy runs, copies that held descriptor into a file
 * there, turning each copy failure into an Outcome. Copy does its work at most once, since it
 * drops the descriptor, and path() is kept only for a Ready copy.
 */
#include "PrivateUpload.h"

#include "PrivateCopy.h"
#include "RegularFile.h"
#include "TraceLog.h"

#include <algorithm>

namespace {

constexpr const char* kFolderTemplate = "upload-XXXXXX";
constexpr const char* kFileName = "upload";
constexpr int kWholePercent = 100;

} // namespace

PrivateUpload::PrivateUpload(const QString& source, qint64 maxBytes) : sourcePath_(source), maxBytes_(maxBytes)
{
    outcome_ = Open(source);
}

PrivateUpload::~PrivateUpload() = default; // the private folder goes with the copy

PrivateUpload::Outcome PrivateUpload::Open(const QString& source)
{
    auto file = std::make_unique<RegularFile>(source);
    // Refused on what the open descriptor holds, before anything is copied.
    if (!file->OpenWithin(maxBytes_)) {
        TraceLog("%s:%d %s not opened to send: %s", __FILE__, __LINE__, qUtf8Printable(source),
                 qUtf8Printable(file->ErrorText()));
        if (file->IsTooLarge())
            return Outcome::TooLarge;
        // A link another account planted is named; the other reasons are the box's own words.
        if (!file->RefusedLink().isEmpty())
            reason_ = file->Refusal();
        return Outcome::Unreadable;
    }
    QString error;
    folder_ = MakePrivateWorkFolder(kFolderTemplate, error);
    if (!folder_) {
        reason_ = error;
        return Outcome::NotCopied;
    }
    source_ = std::move(file);
    // Keeping the descriptor is what makes opened() true; when no folder could be made, source_
    // stays null and Copy returns at once.
    return Outcome::NotCopied; // until Copy has run
}

void PrivateUpload::Copy(const std::atomic<bool>* stop, const std::function<void(int percent)>& progress)
{
    if (!source_)
        return;
    outcome_ = CopyOpened(stop, progress);
    // Releasing the descriptor makes any later Copy a no-op.
    source_.reset();
    if (outcome_ != Outcome::Ready)
        path_.clear();
}

PrivateUpload::Outcome PrivateUpload::CopyOpened(const std::atomic<bool>* stop,
                                                 const std::function<void(int percent)>& progress)
{
    path_ = folder_->filePath(QString::fromLatin1(kFileName));
    const qint64 size = source_->Size();
    PrivateCopyControl control{.maxBytes = maxBytes_, .stop = stop, .progress = nullptr};
    if (progress && size > 0)
        control.progress = [&progress, size, shown = -1](qint64 copied) mutable {
            // The percent is capped at 99. With a size of 200, 150 bytes copied gives 75, and 200
            // copied gives 100 but shows as 99. Starting shown at -1 lets the first 0 through, and
            // repeated percents are skipped.
            const int percent = static_cast<int>(std::min<qint64>(copied * kWholePercent / size, kWholePercent - 1));
            if (percent != shown)
                progress(shown = percent);
        };
    // The user's alone, as the file may hold passwords.
    const PrivateCopyResult copy = CopyIntoPrivateFile(source_->File(), path_, control);
    using Failure = PrivateCopyResult::Failure;
    reason_ = copy.error;
    switch (copy.failure) {
    case Failure::Open:
        return Outcome::NotCopied;
    case Failure::Read:
        return Outcome::Unreadable;
    case Failure::TooLarge:
        TraceLog("%s:%d %s grew past %lld bytes while it was copied", __FILE__, __LINE__, qUtf8Printable(sourcePath_),
                 static_cast<long long>(maxBytes_));
        return Outcome::TooLarge;
    case Failure::Stopped:
        return Outcome::Stopped;
    case Failure::None:
    case Failure::Commit:
        break;
    }
    // Tested before the Commit failure, so an empty source reports Empty even when committing also
    // failed.
    if (copy.copied == 0)
        return Outcome::Empty;
    if (copy.failure == Failure::Commit) {
        TraceLog("%s:%d %s not copied into the private folder: %s", __FILE__, __LINE__, qUtf8Printable(sourcePath_),
                 qUtf8Printable(reason_));
        return Outcome::NotCopied;
    }
    return Outcome::Ready;
}
