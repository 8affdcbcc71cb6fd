// A project on a disk mounted at a folder (a share, a stick) whose disk goes away: before Ctrl+S,
// while Ctrl+S waits in the read that compares the file, with its mount point removed too, and
// the batch save in place whose disk goes while it reads the project. The save writes into the
// folder the project was opened or saved in or nowhere: the bare mount point stays empty, and the
// box says the folder cannot be reached. A read that fails is said as what it is: whether someone
// else changed the file cannot be told, and the user chooses. A bare mount point is never the
// project's folder, whatever it holds: a copy with the same bytes put there is left untouched by
// Ctrl+S, Save As, the closing question's save, the exports and the batch save, while a disk
// mounted there again with those bytes is saved over.
//
// Each case runs in a forked child with a mount namespace of its own (root only): the disk is a
// tmpfs, and the moment of the read is held with fanotify (FileReadGate).
#include "CMainFrame.h"

#include "CBatchSave.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CTemplatePlacer.h"
#include "FileBytes.h"
#include "ConfigFiles.h"
#include "FileReadGate.h"
#include "IniFile.h"
#include "MainFormIds.h"
#include "OwnMountNamespace.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kSeparator = "\n====\n";
const QString kModel = QStringLiteral("ulTEK 2300-C-T");

constexpr const char* kSaveFailed = "The project could not be saved to %1.\n";
constexpr const char* kOnAnotherDisk =
    "The folder %2 cannot be reached: its name now leads to another disk (the share or disk it was on is gone, or "
    "another is mounted there). Nothing was written, there or elsewhere; save again once it is back, or save "
    "elsewhere.";
constexpr const char* kTagDefinesFailed = "The tag defines could not be exported to %1.\n";
constexpr const char* kWorkbenchFailed = "The workbench project could not be copied into %1.\n";
constexpr const char* kCannotTell =
    "Whether someone else changed %1 since it was opened or last saved here cannot be told: the file cannot be read "
    "(Operation not permitted).\n"
    "Yes: save the project there anyway; what is there now is lost.\n"
    "No: save the project under another name.\n"
    "Cancel: do not save now.";

enum class Loss {
    UnmountedBefore,
    UnmountedDuringTheRead,
    MountPointRemoved,
    OpenRefused,
    ReadRefused,
};

struct LossCase {
    const char* label;
    Loss loss;
    // The boxes, %1 the project's path, %2 its folder.
    QString boxes;
    // The share still mounted at its mount point afterwards.
    bool shareKept;
};

// The share's names, read through the descriptor of its root taken while it was mounted.
QString namesIn(int folder)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QDir dir(QStringLiteral("/proc/self/fd/%1").arg(listed));
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    ::close(listed);
    return names.join(u' ');
}

QByteArray bytesAt(int folder, const char* name)
{
    const int opened = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
    QFile file;
    if (opened < 0 || !file.open(opened, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return {};
    return file.readAll();
}

// What stands at the mount point now: its names, or that there is none.
QString mountPointNow(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        return QStringLiteral("no mount point");
    return QStringLiteral("mount point: [%1]")
        .arg(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(u' '));
}

class ShareGoneSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        share_ = QDir(root_.path()).filePath(QStringLiteral("share"));
        project_ = QDir(share_).filePath(QStringLiteral("pump.pelx"));
    }

    // In the child: the share mounted, its root held, the old project there.
    bool mountShare()
    {
        if (!QDir().mkpath(share_) || !MountTmpfs(share_))
            return false;
        shareRoot_ = ::open(QFile::encodeName(share_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return shareRoot_ >= 0;
    }

    // In the child: what the window showed, what the share and the mount point hold.
    QString report(const RecordingMessageBoxService& boxes, const QByteArray& before) const
    {
        const QString kept = bytesAt(shareRoot_, "pump.pelx") == before ? QStringLiteral("old file kept")
                                                                       : QStringLiteral("old file lost");
        return boxes.texts().join(u'|') + QLatin1String(kSeparator) + kept + QStringLiteral(", share: [") +
               namesIn(shareRoot_) + QStringLiteral("], ") + mountPointNow(share_);
    }

    // In the child: the disk lost (or the read refused) as the case says, at its moment in Ctrl+S.
    QString saveThroughLoss(const LossCase& c)
    {
        if (!mountShare())
            return kNoMountNamespace;
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService scoped{boxes};
        RecordingFileDialogService files;
        CMainFrame frame;
        if (const QString failed = saveNewProjectOnShare(frame, files, boxes); !failed.isEmpty())
            return QStringLiteral("before the loss: ") + failed;
        const QByteArray before = ReadFileBytes(project_);
        const bool refusing = c.loss == Loss::OpenRefused || c.loss == Loss::ReadRefused;
        const auto unmount = [this] { UnmountGone(share_); };
        std::unique_ptr<FileReadGate> gate;
        switch (c.loss) {
        case Loss::UnmountedBefore:
            UnmountGone(share_);
            break;
        case Loss::MountPointRemoved:
            if (!UnmountGone(share_) || !QDir().rmdir(share_))
                return QStringLiteral("mount point not removed");
            break;
        case Loss::UnmountedDuringTheRead:
            gate = std::make_unique<FileReadGate>(project_, FileReadGate::At::Read, unmount, false);
            break;
        case Loss::OpenRefused:
            gate = std::make_unique<FileReadGate>(project_, FileReadGate::At::Open, [] {}, true);
            break;
        case Loss::ReadRefused:
            gate = std::make_unique<FileReadGate>(project_, FileReadGate::At::Read, [] {}, true);
            break;
        }
        if (gate && !gate->IsReady())
            return kNoMountNamespace;
        if (refusing)
            boxes.QueueAnswer(IDCANCEL);
        frame.GetDataCenter()->ProjectName = QStringLiteral("WINDOW-EDIT");
        frame.OnCommand(kCommandSaveProject);
        if (gate && !gate->Struck())
            return QStringLiteral("the read was never held");
        gate.reset();
        if (frame.GetProjectPath() != project_)
            return QStringLiteral("the window left its file: ") + frame.GetProjectPath();
        return report(boxes, before);
    }

    // In the child: a new project saved by Save As onto the share; empty when it was.
    QString saveNewProjectOnShare(CMainFrame& frame, RecordingFileDialogService& files,
                                  const RecordingMessageBoxService& boxes) const
    {
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = kModel;
        if (!frame.GetDeviceForm()->NewProject(choice))
            return QStringLiteral("no project");
        files.QueueAnswer(project_);
        frame.OnCommand(kCommandSaveProjectAs);
        if (frame.GetProjectPath() != project_)
            return QStringLiteral("not saved on the share: ") + boxes.texts().join(u'|');
        return {};
    }

    QString expected(const LossCase& c) const
    {
        const QString mountPoint = c.loss == Loss::MountPointRemoved ? QStringLiteral("no mount point")
                                   : c.shareKept                     ? QStringLiteral("mount point: [pump.pelx]")
                                                                     : QStringLiteral("mount point: []");
        return c.boxes.arg(project_, share_) + QLatin1String(kSeparator) +
               QStringLiteral("old file kept, share: [pump.pelx], ") + mountPoint;
    }

    QTemporaryDir root_;
    QString share_;
    QString project_;
    int shareRoot_ = -1;
};

TEST_F(ShareGoneSaveTest, CtrlSWritesIntoItsFolderOrNowhereAndSaysWhy)
{
    const QString failed = QString::fromLatin1(kSaveFailed);
    const LossCase cases[] = {
        {"the disk gone before Ctrl+S", Loss::UnmountedBefore, failed + QString::fromLatin1(kOnAnotherDisk), false},
        {"the disk gone while Ctrl+S reads the file", Loss::UnmountedDuringTheRead,
         failed + QString::fromLatin1(kOnAnotherDisk), false},
        {"the disk gone and its mount point removed", Loss::MountPointRemoved,
         failed + QStringLiteral("The folder %2 cannot be reached (No such file or directory). Nothing was written, "
                                 "there or elsewhere; save again once it is back, or save elsewhere."),
         false},
        {"the file's open refused", Loss::OpenRefused, QString::fromLatin1(kCannotTell), true},
        {"the file's read refused", Loss::ReadRefused, QString::fromLatin1(kCannotTell), true},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString report = RunInOwnMountNamespace([&] { return saveThroughLoss(c); });
        if (report == kNoMountNamespace)
            GTEST_SKIP() << report.toStdString();
        EXPECT_EQ(report, expected(c));
    }
}

// The batch save in place reads the project, its disk goes meanwhile, and the save finds the bare
// mount point: nothing is written there, and the message says why.
TEST_F(ShareGoneSaveTest, TheBatchSaveInPlaceWritesNothingWhenItsDiskGoesWhileItReads)
{
    const QString said = RunInOwnMountNamespace([this] {
        if (!mountShare())
            return kNoMountNamespace;
        {
            CDataCenter model;
            CTemplatePlacer placer(model);
            NewProjectChoice choice;
            choice.ProjectName = QStringLiteral("Pump");
            choice.ModelName = kModel;
            if (!placer.BuildNewProject(choice) || !model.SaveProject(project_))
                return QStringLiteral("no project");
        }
        const QByteArray before = ReadFileBytes(project_);
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService scoped{boxes};
        FileReadGate gate(project_, FileReadGate::At::Read, [this] { UnmountGone(share_); }, false);
        if (!gate.IsReady())
            return kNoMountNamespace;
        const bool saved = CBatchSave(QDir(root_.path()).filePath(QStringLiteral("Profile.ini")))
                               .Run({QStringLiteral("-S"), project_});
        if (saved || !gate.Struck())
            return QStringLiteral("saved, or the read was never held");
        return report(boxes, before);
    });
    if (said == kNoMountNamespace)
        GTEST_SKIP() << said.toStdString();
    EXPECT_EQ(said, (QString::fromLatin1(kSaveFailed) + QString::fromLatin1(kOnAnotherDisk)).arg(project_, share_) +
                          QLatin1String(kSeparator) + QStringLiteral("old file kept, share: [pump.pelx], mount point: []"));
}

} // namespace

namespace {

// One act of the user's after the share went away, and the boxes it shows.
struct BareAct {
    const char* label;
    std::function<void(CMainFrame&, RecordingFileDialogService&, RecordingMessageBoxService&, const QString& folder)>
        run;
    QString boxes;
};

QString latestProject()
{
    return GetPrivateProfileString(QStringLiteral("Preference"), QStringLiteral("LatestProject"), QString(),
                                   GetProfilePath());
}

class BareMountPointTest : public ShareGoneSaveTest {
protected:
    // In the child: the project saved on the share, the share gone, a copy with the same bytes put
    // under the bare mount point (as while the share was away, then mounted over), the project
    // edited, and the act.
    QString actAfterTheShareWent(const BareAct& act, bool mountedAgain)
    {
        if (!mountShare())
            return kNoMountNamespace;
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService scoped{boxes};
        RecordingFileDialogService files;
        CMainFrame frame;
        if (const QString failed = saveNewProjectOnShare(frame, files, boxes); !failed.isEmpty())
            return failed;
        if (latestProject() != project_)
            return QStringLiteral("not remembered as the latest project: ") + latestProject();
        const QByteArray before = ReadFileBytes(project_);
        if (!UnmountGone(share_) || (mountedAgain && !MountTmpfs(share_)) || !WriteFileBytes(project_, before))
            return QStringLiteral("no copy under the bare mount point");
        frame.GetDataCenter()->ProjectName = QStringLiteral("WINDOW-EDIT");
        boxes.Clear();
        act.run(frame, files, boxes, share_);
        const QByteArray after = ReadFileBytes(project_);
        return boxes.texts().join(u'|') + QLatin1String(kSeparator) +
               QStringLiteral("window: %1 %2, latest: %3, ").arg(frame.windowTitle(), frame.GetProjectPath(),
                                                                  latestProject()) +
               mountPointNow(share_) +
               (after == before                 ? QStringLiteral(", the copy untouched")
                : after.contains("WINDOW-EDIT") ? QStringLiteral(", the edit saved there")
                                                : QStringLiteral(", other bytes there"));
    }
};

const QString kPump9 = QStringLiteral("pump9.pelx");

// Save As, the exports, the batch save and the closing question, into the folder whose share went
// away: each says the folder cannot be reached, writes nothing under the bare mount point, and the
// window keeps its file, title and latest project. Ctrl+S over a copy with the same bytes there too:
// the rule that saves over a disk plugged in again with the same bytes cannot tell it.
TEST_F(BareMountPointTest, NothingIsWrittenUnderTheBareMountPointOfAShareGone)
{
    const QString refused = QString::fromLatin1(kOnAnotherDisk).arg(share_);
    const QString failed = QString::fromLatin1(kSaveFailed);
    const QString pump9 = QDir(share_).filePath(kPump9);
    const QString tags = QDir(share_).filePath(QStringLiteral("tags.h"));
    const auto batch = [this](const QString& output) {
        return [this, output](CMainFrame&, RecordingFileDialogService&, RecordingMessageBoxService&,
                              const QString& folder) {
            const QString local = QDir(root_.path()).filePath(QStringLiteral("local.pelx"));
            CBatchSave save(GetProfilePath());
            const bool saved = WriteFileBytes(local, ReadFileBytes(project_)) &&
                               save.Run({QStringLiteral("-S"), local, QDir(folder).filePath(output)});
            EXPECT_FALSE(saved);
            EXPECT_EQ(save.ExitCode(), CBatchSave::kExitFailed);
        };
    };
    const BareAct acts[] = {
        {"Ctrl+S", [](CMainFrame& frame, auto&, auto&, const QString&) { frame.OnCommand(kCommandSaveProject); },
         failed.arg(project_) + refused},
        {"Save As onto its own name",
         [this](CMainFrame& frame, RecordingFileDialogService& files, auto&, const QString&) {
             files.QueueAnswer(project_);
             frame.OnCommand(kCommandSaveProjectAs);
         },
         failed.arg(project_) + refused},
        {"Save As a new name in its folder",
         [](CMainFrame& frame, RecordingFileDialogService& files, auto&, const QString& folder) {
             files.QueueAnswer(QDir(folder).filePath(kPump9));
             frame.OnCommand(kCommandSaveProjectAs);
         },
         failed.arg(pump9) + refused},
        {"the closing question answered Yes",
         [](CMainFrame& frame, auto&, RecordingMessageBoxService& boxes, const QString&) {
             boxes.QueueAnswer(IDYES);
             QCloseEvent event;
             QApplication::sendEvent(&frame, &event);
             EXPECT_FALSE(event.isAccepted());
         },
         QStringLiteral("The project has changes. Save them?|") + failed.arg(project_) + refused},
        {"Export Tag Defines",
         [](CMainFrame& frame, RecordingFileDialogService& files, auto&, const QString& folder) {
             files.QueueAnswer(QDir(folder).filePath(QStringLiteral("tags.h")));
             frame.OnCommand(kCommandExportTagDefines);
         },
         QString::fromLatin1(kTagDefinesFailed).arg(tags) + refused},
        {"the workbench export",
         [](CMainFrame& frame, RecordingFileDialogService& files, auto&, const QString& folder) {
             files.QueueAnswer(folder);
             frame.OnCommand(kCommandExportISaGRAF);
         },
         QString::fromLatin1(kWorkbenchFailed).arg(share_) + refused},
        {"the batch save of a local project onto its name", batch(QStringLiteral("pump.pelx")),
         failed.arg(project_) + refused},
        {"the batch save of a local project to a new name", batch(kPump9), failed.arg(pump9) + refused},
    };
    for (const BareAct& act : acts) {
        SCOPED_TRACE(act.label);
        const QString report = RunInOwnMountNamespace([&] { return actAfterTheShareWent(act, false); });
        if (report == kNoMountNamespace)
            GTEST_SKIP() << report.toStdString();
        EXPECT_EQ(report, act.boxes + QLatin1String(kSeparator) +
                              QStringLiteral("window: Pelandrix - [pump.pelx] %1, latest: %1, ").arg(project_) +
                              QStringLiteral("mount point: [pump.pelx], the copy untouched"));
    }
}

// A disk mounted at the folder again, holding the file with the bytes the window left (a stick
// plugged in again), is the disk the file was on: Ctrl+S saves over it without a word.
TEST_F(BareMountPointTest, ADiskMountedThereAgainWithTheSameBytesIsSavedOver)
{
    const BareAct ctrlS{"Ctrl+S",
                        [](CMainFrame& frame, auto&, auto&, const QString&) { frame.OnCommand(kCommandSaveProject); },
                        QString()};
    const QString report = RunInOwnMountNamespace([&] { return actAfterTheShareWent(ctrlS, true); });
    if (report == kNoMountNamespace)
        GTEST_SKIP() << report.toStdString();
    EXPECT_EQ(report, QLatin1String(kSeparator) +
                          QStringLiteral("window: Pelandrix - [pump.pelx] %1, latest: %1, ").arg(project_) +
                          QStringLiteral("mount point: [pump.pelx], the edit saved there"));
}

} // namespace
