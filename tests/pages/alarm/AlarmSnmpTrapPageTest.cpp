// The SNMP-trap alarm page with its profile and tag tabs: fresh entries, the 8-tag and 16-entry
// limits, the message tokens and variables, and the (143, position) uses after deletes.
#include "CAlarmSNMPTrapDlg.h"
#include "CSNMPProfilePage.h"
#include "CSNMPSelectTagsPage.h"

#include "AlarmPageFixture.h"
#include "ProjectReopen.h"
#include "StayOpenChooserRounds.h"
#include "TypeIds.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace AlarmSnmpTrapIds;

namespace {

// Drives the SNMP-trap alarm page through its harness. Each test starts with ten numbered tags in
// the model (Watch0 to Watch9 at 0.99.0 to 0.99.9), a tag chooser that hands over whatever
// `chosen` holds at the moment it is called, and the page already shown. `Add` clears the entry
// list so the tabs describe a new entry, types the name, feeds the chosen tags through the tag tab
// and presses Add. The tests then read the model's entries, each tag's `RelatedServices` links
// through `carriesOnly`, and the harness's messages and log lines. Tests that change the model
// directly show the page again so it reads the change.
class AlarmSnmpTrapPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // tags[i] is named Watch i at address 0.99.i; later tests rely on that pairing, e.g.
        // tags[5] shows as "Watch5" for "0.99.5".
        tags = AppendNumberedTags(harness.model(), QStringLiteral("Watch"), QStringLiteral("0.99."), 10);
        // The lambda reads `chosen` through `this` when the tag tab asks for tags, not here, so
        // each test sets `chosen` just before AddTags or an add button.
        page().SetTagChooser([this](const ChosenTagsSink& sink) { sink(chosen); });
        harness.Show(node);
    }
    CAlarmSNMPTrapDlg& page() { return harness.page(); }
    CSNMPProfilePage& profile() { return page().ProfileTab(); }
    const ALARM_SNMP_TRAP_SETTINGS& service() { return harness.model().AlarmSnmpTrap; }

    void Add(const QString& name, std::vector<TagRecord> watched = {})
    {
        page().item<CListCtrlEx>(kListEntries)->clearSelection(); // the tabs show a new entry
        SetControl(profile(), {SnmpProfileIds::kEditName, name});
        // With the default empty list the tag tab is handed no tags, so the entry watches none.
        chosen = std::move(watched);
        page().TagsTab().AddTags();
        harness.Press(kButtonAdd);
    }
    // True only when the tag exists, exactly one of its links names the SNMP-trap service, and
    // CarriesUse finds that use at the given position. A tag watched by entries 0 and 1 has two
    // links and fails even for position 0.
    bool carriesOnly(const QString& address, int position)
    {
        TagRecord tag;
        if (!harness.model().FindTagByAddress(address, tag))
            return false;
        int traps = 0;
        for (const TagServiceLink& link : tag.RelatedServices)
            traps += link.ServiceId == ServiceId::AlarmSnmpTrap ? 1 : 0;
        return traps == 1 && CarriesUse(harness.model(), address, ServiceId::AlarmSnmpTrap, position);
    }

    // Members are built in declaration order and destroyed in reverse, so this is in force before
    // the harness exists and stays in force until after it is gone.
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CAlarmSNMPTrapDlg> harness;
    // Its shown text also appears in the expected entry-added log line.
    const TreeNodeInfo node = NodeFor(ServiceId::AlarmSnmpTrap, QStringLiteral("SNMP Trap"));
    std::vector<TagRecord> tags;
    std::vector<TagRecord> chosen;
};

} // namespace

// Each of the three templates (page, profile tab, tag tab) is checked against its own control
// list.
TEST_F(AlarmSnmpTrapPageTest, TheTemplatesHoldThePageAndTabControls)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
    ExpectControlsMatchTemplate(SnmpProfileIds::kTemplate, SnmpProfileIds::kControls);
    ExpectControlsMatchTemplate(SnmpSelectTagsIds::kTemplate, SnmpSelectTagsIds::kControls);
}

TEST_F(AlarmSnmpTrapPageTest, AFreshEntryHasUnsetHostsDefaultCommunitiesAndTrapOne)
{
    EXPECT_EQ(profile().itemText(SnmpProfileIds::kIpHost1), "0.0.0.0");
    EXPECT_EQ(profile().itemText(SnmpProfileIds::kIpHost2), "0.0.0.0");
    EXPECT_EQ(profile().itemText(SnmpProfileIds::kEditCommunity1), "tarnel");
    EXPECT_EQ(profile().item<QComboBox>(SnmpProfileIds::kComboSpecificTrap)->currentIndex(), 0);
    EXPECT_FALSE(profile().isItemChecked(SnmpProfileIds::kCheckMessage));
    EXPECT_FALSE(profile().control(SnmpProfileIds::kEditMessage)->isEnabled()) << "the message is off";

    // The first entry takes position 0, so both its trigger tag and its watched tag are expected
    // to carry a single use at 0.
    Add(QStringLiteral("Trap A"), {tags[0]});
    ASSERT_EQ(service().Entries.size(), 1);
    const ALARM_SNMP_TRAP_ITEM_SETTINGS& entry = service().Entries[0];
    EXPECT_EQ(entry.Profile.SpecificTrap, 1);
    EXPECT_EQ(entry.Profile.Hostname_1, "0.0.0.0");
    EXPECT_EQ(entry.Profile.Community_2, "tarnel");
    EXPECT_EQ(entry.TagAddresses, QStringList{"0.99.0"});
    EXPECT_EQ(entry.TriggerTag, "0.0.143.1");
    EXPECT_TRUE(carriesOnly("0.0.143.1", 0));
    EXPECT_TRUE(carriesOnly("0.99.0", 0));
    // Adding one entry logs two created tags, then the added line with the node's text and the
    // number 1.
    EXPECT_EQ(harness.logLines(), TagLines(kStringTagCreated, {"TrapTrigger_0", "TrapStatus_0"})
                                      << FormatLangString(kStringEntryAdded, node.shownText, 1));
    // The profile tab is shown first; switching to index 1 captures the tag tab.
    harness.Screenshot(QStringLiteral("alarm-snmp-trap-profile-tab"));
    page().item<QTabWidget>(kTabs)->setCurrentIndex(1);
    harness.Screenshot(QStringLiteral("alarm-snmp-trap-tags-tab"));
}

TEST_F(AlarmSnmpTrapPageTest, TenChosenTagsListEightWithTheLimitMessage)
{
    // Ten tags offered at once: only the first eight are listed, one message is shown, and Add is
    // disabled at the limit.
    chosen = tags;
    page().TagsTab().AddTags();
    EXPECT_EQ(page().TagsTab().SelectedTags().size(), 8u);
    EXPECT_EQ(harness.messages(), QStringList{"More than 8 tags were selected, only first 8 tags have been included"});
    EXPECT_FALSE(page().TagsTab().control(SnmpSelectTagsIds::kButtonAdd)->isEnabled());

    // Clears the messages so the emptiness check below covers only the second round.
    harness.Forget();
    chosen = {tags[0]};
    // Row 7 is the eighth listed tag; removing it leaves seven. tags[0] is still listed, so adding
    // it again changes nothing, while seven is below the limit and Add comes back on.
    SelectListRows(*page().TagsTab().item<CListCtrlEx>(SnmpSelectTagsIds::kListTags), {7});
    page().TagsTab().RemoveSelectedTags();
    page().TagsTab().AddTags();
    EXPECT_EQ(page().TagsTab().SelectedTags().size(), 7u) << "a listed tag is not added again";
    EXPECT_TRUE(page().TagsTab().control(SnmpSelectTagsIds::kButtonAdd)->isEnabled());
    EXPECT_TRUE(harness.messages().isEmpty());
}

TEST_F(AlarmSnmpTrapPageTest, ASeventeenthEntryAndDuplicateNamesAreRefused)
{
    // Sixteen entries fill the service; the seventeenth Add must show the limit message and store
    // nothing.
    for (int i = 0; i < 16; ++i)
        Add(QStringLiteral("Trap%1").arg(i));
    ASSERT_EQ(service().Entries.size(), 16);
    harness.Forget();
    Add(QStringLiteral("Trap16"));
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(751, 16)});

    harness.Forget();
    harness.page().ProfileTab().setFocus();
    // Row 3 holds "Trap3". "TRAP4" matches Trap4 whatever the case and is refused, while "TRAP3"
    // is the entry's own name and is stored.
    page().SelectRow(3);
    SetControl(profile(), {SnmpProfileIds::kEditName, QStringLiteral("TRAP4")});
    harness.Press(kButtonModify);
    EXPECT_EQ(harness.messages(), QStringList{FormatItemErrorLine("Trap name")});
    SetControl(profile(), {SnmpProfileIds::kEditName, QStringLiteral("TRAP3")});
    harness.Press(kButtonModify);
    EXPECT_EQ(service().Entries[3].Profile.TrapName, "TRAP3") << "its own name in another case";
}

TEST_F(AlarmSnmpTrapPageTest, UsesFollowTheEntriesAfterADeleteAndAModify)
{
    // Neighbouring entries share one tag each (0.99.1, then 0.99.2), so a delete must remove only
    // that entry's use of a shared tag.
    Add(QStringLiteral("T0"), {tags[0], tags[1]});
    Add(QStringLiteral("T1"), {tags[1], tags[2]});
    Add(QStringLiteral("T2"), {tags[2], tags[3]});
    page().SelectRow(1);
    harness.Press(kButtonDelete);
    ASSERT_EQ(service().Entries.size(), 2);

    // the entry now in position 1 (T2) watches tags 3 and 4 instead of 2 and 3
    page().SelectRow(1);
    // Row 0 of T2's list is 0.99.2, the first of its stored tags.
    SelectListRows(*page().TagsTab().item<CListCtrlEx>(SnmpSelectTagsIds::kListTags), {0});
    page().TagsTab().RemoveSelectedTags();
    chosen = {tags[4]};
    page().TagsTab().AddTags();
    harness.Press(kButtonModify);

    EXPECT_EQ(service().Entries[1].TagAddresses, QStringList({"0.99.3", "0.99.4"}));
    EXPECT_TRUE(carriesOnly("0.99.0", 0));
    EXPECT_TRUE(carriesOnly("0.99.1", 0));
    EXPECT_TRUE(carriesOnly("0.99.3", 1));
    EXPECT_TRUE(carriesOnly("0.99.4", 1));
    EXPECT_TRUE(carriesOnly("0.2.143.1", 1));
    EXPECT_TRUE(carriesOnly("0.2.143.2", 1));
    TagRecord released;
    ASSERT_TRUE(harness.model().FindTagByAddress("0.99.2", released));
    EXPECT_TRUE(released.RelatedServices.empty());
    // Three entries were added with indices 0 to 2; the next index stays 3 after the delete, not
    // 2.
    EXPECT_EQ(page().NextEntryIndex(), 3);
}

// Modify swaps the watched tag of either entry, the first one included: the old tag is released,
// the new one carries that entry's position and the other entry's tag stays as it was.
TEST_F(AlarmSnmpTrapPageTest, ModifyMovesTheUsesOfTheFirstAndTheLastEntry)
{
    // row is the entry modified, oldTag and newTag the watched tag before and after, and otherTag
    // the tag the other entry (otherRow) must still carry.
    const struct {
        const char* name;
        int row;
        int oldTag;
        int newTag;
        int otherTag;
        int otherRow;
    } cases[] = {
        {"the first entry", 0, 0, 6, 5, 1},
        {"the last entry", 1, 5, 7, 6, 0},
    };
    // T0 watches tags[0] and T1 tags[5]. The cases run in turn on the same entries, so the second
    // case's otherTag 6 is the tag the first case gave entry 0.
    Add(QStringLiteral("T0"), {tags[0]});
    Add(QStringLiteral("T1"), {tags[5]});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page().SelectRow(c.row);
        // Each entry watches one tag, so row 0 is its whole list.
        SelectListRows(*page().TagsTab().item<CListCtrlEx>(SnmpSelectTagsIds::kListTags), {0});
        page().TagsTab().RemoveSelectedTags();
        chosen = {tags[size_t(c.newTag)]};
        page().TagsTab().AddTags();
        harness.Press(kButtonModify);

        EXPECT_EQ(service().Entries[c.row].TagAddresses, QStringList{tags[size_t(c.newTag)].ResID});
        TagRecord released;
        ASSERT_TRUE(harness.model().FindTagByAddress(tags[size_t(c.oldTag)].ResID, released));
        EXPECT_TRUE(released.RelatedServices.empty());
        EXPECT_TRUE(carriesOnly(tags[size_t(c.newTag)].ResID, c.row));
        EXPECT_TRUE(carriesOnly(tags[size_t(c.otherTag)].ResID, c.otherRow));
    }
}

TEST_F(AlarmSnmpTrapPageTest, TheMessageShowsTagNamesAndInsertsVariablesWithinItsLength)
{
    ALARM_SNMP_TRAP_ITEM_SETTINGS entry;
    entry.SetDefaults();
    entry.Profile.TrapName = QStringLiteral("Stored");
    entry.Profile.MessageEnable = 1;
    entry.Profile.MessageTrap = QStringLiteral("{{0.99.5}} at {{Time}}");
    // Pushed straight into the model, so the page is shown again to read it.
    harness.model().AlarmSnmpTrap.Entries.push_back(entry);
    harness.Show(node);
    // A stored tag address is shown as the tag's name, while a variable such as {{Time}} is left
    // as it is; Modify turns the name back into the address.
    EXPECT_EQ(profile().itemText(SnmpProfileIds::kEditMessage), "{{Watch5}} at {{Time}}");
    harness.Press(kButtonModify);
    EXPECT_EQ(service().Entries[0].Profile.MessageTrap, "{{0.99.5}} at {{Time}}") << "stored back unchanged";

    auto* message = profile().item<QPlainTextEdit>(SnmpProfileIds::kEditMessage);
    // 504 characters plus "{{Day}}" (7) makes 511. Adding "{{Time}}" (8) would pass 512, so it is
    // not inserted and the length stays 511.
    const QString full(512 - 8, QChar(u'x'));
    SetControl(profile(), {SnmpProfileIds::kEditMessage, full});
    message->moveCursor(QTextCursor::End);
    profile().InsertVariable(0); // "{{Day}}": 7 characters
    EXPECT_EQ(message->toPlainText(), full + "{{Day}}");
    profile().InsertVariable(1); // "{{Time}}" would give 512 + 8
    EXPECT_EQ(message->toPlainText().size(), 511);
}

// Two entries typed with a value of their own in every profile field, each apart from the other
// entry's, keep each through a save and a reopen, and the profile tab shows each in its own field
// again; host addresses keep 0 and 255.
TEST_F(AlarmSnmpTrapPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    // trapIndex is the combo's row; the stored specific trap is one more, so 4 stores 5 and 18
    // stores 19.
    const struct {
        bool version1;
        int trapIndex;
        const char* host1;
        const char* host2;
        const char* community1;
        const char* community2;
        bool message;
        const char* typedMessage;
        const char* storedMessage;
    } cases[] = {
        {false, 4, "10.0.0.1", "172.16.255.9", "public-1", "private-2", false, "", ""},
        {true, 18, "255.255.255.254", "0.1.0.255", "north-3", "south-44", true, "Level {{Watch3}} at {{Time}}",
         "Level {{0.99.3}} at {{Time}}"},
    };
    // Entries pile up across both cases and reopens, so this counter is the new entry's name
    // suffix, row and tag offset.
    int entry = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host1);
        harness.Show(node);
        page().item<CListCtrlEx>(kListEntries)->clearSelection();
        // The specific trap is chosen while version 1 lets the user reach it.
        ASSERT_TRUE(SetControl(profile(), {SnmpProfileIds::kRadioVersion1, true}));
        ASSERT_TRUE(SetControl(profile(), {SnmpProfileIds::kComboSpecificTrap, c.trapIndex}));
        // The version is set only after the trap is chosen, so version 2 can be stored with a trap
        // that its disabled combo still holds.
        ASSERT_TRUE(SetControl(profile(), {c.version1 ? SnmpProfileIds::kRadioVersion1 : SnmpProfileIds::kRadioVersion2, true}));
        for (const ControlInput& input : std::initializer_list<ControlInput>{
                 {SnmpProfileIds::kIpHost1, QString::fromUtf8(c.host1)},
                 {SnmpProfileIds::kIpHost2, QString::fromUtf8(c.host2)},
                 {SnmpProfileIds::kCheckMessage, c.message}})
            ASSERT_TRUE(SetControl(profile(), input));
        TypeInto(profile(), SnmpProfileIds::kEditCommunity1, QString::fromUtf8(c.community1));
        TypeInto(profile(), SnmpProfileIds::kEditCommunity2, QString::fromUtf8(c.community2));
        if (c.message)
            TypeInto(profile(), SnmpProfileIds::kEditMessage, QString::fromUtf8(c.typedMessage));
        // Entry 0 watches 0.99.0 and 0.99.5, entry 1 watches 0.99.1 and 0.99.6.
        Add(QStringLiteral("Trap %1").arg(entry), {tags[entry], tags[entry + 5]});
        ASSERT_EQ(harness.messages(), QStringList{});
        ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
        ASSERT_EQ(service().Entries.size(), entry + 1);
        const ALARM_SNMP_TRAP_ITEM_SETTINGS& stored = service().Entries[entry];
        EXPECT_EQ(stored.Profile.TrapName, QStringLiteral("Trap %1").arg(entry));
        EXPECT_EQ(stored.Profile.Version, c.version1 ? 0 : 1);
        EXPECT_EQ(stored.Profile.SpecificTrap, c.trapIndex + 1);
        EXPECT_EQ(stored.Profile.Hostname_1, c.host1);
        EXPECT_EQ(stored.Profile.Hostname_2, c.host2);
        EXPECT_EQ(stored.Profile.Community_1, c.community1);
        EXPECT_EQ(stored.Profile.Community_2, c.community2);
        EXPECT_EQ(stored.Profile.MessageEnable, c.message ? 1 : 0);
        EXPECT_EQ(stored.Profile.MessageTrap, c.storedMessage);
        EXPECT_EQ(stored.TagAddresses, QStringList({tags[entry].ResID, tags[entry + 5].ResID}));

        harness.Show(node);
        page().SelectRow(entry);
        EXPECT_EQ(profile().itemText(SnmpProfileIds::kEditName), QStringLiteral("Trap %1").arg(entry));
        EXPECT_EQ(profile().itemText(SnmpProfileIds::kIpHost1), c.host1);
        EXPECT_EQ(profile().itemText(SnmpProfileIds::kIpHost2), c.host2);
        EXPECT_EQ(profile().itemText(SnmpProfileIds::kEditCommunity1), c.community1);
        EXPECT_EQ(profile().itemText(SnmpProfileIds::kEditCommunity2), c.community2);
        EXPECT_EQ(profile().itemText(SnmpProfileIds::kEditMessage), c.typedMessage);
        EXPECT_EQ(profile().isItemChecked(SnmpProfileIds::kCheckMessage), c.message);
        EXPECT_EQ(profile().isItemChecked(SnmpProfileIds::kRadioVersion1), c.version1);
        EXPECT_EQ(profile().isItemChecked(SnmpProfileIds::kRadioVersion2), !c.version1);
        EXPECT_EQ(profile().item<QComboBox>(SnmpProfileIds::kComboSpecificTrap)->currentIndex(), c.trapIndex);
        ++entry;
    }
}

// Add on the trap's tag tab as the user meets it: the tab's own chooser stays open, and each OK's tags are rows of
// the tab at once; Cancel afterwards takes none of them back.
TEST(AlarmSnmpTrapChooserTest, EachOKOfTheOpenChooserAddsItsRowsAtOnce)
{
    // A plain test without the fixture: a fresh harness with no tags added and no chooser
    // replaced.
    PageHarness<CAlarmSNMPTrapDlg> harness;
    harness.Show(NodeFor(ServiceId::AlarmSnmpTrap, QStringLiteral("SNMP Trap")));
    harness.page().item<QTabWidget>(kTabs)->setCurrentIndex(1);
    auto& tab = harness.page().TagsTab();
    // The shared helper runs the open chooser's OK rounds against this tab's Add button and list.
    ExpectEachOKAddsItsRowsAtOnce(*tab.control(SnmpSelectTagsIds::kButtonAdd), *tab.item<CListCtrlEx>(SnmpSelectTagsIds::kListTags));
}

// The trap name and the two communities typed key by key into a stored entry: a name of 64
// bytes is kept, one of 65 bytes refused, and the edit takes no 65th letter; each community takes
// 30 characters ("CommunityLength" 8,8,30) and no 31st; the message 512 and no 513th.
TEST_F(AlarmSnmpTrapPageTest, TheNameTheCommunitiesAndTheMessageHoldAtTheirLimits)
{
    Add(QStringLiteral("Base"));
    ASSERT_EQ(service().Entries.size(), 1);
    using Read = QString (*)(const SNMP_TRAP_PROFILE_SETTINGS&);
    const Read name = [](const SNMP_TRAP_PROFILE_SETTINGS& p) { return p.TrapName; };
    const Read first = [](const SNMP_TRAP_PROFILE_SETTINGS& p) { return p.Community_1; };
    const Read second = [](const SNMP_TRAP_PROFILE_SETTINGS& p) { return p.Community_2; };
    const Read message = [](const SNMP_TRAP_PROFILE_SETTINGS& p) { return p.MessageTrap; };
    // 63 ASCII letters plus é: 64 characters, but 65 bytes in UTF-8. The edit accepts it and
    // Modify refuses it.
    const QString twoByteEnd = QString(63, u'T') + u'\u00e9';
    const struct {
        const char* label;
        int edit;
        QString typed;
        QString shown;
        Read stored;
        QString line; // empty: kept
    } cases[] = {
        {"name of 64 bytes", SnmpProfileIds::kEditName, QString(64, u'T'), QString(64, u'T'), name, {}},
        {"a 65th letter", SnmpProfileIds::kEditName, QString(65, u'T'), QString(64, u'T'), name, {}},
        {"name of 65 bytes in 64 letters", SnmpProfileIds::kEditName, twoByteEnd, twoByteEnd, name,
         FormatLimitErrorLine("Trap name", 64)},
        {"first community of 30", SnmpProfileIds::kEditCommunity1, QString(30, u'c'), QString(30, u'c'), first, {}},
        {"first community of 31", SnmpProfileIds::kEditCommunity1, QString(31, u'c'), QString(30, u'c'), first, {}},
        {"second community of 30", SnmpProfileIds::kEditCommunity2, QString(30, u'k'), QString(30, u'k'), second, {}},
        {"second community of 31", SnmpProfileIds::kEditCommunity2, QString(31, u'k'), QString(30, u'k'), second, {}},
        {"message of 512", SnmpProfileIds::kEditMessage, QString(512, u'm'), QString(512, u'm'), message, {}},
        {"message of 513", SnmpProfileIds::kEditMessage, QString(513, u'n'), QString(512, u'n'), message, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Showing the page and selecting row 0 again each round loads the stored entry afresh into
        // the edits.
        harness.Show(node);
        page().SelectRow(0);
        SetControl(profile(), {SnmpProfileIds::kCheckMessage, true}); // the message takes keys only when sent
        TypeInto(profile(), c.edit, c.typed);
        EXPECT_EQ(profile().itemText(c.edit), c.shown);
        // Read before Modify, so a refused case can check that the stored value did not change.
        const QString before = c.stored(service().Entries[0].Profile);
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), c.line.isEmpty() ? QStringList{} : QStringList{c.line});
        EXPECT_EQ(c.stored(service().Entries[0].Profile), c.line.isEmpty() ? c.shown : before);
    }
}

// A name another entry holds is refused in either direction, whatever its case; an entry may take
// its own name in another case.
TEST_F(AlarmSnmpTrapPageTest, ModifyRefusesAnotherEntrysNameFromEitherSide)
{
    Add(QStringLiteral("Trap0"));
    Add(QStringLiteral("Trap1"));
    const struct {
        int row;
        const char* typed;
        bool kept;
    } cases[] = {{0, "TRAP1", false}, {1, "trap0", false}, {1, "TRAP1", true}, {0, "tRAP0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Show(node);
        page().SelectRow(c.row);
        // Taken before typing, so a refused Modify is checked against the stored name, not the
        // edit.
        const QString before = service().Entries[c.row].Profile.TrapName;
        TypeInto(profile(), SnmpProfileIds::kEditName, QString::fromUtf8(c.typed));
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), c.kept ? QStringList{} : QStringList{FormatItemErrorLine("Trap name")});
        EXPECT_EQ(service().Entries[c.row].Profile.TrapName, c.kept ? QString::fromUtf8(c.typed) : before);
    }
}
