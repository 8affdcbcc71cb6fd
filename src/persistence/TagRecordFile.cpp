// One "Tag_%d" element of "TagConfiguration".
#include "TagRecord.h"

#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "TagConfigurationNames.h"
#include "TypeIds.h"

using namespace DeviceFile;

namespace {

void saveRelatedServiceItem(const TagServiceLink& link, IXMLElement* item)
{
    // Both fields are stored as unsigned decimals of their values cast to quint32.
    AddUnsigned(item, Name::RTUService, static_cast<quint32>(link.ServiceId));
    AddUnsigned(item, Name::Index, static_cast<quint32>(link.ItemIndex));
}

} // namespace

void TagRecord::SaveTagElement(IXMLElement* tagElement) const
{
    // A null element writes nothing at all.
    if (!tagElement)
        return;
    AddValue(tagElement, Name::TagName, TagName);
    AddSigned(tagElement, Name::DataType, MapDataTypeCode(DataTypeCode));
    AddValue(tagElement, Name::ResID, ResID);
    // Only InputDirection writes the input text; any other value, not just the output one, writes
    // the output text.
    AddValue(tagElement, Name::ReadWriteDircetion,
             Direction == Name::InputDirection ? Name::WrittenInputDirection : Name::WrittenOutputDirection);
    // ChannelType is a group element holding the alias and the id as values of its own.
    IXMLElement* channelType = tagElement->AddChild(Name::ChannelType);
    AddValue(channelType, Name::ChannelTypeAlias, ChannelTypeAlias);
    AddSigned(channelType, Name::ChannelTypeId, ChannelTypeId);
    AddSigned(tagElement, Name::SlotIndex, SlotIndex);
    AddSigned(tagElement, Name::ChannelIndex, ChannelIndex);
    AddSigned(tagElement, Name::ResourceType, ResourceType);
    IXMLElement* related = tagElement->AddChild(Name::RelatedService);
    // One numbered item per link, in vector order from 0; an empty vector still leaves an empty
    // RelatedService element.
    for (size_t k = 0; k < RelatedServices.size(); ++k)
        saveRelatedServiceItem(RelatedServices[k], related->AddChild(ItemName(static_cast<int>(k))));
}
