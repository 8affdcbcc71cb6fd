// What a screen reader says on every page of the page table, shown over the rich project, on each
// of its tabs: every field the user can reach (edit, combo box, spin box, list, tree, IP address)
// has a name that is not its own value; the System Log and Modbus Slave pages name their fields as
// the screen does; the device tree is named and its hidden header says the tree's name.
#include "CIPAddressCtrl.h"
#include "CModbusSlaveDlg.h"
#include "CSystemLogOfflineSettingDlg.h"
#include "DialogControls.h"
#include "FieldNames.h"
#include "RichProjectPages.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

QString spoken(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : QString();
}

// A control the user types into or chooses in, not a part of another one.
bool isField(QWidget* widget)
{
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QHeaderView*>(widget) ||
        qobject_cast<CIPAddressCtrl*>(parent) || widget->inherits("QComboBoxListView"))
        return false;
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
           qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
           qobject_cast<QAbstractItemView*>(widget) || qobject_cast<CIPAddressCtrl*>(widget);
}

// The value a screen reader says after the name, and what the screen shows in the field. (A list's
// interface answers its name when asked for a value.)
QStringList valuesOf(QWidget* widget)
{
    QStringList values{WidgetText(widget)};
    if (!qobject_cast<QAbstractItemView*>(widget))
        values << spoken(widget, QAccessible::Value);
    values.removeAll(QString());
    return values;
}

// Named by its label on the screen, which may say what the field holds too ("Ethernet:" over the
// choice "Ethernet").
bool namedByItsLabel(QWidget* widget)
{
    const QList<QLabel*> labels = widget->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    return std::any_of(labels.begin(), labels.end(), [widget](const QLabel* label) {
        return label->buddy() == widget && FieldNameFromLabel(label->text()) == widget->accessibleName();
    });
}

class FieldNamesSweepTest : public RichProjectPagesTest {
protected:
    void checkFields(int formId, CPropertyUIDialog& page)
    {
        for (QWidget* widget : page.findChildren<QWidget*>()) {
            if (!isField(widget) || !widget->isVisible() || !widget->isEnabled() || checked.contains(widget))
                continue;
            checked.insert(widget);
            const QString name = widget->accessibleName();
            const QString where = QStringLiteral("form %1, control %2 (%3) \"%4\"")
                                      .arg(formId)
                                      .arg(widget->objectName(), widget->metaObject()->className(), name);
            if (name.trimmed().isEmpty() || (valuesOf(widget).contains(name) && !namedByItsLabel(widget)))
                faults << where;
            else if (spoken(widget, QAccessible::Name) != name)
                faults << where + QStringLiteral(": said as \"%1\"").arg(spoken(widget, QAccessible::Name));
        }
    }

    QSet<QWidget*> checked;
    QStringList faults;
};

TEST_F(FieldNamesSweepTest, EveryFieldOfEveryPageIsNamedAndNotByItsValue)
{
    int pages = 0;
    forEachPage([&](int formId, CPropertyUIDialog& page) {
        ++pages;
        forEachTab(page, [&] { checkFields(formId, page); });
    });
    EXPECT_EQ(faults, QStringList{});
    EXPECT_GE(pages, kPropertyPageCount);
    EXPECT_GT(checked.size(), 150) << "the sweep reached the pages' fields";
}

struct ExpectedName {
    int id;
    const char* name;
    const char* description = nullptr; // nullptr: whatever the page shows now
};

void expectNames(CPropertyUIDialog& page, const std::vector<ExpectedName>& expected)
{
    for (const ExpectedName& e : expected) {
        QWidget* control = page.control(e.id);
        ASSERT_NE(control, nullptr) << e.id;
        EXPECT_EQ(control->accessibleName(), QString::fromUtf8(e.name)) << e.id;
        if (e.description) {
            EXPECT_EQ(control->accessibleDescription(), QString::fromUtf8(e.description)) << e.id;
        }
    }
}

TEST_F(FieldNamesSweepTest, TheSystemLogNamesEachFieldByItsRowAndColumn)
{
    bool shown = false;
    forEachPage([&](int formId, CPropertyUIDialog& page) {
        if (formId != 141)
            return;
        shown = true;
        expectNames(page, {
                              {2078, "System log: Debug"},      {1188, "System log: Level"},
                              {1190, "Storage: MicroSD"},       {1320, "E-mail alarm: Debug"},
                              {1318, "E-mail alarm: Level"},    {1323, "SMS alarm: Debug"},
                              {1191, "SMS alarm: Level"},       {1192, "Data logging: Debug"},
                              {1193, "Data logging: Level"},    {1194, "Modbus master: Debug"},
                              {1195, "Modbus master: Level"},   {1196, "Modbus slave: Debug"},
                              {1197, "Modbus slave: Level"},    {1198, "TAVO: Debug"},
                              {1199, "TAVO: Level"},            {1200, "Cellular: Debug"},
                              {1201, "Cellular: Level"},        {1208, "SNMP trap alarm: Debug"},
                              {1049, "SNMP trap alarm: Level"}, {1346, "SNMP agent: Debug"},
                              {1207, "SNMP agent: Level"},      {1311, "RESTful API: Debug"},
                              {1312, "DNP3 outstation: Debug"}, {1202, "IEC engine: Debug"},
                              {1203, "IEC engine: Level"},
                          });
    });
    EXPECT_TRUE(shown);
}

TEST_F(FieldNamesSweepTest, TheModbusSlaveNamesItsFieldsByTheirLabelsNotTheirGroups)
{
    bool shown = false;
    forEachPage([&](int formId, CPropertyUIDialog& page) {
        if (formId != 117)
            return;
        shown = true;
        expectNames(page, {
                              {1264, "Tag sets"},
                              {2310, "Set Name"},
                              {2320, "Function"},
                              {2324, "Start Address"},
                              {1265, "Tags of the set"},
                              {1269, "Ethernet"},
                              {3189, "Port", "(1-65535)"},
                              {3191, "Unit ID", "(1-247)"},
                              {3193, "Idle Timeout", "sec(s) (1-65535)"},
                              {1271, "Serial Port"},
                              {1275, "Serial Unit ID", "(1-247)"},
                          });
    });
    EXPECT_TRUE(shown);
}

TEST_F(FieldNamesSweepTest, TheDeviceTreeIsNamedAndItsHiddenHeaderSaysSo)
{
    QTreeWidget* tree = frame.GetDeviceForm()->tree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(spoken(tree, QAccessible::Name), QStringLiteral("Devices"));
    EXPECT_TRUE(tree->isHeaderHidden());
    EXPECT_EQ(tree->headerItem()->text(0), QStringLiteral("Devices"));
    EXPECT_GT(tree->topLevelItemCount(), 0);
}

} // namespace
