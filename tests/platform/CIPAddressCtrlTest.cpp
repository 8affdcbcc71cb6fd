#include "CIPAddressCtrl.h"

#include "InputNotice.h"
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

QString noticeAt(const QLineEdit& box)
{
    const InputNotice* notice = InputNotice::Of(box);
    return notice && notice->isVisible() ? notice->text() : QString();
}

QString tooLarge(const char* part)
{
    return QStringLiteral("%1 is too large for a part of an address: each part is a number from 0 to 255.")
        .arg(QString::fromLatin1(part));
}

// A number past 255 is refused at the key that makes it: the box keeps its digits and says why;
// a letter is refused without a word, as before.
TEST(CIPAddressCtrlTest, APartPast255IsRefusedWithANoticeNeverClamped)
{
    const struct {
        const char* name;
        int box;
        const char* typed;
        const char* kept; // the box's text after the keys
        QString notice;
    } cases[] = {
        {"255 at the top", 0, "255", "255", {}},
        {"256 at its last digit", 0, "256", "25", tooLarge("256")},
        {"300 in the third box", 2, "300", "30", tooLarge("300")},
        {"999", 1, "999", "99", tooLarge("999")},
        {"a fourth digit in the last box", 3, "1234", "123", tooLarge("1234")},
        {"a letter", 1, "1a2", "12", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIPAddressCtrl control;
        control.show();
        QLineEdit* box = control.field(c.box);
        box->setFocus();
        UiDriving::TypeText(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(noticeAt(*box), c.notice);
    }
}

// A pasted address with a part past 255 is refused whole: the control keeps the address it held.
TEST(CIPAddressCtrlTest, APastedAddressWithAPartPast255IsRefusedWhole)
{
    const struct {
        const char* pasted;
        const char* held;
        QString notice;
    } cases[] = {
        {"10.20.300.4", "1.2.3.4", tooLarge("300")},
        {"256.0.0.1", "1.2.3.4", tooLarge("256")},
        {"10.20.255.4", "10.20.255.4", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        CIPAddressCtrl control;
        control.show();
        SetIPAddressText(control, QStringLiteral("1.2.3.4"));
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        control.field(0)->setFocus();
        UiDriving::KeyClick(control.field(0), Qt::Key_V, Qt::ControlModifier);
        QString text;
        GetIPAddressText(control, text);
        EXPECT_EQ(text, QString::fromLatin1(c.held));
        EXPECT_EQ(noticeAt(*control.field(0)), c.notice);
    }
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
