// The unchanged test and Change CPU/Power Module with TMPDIR a folder where the neighbour (nobody)
// can rename the user's entries: a team folder 0777 that is not sticky, a sticky folder the
// neighbour owns, or a link to a folder of the user's that the neighbour re-points after the start
// to a folder of its own. The neighbour swaps every folder made there for a link to a folder of the
// user's (the canary), which the removal of a temporary folder then emptied. And with no private
// place at all, the two refuse: the project counts as changed, the modules stay. Each run is a
// forked child, as the private place is chosen once per run.

#include "ChildReport.h"
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "FileBytes.h"
#include "LanguagePack.h"
#include "ModuleChoice.h"
#include "NoticeableDelays.h"
#include "OtherAccount.h"
#include "PrivatePlace.h"
#include "PrivateTempFolder.h"
#include "QtTextPrinters.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kCpu15 = QStringLiteral("ulTEK 4100-CPU15-C-T");
const QString kCpu35 = QStringLiteral("ulTEK 4100-CPU35-C-T");
const QString kPower15 = QStringLiteral("ulTEK 4100-PK1-15W-T");
const QByteArray kKey = "the user's key\n";
constexpr const char* kChosenBefore = "the private place was chosen before the run";

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// What the run reports: the unchanged test's answer, whether the change went through, the boxes.
struct RunReport {
    bool ended = false;
    QString text;
};

class SharedTmpdirProjectTest : public testing::Test {
protected:
    void SetUp() override
    {
        nobody_ = OtherAccount::Nobody();
        if (!nobody_)
            GTEST_SKIP() << "no second account: the test needs root and the account nobody";
        ASSERT_TRUE(root_.isValid());
        canary_ = path(QStringLiteral("keep"));
        ASSERT_TRUE(QDir().mkpath(canary_ + QStringLiteral("/.ssh")));
        ASSERT_EQ(::chmod(encoded(canary_).constData(), 0700), 0);
        ASSERT_TRUE(WriteFileBytes(canary_ + QStringLiteral("/.ssh/id_test"), kKey));
        ASSERT_TRUE(WriteFileBytes(canary_ + QStringLiteral("/notes.txt"), "notes\n"));
    }

    QString path(const QString& name) const { return QDir(root_.path()).filePath(name); }

    QString teamFolder(const QString& name) const
    {
        const QString folder = path(name);
        EXPECT_EQ(::mkdir(encoded(folder).constData(), 0700), 0);
        EXPECT_EQ(::chmod(encoded(folder).constData(), 0777), 0);
        return folder;
    }

    // As the neighbour, in a child of its own: every folder made in the watched folder is renamed
    // away and a link to the canary put at its name.
    pid_t startNeighbour(const QString& watched) const
    {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        const int folder = ::open(encoded(watched).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (watch < 0 || folder < 0 || ::inotify_add_watch(watch, encoded(watched).constData(), IN_CREATE) < 0)
            return -1;
        const QByteArray canary = encoded(canary_);
        const pid_t child = nobody_->Start([&] {
            alignas(inotify_event) char events[4096];
            for (int stolen = 0;;) {
                const ssize_t length = ::read(watch, events, sizeof events);
                if (length <= 0)
                    return;
                for (ssize_t at = 0; at < length;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    char away[32];
                    std::snprintf(away, sizeof away, "stolen-%d", ++stolen);
                    if ((event->mask & IN_ISDIR) && event->len > 0 &&
                        ::renameat(folder, event->name, folder, away) == 0)
                        ::symlinkat(canary.constData(), folder, event->name);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
        });
        ::close(watch);
        ::close(folder);
        return child;
    }

    // The run in a child with TMPDIR and XDG_RUNTIME_DIR as given (none: kept); with hideTmp, /tmp
    // is the team folder too, in a mount namespace of the child's own. The report comes on a pipe.
    RunReport runInChild(const QString& tmpdir, const QString& runtime, bool hideTmp,
                         const std::function<void()>& afterStart = {}) const
    {
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0)
            return {};
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(report[0]);
            ::setenv("TMPDIR", encoded(tmpdir).constData(), 1);
            if (!runtime.isEmpty())
                ::setenv("XDG_RUNTIME_DIR", encoded(runtime).constData(), 1);
            if (hideTmp && !makeTmpATeamFolder())
                ::_exit(3);
            // A place chosen by an earlier test of this process came along with the fork.
            if (hideTmp && PrivatePlace::ForThisRun().IsValid()) {
                static_cast<void>(::write(report[1], kChosenBefore, std::strlen(kChosenBefore)));
                ::_exit(0);
            }
            const QByteArray text = runProject(afterStart).toUtf8();
            static_cast<void>(::write(report[1], text.constData(), static_cast<size_t>(text.size())));
            TestEnvironment::KeepUserFoldersAtExit();
            std::exit(0);
        }
        ::close(report[1]);
        RunReport result;
        const QByteArray text = ReadChildReport(report[0]);
        ::close(report[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        result.ended = !text.isEmpty();
        result.text = QString::fromUtf8(text);
        return result;
    }

    // In the child, in a mount namespace of its own: /tmp a folder 0777, not sticky, with the
    // folders the run reads reached as before: the test's home and the program's own files (the
    // templates), either of which may lie below /tmp (a checkout cloned there).
    static bool makeTmpATeamFolder()
    {
        QByteArrayList needed{encoded(TestEnvironment::HomeFolder()), encoded(ProgramDirectory())};
        // An outer folder bound first, so that it does not cover one inside it.
        std::sort(needed.begin(), needed.end(), [](const QByteArray& a, const QByteArray& b) { return a.size() < b.size(); });
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return false;
        // Opened in the new namespace, before /tmp is covered: the binds below take them from there.
        std::vector<std::pair<QByteArray, int>> kept;
        for (const QByteArray& folder : needed) {
            if (!folder.startsWith("/tmp/"))
                continue;
            const int opened = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (opened < 0)
                return false;
            kept.emplace_back(folder, opened);
        }
        if (::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=0777") != 0)
            return false;
        for (const auto& [folder, opened] : kept) {
            const QByteArray keptPath = "/proc/self/fd/" + QByteArray::number(opened);
            if (!QDir().mkpath(QFile::decodeName(folder)) ||
                ::mount(keptPath.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0)
                return false;
        }
        return true;
    }

    // In the child: a saved project, the unchanged test, a change of the CPU.
    QString runProject(const std::function<void()>& afterStart) const
    {
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService scoped{boxes};
        CMainFrame frame;
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Plant");
        choice.ModelName = kCpu15;
        choice.SlotCount = 9;
        choice.PowerModule = kPower15;
        const QString projectFile = path(QStringLiteral("plant-%1.pelx").arg(::getpid()));
        if (!frame.GetDeviceForm()->NewProject(choice) || !frame.GetDataCenter()->SaveProject(projectFile))
            return QStringLiteral("no project");
        // Opened, so that the window knows the bytes it read.
        frame.OnOpenCommandLineProject(projectFile);
        if (frame.GetProjectPath() != projectFile)
            return QStringLiteral("not opened: ") + boxes.texts().join(u'\n');
        if (afterStart)
            afterStart();
        const bool unchanged = frame.IsProjectUnchanged();
        ModuleChoice wanted;
        wanted.cpuModule = kCpu35;
        wanted.slotCount = 9;
        wanted.powerModule = kPower15;
        const bool changed = frame.ChangeModules(wanted);
        return QStringLiteral("unchanged %1, changed %2, CPU %3\n%4")
            .arg(unchanged)
            .arg(changed)
            .arg(frame.GetDataCenter()->GetSlotName(0), boxes.texts().join(u'\n'));
    }

    void expectCanaryWhole() const
    {
        EXPECT_EQ(ReadFileBytes(canary_ + QStringLiteral("/.ssh/id_test")), kKey);
        EXPECT_EQ(ReadFileBytes(canary_ + QStringLiteral("/notes.txt")), "notes\n");
        EXPECT_EQ(QDir(canary_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral(".ssh"), QStringLiteral("notes.txt")}));
    }

    std::optional<OtherAccount> nobody_;
    QTemporaryDir root_;
    QString canary_;
};

// The test and the change work as always, the canary stays whole and nothing is made in the
// neighbour's reach.
TEST_F(SharedTmpdirProjectTest, ANeighbourWhoCanRenameEntriesInTMPDIREmptiesNothing)
{
    const QString success = CMainFrame::kChangeModuleSucceeded.toString();
    const QString expected = QStringLiteral("unchanged 1, changed 1, CPU %1\n%2").arg(kCpu35, success);
    enum class Tmpdir { Team, NeighboursSticky, RepointedLink };
    const struct {
        const char* label;
        Tmpdir tmpdir;
    } cases[] = {
        {"a team folder 0777, not sticky", Tmpdir::Team},
        {"a sticky folder the neighbour owns", Tmpdir::NeighboursSticky},
        {"a link to the user's folder, re-pointed after the start", Tmpdir::RepointedLink},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString name = QStringLiteral("case-%1").arg(++index);
        QString tmpdir;
        QString watched;
        std::function<void()> afterStart;
        switch (c.tmpdir) {
        case Tmpdir::Team:
            tmpdir = watched = teamFolder(name);
            break;
        case Tmpdir::NeighboursSticky:
            tmpdir = watched = path(name);
            ASSERT_TRUE(nobody_->MakeStickyFolder(tmpdir, true));
            break;
        case Tmpdir::RepointedLink: {
            const QString team = teamFolder(name);
            const QString mine = path(name + QStringLiteral("-mine"));
            ASSERT_EQ(::mkdir(encoded(mine).constData(), 0700), 0);
            watched = team + QStringLiteral("/theirs");
            ASSERT_TRUE(nobody_->MakeOwnFolder(watched));
            ASSERT_EQ(::chmod(encoded(watched).constData(), 0777), 0);
            tmpdir = team + QStringLiteral("/link");
            ASSERT_TRUE(nobody_->MakeLink(mine, tmpdir));
            afterStart = [this, tmpdir, watched] {
                // The place is chosen at its first use, and the run's folder made in it.
                static_cast<void>(PrivateTempFolder());
                nobody_->Run([&] {
                    const QByteArray link = encoded(tmpdir);
                    return ::unlink(link.constData()) == 0 &&
                           ::symlink(encoded(watched).constData(), link.constData()) == 0;
                });
            };
            break;
        }
        }
        const pid_t neighbour = startNeighbour(watched);
        ASSERT_GT(neighbour, 0);
        const RunReport report = runInChild(tmpdir, QString(), false, afterStart);
        OtherAccount::Stop(neighbour);

        ASSERT_TRUE(report.ended);
        EXPECT_EQ(report.text, expected);
        expectCanaryWhole();
        EXPECT_TRUE(QDir(watched).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << QDir(watched).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(u' ').toStdString();
    }
}

// No folder where other accounts cannot rename entries: TMPDIR, XDG_RUNTIME_DIR and /tmp are all a
// team folder. The unchanged project counts as changed, so the question would be asked; the
// change is refused with why, and the CPU stays.
TEST_F(SharedTmpdirProjectTest, WithoutAPrivatePlaceTheProjectCountsAsChangedAndTheModulesStay)
{
    const QString team = teamFolder(QStringLiteral("team"));
    const RunReport report = runInChild(team, team, true);
    if (!report.ended)
        GTEST_SKIP() << "no mount namespace for a /tmp of the run's own";
    if (report.text == QLatin1String(kChosenBefore))
        GTEST_SKIP() << "run it alone (as ctest does): " << kChosenBefore;
    const QString refused = LanguagePack::String(CMainFrame::kStringNoPrivateCopy);
    EXPECT_TRUE(report.text.startsWith(QStringLiteral("unchanged 0, changed 0, CPU %1\n%2\n").arg(kCpu15, refused)))
        << report.text.toStdString();
    EXPECT_TRUE(report.text.contains(team)) << "the refused folder is named: " << report.text.toStdString();
    EXPECT_TRUE(report.text.endsWith(u'\n' + CMainFrame::kChangeModuleFailed.toString())) << report.text.toStdString();
    EXPECT_TRUE(QDir(team).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
