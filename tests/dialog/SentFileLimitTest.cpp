// A file to send larger than what it may be is refused before a byte of it is copied (a firmware
// file before a byte of it is read), and the copy of one within its limit runs under a progress
// window whose Cancel stops it; against the simulated controller. The process may write no file larger than 64 MiB
// meanwhile, so that a copy that started anyway fails at once instead of filling the disk.

#include "OperationRun.h"

#include "CFwrUpdateDlg.h"
#include "CToolProgressBarDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"

#include "FileSizeLimit.h"

#include <QApplication>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr std::uint8_t kConfigurationType = 5;
constexpr std::uint8_t kProcessType = 6;
constexpr qint64 kSparseSize = qint64(1) << 40;
constexpr qint64 kWriteLimit = qint64(64) << 20;
constexpr std::uint8_t kFirmwareType = 0;
constexpr qint64 kFirmwareLimit = qint64(256) << 20;
constexpr qint64 kModuleHeaderLength = 104;
constexpr int kImageLengthAt = 72;
const QString kCopyStopped = QStringLiteral("The copy of the file to send was stopped; nothing was sent: %1");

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
        dialog.filePage()->SetPath(path);
        return dialog;
    }

    // A firmware file of size bytes whose one module ("KERNEL_4100", version 1.3.2) claims all of
    // it after the headers (what a module can claim); the image a hole.
    QString firmwareOfSize(bool currentFormat, qint64 size)
    {
        const qint64 headerLength = currentFormat ? 64 : 92;
        const qint64 image = std::min<qint64>(size - headerLength - kModuleHeaderLength, UINT32_MAX - 1024);
        QByteArray header = firmwareBlock("KERNEL_4100", 0x020301, 0);
        qToLittleEndian<quint32>(static_cast<quint32>(image), header.data() + kImageLengthAt);
        QByteArray file = currentFormat ? firmwareFile().left(64) : olderFormatFirmware({});
        qToLittleEndian<quint32>(1, file.data() + (currentFormat ? 20 : 80));
        return sparseFile(QStringLiteral("firmware.hfm"), file + header, size);
    }

    // Presses the progress window's Cancel once it shows the copy part of the way: the worker
    // waits for the window to take each value, so the copy is still going on then. The window is
    // watched from the moment it is shown, before its loop hands it any value, so no value passes
    // unseen however fast the copy runs (a look every few milliseconds missed them on a busy machine).
    struct CopyCancel : QObject {
        CopyCancel() { QApplication::instance()->installEventFilter(this); }
        ~CopyCancel() override { QApplication::instance()->removeEventFilter(this); }
        int shownPercent = -1;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* window = event->type() == QEvent::Show ? qobject_cast<CToolProgressBarDlg*>(watched) : nullptr;
            if (!window)
                return false;
            QObject::connect(window->item<QProgressBar>(kProgressBar), &QProgressBar::valueChanged, window,
                             [this, window](int percent) {
                                 if (shownPercent >= 0 || percent <= 0 || percent >= 99)
                                     return;
                                 shownPercent = percent;
                                 window->item<QPushButton>(IDCANCEL)->click();
                             });
            return false;
        }
    };

    void SetUp() override
    {
        adjustHooks_ = [](ToolDialogHooks& hooks) { hooks.timings.copyWindowDelay = std::chrono::milliseconds(0); };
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
    }
}

// The window shows the copy going on; its Cancel stops it, which is logged and not put in a box,
// and nothing is sent.
TEST_F(SentFileLimitTest, CancelStopsTheCopyOfAFileWithinItsLimit)
{
    const QString path = sparseFile(QStringLiteral("large.bin"), projectFile(), qint64(200) << 20);
    CToolBaseDlg& dialog = MakeToSend(kCmdSendFileForProcessing, path);
    const CopyCancel cancel;
    const FileSizeLimit limit(kWriteLimit);

    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_GT(cancel.shownPercent, 0) << "the window showed the copy going on";
    EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.lines.contains(kCopyStopped.arg(path))) << outcome.lines.join(u'\n').toStdString();
    EXPECT_FALSE(sendStarted(kProcessType));
}

// A firmware file is measured on its open descriptor when it is loaded (the field left) and again
// at OK, before the connect: past 256 MiB it is refused naming the user's file, its modules are
// never read into memory (the panel used to read a module of the current format whole), and the
// controller is not contacted at all.
TEST_F(SentFileLimitTest, AFirmwareFilePastItsLimitIsRefusedNamingItBeforeAnythingIsAsked)
{
    const struct {
        const char* label;
        bool currentFormat;
        qint64 size;
    } cases[] = {
        {"older format, one byte past 256 MiB", false, kFirmwareLimit + 1},
        {"current format, one byte past 256 MiB, one module filling it", true, kFirmwareLimit + 1},
        {"current format, 8 GiB", true, qint64(8) << 30},
    };
    const QString refusal = QStringLiteral("The firmware file %1 was not loaded: it is larger than 256 MiB, the "
                                           "most a firmware file may hold, so none of it was read.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        boxes_.Clear();
        const QString path = firmwareOfSize(c.currentFormat, c.size);
        CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
        CFwrUpdateDlg& panel = *dialog.firmwarePage();
        panel.setItemText(kEditFilePath, path);
        panel.OnFirmwarePathEdited(); // the field left
        EXPECT_EQ(boxes_.texts(), QStringList{refusal.arg(path)});
        EXPECT_TRUE(panel.RowTexts().isEmpty());
        const int connectionsBefore = simulator_.AcceptedConnections();

        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{refusal.arg(path)});
        EXPECT_EQ(simulator_.AcceptedConnections(), connectionsBefore) << "the controller was contacted";
        EXPECT_TRUE(simulator_.Requests().empty());
    }
}

// At exactly 256 MiB the file is loaded and its copy to send starts (stopped here with Cancel, so
// that no 256 MiB go to the simulated controller).
TEST_F(SentFileLimitTest, AFirmwareFileAtItsLimitIsLoadedAndCopiedToBeSent)
{
    const QString path = firmwareOfSize(false, kFirmwareLimit);
    CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
    CFwrUpdateDlg& panel = *dialog.firmwarePage();
    panel.setItemText(kEditFilePath, path);
    panel.OnFirmwarePathEdited();
    EXPECT_TRUE(boxes_.texts().isEmpty()) << boxes_.texts().join(u'\n').toStdString();
    EXPECT_EQ(panel.RowTexts(), QStringList{QStringLiteral("4100_1.3.2")});
    const CopyCancel cancel;
    const FileSizeLimit limit(kWriteLimit);

    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_GT(cancel.shownPercent, 0) << "the copy of the file to send ran";
    EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.lines.contains(kCopyStopped.arg(path))) << outcome.lines.join(u'\n').toStdString();
    EXPECT_FALSE(sendStarted(kFirmwareType));
    EXPECT_TRUE(simulator_.Requests(kUpgradeModelCommand).empty()) << "no module list was sent";
}

} // namespace
