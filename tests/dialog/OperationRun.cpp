/*
 * Builds the tool dialog for tests and drives one operation to its end. Make wires a CToolBaseDlg
 * to the simulator's port, with the login and send confirmation answered automatically. Run opens
 * the dialog's modal loop, presses the button from inside it and, once the click returns, records
 * focus, visible progress windows, button state, boxes and log lines. It then closes the dialog
 * with Cancel. Meanwhile a 1 ms timer samples the progress windows' status texts, and a watchdog
 * cancels any window still open after the hang guard.
 */
#include "OperationRun.h"

#include "CCalibrationDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CToolProgressBarDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "FirmwareFile.h"
#include "LanguagePack.h"

#include "NoticeableDelays.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtEndian>
#include <QtTest/QTest>

#include <thread>

using namespace std::chrono_literals;

// Scans every top-level widget, so a progress window is found whether or not it is modal; hidden
// ones are skipped.
QList<CToolProgressBarDlg*> visibleProgressWindows()
{
    QList<CToolProgressBarDlg*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CToolProgressBarDlg*>(widget); window && window->isVisible())
            windows.append(window);
    return windows;
}

// Null when no modal widget is open or the active modal is another kind of dialog.
CToolProgressBarDlg* openProgressWindow()
{
    return qobject_cast<CToolProgressBarDlg*>(QApplication::activeModalWidget());
}

void cancelOpenProgressWindow()
{
    if (CToolProgressBarDlg* window = openProgressWindow())
        window->item<QPushButton>(IDCANCEL)->click();
}

// Reads column 0 of each row of the information page's list, in row order.
QStringList infoListLines(CToolBaseDlg& dialog)
{
    QStringList lines;
    CListCtrlEx* list = dialog.infoPage()->list();
    for (int row = 0; row < list->GetItemCount(); ++row)
        lines.append(list->GetItemText(row, 0));
    return lines;
}

CToolBaseDlg& OperationRunFixture::Make(int command, const QString& extra)
{
    ToolDialogHooks hooks;
    hooks.connection.port = simulator_.port();
    hooks.connection.connectTimeout = kPatientCallTimeout;
    hooks.connection.askLogin = [] { return DeviceLogin{QStringLiteral("root"), QStringLiteral("root")}; };
    hooks.confirmSend = [] { return true; };
    hooks.lastDeviceAddress = QStringLiteral("127.0.0.1");
    hooks.timings = fastTimings();
    hooks.timings.logPollLimit = kLogPollLimit;
    // Runs after the fixture's own settings, so a test's values replace them, such as a refusing
    // port in place of the simulator's.
    if (adjustHooks_)
        adjustHooks_(hooks);
    // Assigning dialog_ destroys any dialog an earlier Make built, so a reference that call
    // returned no longer refers to a live dialog.
    dialog_ = std::make_unique<CToolBaseDlg>(model_, &log_, command, extra, hooks);
    EXPECT_TRUE(dialog_->Create());
    dialog_->item<QComboBox>(kComboDeviceAddress)->setEditText(QStringLiteral("127.0.0.1"));
    return *dialog_;
}

QString OperationRunFixture::writeFile(const QString& name, const QByteArray& bytes)
{
    // Truncate makes a second write under the same name replace the earlier bytes instead of
    // extending them.
    const QString path = folder_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

Outcome OperationRunFixture::Run(CToolBaseDlg& dialog, int button)
{
    // Clearing first keeps the outcome to what this run alone produced.
    log_.Clear();
    boxes_.Clear();
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    // Once more than kHangGuard has passed since start, each visible progress window is marked as
    // left open and cancelled, so a hung operation returns and fails the test instead of blocking
    // it.
    WhenReady watchdog([&] { return std::chrono::steady_clock::now() - start > NoticeableDelays::kHangGuard; },
                       [&] {
                           for (CToolProgressBarDlg* window : visibleProgressWindows()) {
                               outcome.windowLeftOpen = true;
                               window->item<QPushButton>(IDCANCEL)->click();
                           }
                       });
    // Polled because progress windows may already have closed when the click returns.
    QTimer watcher;
    watcher.setInterval(1);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (const CToolProgressBarDlg* window : visibleProgressWindows())
            outcome.windowTexts.insert(window->itemText(kProgressStatusText));
    });
    watcher.start();
    // A zero-delay timer runs the press inside DoModal's event loop, the way a user's click would
    // arrive.
    QTimer::singleShot(0, &dialog, [&] {
        QApplication::setActiveWindow(&dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* pressed = dialog.item<QPushButton>(button);
        pressed->setFocus(Qt::MouseFocusReason);
        pressed->click(); // returns once the operation has ended
        // The window's own: a progress window may have had the keys, which come back here with it.
        outcome.focused = dialog.focusWidget();
        outcome.windowsAtEnd = static_cast<int>(visibleProgressWindows().size());
        // True only when no operation runs and OK, Cancel and, for log settings, the read button
        // are all enabled.
        outcome.buttonsEnabled = !dialog.operationRunning();
        for (const int id : {IDOK, IDCANCEL})
            outcome.buttonsEnabled &= dialog.item<QPushButton>(id)->isEnabled();
        if (dialog.commandId() == kCmdLogSettings)
            outcome.buttonsEnabled &= dialog.item<QPushButton>(kButtonReadSettings)->isEnabled();
        outcome.boxes = boxes_.texts();
        outcome.lines = log_.lines();
        dialog.item<QPushButton>(IDCANCEL)->click();
    });
    // Only the Cancel click above ends the loop. The worker must have stopped and every connection
    // must be closed.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialog.worker().running());
    EXPECT_EQ(dialog.connection().handle(), 0);
    ExpectNoConnectionOpen(simulator_);
    return outcome;
}

void OperationRunFixture::ExpectEndedCleanly(const Outcome& outcome)
{
    EXPECT_FALSE(outcome.windowLeftOpen) << "a progress window stayed open";
    EXPECT_EQ(outcome.windowsAtEnd, 0);
    EXPECT_TRUE(outcome.buttonsEnabled);
}

void OperationRunFixture::ChooseCalibration(CToolBaseDlg& dialog, int channel)
{
    // Fetching the modules fills both combos; findText returns -1 for a missing entry, which
    // leaves nothing selected and fails the assert.
    dialog.OnBnClickedButtonGet();
    CCalibrationDlg* page = dialog.calibrationPage();
    auto* modules = page->item<QComboBox>(kComboCalibrationModule);
    modules->setCurrentIndex(modules->findText(QStringLiteral("1")));
    auto* channels = page->item<QComboBox>(kComboCalibrationChannel);
    channels->setCurrentIndex(channels->findText(QString::number(channel)));
    ASSERT_EQ(page->SelectedChannel(), channel);
}

void OperationRunFixture::PutModule(const pelsim::SimModuleSlot& slot)
{
    simulator_.Update([&slot](pelsim::SimDeviceData& d) {
        // Keeps the first module and drops the rest, so after the append the list holds exactly
        // two.
        d.modules.resize(1);
        d.modules.push_back(slot);
    });
}
