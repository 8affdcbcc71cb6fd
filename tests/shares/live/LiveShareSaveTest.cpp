// Every save the window and the batch save make, on live shares on loopback: the bytes on the
// server are those a save on the local disk writes, no unfinished `.part` is left beside them, and
// no box is shown. On SMB through smbnetfs every save over an existing file used to fail after five
// seconds with a false reason, leaving a `.part`.
#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CMainFrame.h"
#include "CTemplatePlacer.h"
#include "FileBytes.h"
#include "LiveShare.h"
#include "MainFormIds.h"
#include "NoticeableDelays.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "WholeFileSave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

#include <sys/stat.h>

namespace {

using Kind = LiveShare::Kind;

const QString kModel = QStringLiteral("ulTEK 2300-C-T");
constexpr int kRunLimitMs = 120000;

mode_t modeOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status.st_mode & 07777;
}

QStringList partsBelow(const QString& folder)
{
    QStringList parts;
    QDirIterator walk(folder, {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        parts.append(walk.next());
    return parts;
}

// The files below the folder, by their path in it, with their bytes.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        files.insert(QDir(folder).relativeFilePath(path), ReadFileBytes(path));
    }
    return files;
}


class LiveShareSaveTest : public testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(local_.isValid());
        share_ = std::make_unique<LiveShare>(GetParam());
        if (!share_->Start())
            GTEST_SKIP() << share_->Missing().toStdString();
    }

    QString onShare(const QString& name) const { return QDir(share_->Folder()).filePath(name); }
    QString onServer(const QString& name) const { return QDir(share_->ServerFolder()).filePath(name); }
    QString onLocalDisk(const QString& name) const { return QDir(local_.path()).filePath(name); }
    // Gives the server's file group read access, as a team's file has.
    void openToTheGroup(const QString& name) const
    {
        ASSERT_EQ(::chmod(QFile::encodeName(onServer(name)).constData(), 0640), 0);
    }

    // What the server holds at the name once the client has sent it (a full cache sends a while
    // after the file was closed): the bytes when it came to hold them.
    QByteArray serverBytes(const QString& name, const QByteArray& expected) const
    {
        QByteArray held;
        NoticeableDelays::WaitUntil([&] {
            held = ReadFileBytes(onServer(name));
            return held == expected;
        });
        return held;
    }

    void ExpectNoPartLeft() const
    {
        EXPECT_EQ(partsBelow(share_->ServerFolder()), QStringList{}) << share_->Log().toStdString();
    }

    QTemporaryDir local_;
    std::unique_ptr<LiveShare> share_;
};

// The save every other one is made of, over a file that is there: three times (the group given
// read access after the first, which the later saves keep without a word), and as the copy that
// fills in a missing file only.
TEST_P(LiveShareSaveTest, TheWholeFileSaveReplacesAFileOnTheShareWithNothingLeftBeside)
{
    const QString path = onShare(QStringLiteral("plain.pelx"));
    for (const QByteArray& bytes : {QByteArray("first save\n"), QByteArray("second save, longer\n"), QByteArray("3\n")}) {
        const SaveResult saved = SaveWholeFile(path, bytes);
        ASSERT_TRUE(saved) << saved.Reason().toStdString() << " / " << saved.Error().toStdString();
        EXPECT_EQ(saved.Notice(), QString());
        EXPECT_EQ(serverBytes(QStringLiteral("plain.pelx"), bytes), bytes);
        if (bytes.startsWith("first"))
            openToTheGroup(QStringLiteral("plain.pelx"));
        else
            EXPECT_EQ(modeOf(onServer(QStringLiteral("plain.pelx"))), mode_t(0640));
    }
    SaveOptions keep;
    keep.keepExisting = true;
    EXPECT_TRUE(SaveWholeFile(path, "not written\n", keep));
    EXPECT_EQ(serverBytes(QStringLiteral("plain.pelx"), "3\n"), QByteArray("3\n"));
    ExpectNoPartLeft();
}

// Save As a new file, Ctrl+S twice (the project edited between), Save As onto the same name, and
// Export Tag Defines twice: each writes what the same save writes on the local disk, and no box.
TEST_P(LiveShareSaveTest, TheWindowsSavesWriteTheLocalBytes)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped{boxes};
    RecordingFileDialogService files;
    CMainFrame frame;
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Pump");
    choice.ModelName = kModel;
    ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
    CDataCenter& model = *frame.GetDataCenter();
    const QString project = onShare(QStringLiteral("pump.pelx"));
    const QString expected = onLocalDisk(QStringLiteral("expected.pelx"));

    const struct {
        const char* label;
        int command;
        bool choosesFile;
    } saves[] = {
        {"Save As a new file", kCommandSaveProjectAs, true},
        {"Ctrl+S", kCommandSaveProject, false},
        {"Ctrl+S again", kCommandSaveProject, false},
        {"Save As onto the same name", kCommandSaveProjectAs, true},
    };
    int round = 0;
    for (const auto& save : saves) {
        SCOPED_TRACE(save.label);
        model.ProjectName = QStringLiteral("Pump edit %1").arg(++round);
        if (save.choosesFile)
            files.QueueAnswer(project);
        frame.OnCommand(save.command);
        EXPECT_EQ(boxes.texts(), QStringList{});
        EXPECT_EQ(frame.GetProjectPath(), project);
        ASSERT_TRUE(model.SaveProject(expected));
        EXPECT_EQ(serverBytes(QStringLiteral("pump.pelx"), ReadFileBytes(expected)), ReadFileBytes(expected));
        boxes.Clear();
    }

    const QString header = onShare(QStringLiteral("tags.h"));
    ASSERT_TRUE(model.ExportTagDefines(onLocalDisk(QStringLiteral("tags.h"))));
    const QString exported = QStringLiteral("The tag defines were exported.");
    for (const char* round : {"export", "export again"}) {
        SCOPED_TRACE(round);
        files.QueueAnswer(header);
        frame.OnCommand(kCommandExportTagDefines);
        EXPECT_EQ(boxes.texts(), QStringList{exported});
        const QByteArray local = ReadFileBytes(onLocalDisk(QStringLiteral("tags.h")));
        EXPECT_EQ(serverBytes(QStringLiteral("tags.h"), local), local);
        openToTheGroup(QStringLiteral("tags.h"));
        boxes.Clear();
    }
    ExpectNoPartLeft();
}

// The workbench export into a folder on the share, twice: the same folders and files as into a
// local folder. Its template copy fills in missing files only, which needs a rename that does not
// replace or a second name, or a disk without owners (rclone's mount, which answers EIO to both):
// on SMB, where the client offers neither, the export is refused with that reason and takes away
// what it made.
TEST_P(LiveShareSaveTest, TheWorkbenchExportWritesWhatItWritesLocallyOrSaysWhyItCannot)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService scoped{boxes};
    RecordingFileDialogService chooser;
    CMainFrame frame;
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Pump");
    choice.ModelName = kModel;
    ASSERT_TRUE(frame.GetDeviceForm()->NewProject(choice));
    const QString localExport = onLocalDisk(QStringLiteral("export"));
    ASSERT_TRUE(QDir().mkpath(localExport));
    chooser.QueueAnswer(localExport);
    boxes.QueueAnswer(IDCANCEL); // do not start the workbench
    frame.OnCommand(kCommandExportISaGRAF);
    const QStringList localBoxes = boxes.texts();
    ASSERT_EQ(localBoxes.size(), 1);

    const QString sharedExport = onShare(QStringLiteral("export"));
    const bool exports = GetParam() != Kind::Smb;
    const QStringList expected = {
        exports
            ? QString(localBoxes[0]).replace(localExport, sharedExport)
            : QStringLiteral("The workbench project could not be copied into %1.\n"
                             "This disk can put a file at a name only by replacing what is there (it makes no "
                             "second name for a file), so a file that another user puts there meanwhile could be "
                             "lost; nothing was written.\nThe folders and files this export made were removed.")
                  .arg(sharedExport)};
    ASSERT_TRUE(QDir().mkpath(sharedExport));
    // The template's copy of the database, which the group may read, is replaced by the tagged one
    // without a word.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "export" : "export again");
        boxes.Clear();
        chooser.QueueAnswer(sharedExport);
        boxes.QueueAnswer(IDCANCEL);
        frame.OnCommand(kCommandExportISaGRAF);
        EXPECT_EQ(boxes.texts(), expected);
        // A replaced file still open shows on a FUSE share as a hidden name until it is closed.
        const QStringList written = exports ? filesBelow(localExport).keys() : QStringList{};
        EXPECT_TRUE(NoticeableDelays::WaitUntil([&] { return filesBelow(onServer(QStringLiteral("export"))).keys() == written; }))
            << filesBelow(onServer(QStringLiteral("export"))).keys().join(u' ').toStdString();
    }
    ExpectNoPartLeft();
}

// The batch save in place of a project on the share that its group may read: the bytes it writes
// locally, exit code 0 and nothing said; the group keeps its access.
TEST_P(LiveShareSaveTest, TheBatchSaveInPlaceWritesTheLocalBytes)
{
    const QByteArray sample = ReadFileBytes(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
    ASSERT_FALSE(sample.isEmpty());
    ASSERT_TRUE(WriteFileBytes(onLocalDisk(QStringLiteral("pump.pelx")), sample));
    ASSERT_TRUE(WriteFileBytes(onServer(QStringLiteral("pump.pelx")), sample));
    openToTheGroup(QStringLiteral("pump.pelx"));
    for (const QString& path : {onLocalDisk(QStringLiteral("pump.pelx")), onShare(QStringLiteral("pump.pelx"))}) {
        QProcess run;
        run.start(QDir(QStringLiteral(PELANDRIX_RUNTIME_DIR)).filePath(QStringLiteral("pelandrix")),
                  {QStringLiteral("-S"), path});
        ASSERT_TRUE(run.waitForFinished(kRunLimitMs));
        const QString errors = QString::fromUtf8(run.readAllStandardError());
        EXPECT_EQ(run.exitCode(), 0) << errors.toStdString();
        EXPECT_EQ(errors, QString());
    }
    const QByteArray local = ReadFileBytes(onLocalDisk(QStringLiteral("pump.pelx")));
    EXPECT_EQ(serverBytes(QStringLiteral("pump.pelx"), local), local);
    EXPECT_EQ(modeOf(onServer(QStringLiteral("pump.pelx"))), mode_t(0640));
    ExpectNoPartLeft();
}

INSTANTIATE_TEST_SUITE_P(Shares, LiveShareSaveTest,
                         testing::Values(Kind::Smb, Kind::Sftp, Kind::RcloneWebDav, Kind::RcloneFullCache), LiveShare::TestName);

} // namespace
