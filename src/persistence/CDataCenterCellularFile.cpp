// The cellular settings of a slot, and the resource lists of the cellular part, the CPU's system
// registers and the power modules (written only).
#include "CDataCenter.h"

#include "AbbreviationLists.h"
#include "ChannelElementNames.h"
#include "DeviceConfigurationNames.h"
#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "PortSettingNames.h"
#include "ScrambledValues.h"
#include "SystemSettingNames.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "Validation.h"

using namespace DeviceFile;

namespace {

// Highest band accepted when loading; values outside 0 to 8 give the default of 0.
constexpr int kBandMax = 8;
// The connection tag is always queued under slot 0.
constexpr int kConnectionTagSlot = 0;
// Resource text that identifies the connection-status definition among the cellular tag
// definitions; it is matched exactly.
const QString kConnectionTagResource = QStringLiteral("0.0.6.0.5");
// Alias pattern filled in order with the slot, the slot's tag prefix and the definition's name.
constexpr char16_t kConnectionTagAlias[] = u"S%d_%s_%s";
// Entries left out of a system-register list that is longer than the register count.
constexpr qsizetype kIecOmittedFirst = 3;
constexpr qsizetype kCOmittedFirst = 5;
constexpr qsizetype kOmittedCount = 2;

// The setting and resource children of a slot element; either one may be null.
struct SlotHalves {
    IXMLElement* setting = nullptr;
    IXMLElement* resource = nullptr;
};

// A null slot element gives two null halves, so each caller's own check turns it away.
SlotHalves halvesOf(IXMLElement* slotElement)
{
    if (!slotElement)
        return {};
    return {slotElement->FindChild(Name::Setting), slotElement->FindChild(Name::Resource)};
}

// One element per tag named by the abbreviation at the tag's position, holding "ResID".
void addNamedResourceIds(IXMLElement* group, const std::vector<TagDefinition>& tags, qint32 tagCount,
                         const QStringList& abbreviations, const QString& section)
{
    // Writes only as many tags as both the definitions and the count allow, with a negative count
    // taken as 0; e.g. 5 definitions with a count of 3 give 3 elements.
    const size_t count = std::min(tags.size(), static_cast<size_t>(std::max(tagCount, 0)));
    for (size_t i = 0; i < count; ++i) {
        QString abbreviation;
        // A position without an abbreviation gets no element, and the tags after it keep their own
        // positions.
        if (AbbreviationAt(abbreviations, static_cast<qsizetype>(i), section, abbreviation))
            AddValue(group->AddChild(abbreviation), Name::ResID, tags[i].ResourceText);
    }
}

void saveCellularConfig(const CellularConfig& config, IXMLElement* group)
{
    AddSigned(group, Name::Enable, config.Enable);
    // The SIM PIN and the password are passed through ScrambledValues::Written; LoadCellularConfig
    // reads them back with ScrambledValues::Read.
    AddValue(group, Name::SimPin, ScrambledValues::Written(group, Name::SimPin, config.SimPin));
    AddSigned(group, Name::Band, config.Band);
    AddValue(group, Name::Username, config.UserName);
    AddValue(group, Name::Password, ScrambledValues::Written(group, Name::Password, config.Password));
    AddValue(group, Name::APN, config.APN);
    AddSigned(group, Name::AutoCheckEnable, config.AutoCheck.AutoCheckEnable);
    AddValue(group, Name::AutoCheckHostname, config.AutoCheck.AutoCheckHostname);
    AddSigned(group, Name::AutoCheckInterval, config.AutoCheck.AutoCheckInterval);
}

// Returns the first definition with the connection resource text, or nullptr when no definition
// has it.
const TagDefinition* findConnectionDefinition(const CellularRecord& record)
{
    for (const TagDefinition& definition : record.TagDefinitions) {
        if (definition.ResourceText == kConnectionTagResource)
            return &definition;
    }
    return nullptr;
}

} // namespace

void CDataCenter::SaveCellularResource(const CellularRecord& record, IXMLElement* slotElement) const
{
    const SlotHalves halves = halvesOf(slotElement);
    // Both halves must exist; if either one is missing, nothing is written.
    if (!halves.setting || !halves.resource)
        return;
    // The config goes under the setting half, and the tag ids go under the resource half, each in
    // a CellularSetting child.
    saveCellularConfig(record.Config, halves.setting->AddChild(Name::CellularSetting));
    QStringList abbreviations;
    GetAbbreviationList(Name::CellularSection, abbreviations);
    addNamedResourceIds(halves.resource->AddChild(Name::CellularSetting), record.TagDefinitions, record.ResSize,
                        abbreviations, Name::CellularSection);
}

void CDataCenter::LoadCellularSetting(CellularRecord& record, IXMLElement* element)
{
    LoadCellularConfig(record.Config, element);
    // The auto-check values are read from the same element after the config, because
    // LoadCellularConfig does not read them.
    LoadAutoCheckSetting(record.Config.AutoCheck, element);
    const TagDefinition* connection = findConnectionDefinition(record);
    // Without a connection definition, only the settings are loaded and no tag is queued.
    if (!connection)
        return;
    // Works on a copy, so the bound name is set only on the queued definition and the record's own
    // definition stays unchanged.
    TagDefinition queued = *connection;
    const QString prefix = GetSlotTagPrefix(kConnectionTagSlot, ChannelType::ConnectionStatus);
    // The alias is filled from slot 0, the connection-status prefix and the definition's name,
    // then made into a valid tag name.
    queued.BoundTagName =
        MakeValidTagName(FormatText(kConnectionTagAlias, {kConnectionTagSlot, prefix, connection->Name}));
    QueueTagFromDefinition(queued, prefix, ChannelType::ConnectionStatus, 0, 0);
}

void CDataCenter::LoadCellularConfig(CellularConfig& config, IXMLElement* element)
{
    config.Enable = SignedOr(element, Name::Enable, 0, 0, 0);
    config.UserName = TextOr(element, Name::Username, QString());
    config.Password = ScrambledValues::Read(element, Name::Password, TextOr(element, Name::Password, QString()));
    config.SimPin = ScrambledValues::Read(element, Name::SimPin, TextOr(element, Name::SimPin, QString()));
    config.APN = TextOr(element, Name::APN, QString());
    // The band is read in the range 0 to kBandMax, with 0 as the default.
    config.Band = SignedOr(element, Name::Band, 0, kBandMax, 0);
}

void CDataCenter::LoadAutoCheckSetting(CELLULAR_SETTINGS& settings, IXMLElement* element)
{
    // The defaults are loaded first, because the retry-interval limits they set are what bound the
    // interval read below.
    LoadCellularDefaults(settings);
    const SettingTriple& limits = settings.PINGCheckRetryInterval;
    settings.AutoCheckEnable = SignedOr(element, Name::AutoCheckEnable, 0, 1, 0);
    settings.AutoCheckHostname = TextOr(element, Name::AutoCheckHostname, QString());
    settings.AutoCheckInterval =
        SignedOr(element, Name::AutoCheckInterval, limits.minimum, limits.maximum, limits.defaultValue);
}

void CDataCenter::SaveSystemRegister(const ResourceGroupRecord& record, IXMLElement* slotElement) const
{
    const SlotHalves halves = halvesOf(slotElement);
    if (!halves.resource)
        return;
    QStringList abbreviations;
    // The 4100 flag and the IEC flag together choose which abbreviation list names the registers.
    const bool is4100 = record.Series4100Flag != 0;
    if (record.IECFlag)
        GetIecAbbreviationList(Name::SystemRegisterSection, is4100, abbreviations);
    else
        GetCAbbreviationList(Name::SystemRegisterSection, is4100, abbreviations);
    // A product with fewer registers lacks two of the listed ones.
    if (record.ResSize < abbreviations.size()) {
        // Example: with an IEC list of 10 names and a count of 8, the names at indexes 3 and 4 are
        // removed; a C list loses the names at indexes 5 and 6 instead.
        const qsizetype first = record.IECFlag ? kIecOmittedFirst : kCOmittedFirst;
        // A list too short to hold both names past the first index is left whole; e.g. a C list of
        // 6 names is not changed.
        if (first + kOmittedCount <= abbreviations.size())
            abbreviations.remove(first, kOmittedCount);
    }
    addNamedResourceIds(halves.resource->AddChild(Name::SystemRegister), record.TagDefinitions, record.ResSize,
                        abbreviations, Name::SystemRegisterSection);
}

void CDataCenter::SavePowerResource(const ResourceGroupRecord& record, IXMLElement* slotElement) const
{
    const SlotHalves halves = halvesOf(slotElement);
    if (!halves.setting || !halves.resource)
        return;
    QStringList abbreviations;
    GetAbbreviationList(Name::PowerSection, abbreviations);
    IXMLElement* group = halves.resource->AddChild(Name::Power);
    // Writes the smaller of the definition count and the resource count, with a negative count
    // taken as 0.
    const size_t count = std::min(record.TagDefinitions.size(), static_cast<size_t>(std::max(record.ResSize, 0)));
    for (size_t i = 0; i < count; ++i) {
        QString abbreviation;
        if (!AbbreviationAt(abbreviations, static_cast<qsizetype>(i), Name::PowerSection, abbreviation))
            continue;
        // The element is named by the abbreviation without its last character: PWR1 gives ResID_PWR.
        abbreviation.chop(1);
        // Each child is named by the tag's own index, so a skipped position leaves a gap in those
        // names rather than a renumbering.
        AddValue(group->AddChild(ItemName(static_cast<int>(i))), Name::ResIDPrefix + abbreviation,
                 record.TagDefinitions[i].ResourceText);
    }
}
