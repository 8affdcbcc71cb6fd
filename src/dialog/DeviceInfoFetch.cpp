#include "DeviceInfoFetch.h"

#include "CCalibrationDlg.h"
#include "CDeviceConnection.h"
#include "CFwrUpdateDlg.h"
#include "CProgressSink.h"
#include "CToolProgressBarDlg.h" // the sink's window, complete for its inline accessors
#include "CToolWorker.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "ILogLineSink.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "PrivateTempFolder.h"
#include "ResultCodes.h"
#include "SocketError.h"
#include "WaitCursor.h"

#include <QCoreApplication>

#include <QFile>

#include <chrono>

namespace {

constexpr std::uint8_t kFullPercent = 100;

} // namespace

void DeviceTransferProgress(TransferStatus* status, int length)
{
    // A window needs no more than a few values a second, so passes in between are not shown. The
    // last value and the questions wait for the UI thread; values on the way do not.
    using Clock = std::chrono::steady_clock;
    thread_local Clock::time_point lastShown;
    const auto now = Clock::now();
    if (status->status == VORNA_TRANSFER_COMPLETE) {
        // A worker whose owner settled the answer beforehand (it asks with the connection closed)
        // gives it; otherwise the question is a box, asked on the UI thread.
        CToolWorker* worker = CToolWorker::Current();
        if (const std::uint8_t answer = worker ? worker->AnswerCompleteFile() : 0; answer != 0) {
            PostProgressMessage(TransferProgressValue(status->status, status->percent));
            status->status = answer;
        } else {
            CToolWorker::RunOn(QCoreApplication::instance(),
                               [status, length] { TransferStatusCallback(reinterpret_cast<quint8*>(status), length); });
        }
    } else if (status->status != VORNA_TRANSFER_MORE) {
        // The last data has been answered: the file is whole on the other side.
        if (CToolWorker* worker = CToolWorker::Current(); worker && status->percent == kFullPercent)
            worker->NoteAllDataAnswered();
        lastShown = now;
        TransferStatusCallback(reinterpret_cast<quint8*>(status), length);
    } else if (now - lastShown >= kTransferProgressInterval) {
        lastShown = now;
        PostProgressMessage(TransferProgressValue(status->status, status->percent));
    }
    // A worker asked to stop ends its transfer at this report.
    if (const std::atomic<bool>* cancel = CToolWorker::CurrentCancelFlag(); cancel && *cancel)
        status->status = VORNA_TRANSFER_CANCEL;
}

DeviceInfoFetchResult FetchDeviceInfoFile(int handle, ILogLineSink* log)
{
    DeviceInfoFetchResult fetch;
    fetch.path = PrivateTempFile(QString::fromLatin1(kDeviceInfoFileName));
    int socketError = 0;
    if (fetch.path.isEmpty()) {
        fetch.result = VORNA_RESULT_LOCAL_FILE;
    } else {
        QFile::remove(fetch.path);
        const QByteArray localPath = QFile::encodeName(fetch.path);
        fetch.result = CallNotingSocketError(
            [&] {
                return VORNA_DownloadFileBounded(handle, localPath.constData(), "", kDeviceInfoFileType,
                                                 kDeviceInfoFileLimit, DeviceTransferProgress);
            },
            socketError);
    }
    const QString label = LoadLangString(kStringLabelDownload);
    GetReturnCodeText(fetch.text, fetch.result, label);
    if (socketError != 0)
        GetReturnCodeErrorText(fetch.boxText, fetch.result, label, socketError);
    else
        fetch.boxText = fetch.text;
    if (log)
        log->AddLogLine(fetch.text);
    return fetch;
}

namespace {

// Fills the command's panel from the fetched file; the pending message, empty when none.
QString fillPanel(int commandId, const QString& path, CFwrUpdateDlg* firmware, CCalibrationDlg* calibration)
{
    if (commandId == kCmdModuleFirmware && firmware)
        return firmware->FillControllerModules(path);
    if (commandId == kCmdCalibration && calibration)
        return calibration->FillFromFile(path);
    return QString::fromLatin1(kUnknownFunction);
}

} // namespace

void FetchInformationForPanel(CDeviceConnection& connection, int commandId, CFwrUpdateDlg* firmware,
                              CCalibrationDlg* calibration, ILogLineSink* log, const DeviceInfoFetcher& fetcher)
{
    if (!connection.OnBnClickedButtonToolConnectdevice()) {
        connection.Disconnect();
        return;
    }
    DeviceInfoFetchResult fetch;
    if (fetcher) {
        fetch = fetcher(connection.handle());
    } else {
        WaitCursor wait;
        fetch = FetchDeviceInfoFile(connection.handle(), log);
    }
    // Both boxes come once the connection has closed.
    connection.CloseConnection();
    if (fetch.result != 0 && fetch.result != VORNA_RESULT_CANCELLED)
        ShowMessageBox(fetch.text, MB_OK | MB_ICONERROR);
    const QString pending = fetch.result == 0 ? fillPanel(commandId, fetch.path, firmware, calibration) : QString();
    if (!pending.isEmpty())
        ShowMessageBox(pending, MB_OK | MB_ICONWARNING);
}
