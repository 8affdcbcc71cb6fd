// A controller that is switched off or behind a firewall never answers a connect. Run through the
// tool dialog's own modal loop: while the connect waits the window keeps handling its events and
// the log says where the connect goes; Cancel ends the wait at once with the usual line, no box,
// no connection left in the library's table and nothing arriving later. Uncancelled, the connect
// still ends at its time-out.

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

#include "BlackHoleListener.h"
#include "DeviceSimulator.h"
#include "EventLoopGaps.h"
#include "SanitizerSlowdown.h"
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
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kLoopback = "127.0.0.1";
// How long the user waits before pressing Cancel.
constexpr auto kUserPatience = 1s;

QString resultText(unsigned caption, int code)
{
    QString text;
    GetReturnCodeText(text, code, LoadLangString(caption));
    return text;
}

std::chrono::milliseconds scaled(int milliseconds)
{
    return std::chrono::milliseconds(SanitizerSlowdown::Scaled(milliseconds));
}

long long inMs(Clock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

// A firmware file of the current format: its update restarts the controller in the boot loader.
QByteArray currentFormatFirmware()
{
    constexpr int kModuleHeader = 104;
    constexpr int kImage = 1000;
    QByteArray block(kModuleHeader, '\0');
    qToLittleEndian<quint32>(kModuleHeader, block.data());
    block.replace(8, 11, "KERNEL_4100");
    qToLittleEndian<quint32>(kImage, block.data() + 72);
    qToLittleEndian<quint32>(0x020301, block.data() + 100);
    QByteArray file(static_cast<int>(kFirmwareHeaderLength), '\0');
    qToLittleEndian<quint32>(kFirmwareHeaderLength, file.data());
    qToLittleEndian<quint32>(kFirmwareFormatCurrent, file.data() + 4);
    qToLittleEndian<quint32>(1, file.data() + 20);
    return file + block + QByteArray(kImage, 'k');
}

// What the user met: the window's longest stall while the connect waited, and how long the
// dialog took to end after Cancel.
struct Figures {
    Clock::duration largestGap{};
    Clock::duration cancelToEnd{};
};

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

    // Runs the dialog modally: start presses the button that connects. A second after the
    // connect began to wait (connecting holds), the user presses cancel and then the dialog's
    // Cancel. The clicks come as the user's do, through the event queue, from another thread: a
    // window that does not handle its events takes them only once it does again.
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
        std::thread user([&] {
            while (!waiting)
                std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(kUserPatience);
            cancelled = Clock::now();
            QMetaObject::invokeMethod(dialog_.get(), cancel, Qt::QueuedConnection);
            QMetaObject::invokeMethod(dialog_->item<QPushButton>(IDCANCEL), &QPushButton::click, Qt::QueuedConnection);
        });
        QTimer::singleShot(0, dialog_.get(), start);
        EventLoopGaps gaps;
        EXPECT_EQ(dialog_->DoModal(), IDCANCEL);
        const Clock::time_point ended = Clock::now();
        user.join();
        Figures figures{gaps.Largest(waitingSince, cancelled), ended - cancelled};
        std::cout << "[ figures  ] largest event-loop gap while connecting " << inMs(figures.largestGap)
                  << " ms, Cancel to end " << inMs(figures.cancelToEnd) << " ms\n";
        return figures;
    }

    void ExpectStoppedAtOnce(const Figures& figures)
    {
        EXPECT_LE(figures.largestGap, scaled(100)) << "the window handles its events while the connect waits";
        EXPECT_LE(figures.cancelToEnd, scaled(500)) << "Cancel ends the wait";
    }

    // Nothing of the run is left: no box, no connection in the simulator or the library's table,
    // and nothing arrives later from the abandoned attempt.
    void ExpectNothingLeft()
    {
        EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join(u'\n').toStdString();
        EXPECT_EQ(dialog_->connection().handle(), 0);
        const QStringList lines = log_.lines();
        const Clock::time_point until = Clock::now() + 500ms;
        while (Clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(log_.lines(), lines) << "no late log line";
        EXPECT_TRUE(boxes_.texts().isEmpty()) << "no late box";
        EXPECT_EQ(simulator_.OpenConnections(), 0);
        // The table's lowest handle is free again: no connection of the run was left in it.
        ASSERT_EQ(VORNA_Init(), 0);
        std::int32_t handle = 0;
        ASSERT_EQ(VORNA_Connect(kLoopback, simulator_.port(), 1000, &handle), 0);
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
    // answers there; the user presses Cancel in the progress window a second into the wait.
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
    EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED)))
        << log_.lines().join(u'\n').toStdString();
    EXPECT_FALSE(log_.lines().contains(QStringLiteral("VORNA_Connect() Reconnect to UBoot")))
        << "a stopped attempt is not tried again";
    ExpectNothingLeft();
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
    Clock::time_point closed;
    QTimer::singleShot(kUserPatience, &tool, [&] {
        closed = Clock::now();
        tool.hide();
    });
    EventLoopGaps gaps;
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(page.OnWizardFinish(QString::fromLatin1(kLoopback), hole_.port()), VORNA_RESULT_CANCELLED);
    const Clock::time_point ended = Clock::now();
    ASSERT_NE(closed, Clock::time_point{}) << "the page was closed while it waited";
    const Clock::duration largestGap = gaps.Largest(start, closed);
    std::cout << "[ figures  ] clock page: largest event-loop gap " << inMs(largestGap) << " ms, close to end "
              << inMs(ended - closed) << " ms\n";
    EXPECT_LE(largestGap, scaled(100));
    EXPECT_LE(ended - closed, scaled(500));
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join(u'\n').toStdString();
}
