#pragma once
// A file opened for reading that someone else may swap between a look at its name and the open
// (a project in a shared folder, settings, firmware): it is opened without waiting, so that a pipe
// or a device in its place cannot block the program, and the opened descriptor itself is checked
// and read. Links are followed, as the user made them.

#include <QByteArray>
#include <QFile>
#include <QString>

class RegularFile {
public:
    explicit RegularFile(const QString& path);

    // True when the path opened and is a regular file.
    bool Open();
    // After a failed Open: the path opened but is a pipe, a device or a folder.
    bool IsNotRegular() const { return notRegular_; }
    // The size the open file had when it was checked.
    qint64 Size() const { return size_; }
    // The open file, for reads piece by piece.
    QFile& File() { return file_; }
    // Reads the whole file; false when it holds more than maxBytes (read up to one byte past them,
    // so that a file growing meanwhile is caught too) or cannot be read.
    bool ReadAll(qint64 maxBytes, QByteArray& bytes);
    bool IsTooLarge() const { return tooLarge_; }
    // Why Open or ReadAll failed.
    QString ErrorText() const;

private:
    QString path_;
    QFile file_;
    qint64 size_ = 0;
    bool notRegular_ = false;
    bool tooLarge_ = false;
    QString error_;
};
