#pragma once
// A file-dialog service for tests: records every request and answers from a queue (the empty
// text, that is "cancelled", once the queue is empty). Installed for the lifetime of the object.

#include "FileDialogService.h"

#include <QList>
#include <QQueue>
#include <QString>

class RecordingFileDialogService : public IFileDialogService {
public:
    RecordingFileDialogService();
    ~RecordingFileDialogService() override;
    RecordingFileDialogService(const RecordingFileDialogService&) = delete;
    RecordingFileDialogService& operator=(const RecordingFileDialogService&) = delete;

    FileDialogAnswer Choose(const FileDialogRequest& request) override;

    // Answers of the next requests, in order; the empty text cancels. Without a filter the answer
    // names the request's first, as a chooser the user left as it opened.
    void QueueAnswer(const QString& path, const QString& filter = QString());
    const QList<FileDialogRequest>& requests() const { return requests_; }

private:
    IFileDialogService* previous_;
    QList<FileDialogRequest> requests_;
    QQueue<FileDialogAnswer> answers_;
};
