#pragma once
// One interactive instance of the program per user: the first start listens on a local socket
// named after the program in the user's private runtime folder; a later start finds it there,
// asks it to bring its window to the front, and ends. A socket file left behind by a crashed
// instance is taken over. A listener of another account is never yielded to: without a name of
// its own the program starts as a first instance, says so in the trace and, through
// IsListening, lets the window say so.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // The program's channel in the user's runtime folder; empty when there is none.
    static QString DefaultServerName();

    explicit CSingleInstance(QString serverName = DefaultServerName(), QObject* parent = nullptr);
    ~CSingleInstance() override;

    // True when another instance runs (it has been asked to come to the front): start-up stops.
    // Otherwise this instance listens from now on.
    bool CheckSingleInstance();
    enum class Answer { Raised, Nobody, OtherAccount };
    // Sends the running instance the request to come to the front, only when it runs as this
    // user: Nobody when none answers, OtherAccount when another account's process listens.
    Answer AskRunningInstanceToRaise() const;
    // False after CheckSingleInstance when a later start would not find this instance.
    bool IsListening() const;
    const QString& serverName() const { return serverName_; }

signals:
    // A later start asked this instance to show its window.
    void raiseRequested();

private:
    bool listen();
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString serverName_;
    QLocalServer* server_ = nullptr;
};
