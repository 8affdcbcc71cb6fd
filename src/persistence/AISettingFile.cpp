// The analog input group "AI" of a slot.
#include "ModuleRecords.h"

#include "AbbreviationLists.h"
#include "ChannelElementNames.h"
#include "ChannelGroupIO.h"

using namespace DeviceFile;

void AISetting::SaveAiChannels(IXMLElement* slotElement)
{
    GroupElements group;
    // When the group elements cannot be added, nothing of this group is written.
    if (!AddGroupElements(slotElement, Name::AI, group))
        return;
    // The abbreviations are fetched before the channel loop because AddTagResourceIds names each
    // channel's tags from them.
    GetAbbreviationList(Name::AI, Abbreviations);
    for (size_t k = 0; k < Channels.size(); ++k) {
        const ChannelItems items = AddChannelItems(group, static_cast<int>(k));
        AddInputRangeValues(items.setting, Channels[k].Setting);
        AddTagResourceIds(items.resource, Channels[k].TagDefinitions, Abbreviations, Name::AI);
    }
}

void AISetting::LoadAiChannels(IXMLElement* element)
{
    GetAbbreviationList(Name::AI, Abbreviations);
    // ChannelCount is passed to FillPlaces alongside the channels, and each channel item is read
    // by the lambda into that channel's Setting.
    FillPlaces(element, Channels, ChannelCount,
               [](AIChannel& channel, IXMLElement* item) { ReadInputRangeValues(item, channel.Setting); });
}
