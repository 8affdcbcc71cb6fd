// How the tool dialog's long operations end, each run through the dialog's own modal loop against
// the simulated controller over loopback: every progress window an operation opens is closed
// whatever the outcome, the log pane and one box say what happened (none for a stop the user
// asked for), and the dialog can be used again.

#include "CDataCenter.h"
#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CToolBaseDlg.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "FirmwareFile.h"
#include "LanguagePack.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include "DeviceSimulator.h"
#include "SanitizerSlowdown.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kStatusCommand = 30004;
constexpr std::uint16_t kConfigErrorsCommand = 30014;
constexpr std::uint16_t kFileInfoCommand = 30202;
constexpr unsigned kStringFileEmpty = 9910;
constexpr unsigned kStringFileUnreadable = 9911;
constexpr int kLogPollLimit = 4;

QString resultText(const QString& caption, int code)
{
    QString text;
    GetReturnCodeText(text, code, caption);
    return text;
}

QString resultText(unsigned caption, int code)
{
    return resultText(LoadLangString(caption), code);
}

std::chrono::milliseconds scaled(int milliseconds)
{
    return std::chrono::milliseconds(SanitizerSlowdown::Scaled(milliseconds));
}

QList<CToolProgressBarDlg*> visibleProgressWindows()
{
    QList<CToolProgressBarDlg*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CToolProgressBarDlg*>(widget); window && window->isVisible())
            windows.append(window);
    return windows;
}

CToolProgressBarDlg* openProgressWindow()
{
    return qobject_cast<CToolProgressBarDlg*>(QApplication::activeModalWidget());
}

// A firmware file of the current format, so that the update takes the boot-loader way.
QByteArray firmwareFile()
{
    auto block = [](const QByteArray& name, quint32 version, int imageSize) {
        QByteArray header(104, '\0');
        qToLittleEndian<quint32>(104, header.data());
        header.replace(8, name.size(), name);
        qToLittleEndian<quint32>(static_cast<quint32>(imageSize), header.data() + 72);
        qToLittleEndian<quint32>(version, header.data() + 100);
        return header + QByteArray(imageSize, name.at(0));
    };
    QByteArray file(64, '\0');
    qToLittleEndian<quint32>(64, file.data());
    qToLittleEndian<quint32>(kFirmwareFormatCurrent, file.data() + 4);
    qToLittleEndian<quint32>(2, file.data() + 20);
    return file + block("KERNEL_4100", 0x020301, 3000) + block("ROOTFS_4100", 0x010101, 2000);
}

QByteArray projectFile()
{
    return "<?xml version=\"1.0\"?>\n<Project><Product><DeviceConfiguration>"
           "<Slot0 Result=\"0\" Name=\"ulTEK 4100-CPU15-C-T\" APID=\"0x80008920\"/>"
           "</DeviceConfiguration></Product></Project>\n";
}

// Runs action once, on the UI thread, as soon as ready holds.
class WhenReady : public QObject {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action)
        : ready_(std::move(ready)), action_(std::move(action))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (!ready_())
                return;
            timer_.stop();
            action_();
        });
        timer_.start();
    }

private:
    std::function<bool()> ready_;
    std::function<void()> action_;
    QTimer timer_;
};

// What the user found once the operation had ended.
struct Outcome {
    bool windowLeftOpen = false; // a progress window stayed open with nothing behind it
    int windowsAtEnd = 0;
    bool buttonsEnabled = false;
    QSet<QString> windowTexts; // the status texts the progress windows showed
    QStringList boxes;
    QStringList lines;
};

class OperationOutcomeTest : public testing::Test {
protected:
    OperationOutcomeTest() : installed_(boxes_) {}
    ~OperationOutcomeTest() override { dialog_.reset(); }

    CToolBaseDlg& Make(int command, const QString& extra = {})
    {
        ToolDialogHooks hooks;
        hooks.connection.port = simulator_.port();
        hooks.connection.connectTimeout = 2s;
        hooks.connection.askLogin = [] { return DeviceLogin{QStringLiteral("root"), QStringLiteral("root")}; };
        hooks.confirmSend = [] { return true; };
        hooks.lastDeviceAddress = QStringLiteral("127.0.0.1");
        ToolTimings& timings = hooks.timings;
        timings.statusPoll = 5ms;
        timings.readyCheck = 2ms;
        timings.afterReady = 5ms;
        timings.beforeReport = 0ms;
        timings.afterFetch = 0ms;
        timings.tick = 5ms;
        timings.reconnectWait = 5ms;
        timings.bootConnectTimeout = 1000ms;
        timings.switchTimeout = 0ms;
        timings.progressWindowTick = 5ms;
        timings.maxLogPolls = kLogPollLimit;
        dialog_ = std::make_unique<CToolBaseDlg>(model_, &log_, command, extra, hooks);
        EXPECT_TRUE(dialog_->Create());
        dialog_->item<QComboBox>(kComboDeviceAddress)->setEditText(QStringLiteral("127.0.0.1"));
        return *dialog_;
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // Presses button in the running dialog, notes what is left once the operation has ended and
    // closes the dialog. A progress window still open after the limit is noted and cancelled, so
    // that a run which would hang fails instead.
    Outcome Run(CToolBaseDlg& dialog, int button)
    {
        log_.Clear();
        boxes_.Clear();
        Outcome outcome;
        const auto start = std::chrono::steady_clock::now();
        WhenReady watchdog([&] { return std::chrono::steady_clock::now() - start > scaled(6000); },
                           [&] {
                               for (CToolProgressBarDlg* window : visibleProgressWindows()) {
                                   outcome.windowLeftOpen = true;
                                   window->item<QPushButton>(IDCANCEL)->click();
                               }
                           });
        QTimer watcher;
        watcher.setInterval(1);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            for (const CToolProgressBarDlg* window : visibleProgressWindows())
                outcome.windowTexts.insert(window->itemText(kProgressStatusText));
        });
        watcher.start();
        QTimer::singleShot(0, &dialog, [&] {
            dialog.item<QPushButton>(button)->click(); // returns once the operation has ended
            outcome.windowsAtEnd = static_cast<int>(visibleProgressWindows().size());
            outcome.buttonsEnabled = !dialog.operationRunning();
            for (const int id : {IDOK, IDCANCEL})
                outcome.buttonsEnabled &= dialog.item<QPushButton>(id)->isEnabled();
            if (dialog.commandId() == kCmdLogSettings)
                outcome.buttonsEnabled &= dialog.item<QPushButton>(kButtonReadSettings)->isEnabled();
            outcome.boxes = boxes_.texts();
            outcome.lines = log_.lines();
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(dialog.worker().running());
        EXPECT_EQ(dialog.connection().handle(), 0);
        for (int i = 0; i < 200 && simulator_.OpenConnections() > 0; ++i)
            std::this_thread::sleep_for(5ms);
        EXPECT_EQ(simulator_.OpenConnections(), 0);
        return outcome;
    }

    void ExpectEndedCleanly(const Outcome& outcome)
    {
        EXPECT_FALSE(outcome.windowLeftOpen) << "a progress window stayed open";
        EXPECT_EQ(outcome.windowsAtEnd, 0);
        EXPECT_TRUE(outcome.buttonsEnabled);
    }

    pelsim::DeviceSimulator simulator_;
    CDataCenter model_;
    RecordingLogSink log_;
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService installed_;
    QTemporaryDir folder_;
    std::unique_ptr<CToolBaseDlg> dialog_;
};

// ---- firmware update with the built-in file ----

TEST_F(OperationOutcomeTest, EveryWayABuiltInFirmwareUpdateEndsClosesItsWindows)
{
    const QString statusCaption = LoadLangString(kStringLabelStatus);
    auto script = [this](std::deque<std::uint8_t> statuses) {
        return [this, statuses] { simulator_.Update([&](pelsim::SimDeviceData& d) { d.statusScript = statuses; }); };
    };
    auto failPolls = [this](pelsim::SimFault fault) {
        return [this, fault] { simulator_.FailCommand(kStatusCommand, fault); };
    };
    const QString done = QStringLiteral("Firmware update : Done.");
    const QString refused = QStringLiteral("Firmware update : Invalid firmware file.");
    const QString badPoll = resultText(kStringLabelStatus, VORNA_RESULT_BAD_REPLY);
    const struct {
        const char* label;
        std::function<void()> device;
        bool cancelInUncompressing;
        bool upgrades;              // the boot loader's window is shown
        std::optional<QString> box; // none: a box whose text is the status line of the log
        QString line;
    } cases[] = {
        {"done", script({10, 50}), false, true, done, done},
        {"refused", script({10, 51}), false, false, refused, refused},
        {"status poll refused", failPolls(pelsim::SimFault::RaisedStatus(0x8101)), false, false, badPoll, badPoll},
        {"connection lost", failPolls(pelsim::SimFault::DropConnection()), false, false, std::nullopt, {}},
        {"cancelled", script({10}), true, false, QString(), resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED)},
    };
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.ClearFaults();
        simulator_.ClearRequests();
        simulator_.RemoveFile(0);
        c.device();
        CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
        ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
        std::unique_ptr<WhenReady> cancel;
        if (c.cancelInUncompressing)
            cancel = std::make_unique<WhenReady>(
                [this] {
                    return openProgressWindow() &&
                           openProgressWindow()
                               ->itemText(kProgressStatusText)
                               .contains(QStringLiteral("Uncompressing")) &&
                           simulator_.Snapshot().statusPolls > 1;
                },
                [] { openProgressWindow()->item<QPushButton>(IDCANCEL)->click(); });
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_TRUE(simulator_.File(0).has_value()) << "the firmware was sent";
        const bool upgradingShown =
            std::any_of(outcome.windowTexts.begin(), outcome.windowTexts.end(),
                        [](const QString& text) { return text.contains(QStringLiteral("Upgrading the system")); });
        EXPECT_EQ(upgradingShown, c.upgrades) << QStringList(outcome.windowTexts.values()).join(u'|').toStdString();
        if (!c.box) {
            // The socket's own failure, whatever its code: the status line of the log, once.
            const QStringList status = outcome.lines.filter(statusCaption + QStringLiteral(" return "));
            ASSERT_EQ(status.size(), 1) << outcome.lines.join(u'\n').toStdString();
            EXPECT_NE(status.first(), resultText(kStringLabelStatus, 0));
            EXPECT_EQ(outcome.boxes, QStringList{status.first()});
            continue;
        }
        EXPECT_EQ(outcome.boxes, c.box->isEmpty() ? QStringList{} : QStringList{*c.box});
        EXPECT_EQ(outcome.lines.count(c.line), 1) << outcome.lines.join(u'\n').toStdString();
    }
}

// ---- send a file for processing ----

TEST_F(OperationOutcomeTest, AnEmptyOrUnreadableFileIsRefusedBeforeAnythingIsSent)
{
    QDir(folder_.path()).mkdir(QStringLiteral("folder.bin"));
    const struct {
        const char* label;
        QString path;
        unsigned text;
    } cases[] = {
        {"empty", writeFile(QStringLiteral("empty.bin"), {}), kStringFileEmpty},
        {"a folder", folder_.filePath(QStringLiteral("folder.bin")), kStringFileUnreadable},
        {"gone", folder_.filePath(QStringLiteral("gone.bin")), kStringFileUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
        dialog.filePage()->SetPath(c.path);
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        const QString said = LoadLangString(c.text).arg(QDir::toNativeSeparators(c.path));
        EXPECT_EQ(outcome.boxes, QStringList{said});
        EXPECT_TRUE(outcome.lines.contains(said)) << outcome.lines.join(u'\n').toStdString();
        EXPECT_TRUE(simulator_.Requests(kFileInfoCommand).empty()) << "nothing is sent";
        EXPECT_EQ(simulator_.Snapshot().statusPolls, 0) << "no status of a file never sent";
    }
}

// ---- log settings ----

TEST_F(OperationOutcomeTest, LogSettingsThatNeverFinishSayTheTimeOutAndKeepThePanel)
{
    CToolBaseDlg& dialog = Make(kCmdLogSettings);
    ExpectEndedCleanly(Run(dialog, kButtonReadSettings));
    std::vector<LogSettingEntry> chosen = dialog.infoPage()->logSettings();
    ASSERT_GT(chosen.size(), 3u);
    chosen[1].state = kLogStateEnabled;
    chosen[3].state = kLogStateEnabled;

    const struct {
        const char* label;
        int button;
        unsigned caption;
    } cases[] = {
        {"send", IDOK, kStringLabelLogSet},
        {"read", kButtonReadSettings, kStringLabelLogGet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        dialog.infoPage()->FillLogSettings(chosen);
        // "Still working" on every answer, well past the poll limit.
        simulator_.Update([](pelsim::SimDeviceData& d) { d.logStateScript.assign(5 * kLogPollLimit, 1); });
        const Outcome outcome = Run(dialog, c.button);
        ExpectEndedCleanly(outcome);
        const QString timeout = resultText(c.caption, VORNA_RESULT_TIMEOUT);
        EXPECT_EQ(outcome.lines.count(timeout), 1) << outcome.lines.join(u'\n').toStdString();
        EXPECT_EQ(outcome.boxes, QStringList{timeout});
        const std::vector<LogSettingEntry> shown = dialog.infoPage()->logSettings();
        ASSERT_EQ(shown.size(), chosen.size());
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].state, chosen[i].state) << "entry " << i << " as the user chose it";
    }
}

// ---- the configuration's errors ----

TEST_F(OperationOutcomeTest, CancelWhileTheConfigurationErrorsAreReadIsTheOneOutcome)
{
    simulator_.Update([](pelsim::SimDeviceData& d) {
        d.statusScript = {10, 50};
        d.configErrors = {{3, 7}, {0, 5}};
    });
    simulator_.FailCommand(kConfigErrorsCommand, pelsim::SimFault::Silence());
    CToolBaseDlg& dialog = Make(kCmdSendConfiguration, writeFile(QStringLiteral("project.pelx"), projectFile()));
    WhenReady cancel([this] { return openProgressWindow() && !simulator_.Requests(kConfigErrorsCommand).empty(); },
                     [] { openProgressWindow()->item<QPushButton>(IDCANCEL)->click(); });
    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    const QString stopped = resultText(QStringLiteral("VORNA_GetConfigErrors"), VORNA_RESULT_CANCELLED);
    EXPECT_EQ(outcome.lines.count(stopped), 1) << outcome.lines.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.boxes.isEmpty()) << "a stop the user asked for needs no box: "
                                         << outcome.boxes.join(u'\n').toStdString();
    for (const QString& line : outcome.lines)
        EXPECT_FALSE(line.contains(QStringLiteral("Done."))) << line.toStdString();
    EXPECT_TRUE(outcome.lines.filter(QStringLiteral("ErrorCode=")).isEmpty()) << "no error was read";
}

} // namespace
