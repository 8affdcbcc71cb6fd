// The LAN page's lock of the first interface, clicked on and off: the IP configuration and the
// default gateway it fixes and frees, what Apply stores, and that only the first interface has it.
// The Ethernet mode refilling the gateway list: the stored gateway shown again is no edit.
#include "CListCtrlEx.h"
#include "CSettingLanDlg.h"
#include "PageDriving.h"
#include "PageHarness.h"

#include "../../platform/UiDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using Page = CSettingLanDlg;

TEST(LanLockTest, TheLockFixesTheFirstInterfaceAndFreesItAgain)
{
    PageHarness<Page> harness;
    ASSERT_FALSE(harness.model().NetworkSettings.empty());
    LanModuleSlotRecord& record = harness.model().NetworkSettings.front();
    ASSERT_GE(record.Interfaces.size(), 2u);
    record.Lock = 0;
    record.EthernetMode = 0;
    record.DefaultGatewayInterface = 0;
    record.Interfaces[0].Setting.IPConfiguration = 1; // not the typed addresses
    harness.Show(NodeFor(1001, QStringLiteral("LAN"), record.SlotIndex));
    auto& page = harness.page();
    auto* lock = page.item<QCheckBox>(Page::kCheckLock);
    auto* config = page.item<QComboBox>(Page::kComboIPConfig);
    auto* gateway = page.item<QComboBox>(Page::kComboGateway);
    ASSERT_TRUE(lock->isEnabled()) << "the first interface has the lock";
    ASSERT_EQ(config->currentIndex(), 1);

    struct Step {
        const char* name;
        bool locked;
        int config;
        int gateway;
    };
    const Step steps[] = {{"locked", true, 0, 0}, {"unlocked", false, 0, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        UiDriving::MouseClick(lock);
        EXPECT_EQ(lock->isChecked(), step.locked);
        EXPECT_EQ(config->currentIndex(), step.config);
        EXPECT_EQ(gateway->currentIndex(), step.gateway);
        EXPECT_EQ(config->isEnabled(), !step.locked);
        EXPECT_EQ(gateway->isEnabled(), !step.locked);
    }
    harness.Set({{Page::kIpAddress, QStringLiteral("127.0.0.5")}, {Page::kIpNetmask, QStringLiteral("255.0.0.0")}});
    harness.Press(Page::kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
    EXPECT_EQ(record.Lock, 0);
    EXPECT_EQ(record.DefaultGatewayInterface, 1);

    // Locked and stored: the second interface shows the lock but cannot change it.
    UiDriving::MouseClick(lock);
    harness.Press(Page::kButtonApply);
    EXPECT_EQ(record.Lock, 1);
    EXPECT_EQ(record.DefaultGatewayInterface, 0);
    auto& list = *page.item<CListCtrlEx>(Page::kListInterfaces);
    const QModelIndex second = list.model()->index(1, 1);
    UiDriving::MouseClick(list.viewport(), list.visualRect(second).center());
    ASSERT_EQ(list.GetSelectedRows(), QList<int>{1});
    EXPECT_TRUE(lock->isChecked());
    EXPECT_FALSE(lock->isEnabled());
    EXPECT_FALSE(gateway->isEnabled());
}

// Unlocking leaves the gateway on item 1, not the stored 0; the user moves it and back, then the
// mode there and back shows the stored gateway again: the page shows the model and holds no edit.
TEST(LanLockTest, TheModeShowingTheStoredGatewayAgainLeavesNoEdit)
{
    PageHarness<Page> harness;
    ASSERT_FALSE(harness.model().NetworkSettings.empty());
    LanModuleSlotRecord& record = harness.model().NetworkSettings.front();
    record.Lock = 0;
    record.EthernetMode = 0;
    record.DefaultGatewayInterface = 0;
    harness.Show(NodeFor(1001, QStringLiteral("LAN"), record.SlotIndex));
    auto& page = harness.page();
    auto* lock = page.item<QCheckBox>(Page::kCheckLock);
    auto* gateway = page.item<QComboBox>(Page::kComboGateway);
    auto* mode = page.item<QComboBox>(Page::kComboEthernetMode);
    ASSERT_TRUE(mode->isVisible()) << "a 4100 project";
    // Each action of the user's comes from the event loop, run to the end before the next.
    const auto press = [](QWidget* widget, Qt::Key key) {
        widget->setFocus(Qt::TabFocusReason);
        UiDriving::KeyClick(widget, key);
        QApplication::processEvents();
    };
    const auto click = [](QWidget* widget) {
        UiDriving::MouseClick(widget);
        QApplication::processEvents();
    };

    click(lock);
    click(lock);
    ASSERT_EQ(gateway->currentIndex(), 1);
    press(gateway, Qt::Key_Up);
    press(gateway, Qt::Key_Down);
    ASSERT_EQ(gateway->currentIndex(), 1);
    EXPECT_FALSE(page.HasUnappliedEdits()) << "the page's own unlocking and a choice put back";

    press(mode, Qt::Key_Down);
    ASSERT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(gateway->count(), 1);
    EXPECT_TRUE(page.HasUnappliedEdits()) << "the mode changed";
    press(mode, Qt::Key_Up);
    ASSERT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(gateway->currentIndex(), 0) << "the stored gateway";
    EXPECT_FALSE(page.HasUnappliedEdits()) << "everything shown is the model's";

    // The refilled list still takes the user's own choice as an edit.
    press(gateway, Qt::Key_Down);
    EXPECT_EQ(gateway->currentIndex(), 1);
    EXPECT_TRUE(page.HasUnappliedEdits());
}

} // namespace
