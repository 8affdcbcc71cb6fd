// Read Configuration with the file's path typed into the file field of the running dialog, against
// the simulated controller: an existing file is replaced only after the question Browse... asks
// (and no other), the open project's own file is refused whatever name reaches it, the read starts
// from nothing whatever the old file holds, and a finished read is said in a box naming the file.

#include "OperationRun.h"

#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "RecordingFileDialogService.h"

#include "FileSizeLimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>
#include <QtTest/QTest>

#include <unistd.h>

namespace {

constexpr std::uint8_t kReadConfigurationType = 1;

class ReadConfigurationTypedPathTest : public OperationRunFixture {
protected:
    void SetUp() override
    {
        simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(kOnController.begin(), kOnController.end()));
    }

    struct Read {
        QStringList boxes;
        QList<unsigned> flags;
    };

    // Types the path into the file field (over what it holds), then presses OK, with the answers
    // queued for the boxes that follow.
    Read TypeAndRead(const QString& typed, const QList<int>& answers, const QString& openProject = {})
    {
        adjustHooks_ = [openProject](ToolDialogHooks& hooks) { hooks.openProjectPath = openProject; };
        CToolBaseDlg& dialog = Make(kCmdReadConfiguration);
        Read read;
        QTimer::singleShot(0, &dialog, [&] {
            QApplication::setActiveWindow(&dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* field = dialog.filePage()->item<QLineEdit>(kEditFilePath);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            EXPECT_EQ(field->text(), typed);
            boxes_.Clear();
            for (const int answer : answers)
                boxes_.QueueAnswer(answer);
            dialog.item<QPushButton>(IDOK)->click(); // returns once the read has ended
            read.boxes = boxes_.texts();
            for (const RecordedMessageBox& box : boxes_.boxes())
                read.flags.append(box.flags);
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        ExpectNoConnectionOpen(simulator_);
        return read;
    }

    static QByteArray contentOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString question(const QString& path) const
    {
        return path + QStringLiteral(" already exists.\nDo you want to replace it?");
    }
    static QString readInto(const QString& path)
    {
        return QStringLiteral("The controller's configuration was read into %1.").arg(path);
    }

    // The size of the local file the library named in its request for the configuration's
    // information (what it started the read from); -1 without such a request.
    qint64 localSizeAsked() const
    {
        for (const pelsim::SimRecordedRequest& request : simulator_.Requests(kFileInfoCommand)) {
            const pelsim::Bytes& payload = request.frame.payload;
            if (payload.size() >= 6 && payload[1] == kReadConfigurationType)
                return qFromLittleEndian<quint32>(payload.data() + 2);
        }
        return -1;
    }

    const QByteArray kOnController = sampleProject(); // a project: a read takes nothing else
    const QByteArray kEarlier = QByteArrayLiteral("<Project>the user's earlier file</Project>\n");
};

TEST_F(ReadConfigurationTypedPathTest, ATypedExistingFileIsReplacedOnlyAfterTheQuestion)
{
    const QString fresh = folder_.filePath(QStringLiteral("fresh.pelx"));
    const struct {
        const char* label;
        bool exists;
        QList<int> answers;
        bool replaced;
    } cases[] = {
        {"existing file, No", true, {IDNO}, false},
        {"existing file, closed without an answer", true, {IDCANCEL}, false},
        {"existing file, Yes", true, {IDYES}, true},
        {"new file", false, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        QFile::remove(fresh);
        if (c.exists)
            writeFile(QStringLiteral("fresh.pelx"), kEarlier);
        const int connections = simulator_.AcceptedConnections();
        const Read read = TypeAndRead(fresh, c.answers);
        QStringList expected;
        if (c.exists)
            expected.append(question(fresh));
        if (c.replaced)
            expected.append(readInto(fresh));
        EXPECT_EQ(read.boxes, expected);
        if (c.exists) {
            ASSERT_FALSE(read.flags.isEmpty());
            EXPECT_EQ(read.flags[0], MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) << "No is the default";
        }
        EXPECT_EQ(contentOf(fresh), c.replaced ? kOnController : kEarlier);
        EXPECT_EQ(simulator_.AcceptedConnections() > connections, c.replaced) << "the controller is asked only then";
    }
}

// The window's project is its file, whatever name the typed path reaches it by; a copy of it is
// another file, which the read may replace.
TEST_F(ReadConfigurationTypedPathTest, TheOpenProjectsOwnFileIsRefusedWhateverNameReachesIt)
{
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("b")));
    const QString project = writeFile(QStringLiteral("b/open.pelx"), kEarlier);
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(project, folder_.filePath(QStringLiteral("link.pelx"))));
    ASSERT_TRUE(QFile::link(folder_.filePath(QStringLiteral("b")), folder_.filePath(QStringLiteral("folderlink"))));
    ASSERT_EQ(::link(QFile::encodeName(project).constData(),
                     QFile::encodeName(folder_.filePath(QStringLiteral("hard.pelx"))).constData()),
              0);
    writeFile(QStringLiteral("copy.pelx"), kEarlier);
    const struct {
        const char* label;
        QString typed;
        bool refused;
    } cases[] = {
        {"as the window has it", project, true},
        {"by another spelling", folder_.filePath(QStringLiteral("sub/../b/open.pelx")), true},
        {"through a link to the file", folder_.filePath(QStringLiteral("link.pelx")), true},
        {"through a link to its folder", folder_.filePath(QStringLiteral("folderlink/open.pelx")), true},
        {"by a hard link", folder_.filePath(QStringLiteral("hard.pelx")), true},
        {"a copy of it", folder_.filePath(QStringLiteral("copy.pelx")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int connections = simulator_.AcceptedConnections();
        const Read read = TypeAndRead(c.typed, {IDYES, IDYES}, project);
        const QStringList expected =
            c.refused ? QStringList{QStringLiteral(
                                        "The configuration is not read into %1: it is the file of the project open "
                                        "in this window, which would not be reloaded, and its next save would "
                                        "write over what was read. Choose another file.")
                                        .arg(c.typed)}
                      : QStringList{question(c.typed), readInto(c.typed)};
        EXPECT_EQ(read.boxes, expected);
        EXPECT_EQ(contentOf(project), kEarlier);
        EXPECT_EQ(contentOf(c.typed), c.refused ? kEarlier : kOnController);
        EXPECT_EQ(simulator_.AcceptedConnections() > connections, !c.refused)
            << "a refusal comes before the controller is asked";
    }
}

// The read goes into a new private file, never into a copy of the old one: the library asks
// nothing about what the old file holds (not even when it holds what the controller holds), and
// however large the old file is, nothing of it is copied. The process may write no file larger than
// 64 MiB meanwhile, so that a copy that started anyway fails at once instead of filling the disk.
TEST_F(ReadConfigurationTypedPathTest, TheReadStartsFromNothingWhateverTheOldFileHolds)
{
    constexpr qint64 kSparseSize = qint64(1) << 40;
    const QString target = folder_.filePath(QStringLiteral("target.pelx"));
    const struct {
        const char* label;
        QByteArray bytes;
        qint64 sparseSize; // 0: the file holds the bytes alone
    } cases[] = {
        {"an earlier file", kEarlier, 0},
        {"the file the controller holds", kOnController, 0},
        {"a sparse file of 1 TiB", kEarlier, kSparseSize},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearRequests();
        writeFile(QStringLiteral("target.pelx"), c.bytes);
        if (c.sparseSize > 0) {
            ASSERT_TRUE(QFile::resize(target, c.sparseSize));
        }
        const FileSizeLimit limit(qint64(64) << 20);
        const Read read = TypeAndRead(target, {IDYES, IDYES});
        EXPECT_EQ(read.boxes, (QStringList{question(target), readInto(target)}));
        EXPECT_EQ(contentOf(target), kOnController);
        EXPECT_EQ(localSizeAsked(), 0) << "the read started from the old file";
    }
}

// The chooser asked already (the program's chooser asks before it names an existing file): the
// read asks no second time, also when the file holds what the controller holds, and says where it
// read to.
TEST_F(ReadConfigurationTypedPathTest, ABrowsedFileIsAskedAboutOnce)
{
    for (const QByteArray& earlier : {kEarlier, kOnController}) {
        SCOPED_TRACE(earlier.toStdString());
        const QString chosen = writeFile(QStringLiteral("chosen.pelx"), earlier);
        RecordingFileDialogService chooser;
        chooser.QueueAnswer(chosen);
        CToolBaseDlg& dialog = Make(kCmdReadConfiguration);
        QStringList boxes;
        QTimer::singleShot(0, &dialog, [&] {
            boxes_.Clear();
            dialog.filePage()->item<QPushButton>(kButtonBrowseFile)->click();
            dialog.item<QPushButton>(IDOK)->click();
            boxes = boxes_.texts();
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        dialog.DoModal();
        EXPECT_EQ(boxes, QStringList{readInto(chosen)});
        EXPECT_EQ(contentOf(chosen), kOnController);
    }
}

} // namespace
