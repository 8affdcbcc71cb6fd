// A page's refusal on a desktop with a window manager: the program's own box, answered with the
// keyboard, and once it is gone the keys are in the field it names, in the window that is active
// again, not on the button that was pressed.
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "DesktopSession.h"
#include "KeyboardUser.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"
#include "QtMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace ModbusMasterIds;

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
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == harness.page().control(kEditName); },
                                kWindowWaitMs))
        << "the keys are in a " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no control");
    EXPECT_EQ(QApplication::activeWindow(), window);
    EXPECT_EQ(user.unanswered, QStringList{});
}

} // namespace
