#pragma once
// The tool dialog's connection to one controller: the device address box (history, search
// results or a typed address), the connect and login through the device library, and closing the
// connection again. Every library result goes to the log as "<label> return <text>", failures
// also into a message box. Runs on the UI thread.

#include "FoundDeviceRecord.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class CDataCenter;
class ILogLineSink;
class QComboBox;

struct DeviceLogin {
    QString userName;
    QString password;
};

inline constexpr std::chrono::milliseconds kDeviceConnectTimeout{60000};

struct DeviceConnectionOptions {
    int port = 10124;
    std::chrono::milliseconds connectTimeout = kDeviceConnectTimeout;
    // The login box; none: the user cancelled. By default CVerifyPasswordDlg over the address box.
    std::function<std::optional<DeviceLogin>()> askLogin;
    // Hands the address text of each connect attempt on (the main frame keeps the last one).
    std::function<void(const QString&)> rememberAddress;
    // The search's wait; the caller's 2000 ms when not set.
    std::chrono::milliseconds searchWait{2000};
    // The main frame's status bar, which says too what cannot be remembered; none: the log alone.
    std::function<void(const QString&)> showStatus;
};

class CDeviceConnection {
public:
    CDeviceConnection(QComboBox* addressBox, CDataCenter& model, ILogLineSink* log,
                      DeviceConnectionOptions options = {});

    // Runs a device call on the connection's handle; by default here, the tool dialog runs it
    // where its Cancel can stop the wait.
    using DeviceCallRunner = std::function<int(const std::function<int(int handle)>& call)>;
    void SetCallRunner(DeviceCallRunner runner) { runCall_ = std::move(runner); }

    // Opens and logs in; true when a logged-in connection is open. A connection already held
    // answers true at once, without any library call.
    bool OnBnClickedButtonToolConnectdevice();
    // The IPv4 check of the address: the selected entry's IP, or the typed text.
    bool CheckIPAddress() const;
    // The connect's own check: a listed device or a valid typed address; else reported (log and box).
    bool CheckAddressOrReport() const;
    // The search button: the found devices come first in the box and the device history, the
    // earlier entries at other addresses after them.
    void SearchDevices();
    // Saves the box's entries and its selection as the device history; a history the file cannot
    // take is said in the log and the status bar, naming the file.
    void SaveHistory();
    // Puts the devices into the box and selects the default entry.
    void FillDeviceAddressBox(const DeviceHistory& history);
    // Selection change of the box: another device forgets the stored login. True when it did.
    bool OnSelchangeDeviceAddress();
    // After an operation: disconnect, remove the table entry of a listed device, release the library.
    void CloseConnection();
    // Cancel: disconnect and release the library; the table entry stays.
    void OnCloseTool();
    // Disconnect alone (reported); the handle is 0 afterwards.
    void Disconnect();
    // The controller took a new password for user: a stored login of that user takes it too, so
    // that the next operation logs in with it rather than fail once with the old one.
    void PasswordChanged(const QString& user, const QString& newPassword);

    // Opens a connection to ip. On a tool worker's thread the worker's stop ends the wait at once
    // with VORNA_RESULT_CANCELLED, so a controller that never answers holds up nobody who gave up.
    // socketError receives the socket's own error of a failed connect (0 when it gave none).
    static int Open(const QByteArray& ip, int port, std::chrono::milliseconds timeout, std::int32_t& handle,
                    int& socketError);
    // What a connect to port ended with; a failure the socket explains is said in the socket's
    // words, since the library's result may say time-out for a connect refused at once.
    static QString ConnectResultText(int code, int socketError, int port);
    // The line that tells, while a connect waits, where it goes.
    static QString ConnectingText(const QByteArray& ip);

    int handle() const { return handle_; }
    // A worker that reconnected hands its handle back (0: it closed the connection).
    void AdoptHandle(int handle) { handle_ = handle; }
    int foundIndex() const { return foundIndex_; }
    const QByteArray& connectedAddress() const { return connectedAddress_; }
    const QString& lastAddress() const { return lastAddress_; }
    const QList<FoundDeviceRecord>& foundDevices() const { return found_; }
    // The index of the device entry the box stands on; -1 for a typed text.
    int SelectedEntry() const;

private:
    void Report(unsigned label, int code, bool showFailure) const;
    // Runs a device request under the busy cursor and logs its result ("<label> return <text>", or
    // textOf's text); the failure's box, when asked, follows once the cursor is back (none for a
    // request the user stopped). The request's result.
    int Request(unsigned label, const std::function<int()>& call, bool showFailure,
                const std::function<QString(int code)>& textOf = {}) const;
    // A call on the connection, through the call runner when there is one.
    int RunCall(const std::function<int(int handle)>& call) const;
    bool Connect(const QByteArray& ip);
    void ReportText(const QString& text, bool box) const;
    // An address that is neither listed nor dotted: log line and box, then the keys in the address box.
    void RefuseAddress() const;
    bool AskLogin();
    bool Login();
    // A refused login: the connection closed, then the box with code's words; false.
    bool RefuseLogin(int code);
    QString AddressText() const;
    void ChooseInterface(const struct NetworkInterfaceRecord* records, std::uint16_t count, int& index);
    bool RunSearch(QList<FoundDeviceRecord>& found);
    bool SelectSearchInterface();
    // Ends the search library's session and reports the step that failed (log line and box).
    void ReportSearchFailure(const char* step, int code) const;
    void ForgetLogin();
    static void FitAddressBox(QComboBox& box);

    QPointer<QComboBox> box_;
    CDataCenter& model_;
    ILogLineSink* log_;
    DeviceConnectionOptions options_;
    DeviceCallRunner runCall_;
    QList<FoundDeviceRecord> found_;
    int foundIndex_ = -1;
    QString lastAddress_;
    int handle_ = 0;
    QByteArray connectedAddress_;
};
