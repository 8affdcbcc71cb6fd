// The "TagConfiguration" group: the tag counts, one "Tag_%d" per tag, and the reader's rules.
#include "CDataCenter.h"
#include "ProjectFileFixture.h"
#include "ResultCodes.h"

namespace {

using TagConfigurationTest = ProjectFileTest;

// Builds a tag through `Construct`, which takes the direction before the data type code, while
// this helper takes the code first. The alias is always "Alias " plus the name, which the written
// ChannelTypeAlias shows.
TagRecord tagOf(const QString& name, int typeId, const QString& address, int dataTypeCode, int direction)
{
    TagRecord tag;
    tag.Construct(name, QString(), QStringLiteral("Alias ") + name, typeId, address, direction, dataTypeCode, 0);
    return tag;
}

// The written DataType and ReadWriteDircetion are mappings, not copies. In the cases below, type
// codes 1 and 10 both count as coils and write 0, code 15 writes 8 and counts as a string, and
// code 0 writes 999. Direction 1 writes 0, while directions 2 and 0 both write 1.
TEST_F(TagConfigurationTest, WritesCountsThenEveryTagInTableOrder)
{
    CDataCenter model;
    model.Tags = {tagOf("Coil", 1003, "1.0.0", 1, 1), tagOf("Coil2", 1003, "1.1.0", 10, 2),
                  tagOf("Text", 1515, "0.3.1515", 15, 0), tagOf("NoType", 1000, "2.0.1", 0, 0)};
    // Each link is an {RTUService, Index} pair, written as Set_0, Set_1 in vector order.
    model.Tags[1].RelatedServices = {{105, 2}, {114, 0}};
    TagRecord unset;
    unset.TagName = QStringLiteral("Unset");
    // A default-built tag writes -1 for the slot, channel and resource numbers, and its
    // ChannelType element carries no Result value.
    model.Tags.push_back(unset); // address numbers not set: -1
    IXMLElement* product = NewDocument();
    model.SaveTagConfiguration(product);

    IXMLElement* group = At(product, "TagConfiguration");
    // The nine type counts always come first, then one Tag_N per table entry, numbered from 0 in
    // table order.
    EXPECT_EQ(ChildNames(group),
              (QStringList{"CoilTagQuantity", "Int8TagQuantity", "Int16TagQuantity", "Int32TagQuantity",
                           "Uint8TagQuantity", "Uint16TagQuantity", "Uint32TagQuantity", "FloatTagQuantity",
                           "StringTagQuantity", "Tag_0", "Tag_1", "Tag_2", "Tag_3", "Tag_4"}));
    // The address "1.1.0" of Tag_1 is split into SlotIndex, ChannelIndex and ResourceType. The
    // element keeps the spelling "Dircetion", which the reader also looks for.
    EXPECT_EQ(ChildNames(At(group, "Tag_1")),
              (QStringList{"TagName", "DataType", "ResID", "ReadWriteDircetion", "ChannelType", "SlotIndex",
                           "ChannelIndex", "ResourceType", "RelatedService"}));
    EXPECT_EQ(ChildNames(At(group, "Tag_1/ChannelType")), (QStringList{"ChannelTypeAlias", "ChannelTypeId"}));
    EXPECT_EQ(ChildNames(At(group, "Tag_1/RelatedService")), (QStringList{"Set_0", "Set_1"}));
    // A tag without services still gets an empty RelatedService element.
    EXPECT_EQ(ChildNames(At(group, "Tag_0/RelatedService")), QStringList{});

    // Each path is relative to the TagConfiguration element. `ResultAt` gives that element's
    // Result attribute, or "<no Result>" when it has none.
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"CoilTagQuantity", "2"},
        {"StringTagQuantity", "1"},
        {"Int8TagQuantity", "0"},
        {"Tag_0/TagName", "Coil"},
        {"Tag_0/DataType", "0"},
        {"Tag_0/ResID", "1.0.0"},
        {"Tag_0/ReadWriteDircetion", "0"}, // direction 1
        {"Tag_1/ReadWriteDircetion", "1"}, // direction 2
        {"Tag_1/ChannelType/ChannelTypeAlias", "Alias Coil2"},
        {"Tag_1/ChannelType/ChannelTypeId", "1003"},
        {"Tag_1/SlotIndex", "1"},
        {"Tag_1/ChannelIndex", "1"},
        {"Tag_1/ResourceType", "0"},
        {"Tag_1/RelatedService/Set_0/RTUService", "105"},
        {"Tag_1/RelatedService/Set_0/Index", "2"},
        {"Tag_1/RelatedService/Set_1/RTUService", "114"},
        {"Tag_2/DataType", "8"},
        {"Tag_3/DataType", "999"},
        {"Tag_3/ReadWriteDircetion", "1"},
        {"Tag_4/SlotIndex", "-1"},
        {"Tag_4/ChannelIndex", "-1"},
        {"Tag_4/ResourceType", "-1"},
        {"Tag_4/ChannelType", "<no Result>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResultAt(group, QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}

// With no tags, the group holds only the nine counts, each "0". Reading that group back succeeds
// and leaves the table empty.
TEST_F(TagConfigurationTest, EmptyTableWritesZeroCounts)
{
    CDataCenter model;
    IXMLElement* product = NewDocument();
    model.SaveTagConfiguration(product);
    const QStringList names = ChildNames(At(product, "TagConfiguration"));
    ASSERT_EQ(names.size(), 9);
    for (const QString& name : names)
        EXPECT_EQ(ResultAt(product, QStringLiteral("TagConfiguration/") + name), "0") << qPrintable(name);
    CDataCenter reread;
    EXPECT_EQ(reread.LoadTagConfiguration(product), kS_OK);
    EXPECT_TRUE(reread.Tags.empty());
}

// The name with "&" and angle brackets must survive XML escaping. The test requires an equal table
// after reading, and a second save byte for byte equal to the first, so reading and writing lose
// nothing.
TEST_F(TagConfigurationTest, RoundTripThroughAFile)
{
    // Tags of types whose definitions no model lookup finds, so the rewrite depends on the file alone.
    CDataCenter written;
    written.Tags = {tagOf("Port_1", 1000, "2.0.1", 0, 0), tagOf("Lan_1", 1001, "0.1.3", 0, 0),
                    tagOf("Can 1 & <2>", 1016, "12.1.0", 0, 0)};
    written.Tags[0].RelatedServices = {{105, 3}, {117, 1}};
    written.Tags[2].RelatedServices = {{124, 7}};
    IXMLElement* product = NewDocument();
    written.SaveTagConfiguration(product);
    const QByteArray first = SaveBytes(product, QStringLiteral("first.xml"));

    CDataCenter reread;
    ASSERT_EQ(reread.LoadTagConfiguration(LoadFile(QStringLiteral("first.xml"))), kS_OK);
    EXPECT_EQ(reread.Tags, written.Tags);
    IXMLElement* again = NewDocument();
    reread.SaveTagConfiguration(again);
    EXPECT_EQ(SaveBytes(again, QStringLiteral("second.xml")), first);
}

// One tag element with every required value; `skip` leaves one of them out.
QByteArray tagXml(const char* name, int typeId, const char* skip = "", const char* related = "")
{
    // The values are listed in the order the tag element is written. The default `skip` of ""
    // matches no element name, so nothing is left out.
    const std::pair<const char*, QByteArray> values[] = {
        {"TagName", name},  {"DataType", "0"},     {"ResID", "1.2.3"},    {"ReadWriteDircetion", "1"},
        {"SlotIndex", "1"}, {"ChannelIndex", "2"}, {"ResourceType", "3"},
    };
    QByteArray xml;
    for (const auto& [element, value] : values) {
        if (qstrcmp(element, skip) != 0)
            xml += QByteArray("<") + element + " Result=\"" + value + "\"/>";
    }
    xml += "<ChannelType>";
    if (qstrcmp(skip, "ChannelTypeAlias") != 0)
        xml += "<ChannelTypeAlias Result=\"Alias\"/>";
    if (qstrcmp(skip, "ChannelTypeId") != 0)
        xml += "<ChannelTypeId Result=\"" + QByteArray::number(typeId) + "\"/>";
    // `related` is pasted unescaped inside RelatedService, so callers pass ready-made Set_N
    // markup.
    xml += QByteArray("</ChannelType><RelatedService>") + related + "</RelatedService>";
    return xml;
}

// The reader stops at the first tag lacking a required value and returns kE_FAIL. Tags read before
// it stay in the table and later ones are never added. For example, First is kept, while Second
// and Third are not.
TEST_F(TagConfigurationTest, EveryRequiredValueMustBePresent)
{
    for (const char* missing : {"TagName", "ResID", "ReadWriteDircetion", "SlotIndex", "ChannelIndex", "ResourceType",
                                "ChannelTypeAlias", "ChannelTypeId"}) {
        CDataCenter model;
        const QByteArray xml = "<Product><TagConfiguration><Tag_0>" + tagXml("First", 1000) + "</Tag_0><Tag_1>" +
                               tagXml("Second", 1000, missing) + "</Tag_1><Tag_2>" + tagXml("Third", 1000) +
                               "</Tag_2></TagConfiguration></Product>";
        EXPECT_EQ(model.LoadTagConfiguration(LoadXml(xml)), kE_FAIL) << missing;
        ASSERT_EQ(model.Tags.size(), 1u) << missing; // the tags before it stay
        EXPECT_EQ(model.Tags[0].TagName, "First");
    }
    // DataType is written but not required on reading, so leaving it out still loads.
    CDataCenter noDataType; // "DataType" is not read
    EXPECT_EQ(
        noDataType.LoadTagConfiguration(LoadXml("<Product><TagConfiguration><Tag_0>" + tagXml("T", 1000, "DataType") +
                                                "</Tag_0>"
                                                "</TagConfiguration></Product>")),
        kS_OK);
    CDataCenter noGroup;
    // A product without a TagConfiguration group, and a null root, both fail.
    EXPECT_EQ(noGroup.LoadTagConfiguration(LoadXml("<Product/>")), kE_FAIL);
    EXPECT_EQ(noGroup.LoadTagConfiguration(nullptr), kE_FAIL);
}

// Only elements named Tag_ plus a number are tags, taken in document order. Numbers need not start
// at 0 or follow each other, and the stored counts (here a coil count of 7) are ignored. Before,
// Anything and OldTag_0 are skipped.
TEST_F(TagConfigurationTest, TagsAreTheNumberedElementsWhateverTheirNumbers)
{
    CDataCenter model;
    const QByteArray xml = "<Product><TagConfiguration><CoilTagQuantity Result=\"7\"/><Before>" +
                           tagXml("Before", 1000) + "</Before><Tag_0>" + tagXml("A", 1000) + "</Tag_0><Anything>" +
                           tagXml("C", 1000) + "</Anything><Tag_5>" + tagXml("B", 1001) +
                           "</Tag_5></TagConfiguration></Product>";
    ASSERT_EQ(model.LoadTagConfiguration(LoadXml(xml)), kS_OK);
    ASSERT_EQ(model.Tags.size(), 2u);
    EXPECT_EQ(model.Tags[0].TagName, "A");
    EXPECT_EQ(model.Tags[1].TagName, "B");
    EXPECT_EQ(model.Tags[1].ChannelTypeId, 1001);
    EXPECT_EQ(model.Tags[1].ChannelTypeAlias, "Alias");
    EXPECT_EQ(model.Tags[1].SlotIndex, 1);

    CDataCenter noTag0;
    // Tag_1 comes before Tag_0 in the file, so A is read first: the order follows the file, not
    // the numbers.
    ASSERT_EQ(noTag0.LoadTagConfiguration(LoadXml("<Product><TagConfiguration><Tag_1>" + tagXml("A", 1000) +
                                                  "</Tag_1><OldTag_0>" + tagXml("C", 1000) + "</OldTag_0><Tag_0>" +
                                                  tagXml("B", 1000) + "</Tag_0></TagConfiguration></Product>")),
              kS_OK);
    ASSERT_EQ(noTag0.Tags.size(), 2u);
    EXPECT_EQ(noTag0.Tags[0].TagName, "A");
    EXPECT_EQ(noTag0.Tags[1].TagName, "B");
}

// A tag of type id 138 is dropped silently, with the load still returning kS_OK. It is kept when
// the product has HSPA set, or when an SMS alarm entry names the tag's ResID, "1.2.3" here, as its
// trigger or status tag.
TEST_F(TagConfigurationTest, SmsAlarmTagsNeedAProductWithHspaOrAnEntryOfTheirs)
{
    const QByteArray xml = "<Product><TagConfiguration><Tag_0>" + tagXml("Sms", 138) + "</Tag_0><Tag_1>" +
                           tagXml("Other", 1000) + "</Tag_1></TagConfiguration></Product>";
    CDataCenter without;
    ASSERT_EQ(without.LoadTagConfiguration(LoadXml(xml)), kS_OK);
    ASSERT_EQ(without.Tags.size(), 1u);
    EXPECT_EQ(without.Tags[0].TagName, "Other");
    CDataCenter with;
    with.SetHSPA(1);
    ASSERT_EQ(with.LoadTagConfiguration(LoadXml(xml)), kS_OK);
    EXPECT_EQ(with.Tags.size(), 2u);
    // The services are read before the tags: an SMS entry naming the tag keeps it on any product.
    for (const bool asTrigger : {true, false}) {
        CDataCenter referred;
        ALARM_SMS_ITEM_SETTINGS entry;
        (asTrigger ? entry.TriggerTag : entry.StatusTag) = QStringLiteral("1.2.3");
        referred.AlarmSms.Entries.append(entry);
        ASSERT_EQ(referred.LoadTagConfiguration(LoadXml(xml)), kS_OK);
        EXPECT_EQ(referred.Tags.size(), 2u) << (asTrigger ? "trigger" : "status");
    }
}

// Links are kept in file order whatever the Set number. A link needs both values: Set_2 with an
// empty service and Set_3 without an Index are skipped. Set_4's "117x" is kept as 117, so only its
// leading digits are read.
TEST_F(TagConfigurationTest, ServiceLinksInFileOrderWithBothValues)
{
    const char* related = "<Set_1><RTUService Result=\"200\"/><Index Result=\"9\"/></Set_1>"
                          "<Set_0><RTUService Result=\"105\"/><Index Result=\"2\"/></Set_0>"
                          "<Set_2><RTUService Result=\"\"/><Index Result=\"3\"/></Set_2>"
                          "<Set_3><RTUService Result=\"114\"/></Set_3>"
                          "<Set_4><RTUService Result=\"117x\"/><Index Result=\"4\"/></Set_4>";
    CDataCenter model;
    ASSERT_EQ(model.LoadTagConfiguration(LoadXml("<Product><TagConfiguration><Tag_0>" + tagXml("T", 1000, "", related) +
                                                 "</Tag_0></TagConfiguration></Product>")),
              kS_OK);
    ASSERT_EQ(model.Tags.size(), 1u);
    const std::vector<TagServiceLink> expected{{200, 9}, {105, 2}, {117, 4}};
    EXPECT_EQ(model.Tags[0].RelatedServices, expected);
}

} // namespace
