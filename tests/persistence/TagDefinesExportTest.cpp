#include "CDataCenter.h"
#include "CDataCenterTagDefinesFile.h"

#include "FakeDisk.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

#include <string>
#include <sys/stat.h>

namespace {

// The line built by hand: macro, one blank, fill up to 40, the quoted name, CR LF.
std::string expectedLine(const std::string& name)
{
    const std::string quoted = '"' + name + '"';
    const size_t fill = quoted.size() < 40 ? 40 - quoted.size() : 0;
    return "#define RTU_" + name + " " + std::string(fill, ' ') + quoted + "\r\n";
}

void addTag(CDataCenter& model, const QString& name)
{
    TagRecord tag;
    tag.Construct(name, QString(), QStringLiteral("DI"), 1003, QStringLiteral("1.0.0"), 1, 1, 1);
    model.Tags.push_back(tag);
}

class TagDefinesExportTest : public testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    CDataCenter model_;
};

TEST(TagDefineLineTest, ValidNamesAreRightAlignedInForty)
{
    const std::string name37(37, 'a');
    const std::string name38 = "A" + std::string(36, 'b') + "9";
    const std::string name60(60, 'Z');
    const struct {
        std::string name;
        std::string line;
    } cases[] = {
        {"Pump1", "#define RTU_Pump1" + std::string(34, ' ') + "\"Pump1\"\r\n"},
        {name37, "#define RTU_" + name37 + "  \"" + name37 + "\"\r\n"},
        {name38, "#define RTU_" + name38 + " \"" + name38 + "\"\r\n"},
        {name60, "#define RTU_" + name60 + " \"" + name60 + "\"\r\n"},
        {"S1_DI_0", expectedLine("S1_DI_0")},
        {"_x", expectedLine("_x")},
        {"0Level", expectedLine("0Level")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeTagDefineLine(QString::fromStdString(c.name)).toStdString(), c.line) << c.name;
}

TEST(TagDefineLineTest, OtherCharactersCannotBreakTheHeader)
{
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"Pump 1", "#define RTU_Pump_1                                 \"Pump 1\"\r\n"},
        {"a\"b", "#define RTU_a_b                                   \"a\\\"b\"\r\n"},
        {"c:\\d", "#define RTU_c__d                                  \"c:\\\\d\"\r\n"},
        {"x-y.z", "#define RTU_x_y_z                                  \"x-y.z\"\r\n"},
        {"line\nnext", "#define RTU_line_next                           \"line\\012next\"\r\n"},
        {"T\xc3\xbcr", "#define RTU_T_r                                    \"T\xc3\xbcr\"\r\n"},
        {"Tail?\?/", "#define RTU_Tail___                              \"Tail\\?\\?/\"\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeTagDefineLine(QString::fromUtf8(c.name)).toUtf8().toStdString(), c.line) << c.name;
    // A character outside the basic plane is one character of the macro name.
    EXPECT_TRUE(MakeTagDefineLine(QString::fromUtf8("\xf0\x9f\x94\xa5")).startsWith(QStringLiteral("#define RTU__ ")));
}

TEST_F(TagDefinesExportTest, WritesOneLinePerTagInTableOrderAndNothingElse)
{
    for (const char* name : {"Pump1", "Valve_Open", "Pump1", "Level 2"})
        addTag(model_, QString::fromUtf8(name));
    const QString file = path(QStringLiteral("tags.h"));

    ASSERT_TRUE(model_.ExportTagDefines(file));

    const std::string expected = expectedLine("Pump1") + expectedLine("Valve_Open") + expectedLine("Pump1") +
                                 "#define RTU_Level_2" + std::string(32, ' ') + "\"Level 2\"\r\n";
    EXPECT_EQ(ReadFileBytes(file).toStdString(), expected);
}

// Names only a file from elsewhere holds, which the macro name makes alike: each keeps a macro
// of its own. A name fit for a macro keeps it wherever it stands; a name met twice, its one macro.
TEST(TagMacroNamesTest, NamesMadeAlikeGetTheFirstFreeNumber)
{
    const QStringList names{"Pump-1", "Pump_1", "Pump.1", "Pump_1_2", "Pump-1", "Level 2", "Valve"};
    const QStringList macros{"Pump_1_3", "Pump_1", "Pump_1_4", "Pump_1_2", "Pump_1_3", "Level_2", "Valve"};
    EXPECT_EQ(TagMacroNames(names), macros);
}

// Compiles a program that includes the exported header and puts each given macro, then runs it.
class CompiledTagDefinesTest : public TagDefinesExportTest {
protected:
    // Empty when gcc is not here.
    QString compiler() const { return QStandardPaths::findExecutable(QStringLiteral("gcc")); }

    std::string printedBy(const QStringList& gccOptions, const std::string& macros)
    {
        QFile program(path(QStringLiteral("tags.c")));
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
        program.write("#include <stdio.h>\n#include \"tags.h\"\nint main(void) {\n");
        for (size_t start = 0; start < macros.size();) {
            const size_t end = std::min(macros.find(' ', start), macros.size());
            program.write(("    puts(" + macros.substr(start, end - start) + ");\n").c_str());
            start = end + 1;
        }
        program.write("    return 0;\n}\n");
        program.close();

        QProcess gcc;
        gcc.setWorkingDirectory(dir_.path());
        gcc.start(compiler(), gccOptions + QStringList{"-Wall", "-Werror", "-o", "tags", "tags.c"});
        EXPECT_TRUE(gcc.waitForFinished(-1));
        EXPECT_EQ(gcc.exitCode(), 0) << gcc.readAllStandardError().toStdString();
        QProcess run;
        run.start(path(QStringLiteral("tags")), QStringList());
        EXPECT_TRUE(run.waitForFinished(-1));
        return run.readAllStandardOutput().toStdString();
    }
};

// gcc warned "redefined" for such a header; now it compiles with every warning an error and
// each macro gives its own tag's name.
TEST_F(CompiledTagDefinesTest, AHeaderOfNamesMadeAlikeCompilesWithEveryWarningAnError)
{
    if (compiler().isEmpty())
        GTEST_SKIP() << "no gcc here";
    for (const char* name : {"Pump-1", "Pump_1", "Pump.1", "Pump_1_2", "Pump-1"})
        addTag(model_, QString::fromUtf8(name));
    ASSERT_TRUE(model_.ExportTagDefines(path(QStringLiteral("tags.h"))));

    EXPECT_EQ(printedBy({}, "RTU_Pump_1_3 RTU_Pump_1 RTU_Pump_1_4 RTU_Pump_1_2"), "Pump-1\nPump_1\nPump.1\nPump_1_2\n");
}

// A name from a colleague's file once ended its string early under a compiler that reads
// trigraphs ("??/" is a backslash there) and put its own code into the program.
TEST_F(CompiledTagDefinesTest, NamesWithTrigraphsStayOneStringUnderAStrictC99Compiler)
{
    if (compiler().isEmpty())
        GTEST_SKIP() << "no gcc here";
    for (const char* name : {"Level?\?/\"; injected_by_tag_name(); //", "Tail?\?/", "a?\?=b?\?(c?\?)", "Why?", "?\?'"})
        addTag(model_, QString::fromUtf8(name));
    ASSERT_TRUE(model_.ExportTagDefines(path(QStringLiteral("tags.h"))));

    for (const char* standard : {"-std=c99", "-std=gnu11"}) {
        EXPECT_EQ(printedBy({QString::fromLatin1(standard)},
                            "RTU_Level______injected_by_tag_name______ RTU_Tail___ RTU_a___b___c___ RTU_Why_ RTU____"),
                  "Level?\?/\"; injected_by_tag_name(); //\nTail?\?/\na?\?=b?\?(c?\?)\nWhy?\n?\?'\n")
            << standard;
    }
}

TEST_F(TagDefinesExportTest, AnEmptyTagTableEmptiesTheFile)
{
    const QString file = path(QStringLiteral("tags.h"));
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("#define OLD 1\r\n");
    existing.close();

    EXPECT_TRUE(model_.ExportTagDefines(file));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(ReadFileBytes(file), QByteArray());
}

TEST_F(TagDefinesExportTest, FailsWhereTheFileCannotBeWritten)
{
    addTag(model_, QStringLiteral("Pump1"));
    QFile blocker(path(QStringLiteral("plain file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const struct {
        const char* label;
        QString file;
    } cases[] = {
        {"folder missing", path(QStringLiteral("missing/tags.h"))},
        {"folder is a file", path(QStringLiteral("plain file/tags.h"))},
        {"path is a folder", dir_.path()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(model_.ExportTagDefines(c.file)) << c.label;
        EXPECT_FALSE(QFileInfo(c.file).isFile()) << c.label;
    }
}

TEST_F(TagDefinesExportTest, FailsWhenTheWritesDoNotReachTheDisk)
{
    const QString full = QStringLiteral("/dev/full");
    if (!QFile::exists(full))
        GTEST_SKIP() << "no /dev/full here";
    addTag(model_, QStringLiteral("Pump1"));
    EXPECT_FALSE(model_.ExportTagDefines(full));
}

// The header was emptied first and written in place: a disk that filled up part way left a cut
// header (cut mid-line at 4,096 bytes) where the old one had been. A failed export leaves the old
// header byte for byte and nothing beside it.
TEST_F(TagDefinesExportTest, AnExportThatRunsOutOfRoomKeepsTheOldHeader)
{
    for (int i = 0; i < 200; ++i)
        addTag(model_, QStringLiteral("Pump%1").arg(i));
    const QString file = path(QStringLiteral("tags.h"));
    ASSERT_TRUE(model_.ExportTagDefines(file));
    const QByteArray whole = ReadFileBytes(file);
    ASSERT_GT(whole.size(), 8192);
    const QByteArray old = "#define RTU_Old                                    \"Old\"\r\n";

    for (const rlim_t room : {rlim_t(4096), rlim_t(whole.size() - 1)}) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(WriteFileBytes(file, old));
        bool exported = true;
        {
            const FileSizeLimit full(room);
            exported = model_.ExportTagDefines(file).Ok();
        }
        EXPECT_FALSE(exported);
        EXPECT_EQ(ReadFileBytes(file), old);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tags.h")});
    }
    ASSERT_TRUE(model_.ExportTagDefines(file)) << "with room again";
    EXPECT_EQ(ReadFileBytes(file), whole);
}

// The export replaces the file it is given: a device there would be replaced by a file.
// Where fchmod is not implemented (exFAT through FUSE), an export over an existing header failed
// although its mode would not change: a mode the new file holds already is not set again.
TEST_F(TagDefinesExportTest, AHeaderIsReplacedWhereNoModeCanBeSet)
{
    addTag(model_, QStringLiteral("Pump1"));
    const FakeDisk exfat = FakeDisk::ExfatThroughFuse();
    const FakeDisk noModes({.setsModes = false});
    const QByteArray old = "#define OLD \"old\"\r\n";
    const QByteArray exported = expectedLine("Pump1").c_str();
    const struct {
        const char* label;
        const FakeDisk& disk;
        mode_t mode;
    } cases[] = {
        {"exFAT through FUSE", exfat, FakeDisk::kMountMode},
        {"no fchmod, the new file's mode", noModes, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString file = path(QStringLiteral("tags.h"));
        ASSERT_TRUE(WriteFileBytes(file, old));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        const SaveResult result = [&] {
            const FileSystemCalls::Scope disk(c.disk);
            return model_.ExportTagDefines(file);
        }();
        EXPECT_TRUE(result) << result.Error().toStdString();
        EXPECT_EQ(ReadFileBytes(file), exported);
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("tags.h")});
    }
}

TEST_F(TagDefinesExportTest, ADeviceIsNeverReplaced)
{
    addTag(model_, QStringLiteral("Pump1"));
    for (const char* device : {"/dev/null", "/dev/full"}) {
        const QFileInfo before(QString::fromLatin1(device));
        if (!before.exists())
            continue;
        EXPECT_FALSE(model_.ExportTagDefines(before.filePath())) << device;
        const QFileInfo after(before.filePath());
        EXPECT_FALSE(after.isFile()) << device << " is still a device";
    }
}

} // namespace
