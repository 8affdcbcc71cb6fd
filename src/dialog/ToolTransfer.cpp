// The tool dialog's transfers: sending and reading files, the module firmware, and the worker
// that uploads, polls the device until it has processed the file and reports the outcome.

#include "CToolBaseDlg.h"

#include "CConfigErrorsDlg.h"
#include "CDataCenter.h"
#include "CDeviceInfoReader.h"
#include "CFwrUpdateDlg.h"
#include "CProgressSink.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoFetch.h"
#include "DeviceInfoTexts.h"
#include "DeviceResultTexts.h"
#include "FirmwareFile.h"
#include "ILogLineSink.h"
#include "IXMLParser.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "MessageBoxService.h"
#include "ParsedCopy.h"
#include "PrivateCopy.h"
#include "PrivateDownload.h"
#include "PrivateFolder.h"
#include "PrivateUpload.h"
#include "ProjectReadCheck.h"
#include "ResultCodes.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "ValidationReport.h"
#include "WaitCursor.h"
#include "XMLFileLimit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

#include <sys/stat.h>

namespace {

constexpr std::uint8_t kStatusRequest = 1;
constexpr std::uint8_t kStatusDone = 50;
constexpr std::uint8_t kStatusUnsupported = 65;
constexpr int kLastStatusText = 65;
constexpr int kPercentLimit = 99;
constexpr quint32 kStageUnit = 0x10000;
constexpr quint8 kLastPercent = 100;
// A window paints at most once a screen frame: a ticker stepping faster only keeps a core busy.
constexpr std::chrono::milliseconds kShortestTickerStep{16};
constexpr std::size_t kModuleNumberSize = 4;
constexpr int kMaxUpgradeModules = 255;
constexpr std::size_t kConfigErrorCodeOffset = 2;

// Firmware percentage record: percent, then state.
enum FirmwareState : std::uint8_t { kFwRunning = 0, kFwDone = 1, kFwFailed = 2, kFwReboot = 3, kFwRetry = 4 };

constexpr const char* kAssembledFirmwareFolder = "firmware-XXXXXX";
constexpr const char* kProductElement = "Product";
constexpr const char* kDeviceConfigurationElement = "DeviceConfiguration";
constexpr const char* kProjectUnreadable = "The project file cannot be read: %1";
constexpr const char* kReconnectLine = "VORNA_Connect() Reconnect to UBoot";
constexpr const char* kFirmwareUpdate = "Firmware update : %1";
constexpr const char* kExportDone = "Export configuration file : %1";
constexpr const char* kExportUpgrade = "Export configuration file : %1\r\nPlease upgrade firmware";
constexpr const char* kExportFail = "Export configuration file fail. Error code is %1.";
constexpr const char* kProcessStatus = "Process status : %1";
constexpr const char* kUnknownStatus = "Unknown status %1";
constexpr const char* kConfigErrorsCaption = "VORNA_GetConfigErrors";
constexpr const char* kFirmwareProgressCaption = "VORNA_GetFwUpgradePpercentage";
constexpr const char* kRegisterBootLoaderCaption = "VORNA_RegisterToBootLoader";
constexpr const char* kConfigErrorLine = "VORNA_CheckDeviceStatus:%1 ErrorCode=%2.";
constexpr const char* kConfigErrorBox = "Configuration error in following module(s):";
constexpr const char* kModuleSlot = "Slot:%1";
constexpr const char* kFirmwareDoneText = "Done.";
constexpr const char* kFirmwareFailText = "Fail";
constexpr const char* kFirmwareRebootText = "Device reboot and upgrade modules";
constexpr const char* kFirmwareRetryText = "Device upgrade fail and retry";
constexpr const char* kFirmwareUnknownText = "Unknow";
constexpr unsigned kStringFileEmpty = 9910;
constexpr unsigned kStringFileUnreadable = 9911;
constexpr unsigned kStringNoConfiguration = 9913;
constexpr unsigned kStringFileLeftAsItWas = 9914;
constexpr unsigned kStringNotAProject = 9941;
constexpr unsigned kStringTailLeftAsItWas = 9942;
constexpr unsigned kStringTailNoFileMade = 9943;
constexpr unsigned kStringNoFileMade = 9944;
constexpr unsigned kStringConfigurationIncomplete = 9945;
constexpr unsigned kStringFileIncomplete = 9946;
constexpr unsigned kStringReadNotChecked = 9948;
constexpr unsigned kStringConfigurationNotSaved = 9915;
constexpr unsigned kStringConfigurationTooLarge = 9917;
constexpr unsigned kStringFileNotCopied = 9925;
constexpr unsigned kStringModuleListRefused = 9926;
constexpr unsigned kStringConfigurationRead = 9928;
constexpr unsigned kStringOpenProjectNotRead = 9929;
constexpr unsigned kStringFirmwareChanged = 9933;
constexpr unsigned kStringFileTooLarge = 9936;
constexpr unsigned kStringCopyStopped = 9937;
// The question the save chooser asks before it replaces a file.
constexpr unsigned kStringReplaceFileQuestion = 9610;

// A log pane reached from a worker: each line is added on the UI thread.
class UiLogForward : public ILogLineSink {
public:
    UiLogForward(QObject* context, ILogLineSink* target) : context_(context), target_(target) {}
    void AddLogLine(const QString& text) override
    {
        if (target_)
            CToolWorker::PostTo(context_, [target = target_, text] { target->AddLogLine(text); });
    }

private:
    QObject* context_;
    ILogLineSink* target_;
};

// The device's result text; a status without one names its number.
QString statusText(int status)
{
    const QString text = status <= kLastStatusText ? GetDeviceResultText(status) : QString();
    return text.isEmpty() ? QString::fromLatin1(kUnknownStatus).arg(status) : text;
}

QByteArray localName(const QString& path)
{
    return QFile::encodeName(path);
}

// The same file by either name: the same device and inode, whatever links, hard links or spellings
// lead there; names that reach no file are compared as clean absolute paths.
bool sameFile(const QString& one, const QString& other)
{
    if (one.isEmpty() || other.isEmpty())
        return false;
    struct stat first {};
    struct stat second {};
    if (::stat(localName(one).constData(), &first) == 0 && ::stat(localName(other).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return QDir::cleanPath(QFileInfo(one).absoluteFilePath()) == QDir::cleanPath(QFileInfo(other).absoluteFilePath());
}

// The most a file to send may hold, by what it is.
qint64 sendLimit(TransferKind kind)
{
    return kind == TransferKind::Configuration ? kXMLMaxFileBytes : kMaxFirmwareFileBytes;
}

// Why the device information was not taken, and what was not sent for it.
QString notSentText(const QString& why, unsigned notSent)
{
    return why + QStringLiteral("\r\n") + LoadLangString(notSent);
}

} // namespace

// ---- UI side ----

bool CToolBaseDlg::SendConfiguration()
{
    return SendFile(TransferKind::Configuration);
}

bool CToolBaseDlg::SendFileForProcessing()
{
    return SendFile(TransferKind::ProcessFile);
}

bool CToolBaseDlg::ReadConfiguration()
{
    return SendFile(TransferKind::ReadConfiguration);
}

int CToolBaseDlg::RunProgressWindow(CToolProgressBarDlg& window, std::function<bool()> over)
{
    window.EndWhen(std::move(over));
    return window.RunUnlessEnded();
}

void CToolBaseDlg::WatchForStall(CToolProgressBarDlg& window) const
{
    // Each request waits for the controller at most the connection's time-out.
    window.NoticeStall(hooks_.timings.stallNotice, hooks_.connection.connectTimeout);
}

int CToolBaseDlg::ShowProgressWindow(ProgressMode mode)
{
    if (cancelAfterOperation_)
        return IDCANCEL; // the user has closed the dialog meanwhile: no further window
    CToolProgressBarDlg window(mode, this, hooks_.timings.progressWindowTick);
    WatchForStall(window);
    return RunProgressWindow(window, [this] { return noMoreWindows_ || !worker_.running(); });
}

int CToolBaseDlg::RunWorkerWithWindow(ProgressMode mode, std::function<void()> body, bool isSend)
{
    // The window takes values from the moment it exists, so none of the worker's is lost; it is
    // built while the worker gets going.
    CToolProgressBarDlg window(mode, this, hooks_.timings.progressWindowTick);
    workerHandle_ = connection_->handle();
    workerHoldsHandle_ = true;
    deviceIp_ = connection_->connectedAddress();
    noMoreWindows_ = false;
    uploadEnded_ = false;
    worker_.Start(std::move(body));
    WatchForStall(window);
    // The transfer's window ends with the transfer, also when it sent no last percent. A send's
    // last percent comes once the last data went out, before the controller has answered the
    // chunks that close the file: its window and Cancel stay until it has.
    if (isSend)
        window.StayAtFullUntilOver();
    const int result = RunProgressWindow(window, [this] { return uploadEnded_ || !worker_.running(); });
    if (result != IDOK) {
        StopWorker(); // Cancel: the worker stops at its next chunk or poll and is joined here
        return result;
    }
    // The window closes on the transfer's last percent, which comes just before the transfer
    // returns: its outcome decides which window follows. The worker hands its result line over
    // (or ends) right after it marks the transfer ended, which ends each wait for events here.
    while (!uploadEnded_ && worker_.running())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return result;
}

int CToolBaseDlg::RunTransfer()
{
    // A controller that holds this very file already is not asked about it on the connection: the
    // upload keeps it for now and ends, and the question waits with the connection closed.
    sendAgainAnswered_ = false;
    sameFileHeld_ = false;
    worker_.SetCompleteFileAnswer(kTransferAnswerKeep);
    windowReady_ = false;
    const bool isSend = kind_ != TransferKind::ReadConfiguration;
    const int result = RunWorkerWithWindow(
        ProgressMode::FileTransfer, [this] { DownloadConfigThread(); }, isSend);
    if (result != IDOK || !sameFileHeld_)
        return result;
    JoinWorker();
    connection_->Disconnect();
    // Over the dialog: no progress window is open meanwhile.
    const std::uint8_t answer = AskOverwriteSameFile();
    if (answer != kTransferAnswerOverwrite) {
        // Kept: nothing more goes to the controller, whose outcome would be of the file it held.
        transferDone_ = false;
        const QString kept =
            LoadLangString(kind_ == TransferKind::Configuration ? kStringConfigurationKept : kStringFileKept);
        Log(kept);
        HoldBox(kept, MB_OK | MB_ICONINFORMATION);
        return IDCANCEL;
    }
    if (!connection_->OnBnClickedButtonToolConnectdevice()) {
        transferDone_ = false;
        return IDCANCEL;
    }
    worker_.SetCompleteFileAnswer(kTransferAnswerOverwrite);
    sendAgainAnswered_ = true;
    windowReady_ = false;
    return RunWorkerWithWindow(
        ProgressMode::FileTransfer, [this] { DownloadConfigThread(); }, isSend);
}

bool CToolBaseDlg::SendFile(TransferKind kind)
{
    transferDone_ = true;
    reader_->ClearLayoutKnown();
    kind_ = kind;
    // Sent from a private copy of what was checked, made since the operation's start; read into
    // the chosen file's place (which the operation's start has let the read replace). What became
    // of the copy is told after the information fetch, as before.
    const bool sent = kind != TransferKind::ReadConfiguration;
    const QString path = sent ? copyToSend_.path : (filePage_ ? filePage_->ChosenPath() : QString());
    if (kind == TransferKind::Configuration) {
        QString failure;
        const FetchOutcome fetched = FetchInformationWithTicker(failure);
        if (fetched == FetchOutcome::Failed)
            HoldBox(notSentText(failure, kStringConfigurationNotSent), MB_OK | MB_ICONERROR);
        if (fetched != FetchOutcome::Loaded) {
            StopWorker(); // the copy is not needed
            return true;
        }
    }
    if (path.isEmpty()) {
        HoldFieldRefusal(LoadLangString(kStringNoFileChosen), FileField(), MB_OK | MB_ICONWARNING);
        return true;
    }
    std::unique_ptr<PrivateUpload> upload;
    if (!sent) {
        localPath_ = path;
    } else {
        upload = TakeStartedCopy(copyToSend_.upload, path);
        if (!upload)
            return true;
        if (kind == TransferKind::Configuration && !CheckProjectLayout(path, *copyToSend_.parsed))
            return false;
        localPath_ = upload->path();
    }
    const int result = RunTransfer();
    RemoveSentCopy(std::move(upload));
    transferRunning_ = true;
    if (result == IDOK && sent && transferDone_) {
        pageTaken_ = true; // the file went out whole
        windowReady_ = true;
        if (ShowProgressWindow(ProgressMode::Initialization) != IDOK)
            StopWorker();
    } else if (sent) {
        windowReady_ = true;
    }
    return true;
}

void CToolBaseDlg::StartCopyToSend()
{
    if (commandId_ != kCmdSendConfiguration && commandId_ != kCmdSendFileForProcessing)
        return;
    copyToSend_.path = filePage_ ? filePage_->ChosenPath() : QString();
    if (copyToSend_.path.isEmpty())
        return; // said after the information fetch
    const TransferKind kind =
        commandId_ == kCmdSendConfiguration ? TransferKind::Configuration : TransferKind::ProcessFile;
    if (kind == TransferKind::Configuration)
        copyToSend_.parsed = std::make_unique<ParsedCopy>();
    copyPercentsShown_ = false; // only the copy's own window shows them, once it is waited for
    StartCopy(copyToSend_.path, sendLimit(kind), copyToSend_.upload, copyToSend_.parsed.get());
}

void CToolBaseDlg::DropCopyToSend()
{
    if (!copyToSend_.path.isEmpty())
        StopWorker(); // a copy the send did not take, maybe still running
    copyToSend_ = {};
    copyPercentsShown_ = true;
}

void CToolBaseDlg::StartInformationFetch(int handle, DeviceInfoFetchResult& fetch, int* loaded)
{
    fetchWorker_.Start([this, handle, &fetch, loaded] {
        UiLogForward log(this, log_);
        fetch = FetchDeviceInfoFile(handle, &log);
        StopTicker(); // when one runs
        // Read where it was fetched, while the window closes.
        if (loaded && fetch.result == 0)
            *loaded = reader_->LoadDeviceInfoFile(nullptr, fetch.path);
    });
}

DeviceInfoFetchResult CToolBaseDlg::FetchInformationOnWorker(int handle)
{
    DeviceInfoFetchResult fetch;
    WaitCursor wait;
    StartInformationFetch(handle, fetch);
    fetchWorker_.Join();
    return fetch;
}

CToolBaseDlg::FetchOutcome CToolBaseDlg::FetchInformationWithTicker(QString& failure)
{
    // As in RunWorkerWithWindow: the window is built while the fetch gets going.
    CToolProgressBarDlg window(ProgressMode::FileTransfer, this, hooks_.timings.progressWindowTick);
    tickerRun_ = true;
    DeviceInfoFetchResult fetch;
    int loaded = kE_FAIL;
    StartInformationFetch(connection_->handle(), fetch, &loaded);
    tickerWorker_.Start([this] { RunTicker(); });
    const bool windowCancelled =
        RunProgressWindow(window, [this] { return !fetchWorker_.running() && !tickerWorker_.running(); }) != IDOK;
    if (windowCancelled) {
        StopTicker();
        fetchWorker_.RequestCancel();
    }
    fetchWorker_.Join();
    tickerWorker_.Join();
    // A fetch the user stopped is no failure to report.
    if (windowCancelled || fetchWorker_.cancelled() || fetch.result == VORNA_RESULT_CANCELLED)
        return FetchOutcome::Cancelled;
    if (fetch.result != 0) {
        failure = fetch.text;
        return FetchOutcome::Failed;
    }
    if (hooks_.timings.afterFetch.count() > 0)
        QThread::msleep(static_cast<unsigned long>(hooks_.timings.afterFetch.count()));
    if (loaded == kS_OK)
        return FetchOutcome::Loaded;
    failure = reader_->FailureText();
    return FetchOutcome::Failed;
}

std::unique_ptr<PrivateUpload> CToolBaseDlg::TakeFileToSend(const QString& path, qint64 maxBytes,
                                                            const QString& shownPath)
{
    std::unique_ptr<PrivateUpload> upload;
    StartCopy(path, maxBytes, upload);
    return TakeStartedCopy(upload, shownPath);
}

void CToolBaseDlg::StartCopy(const QString& path, qint64 maxBytes, std::unique_ptr<PrivateUpload>& upload,
                             ParsedCopy* parsed)
{
    worker_.Start([this, path, maxBytes, &upload, parsed] {
        // The library opens what it sends by name again, and the controller would report on a file
        // it never got when it skips an empty one: it gets only the copy of what the safe open read.
        upload = std::make_unique<PrivateUpload>(path, maxBytes);
        if (!upload->opened())
            return;
        upload->Copy(CToolWorker::CurrentCancelFlag(), [this](int percent) {
            // Only the copy's own window shows how far it is, never a window of other work.
            if (copyPercentsShown_)
                SendProgressMessage(TransferProgressValue(kTransferStateMore, static_cast<quint8>(percent)));
        });
        // Parsed here too, while the UI thread waits on the controller.
        if (parsed && upload->outcome() == PrivateUpload::Outcome::Ready)
            parsed->Load(upload->path());
    });
}

std::unique_ptr<PrivateUpload> CToolBaseDlg::TakeStartedCopy(std::unique_ptr<PrivateUpload>& started,
                                                             const QString& shownPath)
{
    FinishCopy();
    std::unique_ptr<PrivateUpload> upload = std::move(started);
    const QString shown = QDir::toNativeSeparators(shownPath);
    QString text;
    // The file itself refused: the keys go back to its field. A copy that failed is the program's.
    QWidget* refusedField = FileField();
    // None when the worker's body failed before it made one (its trace says why).
    switch (upload ? upload->outcome() : PrivateUpload::Outcome::NotCopied) {
    case PrivateUpload::Outcome::Ready:
        return upload;
    case PrivateUpload::Outcome::Stopped:
        Log(LoadLangString(kStringCopyStopped).arg(shown)); // the user's own stop: no box
        return nullptr;
    case PrivateUpload::Outcome::Unreadable:
        text = LoadLangString(kStringFileUnreadable).arg(shown);
        break;
    case PrivateUpload::Outcome::Empty:
        text = LoadLangString(kStringFileEmpty).arg(shown);
        break;
    case PrivateUpload::Outcome::TooLarge:
        text = LoadLangString(kStringFileTooLarge).arg(shown, DataSizeText(upload->maxBytes()));
        break;
    case PrivateUpload::Outcome::NotCopied:
        text = LoadLangString(kStringFileNotCopied).arg(shown);
        refusedField = nullptr;
        break;
    }
    if (upload && !upload->reason().isEmpty())
        text += u'\n' + upload->reason();
    Log(text);
    HoldFieldRefusal(text, refusedField, MB_OK | MB_ICONERROR);
    return nullptr;
}

bool CToolBaseDlg::WaitForWorker(std::chrono::milliseconds limit)
{
    WaitCursor wait;
    QTimer wake; // ends the wait for events at the limit
    wake.setSingleShot(true);
    wake.start(limit);
    const PollDeadline deadline(limit);
    while (worker_.running() && !deadline.Passed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !worker_.running();
}

void CToolBaseDlg::FinishCopy()
{
    copyPercentsShown_ = true;
    // Most copies are over in a moment: a window then would only flash by (and cost more than the
    // copy), so it appears only once the copy has lasted long enough to be seen.
    if (!worker_.running() || WaitForWorker(hooks_.timings.copyWindowDelay)) {
        worker_.Join();
        return;
    }
    // A large file takes a while: the window shows how far the copy is and its Cancel stops it. It
    // ends with the copy, which sends no last percent.
    CToolProgressBarDlg window(ProgressMode::FileTransfer, this, hooks_.timings.progressWindowTick);
    if (RunProgressWindow(window, [this] { return !worker_.running(); }) == IDOK)
        worker_.Join();
    else
        StopWorker();
}

// Once its transfer has ended the copy is not needed. Removing it is the file system's work, longer
// for a larger file: the idle fetch worker does it while the next window shows, and the operation's
// end waits for it.
void CToolBaseDlg::RemoveSentCopy(std::unique_ptr<PrivateUpload> copy)
{
    if (!copy)
        return;
    fetchWorker_.Start([held = std::shared_ptr<PrivateUpload>(std::move(copy))]() mutable { held.reset(); });
}

bool CToolBaseDlg::MayReadInto(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The window would keep its project, and its next save would write over what was read.
    if (sameFile(path, hooks_.openProjectPath)) {
        const QString text = LoadLangString(kStringOpenProjectNotRead).arg(shown);
        Log(text);
        ShowFieldRefusal(text, FileField(), MB_OK | MB_ICONWARNING);
        return false;
    }
    const QFileInfo target(path);
    if (filePage_->IsPathApproved() || !(target.exists() || target.isSymLink()))
        return true;
    // A typed name gets the question the chooser asks of a chosen one; No keeps the file.
    return ShowMessageBox(FormatLangString(kStringReplaceFileQuestion, shown),
                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

bool CToolBaseDlg::CheckProjectLayout(const QString& projectPath, ParsedCopy& parsed)
{
    IXMLElement* root = parsed.root();
    if (!root) {
        // Reported and closed rather than leaving the connection open behind a silent stop.
        pendingMessage_ = QString::fromLatin1(kProjectUnreadable).arg(projectPath);
        CommonEnd();
        return false;
    }
    connection_->Disconnect();
    IXMLElement* product = root->FindChild(QString::fromLatin1(kProductElement));
    reader_->ReadProjectSlotLayout(product ? product->FindChild(QString::fromLatin1(kDeviceConfigurationElement))
                                           : nullptr);
    parsed.Release();
    const bool differ = reader_->CompareLayouts();
    if (differ && reader_->IsLayoutKnown() && !hooks_.confirmLayout(reader_->ComparedLayout())) {
        reader_->ClearLayoutKnown();
        return false;
    }
    if (!connection_->OnBnClickedButtonToolConnectdevice()) {
        connection_->Disconnect();
        return false;
    }
    reader_->ClearLayoutKnown();
    return true;
}

bool CToolBaseDlg::UpdateModuleFirmware()
{
    if (!firmware_)
        return true;
    // A controller whose modules are not known, because the fetch failed or its list was refused,
    // is flashed nothing.
    const DeviceInfoFetchResult fetch = FetchInformationOnWorker(connection_->handle());
    if (fetch.result == VORNA_RESULT_CANCELLED)
        return true;
    if (fetch.result != 0) {
        HoldBox(notSentText(fetch.boxText, kStringFirmwareNotSent), MB_OK | MB_ICONERROR);
        return true;
    }
    if (const QString refusal = firmware_->FillControllerModules(fetch.path); !refusal.isEmpty()) {
        HoldBox(notSentText(refusal, kStringFirmwareNotSent), MB_OK | MB_ICONWARNING);
        return true;
    }
    // Checked before the connect too: a refusal now comes from a field changed during it.
    if (!HasFirmwareChoiceOrRefuse(true))
        return true;
    builtInFirmware_ = firmware_->IsCurrentFormat();
    // The user's file: what every word about the file to send names.
    const QString chosenPath = firmware_->itemText(kEditFilePath);
    QList<int> modules;
    QString path;
    // The assembled file lives in a folder of its own for the operation, and goes with it.
    std::unique_ptr<PrivateFolder> assembled;
    if (builtInFirmware_) {
        WaitCursor wait;
        QString error;
        assembled = MakePrivateWorkFolder(kAssembledFirmwareFolder, error);
        if (assembled)
            path = firmware_->BuildChosenFirmware(*assembled);
        if (path.isEmpty()) {
            const QString why = assembled ? LoadLangString(kStringFirmwareNotAssembled) : error;
            HoldBox(notSentText(why, kStringFirmwareNotSent), MB_OK | MB_ICONERROR);
            return true;
        }
        for (int i = 0; i < static_cast<int>(firmware_->records().size()); ++i)
            modules.append(i);
    } else {
        path = chosenPath;
        modules = firmware_->ChosenModules();
    }
    std::unique_ptr<PrivateUpload> upload = TakeFileToSend(path, sendLimit(TransferKind::Firmware), chosenPath);
    if (!upload)
        return true;
    assembled.reset(); // the copy is what is sent
    if (!firmware_->IsCurrentFormat() && !firmware_->ListsTheLoadedModules(upload->path())) {
        HoldFieldRefusal(LoadLangString(kStringFirmwareChanged).arg(path), FileField(), MB_OK | MB_ICONERROR);
        return true;
    }
    modules = modules.mid(0, kMaxUpgradeModules);
    QByteArray items(modules.size() * static_cast<int>(kModuleNumberSize), '\0');
    for (int i = 0; i < modules.size(); ++i)
        qToLittleEndian<std::int32_t>(modules[i], items.data() + i * kModuleNumberSize);
    std::uint16_t result = 0;
    const int upgrade = CallDevice([&](int handle) {
        return VORNA_UpgradeModelInfo(handle, static_cast<std::uint16_t>(modules.size()),
                                      reinterpret_cast<const std::uint8_t*>(items.constData()), &result);
    });
    if (upgrade == 0 && result != 0) {
        // The controller's status word: it refused the list, so no firmware goes to it.
        const QString text = LoadLangString(kStringModuleListRefused)
                                 .arg(LoadLangString(kStringLabelUpgradeModel), QString::number(result));
        Log(text);
        HoldBox(text, MB_OK | MB_ICONERROR);
        return true;
    }
    Report(kStringLabelUpgradeModel, upgrade, upgrade != 0);
    if (upgrade != 0)
        return true;

    kind_ = TransferKind::Firmware;
    localPath_ = upload->path();
    const int sent = RunTransfer();
    RemoveSentCopy(std::move(upload));
    transferRunning_ = true;
    pageTaken_ = transferDone_ && sent == IDOK; // the firmware went out whole
    if (transferDone_ && sent == IDOK) {
        bool go = true;
        if (builtInFirmware_) {
            windowReady_ = true;
            go = ShowProgressWindow(ProgressMode::Uncompressing) == IDOK;
        }
        if (go) {
            windowReady_ = true;
            go = ShowProgressWindow(builtInFirmware_ ? ProgressMode::Upgrading
                                                     : ProgressMode::InitializationClosable) == IDOK;
        }
        if (!go)
            StopWorker();
    } else {
        windowReady_ = true;
    }
    return true;
}

bool CToolBaseDlg::HasFirmwareChoiceOrRefuse(bool held)
{
    QString text;
    QWidget* field = nullptr;
    unsigned icon = MB_ICONWARNING;
    // A file of the current format is sent as assembled from the modules loaded, whatever the field holds now.
    if (!firmware_->IsCurrentFormat() && firmware_->itemText(kEditFilePath).isEmpty()) {
        text = LoadLangString(kStringNoFileChosen);
        field = FileField();
    } else if (firmware_->ChosenModules().isEmpty()) {
        // Nothing ticked is said as such, of a file whose ticked modules are assembled too.
        text = LoadLangString(kStringNoModuleChosen) + QStringLiteral(" return fail.");
        field = firmware_->control(kListFirmwareModules);
        icon = MB_ICONERROR;
    } else {
        return true;
    }
    if (held)
        HoldFieldRefusal(text, field, MB_OK | icon);
    else
        ShowFieldRefusal(text, field, MB_OK | icon);
    return false;
}

// ---- worker side ----

void CToolBaseDlg::WorkerLog(const QString& text)
{
    CToolWorker::PostTo(this, [this, text] { Log(text); });
}

void CToolBaseDlg::WorkerBox(const QString& text)
{
    CToolWorker::PostTo(this, [this, text] { HoldBox(text, MB_OK); });
}

void CToolBaseDlg::Complete()
{
    quint8 record[kTransferStatusLength] = {kTransferStateLast, kLastPercent};
    TransferStatusCallback(record, kTransferStatusLength);
}

void CToolBaseDlg::CompleteLastStage()
{
    noMoreWindows_ = true; // the dialog opens no window after the one this completes
    PostCompletion();
}

// For a window no other follows before the worker is joined: its 100 needs no wait, as no later
// window can take it (the join delivers it when the window has ended already).
void CToolBaseDlg::PostCompletion()
{
    PostProgressMessage(TransferProgressValue(kTransferStateLast, kLastPercent));
}

void CToolBaseDlg::SendNextProgress(int& stage, int& percent)
{
    PostProgressMessage(static_cast<quint32>(stage) * kStageUnit + static_cast<quint32>(percent));
    if (++percent > kPercentLimit) {
        percent = 0;
        ++stage;
    }
}

void CToolBaseDlg::RunTicker()
{
    int stage = 1;
    int percent = 0;
    while (tickerRun_ && !tickerWorker_.cancelled()) {
        SendNextProgress(stage, percent);
        CToolWorker::Sleep(std::max(hooks_.timings.tick, kShortestTickerStep));
    }
    PostCompletion(); // the fetch's window: both workers are joined before the next one
}

// The flag ends the ticker's loop also when it has not started yet; the stop ends its wait at once.
void CToolBaseDlg::StopTicker()
{
    tickerRun_ = false;
    tickerWorker_.RequestCancel();
}

bool CToolBaseDlg::WaitForNextWindow()
{
    while (!windowReady_ && !noMoreWindows_)
        if (!CToolWorker::Sleep(hooks_.timings.readyCheck))
            return false;
    if (!CToolWorker::Sleep(hooks_.timings.afterReady))
        return false;
    windowReady_ = false;
    return true;
}

std::chrono::milliseconds CToolBaseDlg::SwitchTimeout() const
{
    if (hooks_.timings.switchTimeout)
        return *hooks_.timings.switchTimeout;
    return std::chrono::seconds(std::max(model_.SwitchTimeout, 0));
}

void CToolBaseDlg::DownloadConfigThread()
{
    if (commandId_ == kCmdLogSettings) {
        LogSettingsThread();
        return;
    }
    switch (kind_) {
    case TransferKind::Firmware:
    case TransferKind::Configuration:
    case TransferKind::ProcessFile:
        TransferThread();
        return;
    case TransferKind::ReadConfiguration:
        ReadConfigurationThread();
        return;
    }
    const QString text = ResultText(kStringLabelWorker, 0);
    WorkerLog(text);
    WorkerBox(text);
    Complete();
}

void CToolBaseDlg::ReadConfigurationThread()
{
    // What the program sends it reads back: a configuration up to the limit of the send.
    PrivateDownload download(localPath_, kXMLMaxFileBytes);
    const QString target = QDir::toNativeSeparators(localPath_);
    int result = 0;
    if (!download.path().isEmpty()) {
        result = VORNA_DownloadFileBounded(workerHandle_, localName(download.path()).constData(), "",
                                           static_cast<std::uint8_t>(kind_),
                                           static_cast<std::uint32_t>(download.maxBytes()), DeviceTransferProgress);
        WorkerLog(ResultText(kStringLabelDownload, result));
    }
    // Opened as a project (as every open, on the UI thread) before it may take the file's place.
    ProjectReadCheck check;
    const auto opensAsProject = [this, &check](const QString& path) {
        CToolWorker::RunOn(this, [&check, &path] { check = ProjectReadCheck::Of(path); });
        return check.verdict == ProjectReadCheck::Verdict::Loads;
    };
    // "Left as it was" only where there was a file.
    const QString untouched =
        LoadLangString(download.targetExisted() ? kStringTailLeftAsItWas : kStringTailNoFileMade).arg(target);
    QString box;
    switch (download.Finish(result, opensAsProject)) {
    case PrivateDownload::Outcome::Replaced:
        pageTaken_ = true;
        box = LoadLangString(kStringConfigurationRead).arg(target);
        if (!download.notice().isEmpty())
            box += u'\n' + download.notice();
        break;
    case PrivateDownload::Outcome::Empty:
        box = LoadLangString(kStringNoConfiguration).arg(untouched);
        break;
    case PrivateDownload::Outcome::Refused:
        box = LoadLangString(check.verdict == ProjectReadCheck::Verdict::NotChecked ? kStringReadNotChecked
                                                                                    : kStringNotAProject)
                  .arg(untouched);
        if (!check.reason.isEmpty())
            box += u'\n' + check.reason;
        break;
    case PrivateDownload::Outcome::NotFinished: {
        if (result == VORNA_RESULT_FILE_TOO_LARGE) {
            box = LoadLangString(kStringConfigurationTooLarge).arg(untouched, DataSizeText(download.maxBytes()));
            break;
        }
        const QString kept =
            LoadLangString(download.targetExisted() ? kStringFileLeftAsItWas : kStringNoFileMade).arg(target);
        WorkerLog(kept);
        if (!worker_.cancelled())
            WorkerBox(ResultText(kStringLabelDownload, result) + QStringLiteral("\r\n") + kept);
        Complete();
        return;
    }
    case PrivateDownload::Outcome::NotRegular:
        box = FormatLangString(kStringNotRegularTarget, target);
        break;
    case PrivateDownload::Outcome::NotSaved:
        box = LoadLangString(kStringConfigurationNotSaved).arg(untouched);
        if (!download.refusal().isEmpty())
            box += u'\n' + download.refusal();
        break;
    }
    WorkerLog(box);
    WorkerBox(box);
    Complete();
}

int CToolBaseDlg::PollDeviceStatus(std::uint8_t& status, bool timeoutIsUpdate, bool& timedOut)
{
    int stage = 1;
    int percent = 0;
    const PollDeadline deadline(hooks_.timings.statusPollLimit);
    while (status < kStatusDone) {
        if (deadline.Passed())
            return kResultLimitReached;
        const int result = hooks_.checkDeviceStatus(workerHandle_, kStatusRequest, &status);
        if (result == VORNA_RESULT_TIMEOUT && timeoutIsUpdate) {
            timedOut = true;
            return 0;
        }
        if (result != 0)
            return result;
        if (transferRunning_)
            SendNextProgress(stage, percent);
        if (status < kStatusDone && !CToolWorker::Sleep(deadline.PauseBeforeNext(hooks_.timings.statusPoll)))
            return VORNA_RESULT_CANCELLED;
    }
    return 0;
}

QString CToolBaseDlg::StatusReport(std::uint8_t status, const QString& firmwareText)
{
    switch (kind_) {
    case TransferKind::Firmware:
        if (builtInFirmware_ && status == kStatusDone)
            return firmwareText;
        return QString::fromLatin1(kFirmwareUpdate).arg(statusText(status));
    case TransferKind::Configuration:
        if (status > kLastStatusText)
            return QString::fromLatin1(kExportFail).arg(status);
        return QString::fromLatin1(status == kStatusUnsupported ? kExportUpgrade : kExportDone).arg(statusText(status));
    default:
        return QString::fromLatin1(kProcessStatus).arg(statusText(status));
    }
}

void CToolBaseDlg::TransferThread()
{
    // Its size as the send reads it: the private copy may be gone by the time a failure is told.
    sendSize_ = QFileInfo(localPath_).size();
    const int upload = VORNA_UploadFile_ulTEK_Ex(workerHandle_, localName(localPath_).constData(), "",
                                                 static_cast<std::uint8_t>(kind_), DeviceTransferProgress);
    if (upload == 0 && worker_.metCompleteFile() && !sendAgainAnswered_) {
        // Kept for now: the dialog asks whether to send it again once the connection is closed.
        sameFileHeld_ = true;
        transferDone_ = false;
        uploadEnded_ = true;
        Complete();
        return;
    }
    transferDone_ = upload == 0;
    uploadEnded_ = true;
    const QString uploadText = ResultText(kStringLabelUpload, upload);
    WorkerLog(uploadText);
    if (upload != 0) {
        // Stopped by the user too: what went out before the stop stays on the controller, the
        // whole file once the controller has answered its last data.
        const QString held = worker_.allDataAnswered() ? SentWholeText(worker_.cancelled()) : IncompleteSendText();
        if (!held.isEmpty())
            WorkerLog(held);
        // A stop of the user's own needs no box, unless the controller was left holding some of the file.
        if (!worker_.cancelled() || !held.isEmpty())
            WorkerBox(held.isEmpty() ? uploadText : uploadText + QStringLiteral("\r\n") + held);
        Complete();
        Complete();
        return;
    }
    if (!WaitForNextWindow()) {
        ReportStoppedAfterSend(LoadLangString(kStringLabelStatus));
        return;
    }

    QString firmwareText;
    std::uint8_t status = 0;
    int result = 0;
    configErrors_.clear();
    updateFailure_.clear();
    bootStep_.clear();
    bool timedOut = false;
    if (kind_ == TransferKind::Firmware && builtInFirmware_) {
        SendProgressMessage(0);
        result = PollDeviceStatus(status, true, timedOut);
        if (result == 0 && (status == kStatusDone || timedOut)) {
            windowReady_ = false;
            Complete();
            if (!WaitForNextWindow()) {
                ReportStoppedAfterSend(LoadLangString(kStringLabelStatus));
                return;
            }
            result = UpdateFirmware(firmwareText);
            status = kStatusDone;
        }
    } else {
        result = PollDeviceStatus(status, false, timedOut);
    }
    if (worker_.cancelled()) {
        noMoreWindows_ = true;
        ReportStoppedAfterSend(bootStep_.isEmpty() ? LoadLangString(kStringLabelStatus) : bootStep_);
        return;
    }
    CToolWorker::Sleep(hooks_.timings.beforeReport);
    if (result != 0) {
        CompleteLastStage();
        const QString text = updateFailure_.isEmpty() ? ResultText(kStringLabelStatus, result) : updateFailure_;
        const QString held = SentWholeText(false);
        WorkerLog(text);
        WorkerLog(held);
        WorkerBox(text + QStringLiteral("\r\n") + held);
        return;
    }
    const QString text = StatusReport(status, firmwareText);
    if (kind_ == TransferKind::Configuration && status <= kLastStatusText) {
        AnnounceStage(LoadLangString(kStringReadingConfigErrors));
        if (!ReadConfigErrors()) {
            // Stopped while the list was read: the controller's outcome, and that the list is not whole.
            CompleteLastStage();
            ReportStopped(QString::fromLatin1(kConfigErrorsCaption));
            const QString notRead = LoadLangString(kStringConfigErrorsNotRead);
            const QString held = SentWholeText(true);
            WorkerLog(text);
            WorkerLog(held);
            WorkerLog(notRead);
            WorkerBox(text + QStringLiteral("\r\n") + held + QStringLiteral("\r\n") + notRead);
            ShowConfigErrors();
            return;
        }
    }
    CompleteLastStage();
    WorkerLog(text);
    WorkerBox(text);
    ShowConfigErrors();
}

QString CToolBaseDlg::IncompleteSendText() const
{
    // The controller writes each chunk where it belongs as it comes: once one has gone out, the
    // file it holds is neither the one before nor the one sent.
    std::uint64_t sent = 0;
    if (VORNA_GetUploadedBytes(workerHandle_, &sent) != 0 || sent == 0)
        return {};
    const unsigned text = kind_ == TransferKind::Configuration ? kStringConfigurationIncomplete : kStringFileIncomplete;
    return FormatLangString(text, QString::number(sent), QString::number(sendSize_));
}

void CToolBaseDlg::ReportStopped(unsigned caption)
{
    ReportStopped(LoadLangString(caption));
}

void CToolBaseDlg::ReportStopped(const QString& caption)
{
    WorkerLog(ResultText(caption, VORNA_RESULT_CANCELLED));
}

void CToolBaseDlg::ReportStoppedAfterSend(const QString& caption)
{
    ReportStopped(caption);
    const QString text = SentWholeText(true);
    WorkerLog(text);
    WorkerBox(text);
}

QString CToolBaseDlg::SentWholeText(bool cancelled) const
{
    switch (kind_) {
    case TransferKind::Configuration:
        return LoadLangString(cancelled ? kStringConfigurationSentWhole : kStringConfigurationHeldAfterFailure);
    case TransferKind::Firmware:
        return LoadLangString(cancelled ? kStringFirmwareSentWhole : kStringFirmwareHeldAfterFailure);
    default:
        return LoadLangString(cancelled ? kStringFileSentWhole : kStringFileHeldAfterFailure);
    }
}

bool CToolBaseDlg::ReadConfigErrors()
{
    ConfigErrorList errors{};
    const int result = VORNA_GetConfigErrors(workerHandle_, &errors);
    const bool stopped = result == VORNA_RESULT_CANCELLED || worker_.cancelled();
    if (result != 0) {
        if (!stopped)
            WorkerBox(ResultText(QString::fromLatin1(kConfigErrorsCaption), result));
        return !stopped;
    }
    std::vector<std::pair<std::uint16_t, std::uint32_t>> entries;
    for (int i = 0; i < std::min<int>(errors.count, VORNA_LIST_LIMIT); ++i)
        entries.emplace_back(qFromLittleEndian<std::uint16_t>(errors.entries[i]),
                             qFromLittleEndian<std::uint32_t>(errors.entries[i] + kConfigErrorCodeOffset));
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [slot, code] : entries) {
        // Every entry names its slot, also those the device's texts leave blank.
        const QString module = FormatErrorSlot(slot);
        configErrors_.emplace_back(module.isEmpty() ? QString::fromLatin1(kModuleSlot).arg(slot) : module, code);
    }
    return !stopped;
}

void CToolBaseDlg::ShowConfigErrors()
{
    if (configErrors_.empty())
        return;
    for (const auto& [module, code] : configErrors_)
        WorkerLog(QString::fromLatin1(kConfigErrorLine).arg(module, QString::number(code)));
    // A list that scrolls: a full rack's errors would not fit a box on the screen.
    CToolWorker::PostTo(this, [this, errors = configErrors_] {
        heldResults_.push_back([this, errors] {
            QWidget* over = QApplication::activeModalWidget();
            CConfigErrorsDlg list(QString::fromLatin1(kConfigErrorBox), errors, over ? over : this);
            list.exec();
        });
    });
}

int CToolBaseDlg::ConnectToBootLoader()
{
    const ToolTimings& timings = hooks_.timings;
    const int port = hooks_.bootLoaderPort.value_or(hooks_.connection.port);
    int result = 0;
    for (int attempt = 1;; ++attempt) {
        std::int32_t handle = 0;
        int socketError = 0;
        WorkerLog(CDeviceConnection::ConnectingText(deviceIp_));
        // The worker's stop ends the wait: a boot loader that never answers holds up no Cancel.
        result = CDeviceConnection::Open(deviceIp_, port, timings.bootConnectTimeout, handle, socketError);
        if (result == 0) {
            workerHandle_ = handle;
            // A stop that came just as the connect succeeded: the handle is closed with the dialog's.
            return worker_.cancelled() ? VORNA_RESULT_CANCELLED : 0;
        }
        if (result == VORNA_RESULT_CANCELLED || !CToolWorker::Sleep(timings.reconnectWait))
            return VORNA_RESULT_CANCELLED;
        WorkerLog(QString::fromLatin1(kReconnectLine));
        if (attempt >= timings.bootConnectAttempts) {
            if (socketError != 0)
                updateFailure_ = CDeviceConnection::ConnectResultText(result, socketError, port);
            return result;
        }
    }
}

// The switch to the boot loader takes a while with nothing to show: the window and the log say
// what is waited for, so that the update does not look hung at 0%.
void CToolBaseDlg::AnnounceBootLoaderWait()
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(SwitchTimeout()).count();
    if (seconds > 0)
        AnnounceStage(FormatLangString(kStringBootLoaderWait, static_cast<qint64>(seconds)));
}

void CToolBaseDlg::AnnounceStage(const QString& text)
{
    WorkerLog(text);
    CToolWorker::RunOn(this, [&text] {
        if (CToolProgressBarDlg* window = CProgressSink::Instance().window())
            window->ShowStatusText(text);
    });
}

int CToolBaseDlg::UpdateFirmware(QString& resultText)
{
    if (workerHandle_ != 0) {
        VORNA_Disconnect(workerHandle_);
        workerHandle_ = 0;
    }
    resultText.clear();
    auto report = [&resultText](const char* text) {
        resultText = QString::fromLatin1(kFirmwareUpdate).arg(QLatin1String(text));
    };
    for (int round = 0; round < hooks_.timings.maxBootRounds; ++round) {
        AnnounceBootLoaderWait();
        bootStep_ = LoadLangString(kStringBootLoaderSwitchStep);
        if (!CToolWorker::Sleep(SwitchTimeout()))
            return VORNA_RESULT_CANCELLED;
        bootStep_ = LoadLangString(kStringLabelConnect);
        if (const int connected = ConnectToBootLoader(); connected != 0)
            return connected;
        bootStep_ = QString::fromLatin1(kRegisterBootLoaderCaption);
        if (const int registered = VORNA_RegisterToBootLoader(workerHandle_); registered != 0)
            return registered;
        bootStep_ = QString::fromLatin1(kFirmwareProgressCaption);
        std::uint8_t record[VORNA_PUSHED_PAYLOAD_SIZE] = {};
        if (const int read = VORNA_GetFwUpgradePpercentage(workerHandle_, record); read != 0)
            return read;
        const auto roundStart = std::chrono::steady_clock::now();
        while (record[1] == kFwRunning) {
            if (worker_.cancelled())
                return VORNA_RESULT_CANCELLED;
            if (std::chrono::steady_clock::now() - roundStart >= hooks_.timings.firmwareProgressLimit) {
                updateFailure_ = ResultText(QString::fromLatin1(kFirmwareProgressCaption), kResultLimitReached);
                return kResultLimitReached;
            }
            quint8 progress[kTransferStatusLength] = {kTransferStateLast,
                                                      static_cast<quint8>(std::min<int>(record[0], kPercentLimit))};
            TransferStatusCallback(progress, kTransferStatusLength);
            if (const int read = VORNA_GetFwUpgradePpercentage(workerHandle_, record); read != 0)
                return read;
        }
        switch (record[1]) {
        case kFwDone:
            Complete();
            report(kFirmwareDoneText);
            return 0;
        case kFwFailed:
            report(kFirmwareFailText);
            return 0;
        case kFwReboot:
        case kFwRetry: {
            report(record[1] == kFwReboot ? kFirmwareRebootText : kFirmwareRetryText);
            const int closed = VORNA_Disconnect(workerHandle_);
            workerHandle_ = 0;
            if (record[1] == kFwRetry)
                SendProgressRetryNotice(1);
            WorkerLog(resultText);
            if (closed != 0)
                return closed;
            break;
        }
        default:
            report(kFirmwareUnknownText);
            return 0;
        }
    }
    // The device kept rebooting or retrying: stop after the last round rather than poll forever.
    return kResultLimitReached;
}
