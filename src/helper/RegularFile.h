#pragma once
// The one way the program opens a file it reads (a project in a shared folder, settings, firmware,
// templates, the session file): someone else may swap it between a look at its name and the open.
// The file's folder is reached as a save reaches it (FolderWalk): a link another account made in a
// folder others can write, or in a folder of another account's, is refused, as a folder of the path
// or as the file's own name; the user's own links are followed. A pipe or a device at the name is refused without being
// opened, and the file is opened without waiting and checked on its descriptor, which alone is read.

#include <QByteArray>
#include <QFile>
#include <QString>

class RegularFile {
public:
    explicit RegularFile(const QString& path);

    // True when the path opened and is a regular file.
    bool Open();
    // Open, and refused (IsTooLarge, closed again) when the open file holds more than maxBytes:
    // judged on the descriptor, before a byte of it is read.
    bool OpenWithin(qint64 maxBytes);
    // After a failed Open: the path opened but is a pipe, a device or a folder.
    bool IsNotRegular() const { return notRegular_; }
    // After a failed Open: the link of another account that was not followed, or empty.
    const QString& RefusedLink() const { return refusedLink_; }
    // After a failed Open, why the file was not read, in the user's language: a refused link, no
    // regular file, or the system's error in words (missing, no permission).
    QString Refusal() const;
    // The same refusal of the walk worded for a file that was to be replaced; empty when none.
    QString RefusalToReplace() const;
    // The size the open file had when it was checked.
    qint64 Size() const { return size_; }
    // The open file, for reads piece by piece.
    QFile& File() { return file_; }
    // Reads the whole file; false when it holds more than maxBytes (read up to one byte past them,
    // so that a file growing meanwhile is caught too) or cannot be read.
    bool ReadAll(qint64 maxBytes, QByteArray& bytes);
    // After a failed OpenWithin or ReadAll: the file holds more than was allowed.
    bool IsTooLarge() const { return tooLarge_; }
    // Why Open or ReadAll failed.
    QString ErrorText() const;
    // The system's error of a failed Open; 0 when it failed for another reason.
    int ErrorNumber() const { return errorNumber_; }

private:
    void refuseAsTooLarge(qint64 bytes);

    QString path_;
    QFile file_;
    qint64 size_ = 0;
    bool notRegular_ = false;
    QString refusedLink_;
    QString walkRefusal_;
    QString walkRefusalToWrite_;
    bool tooLarge_ = false;
    QString error_;
    int errorNumber_ = 0; // the system's, when Open failed with one
};
