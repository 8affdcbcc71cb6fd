#include "CTimeSyncDlg.h"

#include "CDeviceConnection.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "FieldNames.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "TextFormat.h"
#include "TimeSyncPicker.h"
#include "ValidationReport.h"
#include "WaitCursor.h"

#include <QGridLayout>

namespace {

constexpr int kGivenMilliseconds = 500;
constexpr const char* kTimeFormat = "HH:mm:ss";
// Digits in every section, so that a date is typed as a time is.
constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kShownPcTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr int kDateAndTimeControls[] = {kDatePicker, kTimePicker, kStaticDateLabel, kStaticTimeLabel};

bool isTakenDate(const QDate& date)
{
    return date >= CTimeSyncDlg::kEarliestDate && date <= CTimeSyncDlg::kLatestDate;
}

// The picker takes the place (and the id's role) of the template's placeholder control, and the
// name of the label before it: a placeholder is no field, so the template named nothing.
TimeSyncPicker* placePicker(QWidget* placeholder, QWidget* label, const char* format)
{
    auto* picker = new TimeSyncPicker(QString::fromLatin1(format), placeholder ? placeholder->parentWidget() : nullptr);
    if (label)
        TieFieldName(*label, *picker);
    // The layout hands back the placeholder's item, which is ours to delete.
    if (placeholder && placeholder->parentWidget() && placeholder->parentWidget()->layout())
        delete placeholder->parentWidget()->layout()->replaceWidget(placeholder, picker);
    if (placeholder)
        placeholder->hide();
    return picker;
}

VornaSystemTime systemTime(const QDate& date, const QTime& time, int milliseconds)
{
    VornaSystemTime out{};
    out.wYear = static_cast<uint16_t>(date.year());
    out.wMonth = static_cast<uint16_t>(date.month());
    out.wDay = static_cast<uint16_t>(date.day());
    out.wHour = static_cast<uint16_t>(time.hour());
    out.wMinute = static_cast<uint16_t>(time.minute());
    out.wSecond = static_cast<uint16_t>(time.second());
    out.wMilliseconds = static_cast<uint16_t>(milliseconds);
    return out;
}

// Shows a failed step's text; true when the step succeeded. A step stopped because the page went
// away is no failure to show.
bool reportStep(int result, const std::function<QString()>& failureText)
{
    if (result == 0)
        return true;
    if (result != VORNA_RESULT_CANCELLED)
        ShowMessageBox(failureText(), MB_OK | MB_ICONERROR);
    return false;
}

bool reportStep(unsigned label, int result)
{
    return reportStep(result, [&] {
        QString text;
        GetReturnCodeText(text, result, LoadLangString(label));
        return text;
    });
}

} // namespace

CTimeSyncDlg::CTimeSyncDlg(int commandId, int width, int height, QWidget* toolDialog)
    : COperationPanel(kTemplateTimeSync, commandId, width, height, toolDialog)
{
    finishWorker_.SetCancelHook([this] {
        if (const int handle = syncHandle_)
            VORNA_CancelRequest(handle);
    });
}

void CTimeSyncDlg::hideEvent(QHideEvent* event)
{
    finishWorker_.RequestCancel();
    COperationPanel::hideEvent(event);
}

int CTimeSyncDlg::RunOnWorker(const std::function<int()>& call)
{
    int result = VORNA_RESULT_CANCELLED;
    WaitCursor wait;
    finishWorker_.Start([&result, &call] { result = call(); });
    finishWorker_.Join();
    return result;
}

bool CTimeSyncDlg::OnInitDialog()
{
    date_ = placePicker(control(kDatePicker), control(kStaticDateLabel), kDateFormat);
    date_->setCalendarPopup(true);
    date_->setDate(QDate::currentDate());
    time_ = placePicker(control(kTimePicker), control(kStaticTimeLabel), kTimeFormat);
    time_->setTime(QTime::currentTime());
    checkItem(kRadioUsePcTime, true);
    onChanged(kRadioUsePcTime, [this] { OnTimeChoiceChanged(); });
    onChanged(kRadioUseGivenTime, [this] { OnTimeChoiceChanged(); });
    OnTimeChoiceChanged();
    return true;
}

void CTimeSyncDlg::OnTimeChoiceChanged()
{
    usePcTime_ = !isItemChecked(kRadioUseGivenTime);
    for (const int id : kDateAndTimeControls)
        enableItem(id, !usePcTime_);
    if (date_)
        date_->setEnabled(!usePcTime_);
    if (time_)
        time_->setEnabled(!usePcTime_);
}

void CTimeSyncDlg::SetGivenTime(const QDateTime& time)
{
    if (date_)
        date_->setDate(time.date());
    if (time_)
        time_->setTime(time.time());
}

std::optional<VornaSystemTime> CTimeSyncDlg::TimeToSendOrRefuse() const
{
    TimeRefusal refusal;
    const std::optional<VornaSystemTime> time = TimeToSend(refusal);
    if (!time)
        ShowFieldRefusal(refusal.text, refusal.field, MB_OK | MB_ICONERROR);
    return time;
}

std::optional<VornaSystemTime> CTimeSyncDlg::TimeToSend(TimeRefusal& refusal) const
{
    refusal = {};
    if (usePcTime_ || !date_ || !time_) {
        // A PC whose clock has gone wrong (a dead clock battery) is refused as a date typed is.
        const QDateTime now = clock_();
        if (!isTakenDate(now.date())) {
            refusal = {FormatLangString(kStringPcDateOutOfRange, now.toString(QString::fromLatin1(kShownPcTimeFormat)),
                                        kEarliestDate.toString(Qt::ISODate), kLatestDate.toString(Qt::ISODate)),
                       control(kRadioUsePcTime)};
            return std::nullopt;
        }
        return systemTime(now.date(), now.time(), now.time().msec());
    }
    // What the pickers show, never a value they held before.
    const std::optional<QDateTime> date = date_->ShownValue();
    const std::optional<QDateTime> time = time_->ShownValue();
    if (!date)
        refusal = {FormatLangString(kStringNoDate, date_->ShownText()), date_};
    else if (!time)
        refusal = {FormatLangString(kStringNoTime, time_->ShownText()), time_};
    else if (!isTakenDate(date->date()))
        refusal = {FormatLangString(kStringDateOutOfRange, kEarliestDate.toString(Qt::ISODate),
                                    kLatestDate.toString(Qt::ISODate), date_->ShownText()),
                   date_};
    if (!refusal.text.isEmpty())
        return std::nullopt;
    return systemTime(date->date(), time->time(), kGivenMilliseconds);
}

int CTimeSyncDlg::OnWizardFinish(const QString& deviceAddress, int port, std::chrono::milliseconds timeout)
{
    const std::optional<VornaSystemTime> given = TimeToSendOrRefuse();
    if (!given)
        return VORNA_RESULT_INVALID_ARGUMENT;
    const VornaSystemTime time = *given;
    const int init = VORNA_Init();
    if (!reportStep(kStringLabelInit, init))
        return init;
    std::int32_t handle = 0;
    const QByteArray ip = deviceAddress.toLatin1();
    int socketError = 0;
    const int connected = RunOnWorker([&] { return CDeviceConnection::Open(ip, port, timeout, handle, socketError); });
    if (!reportStep(connected, [&] { return CDeviceConnection::ConnectResultText(connected, socketError, port); })) {
        VORNA_Exit();
        return connected;
    }
    syncHandle_ = handle;
    // A page hidden just as the connect succeeded sets no clock.
    const int synced =
        finishWorker_.cancelled() ? VORNA_RESULT_CANCELLED : RunOnWorker([&] { return VORNA_TimeSync(handle, time); });
    syncHandle_ = 0;
    // The page's own connection ends with the sync, before a box about it waits for the user.
    VORNA_Disconnect(handle);
    VORNA_Exit();
    reportStep(kStringLabelTimeSync, synced);
    return synced;
}
