// A file to send larger than what it may be is refused before a byte of it is copied, and the copy
// of one within its limit runs under a progress window whose Cancel stops it; against the
// simulated controller. The process may write no file larger than 64 MiB meanwhile, so that a copy
// that started anyway fails at once instead of filling the disk.

#include "OperationRun.h"

#include "CFwrUpdateDlg.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"

#include "FileSizeLimit.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr std::uint8_t kFirmwareType = 0;
constexpr std::uint8_t kConfigurationType = 5;
constexpr std::uint8_t kProcessType = 6;
constexpr qint64 kSparseSize = qint64(1) << 40;
constexpr qint64 kWriteLimit = qint64(64) << 20;

class SentFileLimitTest : public OperationRunFixture {
protected:
    // A file that begins with bytes and is size bytes long, all but those bytes a hole.
    QString sparseFile(const QString& name, const QByteArray& bytes, qint64 size)
    {
        const QString path = writeFile(name, bytes);
        EXPECT_TRUE(QFile::resize(path, size));
        return path;
    }

    CToolBaseDlg& MakeToSend(int command, const QString& path)
    {
        CToolBaseDlg& dialog = Make(command);
        if (command == kCmdModuleFirmware) {
            dialog.firmwarePage()->setItemText(kEditFilePath, path);
            EXPECT_TRUE(dialog.firmwarePage()->TakeFirmwareFile(path));
            EXPECT_FALSE(dialog.firmwarePage()->IsCurrentFormat());
            dialog.firmwarePage()->TickAll(true);
        } else {
            dialog.filePage()->SetPath(path);
        }
        return dialog;
    }

    // Whether the library asked the controller about a file of that type: the start of any send.
    bool sendStarted(std::uint8_t fileType) const
    {
        for (const pelsim::SimRecordedRequest& request : simulator_.Requests(kFileInfoCommand))
            if (request.frame.payload.size() > 1 && request.frame.payload[1] == fileType)
                return true;
        return false;
    }
};

TEST_F(SentFileLimitTest, AFileLargerThanItsLimitIsRefusedBeforeAnyCopy)
{
    const struct {
        const char* label;
        int command;
        std::uint8_t fileType;
        QByteArray start;
        const char* limit;
    } cases[] = {
        {"Send Configuration", kCmdSendConfiguration, kConfigurationType, projectFile(), "1 GiB"},
        {"Send File for Processing", kCmdSendFileForProcessing, kProcessType, projectFile(), "256 MiB"},
        {"Update Module Firmware, older format", kCmdModuleFirmware, kFirmwareType, olderFormatFirmware(),
         "256 MiB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        const QString path = sparseFile(QStringLiteral("big.bin"), c.start, kSparseSize);
        CToolBaseDlg& dialog = MakeToSend(c.command, path);
        const FileSizeLimit limit(kWriteLimit);

        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("The file is larger than %1, the most this operation "
                                                            "sends; nothing was sent: %2")
                                                 .arg(QLatin1String(c.limit), path)});
        EXPECT_FALSE(sendStarted(c.fileType));
        EXPECT_TRUE(simulator_.Requests(kUpgradeModelCommand).empty()) << "no module list was sent";
    }
}

// The window shows the copy going on; its Cancel stops it, which is logged and not put in a box,
// and nothing is sent.
TEST_F(SentFileLimitTest, CancelStopsTheCopyOfAFileWithinItsLimit)
{
    const QString path = sparseFile(QStringLiteral("large.bin"), projectFile(), qint64(200) << 20);
    CToolBaseDlg& dialog = MakeToSend(kCmdSendFileForProcessing, path);
    // Cancel is pressed once the window shows the copy part of the way: the worker waits for the
    // window to take each value, so the copy is still going on then.
    int shownPercent = -1;
    QTimer lookOut;
    lookOut.setInterval(1);
    QObject::connect(&lookOut, &QTimer::timeout, [&] {
        CToolProgressBarDlg* window = openProgressWindow();
        if (!window)
            return;
        lookOut.stop();
        QObject::connect(window->item<QProgressBar>(kProgressBar), &QProgressBar::valueChanged, window,
                         [&shownPercent, window](int percent) {
                             if (shownPercent >= 0 || percent <= 0 || percent >= 99)
                                 return;
                             shownPercent = percent;
                             window->item<QPushButton>(IDCANCEL)->click();
                         });
    });
    lookOut.start();
    const FileSizeLimit limit(kWriteLimit);

    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_GT(shownPercent, 0) << "the window showed the copy going on";
    EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.lines.contains(
        QStringLiteral("The copy of the file to send was stopped; nothing was sent: %1").arg(path)))
        << outcome.lines.join(u'\n').toStdString();
    EXPECT_FALSE(sendStarted(kProcessType));
}

} // namespace
