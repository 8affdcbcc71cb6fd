#include "OperationRun.h"

#include "CToolProgressBarDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "FirmwareFile.h"
#include "LanguagePack.h"

#include "SanitizerSlowdown.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtEndian>

#include <thread>

using namespace std::chrono_literals;

namespace {

std::chrono::milliseconds scaled(int milliseconds)
{
    return std::chrono::milliseconds(SanitizerSlowdown::Scaled(milliseconds));
}

} // namespace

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

void cancelOpenProgressWindow()
{
    if (CToolProgressBarDlg* window = openProgressWindow())
        window->item<QPushButton>(IDCANCEL)->click();
}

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

CToolBaseDlg& OperationRunFixture::Make(int command, const QString& extra)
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

QString OperationRunFixture::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

Outcome OperationRunFixture::Run(CToolBaseDlg& dialog, int button)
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

void OperationRunFixture::ExpectEndedCleanly(const Outcome& outcome)
{
    EXPECT_FALSE(outcome.windowLeftOpen) << "a progress window stayed open";
    EXPECT_EQ(outcome.windowsAtEnd, 0);
    EXPECT_TRUE(outcome.buttonsEnabled);
}
