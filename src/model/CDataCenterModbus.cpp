// The Modbus services as their pages change them: devices with their automatic tags, commands
// and serial ports of the master; tag sets and the serial port of the slave.
#include "CDataCenter.h"

#include "EntryIndex.h"
#include "SerialPortOffer.h"
#include "SlotKeyedLookup.h"
#include "TagEngineSupport.h"
#include "TypeIds.h"

#include <algorithm>

namespace {

using TagEngine::ItemAt;

// Values passed as `used` when a serial port is marked free or used for a service.
constexpr int kPortFree = 0;
constexpr int kPortUsed = 1;
// Positions of the status and error tags among a master device's TagDefinitions, so a device needs
// at least two definitions.
constexpr qsizetype kStatusDefinition = 0;
constexpr qsizetype kErrorDefinition = 1;

// Collects each item's Tag address in item order, keeping duplicates.
std::vector<QString> slaveSetAddresses(const MODBUS_SLAVE_TAG_SET& set)
{
    std::vector<QString> addresses;
    for (const MODBUS_SLAVE_TAG_ITEM& item : set.Items)
        addresses.push_back(item.Tag);
    return addresses;
}

// Overwrites every item's Name with the set's, so renaming a set renames all of its items.
void nameItemsAfterSet(MODBUS_SLAVE_TAG_SET& set)
{
    for (MODBUS_SLAVE_TAG_ITEM& item : set.Items)
        item.Name = set.Name;
}

} // namespace

// ---- serial ports ----

bool CDataCenter::IsSerialPortMarkedBy(const QString& key, int serviceType) const
{
    // Returns false when the key does not parse, the slot has no serial record, or the port index
    // is outside that record's ports. It returns true only when the port is marked used by exactly
    // this service type.
    const std::optional<SerialPortChoice> port = ParseSerialPortKey(key);
    const PortModuleSlotRecord* record = port ? FindRecordBySlot(SerialSettings, port->Slot) : nullptr;
    const SerialPort* entry = record ? EntryAt(record->Ports, port->Port) : nullptr;
    return entry && entry->Setting.IsUsedByService != 0 && entry->Setting.UsedServiceType == serviceType;
}

// A key that does not parse is ignored without any change.
void CDataCenter::MarkSerialPortKey(const QString& key, int used, int serviceType)
{
    if (const std::optional<SerialPortChoice> port = ParseSerialPortKey(key))
        SetSerialPortServiceUse(port->Slot, port->Port, used, serviceType);
}

// Marks the port of every remaining master device as used. It is called after ports were freed, so
// a port shared by several devices ends up marked again.
void CDataCenter::MarkModbusMasterPorts()
{
    for (const MODBUS_EXTERNAL_DEVICE_SETTINGS& device : ModbusMasterDevices)
        MarkSerialPortKey(device.RTUPort, kPortUsed, SerialPortUser::ModbusMaster);
}

// ---- Modbus master ----

void CDataCenter::SetModbusMasterDevice(int row, MODBUS_EXTERNAL_DEVICE_SETTINGS device)
{
    // The model is marked modified even when the row is out of range and nothing is stored.
    MarkModified();
    if (MODBUS_EXTERNAL_DEVICE_SETTINGS* stored = ItemAt(ModbusMasterDevices, row))
        *stored = std::move(device);
}

// Returns 0 for an unknown device without linking anything. Otherwise each resource's ResID is
// linked to the owning device's Index before the command is appended, and the call returns 1.
int CDataCenter::AddModbusMasterCommand(int device, MODBUS_COMMAND_SETTINGS command)
{
    MarkModified();
    MODBUS_EXTERNAL_DEVICE_SETTINGS* owner = ItemAt(ModbusMasterDevices, device);
    if (!owner)
        return 0;
    const TagServiceLink use = MakeIntPair(ServiceId::ModbusMaster, owner->Index);
    for (const MODBUS_COMMAND_RESOURCE& resource : command.Resources)
        AddTagServiceUse(resource.ResID, use);
    owner->Commands.append(std::move(command));
    return 1;
}

int CDataCenter::CreateModbusMasterDevice(MODBUS_EXTERNAL_DEVICE_SETTINGS device, std::vector<TagChange>& created)
{
    created.clear();
    // The device gets a fresh index, and its definitions are emptied so that registration fills
    // them with the tags it creates.
    device.Index = NextModbusMasterDeviceId();
    device.TagDefinitions.clear();
    AddModbusMasterDevice(std::move(device));
    MODBUS_EXTERNAL_DEVICE_SETTINGS& added = ModbusMasterDevices.back();
    if (!RegisterServiceItemTags(ServiceId::ModbusMaster, added.Index, added.TagDefinitions, created) ||
        added.TagDefinitions.size() <= kErrorDefinition) {
        ModbusMasterDevices.pop_back();
        return 0;
    }
    added.StatusTag = added.TagDefinitions[kStatusDefinition].ResourceText;
    added.ErrorTag = added.TagDefinitions[kErrorDefinition].ResourceText;
    const TagServiceLink use = MakeIntPair(ServiceId::ModbusMaster, added.Index);
    for (const MODBUS_COMMAND_SETTINGS& command : added.Commands) {
        for (const MODBUS_COMMAND_RESOURCE& resource : command.Resources)
            AddTagServiceUse(resource.ResID, use);
    }
    MarkSerialPortKey(added.RTUPort, kPortUsed, SerialPortUser::ModbusMaster);
    return 1;
}

int CDataCenter::ModifyModbusMasterDevice(int row, MODBUS_EXTERNAL_DEVICE_SETTINGS device)
{
    const MODBUS_EXTERNAL_DEVICE_SETTINGS* stored = ItemAt(ModbusMasterDevices, row);
    if (!stored)
        return 0;
    // The old port is freed before the new settings replace it, since the new device may name a
    // different port.
    MarkSerialPortKey(stored->RTUPort, kPortFree, SerialPortUser::ModbusMaster);
    SetModbusMasterDevice(row, std::move(device));
    // A port another device still uses stays marked.
    MarkModbusMasterPorts();
    return 1;
}

// Rows are sorted and made unique, so each removal shifts later rows down by `deleted`. For rows
// {1,3}, row 1 goes first, and the device that was at 3 is then found at 2. The status and error
// tags are collected before each device is deleted and are returned as name and address pairs.
std::vector<CDataCenter::TagChange> CDataCenter::DeleteModbusMasterDevices(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<TagChange> removed;
    int deleted = 0;
    for (int row : rows) {
        const MODBUS_EXTERNAL_DEVICE_SETTINGS* device = ItemAt(ModbusMasterDevices, row - deleted);
        if (row < 0 || !device)
            continue;
        MarkSerialPortKey(device->RTUPort, kPortFree, SerialPortUser::ModbusMaster);
        for (const QString& address : {device->StatusTag, device->ErrorTag}) {
            if (const TagRecord* tag = Tags.FirstAt(address))
                removed.push_back({tag->TagName, address});
        }
        DeleteModbusMasterDevice(static_cast<quint32>(row - deleted));
        ++deleted;
    }
    // Ports freed above that another remaining device still names are marked used again.
    MarkModbusMasterPorts();
    return removed;
}

// ---- Modbus slave ----

int CDataCenter::AddModbusSlaveTagSet(MODBUS_SLAVE_TAG_SET set)
{
    MarkModified();
    // Takes the larger of the next index after the current sets and the stored counter, then
    // advances the counter. Deleting sets never lowers the counter, so an index it has passed is
    // not handed out again.
    set.Index = std::max(NextEntryIndex(ModbusSlave.MulitTagSet), NextModbusSlaveSetIndex);
    NextModbusSlaveSetIndex = EntryIndexAfter(set.Index);
    nameItemsAfterSet(set);
    const TagServiceLink use = MakeIntPair(ServiceId::ModbusSlave, set.Index);
    for (const QString& address : slaveSetAddresses(set))
        AddTagServiceUse(address, use);
    // The service links are made before the set is appended.
    ModbusSlave.MulitTagSet.append(set);
    return set.Index;
}

int CDataCenter::SetModbusSlaveTagSet(int row, MODBUS_SLAVE_TAG_SET set)
{
    MarkModified();
    MODBUS_SLAVE_TAG_SET* stored = ItemAt(ModbusSlave.MulitTagSet, row);
    if (!stored)
        return 0;
    // The stored index is kept so that the service links stay keyed to the same set.
    set.Index = stored->Index;
    nameItemsAfterSet(set);
    // The old addresses are read from the stored set before it is overwritten below, so links move
    // from the old items to the new ones.
    ReplaceServiceItemUses(slaveSetAddresses(*stored), slaveSetAddresses(set),
                           MakeIntPair(ServiceId::ModbusSlave, set.Index));
    *stored = std::move(set);
    return 1;
}

void CDataCenter::DeleteModbusSlaveTagSets(std::vector<int> rows)
{
    MarkModified();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int deleted = 0;
    for (int row : rows) {
        // The same row shifting applies as for master devices, and negative rows are skipped.
        const MODBUS_SLAVE_TAG_SET* set = row >= 0 ? ItemAt(ModbusSlave.MulitTagSet, row - deleted) : nullptr;
        if (!set)
            continue;
        // Links are released before removeAt, because `set` points into the list and no longer
        // holds the set afterwards.
        ReleaseTagsOfServiceItem(slaveSetAddresses(*set), MakeIntPair(ServiceId::ModbusSlave, set->Index));
        ModbusSlave.MulitTagSet.removeAt(row - deleted);
        ++deleted;
    }
}

void CDataCenter::SetModbusSlaveSerialPort(const QString& key)
{
    MarkModified();
    // Re-choosing the current key returns early, so the port is not freed and marked again.
    if (key == ModbusSlave.SerialPort)
        return;
    // Only a mark the slave itself made is taken back.
    if (IsSerialPortMarkedBy(ModbusSlave.SerialPort, SerialPortUser::ModbusSlave))
        MarkSerialPortKey(ModbusSlave.SerialPort, kPortFree, SerialPortUser::ModbusSlave);
    MarkSerialPortKey(key, kPortUsed, SerialPortUser::ModbusSlave);
    ModbusSlave.SerialPort = key;
    // Serial is enabled only for a key that parses. An unparsable key disables serial, and marking
    // it above does nothing.
    ModbusSlave.EnSerial = ParseSerialPortKey(key) ? 1 : 0;
}
