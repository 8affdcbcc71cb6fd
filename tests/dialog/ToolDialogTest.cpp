// The device tool dialog run end to end against the simulated controller over loopback: each
// operation's device calls, log lines, boxes and progress windows, and the connection closed.

#include "CCalibrationDlg.h"
#include "CDataCenter.h"
#include "CDeviceInfoReader.h"
#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CMessageDlg.h"
#include "CModifyPasswordDlg.h"
#include "CTimeSyncDlg.h"
#include "CToolBaseDlg.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoFetch.h"
#include "DeviceInfoTexts.h"
#include "DeviceResultTexts.h"
#include "FirmwareFile.h"
#include "FoundDeviceRecord.h"
#include "IniFile.h"
#include "Kesu.h"
#include "LanguagePack.h"
#include "PuttySession.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "ToolTestData.h"
#include "UnansweredStatusPoll.h"
#include "WaitCursor.h"
#include "WidgetScreenshot.h"

#include "SimMisbehaviour.h"

#include "DeviceSimulator.h"
#include "FileSizeLimit.h"
#include "NoticeableDelays.h"
#include "RefusingPort.h"
#include "SimSearchResponder.h"
#include "WhenReady.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <QtTest/QTest>

#include <cstring>

#include <gtest/gtest.h>

#include <map>

#include <optional>

namespace {

using namespace std::chrono_literals;

// File types under which the simulator keeps a file, as the calls to File, SetFile and RemoveFile
// use them: 5 for a sent configuration, 6 for a file for processing, 1 for the configuration a
// read-back fetches, 0 for firmware.
constexpr std::uint8_t kConfigurationType = 5;
constexpr std::uint8_t kProcessType = 6;
constexpr std::uint8_t kReadBackType = 1;
constexpr std::uint8_t kFirmwareType = 0;
// Request command of each upload chunk; faults placed on it (delay, silence, refusal) shape the
// transfer tests, and counting its requests tells how much of a file went out.
constexpr std::uint16_t kWriteChunk = 30203;
// Request command of the information fetch; the failed-Get test places its fault here so the fetch
// itself breaks.
constexpr std::uint16_t kFileInfoRequest = 30202;
// The time-out of the status poll the simulator leaves unanswered: the update waits it out.
constexpr std::chrono::milliseconds kUnansweredPollTimeout = 1s;

// The log line of a disconnect with result 0; ExpectClosed requires it as the very last line, and
// the cancel test requires the cancelled upload line to come before its last occurrence.
QString disconnectLine()
{
    return resultText(kStringLabelDisconnect, 0);
}

// The one box a send the user stopped may show: the controller was left with part of the file
// (sent of size bytes; any count when sent is negative).
bool isIncompleteSendBox(const QString& box, int size, int sent = -1)
{
    // The fixed start of the box: the cancelled upload's result text, then the sentence up to the
    // byte count. The count of bytes sent sits between this head and the tail.
    const QString head = resultText(kStringLabelUpload, VORNA_RESULT_CANCELLED) +
                         QStringLiteral("\r\nThe controller may now hold an incomplete file: the send stopped after ");
    // The fixed end, holding the file's full size, so a box for another size never matches.
    const QString tail = QStringLiteral(" of %1 bytes. A complete send is needed: send the file again.").arg(size);
    // A box with another start or end is some other box, whatever its count.
    if (!box.startsWith(head) || !box.endsWith(tail))
        return false;
    // The text between head and tail. With sent 12288 of 40960, the box is head + "12288" + tail,
    // and the mid of length box.size() − head.size() − tail.size() is the 5 characters "12288".
    const QString count = box.mid(head.size(), box.size() - head.size() - tail.size());
    // With sent negative any positive number passes; toInt gives 0 for text that is no number, so
    // a garbled count fails. Otherwise the text must equal the number exactly, e.g. "12288" for 3
    // * 4096.
    return sent < 0 ? count.toInt() > 0 : count == QString::number(sent);
}

// Copies the bytes into the simulator's byte type, so a file can be compared with the optional
// that simulator_.File returns or stored with SetFile.
pelsim::Bytes bytesOf(const QByteArray& data)
{
    return pelsim::Bytes(data.begin(), data.end());
}

// Notes, for the lines written on the UI thread, whether the busy cursor was showing.
class CursorNotingLog : public RecordingLogSink {
public:
    // Records a line as busy only when it is written on the UI thread while the wait cursor shows;
    // every line still reaches the base sink, so lines() holds all of them either way.
    void AddLogLine(const QString& text) override
    {
        if (QThread::currentThread() == QCoreApplication::instance()->thread() && WaitCursor::IsShown())
            busyLines_.append(text);
        RecordingLogSink::AddLogLine(text);
    }
    // Lets a test check that a result line was written under the busy cursor, as the IEC resources
    // read does.
    bool WrittenWhileBusy(const QString& text) const { return busyLines_.contains(text); }

private:
    // Appended to only on the UI thread; lines from the worker go to the base sink alone.
    QStringList busyLines_;
};

// Each test gets a fresh simulator, model, log and box service; Make builds the dialog against
// them with fast timings and hooks that count the questions asked.
class ToolDialogTest : public testing::Test {
protected:
    // No device history: one an earlier test of the process saved would add its steps to the close.
    ToolDialogTest() : installed_(boxes_) { QFile::remove(GetDeviceHistoryPath()); }
    // The reset runs in the destructor body, before any member is destroyed: without it
    // unansweredPoll_, declared after dialog_, would be destroyed first while the dialog's hooks
    // still refer to it.
    ~ToolDialogTest() override { dialog_.reset(); }

    // Replaces any dialog made before: the unique_ptr's assignment destroys it, so a reference a
    // test kept from an earlier Make must not be used after the next one.
    CToolBaseDlg& Make(int command, const QString& extra = {})
    {
        ToolDialogHooks hooks;
        // port_ stays 0 unless a test points the connection elsewhere, as the refusing-port test
        // does; 0 means the simulator's own port.
        hooks.connection.port = port_ ? port_ : simulator_.port();
        // The stall tests set 60 s here, so only the Cancel they press, not a time-out, can end
        // their wait in time.
        hooks.connection.connectTimeout = connectTimeout_;
        // The login the dialog is always given; a test that replaces the simulator's accounts
        // makes it fail.
        hooks.connection.askLogin = [] { return DeviceLogin{QStringLiteral("root"), QStringLiteral("root")}; };
        hooks.timings = fastTimings();
        // Counts every send question and answers it with sendAnswer_, so a test can decline the
        // send by setting that to false.
        hooks.confirmSend = [this] {
            ++sendQuestions_;
            return sendAnswer_;
        };
        // Keeps the slot entries of the last layout question, so a test can check which module was
        // marked as missing.
        hooks.confirmLayout = [this](const std::vector<SlotConfigEntry>& entries) {
            ++layoutQuestions_;
            layoutShown_ = entries;
            return layoutAnswer_;
        };
        hooks.lastDeviceAddress = QStringLiteral("127.0.0.1");
        // Zero leaves the hooks' own boot loader port; the failed boot loader test sets a port
        // that refuses.
        if (bootLoaderPort_)
            hooks.bootLoaderPort = bootLoaderPort_;
        // Installed into every dialog's hooks, so a test that arms it needs no hooks of its own.
        unansweredPoll_.Install(hooks);
        // The old dialog, if any, is destroyed here, before the new one connects anywhere.
        dialog_ = std::make_unique<CToolBaseDlg>(model_, &log_, command, extra, hooks);
        EXPECT_TRUE(dialog_->Create());
        // The simulator listens on loopback, so every dialog starts with that address typed; tests
        // that want another address overwrite it.
        dialog_->item<QComboBox>(kComboDeviceAddress)->setEditText(QStringLiteral("127.0.0.1"));
        return *dialog_;
    }

    // A new round against the same simulator: no faults, log or boxes of the round before; a Yes
    // queued for the operation's question when it asks one (question id non-zero).
    CToolBaseDlg& MakeForNewRound(int command, int question)
    {
        // Faults left from the round before would otherwise strike this round's requests.
        simulator_.ClearFaults();
        log_.Clear();
        boxes_.Clear();
        // The queued Yes answers the operation's question, so the call goes ahead.
        if (question != 0)
            boxes_.QueueAnswer(IDYES);
        return Make(command);
    }

    // Truncates, so a name written again holds only the new bytes; the path comes back even if the
    // open failed, and the EXPECT reports that.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // The log settings dialog, shown with the settings read from a controller whose every log is
    // disabled; the caller waits for it to be active (the progress window had the focus).
    CToolBaseDlg& ShowLogSettingsAllDisabled()
    {
        // Every log on the controller starts disabled, so each row shows Disable and any Enable
        // the user picks is a change.
        simulator_.Update([](pelsim::SimDeviceData& d) {
            for (pelsim::SimLogSetting& setting : d.logSettings)
                setting.state = kLogStateDisabled;
        });
        CToolBaseDlg& dialog = Make(kCmdLogSettings);
        dialog.show();
        // Reading the settings fills the list the choice tests click in.
        dialog.item<QPushButton>(kButtonReadSettings)->click();
        // The read's progress window had the focus; without this the key and click tests would go
        // to a window that is gone.
        QApplication::setActiveWindow(&dialog);
        return dialog;
    }

    // The state the controller holds for a log type; 0xFFFFFFFF when it has no such log.
    std::uint32_t StateOnController(std::uint16_t type)
    {
        // Reads the simulator's current settings, not the dialog's list, so it shows what the
        // controller really holds after a send.
        for (const pelsim::SimLogSetting& setting : simulator_.Snapshot().logSettings)
            if (setting.type == type)
                return setting.state;
        // The sentinel is not a state any test expects, so a missing log type fails the
        // comparison.
        return 0xFFFFFFFFu;
    }

    // Every connection of the run is closed, and the last log line says so.
    void ExpectClosed()
    {
        // No connection is left open on the simulator side, and the dialog's own handle is 0.
        ExpectNoConnectionOpen(simulator_);
        EXPECT_EQ(dialog_->connection().handle(), 0);
        // ASSERT, so last() is never called on an empty list.
        ASSERT_FALSE(log_.lines().isEmpty());
        EXPECT_EQ(log_.lines().last(), disconnectLine());
    }

    // As ExpectClosed, for a run that may not have connected at all.
    void ExpectClosedIfConnected()
    {
        // An empty log means the run never connected; then only the closed handle and the count of
        // open connections are checked.
        if (!log_.lines().isEmpty())
            ExpectClosed();
        EXPECT_EQ(simulator_.OpenConnections(), 0);
        EXPECT_EQ(dialog_->connection().handle(), 0);
    }

    // Declared first, so it exists when unansweredPoll_ and the hooks built by Make use it, and is
    // destroyed last.
    pelsim::DeviceSimulator simulator_;
    CDataCenter model_;
    CursorNotingLog log_;
    // Declared before installed_, which takes it in the constructor: the reverse order would hand
    // the service an unconstructed object.
    RecordingMessageBoxService boxes_;
    ScopedMessageBoxService installed_;
    QTemporaryDir folder_;
    // The dialog of the last Make; tests hold a reference into it.
    std::unique_ptr<CToolBaseDlg> dialog_;
    // The answer the send question gets; ConfirmationNoSendsNothing sets it to false.
    bool sendAnswer_ = true;
    int sendQuestions_ = 0;
    int layoutQuestions_ = 0;
    std::vector<SlotConfigEntry> layoutShown_;
    // The answer the layout question gets; the layout tests set it to decline.
    bool layoutAnswer_ = true;
    std::uint16_t bootLoaderPort_ = 0;
    std::uint16_t port_ = 0; // 0: the simulator's
    // The default for every connection; stall tests raise it to 60 s.
    std::chrono::milliseconds connectTimeout_ = kPatientCallTimeout;
    // Initialised from simulator_, which is declared earlier and so already constructed.
    UnansweredStatusPoll unansweredPoll_{simulator_, kUnansweredPollTimeout};
};

// ---- short operations ----

TEST_F(ToolDialogTest, ShortCommandsRunTheirCallAfterTheirConfirmation)
{
    // One case per command and answer; counter is a pointer to the SimDeviceData field that counts
    // that command, read through Snapshot().*c.counter.
    const struct {
        int command;
        unsigned caption;
        unsigned question; // 0: none
        int answer;
        int pelsim::SimDeviceData::*counter;
        unsigned title;
    } cases[] = {
        {kCmdRestart, kStringLabelRestart, 0, IDOK, &pelsim::SimDeviceData::restartCount, kStringTitleRestart},
        {kCmdWarmReset, kStringLabelWarmReset, 0, IDOK, &pelsim::SimDeviceData::warmResetCount, kStringTitleWarmReset},
        {kCmdReset, kStringLabelReset, kStringResetQuestion, IDYES, &pelsim::SimDeviceData::resetCount,
         kStringTitleReset},
        {kCmdReset, kStringLabelReset, kStringResetQuestion, IDNO, &pelsim::SimDeviceData::resetCount,
         kStringTitleReset},
        {kCmdIecReset, kStringLabelIecReset, kStringIecResetQuestion, IDYES, &pelsim::SimDeviceData::iecResetCount,
         kStringTitleIecReset},
        {kCmdIecReset, kStringLabelIecReset, kStringIecResetQuestion, IDNO, &pelsim::SimDeviceData::iecResetCount,
         kStringTitleIecReset},
    };
    // Each case starts from default device data and an empty log and box list, so the counter and
    // the boxes show this case alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " answer " << c.answer);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        log_.Clear();
        boxes_.Clear();
        // The queued answer meets the question when the command asks one; IDNO on it means the
        // call never runs.
        boxes_.QueueAnswer(c.answer);
        CToolBaseDlg& dialog = Make(c.command);
        EXPECT_EQ(dialog.windowTitle(), LoadLangString(c.title));
        dialog.item<QPushButton>(IDOK)->click();
        // Every answer but IDNO runs the command: Restart and Warm Reset ask nothing, and Yes
        // confirms the others.
        const bool runs = c.answer != IDNO;
        // The data were reset above, so the count is 1 after a run and 0 after a declined one.
        EXPECT_EQ(simulator_.Snapshot().*c.counter, runs ? 1 : 0);
        EXPECT_EQ(log_.lines().contains(resultText(c.caption, 0)), runs);
        // Expected order: the question first when there is one, then the result box when the
        // command ran.
        QStringList expectedBoxes;
        if (c.question != 0)
            expectedBoxes.append(LoadLangString(c.question));
        if (runs)
            expectedBoxes.append(resultText(c.caption, 0));
        EXPECT_EQ(boxes_.texts(), expectedBoxes);
        // Holds for declined cases too: the log must still end with the disconnect line.
        ExpectClosed();
    }
}

// Restart's request is refused with a raised status; the run must report it as a bad reply, both
// in the one box and as a closed connection.
TEST_F(ToolDialogTest, AFailedCallIsReportedInTheLogAndABox)
{
    CToolBaseDlg& dialog = Make(kCmdRestart);
    simulator_.FailCommand(30002, pelsim::SimFault::RaisedStatus(0x8100));
    dialog.RunToolFunction();
    // ASSERT, so first() is never read from an empty list.
    ASSERT_EQ(boxes_.texts().size(), 1);
    EXPECT_EQ(boxes_.texts().first().toStdString(),
              resultText(kStringLabelRestart, VORNA_RESULT_BAD_REPLY).toStdString());
    // The failure box carries the error icon, not the information one.
    EXPECT_EQ(boxes_.boxes().first().flags & kMessageBoxIconMask, MB_ICONERROR);
    ExpectClosed();
}

// The controller restarts on these commands: it answers, then hangs up as it goes down. That is
// the command done, reported once as such; a refusal is reported as a failure, whichever command.
TEST_F(ToolDialogTest, EveryCommandTheControllerRestartsOnIsDoneWhenItHangsUpAfterItsAnswer)
{
    // Each command with the request it sends and the question it asks first, if any.
    const struct {
        int command;
        std::uint16_t request;
        unsigned caption;
        unsigned question; // 0: none
    } commands[] = {
        {kCmdRestart, 30002, kStringLabelRestart, 0},
        {kCmdWarmReset, 30009, kStringLabelWarmReset, 0},
        {kCmdReset, 30003, kStringLabelReset, kStringResetQuestion},
        {kCmdIecReset, 30010, kStringLabelIecReset, kStringIecResetQuestion},
    };
    // The ways the controller answers: a good payload then a hang-up counts as done; a raised
    // status counts as a failure whether or not the hang-up follows.
    const struct {
        const char* name;
        pelsim::SimFault answer;
        bool done;
    } answers[] = {
        {"done, then the hang-up", pelsim::SimFault::ReplacePayload({0, 0}).ThenClose(), true},
        {"refused", pelsim::SimFault::RaisedStatus(0x8100), false},
        {"refused, then the hang-up", pelsim::SimFault::RaisedStatus(0x8100).ThenClose(), false},
    };
    // Four commands by three answers: twelve rounds, each made by MakeForNewRound, which clears
    // the faults of the round before so only this round's answer applies.
    for (const auto& c : commands) {
        for (const auto& a : answers) {
            SCOPED_TRACE(testing::Message() << c.command << " " << a.name);
            CToolBaseDlg& dialog = MakeForNewRound(c.command, c.question);
            simulator_.FailCommand(c.request, a.answer);
            dialog.item<QPushButton>(IDOK)->click();
            const QString done = resultText(c.caption, 0);
            // The question box, when there is one, plus one result box; the join of all texts in
            // the message shows what came instead.
            ASSERT_EQ(boxes_.texts().size(), c.question != 0 ? 2 : 1) << boxes_.texts().join(u'|').toStdString();
            if (c.question != 0) {
                EXPECT_EQ(boxes_.texts().first(), LoadLangString(c.question));
            }
            // A refusal may carry the controller's own code: it is a failure, never "done".
            EXPECT_EQ(boxes_.texts().last() == done, a.done);
            // The icon follows the outcome: information for done, error for a refusal.
            EXPECT_EQ(boxes_.boxes().last().flags & kMessageBoxIconMask, a.done ? MB_ICONINFORMATION : MB_ICONERROR);
            EXPECT_EQ(log_.lines().contains(done), a.done) << log_.lines().join(u'|').toStdString();
            // Whatever the result box says is also in the log.
            EXPECT_TRUE(log_.lines().contains(boxes_.texts().last()));
            ExpectClosed();
        }
    }
}

// The only account left is another one, so the root login the hooks give is refused.
TEST_F(ToolDialogTest, AFailedLoginEndsTheRunWithoutTheOperation)
{
    simulator_.Update([](pelsim::SimDeviceData& d) { d.accounts = {{"other", "secret"}}; });
    CToolBaseDlg& dialog = Make(kCmdRestart);
    dialog.RunToolFunction();
    // The restart request never counted: the run stopped at the login.
    EXPECT_EQ(simulator_.Snapshot().restartCount, 0);
    EXPECT_FALSE(log_.lines().contains(resultText(kStringLabelRestart, 0)));
    // Even a failed login leaves the disconnect as the last line and no connection open.
    ExpectClosed();
}

// The page is switched from the PC's time to a given time before the run.
TEST_F(ToolDialogTest, ClockTakesTheGivenDateAndTime)
{
    CToolBaseDlg& dialog = Make(kCmdTimeSync);
    ASSERT_NE(dialog.timeSyncPage(), nullptr);
    dialog.timeSyncPage()->checkItem(kRadioUseGivenTime, true);
    dialog.timeSyncPage()->checkItem(kRadioUsePcTime, false);
    // The date and time the controller must end up holding.
    dialog.timeSyncPage()->SetGivenTime(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7)));
    dialog.RunToolFunction();
    // The expected time carries 500 in its last field although the given time has no milliseconds:
    // that is what the test expects the controller to hold.
    const pelsim::SimDeviceTime expected{2025, 3, 4, 5, 6, 7, 500};
    EXPECT_EQ(simulator_.Snapshot().deviceTime, expected);
    EXPECT_EQ(boxes_.texts(), QStringList{resultText(kStringLabelTimeSync, 0)});
    ExpectClosed();
}

// "Use the PC's time" holds to the controller's dates as a date typed does: a PC clock outside
// them is refused in a box before anything reaches the controller.
TEST_F(ToolDialogTest, ThePcsTimeIsSentOnlyWithinTheDatesTheControllerTakes)
{
    // The PC's clock is shown to the second: a time of 23:59:59.999 is written 23:59:59, as the
    // second case expects.
    const QString refused = QStringLiteral("The PC's clock reads %1; the controller's clock takes dates from "
                                           "2000-01-01 to 2099-12-31 only, so nothing was sent to the controller.");
    // The bounds 2000-01-01 00:00:00 and 2099-12-31 23:59:59.999 are accepted; a millisecond
    // outside either, and 1970, are refused with nothing sent. An accepted PC time keeps its
    // milliseconds, 999 in the upper case.
    const struct {
        QDateTime pcTime;
        QString box;
        std::optional<pelsim::SimDeviceTime> sent;
    } cases[] = {
        {QDateTime(QDate(1970, 1, 1), QTime(1, 0, 20)), refused.arg(QStringLiteral("1970-01-01 01:00:20")), {}},
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), refused.arg(QStringLiteral("1999-12-31 23:59:59")),
         {}},
        {QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)), resultText(kStringLabelTimeSync, 0),
         pelsim::SimDeviceTime{2000, 1, 1, 0, 0, 0, 0}},
        {QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59, 999)), resultText(kStringLabelTimeSync, 0),
         pelsim::SimDeviceTime{2099, 12, 31, 23, 59, 59, 999}},
        {QDateTime(QDate(2100, 1, 1), QTime(0, 0, 0)), refused.arg(QStringLiteral("2100-01-01 00:00:00")), {}},
    };
    // Data and request log are reset each case, so an empty request log proves nothing of this
    // case reached the controller.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pcTime.toString(Qt::ISODateWithMs).toStdString());
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.ClearRequests();
        boxes_.Clear();
        CToolBaseDlg& dialog = Make(kCmdTimeSync);
        // The PC's time is the page's starting choice; the test relies on it rather than setting
        // the radio.
        ASSERT_TRUE(dialog.timeSyncPage()->UsesPcTime()) << "the choice the page opens with";
        // The page reads the PC's clock through this function, so each case can pose as any date.
        dialog.timeSyncPage()->SetClock([&c] { return c.pcTime; });
        dialog.RunToolFunction();
        EXPECT_EQ(boxes_.texts(), QStringList{c.box});
        if (c.sent) {
            EXPECT_EQ(simulator_.Snapshot().deviceTime, *c.sent);
            EXPECT_EQ(simulator_.Snapshot().timeSyncCount, 1);
            ExpectClosed();
        } else {
            // No request at all, the login included.
            EXPECT_TRUE(simulator_.Requests().empty()) << simulator_.Requests().size() << " requests";
            EXPECT_EQ(simulator_.Snapshot().timeSyncCount, 0);
            // A refused run may never have connected, so the last-line check applies only if
            // something was logged.
            ExpectClosedIfConnected();
        }
    }
}

// The information read fills the list, writes the information file and logs the download, all
// without a box.
TEST_F(ToolDialogTest, DeviceInformationFillsTheListAndKeepsTheFilePath)
{
    CToolBaseDlg& dialog = Make(kCmdDeviceInformation);
    ASSERT_NE(dialog.infoPage(), nullptr);
    EXPECT_EQ(dialog.itemText(IDOK), LoadLangString(kStringOkGet));
    dialog.RunToolFunction();
    CListCtrlEx* list = dialog.infoPage()->list();
    ASSERT_GT(list->GetItemCount(), 0);
    // Joins the first column of every row to search for the module line in any row.
    QStringList lines;
    for (int row = 0; row < list->GetItemCount(); ++row)
        lines.append(list->GetItemText(row, 0));
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("ulTEK 4100-CPU15-C-T"))) << lines.join(u'\n').toStdString();
    // The page keeps the path of the information file it wrote, and that file exists.
    EXPECT_TRUE(QFile::exists(dialog.infoPage()->infoFilePath()));
    EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelDownload, 0)));
    EXPECT_TRUE(boxes_.texts().isEmpty());
    ExpectClosed();
    // Shown, the one column takes the list's whole width.
    dialog.show();
    EXPECT_EQ(list->GetColumnWidth(0), list->viewport()->width());
    // Guards against a width that merely equals an unlaid-out viewport.
    EXPECT_GT(list->GetColumnWidth(0), 200);
    SaveWidgetScreenshot(dialog, QStringLiteral("tool-dialog-device-information"));
}

// The address box shows a found device whole, the list of found devices does not cut its
// entries, and the dialog takes the size of what it holds.
TEST_F(ToolDialogTest, TheSendDialogFitsItsContentAndShowsAFoundDeviceWhole)
{
    // A search responder that answers with the loopback address and the MAC 00-11-22-33-44-55.
    pelsim::SimSearchResponder responder;
    responder.SetAnswers({{"127.0.0.1", {0, 0x11, 0x22, 0x33, 0x44, 0x55}, "", {}, false}});
    KesuEnvironment environment;
    // Only one interface is listed, loopback, so the search goes out on it alone.
    environment.listInterfaces = [](std::vector<InterfaceRecord>& out) {
        InterfaceRecord loopback{};
        loopback.index = 4;
        // The record was zero-initialised, so copying at most size − 1 bytes keeps its terminating
        // zero.
        std::strncpy(loopback.address, "127.0.0.1", sizeof loopback.address - 1);
        out = {loopback};
        return 0;
    };
    // The search goes to the responder on localhost instead of its usual target.
    environment.searchTarget = std::make_pair(QHostAddress(QHostAddress::LocalHost), responder.port());
    environment.wait = kSearchWait;
    // The previous environment is kept to be put back at the end of the test.
    const KesuEnvironment previous = SetKesuEnvironment(environment);

    CToolBaseDlg& dialog = Make(kCmdSendConfiguration);
    dialog.show();
    // The dialog takes the size its content asks for, not the fixed size of its template.
    EXPECT_EQ(dialog.size(), dialog.sizeHint()) << "sized to its content, not to the template";
    // The click runs the search; the found device lands in the address box.
    qobject_cast<QPushButton*>(dialog.control(kButtonSearchDevices))->click();
    auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
    ASSERT_EQ(box->count(), 1);
    const QString entry = box->itemText(0);
    // A found device is shown as its address and its MAC in brackets.
    EXPECT_EQ(entry, QStringLiteral("127.0.0.1 (00-11-22-33-44-55)"));
    EXPECT_EQ(box->currentText(), entry);
    QLineEdit* field = box->lineEdit();
    // The field must fit the longest entry possible, four three-digit numbers and six groups of
    // the MAC.
    EXPECT_GE(field->width(),
              field->fontMetrics().horizontalAdvance(QStringLiteral("255.255.255.255 (DD-DD-DD-DD-DD-DD)")))
        << "room for any address with its MAC text";
    EXPECT_GE(box->width(), box->view()->sizeHintForColumn(0)) << "the found devices' list is at least as wide";
    SaveWidgetScreenshot(dialog, QStringLiteral("tool-dialog-send-configuration"));
    SetKesuEnvironment(previous);
}

// The resources and their names come as two lists joined by position; lists of different lengths
// are refused.
TEST_F(ToolDialogTest, IecResourcesJoinBothListsOrRefuseDifferentCounts)
{
    simulator_.Update([](pelsim::SimDeviceData& d) {
        // Resource PIDs 101 and 202, paired by position with the names numbered 7 and 9.
        d.iecResources = {{0, 101}, {1, 202}};
        d.iecResourceNames = {{7, "Main"}, {9, "Aux"}};
    });
    CToolBaseDlg& dialog = Make(kCmdIecResources);
    dialog.RunToolFunction();
    CListCtrlEx* list = dialog.infoPage()->list();
    ASSERT_EQ(list->GetItemCount(), 2);
    QString state;
    // The state text for the resources' state value 0, as the row shows it.
    GetDeviceErrorText(state, 0);
    // First row: the first name's number and text with the first resource's PID.
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("Number:7, State:%1, Name:Main, PID:101").arg(state));
    EXPECT_TRUE(list->GetItemText(1, 0).startsWith(QStringLiteral("Number:9, ")));
    // The result line was written while the busy cursor showed, and the cursor is gone after the
    // run.
    EXPECT_TRUE(log_.WrittenWhileBusy(resultText(kStringLabelIecInfo, 0))) << "the read shows the busy cursor";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ExpectClosed();

    // A third name against two resources: the lists now differ in length.
    simulator_.Update([](pelsim::SimDeviceData& d) { d.iecResourceNames.push_back({11, "Third"}); });
    dialog.RunToolFunction();
    // The refused read empties the list rather than leaving the previous two rows.
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(boxes_.texts().last(), LoadLangString(kStringIecListsDiffer));
    ExpectClosed();
}

// A controller's resource name is shown as it stands: a place marker in it takes no other
// field's place.
TEST_F(ToolDialogTest, IecResourceNamesWithPlaceMarkersAreShownAsNamed)
{
    // Names holding %1, %4, %2 %3 and %%4: passed through a QString::arg chain they would take
    // another field's place or be filled in.
    simulator_.Update([](pelsim::SimDeviceData& d) {
        d.iecResources = {{0, 101}, {0, 202}, {0, 303}};
        d.iecResourceNames = {{7, "Pump%1Main"}, {8, "%4"}, {9, "%2 %3 %%4"}};
    });
    CToolBaseDlg& dialog = Make(kCmdIecResources);
    dialog.item<QPushButton>(IDOK)->click();
    CListCtrlEx* list = dialog.infoPage()->list();
    QString state;
    GetDeviceErrorText(state, 0);
    ASSERT_EQ(list->GetItemCount(), 3);
    // Each name appears byte for byte, the markers untouched, between the state and the PID.
    EXPECT_EQ(list->GetItemText(0, 0),
              QStringLiteral("Number:7, State:") + state + QStringLiteral(", Name:Pump%1Main, PID:101"));
    EXPECT_EQ(list->GetItemText(1, 0),
              QStringLiteral("Number:8, State:") + state + QStringLiteral(", Name:%4, PID:202"));
    EXPECT_EQ(list->GetItemText(2, 0),
              QStringLiteral("Number:9, State:") + state + QStringLiteral(", Name:%2 %3 %%4, PID:303"));
    ExpectClosed();
}

// A Get that fails leaves nothing of the controller before it: not its modules under the new
// address, no file to save, and no line in the log that the list came.
TEST_F(ToolDialogTest, AFailedGetLeavesNothingOfTheControllerBefore)
{
    // Three ways the second Get fails: no controller at the address, the fetch broken off, or an
    // information file that does not parse.
    const struct {
        const char* label;
        const char* address;
        std::optional<pelsim::SimFault> fault;
        // Empty means the controller builds its own information file; the last case stores a
        // cut-off XML file instead.
        QByteArray file; // the controller's information file; empty: the one it builds
    } cases[] = {
        {"another address where none answers", "127.0.0.2", std::nullopt, {}},
        {"the controller breaks the fetch", "127.0.0.1", pelsim::SimFault::ResetConnection(), {}},
        {"the controller's file does not parse", "127.0.0.1", std::nullopt, "<x5_Info><slot value="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearFaults();
        // No stored files, so the first Get receives the file the controller builds.
        simulator_.Update([](pelsim::SimDeviceData& d) { d.files.clear(); });
        CToolBaseDlg& dialog = Make(kCmdDeviceInformation);
        CGetDeviceInfoDlg* page = dialog.infoPage();
        auto* save = page->item<QPushButton>(kButtonSaveInfoFile);
        EXPECT_FALSE(save->isEnabled()) << "nothing to save before a Get";
        log_.Clear();
        // The first Get succeeds, so there is a list, a file and a log line that a failed Get
        // would have to clear.
        dialog.item<QPushButton>(IDOK)->click();
        ASSERT_GT(page->list()->GetItemCount(), 0);
        ASSERT_TRUE(save->isEnabled());
        EXPECT_TRUE(log_.lines().contains(QStringLiteral("Device information read: 5 lines listed.")))
            << log_.lines().join(u'|').toStdString();

        // The fault strikes the information request of the second Get only.
        if (c.fault)
            simulator_.FailCommand(kFileInfoRequest, *c.fault);
        // The broken file replaces the one the controller builds, under the information file type.
        if (!c.file.isEmpty())
            simulator_.Update([&](pelsim::SimDeviceData& d) { d.files[{kDeviceInfoFileType, ""}] = bytesOf(c.file); });
        // Only the first case moves to another address; the others keep 127.0.0.1.
        dialog.item<QComboBox>(kComboDeviceAddress)->setEditText(QString::fromLatin1(c.address));
        boxes_.Clear();
        log_.Clear();
        dialog.item<QPushButton>(IDOK)->click();
        EXPECT_FALSE(boxes_.texts().isEmpty()) << "the failure is said";
        // No line of the form "Device information read" may appear for the failed Get.
        EXPECT_TRUE(log_.lines().filter(QStringLiteral("Device information read")).isEmpty())
            << log_.lines().join(u'|').toStdString();
        // The list, the file path and the Save button show nothing of the controller read before.
        EXPECT_EQ(page->list()->GetItemCount(), 0);
        EXPECT_EQ(page->infoFilePath(), QString());
        EXPECT_FALSE(save->isEnabled());
        ExpectNoConnectionOpen(simulator_);
        EXPECT_EQ(dialog.connection().handle(), 0);
    }
}

// Information fetches on its own only for the module firmware and the calibration. Elsewhere it
// is not offered, and Tab goes from Search straight on to what follows it.
TEST_F(ToolDialogTest, InformationIsOfferedOnlyWhereItFetches)
{
    // Whether each command offers the Information button.
    const struct {
        int command;
        bool offered;
    } cases[] = {
        {kCmdSendConfiguration, false}, {kCmdReadConfiguration, false}, {kCmdTimeSync, false},
        {kCmdIecResources, false},      {kCmdDeviceInformation, false}, {kCmdRestart, false},
        {kCmdModuleFirmware, true},     {kCmdCalibration, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        CToolBaseDlg& dialog = Make(c.command);
        // Shown and active, so focus and the Tab key behave as for the user.
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget* information = dialog.control(kButtonGetInformation);
        QWidget* search = dialog.control(kButtonSearchDevices);
        // Focus on Search first: Tab then goes to whatever follows it in the tab order.
        search->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), search);
        // A hidden button is not in the tab order, so Tab skips it where it is not offered.
        QTest::keyClick(search, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget() == information, c.offered);
        EXPECT_EQ(information->isVisible(), c.offered);
        // Showing the dialog and moving the focus opened no connection.
        EXPECT_EQ(simulator_.OpenConnections(), 0);
    }
}

// Calibration with nothing chosen asks for a choice and calibrates nothing, yet connects and
// closes.
TEST_F(ToolDialogTest, CalibrationWithoutAChoiceAsksForOne)
{
    CToolBaseDlg& dialog = Make(kCmdCalibration);
    ASSERT_NE(dialog.calibrationPage(), nullptr);
    dialog.RunToolFunction();
    EXPECT_EQ(boxes_.texts(), QStringList{LoadLangString(kStringNoCalibrationChoice)});
    EXPECT_TRUE(simulator_.Snapshot().calibrations.empty());
    ExpectClosed();
}

// The module and the channel picked are the ones calibrated, each taken from its own choice.
TEST_F(ToolDialogTest, CalibrationCalibratesThePickedChannelOfThePickedModule)
{
    // Two calibratable modules, in slots 2 and 5.
    simulator_.Update([](pelsim::SimDeviceData& d) {
        d.modules.push_back({2, "42M-5480", "1.0.0", "", "0x1", false});
        d.modules.push_back({5, "42M-5470", "1.0.0", "", "0x1", false});
    });
    CToolBaseDlg& dialog = Make(kCmdCalibration);
    CCalibrationDlg* page = dialog.calibrationPage();
    ASSERT_NE(page, nullptr);
    // The same two modules as an information file, to fill the page before each pick.
    const QString modulesFile = writeFile(QStringLiteral("x5_Info.xml"),
                                          "<x5_Info><slot value=\"2\" name=\"42M-5480\" version=\"1\" apid=\"0x1\"/>"
                                          "<slot value=\"5\" name=\"42M-5470\" version=\"1\" apid=\"0x1\"/></x5_Info>");
    // The last channel of one module and the first of the other.
    const struct {
        int module;
        int channel;
    } picks[] = {{5, 7}, {2, 0}};
    std::vector<std::pair<std::uint8_t, std::uint8_t>> expected;
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.module);
        // Refilled before each pick; an empty returned string means the file was read without
        // error.
        ASSERT_EQ(page->FillFromFile(modulesFile), QString()); // a run fills the page with what the controller holds
        auto* modules = page->item<QComboBox>(kComboCalibrationModule);
        auto* channels = page->item<QComboBox>(kComboCalibrationChannel);
        // The module and the channel are picked by their shown numbers, each from its own box.
        modules->setCurrentIndex(modules->findText(QString::number(pick.module)));
        channels->setCurrentIndex(channels->findText(QString::number(pick.channel)));
        ASSERT_EQ(page->SelectedChannel(), pick.channel);
        boxes_.Clear();
        dialog.RunToolFunction();
        // The simulator's list of calibrations is never cleared here, so it grows: after the
        // second pick it holds both picks in order.
        expected.emplace_back(pick.module, pick.channel);
        EXPECT_EQ(simulator_.Snapshot().calibrations, expected);
        EXPECT_EQ(boxes_.texts(), QStringList{resultText(kStringLabelCalibration, 0)});
        // The run refreshes the page from the controller; the choice must survive that refresh.
        EXPECT_EQ(page->SelectedModule(), pick.module) << "the refreshed page still shows what was calibrated";
        EXPECT_EQ(page->SelectedChannel(), pick.channel);
        ExpectClosed();
    }
}

// The three fields name the account and give the new password twice.
TEST_F(ToolDialogTest, PasswordChangeSendsTheCheckedAccount)
{
    CToolBaseDlg& dialog = Make(kCmdChangePassword);
    ASSERT_NE(dialog.passwordPage(), nullptr);
    dialog.passwordPage()->setItemText(kEditUserName, QStringLiteral("root"));
    dialog.passwordPage()->setItemText(kEditPassword, QStringLiteral("Secret12"));
    dialog.passwordPage()->setItemText(kEditPasswordConfirmation, QStringLiteral("Secret12"));
    dialog.RunToolFunction();
    // The simulator records each login-style request; the last one is the password change with the
    // account and the new password.
    const auto attempts = simulator_.Snapshot().loginAttempts;
    ASSERT_FALSE(attempts.empty());
    EXPECT_EQ(attempts.back().command, 30402);
    EXPECT_EQ(attempts.back().user, "root");
    EXPECT_EQ(attempts.back().password, "Secret12");
    EXPECT_EQ(boxes_.texts().last(), QStringLiteral("The password of the account \"root\" was changed on the controller."));
    ExpectClosed();
}

// Writes merge into the session: A set, then B, then A again leaves A as 3 and B as 2.
TEST(PuttySessionTest, ValuesAreReplacedAndOtherKeysKept)
{
    ASSERT_TRUE(WritePuttySessionValues(QStringLiteral("Probe"), {{QStringLiteral("A"), QStringLiteral("1")}}));
    ASSERT_TRUE(WritePuttySessionValues(QStringLiteral("Probe"), {{QStringLiteral("B"), QStringLiteral("2")}}));
    ASSERT_TRUE(WritePuttySessionValues(QStringLiteral("Probe"), {{QStringLiteral("A"), QStringLiteral("3")}}));
    EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("Probe"), QStringLiteral("A")), QStringLiteral("3"));
    EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("Probe"), QStringLiteral("B")), QStringLiteral("2"));
    // A session never written yields an empty value.
    EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("Missing"), QStringLiteral("A")), QString());

    // A value of two lines would add a key of its own choosing: refused, the file as it was.
    const SaveResult refused = WritePuttySessionValues(
        QStringLiteral("Probe"), {{QStringLiteral("B"), QStringLiteral("4")},
                                  {QStringLiteral("A"), QStringLiteral("10.0.0.1\nProxyCommand=nc evil 22")}});
    EXPECT_FALSE(refused);
    // The reason names the key whose value was refused.
    EXPECT_EQ(refused.Reason(), QStringLiteral("the value of A holds a line end; the file was left as it was"));
    EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("Probe"), QStringLiteral("B")), QStringLiteral("2"));
    // The line after the line end never became a key.
    EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("Probe"), QStringLiteral("ProxyCommand")), QString());
}

// A damaged history: a count far above the records present, an address too long, and a MAC of
// eight groups.
TEST(DeviceHistoryTest, ADamagedHistoryLoadsWhatFitsItsRecords)
{
    const QString path = GetDeviceHistoryPath();
    const QString section = QStringLiteral("DeviceHistory");
    QFile::remove(path);
    // The count claims two billion records; only the records present can be loaded.
    WritePrivateProfileString(section, QStringLiteral("Count"), QStringLiteral("2000000000"), path);
    WritePrivateProfileString(section, QStringLiteral("Default"), QStringLiteral("0"), path);
    WritePrivateProfileString(section, QStringLiteral("Device_0"), QStringLiteral("127.0.0.1000000000000 (00-11)"),
                              path);
    WritePrivateProfileString(section, QStringLiteral("Device_1"),
                              QStringLiteral("127.0.0.5 (00-11-22-33-44-55-66-77)"), path);
    const DeviceHistory history = LoadDeviceHistory();
    // Removed before the checks, so no damaged history is left for later tests.
    QFile::remove(path);
    // Device_0's address is too long and is skipped; Device_1 is the only device kept.
    ASSERT_EQ(history.devices.size(), 1) << "the over-long address is skipped";
    EXPECT_EQ(history.devices[0].ip, QByteArray("127.0.0.5"));
    const std::array<std::uint8_t, 6> mac{0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    // Of Device_1's eight MAC groups, the first six are kept.
    EXPECT_EQ(history.devices[0].mac, mac);
}

// ---- log settings ----

TEST_F(ToolDialogTest, LogSettingsAreReadEditedAndSentWithRefusalsReverted)
{
    // The button reads Send, and is disabled until settings have been read.
    CToolBaseDlg& dialog = Make(kCmdLogSettings);
    EXPECT_EQ(dialog.itemText(IDOK), LoadLangString(kStringOkSend));
    EXPECT_FALSE(dialog.item<QPushButton>(IDOK)->isEnabled());
    EXPECT_FALSE(dialog.item<QPushButton>(kButtonReadSettings)->isHidden());
    dialog.item<QPushButton>(kButtonReadSettings)->click();
    // A read enables Send.
    EXPECT_TRUE(dialog.item<QPushButton>(IDOK)->isEnabled());
    std::vector<LogSettingEntry> shown = dialog.infoPage()->logSettings();
    // The list shows one row per setting the controller holds.
    ASSERT_EQ(shown.size(), simulator_.Snapshot().logSettings.size());
    EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelLogGet, 0)));
    ExpectClosed();

    boxes_.Clear();
    // Nothing changed since the read: the send stops with this box.
    dialog.RunToolFunction();
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("NO Change Setting Data")});
    ExpectClosed();

    // The controller refuses type 2 with result 1.
    simulator_.Update([](pelsim::SimDeviceData& d) { d.forcedLogResults = {{2, 1}}; });
    // Rows 1 and 2 are set to Enabled and put back into the list.
    shown[1].state = kLogStateEnabled;
    shown[2].state = kLogStateEnabled;
    dialog.infoPage()->FillLogSettings(shown);
    boxes_.Clear();
    dialog.RunToolFunction();
    // One line per changed entry: type 1 succeeded, type 2 failed.
    EXPECT_EQ(
        boxes_.texts(),
        QStringList{
            QStringLiteral("[Service Log]\r\n%1 : Success\r\n%2 : Fail\r\n").arg(LogTypeName(1), LogTypeName(2))});
    const std::vector<LogSettingEntry> after = dialog.infoPage()->logSettings();
    EXPECT_EQ(after[1].state, kLogStateEnabled);
    // The refused row shows the controller's Disabled again, not the Enabled the user chose.
    EXPECT_EQ(after[2].state, kLogStateDisabled) << "the refused entry shows the device's state again";
    EXPECT_EQ(simulator_.Snapshot().logSettings[1].state, kLogStateEnabled);
    EXPECT_EQ(simulator_.Snapshot().logSettings[2].state, kLogStateDisabled);
    ExpectClosed();

    // Only what changed since is sent again: nothing.
    boxes_.Clear();
    // The accepted row now matches the controller and the refused one was reverted, so no change
    // is left to send.
    dialog.RunToolFunction();
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("NO Change Setting Data")});
}

// The controller answers a send with one result per changed entry: every one of them is shown,
// however many there are. Starting from six enabled service logs, the user disables them and
// enables others, so no change meets the controller's own limit of enabled logs.
TEST_F(ToolDialogTest, TheSendsResultIsShownForEveryChangedEntry)
{
    // The number of rows changed and the log type refused. Row types 0 to 5 start enabled and are
    // disabled, later types are enabled: 12 changes end with types 6 to 11 enabled, six in all.
    const struct {
        int changes;
        int refused; // the log type the controller refuses; -1: none
    } cases[] = {{1, -1}, {8, -1}, {9, 8}, {12, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changes);
        // Each case starts from the default settings with types 0 to 5 enabled and only its own
        // refusal forced.
        simulator_.Update([&c](pelsim::SimDeviceData& d) {
            d.logSettings = pelsim::SimDeviceData::DefaultLogSettings();
            for (std::uint16_t type = 0; type < 6; ++type)
                d.logSettings[type].state = kLogStateEnabled;
            d.forcedLogResults.clear();
            if (c.refused >= 0)
                d.forcedLogResults[static_cast<std::uint16_t>(c.refused)] = 1;
        });
        CToolBaseDlg& dialog = Make(kCmdLogSettings);
        dialog.item<QPushButton>(kButtonReadSettings)->click();
        CGetDeviceInfoDlg* panel = dialog.infoPage();
        // The default settings hold 13 log types.
        ASSERT_EQ(panel->logSettings().size(), 13u);
        // Opens the state choice on the row's state cell, picks the text and closes it, as the
        // panel handles a user's pick.
        const auto choose = [panel](int row, const char* text) {
            panel->OnListClick(row, 1);
            auto* combo = panel->item<QComboBox>(kComboLogChoice);
            combo->setCurrentIndex(combo->findText(QLatin1String(text)));
            panel->OnLogChoiceDone();
        };
        QString expected = QStringLiteral("[Service Log]\r\n");
        // Row and type coincide here, so the expected box lists types 0 to changes − 1 in the
        // order they were changed.
        for (std::uint16_t type = 0; type < c.changes; ++type) {
            choose(type, type < 6 ? "Disable" : "Enable");
            expected += LogTypeName(type) +
                        (type == c.refused ? QStringLiteral(" : Fail\r\n") : QStringLiteral(" : Success\r\n"));
        }
        boxes_.Clear();
        dialog.RunToolFunction();
        EXPECT_EQ(boxes_.texts(), QStringList{expected});
        const std::vector<LogSettingEntry> after = panel->logSettings();
        // Only the last row changed is checked. With 9 changes and type 8 refused: last is 8,
        // wanted Enabled, held Disabled.
        const int last = c.changes - 1;
        const std::uint32_t lastWanted = last < 6 ? kLogStateDisabled : kLogStateEnabled;
        const std::uint32_t lastHeld = last == c.refused ? kLogStateDisabled : lastWanted;
        EXPECT_EQ(simulator_.Snapshot().logSettings[static_cast<size_t>(last)].state, lastHeld);
        EXPECT_EQ(after[static_cast<size_t>(last)].state, lastHeld) << "a refused row shows the controller's state";
        ExpectClosed();
    }
}

// A controller that finishes without a result for any log: the box says so of the entry sent, and
// the row shows the state last read.
TEST_F(ToolDialogTest, ASendAnsweredWithNoResultSaysSo)
{
    // The simulator finishes the send with no result for any log.
    simulator_.Update([](pelsim::SimDeviceData& d) { d.logResultsOmitted = true; });
    CToolBaseDlg& dialog = Make(kCmdLogSettings);
    dialog.item<QPushButton>(kButtonReadSettings)->click();
    CGetDeviceInfoDlg* panel = dialog.infoPage();
    std::vector<LogSettingEntry> shown = panel->logSettings();
    ASSERT_GT(shown.size(), 3u);
    // Type 3 is changed from its read state to Enabled.
    shown[3].state = kLogStateEnabled;
    panel->FillLogSettings(shown);
    boxes_.Clear();
    dialog.RunToolFunction();
    EXPECT_EQ(boxes_.texts(),
              QStringList{QStringLiteral("[Service Log]\r\n%1 : Not confirmed by the controller (shown as last read)\r\n")
                              .arg(LogTypeName(3))});
    // With no result, the row goes back to the state last read.
    EXPECT_EQ(panel->logSettings()[3].state, kLogStateDisabled);
    ExpectClosed();
}

// The commands on which the controller restarts answer and then close the connection, as a
// controller that goes down does: the dialog reports the answer, closes its side and stays usable.
TEST_F(ToolDialogTest, ACommandThatRestartsTheControllerIsReportedAndTheConnectionClosed)
{
    // Each command, the request it sends, its question text if any, and the box and log line it
    // must show.
    const struct {
        int command;
        std::uint16_t request;
        const char* question; // nullptr: none
        const char* shown;
    } cases[] = {
        {kCmdRestart, 30002, nullptr, "VORNA_Restart return success"},
        {kCmdReset, 30003, "The controller returns to its factory settings. Reset it now?",
         "VORNA_Reset return success"},
        {kCmdWarmReset, 30009, nullptr, "VORNA_WarmReset return success"},
        {kCmdIecReset, 30010, "The IEC runtime of the controller restarts. Reset it now?",
         "VORNA_IECReset return success"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        simulator_.ClearRequests();
        // The request is answered without delay and the connection then closed, as a controller
        // going down does.
        simulator_.FailCommand(c.request, pelsim::SimFault::Delay(0).ThenClose());
        CToolBaseDlg& dialog = Make(c.command);
        boxes_.Clear();
        log_.Clear();
        // The Yes answers the question, so the request is sent.
        if (c.question)
            boxes_.QueueAnswer(IDYES);
        dialog.RunToolFunction();
        QStringList expected;
        if (c.question)
            expected.append(QString::fromLatin1(c.question));
        expected.append(QString::fromLatin1(c.shown));
        EXPECT_EQ(boxes_.texts(), expected);
        // Exactly one request: the hang-up does not make the dialog send again.
        EXPECT_EQ(simulator_.Requests(c.request).size(), 1u);
        EXPECT_TRUE(log_.lines().contains(QString::fromLatin1(c.shown))) << log_.lines().join(u'\n').toStdString();
        ExpectClosed();
        // The dialog is idle again and its OK enabled, so another operation can start.
        EXPECT_FALSE(dialog.operationRunning());
        EXPECT_TRUE(dialog.item<QPushButton>(IDOK)->isEnabled());
    }
}

// The Enable/Disable choice as the user meets it, by mouse clicks on the list's cells and keys
// into the focused choice: it stands over the clicked state cell and goes once another cell is
// clicked, so a pick only ever changes the row it was opened on. It used to stay open below the
// list, and a later pick changed the row clicked before.
TEST_F(ToolDialogTest, TheLogChoiceStandsOverTheClickedCellAndChangesOnlyItsRow)
{
    // Every log starts disabled, so a pick that reaches the wrong row shows as a changed state
    // there.
    CToolBaseDlg& dialog = ShowLogSettingsAllDisabled();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    CGetDeviceInfoDlg* panel = dialog.infoPage();
    CListCtrlEx* list = panel->list();
    auto* choice = panel->item<QComboBox>(kComboLogChoice);
    // Finds a row by the log's name in the first column; -1 if none.
    const auto rowOf = [list](const char* name) {
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == QLatin1String(name))
                return row;
        return -1;
    };
    const int sms = rowOf("SMS Alarm");
    const int modbus = rowOf("Modbus Master");
    ASSERT_GE(sms, 0);
    ASSERT_GE(modbus, 0);
    // The cell's rectangle in the list viewport's coordinates.
    const auto cell = [list](int row, int column) { return list->visualRect(list->model()->index(row, column)); };
    // A real mouse click at the cell's centre, then the pending events, so the choice is shown or
    // hidden before the next check.
    const auto click = [&](int row, int column) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell(row, column).center());
        QCoreApplication::processEvents();
    };
    const auto stateShown = [list](int row) { return list->GetItemText(row, 1); };
    // The choice covers the clicked cell, in the dialog's own coordinates.
    const auto expectOverCell = [&](int row) {
        ASSERT_TRUE(choice->isVisible());
        const QRect target(list->viewport()->mapTo(&dialog, cell(row, 1).topLeft()), cell(row, 1).size());
        const QRect placed(choice->mapTo(&dialog, QPoint(0, 0)), choice->size());
        EXPECT_TRUE(placed.contains(target.center())) << "row " << row;
        EXPECT_LT(std::abs(placed.top() - target.top()), target.height() / 2) << "row " << row;
        EXPECT_TRUE(choice->hasFocus());
    };

    // Opening the choice on SMS Alarm shows its current state, Disable.
    click(sms, 1);
    expectOverCell(sms);
    EXPECT_EQ(choice->currentText(), QStringLiteral("Disable"));
    // A click on another row's name cell must close the choice.
    click(modbus, 0);
    EXPECT_FALSE(choice->isVisible()) << "the choice stayed open after another row was clicked";
    // If it stayed open, it is picked from as a user would, so the wrong row changing would show
    // below.
    if (choice->isVisible()) { // as the user would: the choice still shown is picked from
        choice->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(choice, Qt::Key_Down);
    }
    // Neither row changed: the choice was closed without a pick.
    EXPECT_EQ(stateShown(sms), QStringLiteral("Disable"));
    EXPECT_EQ(stateShown(modbus), QStringLiteral("Disable"));

    click(modbus, 1);
    expectOverCell(modbus);
    // Down picks Enable, and the pick closes the choice and gives the list the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_FALSE(choice->isVisible()) << "the pick leaves the choice open";
    EXPECT_TRUE(list->hasFocus());
    EXPECT_EQ(stateShown(modbus), QStringLiteral("Enable"));
    EXPECT_EQ(stateShown(sms), QStringLiteral("Disable"));

    // Opened on SMS Alarm and left by a click on another state cell: only that cell's row opens.
    click(sms, 1);
    expectOverCell(sms);
    // Clicking another state cell moves the choice to that row, showing that row's state.
    click(modbus, 1);
    expectOverCell(modbus);
    EXPECT_EQ(choice->currentText(), QStringLiteral("Enable"));
    // The last click closes the choice without any pick.
    click(sms, 0);
    EXPECT_FALSE(choice->isVisible());

    // Only Modbus Master changed, so the send lists it alone.
    boxes_.Clear();
    dialog.RunToolFunction();
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("[Service Log]\r\nModbus Master : Success\r\n")});
    // The controller holds what the rows show: Modbus Master enabled and SMS Alarm untouched.
    EXPECT_EQ(StateOnController(4), kLogStateEnabled) << "Modbus Master";
    EXPECT_EQ(StateOnController(2), kLogStateDisabled) << "SMS Alarm";
    ExpectClosed();
}

// Keys alone: F2, Space or Enter in the list opens the current row's state choice over its cell,
// the arrows choose, Enter or Esc closes it and the list takes the focus again; the dialog stays.
TEST_F(ToolDialogTest, TheStateChoiceOpensByKeyAndTheArrowsChoose)
{
    CToolBaseDlg& dialog = ShowLogSettingsAllDisabled();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    CGetDeviceInfoDlg* panel = dialog.infoPage();
    CListCtrlEx* list = panel->list();
    auto* choice = panel->item<QComboBox>(kComboLogChoice);
    // Finds a row by the log type's name; -1 if none.
    const auto rowOf = [list](std::uint16_t type) {
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == LogTypeName(type))
                return row;
        return -1;
    };
    // The key goes to whatever has the focus, as a real key would, and its events are handled
    // before the next check.
    const auto press = [](int key) {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        QApplication::processEvents();
    };
    // The steps run on one list, so states carry over: type 4 is enabled by Space and Down, then
    // returned to Disable by Up; F2 then Esc on type 2 keeps the Enable it already had.
    const struct {
        const char* label;
        std::uint16_t type;
        int opener;
        int arrow;  // 0: none
        int closer; // 0: the arrow's pick closes it
        const char* shown;
    } steps[] = {
        {"F2, Down", 2, Qt::Key_F2, Qt::Key_Down, 0, "Enable"},
        {"Space, Down", 4, Qt::Key_Space, Qt::Key_Down, 0, "Enable"},
        {"Enter, Down", 6, Qt::Key_Return, Qt::Key_Down, 0, "Enable"},
        {"keypad Enter, Up", 4, Qt::Key_Enter, Qt::Key_Up, 0, "Disable"},
        {"F2, Esc", 2, Qt::Key_F2, 0, Qt::Key_Escape, "Enable"},
        {"F2, Enter", 6, Qt::Key_F2, 0, Qt::Key_Return, "Enable"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.label);
        const int row = rowOf(step.type);
        ASSERT_GE(row, 0);
        // The list has the focus and the row is current before the opening key.
        list->setFocus(Qt::TabFocusReason);
        list->SelectRow(row);
        press(step.opener);
        ASSERT_TRUE(choice->isVisible()) << "the key opens the choice";
        EXPECT_TRUE(choice->hasFocus());
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        // The cell's centre in the dialog's coordinates, to compare with the choice's place.
        const QPoint cellCentre = list->viewport()->mapTo(&dialog, cell.center());
        EXPECT_TRUE(QRect(choice->mapTo(&dialog, QPoint(0, 0)), choice->size()).contains(cellCentre))
            << "over the row's state cell";
        // An arrow picks and closes on its own; Esc or Enter is pressed only when no arrow is.
        if (step.arrow != 0)
            press(step.arrow);
        if (step.closer != 0)
            press(step.closer);
        EXPECT_FALSE(choice->isVisible());
        EXPECT_TRUE(list->hasFocus());
        EXPECT_EQ(list->GetItemText(row, 1), QLatin1String(step.shown));
        // Esc and Enter are consumed by the choice; the dialog would otherwise close on them.
        EXPECT_TRUE(dialog.isVisible()) << "Enter and Esc close the choice, not the dialog";
    }
    // Type 0 was never touched by any step.
    EXPECT_EQ(list->GetItemText(rowOf(0), 1), QStringLiteral("Disable")) << "no other row changed";

    boxes_.Clear();
    dialog.RunToolFunction();
    // After all steps: 2 and 6 enabled, 4 back to disabled, 0 as read.
    EXPECT_EQ(StateOnController(2), kLogStateEnabled);
    EXPECT_EQ(StateOnController(4), kLogStateDisabled);
    EXPECT_EQ(StateOnController(6), kLogStateEnabled);
    EXPECT_EQ(StateOnController(0), kLogStateDisabled);
    ExpectClosed();
}

// After a send with a refusal, the result warns of the limit when the list shows six or more
// enabled service logs; with five, or without a refusal, it does not.
TEST_F(ToolDialogTest, TheLimitWarningFollowsARefusalWithSixEnabledServiceLogs)
{
    using Choice = std::pair<std::uint16_t, const char*>;
    // The limit warning, appended after the results when it applies.
    const QString warning = QStringLiteral("Warning: Enable Log number more than limit\r\n");
    // Only type 0 is forced to fail in the first case, yet both changes are expected as Fail; with
    // 0 still enabled, types 0 to 5 show six enabled again, which brings the warning. Five enabled
    // after a refusal, or six without one, bring none.
    const struct {
        const char* label;
        // Types below this value start enabled: 6 means types 0 to 5.
        std::uint16_t enabledBefore; // types 0 up to this one less are enabled on the controller
        std::vector<Choice> choices;
        std::map<std::uint16_t, std::uint16_t> forced;
        QString results;
        bool warned;
    } cases[] = {
        {"both refused, six shown again",
         6,
         {{0, "Disable"}, {6, "Enable"}},
         {{0, 1}},
         QStringLiteral("%1 : Fail\r\n%2 : Fail\r\n").arg(LogTypeName(0), LogTypeName(6)),
         true},
        {"refused, five shown again",
         5,
         {{5, "Enable"}},
         {{5, 1}},
         QStringLiteral("%1 : Fail\r\n").arg(LogTypeName(5)),
         false},
        {"six enabled, nothing refused",
         5,
         {{5, "Enable"}},
         {},
         QStringLiteral("%1 : Success\r\n").arg(LogTypeName(5)),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([&c](pelsim::SimDeviceData& d) {
            d.logSettings = pelsim::SimDeviceData::DefaultLogSettings();
            for (std::uint16_t type = 0; type < c.enabledBefore; ++type)
                d.logSettings[type].state = kLogStateEnabled;
            d.forcedLogResults = c.forced;
        });
        CToolBaseDlg& dialog = Make(kCmdLogSettings);
        dialog.item<QPushButton>(kButtonReadSettings)->click();
        CGetDeviceInfoDlg* panel = dialog.infoPage();
        // Each pick goes through the panel's own click and done handlers, row by row in the listed
        // order.
        for (const auto& [row, text] : c.choices) {
            panel->OnListClick(row, 1);
            auto* combo = panel->item<QComboBox>(kComboLogChoice);
            combo->setCurrentIndex(combo->findText(QLatin1String(text)));
            panel->OnLogChoiceDone();
        }
        boxes_.Clear();
        dialog.RunToolFunction();
        EXPECT_EQ(boxes_.texts(),
                  QStringList{QStringLiteral("[Service Log]\r\n") + c.results + (c.warned ? warning : QString())});
        ExpectClosed();
    }
}

// ---- transfers ----

class ToolTransferTest : public ToolDialogTest {
protected:
    // Sends the project file through 40013 with the device finishing at status.
    void SendConfiguration(std::uint8_t status, std::vector<pelsim::SimConfigError> errors = {})
    {
        // The status polls after the upload answer 10, then 20, then the given status, which ends
        // the send.
        simulator_.Update([&](pelsim::SimDeviceData& d) {
            d.statusScript = {10, 20, status};
            d.configErrors = std::move(errors);
        });
        // Kept in project_, so tests can compare with it or write their own project there.
        project_ = writeFile(QStringLiteral("project.pelx"), projectFile());
        CToolBaseDlg& dialog = Make(kCmdSendConfiguration, project_);
        // The extra argument becomes the page's chosen file.
        EXPECT_EQ(dialog.filePage()->ChosenPath(), project_);
        dialog.RunToolFunction();
    }

    QString project_;
};

TEST_F(ToolTransferTest, SendingTheConfigurationUploadsPollsAndReports)
{
    // Status 50 is the one that ends in Done.
    SendConfiguration(50);
    EXPECT_EQ(sendQuestions_, 1);
    // The controller holds the project byte for byte.
    EXPECT_EQ(simulator_.File(kConfigurationType), bytesOf(projectFile()));
    // At least one poll per status in the script.
    EXPECT_GE(simulator_.Snapshot().statusPolls, 3);
    const QString done = QStringLiteral("Export configuration file : Done.");
    EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelUpload, 0)));
    EXPECT_TRUE(log_.lines().contains(done)) << log_.lines().join(u'\n').toStdString();
    EXPECT_EQ(boxes_.texts(), QStringList{done});
    // The information fetch, the disconnect before the layout check and the reconnect.
    EXPECT_EQ(simulator_.AcceptedConnections(), 2);
    ExpectClosed();
}

TEST_F(ToolTransferTest, ConfirmationNoSendsNothing)
{
    // Declining the question must stop the run before any connection or log line.
    sendAnswer_ = false;
    SendConfiguration(50);
    EXPECT_EQ(sendQuestions_, 1);
    EXPECT_EQ(simulator_.AcceptedConnections(), 0);
    EXPECT_FALSE(simulator_.File(kConfigurationType).has_value());
    EXPECT_TRUE(log_.lines().isEmpty());
}

TEST_F(ToolTransferTest, StatusTextsOfTheConfigurationSend)
{
    // The texts are indexed from status 50, so status 65 reads entry 15.
    const QString unsupported = QString::fromLatin1(DeviceResultTexts[65 - 50]);
    // Statuses 65 and 58 have texts and list the errors; 70 and 66 are named by their number
    // without a list.
    const struct {
        std::uint8_t status;
        QString report;
        bool errorsListed;
    } cases[] = {
        {65, QStringLiteral("Export configuration file : %1\r\nPlease upgrade firmware").arg(unsupported), true},
        {70, QStringLiteral("Export configuration file fail. Error code is 70."), false},
        {66, QStringLiteral("Export configuration file fail. Error code is 66."), false},
        {58, QStringLiteral("Export configuration file : Config IO error."), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        log_.Clear();
        boxes_.Clear();
        // The previous case's file is removed, so each send starts with none stored.
        simulator_.RemoveFile(kConfigurationType);
        // The error list comes in a box of its own, over the dialog.
        QList<QStringList> listed;
        // The error list comes in a modal box of its own; this records its rows and accepts it,
        // which the run waits for before returning.
        WhenReady closeList(
            [] {
                auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                return box && box->findChild<CListCtrlEx*>();
            },
            [&listed] {
                auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                auto* list = box->findChild<CListCtrlEx*>();
                for (int row = 0; row < list->GetItemCount(); ++row)
                    listed.append({list->GetItemText(row, 0), list->GetItemText(row, 1)});
                box->accept();
            });
        // Three errors given out of slot order: slot 3 with 7, slot 0 with 5, slot 40 with 9.
        SendConfiguration(c.status, {{3, 7}, {0, 5}, {40, 9}});
        EXPECT_EQ(boxes_.texts(), QStringList{c.report});
        if (!c.errorsListed) {
            EXPECT_TRUE(listed.isEmpty());
            ExpectClosed();
            continue;
        }
        QString fortieth;
        // The third row's label is whatever text GetDeviceErrorText gives for 40.
        GetDeviceErrorText(fortieth, 40);
        // The rows come sorted by slot: slot 0 as the CPU, then slot 3, then 40.
        EXPECT_EQ(listed, QList<QStringList>({{QStringLiteral("Slot 0(CPU)"), QStringLiteral("5")},
                                              {QStringLiteral("Slot:3"), QStringLiteral("7")},
                                              {fortieth, QStringLiteral("9")}}));
        const QStringList lines = log_.lines();
        // The log holds one line per error, in the same order, one after the other.
        const auto first = lines.indexOf(QStringLiteral("VORNA_CheckDeviceStatus:Slot 0(CPU) ErrorCode=5."));
        ASSERT_GE(first, 0) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines[first + 1], QStringLiteral("VORNA_CheckDeviceStatus:Slot:3 ErrorCode=7."));
        EXPECT_EQ(lines[first + 2], QStringLiteral("VORNA_CheckDeviceStatus:%1 ErrorCode=9.").arg(fortieth));
        ExpectClosed();
    }
}

TEST_F(ToolTransferTest, AFailedUploadIsReportedAndNothingIsPolled)
{
    // Chunk requests are refused with a raised status.
    simulator_.FailCommand(kWriteChunk, pelsim::SimFault::RaisedStatus(0x8101));
    SendConfiguration(50);
    // The refused chunk had gone out: the controller may have kept some of it.
    EXPECT_EQ(boxes_.texts(),
              QStringList{resultText(kStringLabelUpload, 0x8101) +
                          QStringLiteral("\r\nThe controller may now hold an incomplete configuration: the send stopped "
                                         "after %1 of %1 bytes. A complete send is needed: send the configuration again.")
                              .arg(projectFile().size())});
    // A failed upload stops before any status poll.
    EXPECT_EQ(simulator_.Snapshot().statusPolls, 0);
    ExpectClosed();
}

TEST_F(ToolTransferTest, NoChosenFileAsksForOneBeforeConnecting)
{
    CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
    dialog.RunToolFunction();
    // The first box asks for a file; the controller receives no request and no connection is made.
    EXPECT_EQ(boxes_.texts(), QStringList{LoadLangString(kStringNoFileChosen)});
    EXPECT_EQ(simulator_.HandledRequests(), 0u) << "the controller was asked";
    EXPECT_EQ(dialog.connection().handle(), 0);
}

TEST_F(ToolTransferTest, FileForProcessingAndConfigurationReadBack)
{
    // 10000 bytes: more than two chunks of 4096.
    const QByteArray job(10000, 'j');
    CToolBaseDlg& send = Make(kCmdSendFileForProcessing);
    send.filePage()->SetPath(writeFile(QStringLiteral("job.bin"), job));
    send.RunToolFunction();
    EXPECT_EQ(simulator_.File(kProcessType), bytesOf(job));
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("Process status : Done.")});
    ExpectClosed();

    boxes_.Clear();
    const QByteArray stored = sampleProject();
    // The file the read-back fetches is stored under the read-back type.
    simulator_.SetFile(kReadBackType, bytesOf(stored));
    CToolBaseDlg& read = Make(kCmdReadConfiguration);
    const QString target = folder_.filePath(QStringLiteral("read.pelx"));
    read.filePage()->SetPath(target);
    read.RunToolFunction();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), stored);
    EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelDownload, 0)));
    // The box names the local file the configuration was written into.
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("The controller's configuration was read into %1.").arg(target)});
    ExpectClosed();
}

TEST_F(ToolTransferTest, CancelDuringTheUploadStopsTheWorkerBeforeTheDisconnect)
{
    // Every chunk is answered late, so the 400-chunk send lasts long enough to be cancelled
    // midway.
    simulator_.FailCommand(kWriteChunk, pelsim::SimFault::Delay(3), pelsim::kAlways);
    CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
    // 400 × 4096 = 1,638,400 bytes.
    dialog.filePage()->SetPath(writeFile(QStringLiteral("big.bin"), QByteArray(400 * 4096, 'b')));
    // The timer fires inside the modal loop RunToolFunction runs, every 5 ms.
    QTimer clicker;
    clicker.setInterval(5);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        // The transfer's window (the copy's before it shows values too).
        auto* window = qobject_cast<CToolProgressBarDlg*>(QApplication::activeModalWidget());
        // The cancel waits for a chunk sent and a progress value above 0, which picks the
        // transfer's window rather than the one shown before it.
        if (window && !simulator_.Requests(kWriteChunk).empty() &&
            window->item<QProgressBar>(kProgressBar)->value() > 0) {
            // Stopped first, so only one Cancel is clicked.
            clicker.stop();
            window->item<QPushButton>(IDCANCEL)->click();
        }
    });
    clicker.start();
    dialog.RunToolFunction();
    EXPECT_FALSE(dialog.worker().running());
    // Fewer than all 400 chunks went out.
    EXPECT_LT(simulator_.Requests(kWriteChunk).size(), 400u);
    EXPECT_EQ(simulator_.Snapshot().statusPolls, 0);
    const QStringList lines = log_.lines();
    const auto upload = lines.indexOf(resultText(kStringLabelUpload, VORNA_RESULT_CANCELLED));
    ASSERT_GE(upload, 0) << lines.join(u'\n').toStdString();
    // The cancelled upload is logged before the last disconnect: the worker stopped before the
    // connection closed.
    EXPECT_LT(upload, lines.lastIndexOf(disconnectLine()));
    // The user's own stop, but chunks had gone out: what the controller may hold is said in a box.
    ASSERT_EQ(boxes_.texts().size(), 1) << boxes_.texts().join(u'\n').toStdString();
    // The count sent is not known ahead, so any positive count of the full 1,638,400 passes.
    EXPECT_TRUE(isIncompleteSendBox(boxes_.texts().first(), 400 * 4096)) << boxes_.texts().first().toStdString();
    ExpectClosed();
}

TEST_F(ToolTransferTest, DestroyingTheDialogJoinsARunningWorker)
{
    // The only status never ends the send, so the worker keeps polling until cancelled.
    simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10}; }); // never done
    CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
    dialog.filePage()->SetPath(writeFile(QStringLiteral("job.bin"), QByteArray(100, 'j')));
    QTimer clicker; // Cancel in the processing window, while the worker polls
    clicker.setInterval(5);
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        auto* window = qobject_cast<CToolProgressBarDlg*>(QApplication::activeModalWidget());
        // Cancel is clicked only in the processing window, once it shows its starting text and the
        // worker has polled at least once.
        if (window && window->itemText(kProgressStatusText).startsWith(QStringLiteral("Initialization")) &&
            simulator_.Snapshot().statusPolls > 0) {
            clicker.stop();
            window->item<QPushButton>(IDCANCEL)->click();
        }
    });
    clicker.start();
    dialog.RunToolFunction();
    EXPECT_FALSE(dialog.worker().running());
    // Destroying the dialog must leave no connection open on the simulator.
    dialog_.reset();
    ExpectNoConnectionOpen(simulator_);
}

TEST_F(ToolTransferTest, ADifferentModuleLayoutIsShownAndADeclineSendsNothing)
{
    // The project adds a module in slot 1 that the controller lacks.
    QByteArray other = projectFile(); // with a module in slot 1, which the controller lacks
    other.replace("</DeviceConfiguration>",
                  "<Slot1 Result=\"1\" Name=\"3016 DI\" APID=\"0x8000AB01\"/></DeviceConfiguration>");
    project_ = writeFile(QStringLiteral("other.pelx"), other);
    // The layout question is answered No first.
    layoutAnswer_ = false;
    CToolBaseDlg& dialog = Make(kCmdSendConfiguration, project_);
    dialog.RunToolFunction();
    EXPECT_EQ(layoutQuestions_, 1);
    // The module the controller lacks is shown, marked, after the controller's own slots.
    ASSERT_FALSE(layoutShown_.empty());
    // The missing module comes last, marked as in the project only and as differing.
    const SlotConfigEntry& missing = layoutShown_.back();
    EXPECT_EQ(missing.slot, 1);
    EXPECT_EQ(missing.name, QStringLiteral("3016 DI"));
    EXPECT_EQ(missing.presence, SlotPresence::ProjectOnly);
    EXPECT_NE(missing.differs, 0);
    // Every other entry is a slot both hold.
    EXPECT_EQ(std::count_if(layoutShown_.begin(), layoutShown_.end(),
                            [](const SlotConfigEntry& e) { return e.presence == SlotPresence::Both; }),
              static_cast<long>(layoutShown_.size()) - 1);
    EXPECT_FALSE(simulator_.File(kConfigurationType).has_value());
    ExpectClosed();

    // The same dialog again, now answering Yes: a second question, and the file sent byte for
    // byte.
    layoutAnswer_ = true;
    dialog.RunToolFunction();
    EXPECT_EQ(layoutQuestions_, 2);
    EXPECT_EQ(simulator_.File(kConfigurationType), bytesOf(other));
    ExpectClosed();
}

// A foreign child of the configuration (a comment written by hand) is no slot: the controller that
// holds the same modules is not shown as different.
TEST_F(ToolTransferTest, AForeignChildOfTheConfigurationIsNoSlotOfTheLayout)
{
    // A hand-written element inside the configuration, holding no slot.
    QByteArray commented = projectFile();
    commented.replace("<DeviceConfiguration>", "<DeviceConfiguration><Comment>checked on site</Comment>");
    project_ = writeFile(QStringLiteral("commented.pelx"), commented);
    layoutAnswer_ = false;
    CToolBaseDlg& dialog = Make(kCmdSendConfiguration, project_);
    dialog.RunToolFunction();
    // The controller's modules match, so no layout question is asked and the file is sent.
    EXPECT_EQ(layoutQuestions_, 0) << "no difference shown";
    EXPECT_EQ(simulator_.File(kConfigurationType), bytesOf(commented));
    ExpectClosed();
}

TEST_F(ToolTransferTest, AStatusWithoutATextNamesItsNumber)
{
    // 70 is the only status the controller answers, and it has no text.
    simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {70}; });
    CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
    dialog.filePage()->SetPath(writeFile(QStringLiteral("job.bin"), QByteArray(100, 'j')));
    dialog.RunToolFunction();
    EXPECT_EQ(boxes_.texts(), QStringList{QStringLiteral("Process status : Unknown status 70")});
    ExpectClosed();
}

// Answers every box with OK and notes whether any came from another thread than the UI's.
class ThreadCheckingBoxes : public IMessageBoxService {
public:
    // Every box gets IDOK, questions included; the texts are kept, and any call from a thread
    // other than the UI's is noted.
    int Show(const QString& text, const QString&, unsigned) override
    {
        texts.append(text);
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            offUiThread = true;
        return IDOK;
    }
    QStringList texts;
    bool offUiThread = false;
};

TEST_F(ToolTransferTest, TheSendAgainQuestionIsAskedOnTheUiThread)
{
    // Replaces the fixture's box service for this test's scope.
    ThreadCheckingBoxes boxes;
    ScopedMessageBoxService installed(boxes);
    const QString job = writeFile(QStringLiteral("job.bin"), QByteArray(5000, 'j'));
    // The same file sent twice: the second send asks the overwrite question, and the OK lets it go
    // on.
    for (int run = 0; run < 2; ++run) {
        CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
        dialog.filePage()->SetPath(job);
        dialog.RunToolFunction();
    }
    EXPECT_TRUE(boxes.texts.contains(QString::fromLatin1(kOverwriteSameFileQuestion)));
    EXPECT_EQ(boxes.texts.count(QStringLiteral("Process status : Done.")), 2);
    // The question and both results were shown from the UI thread.
    EXPECT_FALSE(boxes.offUiThread);
}

// ---- firmware ----

TEST_F(ToolTransferTest, BuiltInFirmwareGoesThroughTheBootLoaderWhenPollingTimesOut)
{
    // The simulator's progress reports during flashing; this script ends in Done, the one below in
    // Fail.
    simulator_.Update([](pelsim::SimDeviceData& d) { d.firmwareProgress = {{20, 0}, {100, 0}, {100, 1}}; });
    // The status poll after the upload times out: the device is switching to its boot loader.
    unansweredPoll_.Arm();
    CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
    ASSERT_NE(dialog.firmwarePage(), nullptr);
    ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(writeFile(QStringLiteral("fw.hfm"), firmwareFile())));
    dialog.RunToolFunction();
    // The poll was really left unanswered until it timed out.
    EXPECT_TRUE(unansweredPoll_.WaitedOut());
    EXPECT_TRUE(simulator_.File(kFirmwareType).has_value());
    // The update went through the boot loader once.
    EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 1);
    // The acknowledgement is sent before the program returns, but the simulator's connection
    // thread may count it only after that: wait for it to arrive, not for a guessed time.
    EXPECT_TRUE(simulator_.WaitForRequests(30019, 1, 10s)) << "the closing frame is acknowledged";
    // Acknowledged once, not per frame.
    EXPECT_EQ(simulator_.Snapshot().pushAcknowledgements, 1) << "once";
    EXPECT_EQ(boxes_.texts().last(), QStringLiteral("Firmware update : Done."));
    ExpectClosed();

    // The device reports a failed update.
    simulator_.RemoveFile(kFirmwareType);
    simulator_.Update([](pelsim::SimDeviceData& d) { d.firmwareProgress = {{50, 0}, {60, 2}}; });
    unansweredPoll_.Arm();
    boxes_.Clear();
    dialog.RunToolFunction();
    // The armed poll is waited out again before the boot loader reports the failed update.
    EXPECT_TRUE(unansweredPoll_.WaitedOut());
    EXPECT_EQ(boxes_.texts().last(), QStringLiteral("Firmware update : Fail"));
    ExpectClosed();
}

TEST_F(ToolTransferTest, ThreeFailedBootLoaderConnectsEndWithTheConnectError)
{
    unansweredPoll_.Arm();
    // A port that refuses connections stands in the boot loader's place.
    const RefusingPort closed;
    bootLoaderPort_ = closed.port();
    CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
    ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(writeFile(QStringLiteral("fw.hfm"), firmwareFile())));
    dialog.RunToolFunction();
    EXPECT_TRUE(unansweredPoll_.WaitedOut());
    // Three attempts to reach the boot loader are logged before the run gives up.
    EXPECT_EQ(log_.lines().count(QStringLiteral("VORNA_Connect() Reconnect to UBoot")), 3);
    ASSERT_FALSE(boxes_.texts().isEmpty());
    // The box gives the connect error and adds that the controller holds the whole firmware.
    EXPECT_EQ(boxes_.texts().last(), connectRefusedText(closed.port()) +
                                         QStringLiteral("\r\nThe firmware had reached the controller whole before "
                                                        "this failure: the controller holds it and may still flash "
                                                        "it."));
    // The boot loader was never reached.
    EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 0);
    EXPECT_EQ(dialog.connection().handle(), 0);
}

// ---- through the dialog's own modal loop ----

CToolProgressBarDlg* openProgressWindow()
{
    // The active modal widget if it is a progress window; null otherwise, also while another modal
    // box is on top of it.
    return qobject_cast<CToolProgressBarDlg*>(QApplication::activeModalWidget());
}

// A click as the event loop delivers it: after whatever runs now.
void postClick(QPushButton* button)
{
    // Queued, so the click runs only when the event loop comes round to it.
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
}

// Press and release are queued and handled by the loop later, as typed keys are.
void postKey(QWidget* target, int key)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// A key pressed and released now, handled before this returns.
void pressKey(QWidget* target, int key)
{
    // Sent straight to the target, not through the focus, and handled before the call returns.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Runs the dialog through DoModal; each test schedules its clicks with single-shot timers or
// WhenReady inside that modal loop.
class ToolDialogModalTest : public ToolTransferTest {
protected:
    // A file for processing that takes a while to send: every chunk is answered late.
    CToolBaseDlg& MakeSlowSend()
    {
        // Every chunk answered late, over 400 chunks, so there is time to act during the transfer.
        simulator_.FailCommand(kWriteChunk, pelsim::SimFault::Delay(3), pelsim::kAlways);
        CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
        dialog.filePage()->SetPath(writeFile(QStringLiteral("big.bin"), QByteArray(400 * 4096, 'b')));
        return dialog;
    }

    // Closes the dialog once no operation runs (for runs that leave it open).
    void CancelWhenIdle(CToolBaseDlg& dialog)
    {
        // Stored in closer_, so the watcher outlives the lambda that creates it; a second call
        // replaces the first. Once no operation runs and no progress window is open, it clicks
        // Cancel, which ends DoModal.
        closer_ = std::make_unique<WhenReady>([&dialog] { return !dialog.operationRunning() && !openProgressWindow(); },
                                              [&dialog] { dialog.item<QPushButton>(IDCANCEL)->click(); });
    }

    std::unique_ptr<WhenReady> closer_;
};

TEST_F(ToolDialogModalTest, TheDialogDuringTheJoinAfterAProgressCancel)
{
    // The user stops the transfer in the progress window and at once presses a key or button of
    // the tool dialog, which is handled while the dialog waits for its worker to end.
    const struct {
        // Whether the action itself ends the dialog; OK does not, so a Cancel is arranged once the
        // dialog is idle.
        const char* label;
        std::function<void(CToolBaseDlg&)> act;
        bool closes;
    } cases[] = {
        {"Cancel", [](CToolBaseDlg& d) { postClick(d.item<QPushButton>(IDCANCEL)); }, true},
        {"OK", [](CToolBaseDlg& d) { postClick(d.item<QPushButton>(IDOK)); }, false},
        {"Escape", [](CToolBaseDlg& d) { postKey(&d, Qt::Key_Escape); }, true},
        {"close", [](CToolBaseDlg& d) { QCoreApplication::postEvent(&d, new QCloseEvent); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        simulator_.ClearFaults();
        log_.Clear();
        boxes_.Clear();
        CToolBaseDlg& dialog = MakeSlowSend();
        // Runs once the modal loop has started.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.item<QPushButton>(IDOK)->click(); });
        // The transfer's window (the copy's before it shows values too).
        WhenReady stop(
            [&] {
                // The information fetch was seen and the progress window shows a value above 0.
                return !simulator_.Requests(30202).empty() && openProgressWindow() &&
                       openProgressWindow()->item<QProgressBar>(kProgressBar)->value() > 0;
            },
            [&] {
                // The progress Cancel first, then at once the action, which lands while the dialog
                // waits for its worker to end.
                openProgressWindow()->item<QPushButton>(IDCANCEL)->click();
                c.act(dialog);
                if (!c.closes)
                    CancelWhenIdle(dialog);
            });
        // Every case ends with Cancel: directly, by Escape or close, or by the watcher after OK.
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_FALSE(dialog.worker().running());
        // One fetch only: the OK during the wait started no second operation.
        EXPECT_EQ(simulator_.Requests(30202).size(), 1u) << "one operation only";
        EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelUpload, VORNA_RESULT_CANCELLED)))
            << log_.lines().join(u'\n').toStdString();
        // No box, but the one that says the controller was left with part of the file, once a
        // chunk had gone out before the stop.
        EXPECT_LE(boxes_.texts().size(), 1) << boxes_.texts().join(u'\n').toStdString();
        // Any box that did come must be the incomplete-file one, whatever count it names.
        for (const QString& box : boxes_.texts())
            EXPECT_TRUE(isIncompleteSendBox(box, 400 * 4096)) << box.toStdString();
        ExpectClosed();
    }
}

TEST_F(ToolDialogModalTest, CancelEndsAStalledRequestAtOnce)
{
    // The controller stops answering in the middle of the transfer; the request's time-out is 60 s.
    connectTimeout_ = 60s;
    // The chunk request after the first ones is left unanswered; the wait below expects three
    // chunk requests when it stalls.
    simulator_.FailCommand(kWriteChunk, pelsim::SimFault::Silence(), 1, 2);
    CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
    dialog.filePage()->SetPath(writeFile(QStringLiteral("job.bin"), QByteArray(10 * 4096, 'j')));
    std::chrono::steady_clock::time_point cancelled;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.item<QPushButton>(IDOK)->click(); });
    // The unanswered chunk has reached the controller: the transfer waits for its reply.
    WhenReady stalled([&] { return openProgressWindow() && simulator_.Requests(kWriteChunk).size() == 3; },
                      [&] {
                          // The time the Cancel was pressed; the progress Cancel is clicked, then
                          // the dialog's Cancel is queued.
                          cancelled = std::chrono::steady_clock::now();
                          openProgressWindow()->item<QPushButton>(IDCANCEL)->click();
                          postClick(dialog.item<QPushButton>(IDCANCEL));
                      });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Done well within kPromptEnd, far below the 60 s time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, NoticeableDelays::kPromptEnd)
        << "the dialog is done long before the time-out";
    EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelUpload, VORNA_RESULT_CANCELLED)))
        << log_.lines().join(u'\n').toStdString();
    // Three chunks went out before the stop: the controller holds part of the file.
    ASSERT_EQ(boxes_.texts().size(), 1) << boxes_.texts().join(u'\n').toStdString();
    // Exactly three chunks went out: 3 × 4096 = 12288 of 40960 bytes.
    EXPECT_TRUE(isIncompleteSendBox(boxes_.texts().first(), 10 * 4096, 3 * 4096)) << boxes_.texts().first().toStdString();
    ExpectClosed();
}

TEST_F(ToolDialogModalTest, EnterInAFieldNeverRunsTheOperation)
{
    // Enter in the address box, in a field of the page and in the dialog itself.
    const struct {
        // Whether the command fetches information when its address is confirmed.
        int command;
        bool fetches;
    } cases[] = {
        {kCmdRestart, false},
        {kCmdModuleFirmware, true},
        {kCmdCalibration, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        simulator_.ClearRequests();
        log_.Clear();
        CToolBaseDlg& dialog = Make(c.command);
        auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
        // Enter goes to the address box, to its line edit and to the dialog itself, then Cancel
        // ends the dialog.
        QTimer::singleShot(0, &dialog, [&] {
            box->setFocus();
            pressKey(box, Qt::Key_Return);
            pressKey(box->lineEdit(), Qt::Key_Enter);
            pressKey(&dialog, Qt::Key_Return);
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(simulator_.Snapshot().restartCount, 0);
        const auto infoRequests = simulator_.Requests(30202);
        // For commands that fetch, each of the three Enters fetches once; the request's second
        // payload byte must be the information file type.
        EXPECT_EQ(infoRequests.size(), c.fetches ? 3u : 0u) << "one information fetch per Enter";
        for (const auto& request : infoRequests)
            EXPECT_EQ(request.payload().at(1), kDeviceInfoFileType);
        EXPECT_EQ(log_.lines().count(resultText(kStringLabelDownload, 0)), c.fetches ? 3 : 0);
        // No chunk was sent, so no Enter ran the firmware update.
        EXPECT_EQ(simulator_.Requests(30203).size(), 0u) << "no firmware is sent";
        ExpectClosedIfConnected();
    }
}

// A focused OK is the user's choice: Enter presses it as Space does, once per key.
TEST_F(ToolDialogModalTest, EnterOnTheFocusedOkRunsTheOperation)
{
    // Return, keypad Enter and Space, one dialog each.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        // The simulator is not reset between keys, so the count is taken relative to before.
        const int restartsBefore = simulator_.Snapshot().restartCount;
        log_.Clear();
        CToolBaseDlg& dialog = Make(kCmdRestart);
        QTimer::singleShot(0, &dialog, [&] {
            dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* ok = dialog.item<QPushButton>(IDOK);
            ok->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), ok);
            QTest::keyClick(ok, static_cast<Qt::Key>(key));
            // The key ran the restart; the dialog is closed once it is idle again.
            CancelWhenIdle(dialog);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(simulator_.Snapshot().restartCount, restartsBefore + 1);
        EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelRestart, 0)))
            << log_.lines().join(u'\n').toStdString();
        ExpectClosed();
    }
}

TEST_F(ToolDialogModalTest, ChoosingAListedAddressFetchesTheInformation)
{
    // Firmware and Calibration fetch on an address chosen from the list; Restart does not.
    for (const int command : {kCmdModuleFirmware, kCmdCalibration, kCmdRestart}) {
        SCOPED_TRACE(command);
        simulator_.ClearRequests();
        log_.Clear();
        CToolBaseDlg& dialog = Make(command);
        auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
        // The loopback address as a listed entry.
        box->addItem(QStringLiteral("127.0.0.1"));
        QTimer::singleShot(0, &dialog, [&] {
            box->setCurrentIndex(box->count() - 1);
            // QComboBox::setCurrentIndex does not emit activated, which comes only from a user's
            // choice, so it is emitted here as the box would.
            emit box->activated(box->count() - 1);
            // Queued, so the Cancel comes after the fetch.
            postClick(dialog.item<QPushButton>(IDCANCEL));
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(simulator_.Requests(30202).size(), command == kCmdRestart ? 0u : 1u);
        EXPECT_EQ(simulator_.Snapshot().restartCount, 0);
        EXPECT_EQ(log_.lines().contains(resultText(kStringLabelDownload, 0)), command != kCmdRestart);
        if (command == kCmdCalibration) {
            // The calibration page keeps the path of the information file it fetched.
            EXPECT_FALSE(dialog.calibrationPage()->infoFilePath().isEmpty());
        }
        ExpectClosedIfConnected();
    }
}

// The user chose from the list the Information button brought; by Calibrate the controller holds
// other modules. Only the very module chosen, still in its slot and still with the channel, is
// calibrated: a swap for another calibratable module is refused in both directions.
TEST_F(ToolDialogModalTest, CalibrationChecksTheChoiceAgainstTheModulesAfterTheRefresh)
{
    // Box texts for a channel the module in slot 1 no longer has, and for another module now in
    // that slot.
    const QString channelGone = QStringLiteral("The controller's modules changed: slot 1 no longer takes calibration "
                                               "on channel %1. Nothing was sent; choose the module and channel again.");
    const QString swapped = QStringLiteral("The controller's modules changed: slot 1 now holds %1, not the %2 chosen. "
                                           "Nothing was sent; choose the module and channel again.");
    const struct {
        // The module in slot 1 when the user chose, and the module there at Calibrate.
        pelsim::SimModuleSlot chosen; // in slot 1 when the user chose
        pelsim::SimModuleSlot now;    // in slot 1 at Calibrate
        int channel;
        QString box; // empty: calibrated
    } cases[] = {
        {{1, "42M-5470", "1.0.0", "", "0x1", false}, {1, "42M-5470", "1.0.0", "", "0x1", false}, 7, {}},
        {{1, "42M-5480", "1.0.0", "", "0x2", false}, {1, "42M-5480", "1.0.0", "", "0x2", false}, 5, {}},
        // Another calibratable module with the channel too: not the one chosen.
        {{1, "42M-5470", "1.0.0", "", "0x1", false},
         {1, "42M-5480", "1.0.0", "", "0x2", false},
         5,
         swapped.arg(QStringLiteral("42M-5480 (0x2)"), QStringLiteral("42M-5470 (0x1)"))},
        {{1, "42M-5480", "1.0.0", "", "0x2", false},
         {1, "42M-5470", "1.0.0", "", "0x1", false},
         3,
         swapped.arg(QStringLiteral("42M-5470 (0x1)"), QStringLiteral("42M-5480 (0x2)"))},
        // The same name, another kind of module.
        {{1, "42M-5470", "1.0.0", "", "0x1", false},
         {1, "42M-5470", "1.0.0", "", "0x3", false},
         0,
         swapped.arg(QStringLiteral("42M-5470 (0x3)"), QStringLiteral("42M-5470 (0x1)"))},
        {{1, "42M-5470", "1.0.0", "", "0x1", false}, {1, "42M-2816", "1.0.0", "", "0x1", false}, 5, channelGone.arg(5)},
        {{1, "42M-5470", "1.0.0", "", "0x1", false}, {1, "42M-5480", "1.0.0", "", "0x2", false}, 7, channelGone.arg(7)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.name + " " + c.chosen.apid + " -> " + c.now.name + " " + c.now.apid);
        SCOPED_TRACE(c.channel);
        // Only the first module is kept, and the chosen one is added as slot 1.
        simulator_.Update([&c](pelsim::SimDeviceData& d) {
            d.calibrations.clear();
            d.modules.resize(1);
            d.modules.push_back(c.chosen);
        });
        boxes_.Clear();
        log_.Clear();
        CToolBaseDlg& dialog = Make(kCmdCalibration);
        CCalibrationDlg* page = dialog.calibrationPage();
        auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
        box->addItem(QStringLiteral("127.0.0.1"));
        // Inside the modal loop: the fetch, the module and channel picks, then the swap on the
        // controller, then OK and a queued Cancel.
        QTimer::singleShot(0, &dialog, [&] {
            box->setCurrentIndex(box->count() - 1);
            emit box->activated(box->count() - 1); // the Information fetch
            auto* modules = page->item<QComboBox>(kComboCalibrationModule);
            modules->setCurrentIndex(modules->findText(QStringLiteral("1")));
            auto* channels = page->item<QComboBox>(kComboCalibrationChannel);
            channels->setCurrentIndex(channels->findText(QString::number(c.channel)));
            ASSERT_EQ(page->SelectedChannel(), c.channel);
            // Changed after the fetch, so only the refresh at Calibrate can see it.
            simulator_.Update([&c](pelsim::SimDeviceData& d) { d.modules.back() = c.now; });
            dialog.item<QPushButton>(IDOK)->click();
            postClick(dialog.item<QPushButton>(IDCANCEL));
        });
        dialog.DoModal();
        using Calibrations = std::vector<std::pair<std::uint8_t, std::uint8_t>>;
        // Calibrated only when the case expects no box: then slot 1 with the chosen channel,
        // otherwise nothing.
        const Calibrations expected =
            c.box.isEmpty() ? Calibrations{{1, static_cast<std::uint8_t>(c.channel)}} : Calibrations{};
        EXPECT_EQ(simulator_.Snapshot().calibrations, expected);
        EXPECT_EQ(boxes_.texts(), QStringList{c.box.isEmpty() ? resultText(kStringLabelCalibration, 0) : c.box});
        ExpectNoConnectionOpen(simulator_);
    }
}

TEST_F(ToolDialogModalTest, TheOperationNoticeIsShown)
{
    // The notice's string id for each command; 0 means the notice is hidden.
    const struct {
        int command;
        unsigned notice; // 0: hidden
    } cases[] = {
        {kCmdRestart, 223},           {kCmdReset, 224},
        {kCmdWarmReset, 566},         {kCmdIecReset, 768},
        {kCmdSendConfiguration, 236}, {kCmdReadConfiguration, 238},
        {kCmdDiagnosticConsole, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        CToolBaseDlg& dialog = Make(c.command);
        bool visible = false;
        QString text;
        // Read once the dialog runs and is shown, then Cancel ends it.
        QTimer::singleShot(0, &dialog, [&] {
            ASSERT_NE(dialog.noticePanel(), nullptr);
            visible = dialog.noticePanel()->control(kNoticeText)->isVisible();
            text = dialog.noticePanel()->itemText(kNoticeText);
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(visible, c.notice != 0);
        if (c.notice != 0) {
            // The text shown is the language string of that id.
            EXPECT_EQ(text, LoadLangString(c.notice));
        }
    }
}

TEST_F(ToolDialogModalTest, ARefusedConnectionEndsAtOnce)
{
    const RefusingPort closed;
    // The connection goes to a port that refuses, with a 60 s time-out that cannot be what ends
    // it.
    port_ = closed.port();
    connectTimeout_ = 60s;
    CToolBaseDlg& dialog = Make(kCmdRestart);
    std::chrono::steady_clock::duration took{};
    QTimer::singleShot(0, &dialog, [&] {
        // The click returns when the attempt is over, so took spans the whole run.
        const auto start = std::chrono::steady_clock::now();
        dialog.item<QPushButton>(IDOK)->click();
        took = std::chrono::steady_clock::now() - start;
        dialog.item<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_LT(took, NoticeableDelays::kPromptEnd) << "long before the time-out";
    // One box: the refusal, naming the port.
    EXPECT_EQ(boxes_.texts(), QStringList{connectRefusedText(closed.port())});
}

TEST_F(ToolDialogModalTest, ABadAddressIsRefusedBeforeTheSendQuestion)
{
    project_ = writeFile(QStringLiteral("project.pelx"), projectFile());
    CToolBaseDlg& dialog = Make(kCmdSendConfiguration, project_);
    // An address with a port is no plain dotted address.
    dialog.item<QComboBox>(kComboDeviceAddress)->setEditText(QStringLiteral("127.0.0.1:20124"));
    QTimer::singleShot(0, &dialog, [&] {
        dialog.item<QPushButton>(IDOK)->click();
        dialog.item<QPushButton>(IDCANCEL)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The address is refused before the send question is asked and before any connection.
    EXPECT_EQ(sendQuestions_, 0);
    EXPECT_EQ(boxes_.texts(),
              QStringList{QStringLiteral("The device address must be four numbers from 0 to 255 separated by dots.")});
    EXPECT_EQ(simulator_.AcceptedConnections(), 0);
}

// The information fetch before a send fails: one box, with the fetch's reason and that the
// configuration was not sent.
TEST_F(ToolDialogModalTest, AFailedInformationFetchBeforeASendSaysTheConfigurationWasNotSent)
{
    // Appended to the fetch's failure, so the one box says the configuration stayed on the PC.
    const QString notSent = QStringLiteral("\r\nThe configuration was not sent to the controller.");
    const struct {
        const char* label;
        std::function<void()> controller;
        QString box;
    } cases[] = {
        {"refused", [this] { simulator_.FailCommand(30202, pelsim::SimFault::RaisedStatus(0x8101)); },
         resultText(kStringLabelDownload, 0x8101) + notSent},
        {"too large", [this] { ASSERT_TRUE(pelsim::ApplyMisbehaviour(simulator_, "huge-device-information")); },
         QStringLiteral("VORNA_DownloadFile_Ex return The file on the controller is larger than this program takes "
                        "for it; nothing of it was read.") +
             notSent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearFaults();
        boxes_.Clear();
        c.controller();
        // The send's information fetch fails first, so no file reaches the controller.
        SendConfiguration(50);
        EXPECT_EQ(boxes_.texts(), QStringList{c.box});
        EXPECT_FALSE(simulator_.File(kConfigurationType).has_value());
        ExpectClosed();
    }
}

TEST_F(ToolDialogModalTest, AnInformationFetchTheUserCancelsShowsNoFailure)
{
    connectTimeout_ = 60s;
    // The read request gets no answer, so the fetch stalls until cancelled.
    simulator_.FailCommand(30204, pelsim::SimFault::Silence());
    project_ = writeFile(QStringLiteral("project.pelx"), projectFile());
    CToolBaseDlg& dialog = Make(kCmdSendConfiguration, project_);
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.item<QPushButton>(IDOK)->click(); });
    std::chrono::steady_clock::time_point cancelled;
    // Waits for the stalled read inside a progress window, then cancels it there and closes the
    // dialog once idle.
    WhenReady stop([&] { return openProgressWindow() && simulator_.Requests(30204).size() == 1; },
                   [&] {
                       cancelled = std::chrono::steady_clock::now();
                       openProgressWindow()->item<QPushButton>(IDCANCEL)->click();
                       CancelWhenIdle(dialog);
                   });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, NoticeableDelays::kPromptEnd) << "long before the time-out";
    // A fetch the user cancelled shows no failure box.
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join(u'\n').toStdString();
    EXPECT_FALSE(simulator_.File(kConfigurationType).has_value());
    ExpectClosed();
}

TEST_F(ToolDialogModalTest, AReadBackThatFailsKeepsTheUsersFile)
{
    const QByteArray old(5000, 'o');
    // A 300 KiB file for the read-back.
    simulator_.SetFile(kReadBackType, bytesOf(QByteArray(300 * 1024, 'r')));
    const struct {
        const char* label;
        std::function<void()> fault;
        int code;
    } cases[] = {
        {"the controller's file ends early",
         [this] { simulator_.FailCommand(30204, pelsim::SimFault::EndOfFile(), 1, 3); }, VORNA_RESULT_SHORT_DOWNLOAD},
        {"the PC's disk is full", [] {}, VORNA_RESULT_LOCAL_FILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes_.Clear();
        simulator_.ClearFaults();
        // The user's old file is written again each case, to check it survives byte for byte.
        const QString target = writeFile(QStringLiteral("read.pelx"), old);
        c.fault();
        CToolBaseDlg& dialog = Make(kCmdReadConfiguration);
        dialog.filePage()->SetPath(target);
        {
            std::optional<FileSizeLimit> full;
            // Writing stops after 100 KiB, below the 300 KiB the read brings.
            if (c.code == VORNA_RESULT_LOCAL_FILE)
                full.emplace(100 * 1024);
            dialog.RunToolFunction();
        }
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old) << "byte for byte the old file";
        // The filter matches any name containing read.pelx, so a partial file beside it would
        // count as a second entry.
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files).filter(QStringLiteral("read.pelx")).size(), 1)
            << "no partial file is left beside it";
        EXPECT_EQ(boxes_.texts(), QStringList{resultText(kStringLabelDownload, c.code) +
                                              QStringLiteral("\r\nThe file was left as it was: ") + target});
        ExpectClosed();
    }
}

TEST_F(ToolDialogModalTest, CancelEndsAStalledInformationFetch)
{
    // The dialog's own Cancel while the information file does not come: the operation (OK of
    // 40014 and 40018) or the information button (40038) ends at once, without any box.
    connectTimeout_ = 60s;
    // The command and the button that starts the fetch: OK for two commands, the Information
    // button for Calibration.
    const struct {
        int command;
        int button;
    } cases[] = {
        {kCmdDeviceInformation, IDOK},
        {kCmdModuleFirmware, IDOK},
        {kCmdCalibration, kButtonGetInformation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        simulator_.ClearRequests();
        // Requests are cleared before each case, so a count of 1 means this case's read has
        // reached the controller.
        simulator_.FailCommand(30204, pelsim::SimFault::Silence());
        boxes_.Clear();
        CToolBaseDlg& dialog = Make(c.command);
        if (c.command == kCmdModuleFirmware) {
            ASSERT_TRUE(
                dialog.firmwarePage()->LoadFirmwareFile(writeFile(QStringLiteral("fw.hfm"), firmwareFile())));
        }
        std::chrono::steady_clock::time_point cancelled;
        QTimer::singleShot(0, &dialog, [&] { dialog.item<QPushButton>(c.button)->click(); });
        // The dialog's own Cancel, not the progress window's, is pressed once the read is waiting.
        WhenReady stalled([&] { return simulator_.Requests(30204).size() == 1; },
                          [&] {
                              cancelled = std::chrono::steady_clock::now();
                              dialog.item<QPushButton>(IDCANCEL)->click();
                          });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_LT(std::chrono::steady_clock::now() - cancelled, NoticeableDelays::kPromptEnd)
            << "long before the time-out";
        // The download is logged as cancelled, and no box appears.
        EXPECT_TRUE(log_.lines().contains(resultText(kStringLabelDownload, VORNA_RESULT_CANCELLED)));
        EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join(u'\n').toStdString();
        ExpectClosed();
    }
}

TEST_F(ToolDialogModalTest, CancelEndsAStalledDeviceCall)
{
    // The controller stops answering one request of the operation (the login included); the
    // request's time-out is 60 s. The dialog's Cancel, once the request has reached the
    // controller, ends the wait at once: the call is logged as stopped, no box says it failed, and
    // the connection is closed.
    connectTimeout_ = 60s;
    // For each command, the request left unanswered, the label of its log line, its question, the
    // button that starts it and what must be filled in first.
    const struct {
        int command;
        std::uint16_t silent;
        unsigned caption;
        unsigned question; // 0: none
        int button;
        std::function<void(CToolBaseDlg&)> prepare;
    } cases[] = {
        {kCmdRestart, 30400, kStringLabelLoginLog, 0, IDOK, {}},
        {kCmdRestart, 30002, kStringLabelRestart, 0, IDOK, {}},
        {kCmdReset, 30003, kStringLabelReset, kStringResetQuestion, IDOK, {}},
        {kCmdWarmReset, 30009, kStringLabelWarmReset, 0, IDOK, {}},
        {kCmdIecReset, 30010, kStringLabelIecReset, kStringIecResetQuestion, IDOK, {}},
        {kCmdTimeSync, 30001, kStringLabelTimeSync, 0, IDOK, {}},
        {kCmdIecResources, 30011, kStringLabelIecInfo, 0, IDOK, {}},
        {kCmdLogSettings, 30012, kStringLabelLogGet, 0, kButtonReadSettings, {}},
        {kCmdChangePassword, 30402, kStringLabelSetPassword, 0, IDOK,
         [](CToolBaseDlg& d) {
             d.passwordPage()->setItemText(kEditUserName, QStringLiteral("root"));
             d.passwordPage()->setItemText(kEditPassword, QStringLiteral("Secret12"));
             d.passwordPage()->setItemText(kEditPasswordConfirmation, QStringLiteral("Secret12"));
         }},
        {kCmdCalibration, 30008, kStringLabelCalibration, 0, IDOK,
         [this](CToolBaseDlg& d) {
             simulator_.Update([](pelsim::SimDeviceData& data) {
                 data.modules.push_back({2, "42M-5480", "1.0", "", "0x1", false});
             });
             d.item<QPushButton>(kButtonGetInformation)->click();
             d.calibrationPage()->item<QComboBox>(kComboCalibrationModule)->setCurrentIndex(0);
             d.calibrationPage()->item<QComboBox>(kComboCalibrationChannel)->setCurrentIndex(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " silent on " << c.silent);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; }); // the password case's account
        simulator_.ClearRequests();
        // Clears faults and queues a Yes for commands that ask.
        CToolBaseDlg& dialog = MakeForNewRound(c.command, c.question);
        if (c.prepare)
            c.prepare(dialog);
        // Set after prepare, so nothing prepare sends is held.
        simulator_.FailCommand(c.silent, pelsim::SimFault::Silence());
        // The requests of this kind prepare already sent, e.g. the logins of the calibration's
        // fetch, so only the new one counts.
        const auto asked = simulator_.Requests(c.silent).size();
        bool stalled = false;
        std::chrono::steady_clock::time_point cancelled;
        QTimer::singleShot(0, &dialog, [&] { dialog.item<QPushButton>(c.button)->click(); });
        // If the request never comes, the watcher still cancels after kHangGuard, and the test
        // fails on stalled instead of hanging.
        const auto guard = std::chrono::steady_clock::now() + NoticeableDelays::kHangGuard;
        WhenReady cancel(
            [&] {
                stalled = simulator_.Requests(c.silent).size() > asked;
                return stalled || std::chrono::steady_clock::now() >= guard;
            },
            [&] {
                // A second click while the call waits must start nothing, which the single new
                // request below confirms.
                dialog.item<QPushButton>(c.button)->click(); // starts nothing while the call waits
                cancelled = std::chrono::steady_clock::now();
                dialog.item<QPushButton>(IDCANCEL)->click();
            });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_TRUE(stalled) << "the controller was asked";
        EXPECT_EQ(simulator_.Requests(c.silent).size(), asked + 1) << "one request only";
        EXPECT_LT(std::chrono::steady_clock::now() - cancelled, NoticeableDelays::kPromptEnd)
            << "the dialog is done long before the time-out";
        EXPECT_TRUE(log_.lines().contains(resultText(c.caption, VORNA_RESULT_CANCELLED)))
            << log_.lines().join(u'\n').toStdString();
        // The question, when there is one, is the only box expected.
        const QStringList questions = c.question != 0 ? QStringList{LoadLangString(c.question)} : QStringList{};
        EXPECT_EQ(boxes_.texts(), questions) << "no box says the call failed";
        ExpectClosed();
    }
}

} // namespace
