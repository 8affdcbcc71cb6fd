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
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
        ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
        files.QueueAnswer(project);
        frame.OnCommand(kCommandSaveProjectAs);
        ASSERT_EQ(frame.GetProjectPath(), project) << boxes.texts().join(u'|').toStdString() << share.Log().toStdString();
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
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Pump");
    choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
    ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
    files.QueueAnswer(project);
    frame.OnCommand(kCommandSaveProjectAs);
    ASSERT_EQ(frame.GetProjectPath(), project) << boxes.texts().join(u'|').toStdString();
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

INSTANTIATE_TEST_SUITE_P(Shares, ShareGoneLiveTest, testing::Values(Kind::Sftp, Kind::Smb), LiveShare::TestName);

} // namespace
