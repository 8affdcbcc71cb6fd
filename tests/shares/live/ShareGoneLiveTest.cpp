// A project on a live share (SFTP through sshfs, SMB through smbnetfs) whose server dies or whose
// mount goes away before Ctrl+S, or while Ctrl+S opens or reads the file to compare it: the file
// landed in the bare mount point, or a dead share was called "changed by someone else". Now the
// save writes into its folder on the share or nowhere: the last box says the folder cannot be
// reached, no box blames someone else, the mount point stays empty once the mount is gone, and
// the server keeps the old file with nothing beside it.
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CTemplatePlacer.h"
#include "FileBytes.h"
#include "FileReadGate.h"
#include "LiveShare.h"
#include "MainFormIds.h"
#include "NoticeableDelays.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Kind = LiveShare::Kind;

enum class Loss { MountGone, ServerKilledMountGone, ServerDiesDuringTheRead, ServerKilledAtTheOpen };

const struct LossCase {
    const char* label;
    Loss loss;
} kLosses[] = {
    {"the mount gone before Ctrl+S", Loss::MountGone},
    {"the server killed and the mount gone before Ctrl+S", Loss::ServerKilledMountGone},
    {"the server stopped, then killed with its mount gone, while Ctrl+S reads the file", Loss::ServerDiesDuringTheRead},
    {"the server killed while Ctrl+S opens the file, its client left mounted", Loss::ServerKilledAtTheOpen},
};

QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A new 2300 project saved by Save As at the path: where every case starts. Empty when it was
// saved there, else what the boxes and the share's log said.
std::string SaveNewProjectAs(CMainFrame& frame, RecordingFileDialogService& files,
                             const RecordingMessageBoxService& boxes, const LiveShare& share, const QString& path)
{
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Pump");
    choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
    if (!frame.GetDeviceForm()->NewProject(choice))
        return "the new project was not made";
    files.QueueAnswer(path);
    frame.OnCommand(kCommandSaveProjectAs);
    if (frame.GetProjectPath() == path)
        return {};
    return (boxes.texts().join(u'|') + share.Log()).toStdString();
}

class ShareGoneLiveTest : public testing::TestWithParam<Kind> {};

TEST_P(ShareGoneLiveTest, CtrlSWritesIntoTheSharesFolderOrNowhere)
{
    for (const LossCase& c : kLosses) {
        SCOPED_TRACE(c.label);
        LiveShare share(GetParam());
        if (!share.Start())
            GTEST_SKIP() << share.Missing().toStdString();
        const QString project = QDir(share.Folder()).filePath(QStringLiteral("pump.pelx"));
        const QString onServer = QDir(share.ServerFolder()).filePath(QStringLiteral("pump.pelx"));
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService scoped{boxes};
        RecordingFileDialogService files;
        CMainFrame frame;
        ASSERT_EQ(SaveNewProjectAs(frame, files, boxes, share, project), "");
        const QByteArray before = ReadFileBytes(project);
        ASSERT_FALSE(before.isEmpty());
        ASSERT_EQ(ReadFileBytes(onServer), before);

        std::unique_ptr<FileReadGate> gate;
        switch (c.loss) {
        case Loss::MountGone:
            share.Unmount();
            break;
        case Loss::ServerKilledMountGone:
            share.KillServer();
            share.Unmount();
            break;
        case Loss::ServerDiesDuringTheRead:
            gate = std::make_unique<FileReadGate>(project, FileReadGate::At::Read, [&share] {
                share.StopServer();
                share.KillServer();
                share.Unmount();
            }, false);
            break;
        case Loss::ServerKilledAtTheOpen:
            gate = std::make_unique<FileReadGate>(project, FileReadGate::At::Open, [&share] { share.KillServer(); },
                                                  false);
            break;
        }
        if (gate && !gate->IsReady())
            GTEST_SKIP() << "no fanotify permission events here";
        // Yes to a question, should one come: the save must still write nowhere else.
        boxes.QueueAnswer(IDYES);
        frame.GetDataCenter()->ProjectName = QStringLiteral("WINDOW-EDIT");
        frame.OnCommand(kCommandSaveProject);
        if (gate) {
            EXPECT_TRUE(gate->Struck());
        }
        gate.reset();
        share.Unmount();

        const QStringList texts = boxes.texts();
        ASSERT_FALSE(texts.isEmpty());
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains(QStringLiteral("by someone else since"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("is now another folder"))) << text.toStdString();
        }
        // Where the client still answers for the dead share from its cache, the save may get as
        // far as making its file, and the client's own error is said: its lost server, or EIO.
        const QString folder = QFileInfo(project).absolutePath();
        const QString failed = QStringLiteral("The project could not be saved to %1.\n").arg(project);
        QStringList reasons{failed + QStringLiteral("The folder %1 cannot be reached").arg(folder)};
        if (c.loss == Loss::ServerKilledAtTheOpen)
            reasons.append(failed + QStringLiteral("The disk could not be read or written (input/output error)"));
        EXPECT_TRUE(std::any_of(reasons.cbegin(), reasons.cend(),
                                [&texts](const QString& reason) { return texts.last().startsWith(reason); }))
            << texts.join(u'|').toStdString();
        EXPECT_EQ(namesIn(share.MountPoint()), QStringList{}) << "nothing was written at the bare mount point";
        EXPECT_EQ(ReadFileBytes(onServer), before);
        EXPECT_EQ(namesIn(share.ServerFolder()), QStringList{QStringLiteral("pump.pelx")});
        EXPECT_EQ(frame.GetProjectPath(), project);
    }
}

// A file a colleague removed on the server, where the client's cache may still show it as it was,
// is asked about as removed, never as changed; Cancel saves nothing. (A folder replaced on the
// server keeps its inode number on these clients, which number folders by their names: it is told
// only by what stands in it.)
TEST_P(ShareGoneLiveTest, AFileRemovedOnTheServerIsAskedAboutAsRemoved)
{
    LiveShare share(GetParam());
    if (!share.Start())
        GTEST_SKIP() << share.Missing().toStdString();
    const QString project = QDir(share.Folder()).filePath(QStringLiteral("pump.pelx"));
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
    ASSERT_EQ(SaveNewProjectAs(frame, files, boxes, share, project), "");
    // The client looks at the file, as the window's own reads do, so that its cache holds it.
    ASSERT_TRUE(QFileInfo::exists(project));
    ASSERT_TRUE(QFile::remove(QDir(share.ServerFolder()).filePath(QStringLiteral("pump.pelx"))));
    boxes.Clear();
    boxes.QueueAnswer(IDCANCEL);
    frame.GetDataCenter()->ProjectName = QStringLiteral("WINDOW-EDIT");
    frame.OnCommand(kCommandSaveProject);
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts()[0].section(u'\n', 0, 0),
              QStringLiteral("%1 was removed by someone else since it was opened or last saved here.").arg(project));
    EXPECT_EQ(namesIn(share.ServerFolder()), QStringList{});
}

// Lets a stopped server go on after a while any user would notice, so that a test whose window
// waits on it ends, and tells whether it had to.
class StoppedServerGuard {
public:
    static constexpr std::chrono::milliseconds kLimit{SanitizerSlowdown::Scaled(10000)};

    explicit StoppedServerGuard(LiveShare& share)
        : thread_([this, &share] {
              std::unique_lock lock(mutex_);
              if (!ended_.wait_for(lock, kLimit, [this] { return done_; })) {
                  released_ = true;
                  share.ContinueServer();
              }
          })
    {}
    ~StoppedServerGuard() { End(); }

    // True when the window had to be let go.
    bool End()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return released_;
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::atomic<bool> released_{false};
    std::thread thread_;
};

// A project opened from the share and left as it was: Open and Exit ask nothing and wait on
// nothing while the share's server has stopped answering. The program told an unchanged project
// by reading the share's file: on SFTP the window hung until the server answered again, on SMB it
// froze for the client's time-out, then asked to save an unmodified project.
TEST_P(ShareGoneLiveTest, OpenAndExitOfAnUnchangedProjectWaitOnNoStoppedServer)
{
    LiveShare share(GetParam());
    if (!share.Start())
        GTEST_SKIP() << share.Missing().toStdString();
    const QString project = QDir(share.Folder()).filePath(QStringLiteral("pump.pelx"));
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
    ASSERT_EQ(SaveNewProjectAs(frame, files, boxes, share, project), "");
    frame.OnOpenCommandLineProject(project);
    ASSERT_EQ(frame.GetProjectPath(), project) << boxes.texts().join(u'|').toStdString();
    boxes.Clear();

    share.StopServer();
    bool accepted = false;
    {
        StoppedServerGuard guard(share);
        files.QueueAnswer(QString()); // the open dialog cancelled: the project stays
        frame.OnCommand(kCommandOpenProject);
        QCloseEvent exit;
        QApplication::sendEvent(&frame, &exit);
        accepted = exit.isAccepted();
        EXPECT_FALSE(guard.End()) << "the window waited on the stopped server";
    }
    share.ContinueServer();
    EXPECT_TRUE(accepted);
    EXPECT_EQ(boxes.texts(), QStringList{});
}

// The share gone, a copy with the same bytes put under its bare mount point (as while the share was
// away, then mounted over): Ctrl+S, Save As and the exports into the project's folder say that it
// cannot be reached, and leave the copy and the bare mount point as they were.
TEST_P(ShareGoneLiveTest, NothingLandsUnderTheBareMountPoint)
{
    LiveShare share(GetParam());
    if (!share.Start())
        GTEST_SKIP() << share.Missing().toStdString();
    const QString folder = share.Folder();
    const QString project = QDir(folder).filePath(QStringLiteral("pump.pelx"));
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
    ASSERT_EQ(SaveNewProjectAs(frame, files, boxes, share, project), "");
    const QByteArray before = ReadFileBytes(project);
    share.Unmount();
    ASSERT_FALSE(share.Mounted());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(WriteFileBytes(project, before));
    const QStringList bare = namesIn(share.MountPoint());
    frame.GetDataCenter()->ProjectName = QStringLiteral("WINDOW-EDIT");

    const QString refused =
        QStringLiteral("The folder %1 cannot be reached: its name now leads to another disk (the share or disk it was "
                       "on is gone, or another is mounted there). Nothing was written, there or elsewhere; save "
                       "again once it is back, or save elsewhere.")
            .arg(folder);
    const QString saveFailed = QStringLiteral("The project could not be saved to %1.\n");
    const struct {
        const char* label;
        std::function<void()> act;
        QString box;
    } acts[] = {
        {"Ctrl+S", [&] { frame.OnCommand(kCommandSaveProject); }, saveFailed.arg(project)},
        {"Save As a new name",
         [&] {
             files.QueueAnswer(QDir(folder).filePath(QStringLiteral("pump9.pelx")));
             frame.OnCommand(kCommandSaveProjectAs);
         },
         saveFailed.arg(QDir(folder).filePath(QStringLiteral("pump9.pelx")))},
        {"Export Tag Defines",
         [&] {
             files.QueueAnswer(QDir(folder).filePath(QStringLiteral("tags.h")));
             frame.OnCommand(kCommandExportTagDefines);
         },
         QStringLiteral("The tag defines could not be exported to %1.\n").arg(QDir(folder).filePath(QStringLiteral("tags.h")))},
        {"the workbench export",
         [&] {
             files.QueueAnswer(folder);
             frame.OnCommand(kCommandExportISaGRAF);
         },
         QStringLiteral("The workbench project could not be copied into %1.\n").arg(folder)},
    };
    for (const auto& act : acts) {
        SCOPED_TRACE(act.label);
        boxes.Clear();
        act.act();
        EXPECT_EQ(boxes.texts(), QStringList{act.box + refused});
        EXPECT_EQ(ReadFileBytes(project), before);
        EXPECT_EQ(namesIn(share.MountPoint()), bare);
        EXPECT_EQ(namesIn(folder), QStringList{QStringLiteral("pump.pelx")});
        EXPECT_EQ(frame.GetProjectPath(), project);
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, ShareGoneLiveTest, testing::Values(Kind::Sftp, Kind::Smb), LiveShare::TestName);

} // namespace
