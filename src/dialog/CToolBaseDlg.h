#pragma once
// The one modal dialog through which every on-line operation on a controller runs: the user picks
// or searches a device, and OK runs the operation of the menu command once (connect and log in,
// the device calls, each reported in the log pane and, where the user asked for it, in a box, then
// the connection closed). Long transfers run on a worker thread while a progress window is shown;
// the worker is stopped and joined before the connection closes and before the dialog goes away.
// While an operation runs, no button starts another one, and Cancel only stops the operation (the
// dialog closes once it has ended). Enter on a button presses it, as Space does; Enter typed in a
// field never runs the operation. Tab walks the controls as they stand on screen, the page's
// before OK and Cancel. Escape and the window's close ask first when the page holds values the
// user put there that no run of the operation has taken: Yes runs it and closes once they reached
// the controller, No closes, Cancel stays; No is its default, as of every question whose Yes
// starts an operation on the controller.

#include "CDeviceConnection.h"
#include "CDialogBase.h"
#include "CToolWorker.h"
#include "DeviceInfoFetch.h"
#include "LogSettingsBlocks.h"
#include "SlotConfigEntry.h"
#include "ToolTimings.h"

#include "VORNA.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CCalibrationDlg;
class CDataCenter;
class CMessageDlg;
class ParsedCopy;
class CDeviceInfoReader;
class CFwrUpdateDlg;
class CGetDeviceInfoDlg;
class CModifyPasswordDlg;
class CTimeSyncDlg;
class CUpdateDlg;
class COperationPanel;
class PrivateUpload;
class CToolProgressBarDlg;
class ILogLineSink;
enum class ProgressMode;

// What the dialog asks of the program around it; each has a default.
struct ToolDialogHooks {
    // The question before a configuration is sent; true for Yes.
    std::function<bool()> confirmSend;
    // The slot comparison when the device's modules differ from the project's (every slot of
    // either side, ComparedSlotLayouts); true for OK.
    std::function<bool(const std::vector<SlotConfigEntry>&)> confirmLayout;
    // The main frame's last device address, shown when the dialog opens.
    QString lastDeviceAddress;
    // The file of the project open in the main window (empty: none): a read never replaces it.
    QString openProjectPath;
    DeviceConnectionOptions connection;
    // The boot loader's port; none: the connection's.
    std::optional<int> bootLoaderPort;
    ToolTimings timings;
    // The worker's status request (VORNA_CheckDeviceStatus). The library sets time-outs per
    // connection only, so a test sends the request it leaves unanswered on a connection of its own.
    std::function<std::int32_t(std::int32_t handle, std::uint8_t request, std::uint8_t* status)> checkDeviceStatus;
};

// The file selector of the worker's transfer.
enum class TransferKind : std::uint8_t { Firmware = 0, ReadConfiguration = 1, Configuration = 5, ProcessFile = 6 };

class CToolBaseDlg : public CDialogBase {
    Q_OBJECT
public:
    CToolBaseDlg(CDataCenter& model, ILogLineSink* log, int commandId, const QString& extraText,
                 ToolDialogHooks hooks = {}, QWidget* parent = nullptr);
    ~CToolBaseDlg() override;

    int commandId() const { return commandId_; }
    // The operation of the command, once (OK); the read-settings button runs it with the flag set.
    // Nothing while an operation runs.
    void RunToolFunction();
    void OnReadSettings();
    // The get-information button (40018 and 40038): fetch the information file into the page.
    void OnBnClickedButtonGet();
    bool operationRunning() const { return operationRunning_; }

    // The pages (nullptr when the command has none).
    CTimeSyncDlg* timeSyncPage() const { return timeSync_; }
    CUpdateDlg* filePage() const { return filePage_; }
    CFwrUpdateDlg* firmwarePage() const { return firmware_; }
    CCalibrationDlg* calibrationPage() const { return calibration_; }
    CModifyPasswordDlg* passwordPage() const { return password_; }
    CGetDeviceInfoDlg* infoPage() const { return infoPage_; }
    CMessageDlg* noticePanel() const { return notice_; }
    CDeviceConnection& connection() { return *connection_; }
    std::vector<SlotConfigEntry> DeviceLayout() const;

    // The worker of the current transfer (tests stop it through the progress window's Cancel).
    const CToolWorker& worker() const { return worker_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void reject() override;
    void showEvent(QShowEvent* event) override;
    // Enter in a field: the address check, and the information fetch where there is one.
    void OnEnterInField(QKeyEvent* event) override;

private:
    struct Operation {
        int commandId;
        bool (CToolBaseDlg::*run)(); // false: ended without closing the connection
        bool needsPrivateFolder;     // its files live in the run's private folder
    };
    static const Operation* FindOperation(int commandId);

    void CreatePage();
    void CreateMessagePanel();
    // Runs work unless an operation runs already; a Cancel that came meanwhile closes the dialog after it.
    void RunExclusive(const std::function<void()>& work);
    void RunOperation();
    void OnEnterKey();
    void OnSelchangeDeviceAddress();
    template <class Page>
    Page* PlacePage(int width, int height);
    // The page of the command, whose values OK takes: leaving the dialog asks about them (a page
    // that only shows what the controller sent never holds any).
    template <class Page>
    Page* PlaceValuesPage(int width, int height);
    // Yes to the question about the page's values: the operation runs, and the dialog closes
    // when they reached the controller.
    void TakeValuesAndClose();

    // Reporting: "<caption> return <text>" to the log, and to a box when asked (or on failure).
    // A call the user stopped is logged but never shown in a box. The boxes wait for the
    // operation's end (HoldBox).
    QString ResultText(unsigned caption, int code) const;
    QString ResultText(const QString& caption, int code) const;
    void Log(const QString& text) const;
    void Report(unsigned caption, int code, bool box);
    void ShowFailure(unsigned caption, int code);
    // A result box shown once the operation has ended (ShowHeldResults).
    void HoldBox(const QString& text, unsigned flags);
    // A held box that refuses a field's value or a missing choice: once it is answered the keys
    // are back in that field (ShowFieldRefusal), if it is still there.
    void HoldFieldRefusal(const QString& text, QWidget* field, unsigned flags);
    // The path field of the command's file page (send, read or firmware); nullptr without one.
    QWidget* FileField() const;
    // A device call on the call worker while the dialog keeps handling events (wait cursor shown),
    // so that Cancel ends its wait on the controller. VORNA_RESULT_CANCELLED without a call once
    // the user has asked to stop.
    int CallDevice(const std::function<int(int handle)>& call);
    bool Confirm(unsigned question) const;
    // Whether the run's private folder is there (made again when it has gone); else a log line
    // and a box that say why, naming each folder refused.
    bool HasPrivateFolderOrRefuse() const;
    // The operation's end: the worker joined, the connection closed, then the results it held.
    void CommonEnd();
    // The results the worker held back (boxes, the configuration errors), in their order: they
    // come once the progress window and the connection have ended, never over them.
    void ShowHeldResults();

    // Operations; false when one ends without the common end.
    bool SendConfiguration();
    bool ReadDeviceInformation();
    void ForgetDeviceInformation();
    bool SetDeviceClock();
    bool RestartDevice();
    bool ResetDevice();
    bool UpdateModuleFirmware();
    bool SendFileForProcessing();
    bool ReadConfiguration();
    bool WarmReset();
    bool Calibrate();
    bool ChangePassword();
    bool ResetIecRuntime();
    bool ReadIecResources();
    bool LogSettings();
    bool OpenDiagnosticConsole();

    // Whether the firmware page names a file and ticks a module; else a box says which is missing
    // (held for the operation's end when held).
    bool HasFirmwareChoiceOrRefuse(bool held);
    // Sending a file (40013, 40019, 40020); false when the operation ends without the common end.
    bool SendFile(TransferKind kind);
    enum class FetchOutcome { Loaded, Failed, Cancelled };
    // The information fetch under a progress window.
    // Failed: failure says why (the fetch's result, or why the file was refused).
    FetchOutcome FetchInformationWithTicker(QString& failure);
    // Starts the copy of a send's file (40013, 40019), so that it is made while the controller is
    // connected to; the operation's end drops what the send did not take.
    void StartCopyToSend();
    void DropCopyToSend();
    // The slot layout of the parsed project copy against the controller's; projectPath names it to
    // the user.
    bool CheckProjectLayout(const QString& projectPath, ParsedCopy& parsed);
    // The file copied into the private folder from the one safe open, so that what is checked is
    // what is sent; an empty, unreadable, uncopied file or one larger than maxBytes is refused (log
    // line and box, naming shownPath, the user's file), a copy the user stopped is logged: nullptr.
    std::unique_ptr<PrivateUpload> TakeFileToSend(const QString& path, qint64 maxBytes, const QString& shownPath);
    // TakeFileToSend in two steps, so that other work goes on meanwhile: the file opened and copied
    // on the worker into upload (there once the worker is joined), then what became of it, taken
    // from started. A copy made whole is parsed into parsed (when given) on the worker too.
    void StartCopy(const QString& path, qint64 maxBytes, std::unique_ptr<PrivateUpload>& upload,
                   ParsedCopy* parsed = nullptr);
    std::unique_ptr<PrivateUpload> TakeStartedCopy(std::unique_ptr<PrivateUpload>& started, const QString& shownPath);
    // Waits for the copy on the worker; a copy that lasts gets a progress window, whose Cancel stops it.
    void FinishCopy();
    // Handles events until the worker's body has ended or limit has passed; whether it ended.
    bool WaitForWorker(std::chrono::milliseconds limit);
    void RemoveSentCopy(std::unique_ptr<PrivateUpload> copy);
    // Whether the read may write the file: never the open project's, an existing one typed into
    // the field only after the question the chooser asks. Asked before the connection.
    bool MayReadInto(const QString& path);
    int FetchInformation(QString& path);
    // The information fetch on the fetch worker, so that Cancel can stop it; fetch is written by
    // the worker and complete once it is joined. With loaded, the worker also reads the fetched
    // file into the reader (the result of LoadDeviceInfoFile).
    void StartInformationFetch(int handle, DeviceInfoFetchResult& fetch, int* loaded = nullptr);
    // Starts the fetch and joins it while the dialog keeps handling events (wait cursor shown).
    DeviceInfoFetchResult FetchInformationOnWorker(int handle);
    // Runs the worker with a progress window in mode; the window's result. A send's window stays
    // until the upload has returned.
    int RunWorkerWithWindow(ProgressMode mode, std::function<void()> body, bool isSend = false);
    // The transfer of kind_ with its window; when the controller holds the very file already, asks
    // whether to send it again with the connection closed, connects again and runs it with the
    // answer. The window's result (IDCANCEL when the new connection failed).
    int RunTransfer();
    // Every progress window of an operation is built and runs here: it also ends once over() holds
    // (the work behind it has ended), and is not shown at all when that work ended before it could.
    int RunProgressWindow(CToolProgressBarDlg& window, std::function<bool()> over);
    void RunTicker();
    void StopTicker();
    int ShowProgressWindow(ProgressMode mode);
    // A window of the controller's work says when it has waited for the controller a while.
    void WatchForStall(CToolProgressBarDlg& window) const;
    // Cancel: the worker stops at its next chunk, poll or wait; both join it.
    void StopWorker();
    void JoinWorker();

    // Worker side.
    void DownloadConfigThread();
    void TransferThread();
    // Reads the configuration into the chosen file, which it replaces only with a whole, non-empty read.
    void ReadConfigurationThread();
    void LogSettingsThread();
    int UpdateFirmware(QString& resultText);
    void AnnounceBootLoaderWait();
    // The stage the worker waits in, in the log and the window open now.
    void AnnounceStage(const QString& text);
    int PollDeviceStatus(std::uint8_t& status, bool timeoutIsUpdate, bool& timedOut);
    int ConnectToBootLoader();
    bool WaitForNextWindow();
    // Sends the window open now its 100 and waits until the UI thread has taken it, so that it
    // never reaches a window opened after.
    void Complete();
    void PostCompletion();
    // Completes the window open now as the operation's last one.
    void CompleteLastStage();
    QString StatusReport(std::uint8_t status, const QString& firmwareText);
    void SendNextProgress(int& stage, int& percent);
    // Reads the controller's configuration errors; false when the user stopped the read.
    bool ReadConfigErrors();
    void ShowConfigErrors();
    // What the controller may hold after an upload that failed once some of the file had gone
    // out; empty when none had.
    QString IncompleteSendText() const;
    // The usual line of a call the user stopped.
    void ReportStopped(unsigned caption);
    void ReportStopped(const QString& caption);
    // A stop after the whole file went out: the line of the step stopped, and a box that the
    // controller holds the file and may still act on it.
    void ReportStoppedAfterSend(const QString& caption);
    // That the controller holds the whole file sent and may still act on it, after a Cancel or a failure.
    QString SentWholeText(bool cancelled) const;
    void ShowLogEnableResult();
    // From the worker: a log line, and a box held for the end, handed to the UI thread without
    // waiting; joining the worker delivers them.
    void WorkerLog(const QString& text);
    void WorkerBox(const QString& text);
    std::chrono::milliseconds SwitchTimeout() const;

    CDataCenter& model_;
    ILogLineSink* log_;
    int commandId_;
    QString extraText_;
    ToolDialogHooks hooks_;
    std::unique_ptr<CDeviceConnection> connection_;
    std::unique_ptr<CDeviceInfoReader> reader_;

    CTimeSyncDlg* timeSync_ = nullptr;
    CUpdateDlg* filePage_ = nullptr;
    CFwrUpdateDlg* firmware_ = nullptr;
    CCalibrationDlg* calibration_ = nullptr;
    CModifyPasswordDlg* password_ = nullptr;
    CGetDeviceInfoDlg* infoPage_ = nullptr;
    CMessageDlg* notice_ = nullptr;
    COperationPanel* valuesPage_ = nullptr; // the page of the command, if any

    bool readSettings_ = false;
    bool operationRunning_ = false;     // UI thread only
    bool cancelAfterOperation_ = false; // Cancel came while an operation ran
    QString pendingMessage_;
    // The run's operation took the page's values: the controller (or the file read) has them.
    std::atomic<bool> pageTaken_{false};

    // The file a send sends, copied (a configuration also parsed) on the worker from the operation's
    // start, while the controller is connected to and asked for its information. Before the
    // workers: they end before it goes.
    struct CopyToSend {
        QString path; // the user's file, as chosen when the operation started
        std::unique_ptr<PrivateUpload> upload;
        std::unique_ptr<ParsedCopy> parsed;
    };
    CopyToSend copyToSend_;

    // Shared with the worker: set before it starts, or atomic.
    CToolWorker worker_;
    CToolWorker fetchWorker_; // the information fetch and the short device calls
    CToolWorker tickerWorker_;
    TransferKind kind_ = TransferKind::Configuration;
    QString localPath_;
    qint64 sendSize_ = 0; // of the file at localPath_ as its send began
    QByteArray deviceIp_;
    bool builtInFirmware_ = false;
    std::atomic<int> workerHandle_{0};
    bool workerHoldsHandle_ = false; // UI thread only
    std::atomic<bool> windowReady_{false};
    std::atomic<bool> noMoreWindows_{false}; // set by either side: no further progress window follows
    std::atomic<bool> uploadEnded_{false};   // the worker's file transfer has returned
    std::atomic<bool> transferRunning_{false};
    std::atomic<bool> transferDone_{false};
    std::atomic<bool> tickerRun_{false};
    std::atomic<bool> sameFileHeld_{false};      // the upload found the very file on the controller
    std::atomic<bool> sendAgainAnswered_{false}; // the user has answered whether to send it again
    std::atomic<bool> copyPercentsShown_{true};  // false while another operation's window is up

    // Log settings: the table last read from the device, the block sent and the replies.
    std::vector<LogSettingEntry> logRead_;
    SystemLogEnableBlock logBlock_{};
    SystemLogSettings logGetReply_{};
    SystemLogSetResult logSetReply_{};
    // What the worker has to show the user once the operation has ended. UI thread only.
    std::vector<std::function<void()>> heldResults_;
    // Configuration errors the worker collected: module text and error code.
    std::vector<std::pair<QString, std::uint32_t>> configErrors_;
    // Worker only: why the firmware update failed, in words of its own (the boot loader's refused
    // connect, the pushed progress that ran into its limit); empty: the status call's result says it.
    QString updateFailure_;
    QString bootStep_; // the boot-loader step under way, named when Cancel stops it
};
