/*
 * Writes and reads the device file's per-channel elements. A group is added under both the slot's
 * Setting and Resource children, and each channel then gets a same-named item in both. Resource
 * ids are written under abbreviated names, and analog input ranges are written and read back.
 * AddGroupElements must succeed before AddChannelItems, which uses both group elements unchecked.
 */
#include "ChannelGroupIO.h"

#include "ChannelElementNames.h"
#include "DeviceFileNames.h"
#include "TextConversion.h"

namespace DeviceFile {

bool AddGroupElements(IXMLElement* slotElement, const QString& groupName, GroupElements& out)
{
    IXMLElement* setting = slotElement ? slotElement->FindChild(Name::Setting) : nullptr;
    IXMLElement* resource = slotElement ? slotElement->FindChild(Name::Resource) : nullptr;
    // A null slot element, or one lacking either child, adds nothing and leaves out untouched.
    if (!setting || !resource)
        return false;
    out.setting = setting->AddChild(groupName);
    out.resource = resource->AddChild(groupName);
    return true;
}

ChannelItems AddChannelItems(const GroupElements& group, int channel)
{
    const QString name = ItemName(channel);
    return {group.setting->AddChild(name), group.resource->AddChild(name)};
}

void AddTagResourceIds(IXMLElement* item, const std::vector<TagDefinition>& tags, const QStringList& abbreviations,
                       const QString& section)
{
    for (const TagDefinition& tag : tags) {
        QString abbreviation;
        // The tag's ResType picks its abbreviation, and a tag without one writes no id.
        if (AbbreviationAt(abbreviations, tag.ResType, section, abbreviation))
            AddValue(item, Name::ResIDPrefix + abbreviation, tag.ResourceText);
    }
}

void AddPositionalResourceIds(IXMLElement* item, const std::vector<TagDefinition>& tags,
                              const QStringList& abbreviations, const QString& section, int count)
{
    // With count 4 and three tags, only indices 0 to 2 are written, so neither list is overrun.
    const int limit = std::min(count, static_cast<int>(tags.size()));
    for (int i = 0; i < limit; ++i) {
        QString abbreviation;
        if (AbbreviationAt(abbreviations, i, section, abbreviation))
            AddValue(item, Name::ResIDPrefix + abbreviation, tags[static_cast<size_t>(i)].ResourceText);
    }
}

QString BurnOutText(qint32 inputRange, float burnOutValue)
{
    // Every other range writes the not-set text in place of the value.
    return inputRange == kBurnOutRange ? FloatToString(burnOutValue) : Name::NotSet;
}

void AddInputRangeValues(IXMLElement* item, const AISettingBlock& block)
{
    AddUnsigned(item, Name::InputRange, static_cast<quint32>(block.InputRange));
    AddSigned(item, Name::InputRangeMin, block.InputRangeMin);
    AddSigned(item, Name::InputRangeMax, block.InputRangeMax);
    AddValue(item, Name::BurnOutValue, BurnOutText(block.InputRange, block.BurnOutValue));
}

void ReadInputRangeValues(IXMLElement* item, AISettingBlock& block)
{
    KeepUnsigned(item, Name::InputRange, block.InputRange);
    KeepSigned(item, Name::InputRangeMin, block.InputRangeMin);
    KeepSigned(item, Name::InputRangeMax, block.InputRangeMax);
    // Unlike the three fields above, the burn-out value is always assigned, so
    // kMissingBurnOutValue replaces whatever the block held.
    block.BurnOutValue = Real32Or(item, Name::BurnOutValue, static_cast<float>(kMissingBurnOutValue));
}

} // namespace DeviceFile
