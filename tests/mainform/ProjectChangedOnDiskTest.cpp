// The project's file changed by someone else while the window has it open: renamed over as an
// editor saves, written in place, removed, or its folder replaced by another of the same name; the
// same length written in place with its times put back, or renamed over with the same size and
// time (as a share that keeps them shows it); or saved by a colleague while the open was still
// busy. Ctrl+S and Save As onto the same name ask first and each answer does what it says; the
// other change stays unless the user chose to save over it. A file nobody changed, or one touched
// or copied with the same bytes, is saved without a question.
#include "MainWindowFixture.h"

#include "FileBytes.h"
#include "HostileProjectFiles.h"
#include "LanguagePack.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kWindowEdit = QStringLiteral("WINDOW-EDIT");
const QByteArray kColleagueEdit = "<Project Result=\"COLLEAGUE-EDIT\"/>\n";

enum class OtherChange {
    RenamedOver,
    WrittenInPlace,
    SameLengthInPlaceTimesKept,
    RenamedOverSameSizeAndTime,
    SavedWhileOpening,
    Removed,
    FolderReplaced,
    Touched,
    CopiedSameBytes,
    OpenedAgain,
};

// The colleague's edit of the same length: one value of the window's file retyped.
const QByteArray kValueBefore = "<EventBufferSize Result=\"500\" />";
const QByteArray kValueAfter = "<EventBufferSize Result=\"777\" />";

constexpr const char* kChangedQuestion = "%1 was changed by someone else since it was opened or last saved here.";

struct ChangeCase {
    const char* label;
    OtherChange change;
    // The first line of the question, as the user reads it; empty: no question.
    const char* question;
};

const ChangeCase kChanges[] = {
    {"renamed over as an editor saves", OtherChange::RenamedOver, kChangedQuestion},
    {"written in place", OtherChange::WrittenInPlace, kChangedQuestion},
    {"the same length written in place, its times put back", OtherChange::SameLengthInPlaceTimesKept,
     kChangedQuestion},
    {"renamed over with the same size and time", OtherChange::RenamedOverSameSizeAndTime, kChangedQuestion},
    {"saved by a colleague while the open showed its notice", OtherChange::SavedWhileOpening, kChangedQuestion},
    {"removed", OtherChange::Removed, "%1 was removed by someone else since it was opened or last saved here."},
    {"its folder replaced by another of the same name", OtherChange::FolderReplaced,
     "The folder of %1 is now another folder: someone renamed or replaced it since the project was opened or last "
     "saved here."},
};

const char* const kAnswers = "Yes: save the project there anyway; what is there now is lost.\n"
                             "No: save the project under another name.\n"
                             "Cancel: do not save now.";

// How the user saves over the project's own file.
enum class SaveCommand { CtrlS, SaveAsOwnName };

const struct SaveCase {
    const char* label;
    SaveCommand command;
    int choosers; // save dialogs opened before the question
} kSaves[] = {
    {"Ctrl+S", SaveCommand::CtrlS, 0},
    {"Save As onto its own name", SaveCommand::SaveAsOwnName, 1},
};

// A colleague's save that lands while the open shows a notice, after the file was read.
class ColleagueSavesAtTheNotice : public IMessageBoxService {
public:
    ColleagueSavesAtTheNotice(QString path, QByteArray bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}

    int Show(const QString& text, const QString&, unsigned) override
    {
        texts.append(text);
        saved = saved || WriteFileBytes(path_, bytes_);
        return IDOK;
    }

    QStringList texts;
    bool saved = false;

private:
    QString path_;
    QByteArray bytes_;
};

QByteArray withValueRetyped(const QByteArray& bytes)
{
    QByteArray edited = bytes;
    const qsizetype at = edited.indexOf(kValueBefore);
    return at < 0 ? QByteArray() : edited.replace(at, kValueBefore.size(), kValueAfter);
}

struct stat statusOf(const QString& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

// The file's access and change times set to those of the status.
void putTimesBack(const QString& path, const struct stat& status)
{
    const timespec times[2] = {status.st_atim, status.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

class ProjectChangedOnDiskTest : public CellularPumpWindowFixture {
protected:
    void TearDown() override { removeAway(); }

    // The window saves its project as pump.pelx afresh, as the fixture began.
    void SetUpAgain()
    {
        removeAway();
        frame.SetProjectTitle(QString());
        model().ProjectName = QStringLiteral("Pump");
        model().ModuleInfo.ModLocation.clear();
        files.QueueAnswer(projectFile());
        frame.OnCommand(kCommandSaveProjectAs);
        ASSERT_EQ(frame.GetProjectPath(), projectFile());
        ASSERT_FALSE(holdsWindowEdit(projectFile()));
        boxes.Clear();
    }

    void removeAway()
    {
        if (!away_.isEmpty())
            QDir(away_).removeRecursively();
        away_.clear();
    }

    // Someone else's change to the window's project file.
    void changeOnDisk(OtherChange change)
    {
        const QString file = projectFile();
        const QByteArray before = ReadFileBytes(file);
        switch (change) {
        case OtherChange::RenamedOver: {
            const QString theirs = file + QStringLiteral(".colleague~");
            ASSERT_TRUE(WriteFileBytes(theirs, kColleagueEdit));
            ASSERT_EQ(::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(file).constData()), 0);
            break;
        }
        case OtherChange::WrittenInPlace: {
            const struct stat status = statusOf(file);
            ASSERT_TRUE(WriteFileBytes(file, kColleagueEdit)); // truncated and written: the same inode
            ASSERT_EQ(statusOf(file).st_ino, status.st_ino);
            break;
        }
        case OtherChange::SameLengthInPlaceTimesKept: {
            const QByteArray theirs = withValueRetyped(before);
            ASSERT_FALSE(theirs.isEmpty());
            const struct stat status = statusOf(file);
            ASSERT_TRUE(WriteFileBytes(file, theirs));
            ASSERT_NO_FATAL_FAILURE(putTimesBack(file, status));
            const struct stat after = statusOf(file);
            ASSERT_EQ(after.st_ino, status.st_ino);
            ASSERT_EQ(after.st_size, status.st_size);
            ASSERT_EQ(after.st_mtim.tv_sec, status.st_mtim.tv_sec);
            ASSERT_EQ(after.st_mtim.tv_nsec, status.st_mtim.tv_nsec);
            break;
        }
        case OtherChange::RenamedOverSameSizeAndTime: {
            const QByteArray theirs = withValueRetyped(before);
            ASSERT_FALSE(theirs.isEmpty());
            const struct stat status = statusOf(file);
            const QString copy = file + QStringLiteral(".colleague~");
            ASSERT_TRUE(WriteFileBytes(copy, theirs));
            ASSERT_NO_FATAL_FAILURE(putTimesBack(copy, status));
            ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
            const struct stat after = statusOf(file);
            ASSERT_EQ(after.st_size, status.st_size);
            ASSERT_EQ(after.st_mtim.tv_nsec, status.st_mtim.tv_nsec);
            break;
        }
        case OtherChange::SavedWhileOpening: {
            // A file whose open shows a notice (an element it passes over) once it has read it.
            const QByteArray opened = HostileProjectFiles::WithCommentBeforeSlots(before);
            ASSERT_FALSE(opened.isEmpty());
            ASSERT_TRUE(WriteFileBytes(file, opened));
            ColleagueSavesAtTheNotice colleague(file, kColleagueEdit);
            {
                const ScopedMessageBoxService scoped(colleague);
                frame.OnOpenCommandLineProject(file);
            }
            ASSERT_EQ(colleague.texts.size(), 1) << colleague.texts.join(u'|').toStdString();
            ASSERT_TRUE(colleague.saved);
            ASSERT_EQ(frame.GetProjectPath(), file);
            ASSERT_FALSE(frame.IsProjectEmpty());
            break;
        }
        case OtherChange::Removed:
            ASSERT_TRUE(QFile::remove(file));
            break;
        case OtherChange::FolderReplaced: {
            // Renamed away and another folder made at its name, with a project of its own.
            away_ = folder.path() + QStringLiteral("-away");
            ASSERT_EQ(::rename(QFile::encodeName(folder.path()).constData(), QFile::encodeName(away_).constData()), 0);
            ASSERT_TRUE(QDir().mkdir(folder.path()));
            ASSERT_TRUE(WriteFileBytes(file, kColleagueEdit));
            break;
        }
        case OtherChange::Touched: {
            const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
            ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
            break;
        }
        case OtherChange::CopiedSameBytes: {
            const QString copy = file + QStringLiteral(".copy~");
            ASSERT_TRUE(WriteFileBytes(copy, before));
            ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
            break;
        }
        case OtherChange::OpenedAgain:
            frame.OnOpenCommandLineProject(file);
            ASSERT_EQ(frame.GetProjectPath(), file);
            break;
        }
    }

    // The window's own edit, then Ctrl+S as the user presses it.
    void editAndPressSave()
    {
        model().ModuleInfo.ModLocation = kWindowEdit;
        tree()->setFocus();
        press(Qt::Key_S, Qt::ControlModifier);
    }

    // The window's own edit saved over its file by the command; a save dialog that follows the
    // question (No) is answered with the other path.
    void editAndSave(SaveCommand command, const QString& elsewhere = QString())
    {
        if (command == SaveCommand::SaveAsOwnName) {
            files.QueueAnswer(projectFile());
            model().ModuleInfo.ModLocation = kWindowEdit;
        }
        if (!elsewhere.isEmpty())
            files.QueueAnswer(elsewhere);
        if (command == SaveCommand::CtrlS)
            editAndPressSave();
        else
            frame.OnCommand(kCommandSaveProjectAs);
    }

    static bool holdsWindowEdit(const QString& path)
    {
        return ReadFileBytes(path).contains('"' + kWindowEdit.toUtf8() + '"');
    }

    QString away_;
};

// Yes saves over what is there now; the question names what happened to the file.
TEST_F(ProjectChangedOnDiskTest, YesSavesOverTheOtherChange)
{
    for (const SaveCase& save : kSaves) {
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE(std::string(save.label) + ", " + c.label);
            ASSERT_NO_FATAL_FAILURE(SetUpAgain());
            ASSERT_NO_FATAL_FAILURE(changeOnDisk(c.change));
            boxes.Clear();
            boxes.QueueAnswer(IDYES);
            const qsizetype asked = files.requests().size();
            editAndSave(save.command);

            ASSERT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.question).arg(projectFile()) + u'\n' +
                                                 QString::fromUtf8(kAnswers)});
            EXPECT_EQ(boxes.boxes()[0].flags, MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2);
            EXPECT_TRUE(holdsWindowEdit(projectFile()));
            EXPECT_FALSE(ReadFileBytes(projectFile()).contains(kColleagueEdit));
            EXPECT_FALSE(ReadFileBytes(projectFile()).contains(kValueAfter));
            EXPECT_EQ(frame.GetProjectPath(), projectFile());
            EXPECT_EQ(files.requests().size(), asked + save.choosers);

            // Saved again at once: the file is the window's now, so no question.
            boxes.Clear();
            editAndSave(save.command);
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        }
    }
}

// No opens the save dialog; the project goes where the user chose and the other change stays.
TEST_F(ProjectChangedOnDiskTest, NoSavesElsewhereAndKeepsTheOtherChange)
{
    QTemporaryDir elsewhereFolder;
    ASSERT_TRUE(elsewhereFolder.isValid());
    int index = 0;
    for (const SaveCase& save : kSaves) {
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE(std::string(save.label) + ", " + c.label);
            ASSERT_NO_FATAL_FAILURE(SetUpAgain());
            ASSERT_NO_FATAL_FAILURE(changeOnDisk(c.change));
            boxes.Clear();
            const QByteArray theirs = ReadFileBytes(projectFile());
            const bool theirsThere = QFile::exists(projectFile());
            const QString elsewhere =
                QDir(elsewhereFolder.path()).filePath(QStringLiteral("mine-%1.pelx").arg(++index));
            boxes.QueueAnswer(IDNO);
            const qsizetype asked = files.requests().size();
            editAndSave(save.command, elsewhere);

            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(files.requests().size(), asked + save.choosers + 1) << "the save dialog was opened";
            EXPECT_TRUE(holdsWindowEdit(elsewhere));
            EXPECT_EQ(QFile::exists(projectFile()), theirsThere);
            EXPECT_EQ(ReadFileBytes(projectFile()), theirs);
            EXPECT_EQ(frame.GetProjectPath(), elsewhere);
        }
    }
}

// Cancel writes nothing: the other change stays and the window keeps its file.
TEST_F(ProjectChangedOnDiskTest, CancelSavesNothing)
{
    for (const SaveCase& save : kSaves) {
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE(std::string(save.label) + ", " + c.label);
            ASSERT_NO_FATAL_FAILURE(SetUpAgain());
            ASSERT_NO_FATAL_FAILURE(changeOnDisk(c.change));
            boxes.Clear();
            const QByteArray theirs = ReadFileBytes(projectFile());
            const bool theirsThere = QFile::exists(projectFile());
            const QStringList before =
                QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            boxes.QueueAnswer(IDCANCEL);
            const qsizetype asked = files.requests().size();
            editAndSave(save.command);

            EXPECT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
            EXPECT_EQ(files.requests().size(), asked + save.choosers);
            EXPECT_EQ(QFile::exists(projectFile()), theirsThere);
            EXPECT_EQ(ReadFileBytes(projectFile()), theirs);
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
            EXPECT_EQ(frame.GetProjectPath(), projectFile());
        }
    }
}

// Nothing to lose: a file nobody changed since it was saved or opened, touched, or copied over
// with the same bytes (a new inode, as a stick plugged in again gives) is saved without a question.
TEST_F(ProjectChangedOnDiskTest, TheSameBytesAreSavedOverWithoutAQuestion)
{
    const struct {
        const char* label;
        std::optional<OtherChange> change;
    } cases[] = {
        {"nobody changed it", std::nullopt},
        {"opened again, nobody changed it", OtherChange::OpenedAgain},
        {"touched", OtherChange::Touched},
        {"copied over with the same bytes", OtherChange::CopiedSameBytes},
    };
    for (const SaveCase& save : kSaves) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(save.label) + ", " + c.label);
            ASSERT_NO_FATAL_FAILURE(SetUpAgain());
            if (c.change) {
                ASSERT_NO_FATAL_FAILURE(changeOnDisk(*c.change));
            }
            boxes.Clear();
            editAndSave(save.command);
            EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(holdsWindowEdit(projectFile()));
        }
    }
}

// Save As onto the project's own name asks too; a file opened (not saved here) is remembered as
// opened.
TEST_F(ProjectChangedOnDiskTest, SaveAsOntoTheSameNameAndAnOpenedFileAskToo)
{
    frame.OnOpenCommandLineProject(projectFile());
    ASSERT_EQ(frame.GetProjectPath(), projectFile());
    ASSERT_NO_FATAL_FAILURE(changeOnDisk(OtherChange::WrittenInPlace));
    boxes.Clear();
    boxes.QueueAnswer(IDCANCEL);
    files.QueueAnswer(projectFile());
    model().ModuleInfo.ModLocation = kWindowEdit;
    frame.OnCommand(kCommandSaveProjectAs);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(
        QStringLiteral("%1 was changed by someone else since it was opened or last saved here.").arg(projectFile())));
    EXPECT_EQ(ReadFileBytes(projectFile()), kColleagueEdit);
}

} // namespace
