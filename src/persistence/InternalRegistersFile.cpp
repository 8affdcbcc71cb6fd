// The internal register groups: one kind's element under "Setting"/"InternalRegister" with a
// "Set_%d" per register, and the registers' resource ids numbered on under
// "Resource"/"InternalRegister".
#include "InternalRegisters.h"

#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "FileNumbers.h"
#include "InternalRegisterNames.h"
#include "TextConversion.h"
#include "TypeIds.h"

#include <bit>

using namespace DeviceFile;

namespace {

// The first register type that has a kind element written. It is also the origin of the index into
// RegisterKinds, so types below it are not saved.
constexpr int kFirstWrittenType = RegisterType::Base + DataTypeCode::KindCount + 1; // 1510

// Type index (as written in "DataType") of each value kind.
namespace TypeIndex {
constexpr int Bool = 0;
constexpr int Char = 1;
constexpr int Short = 2;
constexpr int Long = 3;
constexpr int UChar = 4;
constexpr int UShort = 5;
constexpr int ULong = 6;
constexpr int Float = 7;
constexpr int String = 8;
} // namespace TypeIndex

bool isWrittenType(int typeId)
{
    return typeId >= kFirstWrittenType && typeId <= RegisterType::Last;
}

// The type index of a register type's kind (1501 and 1510 Bool ...).
int typeIndexOfRegisterType(int typeId)
{
    // The register type is first reduced to its data-type code, then mapped to a type index.
    return MapDataTypeCode(typeId - RegisterType::Base);
}

QString initialValueText(const InternalVariableRecord& reg, int typeIndex)
{
    // Value holds raw 32 bits, and each case reads its low bits as the kind's type. Example: a
    // Char with Value 255 is written as -1.
    const quint32 value = reg.Value;
    switch (typeIndex) {
    case TypeIndex::Bool:
    case TypeIndex::Long:
        return IntToWString(static_cast<qint32>(value));
    case TypeIndex::Char:
        return CharToWString(static_cast<qint8>(value));
    case TypeIndex::Short:
        return ShortToWString(static_cast<qint16>(value));
    case TypeIndex::UChar:
        return UCharToWString(static_cast<quint8>(value));
    case TypeIndex::UShort:
        return UShortToWString(static_cast<quint16>(value));
    case TypeIndex::ULong:
        return ULongToWString(value);
    case TypeIndex::Float:
        // For Float, Value holds the bit pattern of the float, not a converted integer.
        return FloatToString(std::bit_cast<float>(value));
    default:
        return reg.TextValue;
    }
}

QString limitText(qint64 integer, float real, int typeIndex)
{
    // Only Float limits use the float fields. Every other kind writes the 64-bit integer limit.
    return typeIndex == TypeIndex::Float ? FloatToString(real) : Int64ToWString(integer);
}

void addRegisterValues(IXMLElement* item, const InternalVariableRecord& reg)
{
    const TagDefinition& definition = reg.Definition;
    const int typeIndex = MapDataTypeCode(reg.TagType);
    AddValue(item, Name::ResID, definition.ResourceText);
    AddValue(item, Name::ResName, definition.Name);
    AddSigned(item, Name::ResType, definition.ResType);
    // Direction is inverted on write: 0 is written as 1 and any other value as 0. readRegister
    // inverts it back.
    AddSigned(item, Name::Direction, reg.Direction == 0 ? 1 : 0);
    AddSigned(item, Name::RegisterDataType, typeIndex);
    AddSigned(item, Name::TagType, reg.TagType);
    AddSigned(item, Name::RegisterChannelIndex, reg.ChannelIndex);
    AddSigned(item, Name::DNP3TagType, definition.DNP3TagType);
    AddValue(item, Name::Min, limitText(definition.Min, definition.FloatMin, typeIndex));
    AddValue(item, Name::Max, limitText(definition.Max, definition.FloatMax, typeIndex));
    // An unknown kind gets an empty InitialValue element with no value.
    if (typeIndex == kUnknownDataTypeIndex)
        item->AddChild(Name::InitialValue);
    else
        AddValue(item, Name::InitialValue, initialValueText(reg, typeIndex));
    AddSigned(item, Name::Retain, reg.Retain);
}

void readLimit(IXMLElement* item, const QString& name, bool realLimit, float& real, qint64& integer)
{
    QString text;
    // An absent limit element leaves the field as the caller had it.
    if (!ReadValue(item, name, text))
        return;
    const FileNumber::Where where = FileNumber::Where::Value(item, name);
    // Only one field of the pair is set: the float for real limits, otherwise the integer.
    if (realLimit)
        real = FileNumber::Real32(where, text);
    else
        integer = FileNumber::Int64(where, text);
}

void readLimits(IXMLElement* item, TagDefinition& definition, bool realLimits)
{
    readLimit(item, Name::Min, realLimits, definition.FloatMin, definition.Min);
    readLimit(item, Name::Max, realLimits, definition.FloatMax, definition.Max);
}

// A register read from its element into a new record, so nothing of the register before it
// carries over.
InternalVariableRecord readRegister(IXMLElement* item, int typeId)
{
    InternalVariableRecord reg;
    TagDefinition& definition = reg.Definition;
    KeepText(item, Name::ResID, definition.ResourceText);
    KeepText(item, Name::ResName, definition.Name);
    KeepSigned(item, Name::ResType, definition.ResType);
    QString text;
    if (ReadValue(item, Name::Direction, text))
        reg.Direction = FileNumber::Int(FileNumber::Where::Value(item, Name::Direction), text) == 0 ? 1 : 0;
    KeepSigned(item, Name::RegisterDataType, reg.DataType);
    if (ReadValue(item, Name::TagType, text)) {
        reg.TagType = FileNumber::Int(FileNumber::Where::Value(item, Name::TagType), text);
        // TagType is copied into both the record and its definition.
        definition.TagType = reg.TagType;
    }
    KeepSigned(item, Name::RegisterChannelIndex, reg.ChannelIndex);
    KeepSigned(item, Name::DNP3TagType, definition.DNP3TagType);
    KeepSigned(item, Name::Retain, reg.Retain);
    // The kind of limit follows the list's type id, not the RegisterDataType stored in the file.
    readLimits(item, definition, typeIndexOfRegisterType(typeId) == TypeIndex::Float);
    // IsInput follows Direction after the inversion, or the record's default when the file has no
    // Direction element.
    definition.IsInput = reg.Direction;
    return reg;
}

// The initial value by the kind of the list's register type.
void readInitialValue(IXMLElement* item, int typeId, InternalVariableRecord& reg)
{
    QString text;
    if (!ReadValue(item, Name::InitialValue, text))
        return;
    const FileNumber::Where where = FileNumber::Where::Value(item, Name::InitialValue);
    switch (typeIndexOfRegisterType(typeId)) {
    case TypeIndex::Bool:
    case TypeIndex::Long:
        reg.Value = static_cast<quint32>(FileNumber::Int(where, text));
        break;
    case TypeIndex::Char:
        // Example: "-1" reads as Int8 -1, and the cast to quint8 stores 255, which
        // initialValueText casts back to -1.
        reg.Value = static_cast<quint8>(FileNumber::Int8(where, text));
        break;
    case TypeIndex::Short:
        reg.Value = static_cast<quint16>(FileNumber::Int16(where, text));
        break;
    case TypeIndex::UChar:
        reg.Value = FileNumber::Unsigned8(where, text);
        break;
    case TypeIndex::UShort:
        reg.Value = FileNumber::Unsigned16(where, text);
        break;
    case TypeIndex::ULong:
        reg.Value = FileNumber::Unsigned(where, text);
        break;
    case TypeIndex::Float:
        // The float is stored as its bit pattern, matching how initialValueText reads it.
        reg.Value = std::bit_cast<quint32>(FileNumber::Real32(where, text));
        break;
    case TypeIndex::String:
        reg.TextValue = text;
        break;
    default:
        break;
    }
}

} // namespace

void InternalRegisterTable::SaveInternalRegisters(IXMLElement* slotElement, int typeId) const
{
    IXMLElement* setting = slotElement ? slotElement->FindChild(Name::Setting) : nullptr;
    IXMLElement* resource = slotElement ? slotElement->FindChild(Name::Resource) : nullptr;
    IXMLElement* settingGroup = setting ? setting->FindChild(Name::InternalRegister) : nullptr;
    IXMLElement* resourceGroup = resource ? resource->FindChild(Name::InternalRegister) : nullptr;
    // Both InternalRegister groups must already exist under Setting and Resource, and the type
    // must have a written kind; otherwise nothing is written.
    if (!settingGroup || !resourceGroup || !isWrittenType(typeId))
        return;
    const std::vector<InternalVariableRecord>& registers = *ListForCode(typeId - RegisterType::Base);
    // The kind's element carries its registers: written the long way, as a wrapper is needed.
    const QString& kindName = Name::RegisterKinds[static_cast<size_t>(typeId - kFirstWrittenType)];
    IXMLElement* kindElement = settingGroup->AddChild(kindName);
    // The kind element's Result attribute holds the type id.
    kindElement->SetAttribute(Name::Result, IntToWString(typeId));
    for (size_t k = 0; k < registers.size(); ++k)
        addRegisterValues(kindElement->AddChild(ItemName(static_cast<int>(k))), registers[k]);
    // The resource ids of all register groups of the document are numbered consecutively.
    int resourceNumber = static_cast<int>(ChildrenOf(resourceGroup).size());
    for (const InternalVariableRecord& reg : registers)
        AddValue(resourceGroup->AddChild(ItemName(resourceNumber++)), Name::ResID, reg.Definition.ResourceText);
}

void InternalRegisterTable::LoadInternalRegisters(IXMLElement* element, int typeId)
{
    std::vector<InternalVariableRecord>* registers =
        IsInternalRegisterType(typeId) ? ListForCode(typeId - RegisterType::Base) : nullptr;
    if (!registers)
        return;
    // Items replace records by position and append past the end. Records beyond the file's count
    // stay as they were.
    const std::vector<IXMLElement*> items = ItemsOf(element);
    for (size_t i = 0; i < items.size(); ++i) {
        InternalVariableRecord reg = readRegister(items[i], typeId);
        // The initial value is read after readRegister, because that call builds a new record.
        readInitialValue(items[i], typeId, reg);
        if (i < registers->size())
            (*registers)[i] = std::move(reg);
        else
            registers->push_back(std::move(reg));
    }
}
