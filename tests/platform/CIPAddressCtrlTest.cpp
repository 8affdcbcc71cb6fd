#include "CIPAddressCtrl.h"

#include "InputNotice.h"
#include "UiDriving.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

QString boxTexts(const CIPAddressCtrl& control)
{
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << control.field(i)->text();
    return texts.join(u'|');
}

QString cannotShow(const char* text)
{
    return QStringLiteral("\"%1\" is no address these fields can show (four numbers from 0 to 255 in the digits "
                          "0-9). It is kept as it is until you type another one here.")
        .arg(QString::fromUtf8(text));
}

// A dotted address shows its numbers. Any other text (from a project file) is never shown as
// another address: the boxes stay empty, the control says why, and its text stays the given one.
TEST(CIPAddressCtrlTest, AGivenTextIsShownAsItsAddressOrHeldAsItIsWithANotice)
{
    const struct {
        const char* input;
        const char* boxes;
        const char* text; // read back
        bool cannotShow;
    } cases[] = {
        {"192.168.1.20", "192|168|1|20", "192.168.1.20", false},
        {"0.0.0.0", "0|0|0|0", "0.0.0.0", false},
        {"255.255.255.255", "255|255|255|255", "255.255.255.255", false},
        {"", "|||", "", false},
        // The same address written otherwise: its numbers shown, its text kept, nothing said.
        {"192.168.001.010", "192|168|1|10", "192.168.001.010", false},
        {" 10.0.0.1 ", "10|0|0|1", " 10.0.0.1 ", false},
        // Not four numbers 0-255 in the digits 0-9.
        {"192.168.١.1", "|||", "192.168.١.1", true},
        {"192,168,1,1", "|||", "192,168,1,1", true},
        {"１９２.168.1.1", "|||", "１９２.168.1.1", true},
        {"192.168.1", "|||", "192.168.1", true},
        {"256.1.1.1", "|||", "256.1.1.1", true},
        {"1.2.3.4.5", "|||", "1.2.3.4.5", true},
        {"10", "|||", "10", true},
        {" 7.x.-1.08", "|||", " 7.x.-1.08", true},
    };
    QWidget window;
    auto* control = new CIPAddressCtrl(&window);
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        SetIPAddressText(*control, QStringLiteral("9.9.9.9")); // something to clear first
        if (InputNotice* old = InputNotice::Of(*control->field(0)))
            old->hide();
        SetIPAddressText(*control, QString::fromUtf8(c.input));
        EXPECT_EQ(boxTexts(*control), QString::fromUtf8(c.boxes));
        QString text = QStringLiteral("stale");
        GetIPAddressText(*control, text);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        const QString said = c.cannotShow ? cannotShow(c.input) : QString();
        const InputNotice* notice = InputNotice::Of(*control->field(0));
        EXPECT_EQ(notice && notice->isVisible() ? notice->text() : QString(), said);
        EXPECT_EQ(control->toolTip(), said);
    }
}

// The held text goes once the user types into a box; code setting an address drops it too.
TEST(CIPAddressCtrlTest, AHeldTextGivesWayToWhatTheUserTypes)
{
    CIPAddressCtrl control;
    control.show();
    SetIPAddressText(control, QStringLiteral("192.168.١.1"));
    control.field(2)->setFocus();
    UiDriving::TypeText(control.field(2), QStringLiteral("5"));
    QString text;
    GetIPAddressText(control, text);
    EXPECT_EQ(text, QStringLiteral("0.0.5.0"));
    EXPECT_EQ(control.toolTip(), QString());

    SetIPAddressText(control, QStringLiteral("192,168,1,1"));
    UiDriving::TypeText(control.field(2), QStringLiteral("x")); // refused: nothing typed
    GetIPAddressText(control, text);
    EXPECT_EQ(text, QStringLiteral("192,168,1,1"));
    SetIPAddressText(control, QStringLiteral("10.1.2.3"));
    GetIPAddressText(control, text);
    EXPECT_EQ(text, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(control.toolTip(), QString());
}

// Given while hidden (a page filled before it is shown), the notice comes when the control shows.
TEST(CIPAddressCtrlTest, ATextGivenWhileHiddenIsSaidOnceShown)
{
    QWidget window;
    auto* control = new CIPAddressCtrl(&window);
    SetIPAddressText(*control, QStringLiteral("192.168.١.1"));
    EXPECT_EQ(InputNotice::Of(*control->field(0)), nullptr);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return InputNotice::Of(*control->field(0)) && InputNotice::Of(*control->field(0))->isVisible(); }));
    const InputNotice* notice = InputNotice::Of(*control->field(0));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), cannotShow("192.168.١.1"));
}

// Right to left the boxes keep the address order from left to right, as a list shows an address.
TEST(CIPAddressCtrlTest, RightToLeftTheBoxesStandInAddressOrder)
{
    const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    {
        QWidget window;
        window.resize(300, 40);
        auto* control = new CIPAddressCtrl(&window);
        control->setGeometry(0, 0, 300, 30);
        SetIPAddressText(*control, QStringLiteral("192.168.127.254"));
        window.show();
        ASSERT_TRUE(window.isRightToLeft());
        const char* const parts[] = {"192", "168", "127", "254"};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(control->field(i)->text(), QString::fromLatin1(parts[i]));
            if (i > 0) {
                EXPECT_LT(control->field(i - 1)->geometry().right(), control->field(i)->geometry().left())
                    << parts[i - 1] << " stands left of " << parts[i];
            }
        }
    }
    QApplication::setLayoutDirection(before);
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

const QString kOnlyNumber = QStringLiteral("You can only type a number here.");

QString tooLarge(const char* part)
{
    return QStringLiteral("%1 is too large for a part of an address: each part is a number from 0 to 255.")
        .arg(QString::fromLatin1(part));
}

// A number past 255 is refused at the key that makes it: the box keeps its digits and says why;
// a letter and a digit of another script are refused with the digits-only fields' notice.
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
        {"a letter", 1, "1a2", "12", kOnlyNumber},
        {"a decimal comma", 1, "1,2", "12", kOnlyNumber},
        {"Arabic-Indic digits", 2, "1٥٠", "1", kOnlyNumber},
        {"Persian digits", 2, "۲۵", "", kOnlyNumber},
        {"full-width digits", 0, "１２", "", kOnlyNumber},
        {"a minus sign", 0, "-1", "1", kOnlyNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIPAddressCtrl control;
        control.show();
        QLineEdit* box = control.field(c.box);
        box->setFocus();
        UiDriving::TypeText(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept));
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
        {"10.20.٢٥.4", "1.2.3.4", kOnlyNumber},
        {"10,20,25,4", "1.2.3.4", kOnlyNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        CIPAddressCtrl control;
        control.show();
        SetIPAddressText(control, QStringLiteral("1.2.3.4"));
        QApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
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
