#pragma once
// A SIGTERM or SIGHUP (a logout, a shutdown, a service stop) ends the program as File > Exit does:
// through the event loop and the ordinary shut-down, so that its private folders and its
// single-instance socket go with it. No question can be asked then, so nothing is saved by it.
// The handler only notes the signal and writes a byte to a socket pair, all a handler may safely
// do; a notifier on the other end brings the request to the event loop. Where no event loop runs
// (the batch save) the run ends once the step in hand is done.

#include <QObject>

class QSocketNotifier;

class CTerminationSignals : public QObject {
    Q_OBJECT
public:
    // Handles the signals from now on.
    explicit CTerminationSignals(QObject* parent = nullptr);
    // Their default handling is back.
    ~CTerminationSignals() override;

    // The signal that asked the program to end; 0 while none did.
    static int Received();
    // The exit code of a run a signal ended, as a shell gives it.
    static int ExitCode(int signal) { return kSignalExitBase + signal; }

signals:
    // In the event loop, after a signal asked the program to end.
    void received(int signal);

private:
    static constexpr int kSignalExitBase = 128;

    void readRequests();

    int pair_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};
