// Read Configuration into a shared folder where another account (nobody) sets traps: a link to a
// file of the user's at the chosen name, a link planted under any name the read frees beside it,
// a pipe at the chosen name. The user's other file stays as it was, the link and the pipe at the
// chosen name are refused before the controller is asked, and the dialog keeps answering.

#include "OperationRun.h"
#include "SharedFolderNeighbour.h"

#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"

#include "NoticeableDelays.h"
#include "OtherAccount.h"
#include "PipeRescue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t kReadConfigurationType = 1;
constexpr std::uint16_t kReadChunkCommand = 30204;

// A neighbour who watches the shared folder and, the moment a name in it is freed (removed or
// renamed away), plants a link under that name to a file of the user's. It runs as the other
// account in a forked child and reports every name it took on a pipe.
class LinkPlanter : public WatchingNeighbour {
public:
    LinkPlanter(const OtherAccount& account, const QString& folder, const QString& linkTarget)
        : WatchingNeighbour(folder, folder, IN_DELETE | IN_MOVED_FROM), folderPath_(folder),
          target_(QFile::encodeName(linkTarget))
    {
        Start(account, [this] { Plant(); });
    }

    // Returns once the neighbour has dealt with every name freed so far: a name freed now is the
    // last it reports.
    bool CatchUp()
    {
        const QString marker = QStringLiteral("catch-up-%1").arg(++catchUps_);
        const QString path = QDir(folderPath_).filePath(marker);
        QFile made(path);
        if (!made.open(QIODevice::WriteOnly))
            return false;
        made.close();
        QFile::remove(path);
        return WaitForReport(marker);
    }

private:
    // In the child: system calls only.
    void Plant() const
    {
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t length = ::read(watch_, events, sizeof events);
            if (length <= 0)
                return;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                if (event->len > 0) {
                    ::symlinkat(target_.constData(), folder_, event->name);
                    const std::size_t nameLength = std::strlen(event->name);
                    if (::write(report_[1], event->name, nameLength) != static_cast<ssize_t>(nameLength) ||
                        ::write(report_[1], "\n", 1) != 1)
                        return;
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    bool WaitForReport(const QString& name)
    {
        const auto until = std::chrono::steady_clock::now() + NoticeableDelays::kHangGuard;
        while (!reported_.contains(name + u'\n')) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd ready{report_[0], POLLIN, 0};
            if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[1024];
            const ssize_t length = ::read(report_[0], buffer, sizeof buffer);
            if (length <= 0)
                return false;
            reported_ += QString::fromUtf8(buffer, length);
        }
        return true;
    }

    QString folderPath_;
    QByteArray target_;
    int catchUps_ = 0;
    QString reported_;
};

class ReadConfigurationNeighbourTest : public SharedFolderFixture {
protected:
    void SetUp() override
    {
        SharedFolderFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        mine_ = writeFile(QStringLiteral("mine.pelx"), kMine);
        simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(kOnController.begin(), kOnController.end()));
    }

    QStringList sharedEntries() const
    {
        return QDir(shared_).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // As text, so that a failure shows it readably.
    static std::string textOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    const QByteArray kMine = QByteArrayLiteral("<Project>the user's own plan, elsewhere</Project>\n");
    const QByteArray kOnController = sampleProject(); // a project: a read takes nothing else
    QString mine_;
};

TEST_F(ReadConfigurationNeighbourTest, ALinkPlantedAtTheChosenNameIsRefusedAndTheUsersFileKept)
{
    const QString target = QDir(shared_).filePath(QStringLiteral("cfg.pelx"));
    ASSERT_TRUE(nobody_->MakeLink(mine_, target));

    const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(textOf(mine_), kMine.toStdString()) << "the file the link points to";
    EXPECT_EQ(QFileInfo(target).symLinkTarget(), mine_) << "the neighbour's link as it was";
    EXPECT_EQ(sharedEntries(), QStringList{QStringLiteral("cfg.pelx")}) << "nothing is left beside it";
    const QString notSaved =
        QStringLiteral("The configuration read cannot be saved; the file was left as it was: ") + target;
    ASSERT_EQ(outcome.boxes.size(), 1) << outcome.boxes.join(u'\n').toStdString();
    EXPECT_EQ(outcome.boxes[0], notSaved + u'\n' + target +
                                    QStringLiteral(" is a link that another user made in a folder others can write; it "
                                                   "was not followed and nothing was written."));
    EXPECT_TRUE(simulator_.Requests(kFileInfoCommand).empty()) << "refused before the controller was asked";
}

// The neighbour's link in a folder of its own that only it may write: refused all the same, and
// the box says the link stood in a folder that is not the user's.
TEST_F(ReadConfigurationNeighbourTest, ALinkInTheNeighboursOwnFolderIsRefusedAndNamed)
{
    const QString team = QDir(shared_).filePath(QStringLiteral("team"));
    ASSERT_TRUE(nobody_->MakeOwnFolder(team));
    const QString target = QDir(team).filePath(QStringLiteral("cfg.pelx"));
    ASSERT_TRUE(nobody_->MakeLink(mine_, target));

    const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(textOf(mine_), kMine.toStdString()) << "the file the link points to";
    ASSERT_EQ(outcome.boxes.size(), 1) << outcome.boxes.join(u'\n').toStdString();
    EXPECT_EQ(outcome.boxes[0],
              QStringLiteral("The configuration read cannot be saved; the file was left as it was: ") + target + u'\n' +
                  target +
                  QStringLiteral(" is a link that another user made in a folder that is not yours; it was not "
                                 "followed and nothing was written."));
    EXPECT_TRUE(simulator_.Requests(kFileInfoCommand).empty()) << "refused before the controller was asked";
}

// The neighbour plants its link under every name the read frees beside the chosen file, and the
// controller holds its answer to the first request until the neighbour has done so.
TEST_F(ReadConfigurationNeighbourTest, ANameFreedBesideTheChosenFileCannotBeTurnedIntoALink)
{
    const QString target = QDir(shared_).filePath(QStringLiteral("cfg.pelx"));
    LinkPlanter neighbour(*nobody_, shared_, mine_);
    ASSERT_TRUE(neighbour.Started());
    ASSERT_TRUE(neighbour.CatchUp()) << "the neighbour watches the folder";
    simulator_.FailCommand(kFileInfoCommand, pelsim::SimFault::Hold());
    std::thread controller([&] {
        if (simulator_.WaitForRequests(kFileInfoCommand, 1, NoticeableDelays::kHangGuard)) {
            EXPECT_TRUE(neighbour.CatchUp());
        }
        simulator_.ReleaseHeld();
    });

    const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);
    controller.join();
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes,
              QStringList{QStringLiteral("The controller's configuration was read into %1.").arg(target)});
    EXPECT_EQ(textOf(mine_), kMine.toStdString()) << "the user's file elsewhere";
    EXPECT_EQ(textOf(target), kOnController.toStdString());
    EXPECT_FALSE(QFileInfo(target).isSymLink());
}

TEST_F(ReadConfigurationNeighbourTest, APipeAtTheChosenNameIsRefusedAtOnce)
{
    const QString target = QDir(shared_).filePath(QStringLiteral("fifo.pelx"));
    const int folder = ::open(QFile::encodeName(shared_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_TRUE(nobody_->Run([folder] {
        return ::mkfifoat(folder, "fifo.pelx", 0666) == 0 && ::fchmodat(folder, "fifo.pelx", 0666, 0) == 0;
    }));
    ::close(folder);
    const PipeRescue rescue(QFile::encodeName(target).toStdString());

    const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);
    EXPECT_FALSE(rescue.Used()) << "the read waited in an open of the pipe";
    ExpectEndedCleanly(outcome);
    EXPECT_EQ(outcome.boxes,
              QStringList{target + QStringLiteral(" is not a regular file (a pipe, a device or a folder); "
                                                  "nothing was written.")});
    EXPECT_TRUE(simulator_.Requests(kFileInfoCommand).empty()) << "nothing was asked of the controller";
    EXPECT_TRUE(simulator_.Requests(kReadChunkCommand).empty());
    EXPECT_EQ(sharedEntries(), QStringList{QStringLiteral("fifo.pelx")}) << "no hidden file is left beside it";
    struct stat status {};
    EXPECT_TRUE(::lstat(QFile::encodeName(target).constData(), &status) == 0 && S_ISFIFO(status.st_mode))
        << "the pipe as it was";
}

} // namespace
