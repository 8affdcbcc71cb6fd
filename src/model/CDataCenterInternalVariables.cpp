// The internal variables a user makes on the internal variables page, one tag each.
#include "CDataCenter.h"

#include "TagEngineSupport.h"

#include <algorithm>

namespace {

// Slot whose channel groups are searched when an internal variable's group abbreviation is looked
// up.
constexpr int kInternalVariableSlot = 0;
constexpr int kSecondRegisterTypeOffset = 9; // a group may carry the type of the code's other direction

} // namespace

// Returns one past the ChannelIndex of the list's last record, taken as it stands rather than as a
// maximum, and 0 for an unknown code or an empty list. For example, a last index of 4 gives 5.
int CDataCenter::NextInternalVariableIndex(int code) const
{
    const auto* list = InternalRegisters.ListForCode(code);
    return list && !list->empty() ? list->back().ChannelIndex + 1 : 0;
}

// For example, index 5 with typeIndex 3 gives "0.5.2.3.0".
QString CDataCenter::InternalVariableResourceId(int index, int typeIndex)
{
    return QStringLiteral("0.%1.2.%2.0").arg(index).arg(typeIndex);
}

// Tries the group whose type is Base+code first, then Base+9+code. The first match supplies the
// abbreviation, and an empty string is returned when neither type is among slot 0's groups.
QString CDataCenter::InternalVariableGroupName(int code) const
{
    std::vector<ChannelGroupEntry> groups;
    GetSlotChannelGroups(kInternalVariableSlot, groups);
    for (int type : {RegisterType::Base + code, RegisterType::Base + kSecondRegisterTypeOffset + code}) {
        const auto found = std::find_if(groups.begin(), groups.end(),
                                        [type](const ChannelGroupEntry& group) { return group.ChannelTypeId == type; });
        if (found != groups.end())
            return found->Abbreviation;
    }
    return {};
}

// The record is taken by value and filled in before it is stored. The call returns an empty string
// and changes nothing when the code has no register list; otherwise it returns the new resource
// id, which is also the tag's address.
QString CDataCenter::AddInternalVariable(InternalVariableRecord record, int typeIndex, const QString& name)
{
    const int code = TagEngine::InternalItemDataTypeCode(record);
    if (!InternalRegisters.ListForCode(code))
        return {};
    const int index = NextInternalVariableIndex(code);
    const QString resourceId = InternalVariableResourceId(index, typeIndex);
    record.Definition.Name = name;
    record.Definition.ResourceText = resourceId;
    record.ChannelIndex = index;
    record.Definition.IsInput = record.Direction;
    AddResourceTypeItem(record);
    const int type = RegisterType::Base + code;
    // These start at 0 and are filled by reference from the tag definition found for the resource
    // id and type.
    int tagCode = 0;
    int dnp3Type = 0;
    int direction = 0;
    LookupTagDefinitionFields(resourceId, type, tagCode, dnp3Type, direction);
    TagRecord tag;
    tag.Construct(name, name, InternalVariableGroupName(code), type, resourceId, direction, tagCode, dnp3Type);
    AppendTag(std::move(tag));
    return resourceId;
}

// Refuses with false only when a tag at the address exists and some service uses it. Otherwise the
// call deletes the tags at the address, then the first register record whose ResourceText matches.
// It returns true even when the code has no list or no record matches.
bool CDataCenter::DeleteInternalVariable(int code, const QString& resourceId)
{
    TagRecord tag;
    if (FindTagByAddress(resourceId, tag) && !tag.RelatedServices.empty())
        return false;
    DeleteTagsByAddress(resourceId, 1);
    const auto* list = InternalRegisters.ListForCode(code);
    if (!list)
        return true;
    const auto found = std::find_if(list->begin(), list->end(), [&resourceId](const InternalVariableRecord& item) {
        return item.Definition.ResourceText == resourceId;
    });
    if (found != list->end())
        RemoveInternalRegisterItem(code, found->ChannelIndex);
    return true;
}
