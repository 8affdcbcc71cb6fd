// Read Configuration against the simulated controller: it gives back the configuration that Send
// Configuration has put there, and says clearly when the controller has none.

#include "OperationRun.h"

#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "CToolProgressBarDlg.h"
#include "DeviceResultTexts.h"
#include "FakeDisk.h"
#include "FileAccessLists.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <pwd.h>
#include <sys/stat.h>

namespace {

constexpr std::uint8_t kReadConfigurationType = 1; // the file type Read Configuration asks for

class ConfigurationReadBackTest : public OperationRunFixture {
protected:
    // A configuration of several chunks whose every byte tells its place.
    static QByteArray earlierConfiguration(int size)
    {
        QByteArray bytes;
        for (int i = 0; bytes.size() < size; ++i)
            bytes.append(QByteArray::number(i)).append(i % 16 == 15 ? '\n' : ' ');
        bytes.truncate(size);
        return bytes;
    }

    // Nothing of a read may stay beside the user's file.
    void ExpectOnlyFilesOf(const QStringList& expected)
    {
        const QStringList present = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(present, expected);
    }

    static QString readInto(const QString& path)
    {
        return QStringLiteral("The controller's configuration was read into %1.").arg(path);
    }

    QByteArray readBack(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
};

TEST_F(ConfigurationReadBackTest, TheConfigurationSentIsTheOneReadBack)
{
    // Nine chunks both ways.
    const QByteArray project = sampleProject();
    CToolBaseDlg& send = Make(kCmdSendConfiguration, writeFile(QStringLiteral("sent.pelx"), project));
    const Outcome sent = Run(send, IDOK);
    ExpectEndedCleanly(sent);
    ASSERT_EQ(sent.boxes, QStringList{QStringLiteral("Export configuration file : Done.")});

    const QString target = folder_.filePath(QStringLiteral("read.pelx"));
    CToolBaseDlg& read = Make(kCmdReadConfiguration, target);
    const Outcome outcome = Run(read, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes, QStringList{readInto(target)});
    EXPECT_TRUE(outcome.lines.contains(resultText(kStringLabelDownload, 0)));
    EXPECT_EQ(readBack(target), project);
}

TEST_F(ConfigurationReadBackTest, AControllerWithoutAConfigurationSaysSoAndTheUsersFileStays)
{
    const QByteArray earlier("<Project>kept</Project>\n");
    const QString target = writeFile(QStringLiteral("earlier.pelx"), earlier);
    CToolBaseDlg& read = Make(kCmdReadConfiguration, target);
    const Outcome outcome = Run(read, IDOK);
    ExpectEndedCleanly(outcome);
    const QString noFile = resultText(kStringLabelDownload, pelsim::kStatusCannotOpenFile);
    EXPECT_EQ(outcome.boxes, QStringList{noFile + QStringLiteral("\r\nThe file was left as it was: ") + target});
    EXPECT_EQ(outcome.lines.count(noFile), 1) << outcome.lines.join(u'\n').toStdString();
    EXPECT_EQ(readBack(target), earlier);
}

// The controller answered with an empty configuration: the library wrote the user's file down to
// nothing and the run reported success.
TEST_F(ConfigurationReadBackTest, AnEmptyConfigurationLeavesTheUsersFileAndSaysSo)
{
    const struct {
        const char* label;
        bool targetExists;
    } cases[] = {{"over an existing file", true}, {"into a new file", false}};
    const QByteArray earlier = earlierConfiguration(80696);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.SetFile(kReadConfigurationType, {});
        const QString target = folder_.filePath(QStringLiteral("earlier.pelx"));
        QFile::remove(target);
        if (c.targetExists)
            writeFile(QStringLiteral("earlier.pelx"), earlier);
        const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);
        ExpectEndedCleanly(outcome);
        // "Left as it was" only where there was a file.
        const QString noConfiguration =
            QStringLiteral("The controller holds no configuration; ") +
            (c.targetExists ? QStringLiteral("the file was left as it was: ") : QStringLiteral("no file was made: ")) +
            target;
        EXPECT_EQ(outcome.boxes, QStringList{noConfiguration});
        EXPECT_TRUE(outcome.lines.contains(QStringLiteral("VORNA_DownloadFile_Ex return success")))
            << outcome.lines.join(u'\n').toStdString();
        EXPECT_EQ(outcome.lines.count(noConfiguration), 1) << outcome.lines.join(u'\n').toStdString();
        if (c.targetExists) {
            EXPECT_EQ(readBack(target), earlier);
            ExpectOnlyFilesOf({QStringLiteral("earlier.pelx")});
        } else {
            ExpectOnlyFilesOf({});
        }
    }
}

// The connection drops in the middle of the read: the file keeps its bytes and the box says what
// happened and that the file was left as it was; into a new file, that no file was made (a
// Cancel too, in the log alone).
TEST_F(ConfigurationReadBackTest, AReadBrokenOffMidwayLeavesTheUsersFileAsItWas)
{
    constexpr std::uint16_t kReadChunkCommand = 30204;
    const QByteArray onController = sampleProject();
    const QByteArray earlier = earlierConfiguration(80696);
    const struct {
        const char* label;
        bool targetExists;
        bool cancelled;
    } cases[] = {
        {"over an existing file", true, false},
        {"into a new file", false, false},
        {"cancelled, into a new file", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        simulator_.ClearFaults();
        simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(onController.begin(), onController.end()));
        simulator_.FailCommand(kReadChunkCommand,
                               c.cancelled ? pelsim::SimFault::Silence() : pelsim::SimFault::DropConnection(), 1, 2);
        const QString target = folder_.filePath(QStringLiteral("earlier.pelx"));
        QFile::remove(target);
        if (c.targetExists)
            writeFile(QStringLiteral("earlier.pelx"), earlier);
        CToolBaseDlg& dialog = Make(kCmdReadConfiguration, target);
        std::unique_ptr<WhenReady> cancel;
        if (c.cancelled)
            cancel = std::make_unique<WhenReady>(
                [this] { return openProgressWindow() && simulator_.Requests(kReadChunkCommand).size() == 3; },
                [] { cancelOpenProgressWindow(); });
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(simulator_.Requests(kReadChunkCommand).size(), 3u);
        if (c.targetExists) {
            EXPECT_EQ(readBack(target), earlier);
            ExpectOnlyFilesOf({QStringLiteral("earlier.pelx")});
        } else {
            ExpectOnlyFilesOf({});
        }
        const QString kept = (c.targetExists ? QStringLiteral("The file was left as it was: ")
                                             : QStringLiteral("No file was made: ")) +
                             target;
        EXPECT_EQ(outcome.lines.count(kept), 1) << outcome.lines.join(u'\n').toStdString();
        EXPECT_TRUE(outcome.lines.filter(QStringLiteral("left as it was")).isEmpty() || c.targetExists)
            << outcome.lines.join(u'\n').toStdString();
        if (c.cancelled) {
            EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
            continue;
        }
        ASSERT_EQ(outcome.boxes.size(), 1) << outcome.boxes.join(u'\n').toStdString();
        EXPECT_TRUE(outcome.boxes[0].startsWith(QStringLiteral("VORNA_DownloadFile_Ex return ")))
            << outcome.boxes[0].toStdString();
        EXPECT_FALSE(outcome.boxes[0].contains(QStringLiteral("success"))) << outcome.boxes[0].toStdString();
        EXPECT_TRUE(outcome.boxes[0].endsWith(QStringLiteral("\r\n") + kept)) << outcome.boxes[0].toStdString();
    }
}

// What the controller holds is loaded as a project before it replaces or makes a file: a
// configuration a broken send left cut off, or one of a newer version, replaces nothing, is not
// kept, and the box says so with the loader's reason; one of an older version opens (converted),
// so it is read.
TEST_F(ConfigurationReadBackTest, AConfigurationThatIsNoProjectReplacesNothingAndSaysWhy)
{
    const QByteArray sample = sampleProject();
    QByteArray newer = sample;
    newer.replace("ConfigVersion=\"1.9.0\"", "ConfigVersion=\"2.0.0\"");
    QByteArray older = sample;
    older.replace(" ConfigVersion=\"1.9.0\"", "");
    const QString cutOff =
        QStringLiteral("Its XML breaks off or is not well formed: Error parsing element attribute at offset 4096 of the file.");
    const QString newerVersion = QStringLiteral("Configuration file version can't much Pelandrix version");
    const QByteArray earlier = earlierConfiguration(5000);
    const struct {
        const char* label;
        QByteArray onController;
        bool targetExists;
        QString reason; // empty: it is read
    } cases[] = {
        {"cut off, over an existing file", sample.left(4096), true, cutOff},
        {"cut off, into a new file", sample.left(4096), false, cutOff},
        {"of a newer version, over an existing file", newer, true, newerVersion},
        {"of a newer version, into a new file", newer, false, newerVersion},
        {"of an older version, over an existing file", older, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(c.onController.begin(), c.onController.end()));
        const QString target = folder_.filePath(QStringLiteral("chosen.pelx"));
        QFile::remove(target);
        if (c.targetExists)
            writeFile(QStringLiteral("chosen.pelx"), earlier);
        const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);
        ExpectEndedCleanly(outcome);
        if (c.reason.isEmpty()) {
            EXPECT_EQ(outcome.boxes, QStringList{readInto(target)});
            EXPECT_EQ(readBack(target), older);
            continue;
        }
        const QString said =
            QStringLiteral("The controller holds a configuration that this program cannot read as a project; ") +
            (c.targetExists ? QStringLiteral("the file was left as it was: ") : QStringLiteral("no file was made: ")) +
            target + u'\n' + c.reason;
        EXPECT_EQ(outcome.boxes, QStringList{said});
        EXPECT_EQ(outcome.lines.count(said), 1) << outcome.lines.join(u'\n').toStdString();
        if (c.targetExists) {
            EXPECT_EQ(readBack(target), earlier);
            ExpectOnlyFilesOf({QStringLiteral("chosen.pelx")});
        } else {
            ExpectOnlyFilesOf({});
        }
    }
}

// What the program sends it reads back: a configuration of up to 1 GiB (the most Send
// Configuration sends) is read, where one past 256 MiB used to end in "the reply was bad or
// refused"; one past 1 GiB is refused as too large before a byte of it is read. The controller
// announces the size; it holds a short file, so a read that goes on ends short of it.
TEST_F(ConfigurationReadBackTest, AConfigurationAsLargeAsOneSentIsReadAndALargerOneIsRefusedAsTooLarge)
{
    constexpr std::uint16_t kReadChunkCommand = 30204;
    const struct {
        const char* label;
        quint32 announced;
        bool read;
    } cases[] = {
        {"one byte past 256 MiB", (quint32(256) << 20) + 1, true},
        {"1 GiB", quint32(1) << 30, true},
        {"one byte past 1 GiB", (quint32(1) << 30) + 1, false},
    };
    const QByteArray earlier = earlierConfiguration(5000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(100, 'x'));
        pelsim::Bytes info(23, 0); // status 0, flag 0, size, digest
        qToLittleEndian<quint32>(c.announced, info.data() + 3);
        simulator_.FailCommand(kFileInfoCommand, pelsim::SimFault::ReplacePayload(info));
        const QString target = writeFile(QStringLiteral("earlier.pelx"), earlier);

        const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(readBack(target), earlier);
        ExpectOnlyFilesOf({QStringLiteral("earlier.pelx")});
        const QString box = c.read ? QStringLiteral("VORNA_DownloadFile_Ex return The download ended before the "
                                                    "whole file had arrived.\r\nThe file was left as it was: %1")
                                   : QStringLiteral("The controller's configuration is larger than 1 GiB, the most "
                                                    "this operation reads; nothing of it was read and the file was "
                                                    "left as it was: %1");
        EXPECT_EQ(outcome.boxes, QStringList{box.arg(target)});
        EXPECT_EQ(simulator_.Requests(kReadChunkCommand).empty(), !c.read);
    }
}

// A read that succeeds replaces the file whole and leaves nothing beside it.
TEST_F(ConfigurationReadBackTest, ACompleteReadReplacesTheUsersFileWhole)
{
    const QByteArray onController = sampleProject(); // nine chunks
    simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(onController.begin(), onController.end()));
    const QString target = writeFile(QStringLiteral("earlier.pelx"), earlierConfiguration(80696));
    const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes, QStringList{readInto(target)});
    EXPECT_EQ(readBack(target), onController);
    ExpectOnlyFilesOf({QStringLiteral("earlier.pelx")});
}

// A configuration may hold passwords: read into a new file it is the user's alone, whatever the
// umask (it was made 0644 under the usual 022); a file it replaces keeps its own mode.
TEST_F(ConfigurationReadBackTest, ANewFileIsTheUsersAloneAndAReplacedOneKeepsItsMode)
{
    const QByteArray onController = sampleProject(); // a project may hold passwords
    simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(onController.begin(), onController.end()));
    const QString replaced = writeFile(QStringLiteral("shared.pelx"), "earlier");
    ASSERT_EQ(::chmod(QFile::encodeName(replaced).constData(), 0640), 0);
    const mode_t previousMask = ::umask(022);
    const struct {
        const char* label;
        QString target;
        mode_t mode;
    } cases[] = {
        {"new file", folder_.filePath(QStringLiteral("new.pelx")), 0600},
        {"replaced file", replaced, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Outcome outcome = Run(Make(kCmdReadConfiguration, c.target), IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{readInto(c.target)});
        EXPECT_EQ(readBack(c.target), onController);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(c.target).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.mode);
    }
    ::umask(previousMask);
}

// On an SMB share whose attribute list answers EIO and which cannot set an access list, a read
// over an existing file failed and left the file as it was, with the reason only in the trace. The
// file is replaced; where the old one was shared through an access list, the box says what the new
// one did not keep; a share that goes away during the rename leaves a part that the box names.
TEST_F(ConfigurationReadBackTest, OnAShareTheTargetIsReplacedAndWhatItDidNotKeepIsSaid)
{
    if (!::getpwnam("daemon"))
        GTEST_SKIP() << "no account daemon to share the file with";
    const QByteArray onController = sampleProject();
    simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(onController.begin(), onController.end()));
    const char* const list = "user::rw-,user:daemon:r--,group::---,mask::r--,other::---";
    const QString plain = writeFile(QStringLiteral("plain.pelx"), "earlier");
    const QString shared = writeFile(QStringLiteral("shared.pelx"), "earlier");
    if (!setAccessList(shared, ACL_TYPE_ACCESS, list))
        GTEST_SKIP() << "the file system takes no access list";
    const FakeDisk smb({.label = "SMB", .reportsAttributes = false, .keepsAccessLists = false});
    {
        const FileSystemCalls::Scope disk(smb);
        const Outcome read = Run(Make(kCmdReadConfiguration, plain), IDOK);
        ExpectEndedCleanly(read);
        EXPECT_EQ(read.boxes, QStringList{readInto(plain)});
        const Outcome readShared = Run(Make(kCmdReadConfiguration, shared), IDOK);
        ExpectEndedCleanly(readShared);
        EXPECT_EQ(readShared.boxes,
                  QStringList{readInto(shared) + u'\n' + shared +
                              QStringLiteral(" was saved, but this disk did not keep all that the file it replaced "
                                             "held: its access list (%1): the users and groups it named have lost "
                                             "their access. Nobody has more access to it than before.")
                                  .arg(QString::fromLatin1(list))});
    }
    EXPECT_EQ(readBack(plain), onController);
    EXPECT_EQ(readBack(shared), onController);
    ExpectOnlyFilesOf({QStringLiteral("plain.pelx"), QStringLiteral("shared.pelx")});

    const FakeDisk gone({.label = "gone", .gone = true});
    ASSERT_EQ(writeFile(QStringLiteral("plain.pelx"), "earlier"), plain);
    Outcome failed;
    {
        const FileSystemCalls::Scope disk(gone);
        failed = Run(Make(kCmdReadConfiguration, plain), IDOK);
    }
    const QStringList parts = QDir(folder_.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(parts.size(), 1);
    ASSERT_EQ(failed.boxes.size(), 1);
    EXPECT_TRUE(failed.boxes[0].endsWith(
        QStringLiteral("The folder %1 cannot be reached: the share it is on has lost its server (its client is no "
                       "longer connected).\nThe unfinished new file %2 could not be removed (Transport endpoint is "
                       "not connected); remove it once the disk answers again.")
            .arg(folder_.path(), folder_.filePath(parts[0]))))
        << failed.boxes[0].toStdString();
    EXPECT_EQ(readBack(plain), QByteArray("earlier"));
}

} // namespace

