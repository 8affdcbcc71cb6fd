// Device > Update Module Firmware as the user meets it: a firmware file's path typed into the
// path field of the running tool dialog and the field left with Tab loads the file as Browse...
// does; a path that names no firmware file is refused in a box that says why, typed or browsed,
// and the keys are then back in the field.

#include "CFwrUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "OperationRun.h"
#include "RecordingFileDialogService.h"

#include "SimFirmwareFile.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <sys/stat.h>

namespace {

// The example firmware's kernel and root file system, shown as one row.
const QStringList kExampleRows = {QStringLiteral("4100_2.3.1")};

QString refusal(const QString& path, const char* reason)
{
    return QStringLiteral("The firmware file %1 was not loaded: %2.").arg(path, QLatin1String(reason));
}

class FirmwarePathTypingTest : public OperationRunFixture {
protected:
    FirmwarePathTypingTest()
    {
        std::string error;
        EXPECT_TRUE(pelsim::WriteExampleFirmware(firmware_.toStdString(), error)) << error;
        EXPECT_EQ(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
        writeFile(QStringLiteral("notes.txt"), "not a firmware file\n");
        QDir(folder_.path()).mkdir(QStringLiteral("folder.hfm"));
    }

    // Runs the dialog; the work is done in its modal loop on the firmware panel, with the path
    // field at hand.
    void InDialog(const std::function<void(CFwrUpdateDlg&, QLineEdit&)>& work)
    {
        CToolBaseDlg& dialog = Make(kCmdModuleFirmware);
        QTimer::singleShot(0, &dialog, [&] {
            QApplication::setActiveWindow(&dialog);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            CFwrUpdateDlg* panel = dialog.firmwarePage();
            auto* field = panel ? panel->item<QLineEdit>(kEditFilePath) : nullptr;
            EXPECT_NE(field, nullptr);
            if (field)
                work(*panel, *field);
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        dialog.DoModal();
    }

    // Clicks into the field, types the path over what it holds and leaves the field with Tab.
    static void TypePathAndTab(QLineEdit& field, const QString& path)
    {
        QTest::mouseClick(&field, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), path);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    const QString firmware_ = folder_.filePath(QStringLiteral("fw.hfm"));
    const QString fifo_ = folder_.filePath(QStringLiteral("pipe.hfm"));
    const QString notFirmware_ = folder_.filePath(QStringLiteral("notes.txt"));
    const QString folderPath_ = folder_.filePath(QStringLiteral("folder.hfm"));
    const QString missing_ = folder_.filePath(QStringLiteral("missing.hfm"));
};

TEST_F(FirmwarePathTypingTest, ATypedPathIsLoadedOrRefusedWithItsReason)
{
    const struct {
        const char* label;
        QString path;
        QStringList rows;
        QString box; // empty: none
    } cases[] = {
        {"a firmware file", firmware_, kExampleRows, {}},
        {"a missing file", missing_, {}, refusal(missing_, "No such file or directory")},
        {"a pipe", fifo_, {}, refusal(fifo_, "it is not a regular file (a pipe, a device or a folder)")},
        {"a folder", folderPath_, {}, refusal(folderPath_, "it is not a regular file (a pipe, a device or a folder)")},
        {"a file that holds no firmware", notFirmware_, {},
         refusal(notFirmware_, "it holds no firmware this program can read (its header or a module block is "
                               "damaged or cut short)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        boxes_.Clear();
        InDialog([&](CFwrUpdateDlg& panel, QLineEdit& field) {
            TypePathAndTab(field, c.path);
            EXPECT_EQ(field.hasFocus(), !c.box.isEmpty()) << "Tab moves on, unless a box sends the keys back";
            EXPECT_EQ(panel.RowTexts(), c.rows);
            EXPECT_EQ(boxes_.texts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
            EXPECT_EQ(field.text(), c.path) << "the typed path stays for the user to mend";
        });
    }
}

// A path typed over a loaded file's path empties the list: the modules shown are always those of
// the file the field names. Left again unchanged, the field is not read or refused again.
TEST_F(FirmwarePathTypingTest, AnotherTypedPathReplacesTheListAndLeavingAgainRepeatsNothing)
{
    InDialog([&](CFwrUpdateDlg& panel, QLineEdit& field) {
        TypePathAndTab(field, firmware_);
        ASSERT_EQ(panel.RowTexts(), kExampleRows);
        TypePathAndTab(field, missing_);
        EXPECT_TRUE(panel.RowTexts().isEmpty());
        EXPECT_EQ(boxes_.texts(), QStringList{refusal(missing_, "No such file or directory")});
        QTest::mouseClick(&field, Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(boxes_.texts().size(), 1);
        TypePathAndTab(field, QString());
        EXPECT_TRUE(panel.RowTexts().isEmpty());
        EXPECT_EQ(boxes_.texts().size(), 1);
    });
}

// Browse... gives a file the same reasons.
TEST_F(FirmwarePathTypingTest, ABrowsedFileIsRefusedForTheSameReason)
{
    RecordingFileDialogService files;
    files.QueueAnswer(fifo_);
    files.QueueAnswer(firmware_);
    InDialog([&](CFwrUpdateDlg& panel, QLineEdit& field) {
        auto* browse = panel.item<QPushButton>(kButtonBrowseFile);
        QTest::mouseClick(browse, Qt::LeftButton);
        EXPECT_EQ(field.text(), fifo_);
        EXPECT_TRUE(panel.RowTexts().isEmpty());
        EXPECT_EQ(boxes_.texts(),
                  QStringList{refusal(fifo_, "it is not a regular file (a pipe, a device or a folder)")});
        EXPECT_TRUE(field.hasFocus()) << "the keys are back in the field the box speaks of";
        QTest::mouseClick(browse, Qt::LeftButton);
        EXPECT_EQ(panel.RowTexts(), kExampleRows);
        EXPECT_EQ(boxes_.texts().size(), 1);
    });
}

// Enter in the field reads the file, again each time: a file mended meanwhile is taken.
TEST_F(FirmwarePathTypingTest, EnterInTheFieldReadsTheFileAgain)
{
    QWidget tool;
    CFwrUpdateDlg panel(kCmdModuleFirmware, 500, 300, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    tool.show();
    QApplication::setActiveWindow(&tool);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
    auto* field = panel.item<QLineEdit>(kEditFilePath);
    const QString later = folder_.filePath(QStringLiteral("later.hfm"));
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, later);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(boxes_.texts(), QStringList{refusal(later, "No such file or directory")});
    ASSERT_TRUE(QFile::copy(firmware_, later));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(panel.RowTexts(), kExampleRows);
    EXPECT_EQ(boxes_.texts().size(), 1);
}

} // namespace
