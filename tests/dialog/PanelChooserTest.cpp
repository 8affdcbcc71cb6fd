// The file choosers of the tool dialog's panels as the user meets them: the title of the file
// panel's chooser for each file command, and what the information panel says after its "save as".
#include "CDataCenter.h"
#include "CGetDeviceInfoDlg.h"
#include "CToolBaseDlg.h"
#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "LanguagePack.h"
#include "RecordingFileDialogService.h"
#include "RecordingLogSink.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include "FileBytes.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr unsigned kStringProjectFilter = 222;

// Each command's chooser says what the file is for; none shows a file filter as its title.
TEST(FilePanelChooserTest, TitleSaysWhatTheFileIsFor)
{
    const struct {
        int command;
        const char* title;
    } cases[] = {
        {kCmdSendConfiguration, "Open the Configuration File to Send"},
        {kCmdSendFileForProcessing, "Open File to Send"},
        {kCmdReadConfiguration, "Save the Controller's Configuration As"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        RecordingFileDialogService files;
        RecordingLogSink log;
        CDataCenter model;
        CToolBaseDlg dialog(model, &log, c.command, QString());
        QTimer::singleShot(0, &dialog, [&] {
            ASSERT_NE(dialog.filePage(), nullptr);
            dialog.filePage()->item<QPushButton>(kButtonBrowseFile)->click();
            dialog.item<QPushButton>(IDCANCEL)->click();
        });
        dialog.DoModal();
        ASSERT_EQ(files.requests().size(), 1);
        const std::string title = files.requests()[0].caption.toStdString();
        EXPECT_EQ(title, c.title);
        EXPECT_NE(title, LoadLangString(kStringProjectFilter).toStdString());
    }
}

// Cancelling the chooser (or declining to replace a file) is no failure; a copy that fails is.
TEST(InformationPanelSaveTest, OnlyAFailedCopyShowsTheErrorBox)
{
    TestFolder folder;
    const QString info = folder.WriteFile(QStringLiteral("x5_Info.xml"), "<x5_Info/>");
    folder.WriteFile(QStringLiteral("taken.xml"), {});

    const struct {
        const char* label;
        QString chosen;
        int replaceAnswer; // 0: no replacement is asked
        QStringList boxes; // after the replacement question
    } cases[] = {
        {"cancelled", QString(), 0, {}},
        {"replacement declined", folder.PathOf(QStringLiteral("taken")), IDNO, {}},
        {"no such folder", folder.PathOf(QStringLiteral("none/copy.xml")), 0,
         {LoadLangString(kStringInfoNotSaved) + QStringLiteral("\nThe folder ") + folder.PathOf(QStringLiteral("none")) +
          QStringLiteral(" is gone.")}},
        {"saved", folder.PathOf(QStringLiteral("copy.xml")), 0, {LoadLangString(kStringInfoSaved)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService installed(boxes);
        RecordingFileDialogService files;
        files.QueueAnswer(c.chosen);
        if (c.replaceAnswer != 0)
            boxes.QueueAnswer(c.replaceAnswer);
        QWidget tool;
        CGetDeviceInfoDlg panel(kCmdDeviceInformation, 400, 250, &tool);
        ASSERT_TRUE(panel.CreateInPlace({0, 0}));
        panel.SetInfoFilePath(info);
        panel.item<QPushButton>(kButtonSaveInfoFile)->click();
        const QStringList shown = boxes.texts().mid(c.replaceAnswer != 0 ? 1 : 0);
        EXPECT_EQ(shown.join(u'|').toStdString(), c.boxes.join(u'|').toStdString());
    }
}

} // namespace
