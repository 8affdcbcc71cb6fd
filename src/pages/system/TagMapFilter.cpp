/*
 * Decides which tags the tag map shows and builds the choices for its filter combos. Passes tests
 * one tag by slot, channel type and mode, or by service use; Apply runs it over a whole table and
 * keeps positions. Mode numbers line up with ModeEntries: 0 means all, input mode names count up
 * from 1 and output mode names from 4, in the order the defaults list them. The three per-type
 * mode functions test those same numbers against a tag's resource type.
 */
#include "TagMapFilter.h"

#include "CDataCenter.h"
#include "IecTypeName.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "ResourceTypeName.h"
#include "ServiceDefaultsReader.h"
#include "TagDialogStrings.h"
#include "TypeIds.h"

#include <algorithm>

namespace {

constexpr int kCpuNameResource = 999;
// These are the values of the first input and first output mode names; ModeEntries numbers the
// rest after them.
constexpr int kFirstInputModeValue = 1;
constexpr int kFirstOutputModeValue = 4;

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

bool digitalInputMode(int mode, int rt)
{
    // Input modes 0 to 3 are tested, and any other value passes nothing: mode 2 refuses resource
    // type 5 and accepts type 3.
    switch (mode) {
    case 0:
        return true;
    case 1:
        return rt == 0;
    case 2:
        return rt != 0 && rt != 5;
    case 3:
        return !inRange(rt, 0, 4);
    default:
        return false;
    }
}

bool digitalInputOutputMode(int mode, int rt)
{
    // Modes 0, 1, 2, 4 and 5 are tested, and any other value passes nothing; mode 0 here refuses
    // resource type 0.
    switch (mode) {
    case 0:
        return rt != 0;
    case 1:
        return rt == 1;
    case 2:
        return inRange(rt, 2, 5);
    case 4:
        return rt == 6;
    case 5:
        return inRange(rt, 7, 8);
    default:
        return false;
    }
}

bool outputMode(int mode, int rt)
{
    // Output and relay tags share these modes: mode 4 refuses resource types 1 and 2, and mode 5
    // refuses 0.
    switch (mode) {
    case 0:
        return true;
    case 4:
        return rt != 1 && rt != 2;
    case 5:
        return rt != 0;
    default:
        return false;
    }
}

void appendModes(std::vector<FilterEntry>& entries, const char* section, int firstValue)
{
    // Each name under Mode in the section gets the next value, so a DI list of three names yields
    // 1, 2 and 3.
    int value = firstValue;
    for (const QString& name : ServiceDefaults::ReadList(QLatin1String(section), QStringLiteral("Mode")))
        entries.push_back({name, value++});
}

bool isPowerModule(const QString& name)
{
    static const QStringList kPowerModules = {QStringLiteral("ulTEK 4100-PK1-15W-T"),
                                              QStringLiteral("ulTEK 4100-PK1-30W-T"),
                                              QStringLiteral("ulTEK 4100-PK2-50W-T")};
    return kPowerModules.contains(name);
}

} // namespace

bool ModePasses(int channelType, int mode, int resourceType)
{
    // Channel types without modes pass every mode.
    switch (channelType) {
    case ChannelType::DigitalInput:
        return digitalInputMode(mode, resourceType);
    case ChannelType::DigitalInputOutput:
        return digitalInputOutputMode(mode, resourceType);
    case ChannelType::DigitalOutput:
    case ChannelType::Relay:
        return outputMode(mode, resourceType);
    default:
        return true;
    }
}

int ServiceNodeId(int serviceId)
{
    // The tree groups uses by the returned id, so these three services' uses hang under the paired
    // service's node.
    switch (serviceId) {
    case ServiceId::Tavo:
        return ServiceId::TavoServer;
    case ServiceId::Dnp3Outstation:
        return ServiceId::Dnp3Master;
    case ServiceId::SnmpAgent:
        return ServiceId::SnmpAgentLink;
    default:
        return serviceId;
    }
}

bool ServiceUseMatches(const TagRecord& tag, int serviceId)
{
    // Three services stand for two use ids each; a tag matches when any of its uses carries one of
    // them.
    std::vector<int> ids = {serviceId};
    if (serviceId == ServiceId::Tavo)
        ids = {ServiceId::TavoServer, ServiceId::TavoTagLink};
    else if (serviceId == ServiceId::SnmpAgent)
        ids = {ServiceId::SnmpAgentLink, ServiceId::SnmpAgentLink2};
    else if (serviceId == ServiceId::Dnp3Outstation)
        ids = {ServiceId::Dnp3Master, ServiceId::Dnp3Point};
    return std::any_of(tag.RelatedServices.begin(), tag.RelatedServices.end(), [&ids](const TagServiceLink& use) {
        return std::find(ids.begin(), ids.end(), use.ServiceId) != ids.end();
    });
}

bool TagMapFilter::Passes(const TagRecord& tag) const
{
    switch (kind) {
    case kBySlot:
        // A type of 0 or below means any channel type and skips the mode test.
        if (tag.SlotIndex != target || (type > 0 && tag.ChannelTypeId != type))
            return false;
        // A negative mode is read as 0, the all entry.
        return type <= 0 || ModePasses(type, std::max(mode, 0), tag.ResourceType);
    case kByService:
        // The all-services entry shows every tag with at least one use.
        if (target == kAllServices)
            return !tag.RelatedServices.empty();
        return ServiceUseMatches(tag, target);
    default:
        return true;
    }
}

std::vector<size_t> TagMapFilter::Apply(const std::vector<TagRecord>& tags) const
{
    std::vector<size_t> passed;
    // Positions keep the table's order, so the caller can index back into the same vector.
    passed.reserve(tags.size());
    for (size_t position = 0; position < tags.size(); ++position) {
        if (Passes(tags[position]))
            passed.push_back(position);
    }
    return passed;
}

QString SlotLabel(const CDataCenter& model, int slot)
{
    const QString module = model.GetSlotName(slot);
    const QString slotWord = LoadLangString(kStringSlotWord);
    // The power slot, and any slot holding one of the listed power modules, shows as slot 0 (PWR).
    if (slot == kPowerSlot || isPowerModule(module))
        return QStringLiteral("%1 0(PWR): %2").arg(slotWord, module);
    if (slot == 0)
        return QStringLiteral("%1 0(CPU): %2")
            .arg(slotWord, model.IsSeries4100() ? model.GetResourceName(kCpuNameResource) : module);
    // Other slots read as "<slot word> 3: <module>", using the language's slot word.
    return QStringLiteral("%1 %2: %3").arg(slotWord).arg(slot).arg(module);
}

std::vector<FilterEntry> SlotEntries(const CDataCenter& model)
{
    std::vector<FilterEntry> entries;
    // The power slot comes first, and only when a 4100 series holds a module there.
    if (model.IsSeries4100() && model.SlotHasModule(kPowerSlot))
        entries.push_back({SlotLabel(model, kPowerSlot), kPowerSlot});
    // The loop stops below kPowerSlot, so the power slot is never listed twice, even when
    // MaxSlotCount reaches it.
    for (int slot = 0; slot <= std::min(model.MaxSlotCount, kPowerSlot - 1); ++slot) {
        if (model.IsSlotUsed(slot))
            entries.push_back({SlotLabel(model, slot), slot});
    }
    return entries;
}

std::vector<FilterEntry> ServiceEntries(const CDataCenter& model)
{
    // The all entry uses kAllServices, so Passes can tell it apart from a real service.
    std::vector<FilterEntry> entries = {{LoadLangString(kStringFilterAll), TagMapFilter::kAllServices}};
    for (const ServiceRecord& service : model.GetServiceList()) {
        // Services not present in the project are left out.
        if (service.Present)
            entries.push_back({service.ServiceText2, service.ServiceId});
    }
    return entries;
}

std::vector<FilterEntry> ChannelTypeEntries(const CDataCenter& model, int slot)
{
    std::vector<FilterEntry> entries = {{LoadLangString(kStringFilterAll), 0}};
    std::vector<ChannelGroupEntry> groups;
    model.GetSlotChannelGroups(slot, groups);
    for (const ChannelGroupEntry& group : groups) {
        // Groups whose type cannot be selected are left out.
        if (!IsSelectableResourceType(group.ChannelTypeId))
            continue;
        QString name = ResourceTypeName(model, group);
        // IEC projects show internal register types by their IEC name.
        if (model.IsIECMode() && IsInternalRegisterType(group.ChannelTypeId))
            name = ToIecTypeName(name);
        entries.push_back({name, group.ChannelTypeId});
    }
    return entries;
}

bool HasModeFilter(int channelType)
{
    // The test is by numeric range, so every channel type id from DigitalInput to Relay inclusive
    // counts.
    return inRange(channelType, ChannelType::DigitalInput, ChannelType::Relay);
}

std::vector<FilterEntry> ModeEntries(int channelType)
{
    std::vector<FilterEntry> entries = {{LoadLangString(kStringFilterAll), 0}};
    switch (channelType) {
    case ChannelType::DigitalInput:
        appendModes(entries, "DI", kFirstInputModeValue);
        break;
    case ChannelType::DigitalInputOutput:
        // Digital input/output offers the input names numbered from 1, then the output names
        // numbered from 4.
        appendModes(entries, "DI", kFirstInputModeValue);
        appendModes(entries, "DO", kFirstOutputModeValue);
        break;
    case ChannelType::DigitalOutput:
        appendModes(entries, "DO", kFirstOutputModeValue);
        break;
    case ChannelType::Relay:
        // Relays number their own list's names from 4, the same values that outputMode tests.
        appendModes(entries, "Relay", kFirstOutputModeValue);
        break;
    default:
        break;
    }
    return entries;
}
