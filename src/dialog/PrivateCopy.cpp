#include "PrivateCopy.h"

#include "PrivateTempFolder.h"

#include <QFile>

namespace {

constexpr qint64 kCopyBlock = qint64(1) << 20;
// What a name template ends in: the random letters of the name made.
constexpr char kRandomPart[] = "XXXXXX";

} // namespace

std::unique_ptr<PrivateFolder> MakePrivateWorkFolder(const char* nameTemplate, QString& error)
{
    const QByteArray name(nameTemplate);
    const PrivateFolder* privateFolder = RunPrivateFolder(error);
    if (!privateFolder)
        return nullptr;
    const QByteArray prefix = name.endsWith(kRandomPart) ? name.chopped(qstrlen(kRandomPart)) : name;
    return privateFolder->MakeFolder(prefix, false, error);
}

PrivateCopyResult CopyIntoPrivateFile(QFile& source, const QString& path, const PrivateCopyControl& control)
{
    return CopyIntoFile(source, path, control, {.secret = true, .durable = false});
}

PrivateCopyResult CopyIntoFile(QFile& source, const QString& path, const PrivateCopyControl& control,
                               const SaveOptions& options)
{
    using Failure = PrivateCopyResult::Failure;
    PrivateCopyResult result;
    WholeFileSave copy(path, options);
    if (const SaveResult opened = copy.Open(); !opened)
        return {Failure::Open, opened.Error(), 0, opened.Reason()};
    for (;;) {
        if (control.stop && *control.stop)
            return {Failure::Stopped, {}, result.copied}; // dropped before its commit: nothing is left
        // One byte past the limit is read, so that a file grown since it was looked at is caught.
        const qint64 left = control.maxBytes - result.copied;
        const qint64 wanted = left < kCopyBlock ? left + 1 : kCopyBlock;
        const QByteArray block = source.read(wanted);
        if (block.isEmpty() || !copy.Write(block))
            break; // a failed write is named by the commit
        result.copied += block.size();
        if (result.copied > control.maxBytes)
            return {Failure::TooLarge, {}, result.copied};
        if (control.progress)
            control.progress(result.copied);
    }
    if (source.error() != QFileDevice::NoError)
        return {Failure::Read, source.errorString(), result.copied};
    const SaveResult committed = copy.Commit();
    if (!committed)
        return {Failure::Commit, committed.Error(), result.copied, committed.Reason()};
    result.notice = committed.Notice();
    return result;
}
