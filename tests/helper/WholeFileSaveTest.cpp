// Saves that run out of room in their last buffered bytes: the old file stays, nothing is left
// beside it, and the writer says it failed.
#include "WholeFileSave.h"

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "IniFile.h"
#include "OtherAccount.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>

namespace {

const QByteArray kOld = "[Old]\nKept=yes\n";

class WholeFileSaveTest : public testing::Test, protected TestFolder {
protected:
    // Writes with room for all but `missing` bytes of what the writer wrote with room enough.
    void expectShortSavesFail(const char* label, const std::function<bool(const QString&)>& save)
    {
        const QString target = PathOf(QStringLiteral("plant.ini"));
        ASSERT_TRUE(save(target)) << label;
        const QByteArray whole = ReadFileBytes(target);
        ASSERT_GT(whole.size(), 100) << label;
        for (const qsizetype missing : {1, 100}) {
            ASSERT_TRUE(WriteFileBytes(target, kOld));
            bool saved = true;
            {
                const FileSizeLimit full(rlim_t(whole.size() - missing));
                saved = save(target);
            }
            EXPECT_FALSE(saved) << label << ", " << missing << " bytes short";
            EXPECT_EQ(ReadFileBytes(target), kOld) << label << ", " << missing << " bytes short";
            EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("plant.ini")})
                << label << ": no part of the new file is left behind";
        }
        QFile::remove(target);
        ASSERT_TRUE(save(target)) << label << " with room again";
        EXPECT_EQ(ReadFileBytes(target), whole) << label;
    }
};

TEST_F(WholeFileSaveTest, ASaveShortOfItsLastBytesFailsAndKeepsTheOldFile)
{
    const QString longValue(300, u'v');
    const struct {
        const char* label;
        std::function<bool(const QString&)> save;
    } writers[] = {
        {"whole file",
         [](const QString& path) {
             QSaveFile file(path);
             return file.open(QIODevice::WriteOnly) && WriteWholeFile(file, QByteArray(400, 'x'));
         }},
        {"INI value",
         [&](const QString& path) {
             return WritePrivateProfileString(QStringLiteral("Device"), QStringLiteral("Note"), longValue, path);
         }},
    };
    for (const auto& writer : writers)
        expectShortSavesFail(writer.label, writer.save);
}

// A link in a folder others may write is followed only when its owner is this user or the
// folder's owner; another user's link is refused and named, and nothing reaches its target.
TEST_F(WholeFileSaveTest, AnotherUsersLinkInASharedFolderIsRefusedAndNamed)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's link takes root and the account nobody";
    const QString target = WriteFile(QStringLiteral("important.txt"), kOld);
    const QString missing = PathOf(QStringLiteral("chosen-by-neighbour.txt"));
    const QByteArray saved = "saved bytes\n";
    const struct {
        const char* label;
        bool folderIsOthers;
        bool linkIsOthers;
        const QString& linkTarget;
        bool followed;
    } cases[] = {
        {"other user's link in this user's shared folder", false, true, target, false},
        {"other user's dangling link in this user's shared folder", false, true, missing, false},
        {"own link in a shared folder", false, false, target, true},
        {"the shared folder's owner's link", true, true, target, true},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFileBytes(target, kOld));
        const QString shared = PathOf(QStringLiteral("shared%1").arg(++round));
        ASSERT_TRUE(other->MakeStickyFolder(shared, c.folderIsOthers));
        const QString link = QDir(shared).filePath(QStringLiteral("plant.ini"));
        ASSERT_TRUE(c.linkIsOthers ? other->MakeLink(c.linkTarget, link) : QFile::link(c.linkTarget, link));

        EXPECT_EQ(SaveWholeFile(link, saved), c.followed);
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link itself stays";
        if (c.followed) {
            EXPECT_EQ(ReadFileBytes(c.linkTarget), saved);
            EXPECT_TRUE(WholeFileRefusal(link).isEmpty());
        } else {
            EXPECT_EQ(ReadFileBytes(target), kOld);
            EXPECT_FALSE(QFile::exists(missing));
            EXPECT_TRUE(WholeFileRefusal(link).contains(link)) << WholeFileRefusal(link).toStdString();
            EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("plant.ini")})
                << "no part of the new file is left behind";
        }
    }
}

} // namespace
