// Read Configuration into a team folder (0777, not sticky) where the neighbour (nobody) swaps the
// save's new file for one of its own the moment it is made: the read said it wrote the chosen file
// while the name held the neighbour's. Now the box says the file was not saved and why, and the
// user's file at the name is as it was.

#include "OperationRun.h"

#include "DeviceDialogIds.h"
#include "FileBytes.h"
#include "NewFileSwapper.h"
#include "OtherAccount.h"

#include <QDir>

#include <sys/stat.h>

namespace {

constexpr std::uint8_t kReadConfigurationType = 1;

class ReadConfigurationSwapTest : public OperationRunFixture {};

TEST_F(ReadConfigurationSwapTest, ANewFileSwappedByTheNeighbourIsReportedAndTheFileKept)
{
    const std::optional<OtherAccount> nobody = OtherAccount::Nobody();
    if (!nobody)
        GTEST_SKIP() << "the neighbour takes root and the account nobody";
    const QString team = folder_.filePath(QStringLiteral("team"));
    const QString side = folder_.filePath(QStringLiteral("side"));
    for (const QString& folder : {team, side}) {
        ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    }
    const QByteArray mine = "<Project>the user's configuration</Project>\n";
    const QString target = QDir(team).filePath(QStringLiteral("cfg.pelx"));
    ASSERT_TRUE(WriteFileBytes(target, mine));
    const QByteArray onController = sampleProject();
    simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(onController.begin(), onController.end()));

    NewFileSwapper neighbour({team}, ".cfg.pelx.", "the neighbour's file\n", side, nobody);
    if (!neighbour.Started())
        GTEST_SKIP() << "no fanotify: the neighbour cannot be told of a new file in time";
    const Outcome outcome = Run(Make(kCmdReadConfiguration, target), IDOK);

    ExpectEndedCleanly(outcome);
    EXPECT_EQ(neighbour.Swaps(), 1);
    EXPECT_EQ(outcome.boxes,
              QStringList{QStringLiteral("The configuration read cannot be saved; the file was left as it was: ") +
                          target + u'\n' + target +
                          QStringLiteral(" was not saved: another user changed its folder while it was being saved, "
                                         "so the name does not hold what the program wrote. Save it in a folder "
                                         "that only you can change.")});
    EXPECT_EQ(ReadFileBytes(target), mine);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &status), 0);
    EXPECT_EQ(status.st_uid, ::geteuid());
}

} // namespace
