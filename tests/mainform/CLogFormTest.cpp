/*
 * Tests the log form: a list with three columns (date, time and message) where each added line
 * goes to the top. Lines added from another thread appear only once the event loop has run. A save
 * writes the lines newest first, as UTF-8 with CR LF line ends. Saving from the form's menu asks a
 * recorded file dialog for the path and reports failures in a recorded message box. The tests
 * cover a cancelled dialog, a missing folder, a file-size limit below the log's size and a link
 * that another account made in a shared folder. A failed save leaves neither a cut-short file nor
 * a changed file of the user's.
 */
#include "CLogForm.h"

#include "CListCtrlEx.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "MainFormIds.h"
#include "MenuTemplate.h"
#include "OtherAccount.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

namespace {

// Reads the message column, row 0 first, which is the newest line first.
QStringList messages(const CLogForm& form)
{
    QStringList texts;
    for (int row = 0; row < form.list()->GetItemCount(); ++row)
        texts.append(form.list()->GetItemText(row, 2));
    return texts;
}

// Test files go under the test environment's home folder.
QString tempPath(const char* name)
{
    return TestEnvironment::HomeFolder() + u'/' + QString::fromUtf8(name);
}

TEST(CLogFormTest, HasThreeTitledColumnsOnce)
{
    CLogForm form;
    CListCtrlEx* list = form.list();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetColumnCount(), 3);
    EXPECT_EQ(list->GetColumnTitle(0), QStringLiteral("Date"));
    EXPECT_EQ(list->GetColumnTitle(1), QStringLiteral("Time"));
    EXPECT_EQ(list->GetColumnTitle(2), QStringLiteral("Message"));
    EXPECT_EQ(list->GetColumnWidth(0), 100);
    EXPECT_EQ(list->GetColumnWidth(1), 100);
    // Running the initial update a second time must not add a second set of columns.
    form.Create(); // a second initial update adds no columns
    EXPECT_EQ(list->GetColumnCount(), 3);
}

TEST(CLogFormTest, NewestLineComesFirstWithTheDateAndTime)
{
    CLogForm form;
    const QDateTime before = QDateTime::currentDateTime();
    form.AddLogLine(QStringLiteral("first"));
    // Both lines carry the same timestamp, so only the insertion order can put "second" on top.
    form.AddLogLine(QStringLiteral("second")); // same second: still above the first
    EXPECT_EQ(messages(form), (QStringList{"second", "first"}));

    const QString date = form.list()->GetItemText(0, 0);
    const QString time = form.list()->GetItemText(0, 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$")).match(date).hasMatch())
        << date.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$")).match(time).hasMatch())
        << time.toStdString();
    const QDateTime logged = QDateTime::fromString(date + u' ' + time, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The shown time has whole seconds only. The window of two seconds on either side of the clock
    // reading taken before the line was added allows for the truncation and for a tick between the
    // two readings.
    EXPECT_GE(logged.secsTo(before), -2);
    EXPECT_LE(logged.secsTo(before), 2);

    form.OnClearLog();
    EXPECT_EQ(form.list()->GetItemCount(), 0);
}

TEST(CLogFormTest, LinesFromAWorkerThreadReachTheListInTheirOrder)
{
    CLogForm form;
    form.AddLogLine(QStringLiteral("before"));
    // The worker adds both lines and then ends. The form must not touch its list from that thread.
    std::thread worker([&form] {
        form.AddLogLine(QStringLiteral("worker 1"));
        form.AddLogLine(QStringLiteral("worker 2"));
    });
    worker.join();
    EXPECT_EQ(messages(form), QStringList{"before"}); // not touched from the worker
    // Running the event loop delivers the queued lines in the order they were added, and each one
    // goes on top, so "worker 2" ends up first.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(form), (QStringList{"worker 2", "worker 1", "before"}));
}

TEST(CLogFormTest, SavedFileListsNewestFirstInUtf8WithCrLf)
{
    CLogForm form;
    form.AddLogLine(QStringLiteral("Project saved"));
    // The ä checks the UTF-8 encoding. The embedded newline is written as CR LF inside a single
    // entry, and no date or time goes before "zweite Zeile".
    form.AddLogLine(QStringLiteral("Zähler\nzweite Zeile"));
    const QString path = tempPath("log.txt");
    ASSERT_TRUE(form.SaveLog(path));
    // The expected bytes are built from the date and time the list shows, so the check does not
    // depend on the clock.
    const QString d0 = form.list()->GetItemText(0, 0), t0 = form.list()->GetItemText(0, 1);
    const QString d1 = form.list()->GetItemText(1, 0), t1 = form.list()->GetItemText(1, 1);
    const QString expected = d0 + u' ' + t0 + QStringLiteral(" Zähler\r\nzweite Zeile\r\n") + d1 + u' ' + t1 +
                             QStringLiteral(" Project saved\r\n");
    EXPECT_EQ(ReadFileBytes(path), expected.toUtf8());

    form.OnClearLog();
    // An empty log still saves successfully, and the file it writes has no bytes at all, not even
    // a header.
    ASSERT_TRUE(form.SaveLog(path)); // an empty log makes an empty file
    EXPECT_EQ(ReadFileBytes(path), QByteArray());
}

TEST(CLogFormTest, SaveFromTheMenuAsksForAFileAndReportsFailure)
{
    RecordingFileDialogService chooser;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    CLogForm form;
    form.AddLogLine(QStringLiteral("line"));
    std::unique_ptr<QMenu> menu(form.CreateLogMenu());
    // The Save and Clear tests reach the action through the menu the form builds, just as a user
    // would.
    QAction* save = FindMenuCommand(*menu, kCommandSaveLog);
    ASSERT_NE(save, nullptr);

    // Cancelled: nothing written, nothing shown.
    save->trigger();
    // No answer is queued for this request, and the test treats it as cancelled: one request is
    // made, and no file and no box follow.
    ASSERT_EQ(chooser.requests().size(), 1);
    EXPECT_EQ(chooser.requests()[0].kind, FileDialogKind::Save);
    // With no project name source set, the proposed file name is a fixed default.
    EXPECT_EQ(chooser.requests()[0].initialPath, QStringLiteral("Pelandrix"));
    EXPECT_EQ(chooser.requests()[0].filter, QStringLiteral("Log files (*.txt);;All files (*)"));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // The project's name is proposed once there is one.
    form.SetProjectNameSource([] { return QStringLiteral("Plant7"); });
    const QString good = tempPath("menu-log.txt");
    chooser.QueueAnswer(good);
    save->trigger();
    EXPECT_EQ(chooser.requests()[1].initialPath, QStringLiteral("Plant7"));
    EXPECT_TRUE(ReadFileBytes(good).endsWith("line\r\n"));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // The folder does not exist, so the save fails. The single error box names both the chosen
    // file and the missing folder.
    const QString bad = tempPath("no-such-folder/log.txt");
    chooser.QueueAnswer(bad);
    save->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("The log could not be saved to %1.\nThe folder %2 is gone.")
                                         .arg(bad, tempPath("no-such-folder")));
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONERROR);
}

// A disk with room for all but the last bytes: the save says it failed and leaves no cut-short log.
TEST(CLogFormTest, ALogCutShortByAFullDiskIsReportedAndNotKept)
{
    RecordingFileDialogService chooser;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    CLogForm form;
    for (int line = 0; line < 20; ++line)
        form.AddLogLine(QStringLiteral("Pumpe %1 läuft").arg(line));
    const QString path = tempPath("full-disk-log.txt");
    // A direct save first measures the full size of the log in bytes. The file is then removed, so
    // that the later check can tell whether a partial file was left behind.
    ASSERT_TRUE(form.SaveLog(path));
    const qint64 whole = ReadFileBytes(path).size();
    ASSERT_TRUE(QFile::remove(path));
    std::unique_ptr<QMenu> menu(form.CreateLogMenu());
    QAction* save = FindMenuCommand(*menu, kCommandSaveLog);
    ASSERT_NE(save, nullptr);

    chooser.QueueAnswer(path);
    {
        // The limit lasts only for this block. For example, if the log is 500 bytes, writes stop
        // at 499, so the final byte cannot be written and the save must fail.
        const FileSizeLimit full(rlim_t(whole - 1));
        save->trigger();
    }
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("The log could not be saved to %1.\nThe file is larger than this program may write: its "
                             "file-size limit (ulimit -f) is %2 bytes.")
                  .arg(path)
                  .arg(whole - 1));
    // The chosen path must not hold a partial log after the failure.
    EXPECT_FALSE(QFile::exists(path));
}

// Save Log As into a shared folder through another user's link standing for a folder of the path
// replaced the user's own log there. The box names the link and the user's log keeps its bytes.
TEST(CLogFormTest, ALogSavedThroughAnotherUsersFolderLinkIsRefusedAndNamed)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    // The test needs to act as another account; when that is not possible it is skipped rather
    // than failed.
    if (!other)
        GTEST_SKIP() << "another account's link takes root and the account nobody";
    RecordingFileDialogService chooser;
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    CLogForm form;
    form.AddLogLine(QStringLiteral("line"));
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString own = folder.filePath(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(own));
    const QByteArray kept = "the user's own log\n";
    ASSERT_TRUE(WriteFileBytes(QDir(own).filePath(QStringLiteral("log.txt")), kept));
    const QString shared = folder.filePath(QStringLiteral("shared"));
    // The shared folder is a sticky folder that the other account makes and owns.
    ASSERT_TRUE(other->MakeStickyFolder(shared, true));
    const QString link = QDir(shared).filePath(QStringLiteral("logs"));
    // The other account's link inside the shared folder points at the user's own folder, so the
    // chosen path would reach the user's own log.
    ASSERT_TRUE(other->MakeLink(own, link));
    std::unique_ptr<QMenu> menu(form.CreateLogMenu());
    QAction* save = FindMenuCommand(*menu, kCommandSaveLog);
    ASSERT_NE(save, nullptr);

    const QString chosen = QDir(link).filePath(QStringLiteral("log.txt"));
    chooser.QueueAnswer(chosen);
    save->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text,
              QStringLiteral("The log could not be saved to %1.\n%2 is a link that another user made in a folder "
                             "others can write; it was not followed and nothing was written.")
                  .arg(chosen, link));
    EXPECT_EQ(boxes.boxes()[0].flags, MB_OK | MB_ICONERROR);
    // The refused save leaves the user's own log byte for byte as it was.
    EXPECT_EQ(ReadFileBytes(QDir(own).filePath(QStringLiteral("log.txt"))), kept);
}

TEST(CLogFormTest, ClearFromTheMenuEmptiesTheLog)
{
    CLogForm form;
    form.AddLogLine(QStringLiteral("a"));
    std::unique_ptr<QMenu> menu(form.CreateLogMenu());
    QAction* clear = FindMenuCommand(*menu, kCommandClearLog);
    ASSERT_NE(clear, nullptr);
    // Clear empties the list at once, without asking.
    clear->trigger();
    EXPECT_EQ(form.list()->GetItemCount(), 0);
}

} // namespace
