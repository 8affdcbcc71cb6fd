#include "CProgressSink.h"
#include "CToolProgressBarDlg.h"
#include "CToolWorker.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "TraceLog.h"

#include "NoticeableDelays.h"
#include "WidgetScreenshot.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The values a widget showed each time it was painted.
class PaintedValues : public QObject {
public:
    explicit PaintedValues(QProgressBar& bar) : bar_(bar) { bar.installEventFilter(this); }
    QList<int> values;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &bar_ && event->type() == QEvent::Paint)
            values.append(bar_.value());
        return false;
    }

private:
    QProgressBar& bar_;
};

// Runs onShow each time the window is shown.
class ShowWatch : public QObject {
public:
    ShowWatch(QWidget& window, std::function<void()> onShow) : onShow_(std::move(onShow))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            onShow_();
        return false;
    }

private:
    std::function<void()> onShow_;
};

class ProgressWindowTest : public testing::Test {
protected:
    QString status(const CToolProgressBarDlg& dialog) const { return dialog.itemText(kProgressStatusText); }
    int bar(const CToolProgressBarDlg& dialog) const { return dialog.item<QProgressBar>(kProgressBar)->value(); }
};

TEST_F(ProgressWindowTest, ShowsEachModesTexts)
{
    const struct {
        ProgressMode mode;
        const char* initial;
        quint32 value;
        const char* shown;
        const char* cancel;
    } cases[] = {
        {ProgressMode::FileTransfer, "File transfer : 0%", 57, "File transfer : 57%", "Cancel"},
        {ProgressMode::Initialization, "Initialization(1).....", 0x30000 + 40, "Initialization(3).....", "Cancel"},
        {ProgressMode::Initialization, "Initialization(1).....", 0x30000 + 100, "", "Cancel"},
        {ProgressMode::InitializationClosable, "Initialization(1).....", 0x20005, "Initialization(2).....", "Close"},
        {ProgressMode::Processing, "Processing", 0x10020, "Processing", "Close"},
        {ProgressMode::Upgrading, "Upgrading the system : 0%", 12, " Upgrading the system : 12%", "Cancel"},
        {ProgressMode::Uncompressing, " Uncompressing the file(1).....", 0x40001, "Uncompressing the file(4).....",
         "Close"},
        // The state byte of the transfer callback (bits 8-15) is not read.
        {ProgressMode::FileTransfer, "File transfer : 0%", 0x0139, "File transfer : 57%", "Cancel"},
    };
    for (const auto& c : cases) {
        CToolProgressBarDlg dialog(c.mode);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(status(dialog), QLatin1String(c.initial)) << c.shown;
        EXPECT_EQ(dialog.itemText(IDCANCEL), QLatin1String(c.cancel)) << c.shown;
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(kProgressWindowTitle));
        SendProgressMessage(c.value);
        EXPECT_EQ(status(dialog), QLatin1String(c.shown));
        EXPECT_EQ(bar(dialog), static_cast<int>(c.value & 0xFF)) << c.shown;
    }
}

// At 100 the window ends at once, not at its next tick (a second in use; here none comes while the
// test runs). One step below, it stays open until it is closed.
TEST_F(ProgressWindowTest, ClosesOnItsOwnOnceItReaches100)
{
    const auto noTick = 4 * NoticeableDelays::kHangGuard;
    {
        CToolProgressBarDlg dialog(ProgressMode::Initialization, nullptr, noTick);
        QTimer::singleShot(0, [] { SendProgressMessage(0x30000 + 40); });
        QTimer::singleShot(30, [] { SendProgressMessage(0x30000 + 100); });
        QTimer::singleShot(NoticeableDelays::kHangGuard, &dialog, &QDialog::reject); // a window that stays open
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(bar(dialog), 100);
        EXPECT_TRUE(status(dialog).isEmpty());
    }
    CToolProgressBarDlg dialog(ProgressMode::Initialization, nullptr, noTick);
    QTimer::singleShot(0, [] { SendProgressMessage(0x30000 + 99); });
    QTimer::singleShot(200, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(bar(dialog), 99);
}

// A window is built while its worker gets going: what the worker sends before the controls exist
// is shown once they do (the latest), and a 100 among it ends the window as soon as it runs.
TEST_F(ProgressWindowTest, ValuesBeforeTheWindowIsBuiltAreShownOnceItIs)
{
    {
        CToolProgressBarDlg dialog(ProgressMode::FileTransfer, nullptr, 4 * NoticeableDelays::kHangGuard);
        SendProgressMessage(12);
        SendProgressMessage(57);
        ASSERT_TRUE(dialog.Create());
        EXPECT_EQ(bar(dialog), 57);
        EXPECT_EQ(status(dialog), QStringLiteral("File transfer : 57%"));
    }
    CToolProgressBarDlg dialog(ProgressMode::FileTransfer, nullptr, 4 * NoticeableDelays::kHangGuard);
    SendProgressMessage(100);
    QTimer::singleShot(NoticeableDelays::kHangGuard, &dialog, &QDialog::reject); // a window that stays open
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(status(dialog), QStringLiteral("File transfer : 100%"));
}

// A value a worker posted on its way (not waited for) is delivered by the worker's join: the next
// window never takes it. A 100 of an ended information fetch closed the copy's window at once, and
// the copy then ran on with no window and no Cancel.
TEST_F(ProgressWindowTest, AValueOfEndedWorkNeverReachesTheNextWindow)
{
    CToolWorker worker;
    worker.Start([] { PostProgressMessage(0x164); });
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return !worker.running(); }));
    worker.Join();
    CToolProgressBarDlg dialog(ProgressMode::FileTransfer, nullptr, 4 * NoticeableDelays::kHangGuard);
    QTimer::singleShot(200, &dialog, &QDialog::reject);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "the window took the ended work's 100";
    EXPECT_EQ(bar(dialog), 0);
}

// A window whose work ended while it was built would only flash by: it is not shown. What the work
// sent meanwhile counts; a window whose work goes on is shown until it ends.
TEST_F(ProgressWindowTest, AWindowWhoseWorkEndedWhileItWasBuiltIsNotShown)
{
    enum class Meanwhile { Nothing, WorkOver, Posted100, Posted57 };
    const struct {
        const char* label;
        Meanwhile meanwhile;
        bool shown;
        int bar;
    } cases[] = {
        {"nothing came", Meanwhile::Nothing, true, 100},
        {"its work is over", Meanwhile::WorkOver, false, 0},
        {"its 100 is on its way", Meanwhile::Posted100, false, 100},
        {"57 is on its way", Meanwhile::Posted57, true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CToolProgressBarDlg dialog(ProgressMode::FileTransfer, nullptr, 4 * NoticeableDelays::kHangGuard);
        dialog.EndWhen([&c] { return c.meanwhile == Meanwhile::WorkOver; });
        std::thread worker([&c] {
            if (c.meanwhile == Meanwhile::Posted100 || c.meanwhile == Meanwhile::Posted57)
                PostProgressMessage(c.meanwhile == Meanwhile::Posted100 ? 100 : 57);
        });
        worker.join(); // its value is on its way before the window is built
        // A shown window ends with a 100 sent once it shows.
        int shows = 0;
        ShowWatch watch(dialog, [&shows] {
            ++shows;
            QTimer::singleShot(0, [] { SendProgressMessage(100); });
        });
        QTimer::singleShot(NoticeableDelays::kHangGuard, &dialog, &QDialog::reject); // a window that stays open
        EXPECT_EQ(dialog.RunUnlessEnded(), IDOK);
        EXPECT_EQ(shows, c.shown ? 1 : 0);
        EXPECT_EQ(bar(dialog), c.bar);
    }
}

TEST_F(ProgressWindowTest, PercentagesAreClampedSoTheWindowStillCloses)
{
    CToolProgressBarDlg dialog(ProgressMode::FileTransfer, nullptr, 10ms);
    QTimer::singleShot(0, [] { SendProgressMessage(0xC8); }); // 200 percent
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(bar(dialog), 100);
    EXPECT_EQ(status(dialog), QStringLiteral("File transfer : 100%"));
}

TEST_F(ProgressWindowTest, CancelStopsTheTimerAndEndsWithCancel)
{
    CToolProgressBarDlg dialog(ProgressMode::FileTransfer, nullptr, 10ms);
    QTimer::singleShot(0, [&] { dialog.item<QPushButton>(IDCANCEL)->click(); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The bar reaching 100 after Cancel ends nothing more.
    SendProgressMessage(100);
    dialog.OnTimer();
    EXPECT_EQ(dialog.result(), IDCANCEL);
}

TEST_F(ProgressWindowTest, RetryMarkOnlyForANonZeroNotice)
{
    CToolProgressBarDlg dialog(ProgressMode::Upgrading);
    ASSERT_TRUE(dialog.Create());
    SendProgressRetryNotice(0);
    EXPECT_TRUE(dialog.itemText(kProgressRetryMark).isEmpty());
    std::thread worker([] { SendProgressRetryNotice(1); });
    while (dialog.itemText(kProgressRetryMark).isEmpty())
        QCoreApplication::processEvents();
    worker.join();
    EXPECT_EQ(dialog.itemText(kProgressRetryMark), QStringLiteral("(Retry)"));
}

TEST_F(ProgressWindowTest, AWorkersValueArrivesBeforeItGoesOn)
{
    CToolProgressBarDlg dialog(ProgressMode::FileTransfer);
    ASSERT_TRUE(dialog.Create());
    std::atomic<int> taken{0};
    QObject::connect(dialog.item<QProgressBar>(kProgressBar), &QProgressBar::valueChanged,
                     [&](int value) { taken = value; });
    std::atomic<int> takenWhenSent{-1};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        std::array<quint8, kTransferStatusLength> status{kTransferStateMore, 33};
        TransferStatusCallback(status.data(), kTransferStatusLength);
        takenWhenSent = taken.load();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents();
    worker.join();
    EXPECT_EQ(takenWhenSent, 33);
    EXPECT_EQ(status(dialog), QStringLiteral("File transfer : 33%"));
}

// Values on the way do not hold a worker up while the UI thread is busy (opening or painting a
// window); the window then shows the latest of them, and a value sent behind them still comes last.
TEST_F(ProgressWindowTest, PostedValuesDoNotWaitAndKeepTheirOrder)
{
    CToolProgressBarDlg dialog(ProgressMode::FileTransfer);
    ASSERT_TRUE(dialog.Create());
    QList<int> shown;
    QObject::connect(dialog.item<QProgressBar>(kProgressBar), &QProgressBar::valueChanged,
                     [&](int value) { shown.append(value); });
    std::atomic<bool> posted{false};
    std::atomic<bool> sent{false};
    std::thread worker([&] {
        for (quint32 percent : {10u, 20u, 30u})
            PostProgressMessage(percent);
        posted = true;
        SendProgressMessage(40);
        sent = true;
    });
    // No events are handled meanwhile.
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return posted.load(); })) << "the worker waited for the UI thread";
    EXPECT_TRUE(shown.isEmpty());
    while (!sent)
        QCoreApplication::processEvents();
    worker.join();
    EXPECT_EQ(shown, (QList<int>{30, 40}));
}

// A window left without a value says that it waits for the controller and how long a request
// waits at most; the next value brings its own text back, and a wait the worker announced stays.
TEST_F(ProgressWindowTest, AWindowLeftWithoutValuesSaysItWaitsForTheController)
{
    const QString waiting = QStringLiteral("Waiting for the controller to answer (0 s so far; a request waits at most 60 s)...");
    CToolProgressBarDlg dialog(ProgressMode::FileTransfer);
    ASSERT_TRUE(dialog.Create());
    dialog.NoticeStall(0ms, 60s);
    dialog.OnTimer();
    EXPECT_EQ(status(dialog), QStringLiteral("File transfer : 0%")) << "zero quiet: never";

    // Long enough that a process left unscheduled still reads the value before the quiet ends, short
    // enough that the notice still counts 0 s.
    constexpr auto kQuiet = 300ms;
    dialog.NoticeStall(kQuiet, 60s);
    SendProgressMessage(12);
    dialog.OnTimer();
    EXPECT_EQ(status(dialog), QStringLiteral("File transfer : 12%")) << "a value has just come";
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&] {
        dialog.OnTimer();
        return status(dialog) != QStringLiteral("File transfer : 12%");
    }));
    EXPECT_EQ(status(dialog), waiting);
    EXPECT_EQ(bar(dialog), 12) << "the bar stays where it was";
    SendProgressMessage(13);
    EXPECT_EQ(status(dialog), QStringLiteral("File transfer : 13%"));

    const QString announced = QStringLiteral("Waiting 20 s for the controller to start its boot loader...");
    dialog.ShowStatusText(announced);
    const auto quietFrom = std::chrono::steady_clock::now();
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return std::chrono::steady_clock::now() - quietFrom > 2 * kQuiet; }));
    dialog.OnTimer();
    EXPECT_EQ(status(dialog), announced);
}

// A shown window takes each value at once, but a burst of them (a worker faster than any screen)
// paints nothing while it lasts: the bar is painted with the latest once the UI thread is back in
// its event loop, also the last before the end.
TEST_F(ProgressWindowTest, ABurstOfValuesPaintsOnlyTheLatest)
{
    for (const quint32 last : {57u, 99u}) {
        CToolProgressBarDlg dialog(ProgressMode::FileTransfer, nullptr, NoticeableDelays::kHangGuard);
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::sendPostedEvents();
        PaintedValues painted(*dialog.item<QProgressBar>(kProgressBar));
        for (quint32 percent = 1; percent <= last; ++percent)
            SendProgressMessage(percent);
        EXPECT_EQ(painted.values, QList<int>{}) << last << ": a value painted at once";
        EXPECT_EQ(bar(dialog), static_cast<int>(last));
        EXPECT_EQ(status(dialog), QStringLiteral("File transfer : %1%").arg(last));
        EXPECT_TRUE(NoticeableDelays::RunEventsUntil([&] { return painted.values.contains(static_cast<int>(last)); }))
            << last << ": painted " << painted.values.size() << " times, never with the latest";
        EXPECT_FALSE(painted.values.contains(static_cast<int>(last) - 1)) << last;
    }
}

TEST_F(ProgressWindowTest, ValuesWithoutAWindowAreLost)
{
    {
        CToolProgressBarDlg gone(ProgressMode::FileTransfer);
    }
    EXPECT_EQ(CProgressSink::Instance().window(), nullptr);
    SendProgressMessage(50); // nothing to reach, nothing breaks
}

// The shown window holds its status text whole beside the bar and its Cancel button.
TEST_F(ProgressWindowTest, TheShownWindowShowsItsStatusWhole)
{
    CToolProgressBarDlg dialog(ProgressMode::Initialization);
    ASSERT_TRUE(dialog.Create());
    SendProgressMessage(0x20000 + 65);
    dialog.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(status(dialog), QStringLiteral("Initialization(2)....."));
    EXPECT_EQ(bar(dialog), 65);
    auto* text = dialog.item<QLabel>(kProgressStatusText);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text())) << "the status is not cut";
    for (QWidget* control : {static_cast<QWidget*>(text), dialog.control(kProgressBar), dialog.control(IDCANCEL)}) {
        EXPECT_TRUE(control->isVisible());
        EXPECT_TRUE(dialog.rect().contains(control->geometry())) << control->objectName().toStdString();
    }
    SaveWidgetScreenshot(dialog, QStringLiteral("progress-window"));
}

} // namespace
