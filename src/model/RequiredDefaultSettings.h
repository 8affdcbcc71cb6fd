#pragma once
// The keys of DefaultSettings.ini without which a part of a project would be left out or built
// differently: the abbreviations that name the channels' resource elements, the names and
// resource ids of the status tags of the services and of their items, and the values a new module
// takes. Their readers take the names from here, and the check of the file beside the program asks
// the file for every one of them. A key whose reader has a built-in value equal to the shipped one
// is not here: the file may leave it out.

#include <array>
#include <vector>

struct DefaultSettingsKey {
    const char* Section;
    const char* Key;
};

// The resource-id text and the name of a tag, two keys of one section.
struct DefaultSettingsTagKeys {
    const char* Section;
    const char* ResourceIdKey;
    const char* NameKey;
};

namespace RequiredDefaultSettings {

// The status tag of each service, in the order of StatusTagSource.
inline constexpr std::array<DefaultSettingsTagKeys, 11> kServiceStatusTags{{
    {"AlarmMail", "ServiceAlarmMailResourceID", "ServiceAlarmMailName"},
    {"AlarmSMS", "ServiceAlarmSMSResourceID", "ServiceAlarmSMSName"},
    {"AlarmSNMP", "ServiceAlarmSNMPResourceID", "ServiceAlarmSNMPName"},
    {"SNMPAgent", "ServiceSNMPAgentResourceID", "ServiceSNMPAgentName"},
    {"TAVO", "ServiceTAVOResourceID", "ServiceTAVOName"},
    {"TAVO", "UpdateTriggerTagResourceID", "UpdateTriggerTagName"},
    {"ModbusMaster", "ServiceModbusResourceID", "ServiceModbusName"},
    {"ModbusSlave", "ServiceModbusSlaveResourceID", "ServiceModbusSlaveName"},
    {"DataLog", "ServiceDataLogResourceID", "ServiceDataLogName"},
    {"RESTfulAPI", "RESTfulAPIStatusResourceID", "RESTfulAPIStatusName"},
    {"DNP3", "DNP3StatusResourceID", "DNP3StatusName"},
}};

// The trigger and status tags made for each item of a service, in the order of CAutoResource::Kind.
inline constexpr std::array<DefaultSettingsTagKeys, 16> kItemTags{{
    {"AlarmMail", "AlarmMailTriggerResourceID", "AlarmMailTriggerName"},
    {"AlarmMail", "AlarmMailStatusResourceID", "AlarmMailStatusName"},
    {"AlarmSMS", "AlarmSMSTriggerResourceID", "AlarmSMSTriggerName"},
    {"AlarmSMS", "AlarmSMSStatusResourceID", "AlarmSMSStatusName"},
    {"AlarmSNMP", "AlarmSNMPTriggerResourceID", "AlarmSNMPTriggerName"},
    {"AlarmSNMP", "AlarmSNMPStatusResourceID", "AlarmSNMPStatusName"},
    {"SNMPAgent", "ServiceSNMPAgentResourceID", "ServiceSNMPAgentName"},
    {"TAVO", "TAVOTriggerResourceID", "TAVOTriggerName"},
    {"TAVO", "TAVOStatusResourceID", "TAVOStatusName"},
    {"ModbusMaster", "ModbusMasterStatusResourceID", "ModbusMasterStatusName"},
    {"ModbusMaster", "ModbusMasterErrorResourceID", "ModbusMasterErrorName"},
    {"DataLog", "DataLogStartStopResourceID", "DataLogStartStopName"},
    {"DataLog", "DataLogTriggerResourceID", "DataLogTriggerName"},
    {"DataLog", "DataLogStatusResourceID", "DataLogStatusName"},
    {"DataLog", "FTPTriggerResourceID", "FTPTriggerName"},
    {"DataLog", "FTPStatusResourceID", "FTPStatusName"},
}};

// A channel's tag at resource type i is written as "ResID_" and entry i of its group's list; a
// tag without an entry is left out of the file.
inline constexpr const char* kAbbreviationKey = "abbreviation";
inline constexpr std::array<const char*, 12> kAbbreviationSections{
    "DI", "DO", "Relay", "DIO", "AI", "HART", "HARTSENSORABB", "AO", "TC", "RTD", "Cellular", "Power",
};
// The system registers' lists, by language and series.
inline constexpr const char* kSystemRegisterSection = "SystemRegister";
inline constexpr const char* kSystemRegisterIecKey = "abbreviationIEC";
inline constexpr const char* kSystemRegisterIec4100Key = "abbreviationIEC_4100";
inline constexpr const char* kSystemRegisterCKey = "abbreviationC";
inline constexpr const char* kSystemRegisterC4100Key = "abbreviationC_4100";

// What a new module or product takes where the reader has no value of its own: the access point
// name of a cellular module, the pulse frequency of the relay modules (their APID and the key),
// and the default range or sensor of each analog and temperature module with that range's line.
inline constexpr DefaultSettingsKey kCellularApn{"Cellular", "APN"};
inline constexpr auto kModuleDefaults = std::to_array<DefaultSettingsKey>({
    kCellularApn,
    {"Relay", "0x80412308InitialFrequency"},
    {"Relay", "0x80422308InitialFrequency"},
    {"AIRangeDefault", "41M-5470-T"},
    {"AIRangeDefault", "41M-5430-T"},
    {"AIRangeDefault", "42M-5470"},
    {"AIRange", "4-20mA"},
    {"AIRange", "-10-10V"},
    {"HARTRangeDefault", "41M-5480-T"},
    {"HARTRangeDefault", "42M-5480"},
    {"HARTAIRange", "4-20mA"},
    {"AORange", "41M-5404-T"},
    {"AORange", "42M-5404"},
    {"AORange", "4-20mA"},
    {"TCSensorType", "41M-5308-T"},
    {"TCSensorType", "42M-5308"},
    {"TCSensorType", "K"},
    {"RTDSensorType", "41M-5506-T"},
    {"RTDSensorType", "42M-5506"},
    {"RTDSensorType", "PT100"},
});

// Every key above, in this order, each once: what DefaultSettings.ini must hold.
std::vector<DefaultSettingsKey> AllKeys();

} // namespace RequiredDefaultSettings
