/*
 * Checks the text format of dialog and menu templates as the parsers read it and as the language
 * pack serves it. A source starts with a line naming the template and its settings, then has one
 * control or menu entry per line, made of key=value settings and bare flags. Good sources are
 * parsed and each resulting field is checked. Bad sources must fail with an error naming the file,
 * the line and the problem. The menu tests also build a QMenu from the parsed entries and trigger
 * its actions, so the callback given to FillMenu is checked as the way commands leave a menu.
 */
#include "DialogTemplate.h"
#include "MenuTemplate.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {

// One page uses every kind of setting: a group box holding a label and a drop list through in=10,
// a caption with escaped quotes, spans, an edit's flags, a radio group and an image id. The
// comment line and the blank line add no controls, so seven control lines give seven controls.
TEST(DialogTemplateTest, ParsesDialogLineControlsPlacementTextsAndFlags)
{
    const QString source = QStringLiteral("# a page\n"
                                          "dialog 4711 text=\"Serial \\\"port\\\"\" width=420 height=300\n"
                                          "\n"
                                          "control 10 group row=0 col=0 colspan=2 string=212\n"
                                          "control -1 static row=0 col=0 in=10 text=\"Baud rate:\"\n"
                                          "control 11 droplist row=0 col=1 in=10\n"
                                          "control 12 edit row=1 col=1 rowspan=2 colspan=3 number password readonly\n"
                                          "control 13 radio row=3 col=0 group=2 disabled hidden\n"
                                          "control 14 picture row=4 col=0 image=562\n"
                                          "control 1 button row=5 col=1 text=\"OK\" default\n");
    DialogTemplate parsed;
    QString error;
    // The name given here is what error messages begin with, as bad.dlg in the malformed cases
    // below shows.
    ASSERT_TRUE(ParseDialogTemplate(source, QStringLiteral("test.dlg"), parsed, error)) << error.toStdString();
    EXPECT_EQ(parsed.id, 4711u);
    // Inside text="..." a backslash before a quote keeps the quote in the literal and does not end
    // the text.
    EXPECT_EQ(parsed.caption.literal, QStringLiteral("Serial \"port\""));
    EXPECT_EQ(parsed.sizeHint, QSize(420, 300));
    // A dialog line without the table flag leaves tableOfFields false.
    EXPECT_FALSE(parsed.tableOfFields);
    ASSERT_EQ(parsed.controls.size(), 7);

    const ControlTemplate& group = parsed.controls[0];
    EXPECT_EQ(group.type, ControlType::GroupBox);
    // string=212 fills stringId, where text= would fill literal. A control may give only one of
    // the two, as the 'text and string' case below shows.
    EXPECT_EQ(group.text.stringId, 212u);
    EXPECT_EQ(group.columnSpan, 2);

    const ControlTemplate& label = parsed.controls[1];
    // A control line with id -1 is stored with the id kNoControlId.
    EXPECT_EQ(label.id, kNoControlId);
    // in=10 ties the label to group box 10, which must stand on an earlier line.
    EXPECT_EQ(label.groupBoxId, 10);
    EXPECT_EQ(label.text.literal, QStringLiteral("Baud rate:"));

    // control() finds a control by its id and gives null when none has it, so the pointer is
    // asserted before use.
    const ControlTemplate* edit = parsed.control(12);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->type, ControlType::Edit);
    // The four values are packed into arrays so that one comparison checks row, column and both
    // spans: 1, 1, 2, 3.
    EXPECT_EQ((std::array{edit->row, edit->column, edit->rowSpan, edit->columnSpan}), (std::array{1, 1, 2, 3}));
    // The bare words number, password and readonly become NumberOnly, Password and ReadOnly, all
    // or-ed into one flags value.
    EXPECT_EQ(edit->flags, ControlFlag::NumberOnly | ControlFlag::Password | ControlFlag::ReadOnly);

    const ControlTemplate* radio = parsed.control(13);
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(radio->radioGroup, 2);
    EXPECT_TRUE(radio->has(ControlFlag::Disabled));
    EXPECT_TRUE(radio->has(ControlFlag::Hidden));
    EXPECT_EQ(parsed.control(14)->imageId, 562u);
    EXPECT_TRUE(parsed.control(1)->has(ControlFlag::DefaultButton));
    // The label above has the id kNoControlId, yet looking that id up finds nothing, so controls
    // without an id are not found by id.
    EXPECT_EQ(parsed.control(kNoControlId), nullptr);
}

// The table flag on the dialog line sets tableOfFields. Template 154, loaded from the language
// pack, must carry the flag too.
TEST(DialogTemplateTest, TheTableFlagMarksATableOfFields)
{
    DialogTemplate parsed;
    QString error;
    ASSERT_TRUE(ParseDialogTemplate(QStringLiteral("dialog 154 text=\"System Log\" table\n"), QStringLiteral("t.dlg"),
                                    parsed, error))
        << error.toStdString();
    EXPECT_TRUE(parsed.tableOfFields);
    EXPECT_EQ(parsed.caption.literal, QStringLiteral("System Log"));
    // LoadDialogTemplate reads a template by its id; the error argument is left out here.
    const std::optional<DialogTemplate> systemLog = LoadDialogTemplate(154);
    ASSERT_TRUE(systemLog.has_value());
    EXPECT_TRUE(systemLog->tableOfFields);
}

// Each of the nineteen type words maps to a ControlType, and ControlTypeName must give back the
// same word for that type.
TEST(DialogTemplateTest, EveryTypeWordRoundTrips)
{
    const QStringList words{QStringLiteral("static"),   QStringLiteral("edit"),      QStringLiteral("multiedit"),
                            QStringLiteral("menuedit"), QStringLiteral("button"),    QStringLiteral("check"),
                            QStringLiteral("radio"),    QStringLiteral("group"),     QStringLiteral("droplist"),
                            QStringLiteral("dropdown"), QStringLiteral("list"),      QStringLiteral("tree"),
                            QStringLiteral("tab"),      QStringLiteral("ip"),        QStringLiteral("spin"),
                            QStringLiteral("progress"), QStringLiteral("hyperlink"), QStringLiteral("colorstatic"),
                            QStringLiteral("picture")};
    for (const QString& word : words) {
        const auto type = ControlTypeFromName(word);
        ASSERT_TRUE(type.has_value()) << word.toStdString();
        EXPECT_EQ(ControlTypeName(*type), word);
    }
    // combo is no type word; combo boxes are written as droplist or dropdown.
    EXPECT_FALSE(ControlTypeFromName(QStringLiteral("combo")).has_value());
}

// Each case pairs a source with a part of the error it must give. The check uses contains(), so a
// case can pin down only the part that matters, such as the file:line prefix.
TEST(DialogTemplateTest, MalformedSourcesNameTheLineAndTheProblem)
{
    const QString head = QStringLiteral("dialog 7\n");
    // label names the case in the failure output.
    const struct {
        const char* label;
        QString source;
        const char* expected;
    } cases[] = {
        {"empty", QString(), "the first line must be 'dialog <id> ...'"},
        {"no dialog line", QStringLiteral("control 1 edit row=0 col=0\n"), "the first line must be"},
        {"dialog id not a number", QStringLiteral("dialog abc\n"), "bad.dlg:1: the template id must be a number"},
        {"unknown dialog key", QStringLiteral("dialog 7 title=\"x\"\n"), "bad.dlg:1: unknown setting 'title'"},
        {"unknown dialog flag", QStringLiteral("dialog 7 text=\"x\" wide\n"), "bad.dlg:1: unknown flag 'wide'"},
        {"unknown keyword", head + QStringLiteral("button 1 row=0 col=0\n"), "bad.dlg:2: unknown keyword 'button'"},
        {"unknown type", head + QStringLiteral("control 1 combo row=0 col=0\n"),
         "bad.dlg:2: unknown control type 'combo'"},
        {"missing cell", head + QStringLiteral("control 1 edit row=0\n"), "bad.dlg:2: row= and col= are required"},
        {"row not a number", head + QStringLiteral("control 1 edit row=x col=0\n"), "bad.dlg:2: row must be a number"},
        {"span zero", head + QStringLiteral("control 1 edit row=0 col=0 colspan=0\n"),
         "colspan must be a number from 1"},
        {"unknown flag", head + QStringLiteral("control 1 edit row=0 col=0 bold\n"), "bad.dlg:2: unknown flag 'bold'"},
        {"typo in key", head + QStringLiteral("control 1 edit row=0 colm=0\n"), "unknown setting 'colm'"},
        {"unclosed quote", head + QStringLiteral("control 1 static row=0 col=0 text=\"abc\n"),
         "bad.dlg:2: unclosed quote"},
        {"quote glued to next", head + QStringLiteral("control 1 static row=0 col=0 text=\"a\"b\n"),
         "a blank must follow"},
        {"text and string", head + QStringLiteral("control 1 static row=0 col=0 text=\"a\" string=5\n"), "not both"},
        {"duplicate id", head + QStringLiteral("control 3 edit row=0 col=0\ncontrol 3 edit row=1 col=0\n"),
         "bad.dlg:3: control id 3 used twice"},
        {"id zero", head + QStringLiteral("control 0 edit row=0 col=0\n"), "the control id must be -1 or from 1"},
        {"key twice", head + QStringLiteral("control 1 edit row=0 row=1 col=0\n"), "'row' given twice"},
        {"group box unknown", head + QStringLiteral("control 1 edit row=0 col=0 in=9\n"),
         "bad.dlg:2: in=9 names no group box above"},
        {"in names no group box",
         head + QStringLiteral("control 9 edit row=0 col=0\ncontrol 1 edit row=0 col=0 in=9\n"), "bad.dlg:3: in=9"},
    };
    // The last two cases both fail at their in=9 line: in the first no control 9 exists, and in
    // the second control 9 is an edit, not a group box.
    for (const auto& c : cases) {
        // Each case gets a fresh template and error, so nothing from an earlier case is left in
        // them.
        DialogTemplate parsed;
        QString error;
        EXPECT_FALSE(ParseDialogTemplate(c.source, QStringLiteral("bad.dlg"), parsed, error)) << c.label;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.label << ": " << error.toStdString();
    }
}

// Templates load by id from the language pack. Template 135 must hold list control 2739. An id
// without a file fails with an error naming the id. DialogTemplatePath shows where the loader
// looks: a Qt resource path ending in <id>.dlg.
TEST(DialogTemplateTest, LoadsTemplatesFromTheLanguagePackAndReportsUnknownOnes)
{
    QString error;
    const auto logPane = LoadDialogTemplate(135, &error);
    ASSERT_TRUE(logPane.has_value()) << error.toStdString();
    EXPECT_EQ(logPane->id, 135u);
    ASSERT_NE(logPane->control(2739), nullptr);
    EXPECT_EQ(logPane->control(2739)->type, ControlType::List);

    EXPECT_FALSE(LoadDialogTemplate(64999, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("dialog template 64999 is not in the language pack")))
        << error.toStdString();
    EXPECT_EQ(DialogTemplatePath(64999), QStringLiteral(":/pelandrix/lang/dialogs/64999.dlg"));
}

// popup opens a submenu that runs to its matching end, so popups nest. The top level here holds
// the File popup and item 12. File holds item 10, a separator and the Recent popup.
TEST(MenuTemplateTest, ParsesNestedPopupsAndBuildsAMenuThatReportsCommands)
{
    const QString source = QStringLiteral("menu 300\n"
                                          "popup text=\"&File\"\n"
                                          "item 10 text=\"&Open\"\n"
                                          "separator\n"
                                          "popup text=\"Recent\"\n"
                                          "item 11 string=212\n"
                                          "end\n"
                                          "end\n"
                                          "item 12 text=\"&Help\"\n");
    MenuTemplate parsed;
    QString error;
    ASSERT_TRUE(ParseMenuTemplate(source, QStringLiteral("m.menu"), parsed, error)) << error.toStdString();
    EXPECT_EQ(parsed.id, 300u);
    ASSERT_EQ(parsed.entries.size(), 2);
    ASSERT_EQ(parsed.entries[0].children.size(), 3);
    // The index path runs from the File popup to its third child, Recent, and then to Recent's
    // first child, item 11.
    EXPECT_EQ(parsed.entries[0].children[2].children[0].text.stringId, 212u);

    QMenu menu;
    QList<int> commands;
    // FillMenu builds actions into the menu and calls the callback with an item's command id when
    // its action triggers. The lambda records those ids in order.
    FillMenu(menu, parsed.entries, [&](int command) { commands.append(command); });
    // FindMenuCommand also finds item 11 inside the nested Recent popup, and gives null for an id
    // no item has.
    QAction* recent = FindMenuCommand(menu, 11);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), QStringLiteral("Date")); // string 212 of the pack
    recent->trigger();
    FindMenuCommand(menu, 12)->trigger();
    // Only the two triggered items are reported, in the order they were triggered.
    EXPECT_EQ(commands, (QList<int>{11, 12}));
    EXPECT_EQ(FindMenuCommand(menu, 99), nullptr);
}

// Menu errors name the file and line as dialog errors do. A popup left open is caught at the end
// of the text, so its expected message carries no line number. A menu id without a file fails to
// load with an error naming it.
TEST(MenuTemplateTest, MalformedMenusAreReported)
{
    const struct {
        const char* label;
        const char* source;
        const char* expected;
    } cases[] = {
        {"no menu line", "item 1 text=\"a\"\n", "the first line must be 'menu <id>'"},
        {"end without popup", "menu 1\nend\n", "m.menu:2: 'end' without 'popup'"},
        {"popup not closed", "menu 1\npopup text=\"a\"\nitem 2 text=\"b\"\n", "a popup lacks its 'end'"},
        {"item without command", "menu 1\nitem text=\"b\"\n", "m.menu:2: the command id must be a number"},
        {"unknown keyword", "menu 1\nmenuitem 2\n", "m.menu:2: unknown keyword 'menuitem'"},
    };
    for (const auto& c : cases) {
        MenuTemplate parsed;
        QString error;
        EXPECT_FALSE(ParseMenuTemplate(QString::fromUtf8(c.source), QStringLiteral("m.menu"), parsed, error))
            << c.label;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.label << ": " << error.toStdString();
    }
    QString error;
    // 64999 is an id that no menu file has.
    EXPECT_FALSE(LoadMenuTemplate(64999, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("menu 64999 is not in the language pack")));
}

} // namespace
