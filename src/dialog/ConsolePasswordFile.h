#pragma once
// The console's password as the SSH client reads it with -pwfile, so that it never stands on a
// command line: a file of the private temporary folder that only this user may read (mode 0600),
// removed as soon as the client has read it (it closed the file after opening it), when the client
// ends, and at the latest with this object.

#include <QObject>
#include <QString>

class QSocketNotifier;

class ConsolePasswordFile : public QObject {
    Q_OBJECT
public:
    explicit ConsolePasswordFile(QObject* parent = nullptr);
    ~ConsolePasswordFile() override;
    ConsolePasswordFile(const ConsolePasswordFile&) = delete;
    ConsolePasswordFile& operator=(const ConsolePasswordFile&) = delete;

    // Writes the password as the file's one line and watches for its reading; false, with the
    // reason in errorString(), when the file cannot be made.
    bool Write(const QByteArray& password);
    const QString& path() const { return path_; }
    const QString& errorString() const { return error_; }
    // Also removes the file once the process with this id has ended (at once when it has already).
    void WatchProcess(qint64 pid);
    // Removes the file now; Removed() follows once.
    void Remove();

signals:
    void Removed();

private:
    void removeFile();
    void watchReading();
    void readReadingEvents();

    QString path_;
    QString error_;
    int readWatch_ = -1;    // inotify descriptor on the file
    int processWatch_ = -1; // pidfd of the client
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* endNotifier_ = nullptr;
    bool removed_ = false;
};
