// The tag table: look-ups by name and by address, updates with their follow-up renames, deletion,
// and the renumbering of position-numbered service uses.
#include "CDataCenter.h"

#include "AlarmTextTags.h"
#include "TagEngineSupport.h"
#include "TraceLog.h"

#include <algorithm>
#include <array>

namespace {

// Data-type codes of the file's per-type tag quantities, by type index; the second is code + 9.
constexpr std::array<int, DataTypeCode::KindCount> kCodeOfTypeIndex{1, 2, 5, 4, 7, 9, 8, 3, 6};

// The range setting of the tag's channel in the slot's module record; 0 when either is gone.
template <typename Record, typename Setting>
int channelRangeOf(const std::vector<Record>& records, const TagRecord& tag, Setting setting, int& out)
{
    // Both the module record at the tag's slot and the channel at its ChannelIndex must exist. If
    // either is missing, the function returns 0 and out is untouched.
    const Record* record = FindRecordBySlot(records, tag.SlotIndex);
    const auto* channel = record ? EntryAt(record->Channels, tag.ChannelIndex) : nullptr;
    if (!channel)
        return 0;
    out = setting(channel->Setting);
    return 1;
}

// Lists that keep a tag's name beside its address: every entry of the address follows a rename.
template <typename List, typename AddressOf, typename NameOf>
bool renameEntries(List& entries, const QString& address, const QString& name, AddressOf addressOf, NameOf nameOf)
{
    // Reports whether any entry changed, so callers can mark the project modified only once.
    // Entries already holding the name do not count as changed.
    bool renamed = false;
    for (auto& entry : entries) {
        if (addressOf(entry) == address && nameOf(entry) != name) {
            nameOf(entry) = name;
            renamed = true;
        }
    }
    return renamed;
}

// In SelectedTags pairs, second holds the address and first holds the name.
template <typename Profiles>
bool renameInSelectedTags(Profiles& profiles, const QString& address, const QString& name)
{
    bool renamed = false;
    for (auto& profile : profiles) {
        renamed |= renameEntries(
            profile.SelectedTags, address, name, [](const auto& tag) -> const QString& { return tag.second; },
            [](auto& tag) -> QString& { return tag.first; });
    }
    return renamed;
}

// After item `removed` of a service is deleted, links to later items move down by one. Example:
// with removed = 2, links 3 and 4 become 2 and 3. A link to 2 itself stays 2.
void decrementAbove(std::vector<TagServiceLink>& links, int serviceId, int removed)
{
    for (TagServiceLink& link : links) {
        if (link.ServiceId == serviceId && link.ItemIndex > removed)
            --link.ItemIndex;
    }
}

} // namespace

int CDataCenter::IsTagNameFree(QString name) const
{
    // The name check ignores case. 1 means free.
    return Tags.HasNameNoCase(name) ? 0 : 1;
}

int CDataCenter::IsTagAddressFree(QString address) const
{
    // The address match is exact, unlike IsTagAddressUsed, which ignores case.
    return TagAddressExists(std::move(address)) ? 0 : 1;
}

int CDataCenter::IsTagAddressUsed(QString address) const
{
    return !address.isEmpty() && Tags.FirstAtNoCase(address) ? 1 : 0; // an empty text names no tag
}

QString CDataCenter::GetTagNameByAddress(QString address) const
{
    const TagRecord* tag = address.isEmpty() ? nullptr : Tags.FirstAtNoCase(address);
    return tag ? tag->TagName : QString();
}

int CDataCenter::LookupTagByName(QString name, TagRecord& out) const
{
    // This is the first tag with that name. The comparison's case sensitivity is left to
    // FirstNamed.
    const TagRecord* found = Tags.FirstNamed(name);
    if (!found)
        return 0;
    out = *found;
    return 1;
}

int CDataCenter::TagAddressExists(QString address) const
{
    return Tags.FirstAt(address) ? 1 : 0;
}

int CDataCenter::GetTagByName(QString address, TagRecord& out) const
{
    // The tag is looked up by its address, exactly as FindTagByAddress does.
    return FindTagByAddress(std::move(address), out);
}

int CDataCenter::FindTagByAddress(QString address, TagRecord& out) const
{
    const TagRecord* tag = Tags.FirstAt(address);
    if (!tag)
        return 0;
    out = *tag;
    return 1;
}

// Returns 0 only when no tag has the address, or its slot record or channel is missing. Channel
// types without a range setting return 1 with out set to 0.
int CDataCenter::GetTagChannelRange(QString address, int& out) const
{
    const TagRecord* tag = Tags.FirstAt(address);
    if (!tag)
        return 0;
    // Analog input kinds report InputRange, analog outputs report OutputRange, and thermocouple
    // and RTD channels report SensorType, each converted to int.
    const auto inputRange = [](const auto& setting) { return static_cast<int>(setting.InputRange); };
    const auto sensorType = [](const auto& setting) { return static_cast<int>(setting.SensorType); };
    switch (tag->ChannelTypeId) {
    case ChannelType::AnalogInput:
        return channelRangeOf(AISettings, *tag, inputRange, out);
    case ChannelType::HighSpeedAnalogInput:
        return channelRangeOf(HighSpeedAISettings, *tag, inputRange, out);
    case ChannelType::HartAnalogInput:
        return channelRangeOf(HARTAISettings, *tag, inputRange, out);
    case ChannelType::AnalogOutput:
        return channelRangeOf(
            AOSettings, *tag, [](const AOSettingBlock& setting) { return setting.OutputRange; }, out);
    case ChannelType::Thermocouple:
        return channelRangeOf(TCSettings, *tag, sensorType, out);
    case ChannelType::Rtd:
        return channelRangeOf(RTDSettings, *tag, sensorType, out);
    default:
        out = 0;
        return 1;
    }
}

int CDataCenter::GetTagList(std::vector<TagRecord>& out, int all, int typeId) const
{
    // When all is nonzero, typeId is ignored and every tag is copied. The count of copied tags is
    // returned.
    out.clear();
    std::copy_if(Tags.begin(), Tags.end(), std::back_inserter(out),
                 [&](const TagRecord& tag) { return all || tag.ChannelTypeId == typeId; });
    return static_cast<int>(out.size());
}

int CDataCenter::GetTagsByDataType(std::vector<TagRecord>& out, int code) const
{
    out.clear();
    std::copy_if(Tags.begin(), Tags.end(), std::back_inserter(out),
                 [code](const TagRecord& tag) { return tag.DataTypeCode == code; });
    return static_cast<int>(out.size());
}

int CDataCenter::GetTagsOfTypeIndex(int index) const
{
    // An out-of-range index returns 0. Example: index 2 gives code 5, so the count is tags of code
    // 5 plus tags of code 14.
    const int* code = TagEngine::ItemAt(kCodeOfTypeIndex, index);
    if (!code)
        return 0;
    std::vector<TagRecord> tags;
    // The vector is cleared on each call and only the counts are used, so reusing it is harmless.
    return GetTagsByDataType(tags, *code) + GetTagsByDataType(tags, *code + DataTypeCode::KindCount);
}

int CDataCenter::AppendTag(TagRecord tag)
{
    // AddTag gets 1 for a tag entering the table and 0 for one leaving, as in UpdateTag and
    // DeleteTagsByAddress.
    Tags.push_back(tag);
    AddTag(1, std::move(tag));
    return 1;
}

int CDataCenter::AddTagFromDefinition(ChannelGroupEntry group, TagDefinition definition, QString tagName)
{
    // The name must be non-empty and unused, ignoring case. The definition's address must be
    // unused, compared exactly.
    if (tagName.isEmpty() || !IsTagNameFree(tagName) || !IsTagAddressFree(definition.ResourceText)) {
        TraceLog("%s:%d tag %s at %s not added: name or address taken", __FILE__, __LINE__, qUtf8Printable(tagName),
                 qUtf8Printable(definition.ResourceText));
        return 0;
    }
    TagRecord tag;
    // The owner text of a tag made from a definition is its own name.
    tag.Construct(tagName, tagName, group.Abbreviation, group.ChannelTypeId, definition.ResourceText,
                  definition.IsInput, definition.TagType, definition.DNP3TagType);
    return AppendTag(std::move(tag));
}

int CDataCenter::UpdateTag(QString oldAddress, TagRecord tag)
{
    // Only the first tag at oldAddress is replaced. An unknown address returns 1 with nothing
    // changed.
    const int position = Tags.FirstPositionAt(oldAddress);
    if (position < 0)
        return 1;
    if (tag.ResID != oldAddress) {
        // The old record is announced as leaving before Replace overwrites it, then the new one is
        // announced as entering.
        AddTag(0, Tags.All()[static_cast<size_t>(position)]);
        Tags.Replace(static_cast<size_t>(position), tag);
        AddTag(1, std::move(tag));
        return 1; // the service lists keep the old address: nothing to rename
    }
    Tags.Replace(static_cast<size_t>(position), tag);
    AddTag(1, tag);
    // With the address unchanged, the possibly new name is copied into every list that keeps it
    // beside this address.
    RenameTagCopies(oldAddress, tag.TagName);
    return 1;
}

void CDataCenter::RenameTagCopies(QString address, QString name)
{
    // A single flag gathers changes from logging profiles, high-speed profiles, DNP3 points, the
    // SNMP table and TAVO control names. The project is marked modified at most once.
    bool renamed = renameInSelectedTags(DataLogging.Profiles, address, name);
    renamed |= renameInSelectedTags(HighSpeedLogProfiles, address, name);
    for (Dnp3PointGroup& group : Dnp3Groups) {
        renamed |= renameEntries(
            group.Points, address, name, [](const DNP3_POINT_SETTINGS& point) { return point.ResourceID; },
            [](DNP3_POINT_SETTINGS& point) -> QString& { return point.Name; });
    }
    renamed |= renameEntries(
        SnmpAgent.TagTable, address, name, [](const SNMP_AGENT_TAG_ITEM& item) { return item.TagResID; },
        [](SNMP_AGENT_TAG_ITEM& item) -> QString& { return item.TagName; });
    Tags.EditEach([&](TagRecord& tag) {
        // A TAVO control name follows only on tags that publish to TAVO with control-tag update
        // on, and whose control address matches.
        if (tag.PublishToTavo && tag.Tavo.ControlTagUpdate && tag.Tavo.Control == address &&
            tag.Tavo.ControlTagName != name) {
            tag.Tavo.ControlTagName = name;
            renamed = true;
        }
    });
    if (renamed)
        MarkModified();
}

void CDataCenter::DeleteTagsByAddress(QString address, int flag)
{
    // Every tag at the exact address is removed together.
    const std::vector<size_t> positions = Tags.PositionsAt(address);
    if (positions.empty())
        return;
    for (size_t position : positions)
        AddTag(0, Tags.All()[position]);
    // The name is read before EraseAt, while the positions still index the table.
    const QString name = Tags.All()[positions.front()].TagName;
    Tags.EraseAt(positions);
    // A nonzero flag also removes the address from service lists and releases it from alarm texts.
    if (flag) {
        RemoveTagFromServiceLists(address);
        AlarmTextTags::ReleaseTag(*this, address, name);
    }
}

void CDataCenter::DeleteTagsOfEntries(std::vector<TagDefinition> definitions, int flag)
{
    for (const TagDefinition& definition : definitions)
        DeleteTagsByAddress(definition.ResourceText, flag);
}

void CDataCenter::ShiftResourceIndices(int serviceId, int removedItem)
{
    MarkModified();
    // Services that number their items by id are left alone. The project is still marked modified.
    if (TagEngine::IsItemIdNumberedService(serviceId))
        return;
    // Every tag's links to this service past the removed item move down by one.
    Tags.EditEach([&](TagRecord& tag) { decrementAbove(tag.RelatedServices, serviceId, removedItem); });
}

void CDataCenter::ShiftServiceTagIndices(int type, int removedIndex)
{
    MarkModified();
    if (TagEngine::IsItemIdNumberedService(type))
        return;
    // The same renumbering is applied to the service tag lists' links, again only for
    // position-numbered services.
    for (ServiceTagRecord& record : ServiceTagLists)
        decrementAbove(record.Links, type, removedIndex);
}

void CDataCenter::RenameMailServerReference(QString oldName, QString newName)
{
    // Every alarm entry naming the server follows it, not only the first.
    for (MailAlarmRecord& record : MailAlarmRecords) {
        // Every matching alarm record is renamed, and each change marks the project modified.
        if (record.ServerName == oldName) {
            record.ServerName = newName;
            MarkModified();
        }
    }
}

void CDataCenter::ClearMailServerReference(QString name)
{
    // Clearing is a rename to empty text.
    RenameMailServerReference(std::move(name), QString());
}
