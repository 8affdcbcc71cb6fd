// DefaultSettings.ini as open, new and save see it: usable, or what is wrong with it; and the
// project file itself neither read nor written without a usable one.
#include "DefaultSettingsCheck.h"

#include "CDataCenter.h"
#include "CProjectLoader.h"
#include "CTemplatePlacer.h"
#include "ConfigFiles.h"
#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Problem = DefaultSettingsCheck::Problem;

QString runtimePath(const char* name)
{
    return QDir(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)).filePath(QString::fromLatin1(name));
}

// Bytes as a damaged copy gives them, the same in every run.
QByteArray randomBytes(qsizetype size)
{
    QRandomGenerator generator(58);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

class DefaultSettingsCheckTest : public testing::Test {
protected:
    void TearDown() override { SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)); }

    QString settingsPath() const { return folder.PathOf(QStringLiteral("DefaultSettings.ini")); }

    TestFolder folder;
};

TEST_F(DefaultSettingsCheckTest, TellsEachFileThatCannotServeAProjectByWhatIsWrong)
{
    const QByteArray shipped = ReadFileBytes(runtimePath("DefaultSettings.ini"));
    ASSERT_FALSE(shipped.isEmpty());
    const struct {
        const char* label;
        QByteArray text;
        Problem problem;
        const char* said; // empty for a usable file
    } cases[] = {
        {"the shipped file", shipped, Problem::None, ""},
        {"one value", "[DI]\nabbreviation=Val\n", Problem::None, ""},
        {"one value after a byte-order mark and comments, CR LF",
         "\xEF\xBB\xBF; made here\r\n[DI]\r\nabbreviation=Val\r\n", Problem::None, ""},
        {"empty", "", Problem::NoValues, "holds no settings"},
        {"blanks and comments", "\n  \n; nothing\n# here\n", Problem::NoValues, "holds no settings"},
        {"sections without keys", "[DI]\n[AI]\n", Problem::NoValues, "holds no settings"},
        {"keys without values", "[DI]\nabbreviation=\nLimit= \n", Problem::NoValues, "holds no settings"},
        {"a value before any section", "abbreviation=Val\n", Problem::NoValues, "holds no settings"},
        {"plain text", "this is no settings file\n", Problem::NoValues, "holds no settings"},
        {"random bytes", randomBytes(4096), Problem::NotSettingsFile, "is not a settings file"},
        {"the shipped file with a zero byte", shipped + QByteArray(1, '\0'), Problem::NotSettingsFile,
         "is not a settings file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteFileBytes(settingsPath(), c.text));
        const DefaultSettingsCheck check(settingsPath());
        EXPECT_EQ(check.GetProblem(), c.problem);
        EXPECT_EQ(check.IsUsable(), c.problem == Problem::None);
        EXPECT_EQ(check.ProblemText(), QString::fromLatin1(c.said));
    }
}

TEST_F(DefaultSettingsCheckTest, MissingFoldersPipesAndLinksToNothingAreNamedWithoutBlocking)
{
    const QString pipe = folder.PathOf(QStringLiteral("pipe.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(folder.FolderPath()).mkdir(QStringLiteral("folder.ini")));
    ASSERT_TRUE(QFile::link(folder.PathOf(QStringLiteral("gone.ini")), folder.PathOf(QStringLiteral("dangling.ini"))));
    const struct {
        const char* name;
        Problem problem;
        const char* said;
    } cases[] = {
        {"absent.ini", Problem::Missing, "is missing"},
        {"dangling.ini", Problem::Missing, "is missing"},
        {"folder.ini", Problem::NotRegularFile, "is not a regular file"},
        {"pipe.ini", Problem::NotRegularFile, "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DefaultSettingsCheck check(folder.PathOf(QString::fromLatin1(c.name)));
        EXPECT_EQ(check.GetProblem(), c.problem);
        EXPECT_EQ(check.ProblemText(), QString::fromLatin1(c.said));
        EXPECT_EQ(check.Path(), folder.PathOf(QString::fromLatin1(c.name)));
    }
}

TEST_F(DefaultSettingsCheckTest, AFileThatCannotBeReadIsNamedSo)
{
    ASSERT_TRUE(WriteFileBytes(settingsPath(), "[DI]\nabbreviation=Val\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(settingsPath()).constData(), 0), 0);
    if (::access(QFile::encodeName(settingsPath()).constData(), R_OK) == 0)
        GTEST_SKIP() << "this account reads a file of mode 000";
    const DefaultSettingsCheck check(settingsPath());
    EXPECT_EQ(check.GetProblem(), Problem::Unreadable);
    EXPECT_EQ(check.ProblemText(), QStringLiteral("cannot be read"));
}

TEST_F(DefaultSettingsCheckTest, TheRefusalsNameTheFileAndWhatIsWrong)
{
    const DefaultSettingsCheck check(folder.PathOf(QStringLiteral("DefaultSettings.ini")));
    const QString file = settingsPath();
    using Action = DefaultSettingsCheck::Action;
    EXPECT_EQ(check.RefusalMessage(Action::Open),
              QStringLiteral("No project was opened: the program's settings file ") + file +
                  QStringLiteral(" is missing. Without it parts of a project would be lost. Put the file back beside "
                                 "the program or install the program again."));
    EXPECT_TRUE(
        check.RefusalMessage(Action::Save, QStringLiteral("/plant/pump.pelx"))
            .startsWith(QStringLiteral("The project /plant/pump.pelx was not saved: the program's settings file ") +
                        file + QStringLiteral(" is missing.")));
    EXPECT_TRUE(check.RefusalMessage(Action::NewProject)
                    .startsWith(QStringLiteral("No new project was made: the program's settings file ") + file +
                                QStringLiteral(" is missing.")));
    EXPECT_TRUE(check.RefusalMessage(Action::ModuleChange)
                    .startsWith(QStringLiteral("The modules were not changed: the program's settings file ") + file +
                                QStringLiteral(" is missing.")));
}

// The project file readers and writers take the channel abbreviations and the status tags from the
// defaults: without them a save left resource elements out and an open rebuilt the project
// differently, with nothing said. Neither happens now; with the file back both work again.
class ProjectWithoutDefaultsTest : public DefaultSettingsCheckTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"RES", "Lang"})
            ASSERT_TRUE(QFile::link(runtimePath(name), folder.PathOf(QString::fromLatin1(name))));
        putDefaultsBack();
        SetProgramDirectory(folder.FolderPath());
    }

    void putDefaultsBack()
    {
        QFile::remove(settingsPath());
        ASSERT_TRUE(QFile::copy(runtimePath("DefaultSettings.ini"), settingsPath()));
    }

    QString project(const char* name) const { return folder.PathOf(QString::fromLatin1(name)); }
};

TEST_F(ProjectWithoutDefaultsTest, NeitherSavesNorOpensAndWorksAgainWithTheFileBack)
{
    CDataCenter built;
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("pump");
    choice.ModelName = QStringLiteral("ulTEK 4200-2-C-T");
    ASSERT_TRUE(CTemplatePlacer(built).BuildNewProject(choice));
    ASSERT_TRUE(built.SaveProject(project("pump.pelx")));
    const QByteArray saved = ReadFileBytes(project("pump.pelx"));
    ASSERT_TRUE(saved.contains("<Resource>")) << "the fixture must write resource elements";

    const struct {
        const char* label;
        QByteArray text; // null: no file at all
    } cases[] = {
        {"missing", QByteArray()},
        {"empty", QByteArray("")},
        {"random bytes", randomBytes(2048)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(settingsPath());
        if (!c.text.isNull())
            ASSERT_TRUE(WriteFileBytes(settingsPath(), c.text));

        EXPECT_FALSE(built.SaveProject(project("copy.pelx")));
        EXPECT_FALSE(QFile::exists(project("copy.pelx")));
        EXPECT_FALSE(built.SaveProject(project("pump.pelx")));
        EXPECT_EQ(ReadFileBytes(project("pump.pelx")), saved);

        CDataCenter opened;
        EXPECT_LT(CProjectLoader(opened).LoadProject(project("pump.pelx"), 0), 0);
        EXPECT_TRUE(opened.GetSlotName(0).isEmpty()) << "nothing of the project was placed";
    }

    putDefaultsBack();
    CDataCenter opened;
    ASSERT_EQ(CProjectLoader(opened).LoadProject(project("pump.pelx"), 0), 0);
    ASSERT_TRUE(opened.SaveProject(project("copy.pelx")));
    EXPECT_EQ(ReadFileBytes(project("copy.pelx")), saved);
}

} // namespace
