// The Modbus services' rules in the model: the serial ports offered, the slave's address map,
// the master's command layout and the operations behind the pages' Add, Modify and Delete.
#include "CAutoResource.h"
#include "CDataCenter.h"
#include "ConfigFiles.h"
#include "ModbusCommandLayout.h"
#include "ModbusSlaveMap.h"
#include "SerialPortOffer.h"
#include "TagEngineFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace TagFixture;
namespace Layout = ModbusCommandLayout;

// Reduces the offered ports to their keys so that the order of the offer can be compared as a
// whole.
std::vector<QString> keysOf(const std::vector<SerialPortChoice>& ports)
{
    std::vector<QString> keys;
    for (const SerialPortChoice& port : ports)
        keys.push_back(port.Key);
    return keys;
}

// The EXPECT fails the test if the slot has no serial record; at() throws if the port lies past
// the record's list.
SerialPortSettingBlock portSetting(const CDataCenter& model, int slot, int port)
{
    PortModuleSlotRecord record;
    EXPECT_TRUE(model.GetSerialSetting(slot, record));
    return record.Ports.at(static_cast<size_t>(port)).Setting;
}

// An IR tag at the given address; code is the type that the slave map copies into its items as
// TagType, as the check of longs.Items[0].TagType == 4 confirms.
TagRecord tagOfCode(const QString& name, const QString& address, int code)
{
    TagRecord tag;
    tag.Construct(name, QString(), QStringLiteral("IR"), 1500 + code, address, 1, code, 2);
    return tag;
}

// Slot 0 with the controller's ports, a serial module in slot 1 and one in the unused slot 3.
class SerialPortOfferTest : public testing::Test {
protected:
    // Slot 0 and slot 3 each get a two-port record, and slot 1 gets a serial module that is marked
    // used; slot 3 is never marked used, which is why its ports are never offered, while slot 0's
    // are offered without SetSlotUsed.
    void SetUp() override
    {
        MakeSlots(model);
        model.AddSerialRecord(0, 2, 0, QStringLiteral("COM"), MakeSerialPorts(2));
        PlaceSerial(model, 1);
        model.SetSlotUsed(1, 1);
        model.AddSerialRecord(3, 2, 0, QStringLiteral("COM"), MakeSerialPorts(2));
    }
    CDataCenter model;
};

// Keys read S_, slot, -P_, port. A port marked for one service disappears from the other service's
// offer but stays in the offer of the service that holds it.
TEST_F(SerialPortOfferTest, PortsHeldByAnotherServiceAreHiddenAndOwnPortsStay)
{
    EXPECT_EQ(keysOf(OfferedSerialPorts(model, SerialPortUser::ModbusMaster)),
              (std::vector<QString>{"S_0-P_0", "S_0-P_1", "S_1-P_0", "S_1-P_1"}))
        << "slot 3 holds a record but is not used";
    model.SetSerialPortServiceUse(1, 0, 1, SerialPortUser::ModbusSlave);
    model.SetSerialPortServiceUse(0, 1, 1, SerialPortUser::ModbusMaster);
    EXPECT_EQ(keysOf(OfferedSerialPorts(model, SerialPortUser::ModbusMaster)),
              (std::vector<QString>{"S_0-P_0", "S_0-P_1", "S_1-P_1"}));
    EXPECT_EQ(keysOf(OfferedSerialPorts(model, SerialPortUser::ModbusSlave)),
              (std::vector<QString>{"S_0-P_0", "S_1-P_0", "S_1-P_1"}));
}

TEST_F(SerialPortOfferTest, NoPortIsOfferedPastTheRecordsPortList)
{
    // The offer stops at the end of each record's Ports list, whatever ChannelCount claims: slot 0
    // shrinks to one port, and slot 1 still gives two although its count says 4.
    model.SerialSettings[0].Ports.resize(1);  // the controller's record with one port
    model.SerialSettings[1].ChannelCount = 4; // claims more ports than it lists
    EXPECT_EQ(keysOf(OfferedSerialPorts(model, SerialPortUser::ModbusMaster)),
              (std::vector<QString>{"S_0-P_0", "S_1-P_0", "S_1-P_1"}));
}

// Only the S_n-P_n form parses, giving back the key, slot and port; an E in place of the P, a
// missing port number or leading text all yield no value.
TEST(SerialPortKeyTest, KeysParseOnlyInTheirOwnForm)
{
    EXPECT_EQ(ParseSerialPortKey("S_2-P_3"), (SerialPortChoice{"S_2-P_3", 2, 3}));
    for (const char* other : {"S_0-E_0", "None", "", "S_1-P_", "xS_1-P_0"})
        EXPECT_FALSE(ParseSerialPortKey(other).has_value()) << other;
}

// ---- the slave's address map ----

MODBUS_SLAVE_TAG_SET setOf(int code, int map, int start, int count)
{
    // count tags, T0 onwards, placed in the map from start, each taking its type's step; the set's
    // name comes from the caller.
    MODBUS_SLAVE_TAG_SET set;
    std::vector<TagRecord> tags;
    for (int i = 0; i < count; ++i)
        tags.push_back(tagOfCode(QStringLiteral("T%1").arg(i), Address(0, start, i), code));
    ModbusSlaveMap::AppendChosenTags(set, tags, start, map, QStringLiteral("Set"));
    return set;
}

std::vector<int> addressesOf(const MODBUS_SLAVE_TAG_SET& set)
{
    std::vector<int> addresses;
    for (const MODBUS_SLAVE_TAG_ITEM& item : set.Items)
        addresses.push_back(item.ModbusAddress);
    return addresses;
}

// A 32-bit tag takes two registers, so three tags from 100 sit at 100, 102 and 104; codes 6 and 15
// take 32 registers each. AreaAddressText writes the area digit and the one-based address in five
// digits, so map 3 at 100 gives 40101, and map 4 gives no text.
TEST(ModbusSlaveMapTest, TagsFollowEachOtherByTheirStep)
{
    const MODBUS_SLAVE_TAG_SET longs = setOf(4, 3, 100, 3);
    EXPECT_EQ(addressesOf(longs), (std::vector<int>{100, 102, 104}));
    EXPECT_EQ(ModbusSlaveMap::AreaAddressText(3, 100), "40101");
    EXPECT_EQ(ModbusSlaveMap::AreaAddressText(1, 0), "00001");
    EXPECT_EQ(ModbusSlaveMap::AreaAddressText(4, 0), "");
    EXPECT_EQ(addressesOf(setOf(6, 3, 0, 2)), (std::vector<int>{0, 32})) << "a string takes 32 registers";
    EXPECT_EQ(addressesOf(setOf(15, 3, 0, 2)), (std::vector<int>{0, 32}));
    EXPECT_EQ(longs.TagDataType, 3);
    EXPECT_EQ(longs.Items[0].DataType, 2);
    EXPECT_EQ(longs.Items[0].TagType, 4);
}

TEST(ModbusSlaveMapTest, ChosenTagsSkipListedOnesAndReplaceAnotherType)
{
    MODBUS_SLAVE_TAG_SET set = setOf(4, 3, 10, 2);
    const std::vector<TagRecord> again = {tagOfCode("T1", Address(0, 10, 1), 4), tagOfCode("New", "9.9.9", 13)};
    // T1 is already listed and is skipped; only New is placed, at the next free address, 14.
    EXPECT_EQ(ModbusSlaveMap::AppendChosenTags(set, again, 10, 3, "Set"), 1);
    EXPECT_EQ(addressesOf(set), (std::vector<int>{10, 12, 14})) << "the listed tag takes no address";
    // A bit tag differs in type from the listed 32-bit tags, so it replaces them: the set ends
    // with that one item and type 0.
    const std::vector<TagRecord> bits = {tagOfCode("Bit", "8.8.8", 1)};
    EXPECT_TRUE(ModbusSlaveMap::ChosenTagsReplaceItems(set, bits));
    ModbusSlaveMap::AppendChosenTags(set, bits, 10, -1, "Set");
    ASSERT_EQ(set.Items.size(), 1);
    EXPECT_EQ(set.Items[0].Tag, "8.8.8");
    EXPECT_EQ(set.TagDataType, 0);
}

// The stored set covers registers 100 to 105 of map 3. A set fails if it shares a register with
// another set of the same map, if its last register would pass 65535 (a 32-bit tag at 65535 needs
// 65536), or if it starts below 0.
TEST(ModbusSlaveMapTest, SetsOfOneAreaMayNotShareAnAddressAndTheLastAddressIs65535)
{
    const QVector<MODBUS_SLAVE_TAG_SET> stored = {setOf(4, 3, 100, 3)}; // 100..105 of map 3
    const struct {
        const char* name;
        MODBUS_SLAVE_TAG_SET set;
        bool fits;
    } cases[] = {
        {"overlapping its last register", setOf(4, 3, 104, 1), false},
        {"overlapping its first register", setOf(4, 3, 98, 2), false},
        {"right after it", setOf(4, 3, 106, 1), true},
        {"same addresses in another area", setOf(4, 2, 100, 3), true},
        {"a 32-bit tag at 65535", setOf(4, 2, 65535, 1), false},
        {"a 32-bit tag at 65534", setOf(4, 2, 65534, 1), true},
        {"a 16-bit tag at 65535", setOf(5, 2, 65535, 1), true},
        {"a negative start", setOf(5, 2, -1, 1), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ModbusSlaveMap::SetFitsMap(c.set, stored, -1), c.fits) << c.name;
    // The last argument names a stored set to leave out; with 0 the edited set is not compared
    // with its own old copy, while -1 compares it with every stored set.
    EXPECT_TRUE(ModbusSlaveMap::SetFitsMap(setOf(4, 3, 104, 1), stored, 0)) << "a set is not its own overlap";
}

// ---- the master's command layout ----

TEST(ModbusCommandLayoutTest, ResourcesFollowFromStartTotalAndTagSize)
{
    // For three 32-bit holding-register tags the range is 5, 6, 6, 2: a total of 6 gives
    // quantities of 2 each, a total of 5 builds all three with the last shortened to 1, and a
    // total of 4 builds none. Coils from 9 start each 16-bit tag 16 bits later; 8-bit tags still
    // take a whole register.
    const struct {
        const char* name;
        int function;
        int start;
        std::vector<int> codes;
        int total; // 0: the computed current total
        Layout::TotalRange range;
        std::vector<int> starts;
        std::vector<int> references;
        std::vector<int> quantities;
    } cases[] = {
        {"holding registers, three 32-bit tags",
         3,
         0,
         {4, 4, 4},
         0,
         {5, 6, 6, 2},
         {0, 2, 4},
         {40001, 40003, 40005},
         {2, 2, 2}},
        {"the same with total 5", 3, 0, {4, 4, 4}, 5, {5, 6, 6, 2}, {0, 2, 4}, {40001, 40003, 40005}, {2, 2, 1}},
        {"coils, two 16-bit tags from 9", 0, 9, {5, 5}, 0, {17, 32, 32, 16}, {9, 25}, {10, 26}, {16, 16}},
        {"input registers, 8-bit tags take a register",
         5,
         9999,
         {2, 2},
         0,
         {2, 2, 2, 1},
         {9999, 10000},
         {310000, 310001},
         {1, 1}},
        {"discrete inputs, a bit", 2, 0, {1}, 0, {1, 1, 1, 1}, {0}, {10001}, {1}},
        {"total below the minimum builds nothing", 3, 0, {4, 4, 4}, 4, {5, 6, 6, 2}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout::TotalRange range = Layout::ComputeTotalRange(c.function, c.codes);
        EXPECT_EQ(range.Minimum, c.range.Minimum);
        EXPECT_EQ(range.Maximum, c.range.Maximum);
        EXPECT_EQ(range.Current, c.range.Current);
        EXPECT_EQ(range.PerTag, c.range.PerTag);
        std::vector<QString> keys;
        for (size_t i = 0; i < c.codes.size(); ++i)
            keys.push_back(Address(1, 0, static_cast<int>(i)));
        // A total of 0 in a case means the computed Current; each tag gets the key Address(1, 0,
        // i), and the last argument is the same for every case.
        const auto resources = Layout::BuildResources(c.function, c.start, c.total ? c.total : range.Current,
                                                      range.PerTag, keys, c.codes, 2);
        std::vector<int> starts, references, quantities;
        for (const MODBUS_COMMAND_RESOURCE& resource : resources) {
            starts.push_back(resource.Start_Addr);
            references.push_back(resource.ReferenceAddress);
            quantities.push_back(resource.Length);
        }
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(references, c.references);
        EXPECT_EQ(quantities, c.quantities);
    }
    // References are written zero-padded to five digits, so coil 10 gives 00010.
    EXPECT_EQ(Layout::ReferenceText(0, 10), "00010");
    EXPECT_EQ(Layout::ReferenceText(1, 26), "00026");
    EXPECT_EQ(Layout::ReferenceText(3, 40001), "40001");
}

// WriteCoils rejects codes 1 to 9 and accepts 10. FitsAddressSpace requires start plus count to
// stay within 65536: 65530 with 6 ends at 65535 and fits, 65531 with 6 does not, and a negative
// start never fits.
TEST(ModbusCommandLayoutTest, FunctionsAcceptTheirDataTypesOnly)
{
    for (int code = 1; code <= 9; ++code)
        EXPECT_FALSE(Layout::IsAllowedCode(Layout::Function::WriteCoils, code)) << code;
    EXPECT_TRUE(Layout::IsAllowedCode(Layout::Function::WriteCoils, 10));
    EXPECT_FALSE(Layout::IsAllowedCode(Layout::Function::ReadHoldingRegisters, 1)) << "no bits in registers";
    EXPECT_TRUE(Layout::IsAllowedCode(Layout::Function::ReadInputRegisters, 6));
    EXPECT_FALSE(Layout::IsAllowedCode(Layout::Function::ReadCoils, 6)) << "no strings in coils";
    EXPECT_TRUE(Layout::FitsAddressSpace(65530, 6));
    EXPECT_FALSE(Layout::FitsAddressSpace(65531, 6));
    EXPECT_FALSE(Layout::FitsAddressSpace(-1, 1));
}

// ---- the operations of the pages ----

class ModbusOperationsTest : public SerialPortOfferTest {
protected:
    // The directory is set before the release, so the next GetInstance reads the shipped file and
    // its device tag names; Level and Flow are the 32-bit tags that commands and slave sets refer
    // to.
    void SetUp() override
    {
        // The automatic tag names of the shipped DefaultSettings.ini.
        SetProgramDirectory(QString::fromUtf8(PELANDRIX_RUNTIME_DIR));
        CAutoResource::ReleaseInstance();
        SerialPortOfferTest::SetUp();
        model.AppendTag(tagOfCode("Level", "0.1.1504", 4));
        model.AppendTag(tagOfCode("Flow", "0.2.1504", 4));
    }

    // Returns what CreateModbusMasterDevice returns, which the tests use as success or failure; by
    // default the device uses the Ethernet port key and has no commands.
    int addDevice(const QString& name, const QString& port = kEthernetPortKey,
                  QVector<MODBUS_COMMAND_SETTINGS> commands = {})
    {
        MODBUS_EXTERNAL_DEVICE_SETTINGS device;
        device.Name = name;
        device.RTUPort = port;
        device.Commands = std::move(commands);
        std::vector<CDataCenter::TagChange> created;
        return model.CreateModbusMasterDevice(device, created);
    }
    std::vector<qint32> deviceIds() const
    {
        std::vector<qint32> ids;
        for (const auto& device : model.ModbusMasterDevices)
            ids.push_back(device.Index);
        return ids;
    }
    std::vector<TagServiceLink> usesOf(const QString& address) const
    {
        const TagRecord* tag = TagAt(model, address);
        return tag ? tag->RelatedServices : std::vector<TagServiceLink>{};
    }
};

// DeleteModbusMasterDevices takes list positions: {2} removes the device with id 3. A new id is
// the last id plus one, so the freed id 1 is never taken again, while the id freed at the end of
// the list, 3, is. Each device brings a status and an error tag at 0, id, 105.1 and .2, named from
// the file and linked to the pair 105, id.
TEST_F(ModbusOperationsTest, DeviceIdsGrowAndTheLastFreedIdIsTakenAgain)
{
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(addDevice(name));
    EXPECT_EQ(deviceIds(), (std::vector<qint32>{0, 1, 2}));
    model.DeleteModbusMasterDevices({1});
    addDevice("D");
    EXPECT_EQ(deviceIds(), (std::vector<qint32>{0, 2, 3}));
    const auto removed = model.DeleteModbusMasterDevices({2});
    EXPECT_EQ(removed.size(), 2u) << "the status and error tags go with the device";
    EXPECT_EQ(TagAt(model, "0.3.105.1"), nullptr);
    addDevice("E");
    EXPECT_EQ(deviceIds(), (std::vector<qint32>{0, 2, 3}));
    const MODBUS_EXTERNAL_DEVICE_SETTINGS& device = model.ModbusMasterDevices.back();
    EXPECT_EQ(device.StatusTag, "0.3.105.1");
    EXPECT_EQ(device.ErrorTag, "0.3.105.2");
    ASSERT_NE(TagAt(model, "0.3.105.1"), nullptr);
    EXPECT_EQ(TagAt(model, "0.3.105.1")->TagName, "DeviceStatus_3");
    EXPECT_EQ(usesOf("0.3.105.1"), Links({MakeIntPair(105, 3)}));
    EXPECT_EQ(usesOf("0.3.105.2"), Links({MakeIntPair(105, 3)}));
}

TEST_F(ModbusOperationsTest, ADeviceWhoseTagNameIsTakenIsNotAdded)
{
    model.AppendTag(tagOfCode("DeviceStatus_0", "7.7.7", 4));
    EXPECT_FALSE(addDevice("A"));
    EXPECT_TRUE(model.ModbusMasterDevices.empty());
    EXPECT_EQ(TagAt(model, "0.0.105.2"), nullptr);
}

TEST_F(ModbusOperationsTest, CommandsRegisterTheirTagsForTheirDevice)
{
    MODBUS_COMMAND_SETTINGS command;
    command.Name = "Poll";
    command.Resources = {{"0.1.1504", 0, 40001, 2, 2, 2}};
    addDevice("A", kEthernetPortKey, {command});
    // B gets A's commands, so Level links to both devices in the order they were added; a command
    // added at position 1 links its tag only to B, and position 2, where no device exists, is
    // refused.
    addDevice("B", kEthernetPortKey, model.ModbusMasterDevices[0].Commands);
    EXPECT_EQ(usesOf("0.1.1504"), Links({MakeIntPair(105, 0), MakeIntPair(105, 1)}));
    command.Resources = {{"0.2.1504", 0, 40001, 2, 2, 2}};
    ASSERT_TRUE(model.AddModbusMasterCommand(1, command));
    EXPECT_EQ(usesOf("0.2.1504"), Links({MakeIntPair(105, 1)}));
    EXPECT_FALSE(model.AddModbusMasterCommand(2, command));
    model.DeleteModbusMasterDevices({0, 1});
    EXPECT_TRUE(usesOf("0.1.1504").empty());
    EXPECT_TRUE(usesOf("0.2.1504").empty());
}

// Both devices use S_1-P_0. Moving A to S_1-P_1 marks that port and leaves P_0 marked while B
// still uses it; each port is freed only when its last device is deleted, and after B's deletion A
// is at position 0.
TEST_F(ModbusOperationsTest, DevicePortsStayMarkedWhileAnyDeviceUsesThem)
{
    addDevice("A", "S_1-P_0");
    addDevice("B", "S_1-P_0");
    EXPECT_EQ(portSetting(model, 1, 0).IsUsedByService, 1);
    MODBUS_EXTERNAL_DEVICE_SETTINGS moved = model.ModbusMasterDevices[0];
    moved.RTUPort = "S_1-P_1";
    model.ModifyModbusMasterDevice(0, moved);
    EXPECT_EQ(portSetting(model, 1, 0).IsUsedByService, 1) << "device B still uses it";
    EXPECT_EQ(portSetting(model, 1, 1).IsUsedByService, 1);
    model.DeleteModbusMasterDevices({1});
    EXPECT_EQ(portSetting(model, 1, 0).IsUsedByService, 0);
    model.DeleteModbusMasterDevices({0});
    EXPECT_EQ(portSetting(model, 1, 1).IsUsedByService, 0);
}

// Sets are numbered 0, 1, 2 and each links Level to 117 and its number; the item takes the set's
// name, not the name given to AppendChosenTags. After set 2 is deleted the next set gets 3, and
// Modify keeps the stored number 3 although the edited copy says 99, moving the use from Level to
// Flow.
TEST_F(ModbusOperationsTest, SlaveSetsKeepTheirIndexAndMarkTheirTags)
{
    MODBUS_SLAVE_TAG_SET set = setOf(4, 3, 0, 0);
    ModbusSlaveMap::AppendChosenTags(set, {tagOfCode("Level", "0.1.1504", 4)}, 0, 3, "ignored");
    for (const char* name : {"S0", "S1", "S2"}) {
        set.Name = name;
        model.AddModbusSlaveTagSet(set);
    }
    EXPECT_EQ(model.ModbusSlave.MulitTagSet[2].Items[0].Name, "S2");
    EXPECT_EQ(usesOf("0.1.1504"), Links({MakeIntPair(117, 0), MakeIntPair(117, 1), MakeIntPair(117, 2)}));
    model.DeleteModbusSlaveTagSets({2});
    set.Name = "S3";
    EXPECT_EQ(model.AddModbusSlaveTagSet(set), 3) << "the deleted set's number is not given again";
    model.DeleteModbusSlaveTagSets({0, 1});
    EXPECT_EQ(model.ModbusSlave.MulitTagSet.size(), 1);
    EXPECT_EQ(usesOf("0.1.1504"), Links({MakeIntPair(117, 3)}));
    MODBUS_SLAVE_TAG_SET changed = model.ModbusSlave.MulitTagSet[0];
    changed.Items[0].Tag = "0.2.1504";
    changed.Index = 99;
    ASSERT_TRUE(model.SetModbusSlaveTagSet(0, changed));
    EXPECT_EQ(model.ModbusSlave.MulitTagSet[0].Index, 3);
    EXPECT_TRUE(usesOf("0.1.1504").empty());
    EXPECT_EQ(usesOf("0.2.1504"), Links({MakeIntPair(117, 3)}));
}

// Two equal sets list Level and Head. An unedited Modify leaves every use in its place; changing
// item 1 to Flow leaves Level's order 0, 1 alone, takes only set 0 off Head and gives Flow set 0.
TEST_F(ModbusOperationsTest, ModifyingASlaveSetKeepsTheOrderOfATagsUses)
{
    model.AppendTag(tagOfCode("Head", "0.3.1504", 4));
    MODBUS_SLAVE_TAG_SET set = setOf(4, 3, 0, 0);
    ModbusSlaveMap::AppendChosenTags(set, {tagOfCode("Level", "0.1.1504", 4), tagOfCode("Head", "0.3.1504", 4)}, 0, 3,
                                     "ignored");
    model.AddModbusSlaveTagSet(set);
    model.AddModbusSlaveTagSet(set);
    const std::vector<TagServiceLink> bothSets = Links({MakeIntPair(117, 0), MakeIntPair(117, 1)});

    ASSERT_TRUE(model.SetModbusSlaveTagSet(0, model.ModbusSlave.MulitTagSet[0]));
    EXPECT_EQ(usesOf("0.1.1504"), bothSets) << "an unedited Modify";
    EXPECT_EQ(usesOf("0.3.1504"), bothSets);

    MODBUS_SLAVE_TAG_SET changed = model.ModbusSlave.MulitTagSet[0];
    changed.Items[1].Tag = "0.2.1504";
    ASSERT_TRUE(model.SetModbusSlaveTagSet(0, changed));
    EXPECT_EQ(usesOf("0.1.1504"), bothSets) << "the item not edited keeps its place";
    EXPECT_EQ(usesOf("0.3.1504"), Links({MakeIntPair(117, 1)}));
    EXPECT_EQ(usesOf("0.2.1504"), Links({MakeIntPair(117, 0)}));
}

TEST_F(ModbusOperationsTest, SlaveSerialPortMarkMovesWithItsKey)
{
    // Setting a key marks that port as used by the slave and turns EnSerial on; a new key frees
    // the old port's mark, and an empty key frees the current one and turns EnSerial off.
    model.SetModbusSlaveSerialPort("S_1-P_1");
    EXPECT_EQ(portSetting(model, 1, 1).IsUsedByService, 1);
    EXPECT_EQ(portSetting(model, 1, 1).UsedServiceType, SerialPortUser::ModbusSlave);
    EXPECT_EQ(model.ModbusSlave.EnSerial, 1);
    model.SetModbusSlaveSerialPort("S_0-P_0");
    EXPECT_EQ(portSetting(model, 1, 1).IsUsedByService, 0);
    EXPECT_EQ(portSetting(model, 0, 0).IsUsedByService, 1);
    model.SetModbusSlaveSerialPort(QString());
    EXPECT_EQ(portSetting(model, 0, 0).IsUsedByService, 0);
    EXPECT_EQ(model.ModbusSlave.EnSerial, 0);
    addDevice("A", "S_1-P_0");
    // Writes the key directly to a port the master device holds; clearing it must leave the mark
    // alone, because the mark belongs to the master.
    model.ModbusSlave.SerialPort = "S_1-P_0"; // a file naming a port the master holds
    model.SetModbusSlaveSerialPort(QString());
    EXPECT_EQ(portSetting(model, 1, 0).IsUsedByService, 1) << "the master's mark is not the slave's to free";
}

} // namespace
