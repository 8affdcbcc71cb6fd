// The high-speed analog input group "HighSpeedAI" of a slot: the sampling rate, then the channels.
#include "ModuleRecords.h"

#include "AbbreviationLists.h"
#include "ChannelElementNames.h"
#include "ChannelGroupIO.h"

#include <algorithm>

using namespace DeviceFile;

void HighSpeedAISetting::SaveHighSpeedAiChannels(IXMLElement* slotElement)
{
    GroupElements group;
    // Without the group element nothing, including the sampling rate, is written.
    if (!AddGroupElements(slotElement, Name::HighSpeedAI, group))
        return;
    GetAbbreviationList(Name::HighSpeedAISection, Abbreviations);
    // The sampling rate sits in the group's setting ahead of the channel items, which is why the
    // read below tells FillPlaces that the element holds values as well as items.
    AddUnsigned(group.setting, Name::SamplingRate, SamplingRate);
    for (size_t k = 0; k < Channels.size(); ++k) {
        const HighSpeedAIChannel& channel = Channels[k];
        const ChannelItems items = AddChannelItems(group, static_cast<int>(k));
        AddInputRangeValues(items.setting, channel.Setting);
        AddUnsigned(items.setting, Name::ForeInterval, channel.Setting.ForeInterval);
        AddUnsigned(items.setting, Name::BackInterval, channel.Setting.BackInterval);
        AddTagResourceIds(items.resource, channel.TagDefinitions, Abbreviations, Name::HighSpeedAISection);
    }
}

// The element here is the group element itself, not the slot element the save takes.
void HighSpeedAISetting::LoadHighSpeedAiChannels(IXMLElement* element)
{
    GetAbbreviationList(Name::HighSpeedAISection, Abbreviations);
    // The sampling rate is read first, and its element is then passed over when channels are
    // numbered.
    KeepUnsigned(element, Name::SamplingRate, SamplingRate);
    // The sampling rate is never a channel, whether or not it carries its value.
    FillPlaces(
        element, Channels, ChannelCount,
        [](HighSpeedAIChannel& channel, IXMLElement* item) {
            ReadInputRangeValues(item, channel.Setting);
            // The intervals are read after the shared range values, into the same channel setting.
            KeepUnsigned(item, Name::ForeInterval, channel.Setting.ForeInterval);
            KeepUnsigned(item, Name::BackInterval, channel.Setting.BackInterval);
        },
        ListItems::Holds::ItemsAndValues);
}
