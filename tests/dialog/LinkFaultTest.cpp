// The long operations over a slow or broken link: each runs through the dialog's own modal loop
// against the simulated controller, behind a relay that strikes at a given request (so where the
// fault hits is set by the bytes sent, not by a timer), with the request limit shortened so that
// no run waits a real minute. A stall shorter than the limit is survived, and the window says
// meanwhile that it waits for the controller; one longer than the limit and a reset are said as
// what they are, never as a success; a send cut off after some of the file went out says that the
// controller may now hold an incomplete file, in the log and in a box (a Cancel in a stall too:
// the user's own stop, but the controller is left with part of the file); a read that failed or
// was stopped leaves the user's file as it was.

#include "OperationRun.h"

#include "CFwrUpdateDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"

#include "FaultyLinkRelay.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kWriteChunkCommand = 30203;
constexpr std::uint16_t kReadChunkCommand = 30204;
constexpr std::uint8_t kReadConfigurationType = 1;
constexpr std::uint8_t kFirmwareType = 0;
constexpr std::uint8_t kProcessFileType = 6;
constexpr std::chrono::milliseconds kShortStall = 300ms;
// The request limit of the rows whose stall outlasts it; the others keep the patient one.
constexpr std::chrono::milliseconds kShortRequestLimit = 3s;

enum class Link { ShortStall, LongStall, ResetAfterTwoChunks, ResetBeforeTheFirstChunk, CancelledInAStall };

struct LinkCase {
    const char* label;
    Link link;
};

constexpr LinkCase kLinks[] = {
    {"a stall shorter than the request limit", Link::ShortStall},
    {"a stall longer than the request limit", Link::LongStall},
    {"a reset after two chunks", Link::ResetAfterTwoChunks},
    {"a reset before the first chunk", Link::ResetBeforeTheFirstChunk},
    {"Cancel during a stall", Link::CancelledInAStall},
};

QString incompleteConfiguration(int sent, int size)
{
    return QStringLiteral("The controller may now hold an incomplete configuration: the send stopped after %1 of %2 "
                          "bytes. A complete send is needed: send the configuration again.")
        .arg(sent)
        .arg(size);
}

QString incompleteFile(int sent, int size)
{
    return QStringLiteral("The controller may now hold an incomplete file: the send stopped after %1 of %2 bytes. A "
                          "complete send is needed: send the file again.")
        .arg(sent)
        .arg(size);
}

bool showedTheWait(const Outcome& outcome, int limitSeconds)
{
    const QString tail = QStringLiteral(" s so far; a request waits at most %1 s)...").arg(limitSeconds);
    return std::any_of(outcome.windowTexts.begin(), outcome.windowTexts.end(), [&tail](const QString& text) {
        return text.startsWith(QStringLiteral("Waiting for the controller to answer (")) && text.endsWith(tail);
    });
}

class LinkFaultTest : public OperationRunFixture {
protected:
    LinkFaultTest() : relay_(simulator_.port()) {}

    // Every row starts from a controller that holds none of the files sent (a send that was cut off
    // would otherwise be resumed) and a relay that strikes at the row's request.
    void Prepare(const LinkCase& c, std::uint16_t chunkCommand, int fileInfosBefore)
    {
        simulator_.Update([](pelsim::SimDeviceData& d) {
            d = pelsim::SimDeviceData{};
            d.statusScript = {10, 50};
        });
        simulator_.ClearRequests();
        FaultyLinkRelay::Rule rule;
        switch (c.link) {
        case Link::ShortStall:
            rule = {chunkCommand, 1, FaultyLinkRelay::Fault::Stall, kShortStall};
            break;
        case Link::LongStall:
        case Link::CancelledInAStall:
            rule = {chunkCommand, 1, FaultyLinkRelay::Fault::StallUntilClosed};
            break;
        case Link::ResetAfterTwoChunks:
            rule = {chunkCommand, 2, FaultyLinkRelay::Fault::Reset};
            break;
        case Link::ResetBeforeTheFirstChunk:
            rule = {kFileInfoCommand, fileInfosBefore, FaultyLinkRelay::Fault::Reset};
            break;
        }
        relay_.Arm(rule);
        adjustHooks_ = [this, c](ToolDialogHooks& hooks) {
            hooks.connection.port = relay_.port();
            hooks.timings.stallNotice = 50ms;
            if (c.link == Link::LongStall)
                hooks.connection.connectTimeout = kShortRequestLimit;
        };
    }

    int LimitSeconds(const LinkCase& c) const { return c.link == Link::LongStall ? 3 : 30; }

    // Runs the dialog; in the Cancel row the user gives up once the relay holds the request.
    Outcome RunRow(CToolBaseDlg& dialog, const LinkCase& c)
    {
        std::unique_ptr<WhenReady> cancel;
        if (c.link == Link::CancelledInAStall)
            cancel = std::make_unique<WhenReady>([this] { return relay_.Struck() == 1 && openProgressWindow(); },
                                                 [] { cancelOpenProgressWindow(); });
        return Run(dialog, IDOK);
    }

    // The bytes of the file handed over before the relay struck: two chunks when it holds the
    // second, three when it resets at the third, none when it resets at the file info.
    static int SentBeforeTheFault(const LinkCase& c)
    {
        switch (c.link) {
        case Link::ResetAfterTwoChunks:
            return 3 * 4096;
        case Link::ResetBeforeTheFirstChunk:
            return 0;
        default:
            return 2 * 4096;
        }
    }

    // The log says what the controller may hold once a row's send broke off after bytes went out.
    void ExpectIncompleteLine(const Outcome& outcome, const LinkCase& c, const QString& incomplete)
    {
        EXPECT_EQ(outcome.lines.count(incomplete), SentBeforeTheFault(c) > 0 ? 1 : 0)
            << outcome.lines.join(u'\n').toStdString();
    }

    // What a send says for the row: the operation's own report when it went well, else the upload's
    // failure, with what the controller may now hold once some of the file went out.
    QStringList SendBoxes(const LinkCase& c, const QString& done, const std::function<QString(int)>& incomplete)
    {
        const QString timedOut = resultText(kStringLabelUpload, VORNA_RESULT_TIMEOUT);
        const QString broken = resultText(kStringLabelUpload, VORNA_RESULT_CONNECTION);
        const QString cancelled = resultText(kStringLabelUpload, VORNA_RESULT_CANCELLED);
        switch (c.link) {
        case Link::ShortStall:
            return {done};
        case Link::LongStall:
            return {timedOut + QStringLiteral("\r\n") + incomplete(SentBeforeTheFault(c))};
        case Link::ResetAfterTwoChunks:
            return {broken + QStringLiteral("\r\n") + incomplete(SentBeforeTheFault(c))};
        case Link::ResetBeforeTheFirstChunk:
            return {broken};
        case Link::CancelledInAStall:
            return {cancelled + QStringLiteral("\r\n") + incomplete(SentBeforeTheFault(c))};
        }
        return {};
    }

    void ExpectNoSuccessWords(const Outcome& outcome, const QString& done)
    {
        for (const QString& box : outcome.boxes) {
            EXPECT_FALSE(box.contains(done)) << box.toStdString();
            EXPECT_FALSE(box.contains(QStringLiteral("success"))) << box.toStdString();
        }
        EXPECT_FALSE(outcome.lines.contains(done)) << outcome.lines.join(u'\n').toStdString();
    }

    FaultyLinkRelay relay_;
};

TEST_F(LinkFaultTest, SendConfigurationOverABadLink)
{
    const QByteArray project = sampleProject();
    const int size = static_cast<int>(project.size());
    const QString path = writeFile(QStringLiteral("pump-station.pelx"), project);
    const QString done = QStringLiteral("Export configuration file : Done.");
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.label);
        // The device information is fetched first: the send's file info is the second.
        Prepare(c, kWriteChunkCommand, 1);
        const Outcome outcome = RunRow(Make(kCmdSendConfiguration, path), c);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(relay_.Struck(), 1);
        const QStringList boxes =
            SendBoxes(c, done, [size](int sent) { return incompleteConfiguration(sent, size); });
        EXPECT_EQ(outcome.boxes, boxes);
        if (c.link == Link::ShortStall) {
            EXPECT_TRUE(showedTheWait(outcome, LimitSeconds(c)))
                << QStringList(outcome.windowTexts.values()).join(u'\n').toStdString();
            EXPECT_EQ(simulator_.File(pelsim::kConfigurationSendType),
                      std::optional<pelsim::Bytes>(pelsim::Bytes(project.begin(), project.end())));
            continue;
        }
        ExpectNoSuccessWords(outcome, done);
        ExpectIncompleteLine(outcome, c, incompleteConfiguration(SentBeforeTheFault(c), size));
        EXPECT_EQ(simulator_.Snapshot().statusPolls, 0) << "no status of a file that did not arrive";
    }
}

TEST_F(LinkFaultTest, SendFileForProcessingOverABadLink)
{
    const QByteArray job(3 * 4096 + 100, 'j');
    const QString path = writeFile(QStringLiteral("job.bin"), job);
    const QString done = QStringLiteral("Process status : Done.");
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.label);
        Prepare(c, kWriteChunkCommand, 0);
        CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
        dialog.filePage()->SetPath(path);
        const Outcome outcome = RunRow(dialog, c);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(relay_.Struck(), 1);
        EXPECT_EQ(outcome.boxes, SendBoxes(c, done, [](int sent) { return incompleteFile(sent, 3 * 4096 + 100); }));
        if (c.link == Link::ShortStall) {
            EXPECT_TRUE(showedTheWait(outcome, LimitSeconds(c)));
            EXPECT_EQ(simulator_.File(kProcessFileType), std::optional<pelsim::Bytes>(pelsim::Bytes(job.begin(), job.end())));
            continue;
        }
        ExpectNoSuccessWords(outcome, done);
        ExpectIncompleteLine(outcome, c, incompleteFile(SentBeforeTheFault(c), 3 * 4096 + 100));
    }
}

TEST_F(LinkFaultTest, AFirmwareUpdateOverABadLink)
{
    // A kernel and a root file system of 10000 and 3000 bytes: the file sent is 64 + 10104 + 3104.
    const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile(10000, 3000));
    const QString done = QStringLiteral("Firmware update : Done.");
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.label);
        // The controller's modules are fetched first.
        Prepare(c, kWriteChunkCommand, 1);
        CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
        ASSERT_TRUE(dialog.firmwarePage()->LoadFirmwareFile(firmware));
        const Outcome outcome = RunRow(dialog, c);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(relay_.Struck(), 1);
        EXPECT_EQ(outcome.boxes, SendBoxes(c, done, [](int sent) { return incompleteFile(sent, 13272); }));
        if (c.link == Link::ShortStall) {
            EXPECT_TRUE(showedTheWait(outcome, LimitSeconds(c)));
            EXPECT_EQ(simulator_.File(kFirmwareType)->size(), 13272u);
            continue;
        }
        ExpectNoSuccessWords(outcome, done);
        ExpectIncompleteLine(outcome, c, incompleteFile(SentBeforeTheFault(c), 13272));
        EXPECT_EQ(simulator_.Snapshot().bootLoaderRegistrations, 0);
    }
}

TEST_F(LinkFaultTest, ReadConfigurationOverABadLinkLeavesTheUsersFileAsItWas)
{
    const QByteArray project = sampleProject();
    const QByteArray earlier = projectFile();
    const QString readInto = QStringLiteral("The controller's configuration was read into %1.");
    for (const LinkCase& c : kLinks) {
        SCOPED_TRACE(c.label);
        Prepare(c, kReadChunkCommand, 0);
        simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(project.begin(), project.end()));
        const QString target = writeFile(QStringLiteral("earlier.pelx"), earlier);
        const Outcome outcome = RunRow(Make(kCmdReadConfiguration, target), c);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(relay_.Struck(), 1);
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        if (c.link == Link::ShortStall) {
            EXPECT_EQ(outcome.boxes, QStringList{readInto.arg(target)});
            EXPECT_TRUE(showedTheWait(outcome, LimitSeconds(c)));
            EXPECT_EQ(now, project);
            continue;
        }
        const int code = c.link == Link::LongStall ? VORNA_RESULT_TIMEOUT : VORNA_RESULT_CONNECTION;
        const QString kept = QStringLiteral("The file was left as it was: ") + target;
        EXPECT_EQ(outcome.boxes, c.link == Link::CancelledInAStall
                                     ? QStringList{}
                                     : QStringList{resultText(kStringLabelDownload, code) + QStringLiteral("\r\n") + kept});
        EXPECT_EQ(outcome.lines.count(kept), 1) << outcome.lines.join(u'\n').toStdString();
        ExpectNoSuccessWords(outcome, readInto.arg(target));
        EXPECT_EQ(now, earlier);
    }
}

} // namespace
