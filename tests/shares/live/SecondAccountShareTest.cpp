// A share mounted by root for every account (allow_other), saved to by an ordinary account in its
// own folder there and in a team's folder (root's, 2775): each save of the same file is made and
// leaves no part; the server holds the bytes. On rclone's mount, which shows its own owner (root)
// on every entry, the second save used to be refused as "another user changed its folder"; on
// sshfs, which shows the account's files as its server login's (root), the second save in the team
// folder was refused as a file of another user, root.
#include "FileBytes.h"
#include "LiveShare.h"
#include "NoticeableDelays.h"
#include "OtherAccount.h"
#include "WholeFileSave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include <unistd.h>

namespace {

using Kind = LiveShare::Kind;

class SecondAccountShareTest : public testing::TestWithParam<Kind> {};

TEST_P(SecondAccountShareTest, AnOrdinaryAccountsFileSavesAgainAndAgain)
{
    const std::optional<OtherAccount> nobody = OtherAccount::Nobody();
    if (!nobody)
        GTEST_SKIP() << "saving as another account takes root and the account nobody";
    LiveShare share(GetParam(), {.allowOther = true});
    if (!share.Start())
        GTEST_SKIP() << share.Missing().toStdString();
    // The account's own folder on the server, which only it may write, and a team's folder.
    const struct {
        const char* name;
        bool own;
        mode_t mode;
    } folders[] = {{"own", true, 0755}, {"team", false, 02775}};
    for (const auto& folder : folders) {
        SCOPED_TRACE(folder.name);
        const QString serverFolder = QDir(share.ServerFolder()).filePath(QLatin1String(folder.name));
        ASSERT_TRUE(QDir().mkpath(serverFolder));
        if (folder.own) {
            ASSERT_EQ(::chown(QFile::encodeName(serverFolder).constData(), nobody->User(), nobody->Group()), 0);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(serverFolder).constData(), folder.mode), 0);
        const QString station =
            QDir(share.Folder()).filePath(QLatin1String(folder.name) + QStringLiteral("/station.pelx"));
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        // Each save's outcome, one line each: "saved", or the reason, and any notice.
        const bool ran = nobody->Run([&] {
            QByteArray said;
            for (const char* bytes : {"first\n", "second\n", "third\n"}) {
                const SaveResult saved = SaveWholeFile(station, bytes);
                said += (saved ? QByteArray("saved") : saved.Reason().toUtf8()) +
                        (saved.Notice().isEmpty() ? QByteArray() : " / " + saved.Notice().toUtf8()) + '\n';
            }
            return ::write(report[1], said.constData(), size_t(said.size())) == said.size();
        });
        ::close(report[1]);
        QByteArray said;
        char buffer[4096];
        for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, got);
        ::close(report[0]);
        EXPECT_TRUE(ran);
        EXPECT_EQ(QString::fromUtf8(said), QStringLiteral("saved\nsaved\nsaved\n"));
        EXPECT_TRUE(NoticeableDelays::WaitUntil(
            [&] { return ReadFileBytes(QDir(serverFolder).filePath(QStringLiteral("station.pelx"))) == "third\n"; }));
        QDirIterator parts(serverFolder, {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_FALSE(parts.hasNext());
    }
}

INSTANTIATE_TEST_SUITE_P(Shares, SecondAccountShareTest, testing::Values(Kind::Sftp, Kind::Smb, Kind::RcloneWebDav),
                         LiveShare::TestName);

} // namespace
