/*
 * Drives the firmware, file and information panels of the tool dialog directly, with file choosers
 * and message boxes replaced by recording services so that each request and each text can be
 * checked. The firmware tests build a small container with writeFirmware and block, load it
 * through the browse button, and check the rows shown, the module indexes a tick selects and the
 * file BuildChosenFirmware assembles in a private work folder. The file tests check which chooser
 * each command opens. The information tests check the limit on enabled service logs and the saving
 * of the information file.
 */
#include "CDataCenter.h"
#include "CFwrUpdateDlg.h"
#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "CToolBaseDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "LanguagePack.h"
#include "PrivateCopy.h"
#include "RecordingFileDialogService.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Module block with a 104-byte header, just enough for the version word at 100; the word at 4
// stays zero and the image repeats the name's first letter, so the name must not be empty.
QByteArray block(const QByteArray& name, quint32 version, int imageSize, quint32 valueC = 0)
{
    QByteArray header(104, '\0');
    qToLittleEndian<quint32>(104, header.data());
    header.replace(8, name.size(), name);
    qToLittleEndian<quint32>(static_cast<quint32>(imageSize), header.data() + 72);
    qToLittleEndian<quint32>(valueC, header.data() + 96);
    qToLittleEndian<quint32>(version, header.data() + 100);
    return header + QByteArray(imageSize, name.at(0));
}

// Writes a 64-byte header holding its length, the current format and the block count at byte 20,
// then the blocks; the name is always source.hfm, so a second call in one folder overwrites the
// first.
QString writeFirmware(const QTemporaryDir& folder, const QList<QByteArray>& blocks)
{
    QByteArray file(64, '\0');
    qToLittleEndian<quint32>(64, file.data());
    qToLittleEndian<quint32>(kFirmwareFormatCurrent, file.data() + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(blocks.size()), file.data() + 20);
    for (const QByteArray& b : blocks)
        file += b;
    const QString path = folder.filePath(QStringLiteral("source.hfm"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(file);
    return path;
}

TEST(FirmwarePanelTest, ListsTheSystemRowFirstAndAssemblesTheTickedModules)
{
    QTemporaryDir folder;
    // Two modules ending in _4100, a rescue module, a plain module and two modules that carry
    // kFirmwareGroupMark.
    const QString source = writeFirmware(
        folder, {block("ROOTFS_4100", 0x010101, 10), block("KERNEL_4100", 0x020301, 20), block("RESCUE", 0x0101, 5),
                 block("42M-5470", 0x0203, 7), block("42M-GRP-A", 0x0101, 3, kFirmwareGroupMark),
                 block("42M-GRP-B", 0x0101, 3, kFirmwareGroupMark)});
    RecordingFileDialogService files;
    files.QueueAnswer(source);
    QWidget tool;
    CFwrUpdateDlg panel(kCmdModuleFirmware, 500, 300, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    EXPECT_EQ(panel.itemText(kStaticPanelCaption), LoadLangString(231));
    panel.item<QPushButton>(kButtonBrowseFile)->click();
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.requests().first().kind, FileDialogKind::Open);
    EXPECT_EQ(files.requests().first().caption, LoadLangString(233));
    EXPECT_EQ(panel.itemText(kEditFilePath), source);

    // The system modules merge into one row shown as 4100 with 0x010101 as 1.1.1, 0x0203 shows as
    // 3.2, and both group modules share a single row under the first group name.
    EXPECT_EQ(panel.RowTexts(), QStringList({QStringLiteral("4100_1.1.1"), QStringLiteral("42M-5470_3.2"),
                                             QStringLiteral("42M-GRP-A_1.1")}));
    // System row ticked: kernel and root file system, then the rescue system.
    EXPECT_EQ(panel.ChosenModules(), QList<int>({1, 0, 2}));
    panel.SetRowTicked(2, true);
    // Ticking the group row adds both group members, indexes 4 and 5, after the system modules.
    EXPECT_EQ(panel.ChosenModules(), QList<int>({1, 0, 2, 4, 5}));

    QString error;
    const std::unique_ptr<PrivateFolder> work = MakePrivateWorkFolder("firmware-XXXXXX", error);
    ASSERT_TRUE(work) << error.toStdString();
    panel.TickAll(false);
    // With nothing ticked no file is built and the returned path is empty.
    EXPECT_TRUE(panel.BuildChosenFirmware(*work).isEmpty());
    panel.SetRowTicked(1, true);
    const QString built = panel.BuildChosenFirmware(*work);
    ASSERT_FALSE(built.isEmpty());
    // With one plain module ticked the file lands in the work folder itself, and the folder grants
    // others neither read nor write.
    EXPECT_EQ(QFileInfo(built).fileName(), QStringLiteral("ulTEK_FW_40.hfm"));
    EXPECT_EQ(QFileInfo(built).absolutePath(), QFileInfo(work->path()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(work->path()).permissions() & (QFile::ReadOther | QFile::WriteOther), 0);
    FirmwareHeaderWords words{};
    std::vector<FirmwareModuleRecord> records;
    // The built file holds only the ticked module, index 3.
    ASSERT_EQ(ReadFirmwareModuleHeaders(built, 1, words, records), kFirmwareResultOk);
    EXPECT_EQ(records.front().name, QByteArray("42M-5470"));
}

TEST(FirmwarePanelTest, AFileThatCannotBeReadLeavesTheListEmpty)
{
    QTemporaryDir folder;
    // A 204-byte block cut to 150 bytes leaves its 100-byte image short, so loading fails and
    // leaves no rows and nothing to build.
    QByteArray truncated = block("KERNEL", 1, 100);
    const QString path = writeFirmware(folder, {truncated.left(150)});
    QWidget tool;
    CFwrUpdateDlg panel(kCmdModuleFirmware, 500, 300, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    EXPECT_FALSE(panel.LoadFirmwareFile(path));
    EXPECT_TRUE(panel.RowTexts().isEmpty());
    QString error;
    const std::unique_ptr<PrivateFolder> work = MakePrivateWorkFolder("firmware-XXXXXX", error);
    ASSERT_TRUE(work) << error.toStdString();
    EXPECT_TRUE(panel.BuildChosenFirmware(*work).isEmpty());
}

TEST(FilePanelTest, ReadingTheConfigurationAsksWhereToSave)
{
    RecordingFileDialogService files;
    // The queued answer is what the chooser returns, and the panel takes it as its path.
    files.QueueAnswer(QStringLiteral("/tmp/read.pelx"));
    QWidget tool;
    CUpdateDlg panel(kCmdReadConfiguration, 400, 80, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    panel.item<QPushButton>(kButtonBrowseFile)->click();
    // Reading fills a file, so the chooser opened is a Save one.
    EXPECT_EQ(files.requests().first().kind, FileDialogKind::Save);
    EXPECT_EQ(panel.ChosenPath(), QStringLiteral("/tmp/read.pelx"));
}

// What the user reads in the tool dialog of each file command, and the chooser its browse button opens.
TEST(FilePanelTest, CaptionAndChooserSayWhetherTheFileIsSentOrFilled)
{
    const struct {
        int command;
        const char* caption;
        FileDialogKind chooser;
    } cases[] = {
        {kCmdSendConfiguration, "Choose the file to send to the controller.", FileDialogKind::Open},
        {kCmdSendFileForProcessing, "Choose the file to send to the controller.", FileDialogKind::Open},
        {kCmdReadConfiguration, "Choose the file the controller's configuration is saved in.", FileDialogKind::Save},
    };
    for (const auto& c : cases) {
        RecordingFileDialogService files;
        RecordingLogSink log;
        CDataCenter model;
        CToolBaseDlg dialog(model, &log, c.command, QString());
        QString caption;
        // Runs once DoModal has entered its loop, so the dialog is the active modal widget;
        // clicking Cancel closes it and lets DoModal return.
        QTimer::singleShot(0, &dialog, [&] {
            ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
            ASSERT_NE(dialog.filePage(), nullptr);
            caption = dialog.filePage()->itemText(kStaticPanelCaption);
            dialog.filePage()->item<QPushButton>(kButtonBrowseFile)->click();
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        dialog.DoModal();
        EXPECT_EQ(caption, QLatin1String(c.caption)) << c.command;
        // No answer is queued, yet the browse click must still record exactly one chooser request
        // that has a caption.
        ASSERT_EQ(files.requests().size(), 1) << c.command;
        EXPECT_EQ(files.requests()[0].kind, c.chooser) << c.command;
        EXPECT_FALSE(files.requests()[0].caption.isEmpty()) << c.command;
    }
}

TEST(InformationPanelTest, AtMostSixServiceLogsCanBeEnabled)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    QWidget tool;
    CGetDeviceInfoDlg panel(kCmdLogSettings, 400, 250, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    EXPECT_EQ(panel.list()->GetColumnCount(), 2);
    EXPECT_TRUE(panel.control(kButtonSaveInfoFile)->isHidden());
    std::vector<LogSettingEntry> entries;
    // Service log types 0 to 7 with the first six enabled, which is the limit, then the system
    // log, disabled, in row 8.
    for (std::uint16_t type = 0; type < 8; ++type)
        entries.push_back({type, type < 6 ? kLogStateEnabled : kLogStateDisabled});
    entries.push_back({kSystemLogType, kLogStateDisabled});
    panel.FillLogSettings(entries);
    EXPECT_EQ(panel.list()->GetItemText(8, 0), LoadLangString(784));
    EXPECT_EQ(panel.list()->GetItemText(0, 1), QStringLiteral("Enable"));

    // Opens the choice combo on the row's second column, picks the text and commits it the way a
    // user would.
    auto choose = [&](int row, const char* text) {
        panel.OnListClick(row, 1);
        auto* combo = panel.item<QComboBox>(kComboLogChoice);
        combo->setCurrentIndex(combo->findText(QLatin1String(text)));
        panel.OnLogChoiceDone();
    };
    // Enabling a seventh log is refused with message 795, and the row stays Disable.
    choose(6, "Enable"); // a seventh service log
    EXPECT_EQ(boxes.texts(), QStringList{LoadLangString(795)});
    EXPECT_EQ(panel.logSettings()[6].state, kLogStateDisabled);
    EXPECT_EQ(panel.list()->GetItemText(6, 1), QStringLiteral("Disable"));
    choose(8, "Enable"); // the system log is not counted
    EXPECT_EQ(panel.logSettings()[8].state, kLogStateEnabled);
    // Disabling row 0 drops the count to five, so row 6 can then be enabled without a second box.
    choose(0, "Disable");
    choose(6, "Enable");
    EXPECT_EQ(panel.logSettings()[6].state, kLogStateEnabled);
    EXPECT_EQ(boxes.boxes().size(), 1);
}

TEST(InformationPanelTest, SavesTheInformationFileThroughTheChooser)
{
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    RecordingFileDialogService files;
    QTemporaryDir folder;
    // A file written here is set as the information file; Save copies it to the path the chooser
    // returns and shows message 354.
    const QString info = folder.filePath(QStringLiteral("x5_Info.xml"));
    QFile file(info);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<x5_Info/>");
    file.close();
    files.QueueAnswer(folder.filePath(QStringLiteral("copy.xml")));
    QWidget tool;
    CGetDeviceInfoDlg panel(kCmdDeviceInformation, 400, 250, &tool);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    EXPECT_FALSE(panel.control(kButtonSaveInfoFile)->isHidden());
    panel.SetInfoFilePath(info);
    panel.item<QPushButton>(kButtonSaveInfoFile)->click();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("copy.xml"))));
    EXPECT_EQ(boxes.texts(), QStringList{LoadLangString(354)});
}

} // namespace
