// A project on a disk mounted at a folder (a share, a stick) whose disk goes away: before Ctrl+S,
// while Ctrl+S waits in the read that compares the file, with its mount point removed too, and
// the batch save in place whose disk goes while it reads the project. The save writes into the
// folder the project was opened or saved in or nowhere: the bare mount point stays empty, and the
// box says the folder cannot be reached. A read that fails is said as what it is: whether someone
// else changed the file cannot be told, and the user chooses.
//
// Each case runs in a forked child with a mount namespace of its own (root only): the disk is a
// tmpfs, and the moment of the read is held with fanotify (FileReadGate).
#include "CMainFrame.h"

#include "CBatchSave.h"
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CTemplatePlacer.h"
#include "FileBytes.h"
#include "FileReadGate.h"
#include "MainFormIds.h"
#include "OwnMountNamespace.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = kModel;
        if (!frame.GetDeviceForm()->NewProject(choice))
            return QStringLiteral("no project");
        files.QueueAnswer(project_);
        frame.OnCommand(kCommandSaveProjectAs);
        if (frame.GetProjectPath() != project_)
            return QStringLiteral("not saved before the loss: ") + boxes.texts().join(u'|');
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
