// The digital output group "DO" and the relay group "Relay" of a slot.
#include "ModuleRecords.h"

#include "AbbreviationLists.h"
#include "ChannelElementNames.h"
#include "ChannelGroupIO.h"
#include "DigitalValueIO.h"

using namespace DeviceFile;

namespace {

// Each group's value here is passed to ReadOutputValues through OutputReadRules as its second
// field: 1.0 for every DO channel and 0.1 for every relay channel.
constexpr double kMissingDOFrequency = 1.0;
constexpr double kMissingRelayFrequency = 0.1;

// name is held by reference, so the QString it binds to must outlive the function-local static
// groups built below.
struct OutputGroup {
    const QString& name; // element and abbreviation section, and DefaultSettings.ini's of the frequency
    OutputValueNames values;
    double missingFrequency;
};

// Built once, on the first call, and shared by every DO save and load after it.
const OutputGroup& doGroup()
{
    static const OutputGroup group{Name::DO, {Name::DOMode, Name::DOStatus}, kMissingDOFrequency};
    return group;
}

const OutputGroup& relayGroup()
{
    static const OutputGroup group{Name::Relay, {Name::RelayMode, Name::RelayStatus}, kMissingRelayFrequency};
    return group;
}

// If AddGroupElements fails, nothing of the group is written and the record's abbreviations stay
// as they were. The abbreviations are fetched before the loop because AddTagResourceIds uses them
// for every channel's tag resources.
void saveOutputChannels(OutputModuleSlotRecord& record, IXMLElement* slotElement, const OutputGroup& kind)
{
    GroupElements group;
    if (!AddGroupElements(slotElement, kind.name, group))
        return;
    GetAbbreviationList(kind.name, record.Abbreviations);
    for (size_t k = 0; k < record.Channels.size(); ++k) {
        const DOChannel& channel = record.Channels[k];
        // The channel's position k in record.Channels numbers its items.
        const ChannelItems items = AddChannelItems(group, static_cast<int>(k));
        AddOutputValues(items.setting, channel.Setting, kind.values);
        AddTagResourceIds(items.resource, channel.TagDefinitions, record.Abbreviations, kind.name);
    }
}

// modelKey chooses the pulse frequency range that ReadOutputValues checks against. The member
// loads below pass an empty key.
void loadOutputChannels(OutputModuleSlotRecord& record, IXMLElement* element, const OutputGroup& kind,
                        const QString& modelKey)
{
    GetAbbreviationList(kind.name, record.Abbreviations);
    const OutputReadRules rules{0, kind.missingFrequency, ChannelRules::PulseFrequencyRange(kind.name, modelKey)};
    // FillPlaces matches the items of the element to places in record.Channels, up to
    // record.ChannelCount, and calls the lambda once for each filled place.
    FillPlaces(element, record.Channels, record.ChannelCount, [&](DOChannel& channel, IXMLElement* item) {
        ReadOutputValues(item, channel.Setting, kind.values, rules);
    });
}

} // namespace

void DeviceFile::LoadDoChannels(OutputModuleSlotRecord& record, IXMLElement* element, const QString& modelKey)
{
    loadOutputChannels(record, element, doGroup(), modelKey);
}

void DeviceFile::LoadRelayChannels(OutputModuleSlotRecord& record, IXMLElement* element, const QString& modelKey)
{
    loadOutputChannels(record, element, relayGroup(), modelKey);
}

void OutputModuleSlotRecord::SaveDoChannels(IXMLElement* slotElement)
{
    saveOutputChannels(*this, slotElement, doGroup());
}

void OutputModuleSlotRecord::LoadDoChannels(IXMLElement* element)
{
    DeviceFile::LoadDoChannels(*this, element, QString());
}

void OutputModuleSlotRecord::SaveRelayChannels(IXMLElement* slotElement)
{
    saveOutputChannels(*this, slotElement, relayGroup());
}

void OutputModuleSlotRecord::LoadRelayChannels(IXMLElement* element)
{
    DeviceFile::LoadRelayChannels(*this, element, QString());
}
