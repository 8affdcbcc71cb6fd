// A page's refusal on a desktop with a window manager: the program's own box, answered with the
// keyboard, and once it is gone the keys are in the field it names, in the window that is active
// again, not on the button that was pressed.
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#ifdef PELANDRIX_DESKTOP_CHANNEL_PAGES
#include "CDevCfgAI.h"
#include "ChannelPageFixture.h"
#endif
#include "DesktopSession.h"
#include "KeyboardUser.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"
#include "QtMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "WindowActivation.h"
#include "WindowSystemWait.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ModbusMasterIds;

// What the user has in front of them once the one box is answered with Return.
void expectTheKeysIn(QWidget* field, QWidget* window, const KeyboardUser& user)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == field; }, kWindowWaitMs))
        << "the keys are in a " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no control");
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(user.unanswered, QStringList{});
}

// Commands with no device chosen asks to add the typed one (Return: Yes); the name taken already
// refuses it, naming Device Name.
TEST(RefusalFocusOnDesktopTest, AfterTheBoxTheKeysAreInTheFieldItNames)
{
    if (!DesktopSkipReason().isEmpty())
        GTEST_SKIP() << DesktopSkipReason().toStdString();
    PageHarness<CModbusMasterDlg> harness;
    ASSERT_TRUE(ModbusPageSupport::PrepareTakenDeviceName(harness));
    QWidget* window = harness.page().window();

    QtMessageBoxService realBoxes;
    ScopedMessageBoxService scoped(realBoxes);
    KeyboardUser user;
    ASSERT_TRUE(DesktopKeyboard::Press(XK_space));
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.answered.size() == 2 && !QApplication::activeModalWidget(); },
                                kWindowWaitMs))
        << user.answered.join(u' ').toStdString();
    EXPECT_EQ(harness.model().ModbusMasterDevices.size(), 1u);
    expectTheKeysIn(harness.page().control(kEditName), window, user);
}

#ifdef PELANDRIX_DESKTOP_CHANNEL_PAGES
// Analog Input, a burn-out value past its range and Apply pressed: the box, then the keys back in
// the burn-out field, not on Apply.
TEST(RefusalFocusOnDesktopTest, ABurnOutValuePastItsRangeGivesTheKeysBackToItsField)
{
    if (!DesktopSkipReason().isEmpty())
        GTEST_SKIP() << DesktopSkipReason().toStdString();
    constexpr int kChannels = 8;
    constexpr int kTagLines = 5;
    constexpr int kBurnOutRange = 2; // "4-20mA Burn-out"
    PageHarness<CDevCfgAI> harness;
    ASSERT_TRUE(ChannelFixture::BuildEveryModuleProject(harness.model()));
    harness.Show(ChannelFixture::NodeOf(ChannelFixture::kAI, kChannels, kTagLines));
    harness.page().SelectChannels({1});
    harness.Set({{AIPage::kComboRange, kBurnOutRange}, {AIPage::kEditBurnOut, QStringLiteral("4.5")}});
    QWidget* window = harness.page().window();
    // Asked as the program asks, again until the window manager answers.
    GiveActivationBack(window);
    ASSERT_TRUE(WindowSystemWait::Until("the page's window active", [&] { return WindowSystemWait::IsActive(*window); }))
        << DesktopKeyboard::WhereTheKeysAre();
    QWidget* apply = harness.page().control(AIPage::kButtonApply);
    apply->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == apply; }, kWindowWaitMs));

    QtMessageBoxService realBoxes;
    ScopedMessageBoxService scoped(realBoxes);
    KeyboardUser user;
    ASSERT_TRUE(DesktopKeyboard::Press(XK_space));
    ASSERT_TRUE(QTest::qWaitFor([&] { return user.answered.size() == 1 && !QApplication::activeModalWidget(); },
                                kWindowWaitMs))
        << user.answered.join(u' ').toStdString();
    expectTheKeysIn(harness.page().control(AIPage::kEditBurnOut), window, user);
}
#endif

} // namespace
