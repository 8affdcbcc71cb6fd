/*
 * Declares the DefaultSettings.ini names as constexpr QLatin1String views over literals, grouped
 * as sections, keys and the names pages use. A reader pairs a Section name with a Key name to
 * reach one value. A key listed under Key may appear in several sections, each with its own value.
 * The abbreviation keys take their text from RequiredDefaultSettings, so the required-key check
 * and the readers share those strings.
 */
#pragma once
// Section and key names of DefaultSettings.ini that the service settings records read. Misspelt
// names are part of the file format and stay as they are.

#include "RequiredDefaultSettings.h"

#include <QLatin1String>

namespace ServiceDefaultsIni {

namespace Section {
// These must match the file's bracketed section names letter for letter; a lookup under a
// different spelling finds nothing.
inline constexpr QLatin1String Tavo("TAVO");
inline constexpr QLatin1String Dnp3("DNP3");
inline constexpr QLatin1String Condition("Condition");
inline constexpr QLatin1String AlarmMail("AlarmMail");
inline constexpr QLatin1String AlarmSms("AlarmSMS");
inline constexpr QLatin1String DataLog("DataLog");
inline constexpr QLatin1String ModbusSlave("ModbusSlave");
inline constexpr QLatin1String ModbusMaster("ModbusMaster");
inline constexpr QLatin1String SystemLog("SystemLog");
inline constexpr QLatin1String TimeSetting("TimeSetting");
inline constexpr QLatin1String Smtp("SMTP");
// Holds the same text as RequiredDefaultSettings::kCellularApn.Section but is a separate literal,
// so a change to one does not reach the other.
inline constexpr QLatin1String Cellular("Cellular");
} // namespace Section

namespace Key {
// Shared by several sections.
inline constexpr QLatin1String QueueValue("QueueValue");
// The section given at the lookup decides which value this key yields; the same key in two
// sections can hold different values.
inline constexpr QLatin1String PortValue("PortValue");
inline constexpr QLatin1String ReconnectTimeoutValue("ReconnectTimeoutValue");
inline constexpr QLatin1String ConnectTimeoutValue("ConnectTimeoutValue");
inline constexpr QLatin1String DelayValue("DelayValue");
// Tries and DefaultTries are separate keys; a section may hold either or both.
inline constexpr QLatin1String Tries("Tries");
inline constexpr QLatin1String DefaultTries("DefaultTries");
inline constexpr QLatin1String UploadTryValue("UploadTryValue");
inline constexpr QLatin1String UploadTimeoutValue("UploadTimeoutValue");

// [TAVO]
inline constexpr QLatin1String LimitServerCount("LimitServerCount");
// The TAVO keys are looked up in Section::Tavo.
inline constexpr QLatin1String HeartbeatValue("HeartbeatValue");

// [DNP3]
inline constexpr QLatin1String DestAddrValue("DestAddrValue");
inline constexpr QLatin1String DestPortValue("DestPortValue");
inline constexpr QLatin1String FragmentSizeValue("FragmentSizeValue");
inline constexpr QLatin1String APConfirmTimeoutValue("APConfirmTimeoutValue");
inline constexpr QLatin1String DLResponseTimeoutValue("DLResponseTimeoutValue");
inline constexpr QLatin1String DLMaxRetryValue("DLMaxRetryValue");
// This key and the next spell "unsolicited" differently, and each must keep its own spelling to
// match the file.
inline constexpr QLatin1String UnsoliciteTimeoutValue("UnsoliciteTimeoutValue");
inline constexpr QLatin1String UnsolicitedRetryValue("UnsolicitedRetryValue");
inline constexpr QLatin1String EventBufferOverflow("EventBufferOverflow");
inline constexpr QLatin1String MaxBinaryEventStorage("MaxBinaryEventStorage");
inline constexpr QLatin1String MaxAnalogEventStorage("MaxAnalogEventStorage");
inline constexpr QLatin1String MaxCounterEventStorage("MaxCounterEventStorage");
inline constexpr QLatin1String UnsoliciteHoldTimeValue("UnsoliciteHoldTimeValue");
inline constexpr QLatin1String UnsoliciteTriggerClass1("UnsoliciteTriggerClass1");
inline constexpr QLatin1String UnsoliciteTriggerClass2("UnsoliciteTriggerClass2");
inline constexpr QLatin1String UnsoliciteTriggerClass3("UnsoliciteTriggerClass3");
inline constexpr QLatin1String Limit("Limit");
inline constexpr QLatin1String LocalAddrValue("LocalAddrValue");
inline constexpr QLatin1String LocalPortValue("LocalPortValue");

// [DataLog]
inline constexpr QLatin1String ProfileLogIntervalValue("ProfileLogIntervalValue");
inline constexpr QLatin1String FreeStorageForLog("FreeStorageForLog");
// The file's own spelling is kept, so renaming this text would stop the value from being found.
inline constexpr QLatin1String SeperatedIntervalValue("SeperatedIntervalValue");
inline constexpr QLatin1String RecordsPerFile("RecordsPerFile");
inline constexpr QLatin1String ProfileFilesOfLogValue("ProfileFilesOfLogValue");

// [ModbusSlave]
inline constexpr QLatin1String UnitIDValue("UnitIDValue");
// A ModbusSlave key, distinct from the ModbusMaster UnitID below.
inline constexpr QLatin1String IdleTimeoutValue("IdleTimeoutValue");

// [ModbusMaster]
inline constexpr QLatin1String UnitID("UnitID");
// The ModbusMaster keys have no Value suffix, unlike most of the keys above.
inline constexpr QLatin1String TCPPort("TCPPort");
inline constexpr QLatin1String FailRetry("FailRetry");
inline constexpr QLatin1String PollingDelay("PollingDelay");
inline constexpr QLatin1String RecoverDelay("RecoverDelay");
inline constexpr QLatin1String Timeout("Timeout");
inline constexpr QLatin1String KeepAliveInterval("KeepAliveInterval");
inline constexpr QLatin1String IP("IP");

// [TimeSetting]
inline constexpr QLatin1String SyncIntervalValue("SyncIntervalValue");

// [Cellular]
inline constexpr QLatin1String PINGCheckRetryInterval("PINGCheckRetryInterval");

// Channel abbreviation lists of any channel section.
inline constexpr QLatin1String Abbreviation(RequiredDefaultSettings::kAbbreviationKey);
// These four name the system-register lists by language and series within
// RequiredDefaultSettings::kSystemRegisterSection.
inline constexpr QLatin1String AbbreviationIec(RequiredDefaultSettings::kSystemRegisterIecKey);
inline constexpr QLatin1String AbbreviationIec4100(RequiredDefaultSettings::kSystemRegisterIec4100Key);
inline constexpr QLatin1String AbbreviationC(RequiredDefaultSettings::kSystemRegisterCKey);
inline constexpr QLatin1String AbbreviationC4100(RequiredDefaultSettings::kSystemRegisterC4100Key);
} // namespace Key

// Names under which the pages ask a record for a triple where they differ from the file's key.
namespace GetterKey {
// A getter name differs in text from its file key, for example ConnectTimeoutValue in the file
// against this name on the pages, so the two cannot be swapped for each other.
inline constexpr QLatin1String ConncetTimeoutValue("ConncetTimeoutValue");
inline constexpr QLatin1String MaxBMaxEventStorage("MaxBMaxEventStorage");
inline constexpr QLatin1String MaxAMaxEventStorage("MaxAMaxEventStorage");
inline constexpr QLatin1String MaxCMaxEventStorage("MaxCMaxEventStorage");
} // namespace GetterKey

} // namespace ServiceDefaultsIni
