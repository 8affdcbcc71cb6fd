/*
 * Installs itself as the file-dialog service while it lives, putting back the one it replaced;
 * each request is recorded, then answered from the queue, or cancelled when it is empty.
 */
#include "RecordingFileDialogService.h"

RecordingFileDialogService::RecordingFileDialogService() : previous_(SetFileDialogService(this))
{}

RecordingFileDialogService::~RecordingFileDialogService()
{
    SetFileDialogService(previous_);
}

FileDialogAnswer RecordingFileDialogService::Choose(const FileDialogRequest& request)
{
    requests_.append(request);
    if (answers_.isEmpty())
        return {};
    FileDialogAnswer answer = answers_.dequeue();
    // An answer queued without a filter takes the request's first, e.g. "Text (*.txt);;All (*)"
    // gives "Text (*.txt)".
    if (answer.filter.isEmpty())
        answer.filter = request.filter.section(QStringLiteral(";;"), 0, 0);
    return answer;
}

void RecordingFileDialogService::QueueAnswer(const QString& path, const QString& filter)
{
    answers_.enqueue({path, filter});
}
