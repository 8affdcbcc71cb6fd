#pragma once
// The console's password as the SSH client reads it with -pwfile: the reading end of a pipe that
// the client inherits and opens by name (/dev/fd/N). The password stands neither on a command
// line nor in any file, so nothing of it stays behind however the program or the client ends: the
// kernel drops the unread line with the pipe's last reader.

#include <QByteArray>
#include <QString>

class QProcess;

class ConsolePasswordPipe {
public:
    ConsolePasswordPipe() = default;
    ~ConsolePasswordPipe();
    ConsolePasswordPipe(const ConsolePasswordPipe&) = delete;
    ConsolePasswordPipe& operator=(const ConsolePasswordPipe&) = delete;

    // Puts the password into the pipe as its one line; false, with the reason in errorString(),
    // when the pipe cannot be made or filled.
    bool Write(const QByteArray& password);
    // The name the client opens; empty before Write.
    QString path() const;
    // Starts process detached with the reading end as its inheritance, then closes this program's.
    bool StartDetached(QProcess& process);
    void Close();
    const QString& errorString() const { return error_; }

private:
    int readEnd_ = -1;
    QString error_;
};
