// A file on an SFTP share with an access list (a colleague named, the mask wider than the owning
// group's rights) and a user attribute: sshfs reports neither, and shows the mask as the group's
// bits. A save used to take those bits as the group's permission, opening the file to its group,
// and dropped the list and the attribute without a word. Now the new file on the server is never
// more open than the old one, and the user is told what may not have been kept: by the save's
// notice, and by the batch save's exit code 4.
#include "FileAccessLists.h"
#include "FileBytes.h"
#include "HiddenListNotice.h"
#include "LiveShare.h"
#include "OtherAccount.h"
#include "WholeFileSave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include <cerrno>
#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

constexpr const char* kColleague = "daemon";
constexpr const char* kTeamAttribute = "user.team";
constexpr int kRunLimitMs = 120000;
const QByteArray kOld = "<Project>the team's project</Project>\n";

struct ServerFile {
    mode_t mode;
    uid_t owner;
    gid_t group;
};

ServerFile serverFile(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return {status.st_mode & 07777, status.st_uid, status.st_gid};
}

class SftpAccessListTest : public testing::Test {
protected:
    void SetUp() override
    {
        nobody_ = OtherAccount::Nobody();
        if (!nobody_ || !::getpwnam(kColleague))
            GTEST_SKIP() << "the shared file takes root, the account nobody and the account " << kColleague;
        if (!share_.Start())
            GTEST_SKIP() << share_.Missing().toStdString();
    }

    // The team's file on the server: nobody's, mode 0640, the colleague may read and write it
    // through the list (mask rw-), and it holds the team's attribute.
    QString teamFile(const QString& name)
    {
        const QString path = QDir(share_.ServerFolder()).filePath(name);
        EXPECT_TRUE(WriteFileBytes(path, kOld));
        const QByteArray at = QFile::encodeName(path);
        EXPECT_EQ(::chown(at.constData(), nobody_->User(), nobody_->Group()), 0);
        EXPECT_EQ(::chmod(at.constData(), 0640), 0);
        if (!setAccessList(path, ACL_TYPE_ACCESS, "user::rw-,user:daemon:rw-,group::r--,mask::rw-,other::---") ||
            !setAttribute(path, kTeamAttribute, "keepme"))
            return {};
        return path;
    }

    // What the server's file holds now beyond its bytes.
    void ExpectNoMoreOpenThanBefore(const QString& path)
    {
        const ServerFile now = serverFile(path);
        EXPECT_EQ(now.mode, mode_t(0600)) << "the group had only read under the list: it gets no more";
        EXPECT_EQ(now.owner, nobody_->User());
        EXPECT_EQ(now.group, nobody_->Group());
        EXPECT_EQ(accessListOf(path), QStringLiteral("user::rw-,group::---,other::---"));
    }

    std::optional<OtherAccount> nobody_;
    LiveShare share_{LiveShare::Kind::Sftp};
};

TEST_F(SftpAccessListTest, ASaveOverTheShareOpensTheFileToNoOneMoreAndSaysWhatWasTakenAway)
{
    const QString onServer = teamFile(QStringLiteral("acl.pelx"));
    if (onServer.isEmpty())
        GTEST_SKIP() << "the server's folder takes no access list or attribute: " << std::strerror(errno);
    const QString onShare = QDir(share_.Folder()).filePath(QStringLiteral("acl.pelx"));
    struct stat shown {};
    ASSERT_EQ(::stat(QFile::encodeName(onShare).constData(), &shown), 0);
    ASSERT_EQ(shown.st_mode & 07777, mode_t(0660)) << "sshfs shows the list's mask as the group's bits";

    const SaveResult saved = SaveWholeFile(onShare, "<Project>saved</Project>\n");
    ASSERT_TRUE(saved) << saved.Reason().toStdString();
    EXPECT_EQ(saved.Notice(), HiddenListNotice(onShare, "rw-"));
    EXPECT_EQ(ReadFileBytes(onServer), QByteArray("<Project>saved</Project>\n"));
    ExpectNoMoreOpenThanBefore(onServer);

    // Saved again, the file shows no group bits: there is nothing more to take away or to say.
    const SaveResult again = SaveWholeFile(onShare, "<Project>saved again</Project>\n");
    ASSERT_TRUE(again) << again.Reason().toStdString();
    EXPECT_EQ(again.Notice(), QString());
    ExpectNoMoreOpenThanBefore(onServer);
}

// A file whose mode the share shows as it is (no list) keeps it where it has no group bits, and has
// them taken away, and said, where it has: the share cannot tell the two apart.
TEST_F(SftpAccessListTest, OnlyGroupBitsTheShareCannotProveAreTakenAway)
{
    const struct {
        mode_t before;
        mode_t after;
        const char* takenAway; // nullptr: nothing said
    } rows[] = {
        {0600, 0600, nullptr},
        {0604, 0604, nullptr},
        {0640, 0600, "r--"},
        {0664, 0604, "rw-"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before);
        const QString name = QStringLiteral("plain-%1.pelx").arg(row.before, 0, 8);
        const QString onServer = QDir(share_.ServerFolder()).filePath(name);
        ASSERT_TRUE(WriteFileBytes(onServer, kOld));
        ASSERT_EQ(::chmod(QFile::encodeName(onServer).constData(), row.before), 0);
        const QString onShare = QDir(share_.Folder()).filePath(name);
        const SaveResult saved = SaveWholeFile(onShare, "saved\n");
        ASSERT_TRUE(saved) << saved.Reason().toStdString();
        EXPECT_EQ(saved.Notice(), row.takenAway ? HiddenListNotice(onShare, row.takenAway) : QString());
        EXPECT_EQ(serverFile(onServer).mode, row.after);
    }
}

// The batch save in place on the share: saved, the notice on stderr, exit code 4.
TEST_F(SftpAccessListTest, TheBatchSaveSaysItAndEndsWithExitCode4)
{
    const QString onServer = teamFile(QStringLiteral("pump.pelx"));
    if (onServer.isEmpty())
        GTEST_SKIP() << "the server's folder takes no access list or attribute: " << std::strerror(errno);
    ASSERT_TRUE(WriteFileBytes(onServer, ReadFileBytes(QStringLiteral(PELANDRIX_SAMPLE_PROJECT))));
    const QString onShare = QDir(share_.Folder()).filePath(QStringLiteral("pump.pelx"));
    QProcess run;
    run.start(QDir(QStringLiteral(PELANDRIX_RUNTIME_DIR)).filePath(QStringLiteral("pelandrix")), {QStringLiteral("-S"), onShare});
    ASSERT_TRUE(run.waitForFinished(kRunLimitMs));
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 4) << errors.toStdString();
    EXPECT_TRUE(errors.contains(HiddenListNotice(onShare, "rw-"))) << errors.toStdString();
    ExpectNoMoreOpenThanBefore(onServer);
}

} // namespace
