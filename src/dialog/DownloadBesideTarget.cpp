/*
 * Keeps a user's chosen file unchanged until a download into a temporary file beside it has
 * succeeded. The constructor makes that file as a hidden copy of the target, or reserves only its
 * name when the target does not exist. The caller downloads into path() and then calls Finish with
 * the transfer's result. Finish copies the bytes over the target through QSaveFile. Any temporary
 * file left behind is deleted when the object is destroyed.
 */
#include "DownloadBesideTarget.h"

#include "TraceLog.h"
#include "WholeFileSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {

// QTemporaryFile replaces the six X characters with a unique run, so repeated downloads to the
// same target do not collide.
constexpr const char* kTemporarySuffix = ".XXXXXX.part";

} // namespace

DownloadBesideTarget::DownloadBesideTarget(const QString& target) : target_(target)
{
    // On failure path_ is cleared, so path() is empty and Finish returns NotSaved without touching
    // the target.
    if (!prepare()) {
        if (!path_.isEmpty())
            QFile::remove(path_);
        path_.clear();
    }
}

DownloadBesideTarget::~DownloadBesideTarget()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
}

bool DownloadBesideTarget::prepare()
{
    const QFileInfo info(target_);
    // Beside the target, so that the replacement stays on its file system.
    QTemporaryFile file(info.absolutePath() + u'/' + u'.' + info.fileName() + QString::fromLatin1(kTemporarySuffix));
    // Without this the QTemporaryFile destructor at the end of prepare would delete the file the
    // transfer is meant to write.
    file.setAutoRemove(false);
    if (!file.open()) {
        TraceLog("%s:%d no temporary file beside %s: %s", __FILE__, __LINE__, qUtf8Printable(target_),
                 qUtf8Printable(file.errorString()));
        return false;
    }
    path_ = file.fileName();
    QFile existing(target_);
    if (!existing.exists()) {
        // A missing file is created by the transfer without asking whether to replace it.
        file.close();
        // Only the unique name is kept. If the remove fails, prepare reports failure and the
        // constructor tries the remove again.
        return QFile::remove(path_);
    }
    if (!existing.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = existing.readAll();
    // A short write or a failed flush counts as failure, so the transfer never starts from a
    // partial copy.
    return file.write(bytes) == bytes.size() && file.flush();
}

DownloadBesideTarget::Outcome DownloadBesideTarget::Finish(int transferResult)
{
    if (path_.isEmpty())
        return Outcome::NotSaved;
    if (transferResult != 0)
        return Outcome::NotFinished;
    QFile read(path_);
    if (!read.open(QIODevice::ReadOnly))
        return Outcome::NotSaved;
    const QByteArray bytes = read.readAll();
    if (bytes.isEmpty())
        return Outcome::Empty;
    QSaveFile target(target_);
    if (!target.open(QIODevice::WriteOnly) || !WriteWholeFile(target, bytes))
        return Outcome::NotSaved;
    return Outcome::Replaced;
}
