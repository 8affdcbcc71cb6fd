// Text fields of the templates with a length limit (set by their page): what the user types,
// pastes or drops past the limit is refused whole, and the field says so in a balloon, instead of
// the edit cutting it without a word.
#include "DialogControls.h"
#include "FieldEntry.h"
#include "InputNotice.h"
#include "UiDriving.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace FieldEntry;

constexpr int kField = 12;
constexpr int kLimit = 4;
const QString kTooMany = QStringLiteral("You can type at most 4 characters here.");

const FieldKind kKinds[] = {
    {"edit", "dialog 900 text=\"Text\" width=300 height=100\ncontrol 12 edit row=0 col=0\n",
     [](const DialogControls& c) { return c.item<QLineEdit>(kField); }},
    {"password", "dialog 900 text=\"Text\" width=300 height=100\ncontrol 12 edit row=0 col=0 password\n",
     [](const DialogControls& c) { return c.item<QLineEdit>(kField); }},
    {"drop-down", "dialog 900 text=\"Text\" width=300 height=100\ncontrol 12 dropdown row=0 col=0\n",
     [](const DialogControls& c) { return c.item<QComboBox>(kField)->lineEdit(); }},
};

const struct {
    const char* name;
    Way way;
} kWaysIn[] = {{"keys", Way::Keys},
               {"Ctrl+V", Way::CtrlV},
               {"Shift+Insert", Way::ShiftInsert},
               {"the menu's Paste", Way::MenuPaste},
               {"an input method", Way::InputMethod},
               {"a drop", Way::Drop}};

// A field limited as its page limits it, shown in the active window with the focus.
struct LimitedField {
    LimitedField(const FieldKind& kind, const QString& before, bool selectAll, int limit = kLimit)
        : controls(Parse(kind.source)), built(controls.BuildControls(host)), edit(kind.edit(controls))
    {
        edit->setMaxLength(limit);
        edit->setText(before);
        ShowActive(host);
        controls.control(kField)->setFocus(Qt::MouseFocusReason);
        shown = host.isActiveWindow() && edit->hasFocus();
        if (selectAll)
            edit->selectAll();
        else
            edit->end(false);
    }
    QString notice() const { return ShownNotice(*edit); }

    QWidget host;
    DialogControls controls;
    bool built;
    QLineEdit* edit;
    bool shown = false;
};

TEST(LengthLimitNoticeTest, EveryWayInPastTheLimitIsRefusedWithANotice)
{
    const struct {
        const char* name;
        const char* before;
        bool selectAll; // the entry replaces the whole text; otherwise it goes at the end
        const char* input;
        const char* shown;
        const char* shownByKeys; // each key weighed on its own
        bool noticed;
    } cases[] = {
        {"up to the limit over the text", "ab", true, "wxyz", "wxyz", "wxyz", false},
        {"one past the limit over the text", "ab", true, "vwxyz", "ab", "vwxy", true},
        {"up to the limit after the text", "ab", false, "yz", "abyz", "abyz", false},
        {"one past the limit after the text", "abc", false, "yz", "abc", "abcy", true},
        {"one character onto the full field", "abcd", false, "e", "abcd", "abcd", true},
        {"two characters onto three", "abc", false, "\xC3\xA9 ", "abc", "abc\xC3\xA9", true},
    };
    for (const FieldKind& kind : kKinds) {
        for (const auto& way : kWaysIn) {
            for (const auto& c : cases) {
                // A drop lands where the mouse lets go: at the end, never over the selection.
                if (way.way == Way::Drop && c.selectAll)
                    continue;
                SCOPED_TRACE(std::string(kind.name) + " by " + way.name + ": " + c.name);
                LimitedField field(kind, QString::fromUtf8(c.before), c.selectAll);
                ASSERT_TRUE(field.built && field.shown);
                EnterBy(way.way, *field.edit, QString::fromUtf8(c.input));
                EXPECT_EQ(field.edit->text(), QString::fromUtf8(way.way == Way::Keys ? c.shownByKeys : c.shown));
                EXPECT_EQ(field.notice(), c.noticed ? kTooMany : QString());
            }
        }
    }
}

// The limit is the page's: a field without one takes any length; a digits-only field keeps its own
// wording; a read-only field is not typed into at all.
TEST(LengthLimitNoticeTest, OnlyAFieldWithALimitSpeaksOfCharacters)
{
    const QString longText(200, u'x');
    {
        SCOPED_TRACE("no limit");
        LimitedField field(kKinds[0], QString(), false, QLineEdit().maxLength());
        ASSERT_TRUE(field.built && field.shown);
        EnterBy(Way::CtrlV, *field.edit, longText);
        EXPECT_EQ(field.edit->text(), longText);
        EXPECT_EQ(field.notice(), QString());
    }
    {
        SCOPED_TRACE("digits only");
        const FieldKind digits{"digits",
                               "dialog 900 text=\"Text\" width=300 height=100\n"
                               "control 12 edit row=0 col=0 number\n",
                               kKinds[0].edit};
        LimitedField field(digits, QStringLiteral("1234"), false);
        ASSERT_TRUE(field.built && field.shown);
        EnterBy(Way::Keys, *field.edit, QStringLiteral("5"));
        EXPECT_EQ(field.edit->text(), QStringLiteral("1234"));
        EXPECT_EQ(field.notice(), QStringLiteral("You can type at most 4 digits here."));
    }
    {
        SCOPED_TRACE("read-only");
        LimitedField field(kKinds[0], QStringLiteral("abcd"), false);
        ASSERT_TRUE(field.built && field.shown);
        field.edit->setReadOnly(true);
        EnterBy(Way::Keys, *field.edit, QStringLiteral("e"));
        EXPECT_EQ(field.edit->text(), QStringLiteral("abcd"));
        EXPECT_EQ(field.notice(), QString());
    }
}

} // namespace
