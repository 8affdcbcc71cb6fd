// The SNMP-trap page's two tabs as the user meets them: the specific trap at both ends of 1..20
// and offered only for version 1, the message controls following their check box, the variables
// following the project's LAN ports and going in where chosen, the insert-tag button, the tab
// titles, and the watched tags listed by name and removed several at once.
#include "CAlarmSNMPTrapDlg.h"
#include "CSNMPProfilePage.h"
#include "CSNMPSelectTagsPage.h"

#include "AlarmPageFixture.h"
#include "TypeIds.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace AlarmSnmpTrapIds;
using namespace SnmpProfileIds;

namespace {

class AlarmSnmpTrapFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        tags = AppendNumberedTags(harness.model(), QStringLiteral("Watch"), QStringLiteral("0.99."), 10);
        page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosen); });
    }
    void Show() { harness.Show(node); }
    // A stored trap entry of that name and specific trap, with SNMP version 1 or 2.
    void Store(const char* name, int specificTrap, bool version1 = true, QStringList watched = {})
    {
        ALARM_SNMP_TRAP_ITEM_SETTINGS entry;
        entry.SetDefaults();
        entry.Profile.TrapName = QString::fromUtf8(name);
        entry.Profile.SpecificTrap = specificTrap;
        entry.Profile.Version = version1 ? 0 : 1;
        entry.TagAddresses = watched;
        entry.Index = static_cast<int>(harness.model().AlarmSnmpTrap.Entries.size());
        harness.model().AlarmSnmpTrap.Entries.push_back(entry);
    }
    CAlarmSNMPTrapDlg& page() { return harness.page(); }
    CSNMPProfilePage& profile() { return page().ProfileTab(); }
    CSNMPSelectTagsPage& tagTab() { return page().TagsTab(); }
    CListCtrlEx& entries() { return *page().item<CListCtrlEx>(kListEntries); }
    CListCtrlEx& tagRows() { return *tagTab().item<CListCtrlEx>(SnmpSelectTagsIds::kListTags); }
    QComboBox& specificTrap() { return *profile().item<QComboBox>(kComboSpecificTrap); }
    QComboBox& variables() { return *profile().item<QComboBox>(kComboVariables); }
    QPlainTextEdit& message() { return *profile().item<QPlainTextEdit>(kEditMessage); }
    QStringList tagNamesListed()
    {
        QStringList names;
        for (int row = 0; row < tagRows().GetItemCount(); ++row)
            names << tagRows().GetItemText(row, 0);
        return names;
    }
    QStringList variablesOffered()
    {
        QStringList shown;
        for (int i = 0; i < variables().count(); ++i)
            shown << variables().itemText(i);
        return shown;
    }
    // Which of the controls are enabled: "1" or "0" each.
    QString enabled(std::initializer_list<ControlId> ids)
    {
        QString states;
        for (const ControlId id : ids)
            states += profile().control(id)->isEnabled() ? u'1' : u'0';
        return states;
    }
    // A click on the box or the round button at the control's left end, where the user aims.
    void click(ControlId id)
    {
        QWidget* button = profile().control(id);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CAlarmSNMPTrapDlg> harness;
    const TreeNodeInfo node = NodeFor(ServiceId::AlarmSnmpTrap, QStringLiteral("SNMP Trap"));
    std::vector<TagRecord> tags;
    std::vector<TagRecord> chosen;
};

} // namespace

// The combo offers "01" to "20"; entries stored with trap 1, 2, 19 and 20 each show their own
// number, and a Modify without an edit stores it unchanged; 20 chosen on a new entry is kept.
TEST_F(AlarmSnmpTrapFormTest, TheSpecificTrapShowsAndKeepsBothEndsOfOneToTwenty)
{
    const int traps[] = {1, 2, 19, 20};
    for (const int trap : traps)
        Store(qPrintable(QStringLiteral("Trap%1").arg(trap)), trap);
    Show();
    ASSERT_EQ(specificTrap().count(), 20);
    EXPECT_EQ(specificTrap().itemText(0), "01");
    EXPECT_EQ(specificTrap().itemText(19), "20");
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(traps[row]);
        SelectListRows(entries(), {row});
        EXPECT_EQ(specificTrap().currentText(), QStringLiteral("%1").arg(traps[row], 2, 10, QChar(u'0')));
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), QStringList{});
        EXPECT_EQ(harness.model().AlarmSnmpTrap.Entries[row].Profile.SpecificTrap, traps[row]);
    }

    entries().clearSelection();
    EXPECT_EQ(specificTrap().currentText(), "01") << "a new entry's trap";
    SetControl(profile(), {kEditName, QStringLiteral("Trap twenty")});
    SetControl(profile(), {kComboSpecificTrap, QStringLiteral("20")});
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.model().AlarmSnmpTrap.Entries.size(), 5);
    EXPECT_EQ(harness.model().AlarmSnmpTrap.Entries[4].Profile.SpecificTrap, 20);
}

// The specific trap and its label are active only with version 1, the message's edit, variables
// and insert-tag button only with the message switched on: clicked both ways, and as an entry of
// either version is selected.
TEST_F(AlarmSnmpTrapFormTest, TheTrapAndMessageControlsFollowTheirSwitchesBothWays)
{
    Store("Version two", 3, false);
    Store("Version one", 4, true);
    Show();
    const std::initializer_list<ControlId> trapControls = {kLabelSpecificTrap, kComboSpecificTrap};
    const std::initializer_list<ControlId> messageControls = {kEditMessage, kComboVariables, kButtonInsertTags};
    entries().clearSelection();
    EXPECT_EQ(enabled(trapControls), "11") << "a new entry is version 1";
    EXPECT_EQ(enabled(messageControls), "000") << "a new entry sends no message";

    click(kRadioVersion2);
    EXPECT_EQ(enabled(trapControls), "00");
    click(kRadioVersion1);
    EXPECT_EQ(enabled(trapControls), "11");
    click(kCheckMessage);
    EXPECT_EQ(enabled(messageControls), "111");
    click(kCheckMessage);
    EXPECT_EQ(enabled(messageControls), "000");

    SelectListRows(entries(), {0});
    EXPECT_EQ(enabled(trapControls), "00") << "the stored version 2";
    SelectListRows(entries(), {1});
    EXPECT_EQ(enabled(trapControls), "11") << "the stored version 1";
}

// The second LAN port's address and MAC are offered only while the project's LAN module has two
// ports; the offer follows a change of the project each time the page is shown.
TEST_F(AlarmSnmpTrapFormTest, TheVariablesFollowTheProjectsLanPortsEachTimeThePageIsShown)
{
    ASSERT_FALSE(harness.model().NetworkSettings.empty());
    std::vector<LANPort>& ports = harness.model().NetworkSettings.front().Interfaces;
    ASSERT_EQ(ports.size(), 2u) << "the harness controller has two LAN ports";
    const LANPort second = ports[1];
    const QStringList one{"Device_Day", "Device_Time", "Device_IP_0", "Device_MAC_0"};
    const QStringList two{"Device_Day", "Device_Time", "Device_IP_0", "Device_IP_1", "Device_MAC_0", "Device_MAC_1"};
    const struct {
        const char* name;
        size_t ports;
        QStringList offered;
    } cases[] = {{"two ports", 2, two}, {"one port", 1, one}, {"two again", 2, two}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (ports.size() > c.ports)
            ports.resize(c.ports);
        else if (ports.size() < c.ports)
            ports.push_back(second);
        harness.Hide();
        Show();
        EXPECT_EQ(variablesOffered(), c.offered);
    }
}

// Picking a variable in its list puts "{{name}}" at the caret: the last of the list, then the
// first.
TEST_F(AlarmSnmpTrapFormTest, APickedVariableGoesInAtTheCaretTheLastAndTheFirst)
{
    Show();
    click(kCheckMessage);
    SetControl(profile(), {kEditMessage, QStringLiteral("At ")});
    message().moveCursor(QTextCursor::End);
    variables().setFocus();
    QTest::keyClick(&variables(), Qt::Key_End);
    EXPECT_EQ(message().toPlainText(), "At {{MAC_1}}");
    QTest::keyClick(&variables(), Qt::Key_Home);
    EXPECT_EQ(message().toPlainText(), "At {{MAC_1}}{{Day}}");
}

// A variable replacing selected text counts the message without that text: it may bring the
// message to 512 characters exactly, not to 513.
TEST_F(AlarmSnmpTrapFormTest, AVariableReplacingSelectedTextMayFillTheMessageToItsLimit)
{
    Show();
    click(kCheckMessage);
    const struct {
        int selected;
        bool inserted;
    } cases[] = {{7, true}, {6, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        const QString full(512, u'x');
        SetControl(profile(), {kEditMessage, full});
        QTextCursor cursor = message().textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, c.selected);
        message().setTextCursor(cursor);
        profile().InsertVariable(0); // "{{Day}}": 7 characters
        EXPECT_EQ(message().toPlainText(), c.inserted ? QString(505, u'x') + QStringLiteral("{{Day}}") : full);
    }
}

// The message's insert-tag button puts the chosen tags in at the caret in their order; the entry
// stores them by address.
TEST_F(AlarmSnmpTrapFormTest, TheInsertTagButtonPutsTheChosenTagsIntoTheMessage)
{
    Show();
    click(kCheckMessage);
    SetControl(profile(), {kEditName, QStringLiteral("Tagged")});
    SetControl(profile(), {kEditMessage, QStringLiteral("Level ")});
    message().moveCursor(QTextCursor::End);
    chosen = {tags[1], tags[9]};
    PressButton(profile(), kButtonInsertTags);
    EXPECT_EQ(message().toPlainText(), "Level {{Watch1}}{{Watch9}}");
    chosen.clear();
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.model().AlarmSnmpTrap.Entries.size(), 1);
    EXPECT_EQ(harness.model().AlarmSnmpTrap.Entries[0].Profile.MessageTrap, "Level {{0.99.1}}{{0.99.9}}");
}

TEST_F(AlarmSnmpTrapFormTest, TheTabsAreTitledByWhatTheyHold)
{
    Show();
    auto& tabs = *page().item<QTabWidget>(kTabs);
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.tabText(0), "Profile");
    EXPECT_EQ(tabs.tabText(1), "Select Tags");
}

// The tag tab lists every watched tag by its own name, first to last; rows removed several at
// once (apart, then side by side with the last) leave the others in their order, and Modify
// stores what is left.
TEST_F(AlarmSnmpTrapFormTest, TheWatchedTagsAreListedByNameAndRemovedSeveralAtOnce)
{
    QStringList watched;
    for (int i = 0; i < 8; ++i)
        watched << tags[size_t(i)].ResID;
    Store("Eight", 1, true, watched);
    Show();
    SelectListRows(entries(), {0});
    page().item<QTabWidget>(kTabs)->setCurrentIndex(1);
    EXPECT_EQ(tagNamesListed(),
              (QStringList{"Watch0", "Watch1", "Watch2", "Watch3", "Watch4", "Watch5", "Watch6", "Watch7"}));

    const struct {
        std::initializer_list<int> rows;
        QStringList left;
    } cases[] = {
        {{0, 3, 5}, {"Watch1", "Watch2", "Watch4", "Watch6", "Watch7"}},
        {{3, 4}, {"Watch1", "Watch2", "Watch4"}},
    };
    for (const auto& c : cases) {
        SelectListRows(tagRows(), c.rows);
        PressButton(tagTab(), SnmpSelectTagsIds::kButtonRemove);
        EXPECT_EQ(tagNamesListed(), c.left);
    }
    harness.Press(kButtonModify);
    EXPECT_EQ(harness.model().AlarmSnmpTrap.Entries[0].TagAddresses, (QStringList{"0.99.1", "0.99.2", "0.99.4"}));
}

// Two tags sharing one address: choosing both watches the address once, listed under the first
// tag's name, and the entry takes one use of it.
TEST_F(AlarmSnmpTrapFormTest, TwoTagsOfOneAddressAreWatchedOnce)
{
    const TagRecord alias = MakeTestTag(QStringLiteral("WatchAlias"), tags[3].ResID);
    harness.model().AppendTag(alias);
    Show();
    entries().clearSelection();
    SetControl(profile(), {kEditName, QStringLiteral("Aliased")});
    page().item<QTabWidget>(kTabs)->setCurrentIndex(1);
    chosen = {tags[3], alias, tags[4]};
    PressButton(tagTab(), SnmpSelectTagsIds::kButtonAdd);
    EXPECT_EQ(tagNamesListed(), (QStringList{"Watch3", "Watch4"}));
    harness.Press(kButtonAdd);
    ASSERT_EQ(harness.model().AlarmSnmpTrap.Entries.size(), 1);
    EXPECT_EQ(harness.model().AlarmSnmpTrap.Entries[0].TagAddresses, (QStringList{"0.99.3", "0.99.4"}));
    TagRecord watched;
    ASSERT_TRUE(harness.model().FindTagByAddress(QStringLiteral("0.99.3"), watched));
    EXPECT_EQ(std::count(watched.RelatedServices.begin(), watched.RelatedServices.end(),
                         MakeIntPair(ServiceId::AlarmSnmpTrap, 0)),
              1);
}
