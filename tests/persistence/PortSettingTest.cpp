// The port groups of a slot: network interfaces, serial ports and CAN ports.
#include "CDataCenter.h"
#include "ProjectFileFixture.h"

namespace {

// Fixture over the shared project-file fixture; each save test gets its slot from NewSlot, so the
// savers always find a Setting child to write into.
class PortSettingTest : public ProjectFileTest {
protected:
    // Gives a fresh root named Slot_0 with an empty Setting child. The last test shows that a slot
    // without Setting gets nothing from any saver, so every save test starts from this shape.
    IXMLElement* NewSlot()
    {
        IXMLElement* slot = NewDocument(QStringLiteral("Slot_0"));
        slot->AddChild(QStringLiteral("Setting"));
        return slot;
    }
};

// Builds a LAN record whose ChannelCount and interface list both have the given size. Interface i
// gets the address 127.0.0.(i+1), so lanRecord(3) gives .1, .2 and .3; later checks use these
// addresses to tell a kept value from a loaded one.
LanModuleSlotRecord lanRecord(int interfaces)
{
    LanModuleSlotRecord record;
    record.ChannelCount = interfaces;
    record.Interfaces = MakeLANPorts(static_cast<quint32>(interfaces));
    for (int i = 0; i < interfaces; ++i)
        record.Interfaces[static_cast<size_t>(i)].Setting.IpAddress = QStringLiteral("127.0.0.%1").arg(i + 1);
    return record;
}

TEST_F(PortSettingTest, NetworkSettingLayoutAndSingleInterfaceMode)
{
    // DNS_1 is left unset, yet the save must still write both DNS items, the second one empty. It
    // also writes one Set_N per interface in index order, each with its four fields in a fixed
    // order.
    LanModuleSlotRecord record = lanRecord(3);
    record.DNS_0 = QStringLiteral("127.0.0.53");
    IXMLElement* slot = NewSlot();
    CDataCenter model;
    model.SaveNetworkSetting(record, slot);
    EXPECT_EQ(ChildNames(At(slot, "Setting/NetworkSetting")),
              (QStringList{"DefaultGatewayInterface", "EthernetMode", "DNS_0", "DNS_1", "Set_0", "Set_1", "Set_2"}));
    EXPECT_EQ(ChildNames(At(slot, "Setting/NetworkSetting/Set_0")),
              (QStringList{"IpAddress", "IPConfiguration", "Netmask", "Gateway"}));
    EXPECT_EQ(ResultAt(slot, "Setting/NetworkSetting/DNS_1"), "");
    EXPECT_EQ(ResultAt(slot, "Setting/NetworkSetting/Set_2/IpAddress"), "127.0.0.3");

    // With EthernetMode 1 only Set_0 is written, as the expected child list shows. Reading that
    // file back then tests that the loader fills only the interfaces the file names.
    record.EthernetMode = 1;
    record.Interfaces[0].Setting.IpAddress = QStringLiteral("127.0.0.9");
    IXMLElement* single = NewSlot();
    model.SaveNetworkSetting(record, single);
    EXPECT_EQ(ChildNames(At(single, "Setting/NetworkSetting")),
              (QStringList{"DefaultGatewayInterface", "EthernetMode", "DNS_0", "DNS_1", "Set_0"}));
    // Starts from fresh addresses and a DNS_1 of "kept". The saved file holds an empty DNS_1 item,
    // so the loader overwrites it with empty, while interfaces 1 and 2, absent from the file, keep
    // .2 and .3.
    LanModuleSlotRecord reread = lanRecord(3);
    reread.DNS_1 = QStringLiteral("kept");
    CDataCenter::LoadNetworkSetting(reread, At(single, "Setting/NetworkSetting"));
    EXPECT_EQ(reread.EthernetMode, 1);
    EXPECT_EQ(reread.DNS_1, ""); // present and empty
    EXPECT_EQ(reread.Interfaces[0].Setting.IpAddress, "127.0.0.9");
    EXPECT_EQ(reread.Interfaces[1].Setting.IpAddress, "127.0.0.2");
    EXPECT_EQ(reread.Interfaces[2].Setting.IpAddress, "127.0.0.3");
}

TEST_F(PortSettingTest, NetworkReaderKeepsMissingValuesAndIgnoresSurplusAndForeignItems)
{
    LanModuleSlotRecord record = lanRecord(2);
    // These values act as markers. The file has no DefaultGatewayInterface or DNS_0 item, so 3 and
    // "kept" must survive the load.
    record.DefaultGatewayInterface = 3;
    record.DNS_0 = QStringLiteral("kept");
    // The file mixes cases. Set_0 carries only Netmask, so its IpAddress stays. "Named" does not
    // have the Set_N form. Set_2 and Set_3 point past the two interfaces and must neither grow the
    // list nor make the load fail.
    CDataCenter::LoadNetworkSetting(record, LoadXml(R"(<NetworkSetting><EthernetMode Result="2"/>
        <Set_0><Netmask Result="255.0.0.0"/></Set_0><Named><IpAddress Result="127.1.1.1"/></Named>
        <Set_2><IpAddress Result="127.2.2.2"/></Set_2><Set_3/></NetworkSetting>)"));
    EXPECT_EQ(record.DefaultGatewayInterface, 3);
    EXPECT_EQ(record.EthernetMode, 2);
    EXPECT_EQ(record.DNS_0, "kept");
    ASSERT_EQ(record.Interfaces.size(), 2u);
    EXPECT_EQ(record.Interfaces[0].Setting.IpAddress, "127.0.0.1");
    EXPECT_EQ(record.Interfaces[0].Setting.Netmask, "255.0.0.0");
    EXPECT_EQ(record.Interfaces[1].Setting.IpAddress, "127.0.0.2"); // "Named" is none, "Set_2" no place

    // With a single interface, Set_1 is already the first index past the end.
    LanModuleSlotRecord noItems = lanRecord(1);
    CDataCenter::LoadNetworkSetting(noItems, LoadXml("<NetworkSetting><Set_1><IpAddress Result=\"x\"/></Set_1>"
                                                     "</NetworkSetting>"));
    EXPECT_EQ(noItems.Interfaces[0].Setting.IpAddress, "127.0.0.1"); // "Set_1" names no place of one
}

TEST_F(PortSettingTest, SerialPortsByPosition)
{
    PortModuleSlotRecord record;
    record.ChannelCount = 2;
    record.Ports = MakeSerialPorts(2);
    // Parity is set before loading. Set_1 in the file carries only Baudrate, so this 2 must
    // remain.
    record.Ports[1].Setting.Parity = 2;
    // Items match ports by their Set_N position. Set_0 sets Mode and UsedServiceType. The "Port"
    // item is passed over even though it holds a Mode, and Set_2 has no port to go to.
    CDataCenter::LoadSerialSetting(record, LoadXml(R"(<SerialSetting>
        <Set_0><Mode Result="3"/><UsedServiceType Result="105"/></Set_0><Port><Mode Result="8"/></Port>
        <Set_1><Baudrate Result="11"/></Set_1><Set_2><Mode Result="9"/></Set_2></SerialSetting>)"));
    EXPECT_EQ(record.Ports[0].Setting.Mode, 3);
    EXPECT_EQ(record.Ports[0].Setting.UsedServiceType, 105);
    EXPECT_EQ(record.Ports[0].Setting.Baudrate, 6); // kept
    EXPECT_EQ(record.Ports[1].Setting.Baudrate, 11);
    EXPECT_EQ(record.Ports[1].Setting.Parity, 2);
    EXPECT_EQ(record.Ports.size(), 2u);

    // The save writes all eight fields of each port in a fixed order, including those the loaded
    // file never set.
    IXMLElement* slot = NewSlot();
    CDataCenter model;
    model.SaveSerialSetting(record, slot);
    EXPECT_EQ(ChildNames(At(slot, "Setting/SerialSetting/Set_0")),
              (QStringList{"Mode", "Baudrate", "Parity", "Databit", "Stopbit", "FlowControl", "IsUsedByService",
                           "UsedServiceType"}));
}

TEST_F(PortSettingTest, CanAcceptanceValuesAreHexadecimal)
{
    CanModuleSlotRecord record;
    record.ChannelCount = 1;
    record.Ports = MakeCANPorts(1);
    // Judging by the written-form case below, the block's fields run: baud rate, acceptance code,
    // acceptance mask, baud rate index.
    record.Ports[0].Setting = {500000, 255, 0, 3};
    IXMLElement* slot = NewSlot();
    CDataCenter model;
    model.SaveCanSetting(record, slot);
    EXPECT_EQ(ChildNames(At(slot, "Setting/CanSetting/Set_0")),
              (QStringList{"BaudrateIndex", "Baudrate", "AccCode", "AccMask"}));
    // 255 is written as upper-case hexadecimal with a 0x prefix; zero becomes "0x0" with no
    // padding.
    EXPECT_EQ(ResultAt(slot, "Setting/CanSetting/Set_0/AccCode"), "0xFF");
    EXPECT_EQ(ResultAt(slot, "Setting/CanSetting/Set_0/AccMask"), "0x0");

    // Each case starts from {1, 2, 3, 7}. The expectations show that Baudrate, AccCode and AccMask
    // drop to 0 when they are absent or empty, while a missing BaudrateIndex keeps its 7. For
    // example, the "ff" case gives {0, 255, 0, 1}.
    const struct {
        const char* label;
        const char* item;
        CanPortSettingBlock expected;
    } cases[] = {
        {"written form",
         "<BaudrateIndex Result=\"3\"/><Baudrate Result=\"500000\"/><AccCode Result=\"0xFF\"/>"
         "<AccMask Result=\"0x0\"/>",
         {500000, 255, 0, 3}},
        {"hex without prefix",
         "<BaudrateIndex Result=\"1\"/><AccCode Result=\"ff\"/><AccMask Result=\"\"/>",
         {0, 255, 0, 1}},
        {"no baud rate index: kept", "<Baudrate Result=\"10000\"/>", {10000, 0, 0, 7}},
    };
    for (const auto& c : cases) {
        CanModuleSlotRecord reread;
        reread.ChannelCount = 1;
        reread.Ports = MakeCANPorts(1);
        reread.Ports[0].Setting = {1, 2, 3, 7};
        // Each case's item becomes Set_0 and is followed by a Set_1 that this one-port record has
        // no place for.
        CDataCenter::LoadCanSetting(reread, LoadXml(QByteArray("<CanSetting><Set_0>") + c.item +
                                                    "</Set_0>"
                                                    "<Set_1><BaudrateIndex Result=\"9\"/></Set_1></CanSetting>"));
        EXPECT_EQ(reread.Ports[0].Setting, c.expected) << c.label;
        EXPECT_EQ(reread.Ports.size(), 1u) << c.label; // the second item has no port
    }
}

TEST_F(PortSettingTest, SlotWithoutSettingGetsNoPortGroup)
{
    // Unlike NewSlot, this root has no Setting child. All three savers run, the serial and CAN
    // ones with empty records, and none may create Setting or any other child.
    IXMLElement* bare = NewDocument(QStringLiteral("Slot_0"));
    CDataCenter model;
    model.SaveNetworkSetting(lanRecord(1), bare);
    model.SaveSerialSetting(PortModuleSlotRecord{}, bare);
    model.SaveCanSetting(CanModuleSlotRecord{}, bare);
    EXPECT_EQ(ChildNames(bare), QStringList{});
}

} // namespace
