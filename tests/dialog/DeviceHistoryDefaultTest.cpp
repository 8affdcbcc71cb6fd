// The device the address box preselects when the tool dialog opens: the history file's "Default"
// names an entry as the file holds it, also when the loader skips an entry it cannot hold. A
// damaged history file costs the dialog only its damaged entries.

#include "CDataCenter.h"
#include "CToolBaseDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "IniFile.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include "FileBytes.h"
#include "NoticeableDelays.h"
#include "QtTextPrinters.h"
#include "ThreadCpuTimer.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const QString kOverLong = QStringLiteral("127.0.0.100000000000 (00-11-22-33-44-55)");
const QString kFirst = QStringLiteral("127.0.0.5 (00-11-22-33-44-05)");
const QString kSecond = QStringLiteral("127.0.0.6 (00-11-22-33-44-06)");
const QString kThird = QStringLiteral("127.0.0.7 (00-11-22-33-44-07)");

class DeviceHistoryDefaultTest : public testing::Test {
protected:
    ~DeviceHistoryDefaultTest() override { QFile::remove(GetDeviceHistoryPath()); }

    // A dialog opened and shown as the user sees it: what its address box offers and preselects,
    // and the processor time the opening took.
    struct Opening {
        QStringList entries;
        QString preselected;
        long long cpuMs = 0;
    };
    Opening Open(int command = kCmdRestart)
    {
        Opening opening;
        ThreadCpuTimer cpu;
        CToolBaseDlg dialog(model_, nullptr, command, QString());
        EXPECT_TRUE(dialog.Create());
        dialog.show();
        QApplication::processEvents();
        opening.cpuMs = cpu.ElapsedMs();
        const auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
        for (int i = 0; i < box->count(); ++i)
            opening.entries.append(box->itemText(i));
        opening.preselected = box->currentText();
        return opening;
    }

    // The text the address box of a freshly opened dialog shows.
    QString Preselected() { return Open().preselected; }

    // A history file as a hand edit leaves it: these lines in its section.
    bool WriteHistory(const QList<QByteArray>& lines)
    {
        return WriteFileBytes(GetDeviceHistoryPath(), "[DeviceHistory]\n" + lines.join('\n') + '\n');
    }

    CDataCenter model_;
};

TEST_F(DeviceHistoryDefaultTest, TheSavedDefaultIsPreselectedWhateverEntryIsSkipped)
{
    const struct {
        const char* label;
        QStringList entries;
        int saved;
        QString expected;
    } cases[] = {
        {"nothing skipped", {kFirst, kSecond, kThird}, 1, kSecond},
        {"skipped before the default", {kFirst, kOverLong, kSecond, kThird}, 2, kSecond},
        {"skipped first, default last", {kOverLong, kFirst, kSecond}, 2, kSecond},
        {"the default itself skipped", {kFirst, kOverLong, kSecond}, 1, QString()},
        {"a default past the entries", {kFirst, kSecond}, 5, QString()},
        {"no default", {kFirst, kSecond}, -1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(SaveDeviceHistory(c.entries, c.saved));
        EXPECT_EQ(Preselected().toStdString(), c.expected.toStdString());
    }
}

// A history record holds an address text of at most 17 characters: one that long is offered,
// one a character longer is passed over.
TEST_F(DeviceHistoryDefaultTest, AnAddressAsLongAsTheRecordHoldsIsOffered)
{
    const QString longest = QStringLiteral("127.000.000.00005 (00-11-22-33-44-05)");
    const QString pastIt = QStringLiteral("127.000.000.000006 (00-11-22-33-44-06)");
    ASSERT_EQ(longest.indexOf(u' '), 17);
    ASSERT_TRUE(SaveDeviceHistory({pastIt, longest, kThird}, 1));
    const Opening opening = Open();
    EXPECT_EQ(opening.entries, QStringList({longest, kThird}));
    EXPECT_EQ(opening.preselected.toStdString(), longest.toStdString());
}

TEST_F(DeviceHistoryDefaultTest, ARunKeepsTheChosenDeviceForTheNextOpening)
{
    ASSERT_TRUE(SaveDeviceHistory({kOverLong, kFirst, kSecond, kThird}, 3));
    const DeviceHistory loaded = LoadDeviceHistory();
    ASSERT_EQ(loaded.devices.size(), 3);
    ASSERT_EQ(loaded.defaultIndex, 2);
    EXPECT_EQ(loaded.devices[loaded.defaultIndex].display, kThird);

    // What the dialog writes back at the start of a run is read the same way.
    QStringList shown;
    for (const FoundDeviceRecord& device : loaded.devices)
        shown.append(device.display);
    ASSERT_TRUE(SaveDeviceHistory(shown, loaded.defaultIndex));
    EXPECT_EQ(Preselected().toStdString(), kThird.toStdString());
}

// A key missing from a hand-edited or half-written file: the entries after it are offered still,
// and "Default" goes on naming the entry by its place in the file.
TEST_F(DeviceHistoryDefaultTest, AMissingEntryCostsOnlyItself)
{
    ASSERT_TRUE(WriteHistory({"Count=4", "Default=3", "Device_0=" + kFirst.toLatin1(), "Device_2=" + kSecond.toLatin1(),
                              "Device_3=" + kThird.toLatin1()}));
    const Opening opening = Open();
    EXPECT_EQ(opening.entries, QStringList({kFirst, kSecond, kThird}));
    EXPECT_EQ(opening.preselected.toStdString(), kThird.toStdString());
}

// A hand-edited history without "Count" or "Default": every entry up to the first missing one is
// offered (none preselected without "Default"), and OK, which saves the history before it
// connects, keeps them all, with the user's own lines of the file.
TEST_F(DeviceHistoryDefaultTest, WithoutCountOrDefaultTheEntriesAreOfferedAndKept)
{
    const QByteArray first = "Device_0=" + kFirst.toLatin1();
    const QByteArray second = "Device_1=" + kSecond.toLatin1();
    const QByteArray third = "Device_2=" + kThird.toLatin1();
    const struct {
        const char* label;
        QList<QByteArray> lines;
        QStringList offered;
        QString preselected;
        const char* savedDefault;
    } cases[] = {
        {"no Default", {"Count=3", first, second, third}, {kFirst, kSecond, kThird}, QString(), "-1"},
        {"no Count", {"Default=2", first, second, third}, {kFirst, kSecond, kThird}, kThird, "2"},
        {"neither", {first, second, third}, {kFirst, kSecond, kThird}, QString(), "-1"},
        {"no Count, the first missing key ends the list", {"Default=0", first, third}, {kFirst}, kFirst, "0"},
    };
    RecordingMessageBoxService boxes;
    ScopedMessageBoxService installed(boxes);
    const QString section = QStringLiteral("DeviceHistory");
    const QString path = GetDeviceHistoryPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WriteHistory(QList<QByteArray>{"; my controllers"} + c.lines + QList<QByteArray>{"[Site]", "Name=Nord"}));
        {
            // The run goes no further than a refused connect: nothing listens on port 1.
            ToolDialogHooks hooks;
            hooks.connection.askLogin = [] { return std::optional<DeviceLogin>(); };
            hooks.connection.port = 1;
            CToolBaseDlg dialog(model_, nullptr, kCmdRestart, QString(), hooks);
            ASSERT_TRUE(dialog.Create());
            const auto* box = dialog.item<QComboBox>(kComboDeviceAddress);
            QStringList offered;
            for (int i = 0; i < box->count(); ++i)
                offered.append(box->itemText(i));
            EXPECT_EQ(offered, c.offered);
            EXPECT_EQ(box->currentText().toStdString(), c.preselected.toStdString());
            dialog.item<QPushButton>(IDOK)->click();
        }
        EXPECT_EQ(GetPrivateProfileString(section, QStringLiteral("Count"), QString(), path),
                  QString::number(c.offered.size()));
        EXPECT_EQ(GetPrivateProfileString(section, QStringLiteral("Default"), QString(), path),
                  QString::fromLatin1(c.savedDefault));
        for (int i = 0; i < c.offered.size(); ++i)
            EXPECT_EQ(GetPrivateProfileString(section, QStringLiteral("Device_%1").arg(i), QString(), path), c.offered[i]);
        const QByteArray text = ReadFileBytes(path);
        EXPECT_TRUE(text.contains("; my controllers\n")) << text.constData();
        EXPECT_TRUE(text.contains("[Site]\nName=Nord\n")) << text.constData();
        EXPECT_EQ(Open().entries, c.offered) << "the next dialog offers the same";
    }
}

// One history value of hundreds of kilobytes or megabytes (a damaged or hand-edited file): the
// device information dialog opens as with an ordinary history, and no entry of its address box is
// longer than the history's read buffer takes.
TEST_F(DeviceHistoryDefaultTest, AHugeEntryIsReadOnlyAsFarAsTheBufferAndOpensPromptly)
{
    const int kept = kDeviceHistoryValueBuffer - 1; // the buffer's end takes one
    const auto writeHistory = [this](const QByteArray& middle) {
        return WriteHistory({"Count=3", "Default=1", "Device_0=" + kFirst.toLatin1(), "Device_1=" + middle,
                             "Device_2=" + kThird.toLatin1()});
    };
    ASSERT_TRUE(writeHistory(kSecond.toLatin1()));
    Open(kCmdDeviceInformation); // the first opening loads what every later one shares
    const long long ordinaryMs = Open(kCmdDeviceInformation).cpuMs;

    for (const qsizetype size : {qsizetype(256) << 10, qsizetype(10) << 20}) {
        SCOPED_TRACE(size);
        const QByteArray huge = kSecond.toLatin1() + QByteArray(size, 'A');
        ASSERT_TRUE(writeHistory(huge));
        const Opening opening = Open(kCmdDeviceInformation);
        EXPECT_LT(opening.cpuMs - ordinaryMs, NoticeableDelays::kWindowStall.count())
            << "ordinary " << ordinaryMs << " ms, huge " << opening.cpuMs << " ms of processor time";
        // Compared by length first: a failure must not print megabytes.
        const QString cut = QString::fromLatin1(huge.left(kept));
        ASSERT_EQ(opening.entries.size(), 3);
        EXPECT_EQ(opening.entries[0], kFirst);
        EXPECT_EQ(opening.entries[1].size(), kept);
        EXPECT_TRUE(opening.entries[1] == cut);
        EXPECT_EQ(opening.entries[2], kThird);
        EXPECT_EQ(opening.preselected.size(), kept);
        EXPECT_TRUE(opening.preselected == cut);
    }
}

} // namespace
