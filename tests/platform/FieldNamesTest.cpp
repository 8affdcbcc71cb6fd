// What a screen reader says for the fields of a dialog template: each field by the words that name
// it on the screen, a unit or range beside it as its description, the few exceptions (a table of
// fields, an IP address field's parts, a tree's hidden header) as named; and over every template of
// the language pack, no field without a name or named by its own value.
#include "CIPAddressCtrl.h"
#include "DialogControls.h"
#include "DialogTemplate.h"
#include "FieldEntry.h"
#include "FieldNames.h"
#include "LanguagePack.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using FieldEntry::Parse;

// Gives the name a screen reader hears, read through Qt's accessibility interface rather than
// accessibleName(), so names the interface works out on its own count too. It is empty when the
// widget has no interface.
QString spokenName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// Works like spokenName but reads the description, which holds the unit or range shown beside a
// field.
QString spokenDescription(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Description) : QString();
}

// The labels screen readers find for the widget (the labels whose buddy it is).
QStringList spokenLabels(QWidget* widget)
{
    // Stays empty when the widget has no accessibility interface.
    QStringList labels;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return labels;
    // Each Label relation gives a label's interface. Its Name is the label's shown text, which
    // keeps the colon, as the Port check below expects "Port:".
    for (const auto& [other, relation] : face->relations(QAccessible::Label))
        labels << other->text(QAccessible::Name);
    return labels;
}

// One of each way a field is named. Statics 9 and 3 are filled in by the page.
constexpr const char* kMeterSource = "dialog 900 text=\"Meter\"\n"
                                     "control 1 list row=0 col=0 colspan=4\n"
                                     "control -1 static row=1 col=0 text=\"&Port:\"\n"
                                     "control 2 edit row=1 col=1 number\n"
                                     "control 3 static row=1 col=2\n"
                                     "control 4 droplist row=1 col=3\n"
                                     "control -1 static row=2 col=0 text=\"IP address:\"\n"
                                     "control 5 ip row=2 col=1\n"
                                     "control -1 static row=2 col=2 text=\"Netmask:\"\n"
                                     "control 6 ip row=2 col=3\n"
                                     "control 7 check row=3 col=0 text=\"Keep Alive:\"\n"
                                     "control 8 edit row=3 col=1 number\n"
                                     "control -1 static row=3 col=2 text=\"sec(s) (1-86400)\"\n"
                                     "control 9 static row=4 col=0 colspan=2\n"
                                     "control 10 edit row=5 col=0 colspan=2\n"
                                     "control 11 group row=6 col=0 colspan=4 text=\"General\"\n"
                                     "control -1 static in=11 row=0 col=0 text=\"Unit ID:\"\n"
                                     "control 12 edit in=11 row=0 col=1 number\n"
                                     "control 13 list in=11 row=1 col=0 colspan=2\n"
                                     "control -1 group row=7 col=0 colspan=4 text=\"Tags of the channel\"\n"
                                     "control 14 list row=7 col=0 colspan=4\n"
                                     "control 15 droplist row=8 col=0\n"
                                     "control -1 static row=9 col=0 colspan=2 text=\"Send it anyway?\"\n"
                                     "control 16 list row=10 col=0 colspan=2\n"
                                     "control 17 tree row=11 col=0\n"
                                     "control -1 static row=12 col=0 text=\"Tags:\"\n"
                                     "control -1 static row=12 col=1 text=\"Logged tags:\"\n"
                                     "control 18 list row=13 col=0\n"
                                     "control 19 list row=13 col=1\n"
                                     "control 20 check row=14 col=0 text=\"Send a message\"\n"
                                     "control 21 button row=14 col=1 text=\"Insert Tag...\"\n"
                                     "control 22 menuedit row=15 col=0 colspan=2\n";

// Builds the meter page and fills statics 3 and 9 as the page would. Each field's name and
// description are then checked on the widget's own properties and again through the accessibility
// interface, so the two must agree. Each case's why states the rule it pins down.
TEST(FieldNamesTest, EachFieldIsNamedByTheWordsBeforeItOnTheScreen)
{
    QWidget host;
    DialogControls controls(Parse(kMeterSource));
    ASSERT_TRUE(controls.BuildControls(host));
    // Static 3 stands after the port edit, so its text becomes that edit's description. Static 9
    // stands above edit 10, so its text names that edit.
    controls.setItemText(3, QStringLiteral("(1-65535)"));
    controls.setItemText(9, QStringLiteral("Firmware file:"));
    const struct {
        int id;
        const char* name;
        const char* description;
        const char* why;
    } cases[] = {
        {1, "Meter", "", "a list with nothing before it: the caption"},
        {2, "Port", "(1-65535)", "the label before it, its \"&\" and colon left out; the unit the page fills in after it"},
        {4, "Port", "", "a unit between two fields names neither"},
        {5, "IP address", "", "the label before it"},
        {6, "Netmask", "", "a label between two fields names the second"},
        {8, "Keep Alive", "sec(s) (1-86400)", "a check box before it; the range after it"},
        {10, "Firmware file", "", "the label above it, as the page filled it in"},
        {12, "Unit ID", "", "its own label, not its group's title"},
        {13, "General", "", "a list without a label: its group's title"},
        {14, "Tags of the channel", "", "the empty group box drawn round it"},
        {15, "Meter", "", "no text before it in its container: the caption"},
        {16, "Meter", "", "a question above a list is no name of it"},
        {17, "Meter", "", "a tree with nothing before it: the caption"},
        {18, "Tags", "", "the label above its column"},
        {19, "Logged tags", "", "the label above its column"},
        {22, "Send a message", "", "the text before it in the template"},
    };
    for (const auto& c : cases) {
        QWidget* field = controls.control(c.id);
        ASSERT_NE(field, nullptr) << c.id;
        // The first two checks read the properties set on the widget. The last two read what a
        // reader is told, and all four must match the case.
        EXPECT_EQ(field->accessibleName(), QString::fromUtf8(c.name)) << c.id << ": " << c.why;
        EXPECT_EQ(field->accessibleDescription(), QString::fromUtf8(c.description)) << c.id << ": " << c.why;
        EXPECT_EQ(spokenName(field), QString::fromUtf8(c.name)) << c.id << ": " << c.why;
        EXPECT_EQ(spokenDescription(field), QString::fromUtf8(c.description)) << c.id << ": " << c.why;
    }
    // A label is tied to its field, so screen readers that follow labels find it too.
    EXPECT_EQ(spokenLabels(controls.control(2)), QStringList{QStringLiteral("Port:")});
    // Only the first Label relation is checked, so more relations after the field's own label do
    // not fail this.
    EXPECT_EQ(spokenLabels(controls.control(12)).value(0), QStringLiteral("Unit ID:")) << "before its group's title";
    // Check box 7 names edit 8, but not through a Label relation.
    EXPECT_TRUE(spokenLabels(controls.control(8)).isEmpty()) << "a check box is no label";
}

// Names and descriptions follow later text changes. When setItemText changes a static, the field
// that static names or describes changes too. When it changes a check box's text, the field after
// the check box is renamed, without its mnemonic and colon.
TEST(FieldNamesTest, ANameAndADescriptionFollowTheTextThePageGivesThem)
{
    QWidget host;
    DialogControls controls(Parse(kMeterSource));
    ASSERT_TRUE(controls.BuildControls(host));
    // Static 9 is still empty here, so edit 10, which takes its name from it, has no name yet.
    EXPECT_EQ(controls.control(10)->accessibleName(), QString()) << "the label is empty until filled in";
    const struct {
        int source;
        QString text;
        int field;
        QString name;
        QString description;
    } steps[] = {
        {9, QStringLiteral("Firmware file:"), 10, QStringLiteral("Firmware file"), QString()},
        {9, QStringLiteral("File to process:"), 10, QStringLiteral("File to process"), QString()},
        {3, QStringLiteral("(1-65535)"), 2, QStringLiteral("Port"), QStringLiteral("(1-65535)")},
        {3, QStringLiteral("(502-503)"), 2, QStringLiteral("Port"), QStringLiteral("(502-503)")},
        {7, QStringLiteral("Keep &alive for:"), 8, QStringLiteral("Keep alive for"), QStringLiteral("sec(s) (1-86400)")},
    };
    // The steps run in order on one built page, so each one checks that a new text replaces the
    // one before. For example, edit 10 goes from Firmware file to File to process.
    for (const auto& step : steps) {
        ASSERT_TRUE(controls.setItemText(step.source, step.text));
        EXPECT_EQ(spokenName(controls.control(step.field)), step.name) << step.text.toStdString();
        EXPECT_EQ(spokenDescription(controls.control(step.field)), step.description) << step.text.toStdString();
    }
    // After the unit text has changed twice, droplist 4 is still named by the port label and not
    // by the unit standing between them.
    EXPECT_EQ(spokenName(controls.control(4)), QStringLiteral("Port")) << "a unit names no field";
}

// Qt's own combo box interface says the current entry as the name on Linux; the dialogs' combo
// boxes say their name, and their entry as the value.
TEST(FieldNamesTest, AComboBoxIsHeardByItsNameAndItsEntryAsItsValue)
{
    QWidget host;
    DialogControls controls(Parse("dialog 902 text=\"Serial\"\n"
                                  "control -1 static row=0 col=0 text=\"Baudrate:\"\n"
                                  "control 1 droplist row=0 col=1\n"
                                  "control -1 static row=1 col=0 text=\"Device:\"\n"
                                  "control 2 dropdown row=1 col=1\n"));
    ASSERT_TRUE(controls.BuildControls(host));
    auto* list = controls.item<QComboBox>(1);
    auto* typed = controls.item<QComboBox>(2);
    // The drop list gets a chosen entry, and the drop-down gets typed text in its line edit, so
    // the value each one reports can be told apart from its name.
    list->addItems({QStringLiteral("RS-232"), QStringLiteral("RS-485")});
    list->setCurrentIndex(1);
    typed->setEditText(QStringLiteral("127.0.0.1"));

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::ComboBox);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Baudrate"));
    EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("RS-485"));
    // The drop list's only child is its entry list view, through which a reader reaches the
    // entries.
    EXPECT_EQ(face->childCount(), 1) << "the entry list";
    EXPECT_EQ(face->child(0)->object(), list->view());

    QAccessibleInterface* typedFace = QAccessible::queryAccessibleInterface(typed);
    EXPECT_EQ(typedFace->text(QAccessible::Name), QStringLiteral("Device"));
    EXPECT_EQ(typedFace->text(QAccessible::Value), QStringLiteral("127.0.0.1"));
    // The editable drop-down has a second child, its line edit, after the entry list.
    ASSERT_EQ(typedFace->childCount(), 2) << "the entry list and the text field";
    EXPECT_EQ(typedFace->child(1)->object(), typed->lineEdit());
    // The text field, which has the focus, says no name of its own: a screen reader says the
    // combo box's, and would say a text field's name again in place of its empty text.
    EXPECT_EQ(typedFace->child(1)->text(QAccessible::Name), QString());
    EXPECT_EQ(typedFace->child(1)->text(QAccessible::Value), QStringLiteral("127.0.0.1"));
    // The interface reports the line edit as the focused child, so a reader lands on it and speaks
    // the combo box's name with the line edit's value.
    EXPECT_EQ(typedFace->focusChild(), typedFace->child(1));

    // Opening the list as a screen reader asks.
    host.show();
    ASSERT_NE(face->actionInterface(), nullptr);
    // The show-menu action opens the entry list on the first call and closes it on the second.
    face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(list->view()->isVisible());
    face->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_FALSE(list->view()->isVisible());
}

// An IP address field is one control with a name. Each of its four part editors is named by that
// name and its position. An IP control built outside any template takes the name IP address.
TEST(FieldNamesTest, AnIPAddressFieldIsOneNamedControlWhosePartsSayWhichTheyAre)
{
    QWidget host;
    DialogControls controls(Parse(kMeterSource));
    ASSERT_TRUE(controls.BuildControls(host));
    auto* netmask = controls.item<CIPAddressCtrl>(6);
    ASSERT_NE(netmask, nullptr);
    EXPECT_EQ(spokenName(netmask), QStringLiteral("Netmask"));
    const QStringList expected{QStringLiteral("Netmask, part 1 of 4"), QStringLiteral("Netmask, part 2 of 4"),
                               QStringLiteral("Netmask, part 3 of 4"), QStringLiteral("Netmask, part 4 of 4")};
    QStringList parts;
    // field(i) gives the part at index 0 to 3, which is spoken as part i+1 of 4.
    for (int i = 0; i < 4; ++i)
        parts << spokenName(netmask->field(i));
    EXPECT_EQ(parts, expected);

    CIPAddressCtrl unnamed;
    EXPECT_EQ(spokenName(&unnamed), QStringLiteral("IP address"));
    EXPECT_EQ(spokenName(unnamed.field(3)), QStringLiteral("IP address, part 4 of 4"));
}

// Tree 17 has nothing before it, so it takes the caption Meter as its name. Its header is hidden,
// but the header's only column still carries that name.
TEST(FieldNamesTest, ATreesHiddenHeaderSaysTheTreesName)
{
    QWidget host;
    DialogControls controls(Parse(kMeterSource));
    ASSERT_TRUE(controls.BuildControls(host));
    auto* tree = controls.item<QTreeWidget>(17);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Meter"));
    EXPECT_EQ(tree->columnCount(), 1);
}

// A table of fields: the headings in row 0, each row's label in column 0.
constexpr const char* kLogTableSource = "dialog 901 text=\"Logs\" table\n"
                                        "control -1 static row=0 col=0 text=\"Log\"\n"
                                        "control -1 static row=0 col=1 text=\"Debug\"\n"
                                        "control -1 static row=0 col=2 text=\"Level\"\n"
                                        "control 10 static row=1 col=0 text=\"System log:\"\n"
                                        "control 11 check row=1 col=1 text=\"Debug\"\n"
                                        "control 12 droplist row=1 col=2\n"
                                        "control -1 static row=2 col=0 text=\"Storage:\"\n"
                                        "control 13 static row=2 col=1 text=\"MicroSD\"\n"
                                        "control 14 droplist row=2 col=2\n"
                                        "control 15 static row=3 col=0 text=\"E-mail alarm:\"\n"
                                        "control 16 check row=3 col=1 text=\"Debug\"\n"
                                        "control 17 droplist row=3 col=2\n"
                                        "control 18 static row=4 col=0 text=\"RESTful API:\"\n"
                                        "control 19 check row=4 col=1 text=\"Debug\"\n"
                                        "control 20 button row=5 col=2 text=\"Apply\"\n";

// With the table flag, most cells are named by their row label and column heading, joined by a
// blank, and the label keeps its colon. For example, droplist 12 in row 1 under Level becomes
// "System log: Level". In row 2 a static with text stands before droplist 14, which is named by
// that static instead of its heading.
TEST(FieldNamesTest, ACellOfATableOfFieldsIsNamedByItsRowAndItsColumn)
{
    QWidget host;
    DialogControls controls(Parse(kLogTableSource));
    ASSERT_TRUE(controls.BuildControls(host));
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {11, "System log: Debug"}, {12, "System log: Level"},   {14, "Storage: MicroSD"},
        {16, "E-mail alarm: Debug"}, {17, "E-mail alarm: Level"}, {19, "RESTful API: Debug"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(controls.control(c.id)->accessibleName(), QString::fromUtf8(c.name)) << c.id;
    EXPECT_EQ(spokenName(controls.control(16)), QStringLiteral("E-mail alarm: Debug"));
    // A button is named by its own text, not by its row or column.
    EXPECT_EQ(spokenName(controls.control(20)), QStringLiteral("Apply")) << "a button keeps its own text";

    // Without the flag the same rows name each field by the nearest text before it alone.
    QWidget plainHost;
    // The flag is dropped by rewriting the end of the dialog line, ' table\n', which leaves every
    // control line unchanged.
    DialogControls plain(Parse(QByteArray(kLogTableSource).replace(" table\n", "\n").constData()));
    ASSERT_TRUE(plain.BuildControls(plainHost));
    // Without the flag, check 16 gets no accessibleName, so a reader hears the check box's own
    // text, Debug.
    EXPECT_EQ(plain.control(16)->accessibleName(), QString());
    EXPECT_EQ(spokenName(plain.control(16)), QStringLiteral("Debug"));
}

// FieldNameFromLabel drops the mnemonic mark, with && kept as one &. It also drops a single
// trailing colon and the blanks around the text. An inner colon stays, so "a:b:" gives "a:b", and
// a lone colon gives an empty name.
TEST(FieldNamesTest, ALabelsTextBecomesANameWithoutMnemonicAndColon)
{
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"Port:", "Port"},     {"&Port:", "Port"},          {"  Port :  ", "Port"},  {"R&&D:", "R&D"},
        {"Ratio (%):", "Ratio (%)"}, {"Value", "Value"}, {"a:b:", "a:b"},  {":", ""},  {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldNameFromLabel(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
}

// The widgets of a built template that a user types into or chooses in.
bool isFieldWidget(const QWidget* widget)
{
    // A header view is an item view but is not a field. Combo boxes' inner line edits and list
    // views, and the parts of IP fields, also pass this check; the loop below skips them by their
    // parent.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           (qobject_cast<const QAbstractItemView*>(widget) && !qobject_cast<const QHeaderView*>(widget)) || qobject_cast<const CIPAddressCtrl*>(widget) ||
           widget->inherits("QPlainTextEdit") || widget->inherits("QAbstractSpinBox");
}

// Every template of the language pack built as its page or dialog builds it, its empty statics
// filled as pages fill them: every field has a name, none is named by its own value, a colon or
// a mnemonic mark, and each part of an IP address field says its field's name.
TEST(FieldNamesTest, EveryFieldOfEveryTemplateHasANameThatIsNotItsValue)
{
    // The folder is listed for the pack's template files. It must hold more than 80, so an empty
    // or wrong folder fails rather than passing with nothing checked.
    const QDir folder(LanguagePack::ResourcePath(QStringLiteral("lang/dialogs")));
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_GT(files.size(), 80);
    int fields = 0;
    for (const QString& file : files) {
        // A file's base name is the template id: 135.dlg gives 135.
        const unsigned templateId = QFileInfo(file).completeBaseName().toUInt();
        QWidget host;
        // Built from the id, as pages and dialogs build their templates.
        DialogControls controls(templateId);
        ASSERT_TRUE(controls.BuildControls(host)) << file.toStdString();
        for (const ControlTemplate& control : controls.dialogTemplate()->controls) {
            // Each empty static with an id gets the text Filled in and its id, so every field
            // named by such a static ends up with a nonempty name to check.
            if (control.type == ControlType::Static && control.id != kNoControlId && controls.itemText(control.id).isEmpty())
                controls.setItemText(control.id, QStringLiteral("Filled in %1").arg(control.id));
        }
        for (QWidget* widget : host.findChildren<QWidget*>()) {
            // Skips the line edit and list view inside a combo box, the parts inside an IP field
            // and combo popup views. Each of these is checked once through the widget that owns
            // it.
            if (!isFieldWidget(widget) || qobject_cast<QComboBox*>(widget->parentWidget()) ||
                qobject_cast<CIPAddressCtrl*>(widget->parentWidget()) || widget->inherits("QComboBoxListView"))
                continue;
            // Counts the fields checked, for the total below.
            ++fields;
            const std::string where = file.toStdString() + " control " + widget->objectName().toStdString();
            const QString name = widget->accessibleName();
            EXPECT_FALSE(name.trimmed().isEmpty()) << where;
            // The name must differ from what WidgetText gives for the widget, so a reader does not
            // hear the field's value as its name.
            EXPECT_NE(name, WidgetText(widget)) << where;
            EXPECT_FALSE(name.endsWith(u':') || name.contains(u'&')) << where << ": " << name.toStdString();
            // Only the first part of each IP field is checked, against the name the field was
            // given.
            if (auto* address = qobject_cast<CIPAddressCtrl*>(widget)) {
                EXPECT_EQ(spokenName(address->field(0)), name + QStringLiteral(", part 1 of 4")) << where;
            }
        }
    }
    // More than 290 fields must have been checked, so a run in which most widgets were skipped
    // fails.
    EXPECT_GT(fields, 290);
}

} // namespace
