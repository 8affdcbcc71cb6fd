// The window's save (Ctrl+S), Export Tag Defines and the batch save over a file on a share that
// cannot report its attributes (EIO) or set an access list (EPERM): each file is saved, and where
// the old file had an access list or an attribute that the new one could not keep, the user is
// told which, in a box and the log pane (stderr and exit code 4 for the batch save). An attribute
// the share cannot list is not known to be lost, and not said.
#include "CMainFrame.h"

#include "CBatchSave.h"
#include "CDeviceForm.h"
#include "CListCtrlEx.h"
#include "CTemplatePlacer.h"
#include "CLogForm.h"
#include "FakeDisk.h"
#include "FileAccessLists.h"
#include "FileBytes.h"
#include "MainFormIds.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <pwd.h>

namespace {

constexpr const char* kList = "user::rw-,user:daemon:r--,group::---,mask::r--,other::---";
constexpr const char* kNote = "user.pelandrix.note";

// An SMB client: the attribute list answers EIO, an access list cannot be set.
const FakeDisk kSmb({.label = "SMB", .reportsAttributes = false, .keepsAttributes = false, .keepsAccessLists = false});

enum class Command { Save, ExportTagDefines, BatchSave };

class SaveNoticeTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("pump");
        choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
        ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
    }

    QString path(const char* name) const { return QDir(folder.path()).filePath(QString::fromLatin1(name)); }

    // The file the command writes, there already; with the colleague's access list and a note
    // when shared. False when this file system takes neither.
    bool prepare(Command command, const QString& file, bool shared)
    {
        if (command == Command::ExportTagDefines) {
            EXPECT_TRUE(WriteFileBytes(file, "#define OLD 1\n"));
        } else {
            files.QueueAnswer(file);
            frame.OnCommand(kCommandSaveProjectAs);
        }
        EXPECT_TRUE(QFile::exists(file));
        boxes.Clear();
        return !shared || (setAccessList(file, ACL_TYPE_ACCESS, kList) && setAttribute(file, kNote, "night shift"));
    }

    // Runs the command onto the file; the batch save's exit code, else 0.
    int run(Command command, const QString& file)
    {
        switch (command) {
        case Command::Save:
            frame.OnCommand(kCommandSaveProject);
            return 0;
        case Command::ExportTagDefines:
            files.QueueAnswer(file);
            frame.OnCommand(kCommandExportTagDefines);
            return 0;
        case Command::BatchSave: {
            CBatchSave batch(path("Profile.ini"));
            batch.Run({QStringLiteral("-S"), file});
            return batch.ExitCode();
        }
        }
        return -1;
    }

    QString lastLogLine() const
    {
        const CListCtrlEx* log = frame.GetLogForm()->list();
        return log->GetItemCount() > 0 ? log->GetItemText(0, 2) : QString();
    }

    QTemporaryDir folder;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scopedBoxes{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
};

TEST_F(SaveNoticeTest, EachCommandSavesOnTheShareAndSaysWhatTheNewFileDidNotKeep)
{
    if (!::getpwnam("daemon"))
        GTEST_SKIP() << "no account daemon to share the file with";
    const QString exported = QStringLiteral("The tag defines were exported.");
    const struct {
        const char* label;
        Command command;
        const char* file;
        bool shared;
        int exitCode;
    } rows[] = {
        {"Ctrl+S over a plain file", Command::Save, "plain.pelx", false, 0},
        {"Ctrl+S over a shared file", Command::Save, "shared.pelx", true, 0},
        {"Export Tag Defines over a plain header", Command::ExportTagDefines, "plain.h", false, 0},
        {"Export Tag Defines over a shared header", Command::ExportTagDefines, "shared.h", true, 0},
        {"-S in place over a plain file", Command::BatchSave, "batch-plain.pelx", false, CBatchSave::kExitDone},
        {"-S in place over a shared file", Command::BatchSave, "batch-shared.pelx", true,
         CBatchSave::kExitNotAllKept},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        const QString file = path(row.file);
        if (!prepare(row.command, file, row.shared))
            GTEST_SKIP() << "the file system takes no access list or attribute: " << std::strerror(errno);
        const QByteArray before = ReadFileBytes(file);
        int exitCode = 0;
        {
            const FileSystemCalls::Scope disk(kSmb);
            exitCode = run(row.command, file);
        }
        EXPECT_EQ(exitCode, row.exitCode);
        EXPECT_NE(ReadFileBytes(file), QByteArray()) << "saved";
        if (row.command == Command::ExportTagDefines) {
            EXPECT_NE(ReadFileBytes(file), before) << "the header is the project's";
        }
        const QString notice =
            file + QStringLiteral(" was saved, but this disk did not keep all that the file it replaced held: its "
                                  "access list (%1): the users and groups it named have lost their access. Nobody "
                                  "has more access to it than before.")
                       .arg(QString::fromLatin1(kList));
        QStringList expected;
        if (row.shared)
            expected.append(notice);
        else if (row.command == Command::ExportTagDefines)
            expected.append(exported);
        EXPECT_EQ(boxes.texts(), expected);
        if (row.shared) {
            EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONWARNING);
            if (row.command != Command::BatchSave)
                QTRY_COMPARE(lastLogLine(), notice);
        }
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden),
                  QStringList{});
    }
}

} // namespace
