#include "PrivateUpload.h"

#include "PrivateCopy.h"
#include "RegularFile.h"
#include "TraceLog.h"

#include <QTemporaryDir>

namespace {

constexpr const char* kFolderTemplate = "upload-XXXXXX";
constexpr const char* kFileName = "upload";

} // namespace

PrivateUpload::PrivateUpload(const QString& source)
{
    outcome_ = Copy(source);
    if (outcome_ != Outcome::Ready)
        path_.clear();
}

PrivateUpload::~PrivateUpload() = default; // the private folder goes with the copy

PrivateUpload::Outcome PrivateUpload::Copy(const QString& source)
{
    RegularFile file(source);
    if (!file.Open()) {
        // A link another account planted is named; the other reasons are the box's own words.
        if (!file.RefusedLink().isEmpty())
            reason_ = file.Refusal();
        TraceLog("%s:%d %s not opened to send: %s", __FILE__, __LINE__, qUtf8Printable(source),
                 qUtf8Printable(file.ErrorText()));
        return Outcome::Unreadable;
    }
    QString error;
    folder_ = MakePrivateWorkFolder(kFolderTemplate, error);
    if (!folder_) {
        reason_ = error;
        return Outcome::NotCopied;
    }
    path_ = folder_->filePath(QString::fromLatin1(kFileName));
    // The user's alone, as the file may hold passwords.
    const PrivateCopyResult copy = CopyIntoPrivateFile(file.File(), path_);
    using Failure = PrivateCopyResult::Failure;
    if (copy.failure != Failure::None)
        reason_ = copy.error;
    if (copy.failure == Failure::Open)
        return Outcome::NotCopied;
    if (copy.failure == Failure::Read)
        return Outcome::Unreadable;
    if (copy.copied == 0)
        return Outcome::Empty;
    if (copy.failure == Failure::Commit) {
        TraceLog("%s:%d %s not copied into the private folder: %s", __FILE__, __LINE__, qUtf8Printable(source),
                 qUtf8Printable(reason_));
        return Outcome::NotCopied;
    }
    return Outcome::Ready;
}
