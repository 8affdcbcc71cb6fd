// The transfer's progress window against the simulated controller: a send's values reach it from
// the first chunk's percent through the middle to 100, and its Cancel stops the send where it is.

#include "OperationRun.h"

#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceInfoFetch.h"

#include "NoticeableDelays.h"

#include "VORNA.h"

#include <QApplication>
#include <QProgressBar>

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint16_t kWriteChunk = 30203;
constexpr std::uint8_t kProcessType = 6;
constexpr int kChunkBytes = 4096;
constexpr int kChunks = 50; // each chunk is 2 % of the file
constexpr int kFirstChunkPercent = 2;

// The values each progress window's bar showed, in the order shown: the one it shows as it is
// shown (0 until the work's first value has come), then each it took while shown.
class ShownProgress : public QObject {
public:
    struct Window {
        QString firstText;
        QList<int> values;
    };

    ShownProgress() { QApplication::instance()->installEventFilter(this); }
    ~ShownProgress() override { QApplication::instance()->removeEventFilter(this); }

    QList<Window> windows;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = event->type() == QEvent::Show ? qobject_cast<CToolProgressBarDlg*>(watched) : nullptr;
        if (!window)
            return false;
        const auto index = windows.size();
        auto* bar = window->item<QProgressBar>(kProgressBar);
        windows.append({window->itemText(kProgressStatusText), {bar->value()}});
        connect(bar, &QProgressBar::valueChanged, this, [this, index, window](int value) {
            if (window->isVisible())
                windows[index].values.append(value);
        });
        return false;
    }
};

// The percents a window showed of its work: what it showed before any came is left out.
QList<int> percentsShown(const QList<int>& values)
{
    return !values.isEmpty() && values.first() == 0 ? values.mid(1) : values;
}

bool risesStrictly(const QList<int>& values)
{
    return std::adjacent_find(values.begin(), values.end(), std::greater_equal<int>()) == values.end();
}

class TransferProgressTest : public OperationRunFixture {
protected:
    void SetUp() override
    {
        // Only the transfer's window: the copy of the file never lasts long enough for its own.
        adjustHooks_ = [](ToolDialogHooks& hooks) { hooks.timings.copyWindowDelay = NoticeableDelays::kHangGuard; };
    }

    CToolBaseDlg& MakeSend()
    {
        CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
        dialog.filePage()->SetPath(writeFile(QStringLiteral("job.bin"), file_));
        return dialog;
    }

    const QByteArray file_ = QByteArray(kChunks * kChunkBytes, 'j');
    ShownProgress shown_;
};

// The second chunk's reply waits until the window has shown the first chunk's percent and the
// transfer would hand the window its next value: the window then shows the first percent, one
// from the middle and the last, rising.
TEST_F(TransferProgressTest, TheWindowShowsTheSendFromItsFirstPercentToTheLast)
{
    simulator_.FailCommand(kWriteChunk, pelsim::SimFault::Hold(), 1, 1);
    CToolBaseDlg& dialog = MakeSend();
    std::optional<std::chrono::steady_clock::time_point> firstShown;
    WhenReady first(
        [&] { return !shown_.windows.isEmpty() && shown_.windows.first().values.contains(kFirstChunkPercent); },
        [&] { firstShown = std::chrono::steady_clock::now(); });
    WhenReady release(
        [&] { return firstShown && std::chrono::steady_clock::now() - *firstShown >= kTransferProgressInterval; },
        [&] { simulator_.ReleaseHeld(); });

    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("Process status : Done.")});
    EXPECT_EQ(simulator_.File(kProcessType), pelsim::Bytes(file_.begin(), file_.end()));

    ASSERT_GE(shown_.windows.size(), 1);
    const ShownProgress::Window& transfer = shown_.windows.first();
    // Shown at 0 %, or at the first chunk's percent when it came while the window was built.
    EXPECT_EQ(transfer.firstText, QStringLiteral("File transfer : %1%").arg(transfer.values.value(0)));
    const QList<int> values = percentsShown(transfer.values);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.first(), kFirstChunkPercent) << "the first chunk";
    EXPECT_EQ(values.last(), 100);
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [](int value) {
        return value > kFirstChunkPercent && value < 100;
    })) << "a value from the middle of the send";
    EXPECT_TRUE(risesStrictly(values));
}

// The ticker keeps the information fetch's window moving; once the fetch has ended it stops at once,
// not at its next step (a quarter of a second in use, here longer than the run may last), and the
// window ends with the fetch.
TEST_F(TransferProgressTest, TheInformationWindowEndsWithTheFetchNotAtTheTickersNextStep)
{
    adjustHooks_ = [](ToolDialogHooks& hooks) {
        hooks.timings.copyWindowDelay = NoticeableDelays::kHangGuard;
        hooks.timings.tick = 4 * NoticeableDelays::kHangGuard;
    };
    CToolBaseDlg& dialog = Make(kCmdSendConfiguration, writeFile(QStringLiteral("station.pelx"), projectFile()));
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = Run(dialog, IDOK);
    EXPECT_LT(std::chrono::steady_clock::now() - start, NoticeableDelays::kHangGuard)
        << "the send waited for the ticker's next step";
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("Export configuration file : Done.")});
}

// The controller holds back the reply to the tenth chunk; Cancel in the window ends the send
// there: no chunk follows it, no status is polled, and the window never showed the end.
TEST_F(TransferProgressTest, CancelStopsTheSendAtTheChunkOnItsWay)
{
    constexpr std::size_t kStoppedChunk = 10;
    simulator_.FailCommand(kWriteChunk, pelsim::SimFault::Silence(), 1, kStoppedChunk - 1);
    CToolBaseDlg& dialog = MakeSend();
    WhenReady stop(
        [&] { return openProgressWindow() && simulator_.Requests(kWriteChunk).size() == kStoppedChunk; },
        [&] { cancelOpenProgressWindow(); });

    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(simulator_.Requests(kWriteChunk).size(), kStoppedChunk) << "a chunk went out after the stop";
    EXPECT_EQ(simulator_.Snapshot().statusPolls, 0);
    EXPECT_TRUE(outcome.lines.contains(resultText(kStringLabelUpload, VORNA_RESULT_CANCELLED)))
        << outcome.lines.join(u'\n').toStdString();
    EXPECT_EQ(outcome.boxes,
              QStringList{QStringLiteral("VORNA_UploadFile_ulTEK_Ex return The request was cancelled.\r\n"
                                         "The controller may now hold an incomplete file: the send stopped after "
                                         "40960 of 204800 bytes. A complete send is needed: send the file again.")});

    ASSERT_EQ(shown_.windows.size(), 1) << "no window after the stop";
    const QList<int> values = percentsShown(shown_.windows.first().values);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.first(), kFirstChunkPercent);
    EXPECT_LT(values.last(), 20) << "at most the nine chunks answered";
    EXPECT_TRUE(risesStrictly(values));
}

} // namespace
