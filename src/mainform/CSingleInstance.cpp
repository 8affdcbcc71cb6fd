/*
 * Keeps one running instance per user through a named local socket. CheckSingleInstance first
 * tries to listen on the name. When that fails, it connects as a client, checks that the listener
 * runs under the same account and sends one "raise" line. When nobody answers, it removes the
 * stale socket and listens again. The listening side drains new connections, reads complete lines
 * from each, emits raiseRequested for every "raise" line and traces any other line; each
 * connection is kept until its peer disconnects.
 */
#include "CSingleInstance.h"

#include "ApplicationName.h"
#include "PeerCredentials.h"
#include "TraceLog.h"
#include "UserRuntimeFolder.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <string>

// Checked at compile time: the channel's last path component, kApplicationName, never exceeds
// kLongestRuntimeSocketName characters.
static_assert(std::char_traits<char>::length(kApplicationName) <= kLongestRuntimeSocketName);

namespace {

constexpr const char* kRaiseRequest = "raise\n";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
// Bytes a connection may hold beyond its complete lines before it is dropped; the only request,
// "raise\n", is six bytes.
constexpr qint64 kLongestRequest = 64;

} // namespace

QString CSingleInstance::DefaultServerName()
{
    // Never the bare name: that lies in the shared temporary folder, where any account may listen.
    const QString runtime = UserRuntimeFolder();
    return runtime.isEmpty() ? QString() : QDir(runtime).filePath(QString::fromLatin1(kApplicationName));
}

CSingleInstance::CSingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName))
{}

CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::CheckSingleInstance()
{
    if (serverName_.isEmpty()) {
        TraceLog("%s:%d no private runtime folder for the single-instance channel: starting as the first "
                 "instance, a later start will not find this one",
                 __FILE__, __LINE__);
        return false;
    }
    // Listening succeeded, so no other instance holds the name and this one is the first.
    if (listen())
        return false;
    switch (AskRunningInstanceToRaise()) {
    case Answer::Raised:
        return true;
    case Answer::OtherAccount:
        TraceLog("%s:%d another account listens on %s: starting as the first instance, a later start will not "
                 "find this one",
                 __FILE__, __LINE__, qUtf8Printable(serverName_));
        return false;
    case Answer::Nobody:
        break;
    }
    // Nobody answers on the name: a socket left by an instance that crashed.
    QLocalServer::removeServer(serverName_);
    // A second failure still lets the program start; IsListening then reports false.
    if (!listen())
        TraceLog("%s:%d cannot listen on %s: %s; a later start will not find this instance", __FILE__, __LINE__,
                 qUtf8Printable(serverName_), qUtf8Printable(server_->errorString()));
    return false;
}

bool CSingleInstance::listen()
{
    if (!server_) {
        // No socket options: with them the server binds elsewhere and renames the socket into
        // place, which would replace a running instance's socket instead of failing. The
        // runtime folder is the user's own.
        server_ = new QLocalServer(this);
        connect(server_, &QLocalServer::newConnection, this, &CSingleInstance::acceptConnections);
    }
    // A second call reuses the server the first one created, and a server already listening
    // returns true without binding again.
    return server_->isListening() || server_->listen(serverName_);
}

bool CSingleInstance::IsListening() const
{
    return server_ && server_->isListening();
}

CSingleInstance::Answer CSingleInstance::AskRunningInstanceToRaise() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return Answer::Nobody;
    // The peer's account is checked through IsOwnListener before any byte is sent, so another
    // account's listener never receives the request.
    if (!IsOwnListener(static_cast<int>(socket.socketDescriptor()))) {
        socket.abort();
        return Answer::OtherAccount;
    }
    socket.write(kRaiseRequest);
    const bool sent = socket.waitForBytesWritten(kWriteTimeoutMs);
    socket.disconnectFromServer();
    // A write that does not finish within a second counts as Nobody, which makes
    // CheckSingleInstance remove the name and listen itself.
    return sent ? Answer::Raised : Answer::Nobody;
}

void CSingleInstance::acceptConnections()
{
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Reads at once as well, for bytes that arrived before readyRead was connected.
        readRequest(socket);
    }
}

void CSingleInstance::readRequest(QLocalSocket* socket)
{
    // readLine keeps the newline, so only an exact "raise\n" line matches; "raise" without its
    // newline stays buffered until the newline comes.
    while (socket->canReadLine()) {
        if (socket->readLine() == kRaiseRequest)
            emit raiseRequested();
        else
            TraceLog("%s:%d ignored an unknown request on %s", __FILE__, __LINE__, qUtf8Printable(serverName_));
    }
    // What is left after the complete lines: for example, 70 bytes with no newline exceed 64 and
    // the connection is aborted, while a shorter partial line waits for more data.
    if (socket->bytesAvailable() > kLongestRequest) {
        TraceLog("%s:%d dropped a connection on %s that sent no request", __FILE__, __LINE__,
                 qUtf8Printable(serverName_));
        socket->abort();
    }
}
