/*
 * Builds sample entries for each list service, with every field derived from the builder's
 * arguments so that no field repeats another of the same entry or of another entry. Builders that
 * take the model also register the tags the entry refers to through AddProjectTag, named
 * "<entry>_<role>" at addresses "0.<index>.<number>". The number differs for each builder and
 * role, so the index alone keeps two entries' tags apart. Pass such builders the same model the
 * entry is then stored in, or its tags will not be found there.
 */
#pragma once
// Entries of every list service, each field apart from its twin and from the other entries', with
// their tags in the project: names "<entry>_<role>" at addresses of their own.

#include "ListSweepFixture.h"

namespace ListSweep {

// Builds the QString from UTF-8 bytes, so test texts in any script reach the fields as written.
inline QString Q(const char* text) { return QString::fromUtf8(text); }

inline SMTP_SERVER_SETTINGS Smtp(const char* name, const char* description, const char* address, int port)
{
    SMTP_SERVER_SETTINGS server;
    server.Name = Q(name);
    server.Description = Q(description);
    server.ServerAddress = Q(address);
    server.Port = port;
    // The account and the password below are derived from the entry's own argument: "MailOne" gets
    // "account-MailOne", user "Alpha1" gets "pw-Alpha1". That keeps them apart across entries and
    // lets a test predict them.
    server.Account = Q("account-") + Q(name);
    return server;
}

inline FtpAccountRecord Ftp(const char* first, const char* user)
{
    FtpAccountRecord account;
    account.FirstText = Q(first);
    account.UserName = Q(user);
    account.Password = Q("pw-") + Q(user);
    return account;
}

// Two tags per entry, named and placed apart from each other and from the other entries'.
inline void AddTagPair(CDataCenter& model, const char* firstName, const char* firstAddress, const char* secondName,
                const char* secondAddress)
{
    AddProjectTag(model, firstName, firstAddress);
    AddProjectTag(model, secondName, secondAddress);
}

// With index 3 and name "PushA", the control tag is "0.3.9101" named "PushA_Ctl" and the status
// tag is "0.3.9102" named "PushA_Sta". Two servers given the same index would share both
// addresses.
inline TAVO_SERVER_ITEM_SETTINGS Tavo(CDataCenter& model, int index, const char* name, const char* address, int port)
{
    TAVO_SERVER_ITEM_SETTINGS server;
    server.Name = Q(name);
    server.IpAddress = Q(address);
    server.Port = port;
    server.Index = index;
    server.ControlTag = QStringLiteral("0.%1.9101").arg(index);
    server.StatusTag = QStringLiteral("0.%1.9102").arg(index);
    AddTagPair(model, qPrintable(Q(name) + "_Ctl"), qPrintable(server.ControlTag), qPrintable(Q(name) + "_Sta"),
               qPrintable(server.StatusTag));
    return server;
}

// Entry must have Name, Index, TriggerTag and StatusTag members, which is every requirement the
// body makes. Its tags sit at 9201 and 9202, apart from the other builders' numbers.
template <class Entry>
inline Entry AlarmEntry(CDataCenter& model, int index, const char* name)
{
    Entry entry;
    entry.Name = Q(name);
    entry.Index = index;
    entry.TriggerTag = QStringLiteral("0.%1.9201").arg(index);
    entry.StatusTag = QStringLiteral("0.%1.9202").arg(index);
    AddTagPair(model, qPrintable(Q(name) + "_Trg"), qPrintable(entry.TriggerTag), qPrintable(Q(name) + "_Sts"),
               qPrintable(entry.StatusTag));
    return entry;
}

// The name goes into Profile.TrapName rather than a Name member, which is why this builder is not
// an AlarmEntry instance.
inline ALARM_SNMP_TRAP_ITEM_SETTINGS Trap(CDataCenter& model, int index, const char* name)
{
    ALARM_SNMP_TRAP_ITEM_SETTINGS entry;
    entry.Profile.TrapName = Q(name);
    entry.Index = index;
    entry.TriggerTag = QStringLiteral("0.%1.9301").arg(index);
    entry.StatusTag = QStringLiteral("0.%1.9302").arg(index);
    AddTagPair(model, qPrintable(Q(name) + "_Trg"), qPrintable(entry.TriggerTag), qPrintable(Q(name) + "_Sts"),
               qPrintable(entry.StatusTag));
    return entry;
}

// The definition is bound to a tag of its own name, with the address as its resource text.
inline TagDefinition Definition(const QString& name, const QString& address)
{
    TagDefinition definition;
    definition.Name = name;
    definition.BoundTagName = name;
    definition.ResourceText = address;
    return definition;
}

// The last three parameters are timeout, keepAlive and pollingDelay, in that order, unlike the
// order of the page's fields. RTUPort, RecoverDelay and FailRetry are the same for every device.
inline MODBUS_EXTERNAL_DEVICE_SETTINGS Device(CDataCenter& model, int index, const char* name, const char* ip, int tcpPort, int unitId,
                                       int timeout, int keepAlive, int pollingDelay)
{
    MODBUS_EXTERNAL_DEVICE_SETTINGS device;
    device.Name = Q(name);
    device.Index = index;
    device.RTUPort = QStringLiteral("S_0-E_0");
    device.IpAddress = Q(ip);
    device.TCPPort = tcpPort;
    device.UnitID = unitId;
    device.Timeout = timeout;
    // A keepAlive of zero or less turns keep-alive off and stores the interval 45. With 30 it is
    // on and the interval is 30.
    device.KeepAliveEnable = keepAlive > 0 ? 1 : 0;
    device.KeepAliveInterval = keepAlive > 0 ? keepAlive : 45;
    device.Polling_Delay = pollingDelay;
    device.RecoverDelay = 7;
    device.FailRetry = 2;
    device.StatusTag = QStringLiteral("0.%1.9401").arg(index);
    device.ErrorTag = QStringLiteral("0.%1.9402").arg(index);
    device.TagDefinitions = {Definition(Q(name) + "_Status", device.StatusTag),
                             Definition(Q(name) + "_Error", device.ErrorTag)};
    AddTagPair(model, qPrintable(Q(name) + "_Status"), qPrintable(device.StatusTag), qPrintable(Q(name) + "_Error"),
               qPrintable(device.ErrorTag));
    return device;
}

inline DATA_LOG_ITEM_SETTINGS DataLog(CDataCenter& model, int index, const char* name)
{
    DATA_LOG_ITEM_SETTINGS profile;
    profile.Index = index;
    profile.Profile.Name = Q(name);
    profile.Profile.LogCondition = 1; // at the interval
    // The resource number is appended to "95", so index 2 with resource 11 gives "0.2.9511". The
    // five tags take 9511 to 9515, in the order of the suffixes below.
    const auto address = [index](int resource) { return QStringLiteral("0.%1.95%2").arg(index).arg(resource); };
    profile.Profile.StartStopTag = address(11);
    profile.Profile.LogTriggerTag = address(12);
    profile.Profile.LogStatusTag = address(13);
    profile.Upload.FTPUploadTriggerTag = address(14);
    profile.Upload.FTPUploadRemainStorageTag = address(15);
    const char* suffixes[] = {"_Run", "_Trg", "_Sts", "_FtpTrg", "_FtpSts"};
    for (int i = 0; i < 5; ++i)
        AddProjectTag(model, qPrintable(Q(name) + suffixes[i]), qPrintable(address(11 + i)));
    return profile;
}

// The index is used only for the trigger tag's address; the profile itself does not store it.
inline HighSpeedLogProfile HsLog(CDataCenter& model, int index, const char* name, const char* description)
{
    HighSpeedLogProfile profile;
    profile.Profile.ProfileName = Q(name);
    profile.Profile.Description = Q(description);
    profile.Profile.TriggerTag = QStringLiteral("0.%1.9601").arg(index);
    AddProjectTag(model, qPrintable(Q(name) + "_Trg"), qPrintable(profile.Profile.TriggerTag));
    return profile;
}

} // namespace ListSweep
