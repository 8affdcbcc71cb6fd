// A file on an SFTP share with an access list (a colleague named, the mask wider than the owning
// group's rights) and a user attribute: sshfs reports neither, and shows the mask as the group's
// bits. A save renamed a new file over it: first the group's bits were handed to the owning group
// and the list and attribute dropped without a word; later the group's bits were taken away (0664
// became 0604 at each save of a team's file). Now the file itself is kept: its mode, list and
// attribute on the server stay as they were, and nothing is said.
#include "FileAccessLists.h"
#include "FileBytes.h"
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

    // What the server's file holds now beyond its bytes: all it held.
    void ExpectAllKept(const QString& path)
    {
        const ServerFile now = serverFile(path);
        EXPECT_EQ(now.mode, mode_t(0660)) << "the list's mask shows as the group's bits";
        EXPECT_EQ(now.owner, nobody_->User());
        EXPECT_EQ(now.group, nobody_->Group());
        EXPECT_EQ(accessListOf(path), QStringLiteral("user::rw-,user:daemon:rw-,group::r--,mask::rw-,other::---"));
        EXPECT_EQ(attributeOf(path, kTeamAttribute), QByteArray("keepme"));
    }

    std::optional<OtherAccount> nobody_;
    LiveShare share_{LiveShare::Kind::Sftp};
};

TEST_F(SftpAccessListTest, ASaveOverTheShareKeepsTheListAndTheAttributeWithoutAWord)
{
    const QString onServer = teamFile(QStringLiteral("acl.pelx"));
    if (onServer.isEmpty())
        GTEST_SKIP() << "the server's folder takes no access list or attribute: " << std::strerror(errno);
    const QString onShare = QDir(share_.Folder()).filePath(QStringLiteral("acl.pelx"));
    struct stat shown {};
    ASSERT_EQ(::stat(QFile::encodeName(onShare).constData(), &shown), 0);
    ASSERT_EQ(shown.st_mode & 07777, mode_t(0660)) << "sshfs shows the list's mask as the group's bits";

    for (const QByteArray& bytes : {QByteArray("<Project>saved</Project>\n"), QByteArray("<Project>again</Project>\n")}) {
        const SaveResult saved = SaveWholeFile(onShare, bytes);
        ASSERT_TRUE(saved) << saved.Reason().toStdString();
        EXPECT_EQ(saved.Notice(), QString());
        EXPECT_EQ(ReadFileBytes(onServer), bytes);
        ExpectAllKept(onServer);
    }
}

// A team's file (no list) keeps its mode, the group's bits included, at every save.
TEST_F(SftpAccessListTest, ATeamFileKeepsWhatItsGroupHad)
{
    const struct {
        mode_t before;
    } rows[] = {{0600}, {0604}, {0640}, {0644}, {0664}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before);
        const QString name = QStringLiteral("plain-%1.pelx").arg(row.before, 0, 8);
        const QString onServer = QDir(share_.ServerFolder()).filePath(name);
        ASSERT_TRUE(WriteFileBytes(onServer, kOld));
        ASSERT_EQ(::chmod(QFile::encodeName(onServer).constData(), row.before), 0);
        const QString onShare = QDir(share_.Folder()).filePath(name);
        for (const QByteArray& bytes : {QByteArray("saved\n"), QByteArray("saved again\n")}) {
            const SaveResult saved = SaveWholeFile(onShare, bytes);
            ASSERT_TRUE(saved) << saved.Reason().toStdString();
            EXPECT_EQ(saved.Notice(), QString());
            EXPECT_EQ(ReadFileBytes(onServer), bytes);
            EXPECT_EQ(serverFile(onServer).mode, row.before);
        }
    }
}

// The batch save in place on the share: saved, all kept, nothing said, exit code 0.
TEST_F(SftpAccessListTest, TheBatchSaveKeepsAllAndEndsWithExitCode0)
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
    EXPECT_EQ(run.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(errors, QString());
    ExpectAllKept(onServer);
}

} // namespace
