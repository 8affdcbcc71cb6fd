#pragma once
// Runs one operation of the tool dialog through the dialog's own modal loop against the simulated
// controller over loopback, as a user would press its button, and notes what the user found once
// it had ended: the progress windows left open, the boxes, the log lines and the buttons.

#include "CDataCenter.h"
#include "CToolBaseDlg.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "ToolTestData.h"

#include "DeviceSimulator.h"
#include "WhenReady.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

class CToolProgressBarDlg;

inline constexpr std::uint16_t kUpgradeModelCommand = 30007;
inline constexpr std::uint16_t kConfigErrorsCommand = 30014;
inline constexpr std::uint16_t kFileInfoCommand = 30202;
// A log-settings poll's limit short enough for a test; a script of "still working" answers this
// long outlasts it.
inline constexpr std::chrono::milliseconds kLogPollLimit{200};
inline constexpr std::size_t kLogAnswersPastTheLimit = 100000;

// Two calibratable modules of different kinds for slot 1 (ChooseCalibration picks its channel).
inline const pelsim::SimModuleSlot kInput{1, "42M-5470", "1.0.0", "", "0x1", false};
inline const pelsim::SimModuleSlot kOtherKind{1, "42M-5480", "1.0.0", "", "0x2", false};

QList<CToolProgressBarDlg*> visibleProgressWindows();
CToolProgressBarDlg* openProgressWindow();
void cancelOpenProgressWindow();
// The rows of the dialog's information list, as shown.
QStringList infoListLines(CToolBaseDlg& dialog);

// What the user found once the operation had ended.
struct Outcome {
    bool windowLeftOpen = false; // a progress window stayed open with nothing behind it
    int windowsAtEnd = 0;
    bool buttonsEnabled = false;
    QSet<QString> windowTexts; // the status texts the progress windows showed
    QStringList boxes;
    QStringList lines;
    QPointer<QWidget> focused; // the dialog's control with the keys once the boxes were answered
};

class OperationRunFixture : public testing::Test {
protected:
    OperationRunFixture() : installed_(boxes_) {}
    ~OperationRunFixture() override { dialog_.reset(); }

    CToolBaseDlg& Make(int command, const QString& extra = {});
    QString writeFile(const QString& name, const QByteArray& bytes);
    // Presses button in the running dialog (the keys on it, as a click puts them), notes what is
    // left once the operation has ended and
    // closes the dialog. A progress window still open after the limit is noted and cancelled, so
    // that a run which would hang fails instead.
    Outcome Run(CToolBaseDlg& dialog, int button);
    void ExpectEndedCleanly(const Outcome& outcome);
    // Fetches the controller's modules with the Information button and picks slot 1's channel.
    void ChooseCalibration(CToolBaseDlg& dialog, int channel);
    // The controller's modules: its CPU and slot.
    void PutModule(const pelsim::SimModuleSlot& slot);

    // Changes the hooks of the next dialog Make builds (after the fixture's own).
    std::function<void(ToolDialogHooks&)> adjustHooks_;
    pelsim::DeviceSimulator simulator_;
    CDataCenter model_;
    RecordingLogSink log_;
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService installed_;
    QTemporaryDir folder_;
    std::unique_ptr<CToolBaseDlg> dialog_;
};
