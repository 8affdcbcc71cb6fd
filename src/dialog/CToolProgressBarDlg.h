#pragma once
// The modal progress window of the long device operations. Workers never touch it: their values
// arrive through the process-wide progress sink (stage * 0x10000 + percent). It ends by itself
// (IDOK) as soon as the bar reaches 100 (at once when shown, else once it runs; the tick checks
// again), unless told to stay until its work is over, or with IDCANCEL from its Cancel button. A
// window shown for a piece of work also ends (IDOK) once that work is over, so that no window
// outlives what it shows, whatever way the work ended. The bar and the status line take each value
// at once, but paint at most once a screen frame: a worker may hand values faster than any screen
// shows them, and each paint of the bar costs far more than the value's handling.

#include "CDialogBase.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

enum class ProgressMode {
    FileTransfer = 0,
    Initialization = 1,
    InitializationClosable = 2,
    Processing = 3,
    Upgrading = 4,
    Uncompressing = 5,
};

inline constexpr const char* kProgressWindowTitle = "Pelandrix Progress";
inline constexpr std::chrono::milliseconds kProgressTick{1000};

class CToolProgressBarDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CToolProgressBarDlg(ProgressMode mode, QWidget* parent = nullptr,
                                 std::chrono::milliseconds tick = kProgressTick);
    ~CToolProgressBarDlg() override;

    // A progress value: bits 0-7 the percent, bits 16-23 the stage. The window takes values from
    // its construction: before its controls are built, the latest waits for them.
    void OnCopyData(quint32 value);
    // wParam not 0 shows the retry mark.
    void OnRetryNotice(int wParam);
    // A text in the status line, in place of the value's, until the next value arrives.
    void ShowStatusText(const QString& text);
    // From now on, a window left without a value for quiet says in its status line that it waits
    // for the controller, for how long so far and how long a request waits at most (requestLimit),
    // until the next value comes; a text of ShowStatusText already says what is waited for and
    // stays. Zero quiet: never.
    void NoticeStall(std::chrono::milliseconds quiet, std::chrono::milliseconds requestLimit);
    // One tick of the close timer.
    void OnTimer();
    // From the window's start on, over() is looked at every few milliseconds; once it holds, the
    // window ends with IDOK.
    void EndWhen(std::function<bool()> over);
    // From now on a full bar no longer ends the window: only over() does (work that goes on after
    // its last percent, with the window and its Cancel in reach meanwhile).
    void StayAtFullUntilOver() { stayAtFull_ = true; }
    // DoModal, unless the window's work has ended by the time the window is built (what the work
    // sent meanwhile taken first): such a window would only flash by and is not shown (IDOK).
    int RunUnlessEnded();

    // The status text a mode shows for a value.
    static QString StatusText(ProgressMode mode, quint32 value);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The bar has reached 100 or over() holds.
    bool WorkEnded() const;
    void CheckOver();
    void CheckStall();
    void ShowStatus(const QString& text);
    // Makes change to the bar or the status line: painted at once when no paint began this frame,
    // else at the frame's end.
    void ShowInFrame(const std::function<void()>& change);
    void HoldPaints(bool hold);
    void OnFrameEnd();

    ProgressMode mode_;
    std::optional<quint32> valueBeforeBuilt_;
    QTimer timer_;
    QTimer overCheck_;
    QTimer frame_; // runs while a frame in which the window painted lasts
    bool paintsHeld_ = false;
    std::function<bool()> over_;
    std::chrono::milliseconds stallQuiet_{0};
    std::chrono::milliseconds requestLimit_{0};
    std::chrono::steady_clock::time_point lastValue_ = std::chrono::steady_clock::now();
    bool waitAnnounced_ = false; // a text of ShowStatusText stands in the status line
    bool stayAtFull_ = false;
};
