// The device the address box preselects when the tool dialog opens: the history file's "Default"
// names an entry as the file holds it, also when the loader skips an entry it cannot hold.

#include "CDataCenter.h"
#include "CToolBaseDlg.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"

#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kOverLong = QStringLiteral("127.0.0.100000000000 (00-11-22-33-44-55)");
const QString kFirst = QStringLiteral("127.0.0.5 (00-11-22-33-44-05)");
const QString kSecond = QStringLiteral("127.0.0.6 (00-11-22-33-44-06)");
const QString kThird = QStringLiteral("127.0.0.7 (00-11-22-33-44-07)");

class DeviceHistoryDefaultTest : public testing::Test {
protected:
    ~DeviceHistoryDefaultTest() override { QFile::remove(GetDeviceHistoryPath()); }

    // The text the address box of a freshly opened dialog shows.
    QString Preselected()
    {
        CToolBaseDlg dialog(model_, nullptr, kCmdRestart, QString());
        EXPECT_TRUE(dialog.Create());
        return dialog.item<QComboBox>(kComboDeviceAddress)->currentText();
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

} // namespace
