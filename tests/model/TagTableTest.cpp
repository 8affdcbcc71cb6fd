/*
 * Checks the data center's tag queries and edits: name checks ignore case, while address checks
 * are exact or case-blind depending on the call. Lookups fill the out record only when they find a
 * tag. An update or delete reaches every place that holds a tag's name or address: channel
 * definitions, log profiles, the agent table, point groups and pushed-tag followers. Each test
 * builds its own CDataCenter and fills it through AppendTag, direct pushes or the fixture's slot
 * helpers before reading results back. The last tests cover renumbering of service links, resource
 * positions and mail server references.
 */
#include "QtTextPrinters.h"
#include "TagEngineFixture.h"

#include <gtest/gtest.h>

using namespace TagFixture;

TEST(TagTableTest, NamesCompareWithoutCaseAddressesExactly)
{
    CDataCenter model;
    model.AppendTag(MakeTag("TANK1", "0.1.AI"));
    // Because a tag holds the empty address, IsTagAddressFree("") answers 0 below, while
    // IsTagAddressUsed("") still answers 0: the two calls treat the empty address differently.
    model.AppendTag(MakeTag("Unaddressed", ""));
    // Every call runs while the array is built, against the two tags just added, so the loop
    // afterwards only compares stored results.
    const struct {
        const char* label;
        int result;
        int expected;
    } cases[] = {
        {"name free, other case", model.IsTagNameFree("Tank1"), 0},
        {"name free", model.IsTagNameFree("Tank2"), 1},
        {"address free, other case", model.IsTagAddressFree("0.1.ai"), 1},
        {"address free, same", model.IsTagAddressFree("0.1.AI"), 0},
        {"empty address held by a tag", model.IsTagAddressFree(""), 0},
        {"address used, other case", model.IsTagAddressUsed("0.1.ai"), 1},
        {"address used, empty", model.IsTagAddressUsed(""), 0},
        {"address exists, other case", model.TagAddressExists("0.1.ai"), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.label;
    // GetTagNameByAddress matches the address without case, unlike TagAddressExists in the last
    // case, and the empty address yields an empty name even though a tag holds it.
    EXPECT_EQ(model.GetTagNameByAddress("0.1.ai"), "TANK1");
    EXPECT_TRUE(model.GetTagNameByAddress("").isEmpty());
}

TEST(TagTableTest, LookupsByNameAndByAddress)
{
    CDataCenter model;
    model.AppendTag(MakeTag("Level", "1.0.0"));
    model.AppendTag(MakeTag("Level2", "1.0.0"));
    // The out record starts with known values, so a miss can be seen to leave it untouched.
    TagRecord out = MakeTag("untouched", "9.9.9");
    EXPECT_EQ(model.LookupTagByName("level", out), 0); // by name, exactly
    EXPECT_EQ(out.TagName, "untouched");
    EXPECT_EQ(model.LookupTagByName("Level2", out), 1);
    EXPECT_EQ(out.TagName, "Level2");
    EXPECT_EQ(model.GetTagByName("1.0.0", out), 1); // by address: the first of the two
    EXPECT_EQ(out.TagName, "Level");
    // Passing the tag name where an address is expected misses and returns 0.
    EXPECT_EQ(model.GetTagByName("Level", out), 0);
    // FindTagByName answers the shared address with the first of the two tags as well.
    EXPECT_EQ(model.FindTagByName("1.0.0", out), 1);
    EXPECT_EQ(out.TagName, "Level");
}

TEST(TagTableTest, ListsAndDataTypeQueries)
{
    CDataCenter model;
    // Pushed into Tags directly rather than through AppendTag, so the table holds a nameless
    // record alongside the two typed tags.
    model.Tags.push_back(TagRecord{}); // a tag whose type is still 0
    model.AppendTag(MakeTag("A", "1.0.0", ChannelType::DigitalInput));
    model.AppendTag(MakeTag("B", "1.0.1", ChannelType::AnalogInput));
    std::vector<TagRecord> out(5);
    // Each call returns a count and fills out from the front, as out[0] shows. With 1 and a type
    // no tag has, all three tags are listed. With 0, only the given type counts: type 0 matches
    // the pushed record and AnalogInput matches B.
    EXPECT_EQ(model.GetTagList(out, 1, 12345), 3);
    EXPECT_EQ(model.GetTagList(out, 0, 0), 1);
    EXPECT_EQ(model.GetTagList(out, 0, ChannelType::AnalogInput), 1);
    EXPECT_EQ(out[0].TagName, "B");
    EXPECT_EQ(model.GetTagsByDataType(out, 1), 2);
}

// Every list that keeps a tag's name beside its address follows a rename, each entry of the
// address (a profile may log the tag twice, the agent may publish it under two object numbers);
// entries of other addresses, and entries of the same name at another address, stay as they were.
TEST(TagTableTest, UpdateKeepingTheAddressRenamesEveryCopyOfTheName)
{
    CDataCenter model;
    // The fixture places DI channels in slot 3 and regenerates that slot's tags, so the tag at
    // 3.0.0 is named S3_DI0_Value, which every list below assumes.
    MakeSlots(model);
    PlaceDI(model, 3);
    model.RegenerateSlotTags(3);
    const QString old = QStringLiteral("S3_DI0_Value");
    DATA_LOG_ITEM_SETTINGS profile;
    profile.SelectedTags = {{old, "3.0.0"}, {"S3_DI1_Value", "3.1.0"}, {old, "3.0.0"}};
    // Two copies of the profile confirm that every profile is visited, not only the first.
    model.DataLogging.Profiles = {profile, profile};
    HS_DATA_LOG_ITEM_SETTINGS fast;
    fast.SelectedTags = {{old, "3.0.0"}, {old, "3.1.0"}};
    model.HighSpeedLogProfiles = {fast};
    // The two entries at 3.0.0 differ only in their last number, and both must be renamed.
    model.SnmpAgent.TagTable = {{old, "3.0.0", 0, 1}, {"S3_DI1_Value", "3.1.0", 0, 2}, {old, "3.0.0", 0, 3}};
    model.AddDnp3PointTagUses(Dnp3ObjectType::BinaryInput, {old, "3.0.0"});
    model.AddDnp3PointTagUses(Dnp3ObjectType::BinaryInput, {"S3_DI1_Value", "3.1.0"});
    model.AddDnp3PointTagUses(Dnp3ObjectType::Counter, {old, "3.0.0"});
    // A pushed tag that follows 3.0.0 as its control tag; the name it stores must follow the
    // rename too.
    TagRecord follower = MakeTag("Follower", "1.0.0");
    follower.PublishToTavo = 1;
    follower.Tavo.ControlTagUpdate = 1;
    follower.Tavo.Control = "3.0.0";
    follower.Tavo.ControlTagName = old;
    model.AppendTag(follower);

    TagRecord renamed = *TagAt(model, "3.0.0");
    renamed.TagName = "Pump";
    // The record keeps the address, so this counts as a rename rather than a move; the call
    // returns 1.
    EXPECT_EQ(model.UpdateTag("3.0.0", renamed), 1);

    EXPECT_EQ(TagAt(model, "3.0.0")->TagName, "Pump");
    // The slot's first channel binds the tag by name in its first definition, so that stored name
    // changes as well.
    EXPECT_EQ(model.DISettings[0].Channels[0].TagDefinitions[0].BoundTagName, "Pump");
    const QVector<SelectedTag> logged{{"Pump", "3.0.0"}, {"S3_DI1_Value", "3.1.0"}, {"Pump", "3.0.0"}};
    for (const DATA_LOG_ITEM_SETTINGS& item : model.DataLogging.Profiles)
        EXPECT_EQ(item.SelectedTags, logged);
    EXPECT_EQ(model.HighSpeedLogProfiles[0].SelectedTags, (QVector<SelectedTag>{{"Pump", "3.0.0"}, {old, "3.1.0"}}));
    QStringList published;
    for (const SNMP_AGENT_TAG_ITEM& item : model.SnmpAgent.TagTable)
        published << item.TagName;
    EXPECT_EQ(published, (QStringList{"Pump", "S3_DI1_Value", "Pump"}));
    const struct {
        int type;
        QStringList names;
    } groups[] = {{Dnp3ObjectType::BinaryInput, {"Pump", "S3_DI1_Value"}}, {Dnp3ObjectType::Counter, {"Pump"}}};
    // GetDnp3PointGroup fills the points of one object type; the names must come back in the order
    // their uses were added.
    for (const auto& group : groups) {
        Dnp3PointGroup points;
        model.GetDnp3PointGroup(group.type, points);
        QStringList names;
        for (const DNP3_POINT_SETTINGS& point : points.Points)
            names << point.Name;
        EXPECT_EQ(names, group.names) << "object type " << group.type;
    }
    EXPECT_EQ(TagAt(model, "1.0.0")->Tavo.ControlTagName, "Pump");
}

TEST(TagTableTest, UpdateMovingTheAddressReleasesTheOldDefinitionAndRenamesNothing)
{
    CDataCenter model;
    MakeSlots(model);
    PlaceDI(model, 3);
    model.RegenerateSlotTags(3);
    DATA_LOG_ITEM_SETTINGS profile;
    profile.SelectedTags = {{"S3_DI0_Value", "3.0.0"}};
    model.DataLogging.Profiles = {profile};

    const TagRecord moved = MakeTag("Moved", "3.1.0");
    model.Tags.erase(model.Tags.begin() + 2); // free 3.1.0 by hand; its definition keeps its mark
    // The record's address 3.1.0 differs from the key 3.0.0, so the tag moves: the old
    // definition's use flag is cleared and 3.1.0's definition binds the new name.
    model.UpdateTag("3.0.0", moved);

    const auto& channels = model.DISettings[0].Channels;
    EXPECT_EQ(channels[0].TagDefinitions[0].TagUseFlag, 0);
    EXPECT_EQ(channels[1].TagDefinitions[0].BoundTagName, "Moved");
    // After a move, no stored copy of the old name is renamed.
    EXPECT_EQ(model.DataLogging.Profiles[0].SelectedTags[0].first, "S3_DI0_Value");
    EXPECT_EQ(model.UpdateTag("7.7.7", moved), 1); // unknown key: nothing happens
    // The moved tag is found at its new address under its new name.
    EXPECT_EQ(TagAt(model, "3.1.0")->TagName, "Moved");
}

// A pushed tag that follows a control tag shows that tag's name: a rename of the control tag
// reaches its followers, not tags that follow another control tag or none.
TEST(TagTableTest, RenamingAControlTagRenamesItInItsFollowersOnly)
{
    CDataCenter model;
    // The status text at the trigger's position gets resource id 116.3, the tail of the trigger
    // tag's address 0.0.116.3.
    model.ServiceResourceTexts[StatusTagPosition(StatusTagSource::TavoUpdateTrigger)].ResourceId = "116.3";
    model.AppendTag(MakeTag("Trigger", "0.0.116.3", ServiceId::Tavo));
    TagRecord follower = MakeTag("Follower", "1.0.0");
    follower.PublishToTavo = 1;
    follower.Tavo.ControlTagUpdate = 1;
    follower.Tavo.Control = "0.0.116.3";
    follower.Tavo.ControlTagName = "Trigger";
    // Two variants of the follower: one with ControlTagUpdate cleared, and one whose Control
    // points at another address.
    TagRecord published = follower;
    published.Tavo.ControlTagUpdate = 0;
    TagRecord otherFollower = follower;
    otherFollower.Tavo.Control = "0.0.116.4";
    model.AppendTag(follower);
    model.AppendTag(published);
    model.AppendTag(otherFollower);

    TagRecord renamed = model.Tags[0];
    renamed.TagName = "Go";
    model.UpdateTag("0.0.116.3", renamed);
    EXPECT_EQ(model.Tags[1].Tavo.ControlTagName, "Go");
    EXPECT_EQ(model.Tags[2].Tavo.ControlTagName, "Trigger");
    EXPECT_EQ(model.Tags[3].Tavo.ControlTagName, "Trigger");
}

TEST(TagTableTest, DeleteRemovesEveryTagOfTheAddressAndFreesItsDefinition)
{
    CDataCenter model;
    MakeSlots(model);
    PlaceDI(model, 3);
    model.GenerateDITags(3, 0);
    model.GenerateDITags(3, 0); // two tags at each address
    // Each generation adds five tags, so every address now holds two, giving ten in all.
    ASSERT_EQ(model.Tags.size(), 10u);
    // Both tags at 3.1.1 go (10 to 8), and the definition at channel 1, index 1 loses its use
    // flag.
    model.DeleteTagsByAddress("3.1.1", 0);
    EXPECT_EQ(model.Tags.size(), 8u);
    EXPECT_EQ(TagAt(model, "3.1.1"), nullptr);
    EXPECT_EQ(model.DISettings[0].Channels[1].TagDefinitions[1].TagUseFlag, 0);

    // Deleting by channel 0's definitions removes four tags (8 to 4): two addresses with two tags
    // each.
    model.DeleteTagsOfEntries(model.DISettings[0].Channels[0].TagDefinitions, 0);
    EXPECT_EQ(model.Tags.size(), 4u);
    EXPECT_EQ(TagAt(model, "3.0.0"), nullptr);
}

TEST(TagTableTest, ShiftRenumbersPositionNumberedServicesOnly)
{
    CDataCenter model;
    TagRecord tag = MakeTag("A", "1.0.0");
    // Links pair a service number with a position; only links of the service given to the shift
    // are touched.
    tag.RelatedServices = {{136, 0}, {136, 1}, {136, 3}, {105, 3}, {131, 3}};
    model.Tags.push_back(tag);

    // Shifting 136 past position 1 moves its link at 3 down to 2, while positions 0 and 1 stay and
    // the 105 and 131 links at 3 are untouched.
    model.ShiftResourceIndices(136, 1);
    EXPECT_EQ(model.Tags[0].RelatedServices, Links({{136, 0}, {136, 1}, {136, 2}, {105, 3}, {131, 3}}));
    // None of these service numbers is renumbered by ShiftResourceIndices, even for a link above
    // the given position.
    for (int idNumbered : {105, 114, 116, 117, 124, 127, 130, 137, 138, 143}) {
        model.Tags[0].RelatedServices = {{idNumbered, 3}};
        model.ShiftResourceIndices(idNumbered, 0);
        EXPECT_EQ(model.Tags[0].RelatedServices, Links({{idNumbered, 3}})) << idNumbered;
    }

    model.ServiceTagLists = {{"ftp", {{136, 2}, {136, 0}, {137, 5}}}};
    // The same rule on the service tag lists: 136 at 2 drops to 1 past position 0, 136 at 0 stays,
    // and 137 at 5 is untouched.
    model.ShiftServiceTagIndices(136, 0);
    EXPECT_EQ(model.ServiceTagLists[0].Links, Links({{136, 1}, {136, 0}, {137, 5}}));
}

TEST(TagTableTest, ResourceIndexOfEachItemList)
{
    CDataCenter model;
    MODBUS_EXTERNAL_DEVICE_SETTINGS device;
    device.Index = 4;
    model.ModbusMasterDevices = {device};
    TAVO_SERVER_ITEM_SETTINGS server;
    server.Index = 9;
    model.Tavo.Servers = {server, server};
    // The second server gets index 2, so finding it reports list position 1.
    model.Tavo.Servers[1].Index = 2;
    ALARM_SNMP_TRAP_ITEM_SETTINGS trap;
    trap.Index = 6;
    model.AlarmSnmpTrap.Entries = {trap};
    const struct {
        int service;
        int item;
        int position;
    } cases[] = {{105, 4, 0}, {105, 5, -1}, {116, 2, 1}, {143, 6, 0}, {137, 0, -1}, {127, 77, 0}, {144, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(model.GetResourceIndex(c.service, c.item), c.position) << c.service << "/" << c.item;
}

TEST(TagTableTest, MailServerReferencesFollowTheServerInEveryEntry)
{
    CDataCenter model;
    // Each record is built from its server name alone.
    model.MailAlarmRecords = {{"smtp"}, {"other"}, {"smtp"}};
    model.RenameMailServerReference("smtp", "mail");
    EXPECT_EQ(model.MailAlarmRecords[0].ServerName, "mail");
    EXPECT_EQ(model.MailAlarmRecords[1].ServerName, "other");
    EXPECT_EQ(model.MailAlarmRecords[2].ServerName, "mail") << "every entry naming the server, not only the first";
    model.ClearMailServerReference("MAIL"); // exact names only
    EXPECT_EQ(model.MailAlarmRecords[2].ServerName, "mail");
    // Clearing empties every entry that names the server and leaves the others as they are.
    model.ClearMailServerReference("mail");
    EXPECT_TRUE(model.MailAlarmRecords[0].ServerName.isEmpty());
    EXPECT_EQ(model.MailAlarmRecords[1].ServerName, "other");
    EXPECT_TRUE(model.MailAlarmRecords[2].ServerName.isEmpty());
}
