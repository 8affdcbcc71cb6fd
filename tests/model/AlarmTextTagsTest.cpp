// Tags named in alarm messages: a use that keeps their module in its slot, and a reference that
// never passes to a tag made later at the same address.
#include "AlarmTextTags.h"

#include "TagEngineFixture.h"
#include "TagTokenText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TagFixture;

namespace {

// The slot whose module holds the renamed tag that the messages name; slot 1 holds a second DI
// module that no message names, so checks on slot 1 must stay unaffected.
constexpr int kSlot = 4;

// The three alarm messages, each as its page stores it.
struct AlarmKind {
    const char* name;
    int serviceId;
    // Appends one entry whose name is the alarm and whose message is text already passed through
    // StoreTagTokens; entries are read back by position, so the first add is entry 0 and the
    // second is entry 1.
    std::function<void(CDataCenter&, const QString& alarm, const QString& stored)> add;
    std::function<QString(const CDataCenter&, int entry)> message;
};

// Each test loops over this table under SCOPED_TRACE, so a failure names the page; the SNMP trap
// keeps both its name and its text inside Profile, which is why its two lambdas differ from the
// other two.
const AlarmKind kAlarmKinds[] = {
    {"e-mail", ServiceId::AlarmMail,
     [](CDataCenter& model, const QString& alarm, const QString& stored) {
         ALARM_MAIL_ITEM_SETTINGS entry;
         entry.Name = alarm;
         entry.Content = stored;
         model.AlarmMail.Entries.push_back(entry);
     },
     [](const CDataCenter& model, int entry) { return model.AlarmMail.Entries[entry].Content; }},
    {"SMS", ServiceId::AlarmSms,
     [](CDataCenter& model, const QString& alarm, const QString& stored) {
         ALARM_SMS_ITEM_SETTINGS entry;
         entry.Name = alarm;
         entry.Content = stored;
         model.AlarmSms.Entries.push_back(entry);
     },
     [](const CDataCenter& model, int entry) { return model.AlarmSms.Entries[entry].Content; }},
    {"SNMP trap", ServiceId::AlarmSnmpTrap,
     [](CDataCenter& model, const QString& alarm, const QString& stored) {
         ALARM_SNMP_TRAP_ITEM_SETTINGS entry;
         entry.Profile.TrapName = alarm;
         entry.Profile.MessageTrap = stored;
         model.AlarmSnmpTrap.Entries.push_back(entry);
     },
     [](const CDataCenter& model, int entry) { return model.AlarmSnmpTrap.Entries[entry].Profile.MessageTrap; }},
};

// First tag of the slot-4 module; once stored, a message holds this address as a {{...}} token in
// place of the tag's name.
const QString kHornAddress = Address(kSlot, 0, 0);
// The text as the user writes it: storing must turn {{Alarm_Horn}} into the horn's address token,
// and showing must give this exact text back, even after that tag is removed.
const QString kShown = QStringLiteral("Level high, horn {{Alarm_Horn}} at {{Time}}");

// A DI module in slot 1 and one in slot 4, whose first tag the user renamed Alarm_Horn.
void buildProject(CDataCenter& model)
{
    MakeSlots(model);
    PlaceDI(model, 1);
    PlaceDI(model, kSlot);
    // Tags exist only after regeneration, so TagAt finds the horn only because these calls run
    // after both modules are placed.
    model.RegenerateSlotTags(1);
    model.RegenerateSlotTags(kSlot);
    // A copy of the generated record, renamed and written back; UpdateTagRecord must report 1, or
    // the tests below would look for a name that no tag has.
    TagRecord horn = *TagAt(model, kHornAddress);
    horn.TagName = QStringLiteral("Alarm_Horn");
    ASSERT_EQ(model.UpdateTagRecord(kHornAddress, horn), 1);
}

// CheckSerialAndSwitchModules reports 0 for the slot until a stored message names one of its tags,
// and 1 afterwards; slot 1 stays at 0 because nothing names its tags.
TEST(AlarmTextTagsTest, ATagNamedInAnAlarmMessageKeepsItsModule)
{
    for (const AlarmKind& kind : kAlarmKinds) {
        SCOPED_TRACE(kind.name);
        CDataCenter model;
        buildProject(model);
        ASSERT_EQ(model.CheckSerialAndSwitchModules(kSlot), 0);
        kind.add(model, QStringLiteral("Flood"), StoreTagTokens(model, kShown));
        // Confirms that storing replaced the name by the address before the checks rely on it.
        ASSERT_TRUE(kind.message(model, 0).contains(QStringLiteral("{{%1}}").arg(kHornAddress)));

        EXPECT_EQ(model.CheckSerialAndSwitchModules(kSlot), 1);
        EXPECT_EQ(model.CheckSerialAndSwitchModules(1), 0);
        // One use per message that names a tag of the slot, carrying the page's service id, the
        // alarm name and the tag's address.
        const std::vector<AlarmTextUse> uses = AlarmTextTags::UsesOfSlot(model, kSlot);
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0].ServiceId, kind.serviceId);
        EXPECT_EQ(uses[0].AlarmName, "Flood");
        EXPECT_EQ(uses[0].TagAddress, kHornAddress);
        EXPECT_TRUE(AlarmTextTags::UsesOfSlot(model, 1).empty());
    }
}

TEST(AlarmTextTagsTest, AReferenceToARemovedTagNeverPassesToALaterOne)
{
    for (const AlarmKind& kind : kAlarmKinds) {
        SCOPED_TRACE(kind.name);
        CDataCenter model;
        buildProject(model);
        kind.add(model, QStringLiteral("Flood"), StoreTagTokens(model, kShown));
        // Names the first tag of slot 1 by its generated name; the ASSERT_NE proves the name was
        // found and turned into a token, so entry 1 really holds a reference that must outlive the
        // removal in slot 4.
        const QString otherSlotsText = StoreTagTokens(model, QStringLiteral("{{S1_DI0_Value}}"));
        ASSERT_NE(otherSlotsText, QStringLiteral("{{S1_DI0_Value}}"));
        kind.add(model, QStringLiteral("Other"), otherSlotsText);

        model.RemoveSlotModule(kSlot, 1); // the tags go for good
        // A new DI module and regeneration put a fresh tag at the same address; the ASSERT proves
        // that the address is reused, without which the checks below would pass trivially.
        PlaceDI(model, kSlot);
        model.RegenerateSlotTags(kSlot);
        ASSERT_NE(TagAt(model, kHornAddress), nullptr); // a new tag at the old address

        EXPECT_EQ(ShowTagTokens(model, kind.message(model, 0)).toStdString(), kShown.toStdString()); // still names the tag that went
        EXPECT_FALSE(kind.message(model, 0).contains(kHornAddress));
        EXPECT_EQ(kind.message(model, 1), otherSlotsText);
        EXPECT_TRUE(AlarmTextTags::UsesOfSlot(model, kSlot).empty());
    }
}

// With flag 0 the slot's channel lists are cleared but the stored message must stay exactly as it
// was, tokens included.
TEST(AlarmTextTagsTest, TagsSetAsideForAModuleChangeKeepTheirReferences)
{
    CDataCenter model;
    buildProject(model);
    // Entry 0 of kAlarmKinds is the e-mail page, so the text is read straight from AlarmMail.
    kAlarmKinds[0].add(model, QStringLiteral("Flood"), StoreTagTokens(model, kShown));
    const QString before = model.AlarmMail.Entries[0].Content;
    model.ClearSlotChannelLists(kSlot, 0); // flag 0: the tags come back at the same addresses
    EXPECT_EQ(model.AlarmMail.Entries[0].Content, before);
}

} // namespace
