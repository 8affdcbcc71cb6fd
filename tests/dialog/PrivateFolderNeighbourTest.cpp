// The program's private folder with TMPDIR a folder where the neighbour (nobody) can rename the
// user's entries: a team folder 0777 that is not sticky, or a sticky folder the neighbour owns.
// The neighbour renames the private folder away the moment it is there and puts a link to the
// user's projects at its name, or a folder of its own in which it then swaps the work folder of
// an operation for such a link. Each run is a forked child of its own, as the place of the
// private folders is chosen once per run; its exit removes the run's folder.

#include "PrivateCopy.h"
#include "PrivateFolder.h"
#include "PrivateTempFolder.h"

#include "ChildReport.h"
#include "FileBytes.h"
#include "OtherAccount.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* kRunFolderPrefix = "pelandrix-device-";
constexpr const char* kStolenName = "stolen";

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// The first name in the open folder that starts with prefix; empty when none does.
QByteArray firstNameStartingWith(int folder, const char* prefix)
{
    for (const QByteArray& name : PrivateFolder::Names(folder).value_or(QByteArrayList())) {
        if (name.startsWith(prefix))
            return name;
    }
    return {};
}

class PrivateFolderNeighbourTest : public testing::Test {
protected:
    void SetUp() override
    {
        nobody_ = OtherAccount::Nobody();
        if (!nobody_)
            GTEST_SKIP() << "no second account: the test needs root and the account nobody";
        ASSERT_TRUE(root_.isValid());
        projects_ = path(QStringLiteral("projects"));
        ASSERT_TRUE(QDir().mkpath(projects_ + QStringLiteral("/site1")));
        ASSERT_EQ(::chmod(encoded(projects_).constData(), 0700), 0);
        ASSERT_TRUE(WriteFileBytes(projects_ + QStringLiteral("/readme.txt"), "read me\n"));
        ASSERT_TRUE(WriteFileBytes(projects_ + QStringLiteral("/site1/plant.pelx"), "<Project/>\n"));
    }

    QString path(const QString& name) const { return QDir(root_.path()).filePath(name); }

    // As the neighbour, in the open folder: the entry at name renamed away, and at its name a link
    // to the user's projects, or a folder 0777 of the neighbour's own. False when nothing was there.
    bool swap(int folder, const QByteArray& name, bool ownFolder) const
    {
        const QByteArray target = encoded(projects_);
        return nobody_->Run([&] {
            return ::renameat(folder, name.constData(), folder, kStolenName) == 0 &&
                   (ownFolder ? ::mkdirat(folder, name.constData(), 0777) == 0 &&
                                    ::fchmodat(folder, name.constData(), 0777, 0) == 0
                              : ::symlinkat(target.constData(), folder, name.constData()) == 0);
        });
    }

    // The run: the private folder, the swap, an operation's work folder with a copy in it, and the
    // exit. The neighbour's swaps are made where the program's folders appear in the team folder.
    void runInChild(const QString& team, bool swapWorkFolder) const
    {
        const pid_t child = ::fork();
        if (child != 0) {
            ASSERT_GT(child, 0);
            // An exit held up in a handler of the threads the fork left behind is ended.
            if (!AwaitChildExit(child))
                ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return;
        }
        ::setenv("TMPDIR", encoded(team).constData(), 1);
        const int teamFolder = ::open(encoded(team).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        static_cast<void>(PrivateTempFolder());
        const QByteArray runName = firstNameStartingWith(teamFolder, kRunFolderPrefix);
        if (!runName.isEmpty())
            swap(teamFolder, runName, swapWorkFolder);
        if (swapWorkFolder) {
            QString error;
            auto work = MakePrivateWorkFolder("upload-XXXXXX", error);
            if (work && WriteFileBytes(work->filePath(QStringLiteral("upload")), "the user's copy\n")) {
                const int neighbours = ::openat(teamFolder, runName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                const QByteArray workName = encoded(QFileInfo(work->path()).fileName());
                if (!runName.isEmpty() && neighbours >= 0 && work->path().startsWith(team))
                    swap(neighbours, workName, false);
            }
            work.reset(); // the end of the operation
        }
        TestEnvironment::KeepUserFoldersAtExit();
        std::exit(0); // the run's folder goes at exit
    }

    std::optional<OtherAccount> nobody_;
    QTemporaryDir root_;
    QString projects_;
};

// The user's files in a folder the neighbour cannot even list were erased through a link the
// neighbour put at the private folder's name, or at a work folder's inside a folder of its own;
// what an operation wrote landed in the neighbour's folder. The private folders are made elsewhere
// now, nothing of the user's reaches the team folder, and the projects are whole.
TEST_F(PrivateFolderNeighbourTest, ANeighbourWhoCanRenameEntriesInTMPDIRGetsNothingAndErasesNothing)
{
    const struct {
        const char* label;
        bool stickyOfTheNeighbour; // else 0777 and not sticky, the user's
        bool swapWorkFolder;       // else the run's folder is swapped for a link
    } cases[] = {
        {"team folder; the run's folder swapped for a link", false, false},
        {"team folder; the neighbour's folder, then a work folder swapped for a link", false, true},
        {"the neighbour's sticky folder; the run's folder swapped for a link", true, false},
        {"the neighbour's sticky folder; its own folder, then a work folder swapped for a link", true, true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString team = path(QStringLiteral("team-%1").arg(index++));
        if (c.stickyOfTheNeighbour) {
            ASSERT_TRUE(nobody_->MakeStickyFolder(team, true));
        } else {
            ASSERT_EQ(::mkdir(encoded(team).constData(), 0700), 0);
            ASSERT_EQ(::chmod(encoded(team).constData(), 0777), 0);
        }

        runInChild(team, c.swapWorkFolder);

        EXPECT_EQ(ReadFileBytes(projects_ + QStringLiteral("/readme.txt")), "read me\n");
        EXPECT_EQ(ReadFileBytes(projects_ + QStringLiteral("/site1/plant.pelx")), "<Project/>\n");
        EXPECT_FALSE(QFileInfo::exists(projects_ + QStringLiteral("/upload"))) << "written through the link";
        EXPECT_TRUE(QDir(team).isEmpty()) << "a private folder was made in the team folder";
    }
}

} // namespace
