/*
 * Checks the helpers around the program's INI files: ParseSettingTriple splits "a,b,c" into three
 * numbers or falls back whole, ReadSettingTriple reads such a triple from DefaultSettings.ini in
 * the program folder, the profile and history paths sit under XDG_DATA_HOME, and SaveDeviceHistory
 * writes the DeviceHistory section. ProgramFolderTest swaps the program folder for a temporary one
 * in SetUp and puts it back in TearDown. DeviceHistoryTest starts each test with no history file
 * and reads values back through GetPrivateProfileString, where kAbsent marks a key that is not
 * there.
 */
#include "ConfigFiles.h"
#include "IniFile.h"

#include "FileBytes.h"
#include "QtTextPrinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <sys/stat.h>

namespace {

// Three different values, so a result that mixed parsed pieces with fallback pieces would show.
const SettingTriple kBuiltIn{500, 100, 5000};
// Default handed to GetPrivateProfileString; no test writes this text, so getting it back means
// the key is missing.
const QString kAbsent = QStringLiteral("<absent>");

TEST(SettingTripleTest, TakesExactlyThreePiecesOrTheBuiltInTripleWhole)
{
    // Pieces are trimmed ("10, 1 ,65535" gives 10, 1, 65535), a piece that is not a plain decimal
    // number reads 0 ("a", "0x20"), and any count of pieces other than three gives kBuiltIn whole,
    // never a mix.
    const struct {
        const char* text;
        SettingTriple expected;
    } cases[] = {
        {"502,1,65535", {502, 1, 65535}},
        {"10, 1 ,65535", {10, 1, 65535}},
        {" 7 ,a,9", {7, 0, 9}},
        {"-5,-10,0x20", {-5, -10, 0}},
        {",,", {0, 0, 0}}, // three pieces, none with digits
        {"502,1", kBuiltIn},
        {"1,2,3,4", kBuiltIn},
        {"502", kBuiltIn},
        {"", kBuiltIn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSettingTriple(QString::fromUtf8(c.text), kBuiltIn), c.expected) << c.text;
}

// Points the program folder at a private folder for one test.
class ProgramFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without restoring this, later tests would look for DefaultSettings.ini in a temporary
        // folder already deleted.
        saved_ = ProgramDirectory();
        SetProgramDirectory(folder_.path());
    }
    void TearDown() override { SetProgramDirectory(saved_); }

    void writeDefaultSettings(const QByteArray& text) const
    {
        QFile out(QDir(folder_.path()).filePath("DefaultSettings.ini"));
        // An ASSERT here returns only from this helper, so the calling test goes on after a failed
        // open.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
    }

    QTemporaryDir folder_;
    QString saved_;
};

TEST_F(ProgramFolderTest, ReadsTriplesFromDefaultSettingsBesideTheProgram)
{
    EXPECT_TRUE(GetDefaultSettingsPath().isEmpty()) << "no file, no path";
    EXPECT_EQ(ReadSettingTriple("ModbusSlave", "PortValue", kBuiltIn), kBuiltIn);

    writeDefaultSettings("[ModbusSlave]\nPortValue=502,1,65535\nUnitIDValue=1,2\n");
    EXPECT_EQ(GetDefaultSettingsPath(), QDir(folder_.path()).filePath("DefaultSettings.ini"));
    // Section and key match without regard to case and the key's trailing space is trimmed; a
    // two-piece value, a missing key and a missing section all give kBuiltIn.
    const struct {
        const char* section;
        const char* key;
        SettingTriple expected;
    } cases[] = {
        {"ModbusSlave", "PortValue", {502, 1, 65535}},
        {"modbusslave", "portvalue ", {502, 1, 65535}},
        {"ModbusSlave", "UnitIDValue", kBuiltIn},
        {"ModbusSlave", "IdleTimeoutValue", kBuiltIn},
        {"TAVO", "PortValue", kBuiltIn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSettingTriple(c.section, c.key, kBuiltIn), c.expected) << c.section << "/" << c.key;
}

TEST(ConfigPathsTest, ProfileAndHistoryLiveInTheCommonDocumentsFolder)
{
    const QString folder = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("Zerv/Pelandrix");
    // Removed first so the checks below prove the getter itself creates the folder chain.
    QDir(folder).removeRecursively();

    EXPECT_EQ(GetProfilePath(), QDir(folder).filePath("Profile.ini"));
    EXPECT_TRUE(QDir(folder).exists()) << "the folder chain is created";
    EXPECT_FALSE(QFile::exists(GetProfilePath())) << "the file itself is not";

    // Removed again because each getter makes the folder on its own, not only the first one
    // called.
    QDir(folder).removeRecursively();
    EXPECT_EQ(GetDeviceHistoryPath(), QDir(folder).filePath("DevieHistory.ini"));
    EXPECT_TRUE(QDir(folder).exists());
}

class DeviceHistoryTest : public testing::Test {
protected:
    // Each test sees only the bytes of its own saves.
    void SetUp() override { QFile::remove(GetDeviceHistoryPath()); }

    static QString value(const QString& key)
    {
        return GetPrivateProfileString("DeviceHistory", key, kAbsent, GetDeviceHistoryPath());
    }
};

TEST_F(DeviceHistoryTest, WritesCountDefaultAndEntriesInOrder)
{
    ASSERT_TRUE(SaveDeviceHistory({"192.168.1.10", "10.0.0.5", "127.0.0.1"}, 1));
    EXPECT_EQ(ReadFileBytes(GetDeviceHistoryPath()),
              QByteArray("[DeviceHistory]\nCount=3\nDefault=1\nDevice_0=192.168.1.10\n"
                         "Device_1=10.0.0.5\nDevice_2=127.0.0.1\n"));
}

TEST_F(DeviceHistoryTest, EmptyHistoryHasNoEntryKeys)
{
    ASSERT_TRUE(SaveDeviceHistory({}, -1));
    EXPECT_EQ(value("Count"), "0");
    EXPECT_EQ(value("Default"), "-1");
    EXPECT_EQ(value("Device_0"), kAbsent);
}

// The second save writes Count=1 but leaves Device_1 and Device_2 from the first, so a reader must
// stop at Count.
TEST_F(DeviceHistoryTest, ShorterHistoryLeavesTheOlderEntriesBeyondCount)
{
    ASSERT_TRUE(SaveDeviceHistory({"a", "b", "c"}, 2));
    ASSERT_TRUE(SaveDeviceHistory({"x"}, 0));
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {{"Count", "1"}, {"Default", "0"}, {"Device_0", "x"}, {"Device_1", "b"}, {"Device_2", "c"}};
    for (const auto& c : cases)
        EXPECT_EQ(value(c.key), QString::fromUtf8(c.expected)) << c.key;
}

// Identity of the file on disk: a rewrite replaces it with a new one.
ino_t inodeOf(const QString& path)
{
    struct stat status {};
    // Returns 0 when stat fails.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(DeviceHistoryTest, RewritesOnlyWhenSomethingChangedAndKeepsThePermissions)
{
    const QString path = GetDeviceHistoryPath();
    ASSERT_TRUE(SaveDeviceHistory({"a", "b"}, 1));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly));
    const ino_t first = inodeOf(path);

    ASSERT_TRUE(SaveDeviceHistory({"a", "b"}, 1));
    EXPECT_EQ(inodeOf(path), first) << "the same history leaves the file alone";

    ASSERT_TRUE(SaveDeviceHistory({"a", "c"}, 0));
    EXPECT_NE(inodeOf(path), first) << "a changed history replaces the file";
    EXPECT_EQ(ReadFileBytes(path), QByteArray("[DeviceHistory]\nCount=2\nDefault=0\nDevice_0=a\nDevice_1=c\n"));
    // The mask 0x7077 keeps Qt's owner, group and others bits and drops the current-user bits,
    // which mirror one of those.
    EXPECT_EQ(QFile::permissions(path) & 0x7077, ownerOnly) << "owner, group and others as they were";
    // Any file named after the history file plus a suffix would be a temporary copy left behind by
    // the replace.
    const QStringList leftovers =
        QFileInfo(path).dir().entryList({QFileInfo(path).fileName() + QStringLiteral(".*")}, QDir::Files);
    EXPECT_TRUE(leftovers.isEmpty()) << qPrintable(leftovers.join(u' '));
}

// An entry that would not read back as it is (more than one line, empty, longer than the reader's
// buffer) is left out and the others close up, so that the file reads back whole; "Default"
// follows its entry, and is -1 when the entry left out was the selected one.
TEST_F(DeviceHistoryTest, PassesOverWhatWouldNotReadBackAndClosesUp)
{
    // One under kDeviceHistoryValueBuffer is kept and exactly kDeviceHistoryValueBuffer is
    // dropped, so the boundary lies between these two.
    const QString longest(kDeviceHistoryValueBuffer - 1, u'x');
    const QString tooLong(kDeviceHistoryValueBuffer, u'y');
    // Traced: in the first row "two\nlines" goes, "three" moves from index 2 to 1 and Default
    // becomes 1; in the third, "" and tooLong go, longest moves from 2 to 0.
    const struct {
        const char* label;
        QStringList entries;
        int selected;
        QStringList written;
        int writtenDefault;
    } cases[] = {
        {"a line break before the selection", {"ok", "two\nlines", "three"}, 2, {"ok", "three"}, 1},
        {"the selection holds a carriage return", {"ok", "cr\r", "three"}, 1, {"ok", "three"}, -1},
        {"empty and too long", {"", tooLong, longest}, 2, {longest}, 0},
        {"everything fits", {"a", longest}, 1, {"a", longest}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(GetDeviceHistoryPath());
        // The save reports success only when no entry was dropped.
        EXPECT_EQ(static_cast<bool>(SaveDeviceHistory(c.entries, c.selected)), c.written.size() == c.entries.size());
        EXPECT_EQ(value("Count"), QString::number(c.written.size()));
        EXPECT_EQ(value("Default"), QString::number(c.writtenDefault));
        for (qsizetype i = 0; i < c.written.size(); ++i)
            EXPECT_EQ(value(QStringLiteral("Device_%1").arg(i)), c.written[i]) << i;
        EXPECT_EQ(value(QStringLiteral("Device_%1").arg(c.written.size())), kAbsent);
    }
}

} // namespace
