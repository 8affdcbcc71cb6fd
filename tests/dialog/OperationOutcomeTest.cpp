// How the tool dialog's long operations end, each run through the dialog's own modal loop against
// the simulated controller over loopback: every progress window an operation opens is closed
// whatever the outcome, the log pane and one box say what happened (none for a stop the user
// asked for before anything went out), and the dialog can be used again.

#include "OperationRun.h"

#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "LanguagePack.h"

#include "NoticeableDelays.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>

namespace {

// Language string ids; the test fills each with the path in native separators, so each string is
// expected to carry one placeholder.
constexpr unsigned kStringFileEmpty = 9910;
constexpr unsigned kStringFileUnreadable = 9911;

// Adds nothing of its own: Make, Run, writeFile, ExpectEndedCleanly, simulator_, boxes_ and
// folder_ all come from OperationRunFixture.
class OperationOutcomeTest : public OperationRunFixture {};

// ---- firmware update with the built-in file ----

TEST_F(OperationOutcomeTest, EveryWayABuiltInFirmwareUpdateEndsClosesItsWindows)
{
    // Used to find the log's status line in the case whose box text is not known beforehand: the
    // one line that holds this caption followed by " return ".
    const QString statusCaption = LoadLangString(kStringLabelStatus);
    // Builds a case's device setup that replaces the simulator's status script; the deque is
    // copied into the returned lambda, so each case keeps its own sequence until c.device() runs.
    auto script = [this](std::deque<std::uint8_t> statuses) {
        return [this, statuses] { simulator_.Update([&](pelsim::SimDeviceData& d) { d.statusScript = statuses; }); };
    };
    // Builds a case's device setup that makes the status command fail with the given fault.
    auto failPolls = [this](pelsim::SimFault fault) {
        return [this, fault] { simulator_.FailCommand(kStatusCommand, fault); };
    };
    const QString done = QStringLiteral("Firmware update : Done.");
    const QString refused = QStringLiteral("Firmware update : Invalid firmware file.");
    const QString badPoll = resultText(kStringLabelStatus, VORNA_RESULT_BAD_REPLY);
    // A poll that failed once the whole firmware went out: what failed, and what the controller holds.
    const QString held = QStringLiteral("\r\nThe firmware had reached the controller whole before this failure: the "
                                        "controller holds it and may still flash it.");
    // An empty QString in box would mean no box; std::nullopt means the box is the log's status
    // line followed by held, since that line's code is not fixed.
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
        {"status poll refused", failPolls(pelsim::SimFault::RaisedStatus(0x8101)), false, false, badPoll + held,
         badPoll},
        {"connection lost", failPolls(pelsim::SimFault::DropConnection()), false, false, std::nullopt, {}},
        {"cancelled", script({10}), true, false,
         QStringLiteral("The firmware had reached the controller whole when Cancel was pressed: the controller holds "
                        "it and may still flash it."),
         resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED)},
    };
    // Written once; each case loads it afresh into a new dialog.
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every trace of the previous case is reset before c.device() applies this case's script
        // or fault; run the other way round, the reset would wipe the setup. Removing file 0 lets
        // the check after the run prove that this run sent the firmware.
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.ClearFaults();
        simulator_.ClearRequests();
        simulator_.RemoveFile(0);
        c.device();
        CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
        ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
        std::unique_ptr<WhenReady> cancel;
        // Only the "cancelled" case arms a Cancel; the unique_ptr keeps the WhenReady alive
        // through Run. Its condition waits until the progress window shows "Uncompressing" and
        // more than one status poll was made, so Cancel comes after the whole firmware went out.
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
        // IDOK starts the update inside the dialog's modal loop; the outcome gathers the boxes,
        // the log lines and every text the windows showed.
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_TRUE(simulator_.File(0).has_value()) << "the firmware was sent";
        // True when any window text of the run mentions the boot loader's upgrade; only the "done"
        // case expects it.
        const bool upgradingShown =
            std::any_of(outcome.windowTexts.begin(), outcome.windowTexts.end(),
                        [](const QString& text) { return text.contains(QStringLiteral("Upgrading the system")); });
        EXPECT_EQ(upgradingShown, c.upgrades) << QStringList(outcome.windowTexts.values()).join(u'|').toStdString();
        // "connection lost": the one status line is taken from the log, must differ from the
        // success text (code 0), and the single box must be that line plus held.
        if (!c.box) {
            // The socket's own failure, whatever its code: the status line of the log, once.
            const QStringList status = outcome.lines.filter(statusCaption + QStringLiteral(" return "));
            ASSERT_EQ(status.size(), 1) << outcome.lines.join(u'\n').toStdString();
            EXPECT_NE(status.first(), resultText(kStringLabelStatus, 0));
            EXPECT_EQ(outcome.boxes, QStringList{status.first() + held});
            continue;
        }
        // With a box given, exactly it is shown, and its log line appears once, not repeated by a
        // later report.
        EXPECT_EQ(outcome.boxes, c.box->isEmpty() ? QStringList{} : QStringList{*c.box});
        EXPECT_EQ(outcome.lines.count(c.line), 1) << outcome.lines.join(u'\n').toStdString();
    }
}

// ---- send a file for processing ----

TEST_F(OperationOutcomeTest, AnEmptyOrUnreadableFileIsRefusedBeforeAnythingIsSent)
{
    // Named like a file but a folder, so it exists yet cannot be read; "gone.bin" below is never
    // created.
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
    // ClearRequests per case, so the empty-request check only sees this case's run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
        dialog.filePage()->SetPath(c.path);
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        // The expected text uses native separators, so a path shown with '/' on a '\\' platform
        // would fail the comparison.
        const QString said = LoadLangString(c.text).arg(QDir::toNativeSeparators(c.path));
        EXPECT_EQ(outcome.boxes, QStringList{said});
        EXPECT_TRUE(outcome.lines.contains(said)) << outcome.lines.join(u'\n').toStdString();
        // No file info request and no status poll: the refusal comes before the link carries
        // anything of the file.
        EXPECT_TRUE(simulator_.Requests(kFileInfoCommand).empty()) << "nothing is sent";
        EXPECT_EQ(simulator_.Snapshot().statusPolls, 0) << "no status of a file never sent";
    }
}

// ---- send the configuration ----

// The copy is parsed beside the information fetch; one that does not parse ends the send with the
// project named, before anything of it goes out.
TEST_F(OperationOutcomeTest, AProjectThatDoesNotParseIsNamedAndNotSent)
{
    // The second case keeps the first half of this valid project, e.g. 1000 bytes of a 2000-byte
    // file.
    const QByteArray whole = projectFile();
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"no XML", "this is no project\n"},
        {"cut short", whole.left(whole.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Removed before each case, so the check below sees only what this run sent.
        constexpr std::uint8_t kConfigurationFileType = 5;
        simulator_.RemoveFile(kConfigurationFileType);
        const QString path = writeFile(QStringLiteral("station.pelx"), c.bytes);
        const Outcome outcome = Run(Make(kCmdSendConfiguration, path), IDOK);
        ExpectEndedCleanly(outcome);
        // Here the path is expected as given, without native separators.
        EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("The project file cannot be read: %1").arg(path)});
        EXPECT_FALSE(simulator_.File(kConfigurationFileType).has_value()) << "the project was sent";
    }
}

TEST_F(OperationOutcomeTest, EveryWayASentFileEndsClosesItsWindows)
{
    // Used to drop the connection at the first chunk write.
    constexpr std::uint16_t kWriteChunkCommand = 30203;
    // Sent by both commands: the same project file serves processing and configuration cases.
    const QByteArray sent = projectFile();
    // The first chunk, the whole file, went out before the connection was lost.
    const QString sendLostLine = resultText(kStringLabelUpload, VORNA_RESULT_CONNECTION);
    // Both placeholders take sent.size(): for a 2000-byte project the text reads "after 2000 of
    // 2000 bytes".
    const QString sendLost = sendLostLine +
                             QStringLiteral("\r\nThe controller may now hold an incomplete file: the send stopped after "
                                            "%1 of %1 bytes. A complete send is needed: send the file again.")
                                 .arg(sent.size());
    const QString pollRefused = resultText(kStringLabelStatus, VORNA_RESULT_BAD_REPLY);
    const QString fileHeld = QStringLiteral("\r\nThe file had reached the controller whole before this failure: the "
                                            "controller holds it and may still process it.");
    // The log line of both Cancel cases, whichever command ran.
    const QString stopped = resultText(kStringLabelStatus, VORNA_RESULT_CANCELLED);
    // command picks the operation; box and line are the one box and the log line expected once.
    const struct {
        const char* label;
        int command;
        std::function<void()> device;
        bool cancelWhileProcessing;
        QString box; // empty: none
        QString line;
    } cases[] = {
        {"processed", kCmdSendFileForProcessing, [] {}, false, QStringLiteral("Process status : Done."),
         QStringLiteral("Process status : Done.")},
        {"refused", kCmdSendFileForProcessing,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) {
                      d.statusScript = {10, 61};
                  }); }, false,
         QStringLiteral("Process status : Invalid configuration content."),
         QStringLiteral("Process status : Invalid configuration content.")},
        {"connection lost while sending", kCmdSendFileForProcessing,
         [this] { simulator_.FailCommand(kWriteChunkCommand, pelsim::SimFault::DropConnection()); }, false, sendLost,
         sendLostLine},
        {"status poll refused", kCmdSendFileForProcessing,
         [this] { simulator_.FailCommand(kStatusCommand, pelsim::SimFault::RaisedStatus(0x8101)); }, false,
         pollRefused + fileHeld, pollRefused},
        {"cancelled while processed", kCmdSendFileForProcessing,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10}; }); }, true,
         QStringLiteral("The file had reached the controller whole when Cancel was pressed: the controller holds it "
                        "and may still process it."),
         stopped},
        {"configuration refused", kCmdSendConfiguration,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) {
                      d.statusScript = {10, 61};
                  }); }, false,
         QStringLiteral("Export configuration file : Invalid configuration content."),
         QStringLiteral("Export configuration file : Invalid configuration content.")},
        {"configuration cancelled while processed", kCmdSendConfiguration,
         [this] { simulator_.Update([](pelsim::SimDeviceData& d) { d.statusScript = {10}; }); }, true,
         QStringLiteral("The configuration had reached the controller whole when Cancel was pressed: the "
                        "controller holds it and may still apply it."),
         stopped},
    };
    const QString project = writeFile(QStringLiteral("project.pelx"), sent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Defaults and no faults first, then the case's own setup, so no script or fault carries
        // over.
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.ClearFaults();
        c.device();
        // Both commands get the project path at creation.
        CToolBaseDlg& dialog = Make(c.command, project);
        std::unique_ptr<WhenReady> cancel;
        // Cancel waits for the progress window's "Initialization" status and a second status poll,
        // so the file has reached the controller whole when it is pressed.
        if (c.cancelWhileProcessing)
            cancel = std::make_unique<WhenReady>(
                [this] {
                    return openProgressWindow() &&
                           openProgressWindow()->itemText(kProgressStatusText).startsWith(u"Initialization") &&
                           simulator_.Snapshot().statusPolls > 1;
                },
                [] { cancelOpenProgressWindow(); });
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        // An empty box field means the run shows no box at all.
        EXPECT_EQ(outcome.boxes, c.box.isEmpty() ? QStringList{} : QStringList{c.box})
            << outcome.boxes.join(u'\n').toStdString();
        EXPECT_EQ(outcome.lines.count(c.line), 1) << outcome.lines.join(u'\n').toStdString();
    }
}

// The controller holds the very file already: the question whether to send it again waits with
// the connection closed (a user may take a while over it) and stands over its dialog. Sent again,
// the transfer runs on a new connection; kept, nothing more goes to the controller and the box says
// that its file was kept, not an outcome of the file it held before.
TEST_F(OperationOutcomeTest, TheSendAgainQuestionIsAskedOverItsDialogWithTheConnectionClosed)
{
    // The job is 3 * 4096 + 100 = 12388 bytes, held by the controller before each case so that the
    // question is asked.
    constexpr std::uint8_t kProcessFileType = 6;
    constexpr std::uint16_t kWriteChunkCommand = 30203;
    const QString question = QString::fromLatin1(kOverwriteSameFileQuestion);
    const QByteArray job(3 * 4096 + 100, 'j');
    const QString path = writeFile(QStringLiteral("job.bin"), job);
    // Notes at the question whether the connection was closed and which window it stood over.
    struct AtTheQuestion : IMessageBoxService {
        // Wraps the recorder: every box still goes to it, and only the question is examined on the
        // way.
        AtTheQuestion(RecordingMessageBoxService& recorder, pelsim::DeviceSimulator& simulator, QString asked)
            : recorder(recorder), simulator(simulator), asked(std::move(asked))
        {}
        int Show(const QString& text, const QString& caption, unsigned flags) override
        {
            if (text == asked) {
                // Waits for the simulator to report no open connections; false here means the
                // question came while a connection stayed open.
                closed = NoticeableDelays::WaitUntil([this] { return simulator.OpenConnections() == 0; });
                // The window active when the question shows; the test expects the tool dialog
                // itself.
                over = QApplication::activeModalWidget();
            }
            return recorder.Show(text, caption, flags);
        }
        RecordingMessageBoxService& recorder;
        pelsim::DeviceSimulator& simulator;
        QString asked;
        bool closed = false;
        QWidget* over = nullptr;
    } atTheQuestion(boxes_, simulator_, question);
    // Boxes of the runs go through atTheQuestion while installed is in scope.
    ScopedMessageBoxService installed(atTheQuestion);
    const struct {
        const char* label;
        int answer;
        std::size_t fileInfos;
        std::size_t chunks; // written after the question
        bool polled; // the controller was asked for its outcome
        QString box;
    } cases[] = {
        {"sent again", IDOK, 2, 5, true, QStringLiteral("Process status : Done.")},
        {"kept", IDCANCEL, 1, 0, false,
         QStringLiteral("The controller already holds this very file: it was kept as it was, and nothing was sent "
                        "again.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.SetFile(kProcessFileType, pelsim::Bytes(job.begin(), job.end()));
        simulator_.ClearRequests();
        // Cleared so that a window noted in the previous case cannot satisfy this case's check.
        atTheQuestion.over = nullptr;
        CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
        dialog.filePage()->SetPath(path);
        // Queued from the event loop, so the answer is added once Run has started rather than
        // before it.
        QTimer::singleShot(0, [this, &c] { boxes_.QueueAnswer(c.answer); });
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        // The question first, then one box with the outcome: done when sent again, kept otherwise.
        EXPECT_EQ(outcome.boxes, (QStringList{question, c.box}));
        EXPECT_TRUE(atTheQuestion.closed) << "asked while the connection was open";
        EXPECT_EQ(atTheQuestion.over, &dialog);
        EXPECT_EQ(simulator_.Requests(kFileInfoCommand).size(), c.fileInfos) << "before the question, and after it";
        EXPECT_EQ(simulator_.Requests(kWriteChunkCommand).size(), c.chunks);
        EXPECT_EQ(simulator_.Snapshot().statusPolls > 0, c.polled);
        // Either way the controller ends holding the job's bytes, unchanged when kept.
        EXPECT_EQ(simulator_.File(kProcessFileType), std::optional<pelsim::Bytes>(pelsim::Bytes(job.begin(), job.end())));
    }
}

// ---- log settings ----

TEST_F(OperationOutcomeTest, LogSettingsThatNeverFinishSayTheLimitAndKeepThePanel)
{
    // Reads the settings first, so the panel holds the controller's entries to change.
    CToolBaseDlg& dialog = Make(kCmdLogSettings);
    ExpectEndedCleanly(Run(dialog, kButtonReadSettings));
    std::vector<LogSettingEntry> chosen = dialog.infoPage()->logSettings();
    // Entries 1 and 3 are changed below, so at least four are needed.
    ASSERT_GT(chosen.size(), 3u);
    chosen[1].state = kLogStateEnabled;
    chosen[3].state = kLogStateEnabled;

    const struct {
        const char* label;
        int button;
        unsigned caption;
        QString mayHaveApplied; // the controller took the settings sent before the limit
    } cases[] = {
        {"send", IDOK, kStringLabelLogSet,
         QStringLiteral("\r\nThe controller had taken the log settings before this failure: it may have applied "
                        "them. Read the settings to see what it holds.")},
        {"read", kButtonReadSettings, kStringLabelLogGet, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Both cases start from the user's choice, whatever the previous run left in the panel.
        dialog.infoPage()->FillLogSettings(chosen);
        // "Still working" on every answer, well past the poll limit.
        simulator_.Update([](pelsim::SimDeviceData& d) { d.logStateScript.assign(kLogAnswersPastTheLimit, 1); });
        // IDOK sends the settings, kButtonReadSettings reads them; either one polls until the
        // limit.
        const Outcome outcome = Run(dialog, c.button);
        ExpectEndedCleanly(outcome);
        // The limit text carries the operation's caption: set for the send, get for the read.
        const QString timeout = limitReachedText(c.caption);
        EXPECT_EQ(outcome.lines.count(timeout), 1) << outcome.lines.join(u'\n').toStdString();
        // Only the send adds that the controller may have applied the settings; the read's
        // addition is empty.
        EXPECT_EQ(outcome.boxes, QStringList{timeout + c.mayHaveApplied});
        const std::vector<LogSettingEntry> shown = dialog.infoPage()->logSettings();
        ASSERT_EQ(shown.size(), chosen.size());
        // After the failure the panel still shows each entry's state as chosen, not a partial
        // read.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].state, chosen[i].state) << "entry " << i << " as the user chose it";
    }
}

// ---- the configuration's errors ----

TEST_F(OperationOutcomeTest, CancelWhileTheConfigurationErrorsAreReadIsTheOneOutcome)
{
    // Two configuration errors are set so that a whole read would log them; the status script lets
    // the send itself end in Done.
    simulator_.Update([](pelsim::SimDeviceData& d) {
        d.statusScript = {10, 50};
        d.configErrors = {{3, 7}, {0, 5}};
    });
    // The errors request gets no answer, so the run waits there until Cancel.
    simulator_.FailCommand(kConfigErrorsCommand, pelsim::SimFault::Silence());
    CToolBaseDlg& dialog = Make(kCmdSendConfiguration, writeFile(QStringLiteral("project.pelx"), projectFile()));
    // Cancel is clicked once the progress window is open and the errors request has reached the
    // simulator, i.e. during the read.
    WhenReady cancel([this] { return openProgressWindow() && !simulator_.Requests(kConfigErrorsCommand).empty(); },
                     [] { openProgressWindow()->item<QPushButton>(IDCANCEL)->click(); });
    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    // This log line uses the call's name as its caption instead of a language string.
    const QString stopped = resultText(QStringLiteral("VORNA_GetConfigErrors"), VORNA_RESULT_CANCELLED);
    EXPECT_EQ(outcome.lines.count(stopped), 1) << outcome.lines.join(u'\n').toStdString();
    // The controller's own outcome, that it holds the configuration, and that the list was not read
    // whole: one box.
    const QString held = QStringLiteral("The configuration had reached the controller whole when Cancel was pressed: "
                                        "the controller holds it and may still apply it.\r\n");
    const QString notRead = QStringLiteral("Cancel was pressed while the controller's list of configuration errors "
                                           "was read: the list was not read whole.");
    // One box joins three parts with "\r\n": the controller's outcome, that it holds the
    // configuration, and that the list was cut short.
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("Export configuration file : Done.\r\n") + held + notRead});
    EXPECT_EQ(outcome.lines.count(notRead), 1) << outcome.lines.join(u'\n').toStdString();
    // No "ErrorCode=" line is logged, so neither of the two errors was reported as read.
    EXPECT_TRUE(outcome.lines.filter(QStringLiteral("ErrorCode=")).isEmpty()) << "no error was read";
}

} // namespace
