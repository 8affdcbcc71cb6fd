// The controller-wide settings under "Setting" of slot 0: time zone and time servers, the FTP
// server switch and its accounts, the toggle and rotary switches and the log switches.
#include "CDataCenter.h"

#include "DeviceConfigurationNames.h"
#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "FileNumbers.h"
#include "ScrambledValues.h"
#include "SystemSettingNames.h"
#include "TextConversion.h"

using namespace DeviceFile;

namespace {

// Writes and reads the controller-wide settings under slot 0's "Setting". Each Save method adds
// its group under the slot's existing "Setting" child and returns without writing when that child
// is missing. Each Read...Element entry point ignores its int argument, calls the matching parse
// or load method and returns 0. Numbers read are kept within ranges and fall back to defaults, and
// FTP passwords pass through ScrambledValues both ways. Log entries are matched by fixed position
// in LogEnable.Entries: the system log, then the service logs from index 1, then the IEC engine.
constexpr int kTimeZoneMax = 62;
constexpr int kFtpAccountFlag = 1;
constexpr int kFtpServerFlag = 0;
constexpr qint32 kWrittenDebugOn = 2; // the file's form of a set debug flag
const QString kWrittenDebugOff = QStringLiteral("0");

IXMLElement* settingOf(IXMLElement* slotElement)
{
    return slotElement ? slotElement->FindChild(Name::Setting) : nullptr;
}

QString readTimeServerText(IXMLElement* item)
{
    QString text;
    // An item without a TimeServer value yields the item's own name as the server text.
    return ReadValue(item, Name::TimeServer, text) ? text : item->GetName();
}

void saveFtpAccountItem(const FtpAccountRecord& account, IXMLElement* item)
{
    AddValue(item, Name::Username, account.UserName);
    // The stored password goes through ScrambledValues::Written, which is given the item and the
    // value name.
    AddValue(item, Name::Password, ScrambledValues::Written(item, Name::Password, account.Password));
    // A comment is written only when non-empty; reading an absent comment gives the empty text
    // back.
    if (!account.FirstText.isEmpty())
        AddValue(item, Name::Comment, account.FirstText);
}

FtpAccountRecord readFtpAccountItem(IXMLElement* item)
{
    FtpAccountRecord account;
    account.UserName = TextOr(item, Name::Username, QString());
    account.Password = ScrambledValues::Read(item, Name::Password, TextOr(item, Name::Password, QString()));
    account.FirstText = TextOr(item, Name::Comment, QString());
    return account;
}

void saveServiceLogEntry(const LogEnableEntry& entry, IXMLElement* element)
{
    element->SetAttribute(Name::LogServiceId, IntToWString(entry.serviceID));
    // A set flag is written as 2 and a clear one as "0".
    element->SetAttribute(Name::LogDebugFlag, entry.debugFlag ? IntToWString(kWrittenDebugOn) : kWrittenDebugOff);
    element->SetAttribute(Name::LogLevel, IntToWString(entry.level));
}

void saveSystemLogEntry(const LogEnableEntry& entry, IXMLElement* element)
{
    saveServiceLogEntry(entry, element);
    element->SetAttribute(Name::LogStorage, IntToWString(entry.storage));
}

// An attribute that is present replaces the field; an absent one leaves it.
void readLogAttribute(IXMLElement* element, const QString& name, qint32& field)
{
    // An absent attribute leaves the field as it was.
    if (IXMLAttribute* attribute = element->GetAttribute(name))
        field = FileNumber::Int(FileNumber::Where::Attribute(element, name), attribute->GetValue());
}

void readServiceLogEntry(LogEnableEntry& entry, IXMLElement* element)
{
    // A null element leaves the whole entry unchanged.
    if (!element)
        return;
    readLogAttribute(element, Name::LogServiceId, entry.serviceID);
    if (IXMLAttribute* debug = element->GetAttribute(Name::LogDebugFlag)) {
        const qint32 written =
            FileNumber::Int(FileNumber::Where::Attribute(element, Name::LogDebugFlag), debug->GetValue());
        // Only a written 2 reads back as set; any other number, 1 included, clears the flag.
        entry.debugFlag = written == kWrittenDebugOn ? 1 : 0;
    }
    readLogAttribute(element, Name::LogLevel, entry.level);
}

void readSystemLogEntry(LogEnableEntry& entry, IXMLElement* element)
{
    if (!element)
        return;
    readServiceLogEntry(entry, element);
    readLogAttribute(element, Name::LogStorage, entry.storage);
}

} // namespace

void CDataCenter::SaveEnableElement(int value, IXMLElement* parent)
{
    if (!parent)
        return;
    AddSigned(parent, Name::Enable, value);
}

void CDataCenter::LoadEnableElement(int& out, IXMLElement* element)
{
    // The value is kept between 0 and 1, with 0 as the fallback.
    out = SignedOr(element, Name::Enable, 0, 1, 0);
}

void CDataCenter::SaveTimeSetting(IXMLElement* slotElement) const
{
    IXMLElement* setting = settingOf(slotElement);
    if (!setting)
        return;
    IXMLElement* group = setting->AddChild(Name::TimeSetting);
    AddSigned(group, Name::TimeZone, Time.TimeZone);
    IXMLElement* servers = group->AddChild(Name::TimeServer);
    AddSigned(servers, Name::SyncInterval, Time.SyncInterval);
    // Quantity is the number of servers that follow as numbered items.
    AddSigned(servers, Name::Quantity, Time.TimeServers.size());
    for (qsizetype i = 0; i < Time.TimeServers.size(); ++i)
        AddValue(servers->AddChild(ItemName(static_cast<int>(i))), Name::TimeServer, Time.TimeServers[i]);
}

int CDataCenter::ParseTimeSetting(IXMLElement* element)
{
    // The time zone is kept between 0 and 62, with the default time zone as the fallback.
    Time.TimeZone = SignedOr(element, Name::TimeZone, 0, kTimeZoneMax, TIME_SETTINGS::kDefaultTimeZone);
    IXMLElement* servers = element ? element->FindChild(Name::TimeServer) : nullptr;
    const SettingTriple& limits = Time.SyncIntervalValue;
    // The sync interval's range and fallback come from the model's SyncIntervalValue.
    Time.SyncInterval = SignedOr(servers, Name::SyncInterval, limits.minimum, limits.maximum, limits.defaultValue);
    // Servers are appended to the list already in Time; the list is not cleared first.
    for (IXMLElement* item : ItemsOf(servers, ListItems::Holds::ItemsAndValues))
        Time.TimeServers.append(readTimeServerText(item));
    return 0;
}

void CDataCenter::SaveFtpServer(IXMLElement* setting, bool withServerElement) const
{
    if (!setting)
        return;
    // When withServerElement is false, only the accounts are written.
    if (withServerElement)
        SaveEnableElement(FtpServer.Enable, setting->AddChild(Name::FtpServer));
    IXMLElement* accounts = setting->AddChild(Name::FtpAccount);
    AddSigned(accounts, Name::Quantity, FtpServer.Accounts.size());
    for (qsizetype i = 0; i < FtpServer.Accounts.size(); ++i)
        saveFtpAccountItem(FtpServer.Accounts[i], accounts->AddChild(ItemName(static_cast<int>(i))));
}

int CDataCenter::ParseFtpAccounts(IXMLElement* element, int flag)
{
    if (flag == kFtpServerFlag) {
        FtpServer.Enable = SignedOr(element, Name::Enable, 0, 0, 0);
    } else if (flag == kFtpAccountFlag) {
        // Accounts are appended to the existing list, one for each item.
        for (IXMLElement* item : ItemsOf(element, ListItems::Holds::ItemsAndValues))
            FtpServer.Accounts.append(readFtpAccountItem(item));
    }
    return 0;
}

void CDataCenter::SaveToggleSwitchControl(IXMLElement* slotElement) const
{
    if (IXMLElement* setting = settingOf(slotElement))
        SaveEnableElement(ToggleSwitchEnable, setting->AddChild(Name::ToggleSwitchControl));
}

void CDataCenter::SaveRotarySwitchControl(IXMLElement* slotElement) const
{
    if (IXMLElement* setting = settingOf(slotElement))
        SaveEnableElement(RotarySwitchEnable, setting->AddChild(Name::RotarySwitchControl));
}

void CDataCenter::SaveSystemServiceFlags(IXMLElement* slotElement) const
{
    IXMLElement* setting = settingOf(slotElement);
    if (!setting)
        return;
    const auto& entries = LogEnable.Entries;
    IXMLElement* group = setting->AddChild(Name::SystemLog);
    // The system log entry comes from its fixed index, while the service log entries take indices
    // 1 and up.
    saveSystemLogEntry(entries[LogEnableTable::kSystemLog], group->AddChild(Name::SystemLogEntry));
    IXMLElement* services = group->AddChild(Name::ServiceLogs);
    // Service log i is stored at entries[i + 1]; for example, the first name in ServiceLogEntries
    // pairs with entries[1].
    for (size_t i = 0; i < Name::ServiceLogEntries.size(); ++i)
        saveServiceLogEntry(entries[i + 1], services->AddChild(Name::ServiceLogEntries[i]));
    saveServiceLogEntry(entries[LogEnableTable::kIECEngine], group->AddChild(Name::IECEngine));
}

int CDataCenter::LoadSystemServiceFlags(IXMLElement* element)
{
    // A null element returns 0 and leaves every entry unchanged.
    if (!element)
        return 0;
    auto& entries = LogEnable.Entries;
    // A missing child is passed on as null, which leaves that entry as it was.
    readSystemLogEntry(entries[LogEnableTable::kSystemLog], element->FindChild(Name::SystemLogEntry));
    if (IXMLElement* services = element->FindChild(Name::ServiceLogs)) {
        for (size_t i = 0; i < Name::ServiceLogEntries.size(); ++i)
            readServiceLogEntry(entries[i + 1], services->FindChild(Name::ServiceLogEntries[i]));
    }
    readServiceLogEntry(entries[LogEnableTable::kIECEngine], element->FindChild(Name::IECEngine));
    return 0;
}

int CDataCenter::ReadTimeSettingElement(IXMLElement* element, int)
{
    // The parse result is ignored; the entry point always returns 0.
    ParseTimeSetting(element);
    return 0;
}

int CDataCenter::ReadFtpAccountElement(IXMLElement* element, int)
{
    ParseFtpAccounts(element, kFtpAccountFlag);
    return 0;
}

int CDataCenter::ReadFtpServerElement(IXMLElement* element, int)
{
    ParseFtpAccounts(element, kFtpServerFlag);
    return 0;
}

int CDataCenter::ReadToggleSwitchElement(IXMLElement* element, int)
{
    LoadEnableElement(ToggleSwitchEnable, element);
    return 0;
}

int CDataCenter::ReadRotarySwitchElement(IXMLElement* element, int)
{
    LoadEnableElement(RotarySwitchEnable, element);
    return 0;
}

int CDataCenter::ReadSystemLogElement(IXMLElement* element, int)
{
    LoadSystemServiceFlags(element);
    return 0;
}
