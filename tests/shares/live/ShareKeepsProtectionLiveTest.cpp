// A project on a share whose file on the server is its owner's alone, names a colleague in its
// access list and holds an extended attribute. A save renamed a new file over it, which the server
// made in its own way (SMB's create mask 0744, rclone's 0644) without the list or the attribute,
// and said nothing. Now the batch save and Ctrl+S keep all three, checked on the server's side, on
// every share kind and on tmpfs.
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "FileAccessLists.h"
#include "FileBytes.h"
#include "LiveShare.h"
#include "MainFormIds.h"
#include "NoticeableDelays.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace {

using Kind = LiveShare::Kind;

constexpr int kRunLimitMs = 120000;
constexpr const char* kAttribute = "user.k";
// The owner alone may write, daemon may read through the list: the mode shows the mask, 0640.
constexpr const char* kList = "user::rw-,user:daemon:r--,group::---,mask::r--,other::---";
constexpr mode_t kShownMode = 0640;
constexpr long kTmpfsType = 0x01021994;
const QString kTmpfsParent = QStringLiteral("/dev/shm");

// A live share of each kind, or a folder on tmpfs (no server: the folder is its own server side).
struct Disk {
    std::optional<Kind> share;
    const char* label;
};

std::string diskName(const testing::TestParamInfo<Disk>& info)
{
    return info.param.share ? LiveShare::TestLabel(*info.param.share) : std::string("Tmpfs");
}

mode_t modeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

class ShareKeepsProtectionLiveTest : public testing::TestWithParam<Disk> {
protected:
    void SetUp() override
    {
        if (!::getpwnam("daemon"))
            GTEST_SKIP() << "the list names the account daemon";
        if (GetParam().share) {
            share_ = std::make_unique<LiveShare>(*GetParam().share);
            if (!share_->Start())
                GTEST_SKIP() << share_->Missing().toStdString();
            folder_ = share_->Folder();
            serverFolder_ = share_->ServerFolder();
            return;
        }
        struct statfs system {};
        if (::statfs(QFile::encodeName(kTmpfsParent).constData(), &system) != 0 || long(system.f_type) != kTmpfsType)
            GTEST_SKIP() << "no tmpfs at " << kTmpfsParent.toStdString();
        tmpfs_ = std::make_unique<QTemporaryDir>(kTmpfsParent + QStringLiteral("/keeps-XXXXXX"));
        ASSERT_TRUE(tmpfs_->isValid());
        folder_ = serverFolder_ = tmpfs_->path();
    }

    QString onShare(const QString& name) const { return QDir(folder_).filePath(name); }
    QString onServer(const QString& name) const { return QDir(serverFolder_).filePath(name); }
    QString log() const { return share_ ? share_->Log() : QString(); }

    // What the server holds at the name once the client has sent it (a full cache sends a while
    // after the file was closed).
    bool serverHolds(const QString& name, const QByteArray& expected) const
    {
        return NoticeableDelays::WaitUntil([&] { return ReadFileBytes(onServer(name)) == expected; });
    }

    void ExpectProtectionKept(const QString& name) const
    {
        const QString path = onServer(name);
        EXPECT_EQ(modeOf(path), kShownMode) << log().toStdString();
        EXPECT_EQ(accessListOf(path), QString::fromLatin1(kList));
        EXPECT_EQ(attributeOf(path, kAttribute), QByteArray("v"));
    }

    void ExpectNothingBeside() const
    {
        EXPECT_EQ(QDir(serverFolder_).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{});
    }

    std::unique_ptr<LiveShare> share_;
    std::unique_ptr<QTemporaryDir> tmpfs_;
    QString folder_;
    QString serverFolder_;
    QTemporaryDir local_;
};

TEST_P(ShareKeepsProtectionLiveTest, TheBatchSaveAndCtrlSKeepModeListAndAttributeOnTheServer)
{
    const QString name = QStringLiteral("pump.pelx");
    const QByteArray sample = ReadFileBytes(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
    ASSERT_FALSE(sample.isEmpty());
    ASSERT_TRUE(WriteFileBytes(onServer(name), sample));
    ASSERT_EQ(::chmod(QFile::encodeName(onServer(name)).constData(), 0600), 0);
    if (!setAccessList(onServer(name), ACL_TYPE_ACCESS, kList) || !setAttribute(onServer(name), kAttribute, "v"))
        GTEST_SKIP() << "the server's folder takes no access list or attribute: " << std::strerror(errno);
    ASSERT_EQ(modeOf(onServer(name)), kShownMode);

    // The batch save in place: what it writes on the local disk, exit code 0, nothing said.
    const QString local = QDir(local_.path()).filePath(name);
    ASSERT_TRUE(WriteFileBytes(local, sample));
    const QString program = QDir(QStringLiteral(PELANDRIX_RUNTIME_DIR)).filePath(QStringLiteral("pelandrix"));
    for (const QString& path : {local, onShare(name)}) {
        QProcess run;
        run.start(program, {QStringLiteral("-S"), path});
        ASSERT_TRUE(run.waitForFinished(kRunLimitMs));
        const QByteArray said = run.readAllStandardError();
        EXPECT_EQ(run.exitCode(), 0) << said.toStdString() << log().toStdString();
        EXPECT_FALSE(said.contains("Pelandrix: ")) << said.toStdString();
    }
    EXPECT_TRUE(serverHolds(name, ReadFileBytes(local))) << log().toStdString();
    ExpectProtectionKept(name);

    // Ctrl+S in the window over the project opened from the share, edited.
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
    files.QueueAnswer(onShare(name));
    frame.OnCommand(kCommandOpenProject);
    ASSERT_EQ(frame.GetProjectPath(), onShare(name)) << boxes.texts().join(u'|').toStdString();
    CDataCenter& model = *frame.GetDataCenter();
    model.ProjectName = QStringLiteral("Pump, edited");
    frame.OnCommand(kCommandSaveProject);
    EXPECT_EQ(boxes.texts(), QStringList{});
    ASSERT_TRUE(model.SaveProject(local));
    EXPECT_TRUE(serverHolds(name, ReadFileBytes(local))) << log().toStdString();
    ExpectProtectionKept(name);
    ExpectNothingBeside();
}

INSTANTIATE_TEST_SUITE_P(Disks, ShareKeepsProtectionLiveTest,
                         testing::Values(Disk{Kind::Smb, "SMB"}, Disk{Kind::Sftp, "SFTP"},
                                         Disk{Kind::RcloneWebDav, "rclone, cache off"},
                                         Disk{Kind::RcloneFullCache, "rclone, full cache"}, Disk{Kind::Davfs, "davfs2"},
                                         Disk{std::nullopt, "tmpfs"}),
                         diskName);

} // namespace
