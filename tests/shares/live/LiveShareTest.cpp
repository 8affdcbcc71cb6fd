// The live shares themselves: each starts on loopback, carries a file both ways, and can be
// stopped, killed and unmounted, leaving the mount point empty.
#include "FileBytes.h"
#include "LiveShare.h"
#include "NoticeableDelays.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>

namespace {

using Kind = LiveShare::Kind;

const Kind kKinds[] = {Kind::Smb, Kind::Sftp, Kind::RcloneWebDav, Kind::RcloneFullCache, Kind::Davfs};

class LiveShareTest : public testing::TestWithParam<Kind> {};


TEST_P(LiveShareTest, CarriesAFileBothWaysAndLeavesTheMountPointEmpty)
{
    LiveShare share(GetParam());
    if (!share.Start())
        GTEST_SKIP() << share.Missing().toStdString();
    ASSERT_TRUE(WriteFileBytes(share.Folder() + QStringLiteral("/written-here.txt"), "through the mount\n"));
    // A client with a full cache sends the file on a while after it was closed.
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&] {
        return ReadFileBytes(share.ServerFolder() + QStringLiteral("/written-here.txt")) == "through the mount\n";
    }));
    ASSERT_TRUE(WriteFileBytes(share.ServerFolder() + QStringLiteral("/written-there.txt"), "on the server\n"));
    EXPECT_EQ(ReadFileBytes(share.Folder() + QStringLiteral("/written-there.txt")), QByteArray("on the server\n"));

    share.Unmount();
    EXPECT_FALSE(share.Mounted());
    EXPECT_EQ(QDir(share.MountPoint()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

// A server stopped and let go on answers again; a killed one is taken away with its mount.
TEST_P(LiveShareTest, AStoppedServerAnswersAgainAndAKilledOneIsUnmounted)
{
    LiveShare share(GetParam());
    if (!share.Start())
        GTEST_SKIP() << share.Missing().toStdString();
    ASSERT_TRUE(WriteFileBytes(share.ServerFolder() + QStringLiteral("/kept.txt"), "kept on the server\n"));
    share.StopServer();
    share.ContinueServer();
    EXPECT_EQ(ReadFileBytes(share.Folder() + QStringLiteral("/kept.txt")), QByteArray("kept on the server\n"));
    share.KillServer();
    share.Unmount();
    EXPECT_FALSE(share.Mounted());
    EXPECT_EQ(QDir(share.MountPoint()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Shares, LiveShareTest, testing::ValuesIn(kKinds), LiveShare::TestName);

} // namespace
