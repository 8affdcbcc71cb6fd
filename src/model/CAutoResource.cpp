/*
 * Makes the tag definitions that services create for themselves. The singleton reads each kind's
 * resource id and name from DefaultSettings.ini once. TagName and TagAddress join these with an
 * item index, Definition adds the kind's fixed shape from kShapes, and BuildServiceTags appends
 * one definition per kind of a service. ReleaseInstance only clears the loaded flag, so the next
 * GetInstance reads the file again.
 */
#include "CAutoResource.h"

#include "ConfigFiles.h"
#include "IniFile.h"
#include "RequiredDefaultSettings.h"
#include "TypeIds.h"

#include <limits>
#include <vector>

namespace {

using Kind = CAutoResource::Kind;

// DefaultSettings.ini keys of each kind, in Kind order.
constexpr const auto& kKeys = RequiredDefaultSettings::kItemTags;
// kKeys, kShapes and texts_ are all indexed by slotOf(kind), so each must follow the Kind order;
// this assert checks only the count.
static_assert(kKeys.size() == CAutoResource::kKindCount);

// The numbers of a trigger (a writable two-state tag) and of the two kinds of status value.
struct TagShape {
    int TagType;
    int Dnp3TagType;
    int IsInput;
    qint64 Min;
    qint64 Max;
};
constexpr int kWrittenBool = 10;
constexpr int kReadLong = 4;
constexpr int kReadULong = 8;
constexpr TagShape kTrigger{kWrittenBool, 3, 0, 0, 1};
// Status values span the signed 32-bit range, and the unsigned kind spans 0 to the unsigned 32-bit
// maximum.
constexpr TagShape kStatus{kReadLong, 2, 1, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
constexpr TagShape kUnsignedStatus{kReadULong, 2, 1, 0, std::numeric_limits<quint32>::max()};

struct KindShape {
    int ResType; // the tag's number within its item
    TagShape Shape;
};

// One entry per Kind in enum order. Each service's kinds take the resource types 1, 2 and so on,
// except that data logging has three tags and FTP upload starts at 0.
constexpr std::array<KindShape, CAutoResource::kKindCount> kShapes{{
    {1, kTrigger},
    {2, kStatus}, // mail
    {1, kTrigger},
    {2, kStatus}, // SMS
    {1, kTrigger},
    {2, kStatus}, // SNMP trap
    {1, kStatus}, // SNMP agent
    {1, kTrigger},
    {2, kStatus}, // TAVO
    {1, kStatus},
    {2, kStatus}, // Modbus master
    {1, kTrigger},
    {2, kTrigger},
    {3, kStatus}, // data logging
    {0, kTrigger},
    {1, kUnsignedStatus}, // FTP upload
}};

// An unknown service gives no kinds, so BuildServiceTags appends nothing for it.
std::vector<Kind> kindsOfService(int serviceId)
{
    switch (serviceId) {
    case ServiceId::AlarmMail:
        return {Kind::MailTrigger, Kind::MailStatus};
    case ServiceId::AlarmSms:
        return {Kind::SmsTrigger, Kind::SmsStatus};
    case ServiceId::AlarmSnmpTrap:
        return {Kind::SnmpTrapTrigger, Kind::SnmpTrapStatus};
    case ServiceId::Tavo:
        return {Kind::TavoTrigger, Kind::TavoStatus};
    case ServiceId::SnmpAgent:
        return {Kind::SnmpAgent};
    case ServiceId::ModbusMaster:
        return {Kind::ModbusStatus, Kind::ModbusError};
    case ServiceId::DataLogging:
        return {Kind::LogStartStop, Kind::LogTrigger, Kind::LogStatus};
    case ServiceId::DataLoggingUpload:
        return {Kind::FtpTrigger, Kind::FtpStatus};
    default:
        return {};
    }
}

size_t slotOf(Kind kind)
{
    return static_cast<size_t>(kind);
}

} // namespace

CAutoResource* CAutoResource::GetInstance()
{
    static CAutoResource instance;
    instance.LoadIfNeeded();
    return &instance;
}

void CAutoResource::ReleaseInstance()
{
    GetInstance()->loaded_ = false;
}

void CAutoResource::LoadIfNeeded()
{
    if (loaded_)
        return;
    // The flag is set before reading, so a missing file or key leaves empty texts and is not read
    // again until ReleaseInstance.
    loaded_ = true;
    const QString path = GetDefaultSettingsPath();
    const auto read = [&path](const char* section, const char* key) {
        return path.isEmpty() ? QString()
                              : GetPrivateProfileString(QLatin1String(section), QLatin1String(key), QString(), path);
    };
    for (size_t i = 0; i < kKeys.size(); ++i) {
        texts_[i].ResourceId = read(kKeys[i].Section, kKeys[i].ResourceIdKey);
        texts_[i].Name = read(kKeys[i].Section, kKeys[i].NameKey);
    }
}

// For example, with the name "Trig" and index 3 the result is "Trig_3".
QString CAutoResource::TagName(Kind kind, int itemIndex) const
{
    // One fill: a name from the settings file holding "%2" must not take the index's place.
    return QStringLiteral("%1_%2").arg(texts_[slotOf(kind)].Name, QString::number(itemIndex));
}

QString CAutoResource::TagAddress(Kind kind, int itemIndex) const
{
    // The address is "0.", the item index, ".", and the resource id; for example, index 2 with id
    // "15" gives "0.2.15".
    return QStringLiteral("0.%1.%2").arg(itemIndex).arg(texts_[slotOf(kind)].ResourceId);
}

TagDefinition CAutoResource::Definition(Kind kind, int itemIndex, bool withAlias) const
{
    const KindShape& shape = kShapes[slotOf(kind)];
    TagDefinition definition;
    definition.Name = TagName(kind, itemIndex);
    definition.ResourceText = TagAddress(kind, itemIndex);
    // With an alias, the bound tag name is the tag's own name.
    if (withAlias)
        definition.BoundTagName = definition.Name;
    definition.TagUseFlag = 1; // never offered for a tag made by hand
    definition.ResType = shape.ResType;
    definition.TagType = shape.Shape.TagType;
    definition.DNP3TagType = shape.Shape.Dnp3TagType;
    definition.IsInput = shape.Shape.IsInput;
    definition.Min = shape.Shape.Min;
    definition.Max = shape.Shape.Max;
    return definition;
}

int CAutoResource::BuildServiceTags(int serviceId, int itemIndex, QVector<TagDefinition>& definitions,
                                    int aliasFlag) const
{
    for (Kind kind : kindsOfService(serviceId)) {
        // Only the FTP trigger's alias depends on aliasFlag; every other kind always gets one.
        const bool withAlias = kind != Kind::FtpTrigger || aliasFlag != 0;
        definitions.push_back(Definition(kind, itemIndex, withAlias));
    }
    // Always returns 1, whether or not the service had kinds.
    return 1;
}
