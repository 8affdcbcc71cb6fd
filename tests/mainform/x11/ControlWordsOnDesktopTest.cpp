// The words a screen reader is given for the controls themselves, heard on the accessibility bus as
// a screen reader hears them: a tree's leaves are neither expandable nor expanded, and a tool
// dialog's operation panel is no dialog among the tool dialog's fields.
#include "AtSpiListener.h"
#include "COperationPanel.h"
#include "CTreeCtrl.h"
#include "DesktopSession.h"
#include "KeyboardUser.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace {

constexpr unsigned kStateExpandable = 9; // ATSPI_STATE_EXPANDABLE
constexpr unsigned kStateExpanded = 10;  // ATSPI_STATE_EXPANDED
constexpr unsigned kFirmwarePanel = 551;
constexpr int kFirmwareFile = 2853;
constexpr int kPanelWidth = 520;
constexpr int kPanelHeight = 300;
constexpr int kAncestorLimit = 20; // far more than any window nests

const QString kAccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");

class ControlWordsOnDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!DesktopSkipReason().isEmpty())
            GTEST_SKIP() << DesktopSkipReason().toStdString();
        ASSERT_EQ(listener.Start().toStdString(), "");
    }

    void showAndWaitForKeys(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return DesktopKeyboard::InputFocusWindow() == &window; }, kWindowWaitMs));
    }

    // The states a screen reader reads of the event's source.
    bool hasState(const AtSpiEvent& source, unsigned state) const
    {
        const QList<QVariant> answer = listener.Ask(source, kAccessibleInterface, QStringLiteral("GetState"));
        if (answer.isEmpty())
            return false;
        QList<unsigned> words;
        const auto argument = answer[0].value<QDBusArgument>();
        argument.beginArray();
        while (!argument.atEnd()) {
            unsigned word = 0;
            argument >> word;
            words.append(word);
        }
        argument.endArray();
        const qsizetype index = state / 32;
        return index < words.size() && (words[index] & (1U << (state % 32))) != 0;
    }

    // The source's parent as the bus gives it; an empty sender when it has none.
    AtSpiEvent parentOf(const AtSpiEvent& source) const
    {
        const QList<QVariant> answer =
            listener.Ask(source, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                         {kAccessibleInterface, QStringLiteral("Parent")});
        AtSpiEvent parent;
        if (answer.isEmpty())
            return parent;
        const auto reference = answer[0].value<QDBusVariant>().variant().value<QDBusArgument>();
        QString sender;
        QDBusObjectPath path;
        reference.beginStructure();
        reference >> sender >> path;
        reference.endStructure();
        if (path.path().endsWith(QLatin1String("/null")))
            return parent;
        parent.sender = sender;
        parent.path = path.path();
        return parent;
    }

    QString roleNameOf(const AtSpiEvent& source) const
    {
        const QList<QVariant> answer = listener.Ask(source, kAccessibleInterface, QStringLiteral("GetRoleName"));
        return answer.isEmpty() ? QString() : answer[0].toString();
    }

    AtSpiListener listener;
};

// The device tree's shape: a project, a group with its nodes, and pages without children. Expanded
// all, as the tree shows it by preference: a leaf is told as neither expandable nor expanded, a node
// with children as both, whichever way the focus comes to it.
TEST_F(ControlWordsOnDesktopTest, ATreesLeavesAreNeitherExpandableNorExpanded)
{
    QWidget window;
    auto* tree = new CTreeCtrl(&window);
    tree->resize(300, 300);
    auto* project = new QTreeWidgetItem(tree, {QStringLiteral("Pump station")});
    new QTreeWidgetItem(project, {QStringLiteral("LAN")});
    auto* modules = new QTreeWidgetItem(project, {QStringLiteral("Modules")});
    new QTreeWidgetItem(modules, {QStringLiteral("Analog Input")});
    new QTreeWidgetItem(project, {QStringLiteral("Modbus Slave")});
    tree->expandAll();
    tree->setCurrentItem(project);
    showAndWaitForKeys(window);
    tree->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }, kWindowWaitMs));

    const struct {
        const char* node;
        bool hasChildren;
    } walk[] = {{"LAN", false}, {"Modules", true}, {"Analog Input", false}, {"Modbus Slave", false}};
    for (const auto& step : walk) {
        SCOPED_TRACE(step.node);
        listener.Clear();
        ASSERT_TRUE(DesktopKeyboard::Press(XK_Down));
        const QString node = QString::fromLatin1(step.node);
        const auto focused = [&](const AtSpiEvent& e) { return e.type == "focus:" && e.name == node; };
        ASSERT_TRUE(listener.WaitFor(focused, kWindowWaitMs)) << listener.Describe();
        const QList<AtSpiEvent> events = listener.Events();
        const AtSpiEvent source = *std::find_if(events.begin(), events.end(), focused);
        EXPECT_EQ(hasState(source, kStateExpandable), step.hasChildren);
        EXPECT_EQ(hasState(source, kStateExpanded), step.hasChildren);
    }
}

// A leaf that lost its last child is no longer told as expanded.
TEST_F(ControlWordsOnDesktopTest, ANodeThatLostItsChildrenIsNoLongerExpanded)
{
    QWidget window;
    auto* tree = new CTreeCtrl(&window);
    auto* project = new QTreeWidgetItem(tree, {QStringLiteral("Pump station")});
    auto* slot = new QTreeWidgetItem(project, {QStringLiteral("Slot 1")});
    new QTreeWidgetItem(project, {QStringLiteral("LAN")});
    auto* module = new QTreeWidgetItem(slot, {QStringLiteral("42M-3602")});
    tree->expandAll();
    delete module;
    tree->setCurrentItem(project);
    showAndWaitForKeys(window);
    tree->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }, kWindowWaitMs));
    listener.Clear();
    ASSERT_TRUE(DesktopKeyboard::Press(XK_Down));
    const auto focused = [](const AtSpiEvent& e) { return e.type == "focus:" && e.name == "Slot 1"; };
    ASSERT_TRUE(listener.WaitFor(focused, kWindowWaitMs)) << listener.Describe();
    const QList<AtSpiEvent> events = listener.Events();
    const AtSpiEvent source = *std::find_if(events.begin(), events.end(), focused);
    EXPECT_FALSE(hasState(source, kStateExpanded));
    EXPECT_FALSE(hasState(source, kStateExpandable));
}

// The focus in a field of an operation panel: of the field's ancestors, only the tool dialog's
// window is a dialog; the panel between them is a panel.
TEST_F(ControlWordsOnDesktopTest, AnOperationPanelIsNoDialogAmongTheToolDialogsFields)
{
    QDialog toolDialog;
    toolDialog.resize(kPanelWidth, kPanelHeight);
    COperationPanel panel(kFirmwarePanel, 0, kPanelWidth, kPanelHeight, &toolDialog);
    ASSERT_TRUE(panel.CreateInPlace({0, 0}));
    showAndWaitForKeys(toolDialog);
    listener.Clear();
    panel.control(kFirmwareFile)->setFocus(Qt::TabFocusReason);
    const auto focused = [](const AtSpiEvent& e) { return e.type == "focus:" && e.role == "text"; };
    ASSERT_TRUE(listener.WaitFor(focused, kWindowWaitMs)) << listener.Describe();
    const QList<AtSpiEvent> events = listener.Events();
    QStringList roles;
    for (AtSpiEvent at = parentOf(*std::find_if(events.begin(), events.end(), focused));
         !at.sender.isEmpty() && roles.size() < kAncestorLimit; at = parentOf(at))
        roles.append(roleNameOf(at));
    ASSERT_FALSE(roles.isEmpty());
    EXPECT_EQ(roles.count(QStringLiteral("dialog")), 1) << roles.join(u',').toStdString();
    EXPECT_TRUE(roles.contains(QStringLiteral("panel"))) << roles.join(u',').toStdString();
}

} // namespace
