// Finding the definition behind a tag from its type id and address, and the internal-register
// items with the numbers of their value kinds.
#include "CDataCenter.h"

#include "ResultCodes.h"
#include "TagEngineSupport.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using TagEngine::FindDefinitionByText;

// Value kinds 1..9 of the data-type codes: code c and c + 9 hold the same kind.
namespace ValueKind {
// Bool is kind 1, so it is the first row of kKindLimits. AddResourceTypeItem reads that table at
// kind - 1.
constexpr int Bool = 1;
constexpr int Float = 3;
constexpr int String = 6;
} // namespace ValueKind

// This is the integer range that AddResourceTypeItem gives a new internal register's definition.
// Both fields are qint64, so the unsigned 32-bit maximum fits alongside the signed minimums.
struct KindLimits {
    qint64 Minimum;
    qint64 Maximum;
};

// Bool, Char, Float (integer limits unused), Long, Short, String, UChar, ULong, UShort.
constexpr std::array<KindLimits, DataTypeCode::KindCount> kKindLimits{{
    {0, 1},
    {-128, 127},
    {0, 0},
    {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()},
    {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()},
    {0, 0},
    {0, std::numeric_limits<quint8>::max()},
    {0, std::numeric_limits<quint32>::max()},
    {0, std::numeric_limits<quint16>::max()},
}};

// Read codes run from First to KindCount. A higher code is the written code of kind code -
// KindCount. For example, 3 is a read code, while 12 is not.
bool isReadCode(int code)
{
    return code >= DataTypeCode::First && code <= DataTypeCode::KindCount;
}

// The code must be a read code or a written code; anything else gives a kind outside 1..9.
// Example: kindOfCode(12) = 12 - 9 = 3, which is Float.
int kindOfCode(int code)
{
    return isReadCode(code) ? code : code - DataTypeCode::KindCount;
}

// The DNP3 object type of a value kind read (input) or written by the program.
int dnp3TypeOfKind(int kind, bool input)
{
    // String kinds have no DNP3 object type and report 0, whatever the direction.
    if (kind == ValueKind::String)
        return 0;
    if (kind == ValueKind::Bool)
        return input ? Dnp3ObjectType::BinaryInput : Dnp3ObjectType::BinaryOutput;
    return input ? Dnp3ObjectType::AnalogInput : Dnp3ObjectType::AnalogOutput;
}

// The search runs in a fixed order: the addressed channel's definitions, then its sensor
// definitions, then the module's channel template, and the first match wins. The sensor step
// exists only for channel types where kHasSensorTags holds, decided at compile time. An
// out-of-range channelIndex goes straight to the template.
template <typename Record>
const TagDefinition* findInModule(const Record& record, int channelIndex, const QString& address)
{
    if (const auto* channel = TagEngine::ItemAt(record.Channels, channelIndex)) {
        if (const TagDefinition* found = FindDefinitionByText(channel->TagDefinitions, address))
            return found;
        if constexpr (TagEngine::kHasSensorTags<std::remove_cvref_t<decltype(*channel)>>) {
            if (const TagDefinition* found = FindDefinitionByText(channel->SensorTagDefinitions, address))
                return found;
        }
    }
    return FindDefinitionByText(record.ChannelTemplate.Definitions, address);
}

// The service's own status tags are checked before its item definitions. The result is nullptr
// when neither holds the address, or when the service has no item list for itemId.
const TagDefinition* findServiceDefinition(const CDataCenter& model, int serviceId, int itemId, const QString& address)
{
    for (StatusTagSource source : TagEngine::OwnStatusSources(serviceId)) {
        const TagDefinition& own = TagEngine::StatusDefinition(model, source);
        if (own.ResourceText == address)
            return &own;
    }
    const auto* items = TagEngine::ServiceItemDefinitions(model, serviceId, itemId);
    return items ? FindDefinitionByText(*items, address) : nullptr;
}

// type is a register type id, and subtracting RegisterType::Base gives the data-type code whose
// list is searched. The first record whose definition text equals the address, compared
// case-sensitively, is returned.
const InternalVariableRecord* findInternalRegister(const CDataCenter& model, int type, const QString& address)
{
    const auto* list = model.InternalRegisters.ListForCode(type - RegisterType::Base);
    if (!list)
        return nullptr;
    const auto found = std::find_if(list->begin(), list->end(), [&address](const InternalVariableRecord& item) {
        return item.Definition.ResourceText == address;
    });
    return found != list->end() ? &*found : nullptr;
}

const TagDefinition* findInternalRegisterDefinition(const CDataCenter& model, int type, const QString& address)
{
    const InternalVariableRecord* found = findInternalRegister(model, type, address);
    return found ? &found->Definition : nullptr;
}

// The data-type code of an internal register's tag: its type's, or the read code of the same kind
// when the register at the address was made as an input in a written kind's list.
int registerTagCode(const CDataCenter& model, int type, const QString& address)
{
    // Read-code types skip the search, because only a written kind's list can hold registers made
    // as inputs.
    const int code = type - RegisterType::Base;
    const InternalVariableRecord* found = isReadCode(code) ? nullptr : findInternalRegister(model, type, address);
    // A nonzero Direction marks an input. Example: type Base + 12 (written Float) at an address
    // whose register has Direction 1 gives code 3, the read Float code.
    return found && found->Direction != 0 ? code - DataTypeCode::KindCount : code;
}

// The definition of the resource the address names, for a tag of type `kind`; nullptr when none.
const TagDefinition* findDefinitionOfResource(const CDataCenter& model, const QString& address, int kind)
{
    // The key only carries the address into ParseTagAddress. Of the parsed values, only slot and
    // item are used below.
    TagRecord key;
    key.ResID = address;
    int slot = 0;
    int item = 0;
    int last = 0;
    ParseTagAddress(key, slot, item, last);

    // Internal registers are tried first, then service ids, then the three channel types that have
    // one record per slot or a single record. Every other kind falls through to the I/O module
    // lists.
    if (IsInternalRegisterType(kind))
        return findInternalRegisterDefinition(model, kind, address);
    if (kind >= ServiceId::First && kind <= ServiceId::Last)
        return findServiceDefinition(model, kind, item, address);
    switch (kind) {
    case ChannelType::ConnectionStatus: {
        const CellularRecord* record = FindRecordBySlot(model.CellularSettings, slot);
        return record ? FindDefinitionByText(record->TagDefinitions, address) : nullptr;
    }
    case ChannelType::SystemVariables:
        return FindDefinitionByText(model.SystemVariables.TagDefinitions, address);
    case ChannelType::ResourceGroup: {
        const ResourceGroupRecord* group = FindRecordBySlot(model.ResourceGroups, slot);
        return group ? FindDefinitionByText(group->TagDefinitions, address) : nullptr;
    }
    default:
        break;
    }
    const TagDefinition* found = nullptr;
    // found stays nullptr unless the visitor hands over a record list for this kind and a record
    // sits at the parsed slot.
    TagEngine::VisitIoModuleList(model, kind, [&](const auto& records) {
        if (const auto* record = FindRecordBySlot(records, slot))
            found = findInModule(*record, item, address);
    });
    return found;
}

} // namespace

// For non-register kinds, the three outputs are left untouched when no definition matches the
// address, so callers see whatever they passed in.
void CDataCenter::LookupTagDefinitionFields(QString address, int kind, int& dataTypeCode, int& dnp3TagType,
                                            int& direction) const
{
    if (IsInternalRegisterType(kind)) {
        // Internal registers are described by their type, except that a written kind's list also
        // keeps the variables the user made as inputs of that kind.
        const int code = registerTagCode(*this, kind, address);
        // Example: a written Float register made as an input yields code 3, DNP3 AnalogInput and
        // direction 1. Without that input record it yields code 12, AnalogOutput and direction 0.
        const bool input = isReadCode(code);
        dataTypeCode = code;
        dnp3TagType = dnp3TypeOfKind(kindOfCode(code), input);
        direction = input ? 1 : 0;
        return;
    }
    if (const TagDefinition* definition = findDefinitionOfResource(*this, address, kind)) {
        dataTypeCode = definition->TagType;
        dnp3TagType = definition->DNP3TagType;
        direction = definition->IsInput;
    }
}

// Returns 1 and sets out when a definition is found. Otherwise it returns 0 and leaves out
// unchanged.
int CDataCenter::GetTagDefinitionValue(TagRecord tag, int& out) const
{
    const TagDefinition* definition = findDefinitionOfResource(*this, tag.ResID, tag.ChannelTypeId);
    if (!definition)
        return 0;
    out = definition->RangeExtra;
    return 1;
}

// Returns 1 with the definition's integer limits, or 0 with both outputs untouched.
int CDataCenter::GetTagIntegerRange(TagRecord tag, qint64& minimum, qint64& maximum) const
{
    const TagDefinition* definition = findDefinitionOfResource(*this, tag.ResID, tag.ChannelTypeId);
    if (!definition)
        return 0;
    minimum = definition->Min;
    maximum = definition->Max;
    return 1;
}

// Returns 1 with the definition's float limits, or 0 with both outputs untouched.
int CDataCenter::GetTagFloatRange(TagRecord tag, float& minimum, float& maximum) const
{
    const TagDefinition* definition = findDefinitionOfResource(*this, tag.ResID, tag.ChannelTypeId);
    if (!definition)
        return 0;
    minimum = definition->FloatMin;
    maximum = definition->FloatMax;
    return 1;
}

// The result is the position in the slot's resource group definitions, compared case-sensitively.
// It is -1 when no group sits at the slot or no definition has that text.
int CDataCenter::FindSlotRegisterDefinitionIndex(QString resourceText, int slot) const
{
    const ResourceGroupRecord* group = FindRecordBySlot(ResourceGroups, slot);
    if (!group)
        return -1;
    const auto& definitions = group->TagDefinitions;
    const auto found = std::find_if(definitions.begin(), definitions.end(),
                                    [&](const TagDefinition& d) { return d.ResourceText == resourceText; });
    return found == definitions.end() ? -1 : static_cast<int>(found - definitions.begin());
}

// The list is picked directly by data-type code, not by register type. The first record whose
// ChannelIndex equals resourceId is copied into out.
int CDataCenter::GetResourceTypeItem(int code, int resourceId, InternalVariableRecord& out) const
{
    const auto* list = InternalRegisters.ListForCode(code);
    if (!list)
        return kE_FAIL;
    const auto found = std::find_if(list->begin(), list->end(), [resourceId](const InternalVariableRecord& item) {
        return item.ChannelIndex == resourceId;
    });
    if (found == list->end())
        return kE_FAIL;
    out = *found;
    return kS_OK;
}

// The project is marked modified even when no list exists for the code and nothing is added. The
// item is stored exactly as given, without the DNP3 type or limits the other overload fills in.
void CDataCenter::AddResourceTypeItem(int code, InternalVariableRecord item)
{
    MarkModified();
    if (auto* list = InternalRegisters.ListForCode(code))
        list->push_back(std::move(item));
}

// The list is chosen from the code that InternalItemDataTypeCode derives from the item. The item's
// DNP3 type and value limits are set before it is stored.
void CDataCenter::AddResourceTypeItem(InternalVariableRecord item)
{
    MarkModified();
    const int code = TagEngine::InternalItemDataTypeCode(item);
    auto* list = InternalRegisters.ListForCode(code);
    if (!list)
        return;
    const int kind = kindOfCode(code);
    TagDefinition& definition = item.Definition;
    definition.DNP3TagType = dnp3TypeOfKind(kind, item.Direction != 0);
    // Float takes the full float range, and every other kind takes its kKindLimits row. Example:
    // kind 9 uses row 8, giving Min 0 and Max 65535. String gets 0..0.
    if (kind == ValueKind::Float) {
        definition.FloatMin = std::numeric_limits<float>::lowest();
        definition.FloatMax = std::numeric_limits<float>::max();
    } else {
        const KindLimits& limits = kKindLimits[static_cast<size_t>(kind - 1)];
        definition.Min = limits.Minimum;
        definition.Max = limits.Maximum;
    }
    list->push_back(std::move(item));
}
