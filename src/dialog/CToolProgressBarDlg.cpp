#include "CToolProgressBarDlg.h"

#include "CProgressSink.h"
#include "DeviceDialogIds.h"
#include "ScreenFit.h"
#include "TextFormat.h"

#include <QCoreApplication>
#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace {

constexpr int kPercentMask = 0xFF;
constexpr int kStageShift = 16;
constexpr int kStageMask = 0xFF;
constexpr int kFullPercent = 100;
constexpr const char* kCloseText = "Close";
constexpr const char* kRetryText = "(Retry)";
constexpr std::chrono::milliseconds kOverCheck{20};
// A frame of a 60 Hz screen: values in between would never be seen.
constexpr std::chrono::milliseconds kPaintFrame{16};
constexpr unsigned kStringWaitingForController = 9947;

struct ModeTexts {
    const char* initial;
    const char* perValue; // %1 the stage or the percent
    bool stageBased;      // stage in the text, empty from 100 on
    bool closeButton;
};

const ModeTexts& textsOf(ProgressMode mode)
{
    static const ModeTexts kTexts[] = {
        {"File transfer : 0%", "File transfer : %1%", false, false},
        {"Initialization(1).....", "Initialization(%1).....", true, false},
        {"Initialization(1).....", "Initialization(%1).....", true, true},
        {"Processing", "Processing", false, true},
        {"Upgrading the system : 0%", " Upgrading the system : %1%", false, false},
        {" Uncompressing the file(1).....", "Uncompressing the file(%1).....", true, true},
    };
    return kTexts[static_cast<int>(mode)];
}

int percentOf(quint32 value)
{
    return std::clamp(static_cast<int>(value & kPercentMask), 0, kFullPercent);
}

} // namespace

CToolProgressBarDlg::CToolProgressBarDlg(ProgressMode mode, QWidget* parent, std::chrono::milliseconds tick)
    : CDialogBase(kTemplateProgress, parent), mode_(mode)
{
    timer_.setInterval(tick);
    connect(&timer_, &QTimer::timeout, this, [this] { OnTimer(); });
    overCheck_.setInterval(kOverCheck);
    connect(&overCheck_, &QTimer::timeout, this, [this] { CheckOver(); });
    frame_.setSingleShot(true);
    frame_.setInterval(kPaintFrame);
    connect(&frame_, &QTimer::timeout, this, [this] { OnFrameEnd(); });
    CProgressSink::Instance().Attach(this);
}

CToolProgressBarDlg::~CToolProgressBarDlg()
{
    timer_.stop();
    overCheck_.stop();
    frame_.stop();
    CProgressSink::Instance().Detach(this);
}

QString CToolProgressBarDlg::StatusText(ProgressMode mode, quint32 value)
{
    const ModeTexts& texts = textsOf(mode);
    const QString format = QString::fromLatin1(texts.perValue);
    if (!texts.stageBased)
        return format.contains(u"%1") ? format.arg(percentOf(value)) : format;
    if (percentOf(value) >= kFullPercent)
        return {};
    return format.arg((value >> kStageShift) & kStageMask);
}

bool CToolProgressBarDlg::OnInitDialog()
{
    const ModeTexts& texts = textsOf(mode_);
    if (auto* bar = item<QProgressBar>(kProgressBar)) {
        bar->setRange(0, kFullPercent);
        bar->setValue(0);
    }
    setItemText(kProgressStatusText, QString::fromLatin1(texts.initial));
    setItemText(kProgressRetryMark, QString());
    if (texts.closeButton)
        setItemText(IDCANCEL, QString::fromLatin1(kCloseText));
    timer_.start();
    if (over_)
        overCheck_.start();
    if (const std::optional<quint32> value = std::exchange(valueBeforeBuilt_, std::nullopt))
        OnCopyData(*value);
    return true;
}

void CToolProgressBarDlg::OnCopyData(quint32 value)
{
    lastValue_ = std::chrono::steady_clock::now();
    waitAnnounced_ = false;
    auto* bar = item<QProgressBar>(kProgressBar);
    if (!bar) {
        valueBeforeBuilt_ = value;
        return;
    }
    const int percent = percentOf(value);
    const QString text = StatusText(mode_, value);
    if (bar->value() == percent && itemText(kProgressStatusText) == text)
        return; // shown already
    ShowInFrame([&] {
        bar->setValue(percent);
        setItemText(kProgressStatusText, text);
    });
    // The window ends with its operation, not up to a tick later: the tick's check runs at once, or
    // as soon as the window runs when it is not shown yet.
    if (percent < kFullPercent)
        return;
    if (isVisible())
        OnTimer();
    else
        QMetaObject::invokeMethod(this, &CToolProgressBarDlg::OnTimer, Qt::QueuedConnection);
}

void CToolProgressBarDlg::ShowStatusText(const QString& text)
{
    waitAnnounced_ = true;
    ShowStatus(text);
}

void CToolProgressBarDlg::ShowStatus(const QString& text)
{
    if (itemText(kProgressStatusText) == text)
        return;
    ShowInFrame([&] { setItemText(kProgressStatusText, text); });
}

void CToolProgressBarDlg::ShowInFrame(const std::function<void()>& change)
{
    // QProgressBar repaints itself at once on each new value unless its updates are off; off, it
    // only takes the value, and turning them on again schedules one update.
    const bool paintNow = !frame_.isActive();
    HoldPaints(true);
    change();
    if (paintNow) {
        HoldPaints(false);
        frame_.start();
    }
}

void CToolProgressBarDlg::HoldPaints(bool hold)
{
    if (hold == paintsHeld_)
        return;
    paintsHeld_ = hold;
    // Enabled again, each control schedules one update of itself.
    for (const int id : {kProgressBar, kProgressStatusText})
        if (QWidget* widget = control(id))
            widget->setUpdatesEnabled(!hold);
}

void CToolProgressBarDlg::OnFrameEnd()
{
    if (!paintsHeld_)
        return; // nothing changed since the last paint: the next change paints at once
    HoldPaints(false);
    frame_.start();
}

void CToolProgressBarDlg::NoticeStall(std::chrono::milliseconds quiet, std::chrono::milliseconds requestLimit)
{
    stallQuiet_ = quiet;
    requestLimit_ = requestLimit;
    lastValue_ = std::chrono::steady_clock::now();
}

void CToolProgressBarDlg::CheckStall()
{
    if (stallQuiet_ <= std::chrono::milliseconds::zero() || waitAnnounced_)
        return;
    const auto quiet = std::chrono::steady_clock::now() - lastValue_;
    if (quiet < stallQuiet_)
        return;
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    ShowStatus(FormatLangString(kStringWaitingForController, static_cast<int>(duration_cast<seconds>(quiet).count()),
                                static_cast<int>(duration_cast<seconds>(requestLimit_).count())));
}

void CToolProgressBarDlg::OnRetryNotice(int wParam)
{
    if (wParam != 0)
        setItemText(kProgressRetryMark, QString::fromLatin1(kRetryText));
}

void CToolProgressBarDlg::OnTimer()
{
    if (!timer_.isActive())
        return; // a tick queued before the timer stopped
    CheckStall();
    const auto* bar = item<QProgressBar>(kProgressBar);
    if (!bar || bar->value() < kFullPercent || stayAtFull_)
        return;
    timer_.stop();
    overCheck_.stop();
    EndDialog(IDOK);
}

void CToolProgressBarDlg::EndWhen(std::function<bool()> over)
{
    over_ = std::move(over);
}

int CToolProgressBarDlg::RunUnlessEnded()
{
    if (Create()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (WorkEnded())
            return IDOK;
    }
    return DoModal();
}

bool CToolProgressBarDlg::WorkEnded() const
{
    const auto* bar = item<QProgressBar>(kProgressBar);
    return (!stayAtFull_ && bar && bar->value() >= kFullPercent) || (over_ && over_());
}

void CToolProgressBarDlg::CheckOver()
{
    if (!overCheck_.isActive() || !over_ || !over_())
        return;
    timer_.stop();
    overCheck_.stop();
    EndDialog(IDOK);
}

void CToolProgressBarDlg::OnCancel()
{
    timer_.stop();
    overCheck_.stop();
    EndDialog(IDCANCEL);
}

// Showing paints the whole window: values that follow at once wait for the frame's end.
void CToolProgressBarDlg::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    frame_.start();
}

// A longer status line widens the window where it stands: it is moved back onto the screen.
void CToolProgressBarDlg::resizeEvent(QResizeEvent* event)
{
    CDialogBase::resizeEvent(event);
    if (isVisible())
        QMetaObject::invokeMethod(this, [this] { FitWindowToScreen(*this); }, Qt::QueuedConnection);
}
