// Saves that run out of room in their last buffered bytes: the old file stays, nothing is left
// beside it, and the writer says it failed.
#include "WholeFileSave.h"

#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <QDir>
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
            EXPECT_EQ(QDir(FolderPath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plant.ini")})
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

} // namespace
