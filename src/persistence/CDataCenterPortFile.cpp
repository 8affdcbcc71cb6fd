// The port groups of a slot's "Setting": "NetworkSetting", "SerialSetting" and "CanSetting".
#include "CDataCenter.h"

#include "DeviceConfigurationNames.h"
#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "FileNumbers.h"
#include "PortSettingNames.h"
#include "TextConversion.h"
#include "TextFormat.h"

#include <algorithm>
#include <limits>

using namespace DeviceFile;

namespace {

// Writes and reads the per-port settings of network, serial and CAN module slots. Each Save method
// adds one group under the slot's existing "Setting" child, writes any slot-wide values, then adds
// one numbered item per port. Each Load method hands the record's port list and ChannelCount to
// FillPlaces, with a lambda that fills one port from one item. Serial values go through one shared
// table of names and member pointers, so writing and reading keep the same order. CAN acceptance
// code and mask are written as hexadecimal text and read back in base 16.
constexpr qint32 kSingleInterfaceMode = 1; // Ethernet mode in which only the first interface is set
constexpr int kHexadecimal = 16;
constexpr char16_t kAcceptanceFormat[] = u"0x%X";

// Returns null when the slot element is null or has no "Setting" child, and each Save method then
// writes nothing. The group is added rather than looked up, so two calls for one slot give two
// groups.
IXMLElement* addSettingGroup(IXMLElement* slotElement, const QString& name)
{
    IXMLElement* setting = slotElement ? slotElement->FindChild(Name::Setting) : nullptr;
    return setting ? setting->AddChild(name) : nullptr;
}

// The serial values in written order.
struct SerialField {
    // A reference to a Name constant, so the table holds no copy of the text.
    const QString& name;
    // Member pointer that reaches one value of a port's SerialPortSettingBlock through `.*`.
    qint32 SerialPortSettingBlock::*field;
};

// A function-local static built on the first call; SaveSerialSetting and LoadSerialSetting both
// walk it, so the child order on write matches the order on read.
const std::array<SerialField, 8>& serialFields()
{
    static const std::array<SerialField, 8> fields{{
        {Name::SerialMode, &SerialPortSettingBlock::Mode},
        {Name::Baudrate, &SerialPortSettingBlock::Baudrate},
        {Name::Parity, &SerialPortSettingBlock::Parity},
        {Name::Databit, &SerialPortSettingBlock::Databit},
        {Name::Stopbit, &SerialPortSettingBlock::Stopbit},
        {Name::FlowControl, &SerialPortSettingBlock::FlowControl},
        {Name::IsUsedByService, &SerialPortSettingBlock::IsUsedByService},
        {Name::UsedServiceType, &SerialPortSettingBlock::UsedServiceType},
    }};
    return fields;
}

// An absent or empty value gives 0 without parsing; any other text goes to FileNumber::Unsigned in
// base 16, together with the location of the value.
quint32 readHexValue(IXMLElement* item, const QString& name)
{
    const QString text = TextOr(item, name, QString());
    return text.isEmpty() ? 0 : FileNumber::Unsigned(FileNumber::Where::Value(item, name), text, kHexadecimal);
}

} // namespace

void CDataCenter::SaveNetworkSetting(const LanModuleSlotRecord& record, IXMLElement* slotElement) const
{
    IXMLElement* group = addSettingGroup(slotElement, Name::NetworkSetting);
    if (!group)
        return;
    AddSigned(group, Name::DefaultGatewayInterface, record.DefaultGatewayInterface);
    AddSigned(group, Name::EthernetMode, record.EthernetMode);
    AddValue(group, Name::Dns0, record.DNS_0);
    AddValue(group, Name::Dns1, record.DNS_1);
    // In single-interface mode at most one item is written. For example, 3 interfaces with
    // EthernetMode 1 give 1 item, 0 interfaces give 0, and any other mode writes all 3.
    const size_t written = record.EthernetMode == kSingleInterfaceMode ? std::min<size_t>(1, record.Interfaces.size())
                                                                       : record.Interfaces.size();
    for (size_t k = 0; k < written; ++k) {
        const LanPortSettingBlock& port = record.Interfaces[k].Setting;
        IXMLElement* item = group->AddChild(ItemName(static_cast<int>(k)));
        AddValue(item, Name::IpAddress, port.IpAddress);
        AddSigned(item, Name::IPConfiguration, port.IPConfiguration);
        AddValue(item, Name::Netmask, port.Netmask);
        AddValue(item, Name::Gateway, port.Gateway);
    }
}

void CDataCenter::LoadNetworkSetting(LanModuleSlotRecord& record, IXMLElement* element)
{
    KeepSigned(element, Name::DefaultGatewayInterface, record.DefaultGatewayInterface);
    // EthernetMode must be read before `expected` is computed, because it decides how many items
    // the file should hold.
    KeepSigned(element, Name::EthernetMode, record.EthernetMode);
    KeepText(element, Name::Dns0, record.DNS_0);
    KeepText(element, Name::Dns1, record.DNS_1);
    // In the mode with one interface only the first is written: the others are not missed.
    const size_t expected = record.EthernetMode == kSingleInterfaceMode ? 1 : std::numeric_limits<size_t>::max();
    // The lambda fills one LANPort from one item, reading the values in the same order that
    // SaveNetworkSetting writes them.
    FillPlaces(
        element, record.Interfaces, record.ChannelCount,
        [](LANPort& port, IXMLElement* item) {
            KeepText(item, Name::IpAddress, port.Setting.IpAddress);
            // The check runs after KeepText, so an item without an address checks the address the
            // port already had.
            FileNumber::CheckAddress(FileNumber::Where::Value(item, Name::IpAddress), port.Setting.IpAddress);
            KeepSigned(item, Name::IPConfiguration, port.Setting.IPConfiguration);
            KeepText(item, Name::Netmask, port.Setting.Netmask);
            KeepText(item, Name::Gateway, port.Setting.Gateway);
        },
        ListItems::Holds::ItemsAndValues, expected);
}

void CDataCenter::SaveSerialSetting(const PortModuleSlotRecord& record, IXMLElement* slotElement) const
{
    IXMLElement* group = addSettingGroup(slotElement, Name::SerialSetting);
    if (!group)
        return;
    // Each port gets one item, holding all eight signed values in table order.
    for (size_t k = 0; k < record.Ports.size(); ++k) {
        IXMLElement* item = group->AddChild(ItemName(static_cast<int>(k)));
        for (const SerialField& field : serialFields())
            AddSigned(item, field.name, record.Ports[k].Setting.*field.field);
    }
}

void CDataCenter::LoadSerialSetting(PortModuleSlotRecord& record, IXMLElement* element)
{
    // Reads the same table, so each item must hold the serial names that SaveSerialSetting wrote.
    FillPlaces(element, record.Ports, record.ChannelCount, [](SerialPort& port, IXMLElement* item) {
        for (const SerialField& field : serialFields())
            KeepSigned(item, field.name, port.Setting.*field.field);
    });
}

void CDataCenter::SaveCanSetting(const CanModuleSlotRecord& record, IXMLElement* slotElement) const
{
    IXMLElement* group = addSettingGroup(slotElement, Name::CanSetting);
    if (!group)
        return;
    for (size_t k = 0; k < record.Ports.size(); ++k) {
        const CanPortSettingBlock& port = record.Ports[k].Setting;
        IXMLElement* item = group->AddChild(ItemName(static_cast<int>(k)));
        // The index is cast to qint32 for AddSigned, while the baud rate on the next line is
        // written unsigned.
        AddSigned(item, Name::BaudrateIndex, static_cast<qint32>(port.BaudrateIndex));
        AddUnsigned(item, Name::Baudrate, port.Baudrate);
        // With the format 0x%X, an acceptance code of 255 is written as 0xFF, which readHexValue
        // reads back in base 16.
        AddValue(item, Name::AccCode, FormatText(kAcceptanceFormat, {port.AccCode}));
        AddValue(item, Name::AccMask, FormatText(kAcceptanceFormat, {port.AccMask}));
    }
}

void CDataCenter::LoadCanSetting(CanModuleSlotRecord& record, IXMLElement* element)
{
    FillPlaces(element, record.Ports, record.ChannelCount, [](CANPort& port, IXMLElement* item) {
        // An item without its baud rate index keeps the index it had.
        KeepSigned(item, Name::BaudrateIndex, port.Setting.BaudrateIndex);
        // Unlike the index, a missing baud rate does not keep its old value: it becomes 0.
        port.Setting.Baudrate = SignedAsUnsignedOr(item, Name::Baudrate, 0);
        // An absent or empty acceptance code or mask becomes 0.
        port.Setting.AccCode = readHexValue(item, Name::AccCode);
        port.Setting.AccMask = readHexValue(item, Name::AccMask);
    });
}
