// A save below the mount point of a disk (a share, a stick) that went away would land on the mount
// point's own disk, under the bare mount point, and be hidden again at the next mount. The mount a
// folder stood on is recorded by its root; a path below that root, by its own name or through a
// link, is refused once the root is no mount's root any more, or is gone; a disk mounted there
// again, a path beside the root and a name that only begins like it are saved into.
//
// Each case runs in a forked child with a mount namespace of its own (root only): the disk is a tmpfs.
#include "MountRecord.h"

#include "FileBytes.h"
#include "OwnMountNamespace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

enum class Change { None, Unmounted, UnmountedCopyUnder, MountPointRemoved, MountedAgain };

constexpr const char* kSaved = "saved";
constexpr const char* kOnAnotherDisk =
    "The folder %1 cannot be reached: its name now leads to another disk (the share or disk it was on is gone, or "
    "another is mounted there). Nothing was written, there or elsewhere; save again once it is back, or save "
    "elsewhere.";
constexpr const char* kGone = "The folder %1 cannot be reached (No such file or directory). Nothing was written, "
                              "there or elsewhere; save again once it is back, or save elsewhere.";

struct MountCase {
    const char* label;
    Change change;
    const char* path; // below the temporary folder
    const char* said; // kSaved, or the refusal with %1 the path's folder
};

class MountRecordTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        base_ = QFileInfo(root_.path()).canonicalFilePath();
        share_ = base_ + QStringLiteral("/share");
        ASSERT_TRUE(QDir().mkpath(share_));
        ASSERT_TRUE(QDir().mkpath(base_ + QStringLiteral("/share2")));
        ASSERT_TRUE(QFile::link(share_ + QStringLiteral("/team"), base_ + QStringLiteral("/link")));
    }

    // In the child: the disk mounted with a folder in it, its mount recorded, the change made, and
    // what a save at the path would be told.
    QString refusalAfter(const MountCase& c) const
    {
        const QString team = share_ + QStringLiteral("/team");
        if (!QDir().mkpath(share_) || !MountTmpfs(share_))
            return kNoMountNamespace;
        if (!QDir().mkpath(team))
            return QStringLiteral("no folder on the disk");
        const MountRecord record = MountRecord::OfFolderOf(team + QStringLiteral("/pump.pelx"));
        if (record.Root() != share_)
            return QStringLiteral("recorded root: ") + record.Root();
        switch (c.change) {
        case Change::None:
            break;
        case Change::Unmounted:
            UnmountGone(share_);
            break;
        case Change::UnmountedCopyUnder:
            if (!UnmountGone(share_) || !QDir().mkpath(team) ||
                !WriteFileBytes(team + QStringLiteral("/pump.pelx"), "the same bytes\n"))
                return QStringLiteral("no copy under the bare mount point");
            break;
        case Change::MountPointRemoved:
            if (!UnmountGone(share_) || !QDir(share_).removeRecursively())
                return QStringLiteral("mount point not removed");
            break;
        case Change::MountedAgain:
            if (!UnmountGone(share_) || !MountTmpfs(share_))
                return QStringLiteral("not mounted again");
            break;
        }
        const QString path = base_ + u'/' + QString::fromLatin1(c.path);
        const SaveResult refusal = record.Refusal(path, QFileInfo(path).absolutePath());
        return refusal ? QString::fromLatin1(kSaved) : refusal.Reason();
    }

    QTemporaryDir root_;
    QString base_;
    QString share_;
};

TEST_F(MountRecordTest, APathBelowAMountThatIsGoneIsRefused)
{
    const MountCase cases[] = {
        {"mounted", Change::None, "share/team/pump.pelx", kSaved},
        {"mounted, a new name", Change::None, "share/team/pump9.pelx", kSaved},
        {"gone, the folder gone with it", Change::Unmounted, "share/team/pump.pelx", kOnAnotherDisk},
        {"gone, the bare mount point itself", Change::Unmounted, "share/pump.pelx", kOnAnotherDisk},
        {"gone, a copy with the same bytes under the bare mount point", Change::UnmountedCopyUnder,
         "share/team/pump.pelx", kOnAnotherDisk},
        {"gone, reached through a link", Change::UnmountedCopyUnder, "link/pump.pelx", kOnAnotherDisk},
        {"gone, a folder to be made below it", Change::Unmounted, "share/team/new/tags.h", kOnAnotherDisk},
        {"gone with its mount point", Change::MountPointRemoved, "share/team/pump.pelx", kGone},
        {"gone, a path beside it", Change::Unmounted, "pump.pelx", kSaved},
        {"gone, a folder whose name begins like it", Change::Unmounted, "share2/pump.pelx", kSaved},
        {"mounted again, as a disk plugged in again", Change::MountedAgain, "share/pump.pelx", kSaved},
    };
    for (const MountCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString said = RunInOwnMountNamespace([&] { return refusalAfter(c); });
        if (said == kNoMountNamespace)
            GTEST_SKIP() << said.toStdString();
        const QString path = base_ + u'/' + QString::fromLatin1(c.path);
        const QString expected = QString::fromLatin1(c.said);
        EXPECT_EQ(said, expected == QLatin1String(kSaved) ? expected : expected.arg(QFileInfo(path).absolutePath()));
    }
}

// The system's root mount is never gone: nothing is recorded for it.
TEST_F(MountRecordTest, TheSystemsRootMountIsNotRecorded)
{
    EXPECT_TRUE(MountRecord::OfFolder(QStringLiteral("/")).IsEmpty());
    EXPECT_TRUE(MountRecord::FromRoot(QStringLiteral("/")).IsEmpty());
    EXPECT_TRUE(MountRecord::FromRoot(QString()).IsEmpty());
    EXPECT_EQ(MountRecord::FromRoot(QStringLiteral("/media/stick/")).Root(), QStringLiteral("/media/stick"));
}

} // namespace
