#include "CIPAddressCtrl.h"

#include "UiDriving.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(CIPAddressCtrlTest, SetAndGetTextFollowTheDottedTextRules)
{
    const struct {
        const char* input;
        const char* shown; // the address read back
    } cases[] = {
        {"192.168.1.20", "192.168.1.20"},
        {"192.168.1", "192.168.1.0"}, // missing pieces are 0
        {"300.1.1.1", "44.1.1.1"},    // low eight bits
        {"10", ""},                   // no dot: cleared
        {"", ""},
        {"1.2.3.4.5", "1.2.3.4"},    // pieces after the fourth are ignored
        {" 7.x.-1.08", "7.0.255.8"}, // leading-number reading of each piece
    };
    for (const auto& c : cases) {
        CIPAddressCtrl control;
        SetIPAddressText(control, QStringLiteral("9.9.9.9")); // something to clear first
        SetIPAddressText(control, QString::fromUtf8(c.input));
        QString text = QStringLiteral("stale");
        GetIPAddressText(control, text);
        EXPECT_EQ(text, QString::fromUtf8(c.shown)) << c.input;
    }
}

TEST(CIPAddressCtrlTest, BlankStateAndPartlyFilledFields)
{
    CIPAddressCtrl control;
    EXPECT_TRUE(control.IsBlank());
    QString text = QStringLiteral("stale");
    GetIPAddressText(control, text);
    EXPECT_TRUE(text.isEmpty());

    // One field typed, the others blank: they count as 0.
    UiDriving::TypeText(control.field(2), QStringLiteral("5"));
    EXPECT_FALSE(control.IsBlank());
    GetIPAddressText(control, text);
    EXPECT_EQ(text, QStringLiteral("0.0.5.0"));

    control.ClearAddress();
    EXPECT_TRUE(control.IsBlank());
}

TEST(CIPAddressCtrlTest, TypingKeepsEachFieldAnOctet)
{
    CIPAddressCtrl control;
    control.show();
    UiDriving::TypeText(control.field(0), QStringLiteral("999"));
    UiDriving::TypeText(control.field(1), QStringLiteral("1a2"));
    UiDriving::TypeText(control.field(2), QStringLiteral("1234"));
    QString text;
    GetIPAddressText(control, text);
    EXPECT_EQ(text, QStringLiteral("255.12.123.0"));
    EXPECT_EQ(control.field(2)->text(), QStringLiteral("123"));
}

// Types each character into whichever box has the focus at that moment, as a keyboard does.
void typeIntoFocus(QWidget& window, const QString& text)
{
    for (const QChar c : text) {
        QWidget* focused = window.focusWidget();
        ASSERT_NE(focused, nullptr) << "no box has the focus";
        UiDriving::KeyClick(focused, c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }
}

// Shown as the active window, so clicks and keys move the focus as on a desktop.
void showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    for (int tries = 0; tries < 50 && !window.isActiveWindow(); ++tries)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(window.isActiveWindow());
}

// The address with every octet written as three digits: "10.0.0.1" -> "010000000001".
QString withoutDots(const QString& address)
{
    QString digits;
    for (const QString& piece : address.split(QLatin1Char('.')))
        digits += piece.rightJustified(3, QLatin1Char('0'));
    return digits;
}

struct WayOfTyping {
    const char* name;
    std::function<void(CIPAddressCtrl&, const QString&)> enter;
};

const WayOfTyping kWaysOfTyping[] = {
    {"click, select all, type",
     [](CIPAddressCtrl& control, const QString& address) {
         QTest::mouseClick(control.field(0), Qt::LeftButton);
         ASSERT_EQ(control.focusWidget(), control.field(0));
         UiDriving::KeyClick(control.focusWidget(), Qt::Key_A, Qt::ControlModifier);
         typeIntoFocus(control, address);
     }},
    {"tab in, type",
     [](CIPAddressCtrl& control, const QString& address) {
         control.field(0)->setFocus(Qt::TabFocusReason); // selects the box's text as a tab does
         typeIntoFocus(control, address);
     }},
    {"select all, type without dots",
     [](CIPAddressCtrl& control, const QString& address) {
         QTest::mouseClick(control.field(0), Qt::LeftButton);
         UiDriving::KeyClick(control.focusWidget(), Qt::Key_A, Qt::ControlModifier);
         typeIntoFocus(control, withoutDots(address));
     }},
    {"click, paste with Ctrl+V",
     [](CIPAddressCtrl& control, const QString& address) {
         QApplication::clipboard()->setText(address);
         QTest::mouseClick(control.field(0), Qt::LeftButton);
         UiDriving::KeyClick(control.focusWidget(), Qt::Key_V, Qt::ControlModifier);
     }},
    {"select all in the third box, paste from the menu",
     [](CIPAddressCtrl& control, const QString& address) {
         QApplication::clipboard()->setText(address);
         control.field(2)->setFocus();
         control.field(2)->selectAll();
         control.field(2)->paste();
     }},
};

TEST(CIPAddressCtrlTest, ATypedAddressIsHeldAsTypedOverAnyPreset)
{
    const char* presets[] = {"", "192.168.1.0", "255.255.255.0", "10.0.0.1", "127.0.0.1"};
    const char* typed[] = {"192.168.1.50", "255.255.0.0", "127.0.0.1", "10.1.20.254", "1.2.3.4"};
    CIPAddressCtrl control;
    showActive(control);
    for (const WayOfTyping& way : kWaysOfTyping) {
        for (const char* preset : presets) {
            for (const char* address : typed) {
                SetIPAddressText(control, QString::fromLatin1(preset));
                way.enter(control, QString::fromLatin1(address));
                QString text;
                GetIPAddressText(control, text);
                EXPECT_EQ(text.toStdString(), address)
                    << way.name << ", preset \"" << preset << "\", typed " << address;
            }
        }
    }
}

TEST(CIPAddressCtrlTest, ADotMovesOnOnlyFromABoxWithDigits)
{
    CIPAddressCtrl control;
    showActive(control);
    control.field(0)->setFocus();
    typeIntoFocus(control, QStringLiteral(".7..8"));
    QString text;
    GetIPAddressText(control, text);
    EXPECT_EQ(text, QStringLiteral("7.8.0.0")); // the leading dot stays in the empty first box

    // A dot after a full octet is the move the control already made: the next box takes the digits.
    SetIPAddressText(control, QStringLiteral("1.1.1.1"));
    control.field(0)->setFocus(Qt::TabFocusReason);
    typeIntoFocus(control, QStringLiteral("123.45.6"));
    GetIPAddressText(control, text);
    EXPECT_EQ(text, QStringLiteral("123.45.6.1"));
}

} // namespace
