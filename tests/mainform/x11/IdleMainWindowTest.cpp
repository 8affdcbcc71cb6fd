// The main window with the sample project open on a real X display: while nothing happens it
// sleeps (a field laptop runs on battery), and the lock-key indicators still follow the keyboard,
// also when the key was pressed in another window.
#include "CMainFrame.h"

#include "CDeviceForm.h"
#include "LanguagePack.h"
#include "RecordingMessageBoxService.h"
#include "SanitizerSlowdown.h"
#include "ScopedMessageBoxService.h"
#include "WindowSystemWait.h"
#include "X11SkipReason.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <QTimerEvent>
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <map>
#include <utility>

namespace {

constexpr QSize kScreen(1366, 768);
// The window's own start (first paints, deferred layouts) is over by then.
constexpr int kSettleMs = 1000;
constexpr int kIdlePeriodMs = 4000;
// What an idle window may wake for: at most twice a second (a text cursor's blink).
constexpr double kMostTimerEventsPerSecond = 2.0;
// A lock key's indicator changes within a second of the key.
constexpr int kIndicatorDelayMs = SanitizerSlowdown::Scaled(1000);

// Counts the timer events each object of this thread receives, by timer.
class TimerEventCounter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) {
            const int timer = static_cast<QTimerEvent*>(event)->timerId();
            ++counts[{QByteArray(receiver->metaObject()->className()) + " " + receiver->objectName().toUtf8(), timer}];
        }
        return false;
    }
    std::map<std::pair<QByteArray, int>, int> counts;
};

Display* xDisplay()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

class IdleMainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!X11SkipReason().isEmpty())
            GTEST_SKIP() << X11SkipReason().toStdString();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        frame.resize(kScreen);
        frame.show();
        ASSERT_TRUE(WindowSystemWait::Until("the main window shown", [&] { return WindowSystemWait::IsExposed(frame); }));
        frame.OnOpenCommandLineProject(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
        ASSERT_FALSE(frame.IsProjectEmpty()) << boxes.texts().join(u'\n').toStdString();
    }

    void TearDown() override
    {
        // The keyboard is the server's, shared by every test of the run.
        if (Display* display = xDisplay()) {
            XkbLockModifiers(display, XkbUseCoreKbd, ~0u, 0);
            XFlush(display);
        }
    }

    QString indicator(CMainFrame::LockKeyIndicator which) const { return frame.GetLockKeyIndicator(which)->text(); }

    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    CMainFrame frame;
};

TEST_F(IdleMainWindowTest, NoTimerFiresMoreThanTwiceASecondWhileNothingHappens)
{
    QTest::qWait(kSettleMs);
    TimerEventCounter counter;
    qApp->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    QTest::qWait(kIdlePeriodMs);
    const double seconds = clock.elapsed() / 1000.0;
    qApp->removeEventFilter(&counter);

    // A late process sees fewer timer events, never more: the bound holds on a busy machine.
    for (const auto& [timer, count] : counter.counts)
        EXPECT_LE(count, kMostTimerEventsPerSecond * seconds + 1)
            << timer.first.constData() << " timer " << timer.second << ": " << count << " events in " << seconds
            << " s";
}

// The key locked through the keyboard itself, as another window's key press does: no key event
// reaches the program.
TEST_F(IdleMainWindowTest, LockKeyIndicatorsFollowAChangeMadeInAnotherWindow)
{
    Display* display = xDisplay();
    ASSERT_NE(display, nullptr);
    const struct {
        const char* label;
        unsigned modifier;
        CMainFrame::LockKeyIndicator indicator;
    } keys[] = {
        {"caps lock", LockMask, CMainFrame::kCapsLockIndicator},
        {"num lock", XkbKeysymToModifiers(display, XK_Num_Lock), CMainFrame::kNumLockIndicator},
    };
    for (const auto& key : keys) {
        ASSERT_NE(key.modifier, 0u) << key.label;
        const QString shown = LanguagePack::String(CMainFrame::kStringLockKeyIndicators[key.indicator]);
        EXPECT_EQ(indicator(key.indicator), QString()) << key.label;
        XkbLockModifiers(display, XkbUseCoreKbd, key.modifier, key.modifier);
        XFlush(display);
        EXPECT_TRUE(QTest::qWaitFor([&] { return indicator(key.indicator) == shown; }, kIndicatorDelayMs));
        XkbLockModifiers(display, XkbUseCoreKbd, key.modifier, 0);
        XFlush(display);
        EXPECT_TRUE(QTest::qWaitFor([&] { return indicator(key.indicator) == QString(); }, kIndicatorDelayMs));
    }
}

} // namespace
