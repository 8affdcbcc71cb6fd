// What a screen reader is sent over the accessibility bus while a user works a dialog's fields with
// the keyboard, on a desktop with a window manager and the accessibility bus: heard by a listener
// registered as a screen reader registers, with the role and name each source gives. The fields
// are made from a template as the program makes every dialog's.
#include "AtSpiListener.h"
#include "CIPAddressCtrl.h"
#include "DesktopSession.h"
#include "DialogControls.h"
#include "DialogTemplate.h"
#include "KeyboardUser.h"
#include "RoundedEntry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>

namespace {

constexpr int kStartAddress = 1001; // digits only
constexpr int kTagName = 1002;      // at most 4 characters
constexpr int kAddress = 1003;
constexpr int kOffset = 1004; // two decimals
constexpr int kPassword = 1005;
constexpr int kBaudrate = 1006;
constexpr int kOffsetDecimals = 2;
constexpr unsigned kShiftMask = 1U << 0; // X's ShiftMask, without Xlib's macros

const char* const kFieldsTemplate = R"(dialog 9001 text="Fields"
control -1 static row=0 col=0 text="Start Address"
control 1001 edit row=0 col=1 number
control -1 static row=1 col=0 text="Tag name"
control 1002 edit row=1 col=1
control -1 static row=2 col=0 text="IP address"
control 1003 ip row=2 col=1
control -1 static row=3 col=0 text="Offset"
control 1004 edit row=3 col=1
control -1 static row=4 col=0 text="Password"
control 1005 edit row=4 col=1 password
control -1 static row=5 col=0 text="Baudrate"
control 1006 droplist row=5 col=1
)";

const QString kTextRole = QStringLiteral("text");
const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString kTextInterface = QStringLiteral("org.a11y.atspi.Text");

class ScreenReaderOnDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DesktopSkipReason().isEmpty())
            GTEST_SKIP() << DesktopSkipReason().toStdString();
        ASSERT_EQ(listener.Start().toStdString(), "");
        DialogTemplate fields;
        QString error;
        ASSERT_TRUE(ParseDialogTemplate(QString::fromLatin1(kFieldsTemplate), QStringLiteral("fields"), fields, error))
            << error.toStdString();
        page = std::make_unique<DialogControls>(fields);
        ASSERT_TRUE(page->BuildControls(window));
        for (const auto& [id, name] :
             {std::pair{kStartAddress, "Start Address"}, std::pair{kTagName, "Tag name"}, std::pair{kOffset, "Offset"},
              std::pair{kPassword, "Password"}, std::pair{kBaudrate, "Baudrate"}})
            page->control(id)->setAccessibleName(QString::fromLatin1(name));
        page->item<CIPAddressCtrl>(kAddress)->SetFieldName(QStringLiteral("IP address"));
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopKeyboard::InputFocusWindow() == &window; }, kWindowWaitMs));
    }

    QWidget* field(int id) const
    {
        QWidget* control = page->control(id);
        if (auto* address = qobject_cast<CIPAddressCtrl*>(control))
            return address->field(0);
        return control;
    }

    // The keys into the field from now on; what came before is forgotten.
    void focus(int id)
    {
        QWidget* target = field(id);
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == target; }, kWindowWaitMs));
        listener.Clear();
    }

    // The events of the source, by its role and name.
    QList<AtSpiEvent> eventsFrom(const QString& role, const QString& name) const
    {
        QList<AtSpiEvent> found;
        for (const AtSpiEvent& event : listener.Events()) {
            if (event.role == role && event.name == name)
                found.append(event);
        }
        return found;
    }

    AtSpiListener listener;
    QWidget window;
    std::unique_ptr<DialogControls> page;
};

// The listener hears what a screen reader hears: the focus coming to a field, and each character
// typed into it, from the field by its role and name.
TEST_F(ScreenReaderOnDesktopTest, TheFocusAndTheKeysComeFromTheFieldByItsName)
{
    focus(kStartAddress);
    ASSERT_TRUE(DesktopKeyboard::Press(XK_Tab));
    const auto focusOnTagName = [](const AtSpiEvent& e) {
        return e.type == "focus:" && e.role == "text" && e.name == "Tag name";
    };
    EXPECT_TRUE(listener.WaitFor(focusOnTagName, kWindowWaitMs)) << listener.Describe();
    ASSERT_TRUE(DesktopKeyboard::Type(QStringLiteral("ok")));
    const auto typedK = [](const AtSpiEvent& e) {
        return e.type == "object:text-changed:insert" && e.text == "k" && e.detail1 == 1 && e.name == "Tag name";
    };
    EXPECT_TRUE(listener.WaitFor(typedK, kWindowWaitMs)) << listener.Describe();
    EXPECT_EQ(page->itemText(kTagName), QStringLiteral("ok"));
}

// What a screen reader presents of a notice: a notification shown (Orca speaks its name), or an
// announcement. Other objects' text and descriptions it passes over.
bool presentedNotice(const AtSpiEvent& event, const QString& words)
{
    if (event.type == "object:announcement")
        return event.text == words;
    return event.type == "object:state-changed:showing" && event.detail1 == 1 && event.role == "notification" &&
           event.name == words;
}

struct NoticeCase {
    const char* name;
    int field;
    const char* keys;
    const char* words;
    std::function<void(DialogControls&)> thenThePage; // what the page does with the entry on Apply
};

void PrintTo(const NoticeCase& c, std::ostream* out)
{
    *out << c.name;
}

const NoticeCase kNotices[] = {
    {"DigitsOnly", kStartAddress, "x", "You can only type a number here.", {}},
    {"LengthLimit", kTagName, "s", "You can type at most 4 characters here.", {}},
    {"AddressPartOver255",
     kAddress,
     "300",
     "300 is too large for a part of an address: each part is a number from 0 to 255.",
     {}},
    {"Rounding", kOffset, "1.257", "1.257 is rounded to 1.26, the decimals this field keeps.",
     [](DialogControls& page) { RoundTypedEntry(page, kOffset, kOffsetDecimals); }},
};

class NoticeHeardTest : public ScreenReaderOnDesktopTest, public testing::WithParamInterface<NoticeCase> {};

// Each notice beside a field is heard when it appears, with its words, and again when the same
// refusal comes while it still shows.
TEST_P(NoticeHeardTest, TheNoticeIsPresentedWithItsWords)
{
    const NoticeCase& c = GetParam();
    page->item<QLineEdit>(kTagName)->setMaxLength(4);
    page->setItemText(kTagName, QStringLiteral("Pump"));
    focus(c.field);
    page->item<QLineEdit>(kTagName)->end(false);
    const QString words = QString::fromLatin1(c.words);
    const auto heard = [&](const AtSpiEvent& e) { return presentedNotice(e, words); };
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        if (c.field != kTagName)
            page->setItemText(c.field, QString());
        ASSERT_TRUE(DesktopKeyboard::Type(QString::fromLatin1(c.keys)));
        if (c.thenThePage) {
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return page->itemText(c.field) == QLatin1String(c.keys); }, kWindowWaitMs));
            c.thenThePage(*page);
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<AtSpiEvent> events = listener.Events();
                return std::count_if(events.begin(), events.end(), heard) >= time;
            },
            kWindowWaitMs))
            << listener.Describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoticeHeardTest, testing::ValuesIn(kNotices),
                         [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

// A password typed is never on the bus: each key is told as the mask the field shows, and the
// focus coming to the field is told as a password field's.
TEST_F(ScreenReaderOnDesktopTest, APasswordTypedIsNeverSentAsTyped)
{
    focus(kOffset);
    ASSERT_TRUE(DesktopKeyboard::Press(XK_Tab));
    const auto focusOnPassword = [](const AtSpiEvent& e) {
        return e.type == "focus:" && e.roleId == AtSpiEvent::kRolePasswordText && e.name == "Password";
    };
    EXPECT_TRUE(listener.WaitFor(focusOnPassword, kWindowWaitMs)) << listener.Describe();

    const QString typed = QStringLiteral("s3cr#t");
    ASSERT_TRUE(DesktopKeyboard::Type(typed));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->itemText(kPassword) == typed; }, kWindowWaitMs));
    const auto isInsert = [](const AtSpiEvent& e) { return e.type == "object:text-changed:insert"; };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<AtSpiEvent> events = eventsFrom(kTextRole, QStringLiteral("Password"));
            return std::count_if(events.begin(), events.end(), isInsert) == typed.size();
        },
        kWindowWaitMs))
        << listener.Describe();
    ASSERT_TRUE(DesktopKeyboard::Press(XK_BackSpace));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->itemText(kPassword) == typed.chopped(1); }, kWindowWaitMs));
    EXPECT_TRUE(
        listener.WaitFor([](const AtSpiEvent& e) { return e.type == "object:text-changed:delete"; }, kWindowWaitMs));
    const QList<AtSpiEvent> fromTheField = eventsFrom(kTextRole, QStringLiteral("Password"));
    for (const AtSpiEvent& event : fromTheField) {
        for (const QChar c : typed)
            EXPECT_FALSE(event.text.contains(c)) << event.Describe().toStdString();
    }
    for (const AtSpiEvent& event : listener.Events())
        EXPECT_FALSE(event.text.contains(typed.left(2))) << event.Describe().toStdString();
    for (const AtSpiEvent& event : fromTheField) {
        const QList<QVariant> text = listener.Ask(event, kTextInterface, QStringLiteral("GetText"), {0, -1});
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(text[0].toString(), QString());
        break;
    }
}

// A value is read whole: the text's attribute runs, which a screen reader reads it by, cover every
// character, the last one and a value of one character too.
TEST_F(ScreenReaderOnDesktopTest, AValueIsReadWhole)
{
    for (const QString& value : {QStringLiteral("100"), QStringLiteral("0"), QStringLiteral("3.5")}) {
        SCOPED_TRACE(value.toStdString());
        page->setItemText(kOffset, value);
        focus(kPassword);
        ASSERT_TRUE(DesktopKeyboard::Press(XK_Tab, kShiftMask));
        const auto focusOnOffset = [](const AtSpiEvent& e) { return e.type == "focus:" && e.name == "Offset"; };
        ASSERT_TRUE(listener.WaitFor(focusOnOffset, kWindowWaitMs)) << listener.Describe();
        const AtSpiEvent offset = eventsFrom(kTextRole, QStringLiteral("Offset")).constLast();
        for (int at = 0; at < value.size(); ++at) {
            const QList<QVariant> run =
                listener.Ask(offset, kTextInterface, QStringLiteral("GetAttributeRun"), {at, false});
            ASSERT_EQ(run.size(), 3);
            EXPECT_EQ(run[1].toInt(), 0) << "run at " << at;
            EXPECT_EQ(run[2].toInt(), value.size()) << "run at " << at;
        }
        const QList<QVariant> text = listener.Ask(offset, kTextInterface, QStringLiteral("GetText"), {0, -1});
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(text[0].toString(), value);
    }
}

// A drop-down's value is its text on focus, and an arrow key that changes it is told as the new
// entry getting the focus.
TEST_F(ScreenReaderOnDesktopTest, ADropDownsValueIsToldOnFocusAndOnEachArrow)
{
    auto* baudrate = page->item<QComboBox>(kBaudrate);
    baudrate->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
    focus(kPassword);
    ASSERT_TRUE(DesktopKeyboard::Press(XK_Tab));
    const auto focusOnBaudrate = [](const AtSpiEvent& e) {
        return e.type == "focus:" && e.role == "combo box" && e.name == "Baudrate";
    };
    ASSERT_TRUE(listener.WaitFor(focusOnBaudrate, kWindowWaitMs)) << listener.Describe();
    const AtSpiEvent combo = eventsFrom(QStringLiteral("combo box"), QStringLiteral("Baudrate")).constLast();
    const QList<QVariant> shown = listener.Ask(combo, kTextInterface, QStringLiteral("GetText"), {0, -1});
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[0].toString(), QStringLiteral("9600"));

    for (const QString& entry : {QStringLiteral("19200"), QStringLiteral("38400")}) {
        ASSERT_TRUE(DesktopKeyboard::Press(XK_Down));
        const auto entryFocused = [&](const AtSpiEvent& e) { return e.type == "focus:" && e.name == entry; };
        EXPECT_TRUE(listener.WaitFor(entryFocused, kWindowWaitMs)) << listener.Describe();
    }
    EXPECT_EQ(baudrate->currentText(), QStringLiteral("38400"));
    EXPECT_FALSE(baudrate->view()->isVisible());
}

} // namespace
