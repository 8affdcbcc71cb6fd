// Digits-only fields of the templates (edits and drop-downs with the number flag): what the user
// types or pastes that is not a digit is refused whole, and the field says so in a balloon.
#include "DialogControls.h"
#include "DigitsOnlyValidator.h"
#include "FieldEntry.h"
#include "InputNotice.h"
#include "UiDriving.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace FieldEntry;

const QString kNotice = QStringLiteral("You can only type a number here.");

constexpr int kField = 12;

const FieldKind kKinds[] = {
    {"edit", "dialog 900 text=\"Digits\" width=300 height=100\ncontrol 12 edit row=0 col=0 number\n",
     [](const DialogControls& c) { return c.item<QLineEdit>(kField); }},
    {"drop-down", "dialog 900 text=\"Digits\" width=300 height=100\ncontrol 12 dropdown row=0 col=0 number\n",
     [](const DialogControls& c) { return c.item<QComboBox>(kField)->lineEdit(); }},
};

enum class Entry { Keys, Paste };

struct InputCase {
    const char* name;
    Entry entry;
    const char* input;
    const char* shown;
    bool noticed;
};

const InputCase kInputs[] = {
    {"digits", Entry::Keys, "1234", "1234", false},
    {"a decimal point", Entry::Keys, "2.5", "25", true},
    {"a minus sign", Entry::Keys, "-7", "7", true},
    {"a letter", Entry::Keys, "4a2", "42", true},
    {"a pasted number", Entry::Paste, "381", "381", false},
    {"a pasted decimal", Entry::Paste, "3.5", "", true},
    {"pasted digits with a space", Entry::Paste, "12 3", "", true},
    // Digits of other scripts are no digits here: the field takes 0-9 only.
    {"Arabic-Indic digits", Entry::Keys, "1٥٠", "1", true},
    {"Persian digits", Entry::Keys, "۲۵", "", true},
    {"full-width digits", Entry::Keys, "２", "", true},
    {"a decimal comma", Entry::Keys, "2,5", "25", true},
    {"pasted Arabic-Indic digits", Entry::Paste, "٥٠٠", "", true},
    {"a pasted decimal comma", Entry::Paste, "2,5", "", true},
};

// Shown as the active window with the field focused, as the user clicked into it.
bool showWithFocus(QWidget& host, QWidget& field)
{
    ShowActive(host);
    field.setFocus(Qt::MouseFocusReason);
    return host.isActiveWindow() && QApplication::focusWidget() == &field;
}

void enter(Entry entry, const QString& input)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    if (entry == Entry::Keys) {
        UiDriving::TypeText(focused, input);
        return;
    }
    QApplication::clipboard()->setText(input);
    UiDriving::KeyClick(focused, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

TEST(DigitsOnlyFieldTest, EveryKindRefusesWhatIsNotADigitWithANoticeAtTheField)
{
    for (const FieldKind& kind : kKinds) {
        for (const InputCase& c : kInputs) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.name);
            QWidget host;
            DialogControls controls(Parse(kind.source));
            ASSERT_TRUE(controls.BuildControls(host));
            QLineEdit* edit = kind.edit(controls);
            ASSERT_NE(edit, nullptr);
            ASSERT_TRUE(showWithFocus(host, *controls.control(kField)));

            enter(c.entry, QString::fromUtf8(c.input));

            EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown));
            const InputNotice* notice = InputNotice::Of(*edit);
            EXPECT_EQ(notice && notice->isVisible(), c.noticed);
            if (c.noticed && notice) {
                EXPECT_EQ(notice->text(), kNotice);
                const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
                EXPECT_LE(std::abs(notice->geometry().top() - field.bottom()), 2) << "below the field";
                EXPECT_EQ(notice->geometry().left(), field.left());
            }
        }
    }
}

// A field of 4 digits, its text selected, shown with the focus.
struct LimitedField {
    explicit LimitedField(const FieldKind& kind, const char* before = "")
        : controls(Parse(kind.source)), built(controls.BuildControls(host)), edit(kind.edit(controls))
    {
        edit->setMaxLength(4);
        edit->setText(QString::fromUtf8(before));
        shown = showWithFocus(host, *controls.control(kField));
        edit->selectAll();
    }
    QString notice() const { return ShownNotice(*edit); }

    QWidget host;
    DialogControls controls;
    bool built;
    QLineEdit* edit;
    bool shown = false;
};

const struct {
    const char* name;
    Way way;
} kWaysIn[] = {{"keys", Way::Keys},
               {"Ctrl+V", Way::CtrlV},
               {"Shift+Insert", Way::ShiftInsert},
               {"the menu's Paste", Way::MenuPaste},
               {"an input method", Way::InputMethod}};

bool pastes(Way way)
{
    return way != Way::Keys && way != Way::InputMethod;
}

// Every way text comes in is weighed against the field's length limit before the edit cuts what
// goes past it.
TEST(DigitsOnlyFieldTest, EveryWayInIsRefusedPastTheLengthLimitWithANotice)
{
    const QString tooMany = QStringLiteral("You can type at most 4 digits here.");
    const struct {
        const char* name;
        const char* input; // over the selected "1"
        const char* shown;
        const char* shownByKeys; // each key weighed on its own
        QString notice;
    } cases[] = {
        {"four digits", "1234", "1234", "1234", {}},
        {"five digits", "12345", "1", "1234", tooMany},
        {"a letter and four digits", "a1234", "1", "1234", kNotice},
    };
    for (const FieldKind& kind : kKinds) {
        for (const auto& way : kWaysIn) {
            for (const auto& c : cases) {
                SCOPED_TRACE(std::string(kind.name) + " by " + way.name + ": " + c.name);
                LimitedField field(kind, "1");
                ASSERT_TRUE(field.built && field.shown);
                EnterBy(way.way, *field.edit, QString::fromUtf8(c.input));
                EXPECT_EQ(field.edit->text(), QString::fromUtf8(way.way == Way::Keys ? c.shownByKeys : c.shown));
                EXPECT_EQ(field.notice(), c.notice);
            }
        }
    }
}

// A copied table cell: the blanks and the line end around the number go, whichever way it is pasted.
TEST(DigitsOnlyFieldTest, EveryPasteTrimsTheBlanksAndLineEndAroundANumber)
{
    for (const FieldKind& kind : kKinds) {
        for (const auto& way : kWaysIn) {
            if (!pastes(way.way))
                continue;
            SCOPED_TRACE(std::string(kind.name) + " by " + way.name);
            LimitedField field(kind);
            ASSERT_TRUE(field.built && field.shown);
            EnterBy(way.way, *field.edit, QStringLiteral(" 4502\r\n"));
            EXPECT_EQ(field.edit->text(), QStringLiteral("4502"));
            EXPECT_EQ(field.notice(), QString());
        }
    }
}

// The notice stays while the user goes on typing (a key release takes a tooltip away) and goes
// when the field loses the focus.
TEST(DigitsOnlyFieldTest, TheNoticeOutlivesTheKeyAndGoesWithTheFocus)
{
    QWidget host;
    DialogControls controls(Parse("dialog 900 text=\"Digits\" width=300 height=100\n"
                                  "control 12 edit row=0 col=0 number\n"
                                  "control 13 edit row=1 col=0\n"));
    ASSERT_TRUE(controls.BuildControls(host));
    auto* edit = controls.item<QLineEdit>(kField);
    ASSERT_TRUE(showWithFocus(host, *edit));
    UiDriving::TypeText(edit, QStringLiteral("9."));
    UiDriving::TypeText(edit, QStringLiteral("1"));
    ASSERT_NE(InputNotice::Of(*edit), nullptr);
    EXPECT_TRUE(InputNotice::Of(*edit)->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("91"));

    controls.control(13)->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(InputNotice::Of(*edit)->isVisible());
}

// A field without the flag takes any text; code filling a digits-only field tells the user nothing.
TEST(DigitsOnlyFieldTest, OnlyTheUsersInputIsRefusedAndOnlyInAFlaggedField)
{
    QWidget host;
    DialogControls controls(Parse("dialog 900 text=\"Digits\" width=300 height=100\n"
                                  "control 12 edit row=0 col=0 number\n"
                                  "control 13 edit row=1 col=0\n"));
    ASSERT_TRUE(controls.BuildControls(host));
    auto* plain = controls.item<QLineEdit>(13);
    ASSERT_TRUE(showWithFocus(host, *plain));
    UiDriving::TypeText(plain, QStringLiteral("2.5"));
    EXPECT_EQ(plain->text(), QStringLiteral("2.5"));
    EXPECT_EQ(InputNotice::Of(*plain), nullptr);

    auto* digits = controls.item<QLineEdit>(kField);
    digits->setText(QStringLiteral("-1"));
    EXPECT_EQ(InputNotice::Of(*digits), nullptr);
    EXPECT_TRUE(DigitsOnlyValidator::IsSet(*digits));
    EXPECT_FALSE(DigitsOnlyValidator::IsSet(*plain));
}
