// The device operations' private folder as the user meets its troubles, against the simulated
// controller: with no folder where other accounts cannot rename entries, an operation that keeps
// its files there is refused in its box, which names each folder and why, before the controller
// is contacted; a private folder that a cleaner of temporary files removed during the run is made
// again, under a new name, at the next operation.

#include "OperationRun.h"

#include "CFwrUpdateDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "PrivatePlace.h"
#include "PrivateTempFolder.h"

#include "FileBytes.h"
#include "NoticeableDelays.h"

#include <QDir>
#include <QFileInfo>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <atomic>
#include <thread>

namespace {

constexpr std::uint8_t kConfigurationFileType = 5;
constexpr std::uint8_t kProcessFileType = 6;

class PrivateFolderOperationTest : public OperationRunFixture {
protected:
    // The dialog of the command with what its operation needs: a file to send, a file to read
    // into, a loaded firmware file.
    CToolBaseDlg& MakeReady(int command)
    {
        switch (command) {
        case kCmdSendConfiguration:
        case kCmdSendFileForProcessing:
            return Make(command, writeFile(QStringLiteral("station.pelx"), projectFile()));
        case kCmdReadConfiguration:
            return Make(command, folder_.filePath(QStringLiteral("read.pelx")));
        case kCmdModuleFirmware: {
            CToolBaseDlg& dialog = Make(command);
            const QString firmware = writeFile(QStringLiteral("fw.hfm"), firmwareFile());
            dialog.firmwarePage()->setItemText(kEditFilePath, firmware);
            EXPECT_TRUE(dialog.firmwarePage()->TakeFirmwareFile(firmware));
            return dialog;
        }
        default:
            return Make(command);
        }
    }

    // Sends the configuration with the controller's reply to held held until the whole copy of the
    // file is in the private folder; the send then ends with the file's bytes on the controller.
    void ExpectCopiedWhileHeld(std::uint16_t held)
    {
        const QString run = PrivateTempFolder();
        ASSERT_FALSE(run.isEmpty());
        CToolBaseDlg& dialog = MakeReady(kCmdSendConfiguration);
        simulator_.FailCommand(held, pelsim::SimFault::Hold());
        std::atomic<bool> copiedMeanwhile{false};
        std::thread controller([&] {
            simulator_.WaitForRequests(held, 1, NoticeableDelays::kHangGuard);
            copiedMeanwhile = NoticeableDelays::WaitUntil([&] {
                const QStringList copies = QDir(run).entryList({QStringLiteral("upload-*")}, QDir::Dirs);
                return copies.size() == 1 &&
                       ReadFileBytes(QDir(run).filePath(copies.first() + QStringLiteral("/upload"))) == projectFile();
            });
            simulator_.ReleaseHeld();
        });
        const Outcome outcome = Run(dialog, IDOK);
        controller.join();
        ExpectEndedCleanly(outcome);
        EXPECT_TRUE(copiedMeanwhile) << "no whole copy while the controller was held";
        EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("Export configuration file : Done.")});
        const std::optional<pelsim::Bytes> sent = simulator_.File(kConfigurationFileType);
        ASSERT_TRUE(sent.has_value());
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sent->data()), static_cast<qsizetype>(sent->size())),
                  projectFile());
    }
};

// Read Configuration connected and logged in before it failed, Send Configuration named only the
// library's "local file cannot be opened": the folders and why each was refused went to stderr.
TEST_F(PrivateFolderOperationTest, WithNoPrivatePlaceTheBoxNamesEachFolderBeforeAnyConnect)
{
    const QString team = folder_.filePath(QStringLiteral("team"));
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 0777), 0);
    const PrivatePlace none = PrivatePlace::Choose({team, QStringLiteral("tmp")});
    ASSERT_FALSE(none.IsValid());
    const ScopedPrivatePlace scoped(none);
    const QString expected =
        QStringLiteral("This operation keeps its files in a private folder of the program, and none can be made, "
                       "so the controller was not contacted: no folder where other accounts cannot rename entries: "
                       "%1 (others may write %2 and it is not sticky); tmp (no absolute path)")
            .arg(team, QFileInfo(team).canonicalFilePath());
    const struct {
        const char* label;
        int command;
        int button;
    } cases[] = {
        {"Send Configuration", kCmdSendConfiguration, IDOK},
        {"Send File for Processing", kCmdSendFileForProcessing, IDOK},
        {"Read Configuration", kCmdReadConfiguration, IDOK},
        {"Update Module Firmware", kCmdModuleFirmware, IDOK},
        {"Update Module Firmware, Get", kCmdModuleFirmware, kButtonGetInformation},
        {"Device Information", kCmdDeviceInformation, IDOK},
        {"Calibration", kCmdCalibration, IDOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        CToolBaseDlg& dialog = MakeReady(c.command);
        const int connectionsBefore = simulator_.AcceptedConnections();

        const Outcome outcome = Run(dialog, c.button);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{expected});
        EXPECT_EQ(simulator_.AcceptedConnections(), connectionsBefore) << "the controller was contacted";
        EXPECT_TRUE(simulator_.Requests().empty());
    }
    EXPECT_TRUE(QDir(team).isEmpty()) << "a private folder was made in the team folder";
}

// While it lives, no file the process writes may grow past the bytes given: a full disk for one
// write, without filling one.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending the process
        const rlimit limited{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// The ticked modules of a current-format file are written into a file of their own before the
// send. A write that failed was told as "Choose a file first." although a file was chosen.
TEST_F(PrivateFolderOperationTest, AnAssembledFirmwareNotWrittenIsSaidSoAndNothingIsSent)
{
    CToolBaseDlg& dialog = MakeReady(kCmdModuleFirmware);
    Outcome outcome;
    {
        // The modules hold 5000 bytes of images: the file of them cannot be written whole.
        const ScopedFileSizeLimit fullDisk(4096);
        outcome = Run(dialog, IDOK);
    }
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes, QStringList{QStringLiteral("The firmware file of the ticked modules could not be "
                                                        "written.\r\nThe firmware was not sent to the controller.")});
    EXPECT_FALSE(simulator_.File(0).has_value()) << "firmware was sent";
}

// Every later operation failed with "cannot be opened, read or written" until the program was
// started again. What now stands at the old name is not the program's and is left as it is.
TEST_F(PrivateFolderOperationTest, APrivateFolderRemovedFromOutsideIsMadeAgainAtTheNextOperation)
{
    const struct {
        const char* label;
        bool fileAtTheOldName;
    } cases[] = {{"removed", false}, {"removed, and a file of the user's made at its name", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.RemoveFile(kProcessFileType); // no question whether to send it again
        const Outcome first = Run(MakeReady(kCmdDeviceInformation), IDOK);
        ExpectEndedCleanly(first);
        ASSERT_TRUE(first.boxes.isEmpty()) << first.boxes.join(u'\n').toStdString();
        const QString before = PrivateTempFolder();
        ASSERT_FALSE(before.isEmpty());

        ASSERT_TRUE(QDir(before).removeRecursively()); // the cleaner
        if (c.fileAtTheOldName) {
            ASSERT_TRUE(WriteFileBytes(before, "the user's own note\n"));
        }

        CToolBaseDlg& information = MakeReady(kCmdDeviceInformation);
        const Outcome again = Run(information, IDOK);
        ExpectEndedCleanly(again);
        EXPECT_TRUE(again.boxes.isEmpty()) << again.boxes.join(u'\n').toStdString();
        EXPECT_FALSE(infoListLines(information).isEmpty()) << "the information file was read";
        const Outcome sent = Run(MakeReady(kCmdSendFileForProcessing), IDOK);
        ExpectEndedCleanly(sent);
        EXPECT_EQ(sent.boxes, QStringList{QStringLiteral("Process status : Done.")});

        const QString after = PrivateTempFolder();
        EXPECT_NE(after, before);
        EXPECT_TRUE(QFileInfo(after).isDir());
        if (c.fileAtTheOldName) {
            EXPECT_EQ(ReadFileBytes(before), "the user's own note\n");
        } else {
            EXPECT_FALSE(QFileInfo::exists(before));
        }
        QFile::remove(before);
    }
}

// The copy a send makes of the user's file goes with the operation, whichever file was sent.
TEST_F(PrivateFolderOperationTest, TheCopyOfASentFileIsGoneOnceTheOperationHasEnded)
{
    const struct {
        const char* label;
        int command;
        const char* box;
    } cases[] = {
        {"Send Configuration", kCmdSendConfiguration, "Export configuration file : Done."},
        {"Send File for Processing", kCmdSendFileForProcessing, "Process status : Done."},
        {"Update Module Firmware", kCmdModuleFirmware, "Firmware update : Done."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.RemoveFile(kProcessFileType); // no question whether to send it again
        simulator_.ClearRequests();
        const Outcome sent = Run(MakeReady(c.command), IDOK);
        ExpectEndedCleanly(sent);
        EXPECT_EQ(sent.boxes, QStringList{QString::fromLatin1(c.box)});
        EXPECT_FALSE(simulator_.Requests().empty()) << "nothing was sent";
        const QString run = PrivateTempFolder();
        ASSERT_FALSE(run.isEmpty());
        EXPECT_EQ(QDir(run).entryList({QStringLiteral("upload-*")}, QDir::AllEntries | QDir::Hidden), QStringList{});
    }
}

// The copy to send is the computer's own work: it is made from the operation's start, while the
// controller is connected to and answers the information fetch (the reply named held here until
// the whole copy is in the private folder). One hold a test: a release lets every later reply pass.
TEST_F(PrivateFolderOperationTest, TheCopyToSendIsMadeWhileTheLoginIsAnswered)
{
    ExpectCopiedWhileHeld(kLoginCommand);
}

TEST_F(PrivateFolderOperationTest, TheCopyToSendIsMadeWhileTheInformationIsFetched)
{
    ExpectCopiedWhileHeld(kFileInfoCommand);
}

// A connect or fetch that fails or is stopped ends the send before its copy is looked at: an empty
// file is not named, nothing is sent and no copy is left.
TEST_F(PrivateFolderOperationTest, ACopyBesideAFetchThatDoesNotLoadIsDroppedUnsaid)
{
    const struct {
        const char* label;
        std::uint16_t failed;
        bool cancel;
        QStringList boxes;
    } cases[] = {
        {"the fetch's window cancelled", kFileInfoCommand, true, {}},
        {"the fetch failed",
         kFileInfoCommand,
         false,
         {QStringLiteral("VORNA_DownloadFile_Ex return sending or receiving failed, or the connection was "
                         "closed\r\nThe configuration was not sent to the controller.")}},
        {"the login failed",
         kLoginCommand,
         false,
         {QStringLiteral("Login return sending or receiving failed, or the connection was closed")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearFaults();
        simulator_.RemoveFile(kConfigurationFileType);
        CToolBaseDlg& dialog = Make(kCmdSendConfiguration, writeFile(QStringLiteral("empty.pelx"), {}));
        simulator_.FailCommand(c.failed, c.cancel ? pelsim::SimFault::Hold() : pelsim::SimFault::ResetConnection());
        // The fetch's window, once its request waits: nothing else has a window before it.
        WhenReady cancel(
            [&] { return c.cancel && openProgressWindow() && !simulator_.Requests(kFileInfoCommand).empty(); },
            [&] {
                cancelOpenProgressWindow();
                simulator_.ReleaseHeld(); // and every later reply: the held case comes first
            });
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, c.boxes);
        EXPECT_FALSE(simulator_.File(kConfigurationFileType).has_value()) << "something was sent";
        EXPECT_EQ(QDir(PrivateTempFolder()).entryList({QStringLiteral("upload-*")}, QDir::AllEntries), QStringList{});
    }
}

} // namespace
