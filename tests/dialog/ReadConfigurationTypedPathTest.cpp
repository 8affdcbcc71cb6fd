// Read Configuration with the file's path typed into the file field of the running dialog, against
// the simulated controller: an existing file is replaced only after the question Browse... asks,
// the open project's own file is refused by name, and a finished read is said in a box naming the
// file.

#include "OperationRun.h"

#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "RecordingFileDialogService.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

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

    const QByteArray kOnController = QByteArrayLiteral("<Project>read from the controller</Project>\n");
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

TEST_F(ReadConfigurationTypedPathTest, TheOpenProjectsOwnFileIsRefusedByName)
{
    const QString project = writeFile(QStringLiteral("open.pelx"), kEarlier);
    QDir(folder_.path()).mkdir(QStringLiteral("sub"));
    const struct {
        const char* label;
        QString typed;
    } cases[] = {
        {"as the window has it", project},
        {"by another spelling", folder_.filePath(QStringLiteral("sub/../open.pelx"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const int connections = simulator_.AcceptedConnections();
        const Read read = TypeAndRead(c.typed, {IDYES, IDYES}, project);
        EXPECT_EQ(
            read.boxes,
            QStringList{QStringLiteral("The configuration is not read into %1: it is the file of the project open "
                                       "in this window, which would not be reloaded, and its next save would "
                                       "write over what was read. Choose another file.")
                            .arg(c.typed)});
        EXPECT_EQ(contentOf(project), kEarlier);
        EXPECT_EQ(simulator_.AcceptedConnections(), connections) << "refused before the controller is asked";
    }
}

// The chooser asked already (the program's chooser asks before it names an existing file): the
// read asks no second time, and says where it read to.
TEST_F(ReadConfigurationTypedPathTest, ABrowsedFileIsAskedAboutOnce)
{
    const QString chosen = writeFile(QStringLiteral("chosen.pelx"), kEarlier);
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

} // namespace
