// A controller that is switched off or behind a firewall never answers a connect. Run through the
// tool dialog's own modal loop: while the connect waits the window keeps handling its events and
// the log says where the connect goes; Cancel ends the wait long before the time-out with the
// usual line, no box, no connection left in the library's table and nothing arriving later.
// Uncancelled, the connect still ends at its time-out. The bounds are what a user would notice;
// bench/ConnectWaitBench takes the tight figures.

#include "CDataCenter.h"
#include "CDeviceConnection.h"
#include "CFwrUpdateDlg.h"
#include "CTimeSyncDlg.h"
#include "CToolBaseDlg.h"
#include "CToolProgressBarDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "FirmwareFile.h"
#include "LanguagePack.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "ToolTestData.h"

#include "BlackHoleListener.h"
#include "DeviceSimulator.h"
#include "EventLoopGaps.h"
#include "NoticeableDelays.h"
#include "WhenReady.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kLoopback = "127.0.0.1";
// The user presses Cancel once the window has handled this many turns of its event loop while the
// connect waited: it shows the window is not held up, and takes a fifth of a second.
constexpr int kTurnsBeforeCancel = 20;

long long inMs(Clock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// A firmware file of the current format with one module: its update restarts the controller in
// the boot loader.
QByteArray currentFormatFirmware()
{
    QByteArray file(static_cast<int>(kFirmwareHeaderLength), '\0');
    qToLittleEndian<quint32>(kFirmwareHeaderLength, file.data());
    qToLittleEndian<quint32>(kFirmwareFormatCurrent, file.data() + 4);
    qToLittleEndian<quint32>(1, file.data() + 20);
    return file + firmwareBlock("KERNEL_4100", 0x020301, 1000);
}

// What the user met: the window's longest stall while the connect waited, and how long the
// dialog took to end after Cancel.
struct Figures {
    Clock::duration largestGap{};
    Clock::duration cancelToEnd{};
};

// The user's side of a wait: once waiting holds, the window's event loop turning kTurnsBeforeCancel
// times (or the hang guard passing, for a window that never turns).
void AwaitTurnsWhileWaiting(const EventLoopGaps& gaps, const std::atomic<bool>& waiting)
{
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return waiting.load(); })) << "the connect never waited";
    const int turnsAtStart = gaps.TurnCount();
    NoticeableDelays::WaitUntil([&] { return gaps.TurnCount() - turnsAtStart >= kTurnsBeforeCancel; });
}

void ExpectStoppedAtOnce(const Figures& figures)
{
    EXPECT_LE(figures.largestGap, NoticeableDelays::kWindowStall)
        << "the window handles its events while the connect waits: largest gap " << inMs(figures.largestGap) << " ms";
    EXPECT_LE(figures.cancelToEnd, NoticeableDelays::kPromptEnd)
        << "Cancel ends the wait: it took " << inMs(figures.cancelToEnd) << " ms";
}

class UnansweredConnectTest : public testing::Test {
protected:
    UnansweredConnectTest() : installed_(boxes_)
    {
        EXPECT_TRUE(hole_.swallowsConnects()) << "the kernel answered every connect";
    }

    CToolBaseDlg& Make(int command, std::uint16_t port, std::uint16_t bootLoaderPort = 0)
    {
        ToolDialogHooks hooks;
        hooks.connection.port = port;
        hooks.connection.askLogin = [] { return DeviceLogin{QStringLiteral("root"), QStringLiteral("root")}; };
        hooks.lastDeviceAddress = QString::fromLatin1(kLoopback);
        if (bootLoaderPort != 0)
            hooks.bootLoaderPort = bootLoaderPort;
        hooks.timings.statusPoll = 5ms;
        hooks.timings.readyCheck = 2ms;
        hooks.timings.afterReady = 5ms;
        hooks.timings.beforeReport = 0ms;
        hooks.timings.switchTimeout = 0ms;
        hooks.timings.progressWindowTick = 5ms;
        hooks.timings.reconnectWait = 5ms;
        hooks.timings.bootConnectTimeout = bootConnectTimeout_;
        hooks.connection.connectTimeout = connectTimeout_;
        dialog_ = std::make_unique<CToolBaseDlg>(model_, &log_, command, QString(), hooks);
        EXPECT_TRUE(dialog_->Create());
        dialog_->item<QComboBox>(kComboDeviceAddress)->setEditText(QString::fromLatin1(kLoopback));
        return *dialog_;
    }

    // Runs the dialog modally: start presses the button that connects. Once the connect waits
    // (connecting holds) and the window has handled its events for a while, the user presses
    // cancel and then the dialog's Cancel. The clicks come as the user's do, through the event
    // queue, from another thread: a window that does not handle its events takes them only once it
    // does again.
    Figures RunAndCancel(const std::function<void()>& start, const std::function<bool()>& connecting,
                         const std::function<void()>& cancel)
    {
        std::atomic<bool> waiting{false};
        Clock::time_point waitingSince;
        Clock::time_point cancelled;
        const auto markWaiting = [&] {
            waitingSince = Clock::now();
            waiting = true;
        };
        WhenReady connectWaits(connecting, markWaiting);
        EventLoopGaps gaps;
        std::thread user([&] {
            AwaitTurnsWhileWaiting(gaps, waiting);
            cancelled = Clock::now();
            QMetaObject::invokeMethod(dialog_.get(), cancel, Qt::QueuedConnection);
            QMetaObject::invokeMethod(dialog_->item<QPushButton>(IDCANCEL), &QPushButton::click, Qt::QueuedConnection);
        });
        QTimer::singleShot(0, dialog_.get(), start);
        EXPECT_EQ(dialog_->DoModal(), IDCANCEL);
        const Clock::time_point ended = Clock::now();
        user.join();
        return Figures{gaps.Largest(waitingSince, cancelled), ended - cancelled};
    }

    // Nothing of the run is left: no box but the one given, no connection in the simulator or the
    // library's table, and nothing arrives later from the abandoned attempt. The dialog's workers
    // are idle once it has ended, so whatever they handed to the window is already queued.
    void ExpectNothingLeft(const QStringList& box = {})
    {
        EXPECT_EQ(boxes_.texts(), box) << boxes_.texts().join(u'\n').toStdString();
        EXPECT_EQ(dialog_->connection().handle(), 0);
        EXPECT_FALSE(dialog_->worker().running());
        const QStringList lines = log_.lines();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(log_.lines(), lines) << "no late log line";
        EXPECT_EQ(boxes_.texts(), box) << "no late box";
        EXPECT_EQ(simulator_.OpenConnections(), 0);
        // The table's lowest handle is free again: no connection of the run was left in it.
        ASSERT_EQ(VORNA_Init(), 0);
        std::int32_t handle = 0;
        ASSERT_EQ(VORNA_Connect(kLoopback, simulator_.port(), kPatientCallTimeout.count(), &handle), 0);
        EXPECT_EQ(handle, VORNA_FIRST_HANDLE);
        VORNA_Disconnect(handle);
        VORNA_Exit();
    }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    BlackHoleListener hole_;
    pelsim::DeviceSimulator simulator_;
    CDataCenter model_;
    RecordingLogSink log_;
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService installed_;
    QTemporaryDir folder_;
    std::unique_ptr<CToolBaseDlg> dialog_;
    std::chrono::milliseconds connectTimeout_ = kDeviceConnectTimeout;
    std::chrono::milliseconds bootConnectTimeout_ = kDeviceConnectTimeout;
};

} // namespace

TEST_F(UnansweredConnectTest, CancelEndsTheFirstConnectAtOnce)
{
    // The operation's own button and the information button of the calibration both connect.
    const struct {
        int command;
        int button;
    } cases[] = {
        {kCmdRestart, IDOK},
        {kCmdCalibration, kButtonGetInformation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        log_.Clear();
        CToolBaseDlg& dialog = Make(c.command, hole_.port());
        const Figures figures =
            RunAndCancel([&] { dialog.item<QPushButton>(c.button)->click(); },
                         [this] { return log_.lines().contains(CDeviceConnection::ConnectingText(kLoopback)); }, [] {});
        ExpectStoppedAtOnce(figures);
        EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelConnect, VORNA_RESULT_CANCELLED)))
            << log_.lines().join(u'\n').toStdString();
        ExpectNothingLeft();
    }
}

TEST_F(UnansweredConnectTest, CancelEndsTheBootLoaderReconnectAtOnce)
{
    // The firmware reaches the controller, which then restarts in its boot loader and never
    // answers there; the user presses Cancel in the progress window while the connect waits.
    CToolBaseDlg& dialog = Make(kCmdModuleFirmware, simulator_.port(), hole_.port());
    ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(WriteFile(QStringLiteral("fw.hfm"), currentFormatFirmware())));
    const auto upgradingWindow = [] {
        auto* window = qobject_cast<CToolProgressBarDlg*>(QApplication::activeModalWidget());
        const bool upgrading =
            window && window->itemText(kProgressStatusText).contains(QStringLiteral("Upgrading the system"));
        return upgrading ? window : nullptr;
    };
    const Figures figures =
        RunAndCancel([&] { dialog.item<QPushButton>(IDOK)->click(); }, [&] { return upgradingWindow() != nullptr; },
                     [&] {
                         CToolProgressBarDlg* window = upgradingWindow();
                         ASSERT_NE(window, nullptr) << "the upgrading window is still open";
                         window->item<QPushButton>(IDCANCEL)->click();
                     });
    ExpectStoppedAtOnce(figures);
    EXPECT_TRUE(simulator_.File(0).has_value()) << "the firmware was sent";
    EXPECT_EQ(log_.lines().count(CDeviceConnection::ConnectingText(kLoopback)), 2)
        << "the log says where the boot loader's connect goes";
    // The step stopped is the boot loader's connect, not the status poll that came before it.
    EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelConnect, VORNA_RESULT_CANCELLED)))
        << log_.lines().join(u'\n').toStdString();
    EXPECT_FALSE(log_.lines().contains(resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED)))
        << log_.lines().join(u'\n').toStdString();
    EXPECT_FALSE(log_.lines().contains(QStringLiteral("VORNA_Connect() Reconnect to UBoot")))
        << "a stopped attempt is not tried again";
    // The firmware went out whole before the wait: the box says the controller holds it.
    ExpectNothingLeft({QStringLiteral("The firmware had reached the controller whole when Cancel was pressed: the "
                                      "controller holds it and may still flash it.")});
}

TEST_F(UnansweredConnectTest, UncancelledTheConnectEndsAtItsTimeOut)
{
    // The time-out still ends a connect nobody stops, with the box that says so.
    connectTimeout_ = 400ms;
    CToolBaseDlg& dialog = Make(kCmdRestart, hole_.port());
    Clock::duration took{};
    QTimer::singleShot(0, &dialog, [&] {
        const Clock::time_point start = Clock::now();
        dialog.item<QPushButton>(IDOK)->click();
        took = Clock::now() - start;
        dialog.item<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_GE(took, connectTimeout_);
    EXPECT_EQ(boxes_.texts(), QStringList{resultText(kStringLabelConnect, VORNA_RESULT_TIMEOUT)});
}

TEST_F(UnansweredConnectTest, ThePagesOwnClockConnectStopsWhenThePageCloses)
{
    QWidget tool;
    CTimeSyncDlg page(kCmdTimeSync, 300, 150, &tool);
    page.CreateInPlace({0, 0});
    tool.show();
    EventLoopGaps gaps;
    // The user closes the tool once the page has handled its events for a while during the wait.
    Clock::time_point closed;
    WhenReady close([&] { return gaps.TurnCount() >= kTurnsBeforeCancel; },
                    [&] {
                        closed = Clock::now();
                        tool.hide();
                    });
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(page.OnWizardFinish(QString::fromLatin1(kLoopback), hole_.port()), VORNA_RESULT_CANCELLED);
    const Clock::time_point ended = Clock::now();
    ASSERT_NE(closed, Clock::time_point{}) << "the page was closed while it waited";
    ExpectStoppedAtOnce(Figures{gaps.Largest(start, closed), ended - closed});
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join(u'\n').toStdString();
}
