// Search in a device dialog as a screen reader hears it: Enter on Search fills the Device field
// with the controller found (over loopback), while the keys stay on Search. The field tells its
// new text and no caret, which moved a screen reader's focus to the field away from the keys.
#include "AtSpiListener.h"
#include "CDataCenter.h"
#include "CToolBaseDlg.h"
#include "DesktopSession.h"
#include "DeviceDialogIds.h"
#include "HeardEvents.h"
#include "Kesu.h"
#include "KeyboardUser.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include "SimSearchResponder.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Every answer over loopback is in by then, on a busy machine too.
constexpr std::chrono::milliseconds kSearchWait{500};
// The text the Device field must show once the search is in: the responder's address, then its six
// bytes as two-digit hex joined by dashes, so 0x00, 0x11 … 0x55 read as 00-11-22-33-44-55.
const QString kFound = QStringLiteral("127.0.0.1 (00-11-22-33-44-55)");

KesuEnvironment loopbackSearch(std::uint16_t port)
{
    KesuEnvironment environment;
    environment.listInterfaces = [](std::vector<InterfaceRecord>& out) {
        InterfaceRecord record{};
        record.index = 1;
        // At most size - 1 characters are copied, so the last byte keeps the zero that record{}
        // gave it and the address stays terminated.
        std::strncpy(record.address, "127.0.0.1", sizeof record.address - 1);
        out = {record};
        return 0;
    };
    environment.searchTarget = std::make_pair(QHostAddress(QHostAddress::LocalHost), port);
    environment.wait = kSearchWait;
    return environment;
}

// The search goes to the responder while it lives.
class LoopbackSearch {
public:
    // The environment in place before is kept and put back on destruction. Copies are deleted so
    // that it is put back only once.
    explicit LoopbackSearch(std::uint16_t port) : previous_(SetKesuEnvironment(loopbackSearch(port))) {}
    ~LoopbackSearch() { SetKesuEnvironment(previous_); }
    LoopbackSearch(const LoopbackSearch&) = delete;
    LoopbackSearch& operator=(const LoopbackSearch&) = delete;

private:
    KesuEnvironment previous_;
};

TEST(SearchFillOnDesktopTest, TheDeviceFieldFilledBySearchTellsNoCaret)
{
    if (!DesktopSkipReason().isEmpty())
        GTEST_SKIP() << DesktopSkipReason().toStdString();
    // The responder answers the search with one controller at 127.0.0.1.
    pelsim::SimSearchResponder responder;
    responder.SetAnswers({{"127.0.0.1", {0, 0x11, 0x22, 0x33, 0x44, 0x55}, "", {}, false}});
    const LoopbackSearch loopback(responder.port());
    RecordingMessageBoxService boxes;
    // Any box that comes up during the search is recorded and answered. Its texts are printed if
    // the field never fills.
    ScopedMessageBoxService scopedBoxes{boxes};
    AtSpiListener listener;
    ASSERT_EQ(listener.Start().toStdString(), "");
    CDataCenter model;
    CToolBaseDlg tool(model, nullptr, kCmdDeviceInformation, QString());
    ASSERT_TRUE(tool.Create());
    tool.show();
    tool.activateWindow();
    // Keys pressed on the desktop go to the X input focus window, so Return reaches the tool only
    // after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopKeyboard::InputFocusWindow() == &tool; }, kWindowWaitMs));
    auto* device = tool.item<QComboBox>(kComboDeviceAddress);
    auto* search = tool.item<QPushButton>(kButtonSearchDevices);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(search, nullptr);
    search->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == search; }, kWindowWaitMs));
    // The field's accessible name is read here so that events on the bus can be matched to it.
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(device->lineEdit());
    ASSERT_NE(field, nullptr);
    const QString name = field->text(QAccessible::Name);
    // Events from moving the focus to Search are dropped, so only what Return causes is checked.
    HeardEvents::ForgetSoFar(listener);

    ASSERT_TRUE(DesktopKeyboard::Press(XK_Return));
    ASSERT_TRUE(QTest::qWaitFor([&] { return device->currentText() == kFound; }, kWindowWaitMs))
        << device->currentText().toStdString() << " " << boxes.texts().join(u' ').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), search);
    QList<AtSpiEvent> fromTheField = HeardEvents::SoFar(listener);
    // Only events that come from the field itself are kept: its name with the text role.
    fromTheField.removeIf([&](const AtSpiEvent& e) { return e.name != name || e.role != QLatin1String("text"); });
    for (const AtSpiEvent& event : fromTheField) {
        EXPECT_NE(event.type.toStdString(), "object:text-caret-moved") << listener.Describe();
        EXPECT_NE(event.type.toStdString(), "object:text-selection-changed") << listener.Describe();
    }
    // Although no caret is told, the filled value must still come as a text change.
    EXPECT_TRUE(
        std::any_of(fromTheField.begin(), fromTheField.end(),
                    [](const AtSpiEvent& e) { return e.type.startsWith(QLatin1String("object:text-changed")); }))
        << "the new text is told: " << listener.Describe();
}

} // namespace
