// The "DeviceConfiguration" group of "Product": one "Slot_%d" per slot that holds a module, with
// the module's settings under "Setting" and its resources under "Resource"; slot 0 also carries
// the controller-wide settings. Reading dispatches each "Setting" child by name.
#include "CDataCenter.h"

#include "ChannelElementNames.h"
#include "DeviceConfigurationNames.h"
#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "DigitalValueIO.h"
#include "FileNumbers.h"
#include "InternalRegisterNames.h"
#include "ResultCodes.h"
#include "SlotElements.h"
#include "SlotKeyedLookup.h"
#include "TextConversion.h"
#include "TypeIds.h"
#include "XMLAttributeReader.h"

#include <algorithm>

using namespace DeviceFile;

namespace {

// Writes and reads the device configuration of the model. On save, each slot with channel groups
// becomes a numbered slot element holding its index, name and APID, and each channel group type id
// goes to the writer for that slot's module. On load, a slot's number comes from its Result
// attribute, and each child of its Setting is matched by name against a fixed table that picks the
// member reader. Records are found per slot through FindRecordBySlot, so a type with no record at
// the slot writes or reads nothing. Slot 0 also carries the internal register quantities, system
// registers and the controller-wide service settings.
constexpr int kCpuSlot = 0;

// Builds the name of the element that holds a register kind's count: the kind's name followed by
// Name::RegisterQuantitySuffix. Save and load both call this, so the name cannot differ between
// them.
QString quantityName(const QString& kind)
{
    return kind + Name::RegisterQuantitySuffix;
}

// The list of the written register type of kind i (1510 + i).
int writtenTypeCode(size_t kind)
{
    // Example: kind 0 gives KindCount + 1 and kind 2 gives KindCount + 3. Save uses the code to
    // ask the model for a count, and load uses the same code to pick the list to resize, so both
    // depend on this one formula.
    return DataTypeCode::KindCount + 1 + static_cast<int>(kind);
}

// Every slot but the CPU's gets a "Resource" of its own before each module writer that lists
// resources; the writers fill the first "Resource" of the slot.
void addModuleResource(IXMLElement* slotElement, int slot)
{
    // The CPU slot already gets its Resource when SaveDeviceConfiguration creates the slot
    // element, so adding one here would give it a second.
    if (slot != kCpuSlot)
        slotElement->AddChild(Name::Resource);
}

// Writes a module only when the slot has a record of this type. With no record, neither the
// Resource nor any setting is added. The record is handed to save by reference.
template <class Record, class Save>
void saveModule(std::vector<Record>& records, int slot, IXMLElement* slotElement, bool listsResources, Save save)
{
    Record* record = FindRecordBySlot(records, slot);
    if (!record)
        return;
    if (listsResources)
        addModuleResource(slotElement, slot);
    save(*record);
}

// Runs read on the slot's record if there is one; otherwise the element is ignored. It returns 0
// whether or not anything was read, and every per-slot loader below passes that value on.
template <class Record, class Read>
int loadForSlot(std::vector<Record>& records, int slot, Read read)
{
    if (Record* record = FindRecordBySlot(records, slot))
        read(*record);
    return 0;
}

// Tells LoadDeviceSetting how to handle a matched element. ElementAndSlot calls the member reader
// with the element and the slot, InternalRegister and Hart go to their own loaders, and Skip reads
// nothing.
enum class Dispatch { ElementAndSlot, InternalRegister, Skip, Hart };
using SlotReader = int (CDataCenter::*)(IXMLElement*, int);
// name refers to one of the static Name constants and holds no copy. reader is null for every kind
// except ElementAndSlot.
struct SettingReader {
    const QString& name;
    Dispatch kind;
    SlotReader reader;
};

// Compared in this order, ignoring case; the first match reads the element.
const std::array<SettingReader, 24>& settingReaders()
{
    // Built once, on the first call. Because the match is full equality, the order only matters
    // between names that are equal ignoring case. The 24 in the type must equal the number of
    // entries, since the reference member allows no default entries.
    static const std::array<SettingReader, 24> readers{{
        {Name::SerialSetting, Dispatch::ElementAndSlot, &CDataCenter::LoadSerialSettingForSlot},
        {Name::CanSetting, Dispatch::ElementAndSlot, &CDataCenter::LoadCanSettingForSlot},
        {Name::PortTrunk, Dispatch::ElementAndSlot, &CDataCenter::LoadPortTrunkForSlot},
        {Name::Switch, Dispatch::ElementAndSlot, &CDataCenter::LoadSwitchForSlot},
        {Name::NetworkSetting, Dispatch::ElementAndSlot, &CDataCenter::LoadNetworkSettingForSlot},
        {Name::InternalRegister, Dispatch::InternalRegister, nullptr},
        {Name::SystemRegister, Dispatch::Skip, nullptr},
        {Name::DI, Dispatch::ElementAndSlot, &CDataCenter::LoadDISettingForSlot},
        {Name::DO, Dispatch::ElementAndSlot, &CDataCenter::LoadDOSettingForSlot},
        {Name::Relay, Dispatch::ElementAndSlot, &CDataCenter::LoadRelaySettingForSlot},
        {Name::DIO, Dispatch::ElementAndSlot, &CDataCenter::LoadDIOSettingForSlot},
        {Name::HARTAI, Dispatch::Hart, nullptr},
        {Name::AI, Dispatch::ElementAndSlot, &CDataCenter::LoadAISettingForSlot},
        {Name::HighSpeedAI, Dispatch::ElementAndSlot, &CDataCenter::LoadHighSpeedAISettingForSlot},
        {Name::AO, Dispatch::ElementAndSlot, &CDataCenter::LoadAOSettingForSlot},
        {Name::TC, Dispatch::ElementAndSlot, &CDataCenter::LoadTCSettingForSlot},
        {Name::RTD, Dispatch::ElementAndSlot, &CDataCenter::LoadRTDSettingForSlot},
        {Name::CellularSetting, Dispatch::ElementAndSlot, &CDataCenter::LoadCellularSettingForSlot},
        {Name::TimeSetting, Dispatch::ElementAndSlot, &CDataCenter::ReadTimeSettingElement},
        {Name::FtpAccount, Dispatch::ElementAndSlot, &CDataCenter::ReadFtpAccountElement},
        {Name::FtpServer, Dispatch::ElementAndSlot, &CDataCenter::ReadFtpServerElement},
        {Name::ToggleSwitchControl, Dispatch::ElementAndSlot, &CDataCenter::ReadToggleSwitchElement},
        {Name::RotarySwitchControl, Dispatch::ElementAndSlot, &CDataCenter::ReadRotarySwitchElement},
        {Name::SystemLog, Dispatch::ElementAndSlot, &CDataCenter::ReadSystemLogElement},
    }};
    return readers;
}

// A linear search over the table. It returns a pointer into the static array, which stays valid
// for the program's life, or null for a name the table does not hold.
const SettingReader* findSettingReader(const QString& elementName)
{
    for (const SettingReader& reader : settingReaders()) {
        if (elementName.compare(reader.name, Qt::CaseInsensitive) == 0)
            return &reader;
    }
    return nullptr;
}

// No more registers than the file holds for the kind, so a count in the file cannot make the
// model grow beyond the file's own size.
size_t registerCount(IXMLElement* internalRegister, size_t kind, int quantity)
{
    // Example: a quantity of 10 with 3 items gives 3, a quantity of -2 gives 0, and a quantity of
    // 2 with 5 items gives 2.
    const size_t present = ItemsOf(internalRegister->FindChild(Name::RegisterKinds[kind])).size();
    return std::min(static_cast<size_t>(std::max(quantity, 0)), present);
}

void addInternalRegisterGroups(const CDataCenter& model, IXMLElement* slotElement)
{
    // SaveDeviceConfiguration adds Setting before the first channel group is written, so FindChild
    // finds it here.
    IXMLElement* setting = slotElement->FindChild(Name::Setting);
    IXMLElement* resource = slotElement->FindChild(Name::Resource);
    // A slot other than the CPU's may not have a Resource yet if no module writer has added one,
    // so one is made here.
    if (!resource)
        resource = slotElement->AddChild(Name::Resource);
    IXMLElement* quantities = setting->AddChild(Name::InternalRegister);
    // Writes one count per register kind under Setting, for all kinds, not only the kinds the slot
    // lists.
    for (size_t kind = 0; kind < Name::RegisterKinds.size(); ++kind)
        AddSigned(quantities, quantityName(Name::RegisterKinds[kind]),
                  model.GetInternalTagCount(writtenTypeCode(kind)));
    resource->AddChild(Name::InternalRegister);
}

// The I/O modules: each lists its channels' resources.
bool saveChannelModule(CDataCenter& model, int typeId, int slot, IXMLElement* slotElement)
{
    constexpr bool kListsResources = true;
    // Returns true for each listed I/O type even when the slot has no record, so saveChannelGroup
    // does not try the other writers. Only an unlisted type gives false.
    auto save = [&](auto& records, auto write) {
        saveModule(records, slot, slotElement, kListsResources, [&](auto& record) { write(record); });
        return true;
    };
    switch (typeId) {
    case ChannelType::DigitalInput:
        return save(model.DISettings, [&](auto& record) { record.SaveDiChannels(slotElement); });
    case ChannelType::DigitalInputOutput:
        return save(model.DIOSettings, [&](auto& record) { record.SaveDioChannels(slotElement); });
    case ChannelType::DigitalOutput:
        return save(model.DOSettings, [&](auto& record) { record.SaveDoChannels(slotElement); });
    case ChannelType::Relay:
        return save(model.RelaySettings, [&](auto& record) { record.SaveRelayChannels(slotElement); });
    case ChannelType::AnalogInput:
        return save(model.AISettings, [&](auto& record) { record.SaveAiChannels(slotElement); });
    case ChannelType::HartAnalogInput:
        return save(model.HARTAISettings, [&](auto& record) { record.SaveHartAiChannels(slotElement); });
    case ChannelType::HighSpeedAnalogInput:
        return save(model.HighSpeedAISettings, [&](auto& record) { record.SaveHighSpeedAiChannels(slotElement); });
    case ChannelType::AnalogOutput:
        return save(model.AOSettings, [&](auto& record) { record.SaveAoChannels(slotElement); });
    case ChannelType::Thermocouple:
        return save(model.TCSettings, [&](auto& record) { record.SaveTcChannels(slotElement); });
    case ChannelType::Rtd:
        return save(model.RTDSettings, [&](auto& record) { record.SaveRtdChannels(slotElement); });
    default:
        return false;
    }
}

void savePowerResources(CDataCenter& model, int slot, IXMLElement* slotElement)
{
    // Power resources are written only when Series4100Flag is set; otherwise a ResourceGroup entry
    // writes nothing.
    if (!model.Series4100Flag)
        return;
    // Writes every group record at this slot, each after a Resource of its own on a slot other
    // than the CPU's.
    for (const ResourceGroupRecord& power : model.ResourceGroups) {
        if (power.SlotIndex != slot)
            continue;
        addModuleResource(slotElement, slot);
        model.SavePowerResource(power, slotElement);
    }
}

// Ports, the cellular modem, port trunk and switch, system registers and power.
void saveCommunicationOrResourceGroup(CDataCenter& model, int typeId, int slot, IXMLElement* slotElement)
{
    constexpr bool kListsResources = true;
    constexpr bool kSettingOnly = false;
    // Serial, LAN, CAN, port trunk and switch write settings only, so no Resource is added for
    // them. The cellular record is the one here that lists resources.
    switch (typeId) {
    case ChannelType::Serial:
        return saveModule(model.SerialSettings, slot, slotElement, kSettingOnly,
                          [&](auto& record) { model.SaveSerialSetting(record, slotElement); });
    case ChannelType::Lan:
        return saveModule(model.NetworkSettings, slot, slotElement, kSettingOnly,
                          [&](auto& record) { model.SaveNetworkSetting(record, slotElement); });
    case ChannelType::CanPort:
        return saveModule(model.CanSettings, slot, slotElement, kSettingOnly,
                          [&](auto& record) { model.SaveCanSetting(record, slotElement); });
    case ChannelType::ConnectionStatus:
        return saveModule(model.CellularSettings, slot, slotElement, kListsResources,
                          [&](auto& record) { model.SaveCellularResource(record, slotElement); });
    case ChannelType::PortTrunk:
        return saveModule(model.PortTrunkSettings, slot, slotElement, kSettingOnly,
                          [&](auto& record) { record.SaveSlotPortSetting(slotElement, Name::PortTrunk); });
    case ChannelType::Switch:
        return saveModule(model.SwitchSettings, slot, slotElement, kSettingOnly,
                          [&](auto& record) { record.SaveSlotPortSetting(slotElement, Name::Switch); });
    case ChannelType::SystemVariables:
        // System registers are written only for the CPU slot; a SystemVariables entry on any other
        // slot writes nothing.
        if (slot == kCpuSlot)
            model.SaveSystemRegister(model.SystemVariables, slotElement);
        return;
    case ChannelType::ResourceGroup:
        return savePowerResources(model, slot, slotElement);
    default:
        return;
    }
}

void saveChannelGroup(CDataCenter& model, int typeId, int slot, IXMLElement* slotElement)
{
    // I/O types are tried first. Only a type the I/O writer does not know goes on to the
    // communication and resource writer, and a type neither knows writes nothing.
    if (!saveChannelModule(model, typeId, slot, slotElement))
        saveCommunicationOrResourceGroup(model, typeId, slot, slotElement);
}

void saveControllerSettings(const CDataCenter& model, IXMLElement* setting, IXMLElement* slotElement)
{
    // Walks the function records in order and writes one block per known service id, so a service
    // listed twice is written twice. The FTP server goes under Setting; the others go straight
    // under the slot element.
    for (const ServiceRecord& function : model.FunctionRecords) {
        switch (function.ServiceId) {
        case ServiceId::FtpServer:
            model.SaveFtpServer(setting, model.CPU35Mode != 0);
            break;
        case ServiceId::TimeSync:
            model.SaveTimeSetting(slotElement);
            break;
        case ServiceId::ToggleSwitch:
            model.SaveToggleSwitchControl(slotElement);
            break;
        case ServiceId::SystemLogs:
            model.SaveSystemServiceFlags(slotElement);
            break;
        case ServiceId::RotarySwitch:
            model.SaveRotarySwitchControl(slotElement);
            break;
        default:
            break;
        }
    }
}

} // namespace

// ---- writing ----

void CDataCenter::SaveDeviceConfiguration(IXMLElement* product)
{
    // A null product writes nothing.
    if (!product)
        return;
    IXMLElement* group = product->AddChild(Name::DeviceConfiguration);
    // The index in Slots is the slot number written. Slots without channel groups get no element,
    // so the numbers in the file can have gaps; the loader therefore reads the Result attribute
    // rather than counting elements.
    for (size_t index = 0; index < Slots.size(); ++index) {
        const SlotRecord& record = Slots[index];
        if (record.ChannelGroups.empty())
            continue;
        const int slot = static_cast<int>(index);
        IXMLElement* slotElement = group->AddChild(NumberedName(Name::SlotPrefix, slot));
        slotElement->SetAttribute(Name::Result, IntToWString(slot));
        slotElement->SetAttribute(Name::SlotName, record.Name);
        slotElement->SetAttribute(Name::SlotApid, record.APID);
        IXMLElement* setting = slotElement->AddChild(Name::Setting);
        // The CPU slot gets its Resource here, up front. Other slots get one only from module
        // writers or from the register groups.
        if (slot == kCpuSlot)
            slotElement->AddChild(Name::Resource);
        // The flag makes the quantities and the register Resource child appear once per slot,
        // however many internal register types the slot lists.
        bool registerGroupsAdded = false;
        for (const ChannelGroupEntry& entry : record.ChannelGroups) {
            if (IsInternalRegisterType(entry.ChannelTypeId)) {
                if (!registerGroupsAdded)
                    addInternalRegisterGroups(*this, slotElement);
                registerGroupsAdded = true;
                InternalRegisters.SaveInternalRegisters(slotElement, entry.ChannelTypeId);
            } else {
                saveChannelGroup(*this, entry.ChannelTypeId, slot, slotElement);
            }
        }
        // Controller settings are added after all channel groups, so they follow them in the slot
        // element.
        if (slot == kCpuSlot)
            saveControllerSettings(*this, setting, slotElement);
    }
}

// ---- reading ----

int CDataCenter::LoadDeviceConfiguration(IXMLElement* product)
{
    // A missing product or group returns kE_FAIL and leaves the model unchanged. Otherwise the
    // result is kS_OK, even if no slot was read.
    IXMLElement* group = product ? product->FindChild(Name::DeviceConfiguration) : nullptr;
    if (!group)
        return kE_FAIL;
    // The slot is the one the item's "Result" names, as the loader placed its module there.
    for (IXMLElement* slotElement : SlotElementsOf(group)) {
        QString number;
        ReadAttributeText(slotElement, Name::Result, 0, 0, number);
        const int slot = FileNumber::Int(FileNumber::Where::Attribute(slotElement, Name::Result), number);
        // A slot the model's slot table does not have changes nothing.
        if (slot < 0 || static_cast<size_t>(slot) >= Slots.size())
            continue;
        // A slot element without Setting is skipped.
        if (IXMLElement* setting = slotElement->FindChild(Name::Setting))
            LoadDeviceSetting(setting, slot, slotElement);
    }
    return kS_OK;
}

int CDataCenter::LoadDeviceSetting(IXMLElement* setting, int slot, IXMLElement* slotElement)
{
    // Children are read in document order. Names not in the table are skipped, and an element that
    // appears twice is dispatched twice.
    for (IXMLElement* child : ChildrenOf(setting)) {
        const SettingReader* reader = findSettingReader(child->GetName());
        if (!reader)
            continue;
        switch (reader->kind) {
        case Dispatch::ElementAndSlot:
            (this->*reader->reader)(child, slot);
            break;
        case Dispatch::InternalRegister:
            LoadInternalRegister(child);
            break;
        case Dispatch::Hart:
            // The HART reader gets the slot element, not the matched child, and reads its channels
            // from there.
            LoadHARTAISettingForSlot(setting, slotElement, slot);
            break;
        case Dispatch::Skip:
            break;
        }
    }
    // Always returns 0; the readers' return values are not checked.
    return 0;
}

int CDataCenter::LoadInternalRegister(IXMLElement* element)
{
    if (!element)
        return 0;
    for (size_t kind = 0; kind < Name::RegisterKinds.size(); ++kind) {
        QString quantity;
        // A kind with no quantity value keeps its list as it was, in both size and content.
        if (!ReadValue(element, quantityName(Name::RegisterKinds[kind]), quantity))
            continue;
        std::vector<InternalVariableRecord>* registers = InternalRegisters.ListForCode(writtenTypeCode(kind));
        const int count =
            FileNumber::Int(FileNumber::Where::Value(element, quantityName(Name::RegisterKinds[kind])), quantity);
        // Shrinking drops registers from the end; growing adds default records that the loop below
        // may fill.
        registers->resize(registerCount(element, kind, count));
    }
    // The second pass loads the register data. Each child with a Result attribute supplies the
    // type id passed to LoadInternalRegisters; children without one are skipped.
    for (IXMLElement* kindElement : ChildrenFrom(element, Name::RegisterKinds.front())) {
        QString typeId;
        if (ReadAttributeText(kindElement, Name::Result, 0, 0, typeId))
            InternalRegisters.LoadInternalRegisters(
                kindElement, FileNumber::Int(FileNumber::Where::Attribute(kindElement, Name::Result), typeId));
    }
    return 0;
}

int CDataCenter::LoadSerialSettingForSlot(IXMLElement* element, int slot)
{
    // Each per-slot loader gets the matched Setting child as element and returns 0 through
    // loadForSlot.
    return loadForSlot(SerialSettings, slot, [element](auto& record) { LoadSerialSetting(record, element); });
}

int CDataCenter::LoadCanSettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(CanSettings, slot, [element](auto& record) { LoadCanSetting(record, element); });
}

int CDataCenter::LoadPortTrunkForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(PortTrunkSettings, slot, [element](auto& record) { record.LoadSlotPortSetting(element); });
}

int CDataCenter::LoadSwitchForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(SwitchSettings, slot, [element](auto& record) { record.LoadSlotPortSetting(element); });
}

int CDataCenter::LoadNetworkSettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(NetworkSettings, slot, [element](auto& record) { LoadNetworkSetting(record, element); });
}

int CDataCenter::LoadCellularSettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(CellularSettings, slot, [this, element](auto& record) { LoadCellularSetting(record, element); });
}

int CDataCenter::LoadDISettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(DISettings, slot, [element](auto& record) { record.LoadDiChannels(element); });
}

int CDataCenter::LoadDOSettingForSlot(IXMLElement* element, int slot)
{
    // The DO, relay and DIO readers also get the slot's APID from GetSlotApid.
    return loadForSlot(DOSettings, slot,
                       [this, element, slot](auto& record) { LoadDoChannels(record, element, GetSlotApid(slot)); });
}

int CDataCenter::LoadRelaySettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(RelaySettings, slot,
                       [this, element, slot](auto& record) { LoadRelayChannels(record, element, GetSlotApid(slot)); });
}

int CDataCenter::LoadDIOSettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(DIOSettings, slot,
                       [this, element, slot](auto& record) { LoadDioChannels(record, element, GetSlotApid(slot)); });
}

int CDataCenter::LoadHARTAISettingForSlot(IXMLElement*, IXMLElement* slotElement, int slot)
{
    // The first parameter is not used; the HART channels are read from the slot element.
    return loadForSlot(HARTAISettings, slot, [slotElement](auto& record) { record.LoadHartAiChannels(slotElement); });
}

int CDataCenter::LoadAISettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(AISettings, slot, [element](auto& record) { record.LoadAiChannels(element); });
}

int CDataCenter::LoadHighSpeedAISettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(HighSpeedAISettings, slot, [element](auto& record) { record.LoadHighSpeedAiChannels(element); });
}

int CDataCenter::LoadAOSettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(AOSettings, slot, [element](auto& record) { record.LoadAoChannels(element); });
}

int CDataCenter::LoadTCSettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(TCSettings, slot, [element](auto& record) { record.LoadTcChannels(element); });
}

int CDataCenter::LoadRTDSettingForSlot(IXMLElement* element, int slot)
{
    return loadForSlot(RTDSettings, slot, [element](auto& record) { record.LoadRtdChannels(element); });
}
