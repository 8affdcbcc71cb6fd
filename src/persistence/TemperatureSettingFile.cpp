// The thermocouple group "TC" and the RTD group "RTD" of a slot: one layout under two names.
#include "ModuleRecords.h"

#include "AbbreviationLists.h"
#include "ChannelElementNames.h"
#include "ChannelGroupIO.h"
#include "TextConversion.h"

using namespace DeviceFile;

namespace {

void addValues(IXMLElement* item, const TemperatureSettingBlock& block)
{
    // SensorType is written as the unsigned decimal of its 32-bit pattern, and the others as
    // signed.
    AddUnsigned(item, Name::SensorType, static_cast<quint32>(block.SensorType));
    AddSigned(item, Name::InputRangeMin, block.InputRangeMin);
    AddSigned(item, Name::InputRangeMax, block.InputRangeMax);
    AddSigned(item, Name::Unit, block.Unit);
    // Offset is stored as the text that FloatToString gives.
    AddValue(item, Name::Offset, FloatToString(block.Offset));
}

void readValues(TemperatureChannel& channel, IXMLElement* item)
{
    // The values are read in place into the channel's setting block.
    TemperatureSettingBlock& block = channel.Setting;
    block.SensorType = static_cast<qint32>(UnsignedOr(item, Name::SensorType, 0, 0, 0));
    block.InputRangeMin = SignedOr(item, Name::InputRangeMin, 0, 0, 0);
    block.InputRangeMax = SignedOr(item, Name::InputRangeMax, 0, 0, 0);
    // Unit and Offset are read with the Keep helpers, which take the block's fields themselves
    // instead of returning a value like the three lines above.
    KeepSigned(item, Name::Unit, block.Unit);
    KeepReal(item, Name::Offset, block.Offset);
}

// groupName is also the abbreviation section.
void saveTemperatureChannels(TemperatureSetting& record, IXMLElement* slotElement, const QString& groupName)
{
    GroupElements group;
    // If the group elements cannot be added, nothing is written and the abbreviations are left
    // untouched.
    if (!AddGroupElements(slotElement, groupName, group))
        return;
    // Fetched before the loop, because AddTagResourceIds needs them for every channel's resource
    // item.
    GetAbbreviationList(groupName, record.Abbreviations);
    for (size_t k = 0; k < record.Channels.size(); ++k) {
        // Channel k gets its own setting and resource items, numbered by its position.
        const ChannelItems items = AddChannelItems(group, static_cast<int>(k));
        addValues(items.setting, record.Channels[k].Setting);
        AddTagResourceIds(items.resource, record.Channels[k].TagDefinitions, record.Abbreviations, groupName);
    }
}

void loadTemperatureChannels(TemperatureSetting& record, IXMLElement* element, const QString& groupName)
{
    // The section is chosen by groupName, so TC and RTD each read their own abbreviations.
    GetAbbreviationList(groupName, record.Abbreviations);
    // readValues is the per-channel reader handed to FillPlaces, together with the record's
    // channels and ChannelCount.
    FillPlaces(element, record.Channels, record.ChannelCount, readValues);
}

} // namespace

void TemperatureSetting::SaveTcChannels(IXMLElement* slotElement)
{
    saveTemperatureChannels(*this, slotElement, Name::TC);
}

void TemperatureSetting::LoadTcChannels(IXMLElement* element)
{
    loadTemperatureChannels(*this, element, Name::TC);
}

void TemperatureSetting::SaveRtdChannels(IXMLElement* slotElement)
{
    saveTemperatureChannels(*this, slotElement, Name::RTD);
}

void TemperatureSetting::LoadRtdChannels(IXMLElement* element)
{
    loadTemperatureChannels(*this, element, Name::RTD);
}
