#include "PrivateDownload.h"

#include "PrivateTempFolder.h"
#include "RegularFile.h"
#include "TraceLog.h"
#include "WholeFileSave.h"

#include "VORNA.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr const char* kFolderTemplate = "download-XXXXXX";
constexpr const char* kFileName = "download";
constexpr qint64 kCopyBlock = qint64(1) << 20;

} // namespace

PrivateDownload::PrivateDownload(const QString& target) : target_(target)
{
    unprepared_ = prepare();
    if (unprepared_)
        path_.clear();
}

PrivateDownload::~PrivateDownload() = default; // the private folder goes with its files

std::optional<PrivateDownload::Outcome> PrivateDownload::prepare()
{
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
        return Outcome::NotSaved;
    }
    const QString privateFolder = PrivateTempFolder();
    if (privateFolder.isEmpty())
        return Outcome::NotSaved;
    folder_ = std::make_unique<QTemporaryDir>(QDir(privateFolder).filePath(QString::fromLatin1(kFolderTemplate)));
    if (!folder_->isValid()) {
        TraceLog("%s:%d no private folder for %s: %s", __FILE__, __LINE__, qUtf8Printable(target_),
                 qUtf8Printable(folder_->errorString()));
        return Outcome::NotSaved;
    }
    path_ = folder_->filePath(QString::fromLatin1(kFileName));
    // A missing file is created by the transfer without a question.
    return opened ? copyTarget(existing) : std::nullopt;
}

std::optional<PrivateDownload::Outcome> PrivateDownload::copyTarget(RegularFile& existing)
{
    // Through the one save, as the user's alone; a scratch copy needs no wait for the disk.
    WholeFileSave copy(path_, {.secret = true, .durable = false});
    if (const SaveResult opened = copy.Open(); !opened)
        return notCopied(opened.Error());
    for (;;) {
        const QByteArray block = existing.File().read(kCopyBlock);
        if (block.isEmpty() || !copy.Write(block))
            break; // a failed write is named by the commit
    }
    if (existing.File().error() != QFileDevice::NoError)
        return notCopied(existing.File().errorString());
    if (const SaveResult committed = copy.Commit(); !committed)
        return notCopied(committed.Error());
    return std::nullopt;
}

PrivateDownload::Outcome PrivateDownload::notCopied(const QString& error) const
{
    TraceLog("%s:%d %s not copied into the private folder: %s", __FILE__, __LINE__, qUtf8Printable(target_),
             qUtf8Printable(error));
    return Outcome::NotSaved;
}

PrivateDownload::Outcome PrivateDownload::Finish(int transferResult)
{
    if (unprepared_)
        return *unprepared_;
    if (transferResult != 0)
        return Outcome::NotFinished;
    return saveTarget();
}

PrivateDownload::Outcome PrivateDownload::saveTarget()
{
    RegularFile read(path_);
    QByteArray bytes;
    if (!read.Open() || !read.ReadAll(VORNA_MAX_DOWNLOAD_SIZE, bytes)) {
        TraceLog("%s:%d the file read from the controller cannot be read back: %s", __FILE__, __LINE__,
                 qUtf8Printable(read.ErrorText()));
        return Outcome::NotSaved;
    }
    if (bytes.isEmpty())
        return Outcome::Empty;
    // A configuration may hold passwords: a new file is the user's alone.
    const SaveResult saved = SaveWholeFile(target_, bytes, {.secret = true});
    if (saved)
        return Outcome::Replaced;
    refusal_ = saved.Reason();
    return Outcome::NotSaved;
}
