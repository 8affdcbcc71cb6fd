// The batch save in the process: what it writes, remembers and reports (the program's own runs
// are in BatchSaveProcessTest).
#include "CBatchSave.h"

#include "CDataCenter.h"
#include "CMainFrame.h"
#include "CTemplatePlacer.h"
#include "FileBytes.h"
#include "IniFile.h"
#include "LanguageStringIds.h"
#include "ProfileKeys.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TextFormat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fixture for every test: a fresh temporary folder holds a.pelx, a new project named Pump built
// from a template and saved, and garbage.pelx, a file with text that is not a project. Message
// boxes go to a recorder for the test's lifetime.
class BatchSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Every path below lives in this folder, so the test stops at once if it could not be
        // made.
        ASSERT_TRUE(folder.isValid());
        CDataCenter model;
        CTemplatePlacer placer(model);
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
        // Building and saving must both succeed, because a.pelx is the valid input that the tests
        // copy or rewrite.
        ASSERT_TRUE(placer.BuildNewProject(choice) && model.SaveProject(path("a.pelx")));
        // The QFile closes when it goes out of scope at the end of SetUp, so the text is on disk
        // before any test reads it.
        QFile garbage(path("garbage.pelx"));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a project");
    }

    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }

    // Callers pass only the input and the optional output. The switch is put in front here, and
    // the batch save is pointed at a profile inside the temporary folder, which latestProject
    // reads back.
    bool run(const QStringList& arguments)
    {
        QStringList withSwitch{QStringLiteral("-S")};
        withSwitch += arguments;
        return CBatchSave(profile()).Run(withSwitch);
    }

    QString profile() const { return path("Profile.ini"); }

    // An empty result means the batch save wrote no latest-project entry to the profile.
    QString latestProject() const
    {
        return GetPrivateProfileString(QLatin1String(kProfilePreferenceSection),
                                       QLatin1String(kProfileLatestProjectKey), QString(), profile());
    }

    // Members are built in declaration order and destroyed in reverse. The recorder must therefore
    // come before scopedBoxes, which installs it, so that it is uninstalled before the recorder is
    // destroyed.
    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
};

// There are three runs: a to b, then b in place, then a in place. Each one writes without asking
// anything, and each sets the latest project to the file it wrote.
TEST_F(BatchSaveTest, WritesTheOutputOrInPlaceWithoutAQuestion)
{
    const QByteArray a = ReadFileBytes(path("a.pelx"));
    EXPECT_TRUE(run({path("a.pelx"), path("b.pelx")}));
    const QByteArray b = ReadFileBytes(path("b.pelx"));
    EXPECT_TRUE(b.contains("<Project Result=\"b\"")) << "named after the output";
    // Writing to another output leaves the input's bytes as they were.
    EXPECT_EQ(ReadFileBytes(path("a.pelx")), a);
    EXPECT_EQ(latestProject(), path("b.pelx"));

    EXPECT_TRUE(run({path("b.pelx")}));
    // Rewriting b in place keeps the name b that the first run gave it, so the bytes do not
    // change.
    EXPECT_EQ(ReadFileBytes(path("b.pelx")), b) << "its own output again: the same bytes";
    EXPECT_TRUE(run({path("a.pelx")}));
    EXPECT_TRUE(ReadFileBytes(path("a.pelx")).contains("<Project Result=\"Pump\"")) << "in place, under its own name";
    EXPECT_EQ(latestProject(), path("a.pelx"));
    // None of the three runs showed a box. The joined texts go into the failure message so that
    // any box can be seen.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(BatchSaveTest, ReportsWhyNothingWasWritten)
{
    // This path's parent is a regular file, so the folder it names can never exist.
    const QString underAFile = path("a.pelx") + QStringLiteral("/out.pelx");
    const struct {
        const char* label;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"no path", {}, FormatLangString(kStringFileNotLoaded, QString())},
        {"garbage",
         {path("garbage.pelx"), path("out.pelx")},
         FormatLangString(kStringFileNotLoaded, path("garbage.pelx")) +
             QStringLiteral("\nIts XML breaks off or is not well formed: No document element found at offset 12 of "
                            "the file.")},
        {"missing",
         {path("missing.pelx"), path("out.pelx")},
         FormatLangString(kStringFileNotLoaded, path("missing.pelx")) + QStringLiteral("\nThe file does not exist.")},
        {"folder in",
         {folder.path(), path("out.pelx")},
         QStringLiteral("The file %1 cannot be loaded.\nIt is not a regular file (a pipe, a device or a folder), so "
                        "it was not read.")
             .arg(folder.path())},
        {"folder out",
         {path("a.pelx"), folder.path()},
         QStringLiteral("The project could not be saved to %1.\n%1 is not a "
                        "regular file (a pipe, a device or a folder); nothing was written.")
             .arg(folder.path())},
        {"unwritable out",
         {path("a.pelx"), underAFile},
         QStringLiteral("The project could not be saved to %1.\n%2 is not a folder.").arg(underAFile, path("a.pelx"))},
    };
    // The recorder is cleared before each case, so each failure must show exactly one box with
    // exactly this text. No case may leave out.pelx behind.
    for (const auto& c : cases) {
        boxes.Clear();
        EXPECT_FALSE(run(c.arguments)) << c.label;
        EXPECT_EQ(boxes.texts(), QStringList{c.message}) << c.label;
        EXPECT_FALSE(QFile::exists(path("out.pelx"))) << c.label;
    }
    // No failed run records a latest project in the profile.
    EXPECT_TRUE(latestProject().isEmpty());
}

} // namespace
