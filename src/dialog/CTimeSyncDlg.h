#pragma once
// The clock page: the PC's time, or a date and time the user gives. Inside the tool dialog the
// time-sync operation reads it over the dialog's connection; run on its own (Finish) it opens a
// connection of its own, sets the clock and closes that connection again.

#include "COperationPanel.h"
#include "CToolWorker.h"
#include "TimeSyncPicker.h"

#include "VORNA.h"

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

inline constexpr std::chrono::milliseconds kTimeSyncConnectTimeout{6000};

class CTimeSyncDlg : public COperationPanel {
    Q_OBJECT
public:
    // The dates the controller's clock takes.
    static inline const QDate kEarliestDate{2000, 1, 1};
    static inline const QDate kLatestDate{2099, 12, 31};
    // Refusals: a date or a time shown that is none, and a date the controller does not take.
    static constexpr unsigned kStringNoDate = 9875;
    static constexpr unsigned kStringNoTime = 9876;
    static constexpr unsigned kStringDateOutOfRange = 9877;
    static constexpr unsigned kStringPcDateOutOfRange = 9655;

    CTimeSyncDlg(int commandId, int width, int height, QWidget* toolDialog);

    using Clock = std::function<QDateTime()>;

    bool UsesPcTime() const { return usePcTime_; }
    void SetGivenTime(const QDateTime& time);
    // Where the PC's local time is read; the system clock unless replaced.
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    // Why the time cannot be sent, and the control the user mends it in: the picker shown, or the
    // choice of the PC's time when that clock is refused.
    struct TimeRefusal {
        QString text;
        QWidget* field = nullptr;
    };

    // The time to send: the PC's local time (now), or the date and time the pickers show, with
    // 500 ms. None, after a box that says why (the keys then in the control refused), when that is
    // no date and time the controller's clock can be set to, whichever was chosen: nothing is to
    // be sent then.
    std::optional<VornaSystemTime> TimeToSendOrRefuse() const;
    // The same without a box: none, with refusal saying why.
    std::optional<VornaSystemTime> TimeToSend(TimeRefusal& refusal) const;

    // Finish: connects to the address (port, time-out), sets the clock and closes the connection;
    // library failures in message boxes. The library result of the first failed step, else 0;
    // VORNA_RESULT_INVALID_ARGUMENT, with nothing sent, when the time to send is refused.
    // The window keeps handling events meanwhile; once the page is hidden (its dialog closed) the
    // wait ends with VORNA_RESULT_CANCELLED and no box.
    int OnWizardFinish(const QString& deviceAddress, int port = VORNA_DEFAULT_PORT,
                       std::chrono::milliseconds timeout = kTimeSyncConnectTimeout);

    TimeSyncPicker* datePicker() const { return date_; }
    TimeSyncPicker* timePicker() const { return time_; }

protected:
    bool OnInitDialog() override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnTimeChoiceChanged();
    // Runs a library call on the finish worker while the window handles its events.
    int RunOnWorker(const std::function<int()>& call);

    bool usePcTime_ = true;
    Clock clock_ = [] { return QDateTime::currentDateTime(); };
    TimeSyncPicker* date_ = nullptr;
    TimeSyncPicker* time_ = nullptr;
    std::atomic<int> syncHandle_{0};
    CToolWorker finishWorker_; // last: stopped and joined before the rest goes
};
