// A file sent to the controller from a shared folder where the neighbour (nobody) owns the chosen
// file: the moment the program's check closes it, the neighbour swaps it for a link to a file only
// the user can read. The controller holds its answer to the transfer's first request until the
// swap is done, so that the library's own open of the name comes after it. The controller gets the
// bytes that were checked, never the user's private file.

#include "OperationRun.h"
#include "SharedFolderNeighbour.h"

#include "CFwrUpdateDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"

#include "NoticeableDelays.h"
#include "OtherAccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Watches one file and, when a reader closes it, puts a link to linkTarget in its place (made
// beside it and renamed over it, as the neighbour's own file), as the other account in a forked
// child; then says so on a pipe.
class SwapOnClose : public WatchingNeighbour {
public:
    SwapOnClose(const OtherAccount& account, const QString& file, const QString& linkTarget)
        : WatchingNeighbour(QFileInfo(file).absolutePath(), file, IN_CLOSE_NOWRITE),
          target_(QFile::encodeName(linkTarget)), name_(QFile::encodeName(QFileInfo(file).fileName()))
    {
        Start(account, [this] { Swap(); });
    }

    bool WaitForSwap()
    {
        if (swapped_)
            return true;
        pollfd ready{report_[0], POLLIN, 0};
        char mark = 0;
        swapped_ = ::poll(&ready, 1, static_cast<int>(NoticeableDelays::kHangGuard.count())) == 1 &&
                   ::read(report_[0], &mark, 1) == 1;
        return swapped_;
    }

private:
    // In the child: system calls only.
    void Swap() const
    {
        alignas(inotify_event) char events[4096];
        if (::read(watch_, events, sizeof events) <= 0)
            return;
        constexpr const char* kBeside = ".swap";
        if (::symlinkat(target_.constData(), folder_, kBeside) != 0 ||
            ::renameat(folder_, kBeside, folder_, name_.constData()) != 0)
            return;
        if (::write(report_[1], "s", 1) != 1)
            return;
    }

    QByteArray target_;
    QByteArray name_;
    bool swapped_ = false;
};

class SentFileNeighbourTest : public SharedFolderFixture {
protected:
    // The neighbour's file in the shared folder, made by the neighbour.
    QString neighboursFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(shared_).filePath(name);
        const int folder = ::open(QFile::encodeName(shared_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const QByteArray fileName = QFile::encodeName(name);
        EXPECT_TRUE(nobody_->Run([&] {
            const int fd = ::openat(folder, fileName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            const bool written = fd >= 0 && ::write(fd, bytes.constData(), bytes.size()) == bytes.size();
            return ::close(fd) == 0 && written;
        }));
        ::close(folder);
        return path;
    }

    // The user's own file, which only the user can read, at least as long as the neighbour's.
    QString privateFile(const QByteArray& neighbours)
    {
        QByteArray secret = neighbours;
        secret.replace(0, neighbours.indexOf('\n') + 1, "<?xml version=\"1.0\"?><!-- db password hunter2 -->\n");
        secret.append(QByteArray(64, ' '));
        const QString path = writeFile(QStringLiteral("mine.pelx"), secret);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
};

TEST_F(SentFileNeighbourTest, TheControllerGetsTheCheckedBytesNotTheFileSwappedInAfterTheCheck)
{
    constexpr std::uint8_t kFirmwareType = 0;
    constexpr std::uint8_t kConfigurationType = 5;
    constexpr std::uint8_t kProcessType = 6;
    const struct {
        const char* label;
        int command;
        std::uint8_t fileType;
        QByteArray bytes;
        // Requests for a file's information before the transfer's own (the device information).
        int fileInfoBefore;
    } cases[] = {
        {"Send Configuration", kCmdSendConfiguration, kConfigurationType, projectFile(), 1},
        {"Send File for Processing", kCmdSendFileForProcessing, kProcessType, projectFile() + QByteArray(5000, 'j'), 0},
        {"Update Module Firmware, older format", kCmdModuleFirmware, kFirmwareType, olderFormatFirmware(), 1},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.Update([](pelsim::SimDeviceData& d) { d = pelsim::SimDeviceData{}; });
        simulator_.ClearFaults();
        simulator_.ClearRequests();
        ++round;
        const QString chosen = neighboursFile(QStringLiteral("site%1.bin").arg(round), c.bytes);
        const QString mine = privateFile(c.bytes);
        CToolBaseDlg& dialog = Make(c.command);
        if (c.command == kCmdModuleFirmware) {
            dialog.firmwarePage()->setItemText(kEditFilePath, chosen);
            ASSERT_TRUE(dialog.firmwarePage()->TakeFirmwareFile(chosen));
            ASSERT_FALSE(dialog.firmwarePage()->IsCurrentFormat());
            dialog.firmwarePage()->TickAll(true);
        } else {
            dialog.filePage()->SetPath(chosen);
        }
        SwapOnClose neighbour(*nobody_, chosen, mine);
        ASSERT_TRUE(neighbour.Started());
        simulator_.FailCommand(kFileInfoCommand, pelsim::SimFault::Hold(), 1, c.fileInfoBefore);
        bool swapped = false;
        std::thread controller([&] {
            simulator_.WaitForRequests(kFileInfoCommand, c.fileInfoBefore + 1, NoticeableDelays::kHangGuard);
            swapped = neighbour.WaitForSwap();
            simulator_.ReleaseHeld();
        });

        const Outcome outcome = Run(dialog, IDOK);
        controller.join();
        ExpectEndedCleanly(outcome);
        EXPECT_TRUE(swapped) << "the neighbour swapped the file once it was checked";
        EXPECT_EQ(QFileInfo(chosen).symLinkTarget(), mine);
        const std::optional<pelsim::Bytes> sent = simulator_.File(c.fileType);
        ASSERT_TRUE(sent.has_value()) << outcome.boxes.join(u'\n').toStdString();
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sent->data()), static_cast<qsizetype>(sent->size())),
                  c.bytes);
    }
}

// The neighbour rewrites its firmware file of the older format after the panel listed the file's
// modules and the user ticked them. The file goes to the controller whole, so it would carry
// modules the user never saw (here one more, and the first in another version): the update says
// the file changed and sends nothing, not even the module list.
TEST_F(SentFileNeighbourTest, AnOlderFormatFirmwareRewrittenAfterItWasLoadedIsNotSent)
{
    const QString chosen = neighboursFile(QStringLiteral("fw.bin"), olderFormatFirmware());
    CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
    dialog.firmwarePage()->setItemText(kEditFilePath, chosen);
    ASSERT_TRUE(dialog.firmwarePage()->TakeFirmwareFile(chosen));
    ASSERT_FALSE(dialog.firmwarePage()->IsCurrentFormat());
    dialog.firmwarePage()->TickAll(true);
    const QByteArray rewritten = olderFormatFirmware(
        {firmwareBlock("KERNEL_4100", 0x020401, 3000), firmwareBlock("ROOTFS_4100", 0x010001, 2000)});
    const int folder = ::open(QFile::encodeName(shared_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_TRUE(nobody_->Run([&] {
        const int fd = ::openat(folder, "fw.bin", O_WRONLY | O_TRUNC | O_CLOEXEC);
        const bool written = fd >= 0 && ::write(fd, rewritten.constData(), rewritten.size()) == rewritten.size();
        return ::close(fd) == 0 && written;
    }));
    ::close(folder);

    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("The firmware file %1 no longer lists the modules it listed "
                                                        "when it was loaded; nothing was sent. Load it again and "
                                                        "choose its modules.")
                                             .arg(chosen)});
    EXPECT_TRUE(simulator_.Requests(kUpgradeModelCommand).empty()) << "no module list was sent";
    EXPECT_FALSE(simulator_.File(0).has_value()) << "no firmware was sent";
}

// Before the check: a link the neighbour put at the chosen name is refused, named, and nothing is sent.
TEST_F(SentFileNeighbourTest, ALinkTheNeighbourPutAtTheNameIsRefusedAndNamed)
{
    const QString chosen = QDir(shared_).filePath(QStringLiteral("site.bin"));
    const QString mine = privateFile(projectFile());
    ASSERT_TRUE(nobody_->MakeLink(mine, chosen));
    CToolBaseDlg& dialog = Make(kCmdSendFileForProcessing);
    dialog.filePage()->SetPath(chosen);

    const Outcome outcome = Run(dialog, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(
        outcome.boxes,
        QStringList{QStringLiteral("The file cannot be read; nothing was sent: %1\n%1 is a link that another user "
                                   "made in a folder others can write; it was not followed and nothing was read.")
                        .arg(chosen)});
    EXPECT_TRUE(simulator_.Requests(kFileInfoCommand).empty()) << "nothing was sent";
}

} // namespace
