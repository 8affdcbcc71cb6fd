/*
 * Builds and resets the project model. The constructor reads the defaults path, the service
 * resource ids and the switch timeout from DefaultSettings.ini, takes the CAutoResource singleton
 * and then resets the project data. ResetProjectData empties the project's contents but leaves the
 * product attributes, which ResetProductAttributes clears on its own; both clear IsIEC. The DNP3
 * groups sit in a fixed array, found by object type through the defaults table.
 */
#include "CDataCenter.h"

#include "CAutoResource.h"
#include "ConfigFiles.h"
#include "IniFile.h"

namespace {

const QString kFirmwareBootSection = QStringLiteral("FWUBoot");
const QString kSwitchTimeoutKey = QStringLiteral("SwitchTimeout");

constexpr int kTimeZoneA = 35;
constexpr int kTimeZoneB = 36;

// The reset values of the DNP3 groups, in the model's group order.
const std::array<Dnp3PointGroup, CDataCenter::kDnp3GroupCount> kDnp3GroupDefaults{{
    {Dnp3ObjectType::BinaryInput, 1, 1, 0, 0, {}},
    {Dnp3ObjectType::BinaryOutput, 2, 0, 0, 0, {}},
    {Dnp3ObjectType::AnalogInput, 1, 1, 0, 0, {}},
    {Dnp3ObjectType::AnalogOutput, 1, 0, 0, 0, {}},
    {Dnp3ObjectType::Counter, 1, 1, 1, 1, {}},
}};

} // namespace

CDataCenter::CDataCenter()
{
    // The service settings records were built as members: each took its defaults from
    // DefaultSettings.ini and holds the CAutoResource singleton where it needs one.
    DefaultsPath = GetDefaultSettingsPath();
    // Needs DefaultsPath, set just above, as does the timeout read that follows.
    LoadServiceResourceIds();
    // A missing key gives kDefaultSwitchTimeout.
    SwitchTimeout = GetPrivateProfileInt(kFirmwareBootSection, kSwitchTimeoutKey, kDefaultSwitchTimeout, DefaultsPath);
    AutoResource = CAutoResource::GetInstance();
    // Runs last, once the defaults and the singleton are in place.
    ResetProjectData();
}

CDataCenter::~CDataCenter() = default;

void CDataCenter::ResetProjectData()
{
    ProjectName.clear();
    ModType.clear();
    SlotMask = 0;
    MaxSlotCount = 0;
    ModuleInfo = {};

    DISettings.clear();
    DIOSettings.clear();
    SystemVariables = {};
    ResourceGroups.clear();
    InternalRegisters = {};
    CellularSettings.clear();
    Slots.clear();
    Tags.clear();
    // A freshly reset model does not count as modified.
    Modified = 0;
    PendingSlotTags.clear();

    // The DNP3 groups go back to their defaults rather than being emptied.
    ResetDnp3Groups();

    Services.clear();
    FunctionRecords.clear();
    ServiceTagLists.clear();
    FtpServer = {};
    HARTAISettings.clear();
    AISettings.clear();
    HighSpeedAISettings.clear();
    AOSettings.clear();
    TCSettings.clear();
    RTDSettings.clear();

    SmtpServers.clear();
    Condition.Reset();
    AlarmMail.Reset();
    AlarmSms.Reset();
    AlarmSnmpTrap.Reset();
    SnmpAgent.SetDefaults();
    DataLogging.Reset();
    MailAlarmRecords.clear();
    Tavo.Reset();
    ModbusSlave.Reset();
    // The index of the next Modbus slave set starts again at 0 for the new project.
    NextModbusSlaveSetIndex = 0;
    Dnp3Outstation.Reset();
    HighSpeedLogProfiles.clear();
    SystemLog.Reset();
    ModbusMasterDevices.clear();
    Time.Reset();

    DOSettings.clear();
    RelaySettings.clear();
    SerialSettings.clear();
    NetworkSettings.clear();
    CanSettings.clear();
    PortTrunkSettings.clear();
    SwitchSettings.clear();

    RESTfulEnable = 0; // a project without a RESTful element must not inherit the last one's switch
    ToggleSwitchEnable = 0;
    RotarySwitchEnable = 0;
    LogEnable.Reset();
    ClearAllSlotChannelGroups();
    ResourceNames.clear();
    // Also cleared by ResetProductAttributes; only this flag is shared between the two resets.
    IsIEC = 0;
}

void CDataCenter::ResetProductAttributes()
{
    Series4100Flag = 0;
    CPU35Mode = 0;
    HSPAFlag = 0;
    IsIEC = 0;
    Dnp3Supported = 0;
    RESTfulSupported = 0;
    PortTrunkMode = 0;
}

void CDataCenter::LoadServiceResourceIds()
{
    for (const StatusTagSourceInfo& source : StatusTagSources()) {
        // The source's position chooses both the ini keys and the ServiceResourceTexts entry they
        // fill.
        const size_t position = static_cast<size_t>(StatusTagPosition(source.Source));
        const DefaultSettingsTagKeys& keys = RequiredDefaultSettings::kServiceStatusTags[position];
        const QString section = QString::fromLatin1(keys.Section);
        ServiceResourceText& text = ServiceResourceTexts[position];
        text.ResourceId =
            GetPrivateProfileString(section, QString::fromLatin1(keys.ResourceIdKey), QString(), DefaultsPath);
        text.Name = GetPrivateProfileString(section, QString::fromLatin1(keys.NameKey), QString(), DefaultsPath);
    }
}

// Relies on Dnp3Groups and kDnp3GroupDefaults being the same size, with index i holding the same
// group in both.
void CDataCenter::ResetDnp3Groups()
{
    // Assigning whole groups also empties each group's point list.
    for (size_t i = 0; i < Dnp3Groups.size(); ++i)
        Dnp3Groups[i] = kDnp3GroupDefaults[i];
}

Dnp3PointGroup* CDataCenter::Dnp3GroupOfType(int objectType)
{
    // The non-const lookup reuses the const one; the cast only takes back the const added for the
    // call.
    return const_cast<Dnp3PointGroup*>(std::as_const(*this).Dnp3GroupOfType(objectType));
}

const Dnp3PointGroup* CDataCenter::Dnp3GroupOfType(int objectType) const
{
    // The match goes by the defaults table's types, so index i of the defaults table must be the
    // group at index i. An unknown type gives nullptr.
    for (size_t i = 0; i < kDnp3GroupDefaults.size(); ++i) {
        if (kDnp3GroupDefaults[i].ObjectType == objectType)
            return &Dnp3Groups[i];
    }
    return nullptr;
}

int CDataCenter::SetDnp3GroupSetting(int objectType, int staticVariation, int eventVariation, int frozenVariation,
                                     int frozenEventVariation)
{
    // An unknown object type changes nothing, yet 1 is still returned.
    if (Dnp3PointGroup* group = Dnp3GroupOfType(objectType)) {
        group->StaticVariation = staticVariation;
        group->EventVariation = eventVariation;
        group->FrozenVariation = frozenVariation;
        group->FrozenEventVariation = frozenEventVariation;
    }
    return 1;
}

void CDataCenter::GetDnp3PointGroup(int objectType, Dnp3PointGroup& out) const
{
    // For an unknown type, out is left as the caller passed it.
    if (const Dnp3PointGroup* group = Dnp3GroupOfType(objectType))
        out = *group;
}

int CDataCenter::SetRESTfulEnable(int value)
{
    // Marks the model modified even when the value is the same.
    MarkModified();
    RESTfulEnable = value;
    return 1;
}

int CDataCenter::ExchangeTimeZone35And36(int zoneIndex)
{
    // Swaps only the two zone indexes: 35 gives 36, 36 gives 35, and 10 stays 10.
    if (zoneIndex == kTimeZoneA)
        return kTimeZoneB;
    if (zoneIndex == kTimeZoneB)
        return kTimeZoneA;
    return zoneIndex;
}

int CDataCenter::GetServiceTagList(int serviceId, TagDefinition& out) const
{
    for (const StatusTagSourceInfo& source : StatusTagSources()) {
        // A service id of 0 never matches, so 0 returns 0. The first source of the service fills
        // out.
        if (source.ServiceId != 0 && source.ServiceId == serviceId) {
            out = ServiceStatusTags[static_cast<size_t>(StatusTagPosition(source.Source))];
            return 1;
        }
    }
    return 0;
}
