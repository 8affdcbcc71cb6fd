/*
 * Keeps the tool dialog's link to one controller: it picks the address from the box (a listed
 * search result or typed text), registers a listed device's MAC with the search library,
 * initialises the device library, asks for a login, connects and verifies the login, and later
 * disconnects and releases the libraries again. The stored login lives in the shared CDataCenter
 * model, and the open handle in handle_. Calls on the handle go through an optional runner so that
 * the tool dialog can run them where its Cancel stops the wait. The search fills found_, the box
 * and the saved device history from the same list, so a box entry's data is its index in found_.
 */
#include "CDeviceConnection.h"

#include "AccountRules.h"
#include "CDataCenter.h"
#include "CToolWorker.h"
#include "CVerifyPasswordDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "ILogLineSink.h"
#include "IniFile.h"
#include "Kesu.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "SocketError.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "ValidationReport.h"
#include "WaitCursor.h"

#include <QAbstractItemView>
#include <QComboBox>

#include "LanguageStringIds.h"
#include "VORNA.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// The 64-byte cap keeps each login field within the uint8_t length that Login hands to
// VORNA_VerifyUserNamePwd.
constexpr int kLoginFieldBytes = 64;
constexpr int kConnectAddressBytes = 15;
constexpr int kLoginRefused = 0x8011;
constexpr int kProfileValueMax = 282;
constexpr int kSearchBufferSize = 512;
constexpr int kSearchRequests = 1;
constexpr unsigned kStringConnecting = 9912;
constexpr unsigned kStringLoginCancelled = 9996;
constexpr const char* kProfileGeneral = "General";
constexpr const char* kProfileNetworkInterface = "NetworkInterface";

// The search's steps, named in its reports.
constexpr const char* kInitFailed = "Initial network settings failed.";
constexpr const char* kListFailed = "List network interface failed.";
constexpr const char* kInfoFailed = "Get network interface information failed.";
constexpr const char* kSelectFailed = "Select network interface failed.";
constexpr const char* kSearchFailed = "Search device failed.";

constexpr const char* kWidestAddress = "255.255.255.255";

// The UTF-8 bytes of the text, cut to the field's 64 bytes.
QByteArray loginField(const QString& text)
{
    return text.toUtf8().left(kLoginFieldBytes);
}

// std::nullopt when the box ends other than with OK; the caller then forgets the stored login.
std::optional<DeviceLogin> askWithLoginBox(QWidget* parent)
{
    CVerifyPasswordDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return DeviceLogin{dialog.UserName(), dialog.Password()};
}

// The stop check of a connect on a tool worker.
std::int32_t stopWhenRaised(void* flag)
{
    // Nonzero tells the library to give up the connect; the flag comes back as the void* Open
    // handed over.
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

QString resultText(const QString& label, int code)
{
    QString text;
    GetReturnCodeText(text, code, label);
    return text;
}

} // namespace

CDeviceConnection::CDeviceConnection(QComboBox* addressBox, CDataCenter& model, ILogLineSink* log,
                                     DeviceConnectionOptions options)
    : box_(addressBox), model_(model), log_(log), options_(std::move(options))
{
    // Without a caller's login box, the password dialog is shown over the address box's window, or
    // without a parent when there is no box.
    if (!options_.askLogin)
        options_.askLogin = [this] { return askWithLoginBox(box_ ? box_->window() : nullptr); };
    if (box_)
        FitAddressBox(*box_);
}

// The box and its list show a whole entry, the longest address with its MAC text included.
void CDeviceConnection::FitAddressBox(QComboBox& box)
{
    // A record built from the widest address and a six-byte MAC gives the display length the box
    // must hold, so that no entry is cut or elided.
    constexpr std::uint8_t kWideDigits = 0xDD;
    const FoundDeviceRecord widest = FoundDeviceRecord::Make(
        QByteArray(kWidestAddress), {kWideDigits, kWideDigits, kWideDigits, kWideDigits, kWideDigits, kWideDigits});
    box.setMinimumContentsLength(static_cast<int>(widest.display.size()));
    box.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box.view()->setTextElideMode(Qt::ElideNone);
}

void CDeviceConnection::ReportText(const QString& text, bool box) const
{
    if (log_)
        log_->AddLogLine(text);
    if (box)
        ShowMessageBox(text, MB_OK | MB_ICONERROR);
}

void CDeviceConnection::Report(unsigned label, int code, bool showFailure) const
{
    // A box appears only when asked and the code is not 0; a success goes to the log alone.
    ReportText(resultText(LoadLangString(label), code), showFailure && code != 0);
}

// The wait cursor covers the call and its log line only; the box comes after the cursor is
// restored. A caller's textOf replaces the "<label> return <text>" line, as Connect does to give
// the socket's words.
int CDeviceConnection::Request(unsigned label, const std::function<int()>& call, bool showFailure,
                               const std::function<QString(int code)>& textOf) const
{
    int code = 0;
    QString text;
    {
        WaitCursor wait;
        code = call();
        text = textOf ? textOf(code) : resultText(LoadLangString(label), code);
        ReportText(text, false);
    }
    // A request the user stopped (VORNA_RESULT_CANCELLED) is logged but gets no box, as does a
    // success.
    if (showFailure && code != 0 && code != VORNA_RESULT_CANCELLED)
        ShowMessageBox(text, MB_OK | MB_ICONERROR);
    return code;
}

int CDeviceConnection::RunCall(const std::function<int(int handle)>& call) const
{
    // Without a runner, the call runs here on handle_; with one, the runner chooses the handle and
    // the thread.
    return runCall_ ? runCall_(call) : call(handle_);
}

int CDeviceConnection::Open(const QByteArray& ip, int port, std::chrono::milliseconds timeout, std::int32_t& handle,
                            int& socketError)
{
    // Outside a tool worker there is no flag, so the connect gets no stop callback and waits out
    // its time-out.
    const std::atomic<bool>* stop = CToolWorker::CurrentCancelFlag();
    const auto connect = [&] {
        return VORNA_ConnectStoppable(ip.constData(), port, static_cast<std::uint32_t>(timeout.count()), &handle,
                                      stop ? stopWhenRaised : nullptr, const_cast<std::atomic<bool>*>(stop));
    };
    return CallNotingSocketError(connect, socketError);
}

QString CDeviceConnection::ConnectingText(const QByteArray& ip)
{
    return FormatLangString(kStringConnecting, QString::fromLatin1(ip));
}

QString CDeviceConnection::ConnectResultText(int code, int socketError, int port)
{
    const QString label = LoadLangString(kStringLabelConnect);
    // The socket's words are used only for a real failure the socket explained: a success, a
    // cancel or socketError 0 keep the library's text. ECONNREFUSED names the port, any other
    // error the system's text.
    if (code == 0 || code == VORNA_RESULT_CANCELLED || socketError == 0)
        return resultText(label, code);
    if (socketError == ECONNREFUSED)
        return FormatLangString(kStringConnectRefused, label, port, socketError);
    return FormatLangString(kStringConnectFailed, label, qt_error_string(socketError), socketError);
}

bool CDeviceConnection::Connect(const QByteArray& ip)
{
    std::int32_t handle = 0;
    int socketError = 0;
    // Open writes into the local handle; handle_ takes it only once Request reports 0, so a failed
    // connect leaves handle_ as it was.
    const auto open = [&](int) { return Open(ip, options_.port, options_.connectTimeout, handle, socketError); };
    const auto connect = [&] {
        ReportText(ConnectingText(ip), false);
        return RunCall(open);
    };
    if (Request(kStringLabelConnect, connect, true,
                [&](int code) { return ConnectResultText(code, socketError, options_.port); }) != 0)
        return false;
    handle_ = handle;
    connectedAddress_ = ip;
    return true;
}

int CDeviceConnection::SelectedEntry() const
{
    if (!box_)
        return -1;
    const int index = box_->currentIndex();
    if (index < 0 || box_->currentText() != box_->itemText(index))
        return -1;
    const int entry = box_->itemData(index).toInt();
    // The item's data is the index in found_; an index past the list also gives -1.
    return entry >= 0 && entry < found_.size() ? entry : -1;
}

QString CDeviceConnection::AddressText() const
{
    if (!box_)
        return {};
    const int index = box_->currentIndex();
    // The selected entry's own text when the box still shows it, else whatever was typed.
    if (index >= 0 && box_->currentText() == box_->itemText(index))
        return box_->itemText(index);
    return box_->currentText();
}

bool CDeviceConnection::CheckIPAddress() const
{
    const int entry = SelectedEntry();
    // For a listed entry the check uses the record's bare IP, not the display text with the MAC.
    const QString text = entry >= 0 ? QString::fromLatin1(found_[entry].ip) : (box_ ? box_->currentText() : QString());
    return IsValidDeviceAddress(text);
}

bool CDeviceConnection::CheckAddressOrReport() const
{
    const QString text = AddressText().trimmed();
    // A display text of a listed device passes before the IPv4 check, since the display text is no
    // bare address.
    for (const FoundDeviceRecord& device : found_)
        if (device.display == text)
            return true;
    if (CheckIPAddress())
        return true;
    RefuseAddress();
    return false;
}

void CDeviceConnection::RefuseAddress() const
{
    const QString text = FormatLangString(kStringBadDeviceAddress, LoadLangString(kStringAddressNotDotted));
    ReportText(text, false);
    ShowFieldRefusal(text, box_, MB_OK | MB_ICONERROR);
}

void CDeviceConnection::ForgetLogin()
{
    // Clears the verified flag along with the name and password, so the next connect asks again.
    model_.LoginVerified = 0;
    model_.LoginUserName.clear();
    model_.LoginPassword.clear();
}

void CDeviceConnection::PasswordChanged(const QString& user, const QString& newPassword)
{
    // Only when a login is stored for the very same user (compared as the stored 64-byte field) is
    // its password replaced.
    if (!model_.LoginUserName.isEmpty() && model_.LoginUserName == loginField(user))
        model_.LoginPassword = loginField(newPassword);
}

bool CDeviceConnection::AskLogin()
{
    // A login given replaces the stored one without verifying it; Login does that after the
    // connect.
    if (const std::optional<DeviceLogin> login = options_.askLogin()) {
        model_.LoginUserName = loginField(login->userName);
        model_.LoginPassword = loginField(login->password);
        return true;
    }
    ForgetLogin();
    return false;
}

bool CDeviceConnection::RefuseLogin(int code)
{
    // Only the verified flag is cleared: the stored name and password stay for the next attempt.
    model_.LoginVerified = 0;
    // The controller is let go before the box waits for the user.
    Disconnect();
    ShowMessageBox(resultText(LoadLangString(kStringLabelLoginBox), code), MB_OK | MB_ICONERROR);
    return false;
}

bool CDeviceConnection::Login()
{
    // Without a stored user name nothing is sent; the refusal is shown with the fixed refusal
    // code.
    if (model_.LoginUserName.isEmpty())
        return RefuseLogin(kLoginRefused);
    std::uint16_t status = 0;
    const QByteArray user = model_.LoginUserName;
    const QByteArray password = model_.LoginPassword;
    const auto verify = [&](int handle) {
        // Both lengths fit the uint8_t, since loginField capped each at 64 bytes.
        return VORNA_VerifyUserNamePwd(handle, VORNA_LOGIN_MODE_SCRAMBLED, static_cast<std::uint8_t>(user.size()),
                                       static_cast<std::uint8_t>(password.size()), user.constData(),
                                       password.constData(), &status);
    };
    int result = 0;
    {
        WaitCursor wait; // the log line still belongs to the wait; boxes come after it
        result = RunCall(verify);
        Report(kStringLabelLoginLog, result, false);
    }
    // A stopped verify neither disconnects nor clears the login, so the caller decides what
    // follows.
    if (result == VORNA_RESULT_CANCELLED)
        return false; // the user stopped it: no refusal, the stored login stays
    if (result != 0)
        return RefuseLogin(result);
    model_.LoginVerified = 1;
    return true;
}

bool CDeviceConnection::OnBnClickedButtonToolConnectdevice()
{
    // Reset first, so that a later CloseConnection never removes the table entry of a device
    // chosen on an earlier connect.
    foundIndex_ = -1;
    // A held connection answers at once, without recording the address or calling any library.
    if (handle_ != 0)
        return true;
    lastAddress_ = AddressText();
    if (options_.rememberAddress)
        options_.rememberAddress(lastAddress_);
    const QString text = lastAddress_.trimmed();
    // The first found device whose display text equals the trimmed text wins.
    for (int i = 0; i < found_.size() && foundIndex_ < 0; ++i)
        if (found_[i].display == text)
            foundIndex_ = i;

    QByteArray ip;
    if (foundIndex_ < 0) {
        if (!CheckIPAddress()) {
            RefuseAddress();
            return false;
        }
        ip = text.toLatin1();
    } else {
        const FoundDeviceRecord& device = found_[foundIndex_];
        ip = device.ip;
        // The listed device's IP and MAC go into the search library's table before the connect;
        // CloseConnection removes them again.
        Report(kStringLabelTableAdd, KESU_TableAdd(ip.constData(), device.mac.data()), false);
    }

    // VORNA_Init runs before the login box, so a failing library is reported before the user is
    // asked for anything.
    const int init = Request(
        kStringLabelInit, [] { return VORNA_Init(); }, true);
    if (init != 0)
        return false;
    // A login the user cancelled is no refused one: said in the log, and no connection is made.
    if (!model_.LoginVerified && !AskLogin()) {
        // A verified login skips the box; only an unverified one is asked for, and a cancel ends
        // here without connecting.
        ReportText(LoadLangString(kStringLoginCancelled), false);
        return false;
    }
    return Connect(ip.left(kConnectAddressBytes)) && Login();
}

void CDeviceConnection::Disconnect()
{
    // A failed disconnect is shown in a box, yet the handle is zeroed either way, so the
    // connection counts as closed.
    if (handle_ != 0)
        Report(kStringLabelDisconnect, VORNA_Disconnect(handle_), true);
    handle_ = 0;
}

void CDeviceConnection::CloseConnection()
{
    Disconnect();
    // Only a listed device chosen by the last connect has a table entry to remove.
    if (foundIndex_ >= 0 && foundIndex_ < found_.size())
        Report(kStringLabelTableDel, KESU_TableDel(found_[foundIndex_].ip.constData()), true);
    VORNA_Exit();
}

void CDeviceConnection::OnCloseTool()
{
    Disconnect();
    VORNA_Exit();
}

bool CDeviceConnection::OnSelchangeDeviceAddress()
{
    // Choosing the address of the last connect attempt again keeps the login; any other text
    // forgets it.
    if (!box_ || box_->currentText() == lastAddress_)
        return false;
    ForgetLogin();
    return true;
}

void CDeviceConnection::FillDeviceAddressBox(const DeviceHistory& history)
{
    found_.clear();
    if (!box_)
        return;
    box_->clear();
    for (const FoundDeviceRecord& device : history.devices) {
        // The history ends at its first entry without display text; entries after it are not
        // shown.
        if (device.display.isEmpty())
            break;
        box_->addItem(device.display, static_cast<int>(found_.size()));
        found_.append(device);
    }
    // A default past the last entry leaves nothing selected.
    box_->setCurrentIndex(history.defaultIndex < box_->count() ? history.defaultIndex : -1);
}

void CDeviceConnection::ChooseInterface(const NetworkInterfaceRecord* records, std::uint16_t count, int& index)
{
    const QString profile = GetProfilePath();
    const QString section = QString::fromLatin1(kProfileGeneral);
    const QString key = QString::fromLatin1(kProfileNetworkInterface);
    // The stored value is matched as a prefix of each interface's address, and the last record
    // that matches wins.
    QString saved = GetPrivateProfileString(section, key, QString(), profile).left(kProfileValueMax);
    bool matched = false;
    if (!saved.isEmpty()) {
        for (std::uint16_t i = 0; i < count; ++i) {
            if (QString::fromLatin1(KesuFieldText(records[i].address)).startsWith(saved)) {
                index = records[i].index;
                matched = true;
            }
        }
    }
    // Without a stored value or a match, the first record is chosen and its address stored;
    // callers must pass at least one record.
    if (!matched) {
        index = records[0].index;
        saved = QString::fromLatin1(KesuFieldText(records[0].address));
    }
    // The value is written back each time, so a first search stores the interface it fell back to.
    WritePrivateProfileString(section, key, saved, profile);
}

void CDeviceConnection::ReportSearchFailure(const char* step, int code) const
{
    // The search library's session ends before the box, so a failure leaves no session open while
    // the user reads it.
    KESUE_Exit();
    ReportText(resultText(QString::fromLatin1(step), code), true);
}

// Steps 4 to 7 of the search: the PC's interfaces and the choice of one; false after a reported
// failure. A loopback target needs no interface: a PC without one (a namespace with loopback
// alone) searches there all the same.
bool CDeviceConnection::SelectSearchInterface()
{
    std::uint16_t count = 0;
    // A listing that fails or finds no interface is a failure unless the search target is
    // loopback, which needs none.
    if (const int result = KESU_ListIF(&count); result != 0 || count == 0) {
        if (KesuSearchesLoopback()) {
            TraceLog("%s:%d no interface listed (result %d): the loopback target is searched from 127.0.0.1", __FILE__,
                     __LINE__, result);
            return true;
        }
        ReportSearchFailure(kListFailed, result != 0 ? result : kKesuFailed);
        return false;
    }
    // The count from the listing sizes the records the library fills.
    std::vector<NetworkInterfaceRecord> interfaces(count);
    if (const int result = KESU_GetIFInfo(count, interfaces.data()); result != 0) {
        ReportSearchFailure(kInfoFailed, result);
        return false;
    }
    int index = 0;
    ChooseInterface(interfaces.data(), count, index);
    // The index passed is the interface's own index field from the record, not its position in the
    // array.
    if (const int result = KESU_SelectIF(count, interfaces.data(), index); result != 0) {
        ReportSearchFailure(kSelectFailed, result);
        return false;
    }
    return true;
}

// Steps 3 to 9 of the search; false after a reported failure.
bool CDeviceConnection::RunSearch(QList<FoundDeviceRecord>& found)
{
    if (const int result = KESUE_Init(); result != 0) {
        ReportText(resultText(QString::fromLatin1(kInitFailed), result), true);
        return false;
    }
    if (!SelectSearchInterface())
        return false;
    // Room for kKesuMaxResults records; answers beyond it are counted in SearchDevices as dropped.
    std::vector<SearchResultRecord> results(kKesuMaxResults);
    std::uint16_t answers = 0;
    if (const int result = KESU_AutoSearch(kSearchBufferSize, kSearchRequests,
                                           static_cast<int>(options_.searchWait.count()), &answers, results.data());
        result != 0) {
        ReportSearchFailure(kSearchFailed, result);
        return false;
    }
    // The answers are capped at the buffer's size; records FromSearchResult does not take are
    // skipped.
    for (int i = 0; i < std::min<int>(answers, kKesuMaxResults); ++i)
        if (auto device = FoundDeviceRecord::FromSearchResult(results[static_cast<size_t>(i)]))
            found.append(*device);
    return true;
}

void CDeviceConnection::SearchDevices()
{
    if (!box_)
        return;
    // The text is kept before the search clears the box, so that it can be put back when nothing
    // is found.
    const QString typed = box_->currentText();
    WaitCursor wait;
    QList<FoundDeviceRecord> found;
    if (!RunSearch(found))
        return; // the box and the device history stay as they were
    const qsizetype foundCount = found.size();
    // ListAfterSearch merges the found devices with the earlier list; the box's item data stays
    // the index in found_.
    const SearchListing listing = ListAfterSearch(found, found_);
    found_ = listing.devices;
    box_->clear();
    for (int i = 0; i < found_.size(); ++i)
        box_->addItem(found_[i].display, i);
    // The session ends only here on success; each failure path has already ended it or never
    // opened it.
    KESUE_Exit();
    ReportText(LoadLangString(kStringSearchDone), false);
    if (foundCount == 0)
        ReportText(LoadLangString(kStringSearchFoundNone), false);
    // Devices left out of the history and answers past the result buffer are reported together as
    // one number.
    if (const int dropped = listing.dropped + KesuAnswersBeyondResults(); dropped > 0)
        ReportText(FormatLangString(kStringSearchDropped, dropped, kDeviceHistoryMax), false);
    // A device found is offered first; when none was, the text the user had stays.
    box_->setCurrentIndex(foundCount > 0 ? 0 : box_->findText(typed, Qt::MatchExactly));
    // A typed text with no matching entry is set back as edit text, since clearing the box removed
    // it.
    if (box_->currentIndex() < 0)
        box_->setEditText(typed);
    SaveHistory();
}

void CDeviceConnection::SaveHistory()
{
    if (!box_)
        return;
    QStringList entries;
    for (int i = 0; i < box_->count(); ++i)
        entries.append(box_->itemText(i));
    // Saved after each search, so the history file follows the box; a failure to save is only
    // reported, and the box stays as it is.
    if (SaveDeviceHistory(entries, box_->currentIndex()).fileWritten)
        return;
    const QString said = FormatLangString(kStringHistoryNotRemembered, GetDeviceHistoryPath());
    ReportText(said, false);
    if (options_.showStatus)
        options_.showStatus(said);
}


