#pragma once
// The clock page: the PC's time, or a date and time the user gives. Inside the tool dialog the
// time-sync operation reads it over the dialog's connection; run on its own (Finish) it opens a
// connection of its own, sets the clock and closes that connection again.

#include "COperationPanel.h"
#include "CToolWorker.h"

#include "VORNA.h"

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <functional>

class QDateEdit;
class QTimeEdit;

inline constexpr std::chrono::milliseconds kTimeSyncConnectTimeout{6000};

class CTimeSyncDlg : public COperationPanel {
    Q_OBJECT
public:
    CTimeSyncDlg(int commandId, int width, int height, QWidget* toolDialog);

    bool UsesPcTime() const { return usePcTime_; }
    void SetGivenTime(const QDateTime& time);
    // The time to send: the PC's local time (now), or the given date and time with 500 ms.
    VornaSystemTime TimeToSend(const QDateTime& now = QDateTime::currentDateTime()) const;

    // Finish: connects to the address (port, time-out), sets the clock and closes the connection;
    // library failures in message boxes. The library result of the first failed step, else 0.
    // The window keeps handling events meanwhile; once the page is hidden (its dialog closed) the
    // wait ends with VORNA_RESULT_CANCELLED and no box.
    int OnWizardFinish(const QString& deviceAddress, int port = VORNA_DEFAULT_PORT,
                       std::chrono::milliseconds timeout = kTimeSyncConnectTimeout);

    QDateEdit* datePicker() const { return date_; }
    QTimeEdit* timePicker() const { return time_; }

protected:
    bool OnInitDialog() override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnTimeChoiceChanged();
    // Runs a library call on the finish worker while the window handles its events.
    int RunOnWorker(const std::function<int()>& call);

    bool usePcTime_ = true;
    QDateEdit* date_ = nullptr;
    QTimeEdit* time_ = nullptr;
    std::atomic<int> syncHandle_{0};
    CToolWorker finishWorker_; // last: stopped and joined before the rest goes
};
