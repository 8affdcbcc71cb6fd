#include "PrivateUpload.h"

#include "PrivateTempFolder.h"
#include "RegularFile.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

constexpr const char* kFolderTemplate = "upload-XXXXXX";
constexpr const char* kFileName = "upload";
constexpr qint64 kCopyBlock = qint64(1) << 20;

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
    const QString privateFolder = PrivateTempFolder();
    if (privateFolder.isEmpty())
        return Outcome::NotCopied;
    folder_ = std::make_unique<QTemporaryDir>(QDir(privateFolder).filePath(QString::fromLatin1(kFolderTemplate)));
    if (!folder_->isValid()) {
        reason_ = folder_->errorString();
        return Outcome::NotCopied;
    }
    path_ = folder_->filePath(QString::fromLatin1(kFileName));
    // The user's alone, as the file may hold passwords; a scratch copy needs no wait for the disk.
    WholeFileSave copy(path_, {.secret = true, .durable = false});
    if (const SaveResult opened = copy.Open(); !opened) {
        reason_ = opened.Error();
        return Outcome::NotCopied;
    }
    qint64 copied = 0;
    for (;;) {
        const QByteArray block = file.File().read(kCopyBlock);
        if (block.isEmpty() || !copy.Write(block))
            break; // a failed write is named by the commit
        copied += block.size();
    }
    if (file.File().error() != QFileDevice::NoError) {
        reason_ = file.File().errorString();
        return Outcome::Unreadable;
    }
    if (copied == 0)
        return Outcome::Empty;
    if (const SaveResult committed = copy.Commit(); !committed) {
        reason_ = committed.Error();
        TraceLog("%s:%d %s not copied into the private folder: %s", __FILE__, __LINE__, qUtf8Printable(source),
                 qUtf8Printable(reason_));
        return Outcome::NotCopied;
    }
    return Outcome::Ready;
}
