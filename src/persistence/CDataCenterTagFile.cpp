// The "TagConfiguration" group of "Product": the tag counts per data-type index and one "Tag_%d"
// per tag of the tag table.
#include "CDataCenter.h"

#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "FileNumbers.h"
#include "ListItems.h"
#include "NoCaseKey.h"
#include "PassedOver.h"
#include "ResultCodes.h"
#include "TagConfigurationNames.h"
#include "TextConversion.h"
#include "TypeIds.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

using namespace DeviceFile;

namespace {

constexpr int kSmsAlarmType = ServiceId::AlarmSms; // its tags exist only on products with HSPA

struct StoredTag {
    QString name;
    QString address;
    QString alias;
    int typeId = 0;
    QString direction; // "0": the program reads the tag
};

constexpr int kNoTypeIndex = -1;
constexpr int kNotLookedUp = -1; // no data-type code: the lookup leaves it when no definition matches

// The data-type code of a stored type index: codes 1..9 for a tag the program reads, 10..18 for
// one it writes; 0 for an index that names no type.
int storedDataTypeCode(int typeIndex, bool read)
{
    for (int code = DataTypeCode::First; code <= DataTypeCode::KindCount; ++code) {
        if (MapDataTypeCode(code) == typeIndex)
            return read ? code : code + DataTypeCode::KindCount;
    }
    return 0;
}

// The eight values a tag cannot do without; the alias and the type id lie inside "ChannelType",
// found by the deeper search. The direction and the three address numbers are only required.
bool readStoredTag(IXMLElement* tag, StoredTag& out)
{
    QString slotIndex, channelIndex, resourceType, typeId;
    const bool complete =
        ReadValue(tag, Name::TagName, out.name) && ReadValue(tag, Name::ResID, out.address) &&
        ReadValue(tag, Name::ReadWriteDircetion, out.direction) && ReadValue(tag, Name::SlotIndex, slotIndex) &&
        ReadValue(tag, Name::ChannelIndex, channelIndex) && ReadValue(tag, Name::ResourceType, resourceType) &&
        ReadValue(tag, Name::ChannelTypeAlias, out.alias) && ReadValue(tag, Name::ChannelTypeId, typeId);
    if (complete)
        out.typeId = FileNumber::Int(FileNumber::Where::Value(tag, Name::ChannelTypeId), typeId);
    return complete;
}

// Links with a missing or empty service id or item number are dropped.
void readRelatedServices(IXMLElement* tag, std::vector<TagServiceLink>& links)
{
    IXMLElement* related = tag->FindChild(Name::RelatedService);
    for (IXMLElement* item : ItemsOf(related)) {
        QString serviceId, itemIndex;
        if (!ReadValue(item, Name::RTUService, serviceId) || !ReadValue(item, Name::Index, itemIndex) ||
            serviceId.isEmpty() || itemIndex.isEmpty())
            continue;
        const quint32 service = FileNumber::Unsigned(FileNumber::Where::Value(item, Name::RTUService), serviceId);
        links.push_back(MakeIntPair(static_cast<int>(service),
                                    FileNumber::Int(FileNumber::Where::Value(item, Name::Index), itemIndex)));
    }
}

// The SMS page makes an entry's tags on any product: they stay while an entry refers to them.
bool isTagOfSmsEntry(const CDataCenter& model, const QString& address)
{
    const auto& entries = model.AlarmSms.Entries;
    return std::any_of(entries.begin(), entries.end(), [&address](const ALARM_SMS_ITEM_SETTINGS& entry) {
        return entry.TriggerTag == address || entry.StatusTag == address;
    });
}

// The tag names of a file that the program takes for one name (letter case aside, as the tag
// table compares them), said once the tags are read.
class EqualNames {
public:
    void Add(const QString& name, const QString& item)
    {
        const NoCaseKey key(name);
        auto at = first_.constFind(key);
        if (at == first_.cend()) {
            at = first_.insert(key, groups_.size());
            groups_.emplace_back();
        }
        groups_[*at].append(QStringLiteral("\"%1\" (<%2>)").arg(name, item));
    }

    void Say(IXMLElement* list) const
    {
        for (const QStringList& group : groups_) {
            if (group.size() > 1)
                PassedOver::EqualNames(list, group);
        }
    }

private:
    QHash<NoCaseKey, size_t> first_;
    std::vector<QStringList> groups_;
};

// One "Tag_%d" into the table; false when a required value is missing.
bool loadTagElement(CDataCenter& model, IXMLElement* element, EqualNames& names)
{
    StoredTag stored;
    if (!readStoredTag(element, stored))
        return false;
    names.Add(stored.name, element->GetName());
    if (!model.HasHSPA() && stored.typeId == kSmsAlarmType && !isTagOfSmsEntry(model, stored.address))
        return true;
    int dataTypeCode = kNotLookedUp, secondValue = 0, direction = 0;
    model.LookupTagDefinitionFields(stored.address, stored.typeId, dataTypeCode, secondValue, direction);
    // A tag whose module or channel is not in the project (its slot passed over, a channel the
    // module lacks) keeps the type and direction the file stores: the open changes no tag.
    if (dataTypeCode == kNotLookedUp) {
        const bool read = stored.direction == Name::WrittenInputDirection;
        dataTypeCode = storedDataTypeCode(SignedOr(element, Name::DataType, 0, 0, kNoTypeIndex), read);
        direction = read ? Name::InputDirection : 0;
    }
    TagRecord tag;
    tag.Construct(stored.name, QString(), stored.alias, stored.typeId, stored.address, direction, dataTypeCode,
                  secondValue);
    readRelatedServices(element, tag.RelatedServices);
    model.Tags.push_back(tag);
    model.AddTag(1, std::move(tag));
    return true;
}

} // namespace

void CDataCenter::SaveTagConfiguration(IXMLElement* product) const
{
    if (!product)
        return;
    IXMLElement* group = product->AddChild(Name::TagConfiguration);
    for (size_t index = 0; index < Name::TagQuantities.size(); ++index) {
        const auto count = std::count_if(Tags.begin(), Tags.end(), [index](const TagRecord& tag) {
            return MapDataTypeCode(tag.DataTypeCode) == static_cast<int>(index);
        });
        AddSigned(group, Name::TagQuantities[index], count);
    }
    for (size_t i = 0; i < Tags.size(); ++i) {
        Tags[i].SaveTagElement(group->AddChild(NumberedName(Name::TagPrefix, static_cast<int>(i))));
        group->SaveChildren();
    }
}

int CDataCenter::LoadTagConfiguration(IXMLElement* product)
{
    IXMLElement* group = product ? product->FindChild(Name::TagConfiguration) : nullptr;
    if (!group)
        return kE_FAIL;
    // Each tag is freed once read, so the table grows while the file's elements go.
    const std::vector<IXMLElement*> elements = ListItems::Of(group, Name::TagPrefix, ListItems::Holds::ItemsAndValues);
    Tags.reserve(Tags.size() + elements.size());
    EqualNames names;
    for (IXMLElement* element : elements) {
        if (!loadTagElement(*this, element, names))
            return kE_FAIL;
        group->ReleaseChild(element);
    }
    names.Say(group);
    const bool olderFileWithoutConnectionTags = ConfigVersion == Name::ConfigVersionWithoutConnectionTags1 ||
                                                ConfigVersion == Name::ConfigVersionWithoutConnectionTags2;
    if (CurrentConfigVersion == 0 && olderFileWithoutConnectionTags && HSPAFlag)
        AddConnectionTags();
    return kS_OK;
}
