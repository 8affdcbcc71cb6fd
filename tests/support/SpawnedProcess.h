#pragma once
// A program a test runs beside itself (a file server, a share's client): started with its output
// in a log file, signalled together with every process it started (a server forks one per
// connection), and ended with the object.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

class SpawnedProcess {
public:
    SpawnedProcess() = default;
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;
    ~SpawnedProcess() { End(); }

    // Starts the program (found on PATH) with the arguments; the environment's entries ("NAME=value")
    // replace or add to this process's. False when it could not be started.
    bool Start(const QString& program, const QStringList& arguments, const QString& logPath,
               const QList<QByteArray>& environment = {});
    bool Running() const;
    pid_t Id() const { return process_; }
    // Sends the signal to the process and to every process below it.
    void SignalAll(int signal) const;
    // Ends it (SIGTERM, then SIGKILL when it does not end in time) and every process below it.
    void End();
    // Kills it and every process below it at once.
    void Kill();
    // Waits for its end (the hang guard at most); its exit code, or -1 when it was signalled or runs on.
    int ExitCode();

private:
    QList<pid_t> Tree() const;
    // Reaps the process once it ended; true when it has.
    bool Reaped(int waitMs);

    pid_t process_ = -1;
    int status_ = 0;
};
