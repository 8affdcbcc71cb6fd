// The DNP3 outstation element of the project file: its settings, masters and point groups.
#include "CDataCenter.h"

#include "FileNumbers.h"
#include "ListItems.h"
#include "ResultCodes.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "ServiceTagEngine.h"
#include "TextConversion.h"
#include "TypeIds.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

using namespace ServiceFile;
namespace Names = ServiceXml::Dnp3;

namespace {

// In the model's group order: binary input, binary output, analog input, analog output, counter.
const std::array<QString, CDataCenter::kDnp3GroupCount> kGroupNames{
    Names::BinaryInput, Names::BinaryOutput, Names::AnalogInput, Names::AnalogOutput, Names::Counter,
};

// Saves and loads the DNP3 outstation part of the service configuration: a Result attribute for
// the service, the local address and port, one numbered item per master, and one element per point
// group in the model's group order. Each group element carries a quantity, four variation values
// and one numbered item per point. Each point carries its name and resource, its event conditions
// with deadband, and a class for one master. Loading rebuilds the master list and each group's
// point list from their items, so the saved quantities play no part in sizing them.
constexpr int kServiceNotOffered = 2; // GetServiceValue of a service missing from the table
// The class read back is kept between 0 and this value.
constexpr qint32 kMaxClass = 4;
constexpr qint32 kValueDeviation = 1; // analog deadband as a value, not a percentage
// Points name one master, the first.
const QString kMasterCount = QStringLiteral("1");
const QString kMasterNumber = QStringLiteral("0");
// The name of the single master item: the first numbered Set item.
const QString kFirstMasterItem = ServiceFile::ItemName(ServiceXml::SetPrefix, 0);

// The shortest text that reads back as the same float.
QString FloatText(float value)
{
    // to_chars with no format gives the shortest form that reads back to the same float; for
    // example, 0.1f gives "0.1". 32 chars is more than any float needs in that form.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

// Written only when not 0: files of points in percentage mode keep their bytes.
void SaveDeadbandMode(const DNP3_POINT_SETTINGS& point, IXMLElement* deadband)
{
    if (point.DeviationType != 0)
        deadband->SetAttribute(Names::DeviationType, IntToWString(point.DeviationType));
    if (point.DeadbandFloat != 0.0f)
        deadband->SetAttribute(Names::DeadbandFloat, FloatText(point.DeadbandFloat));
}

void LoadDeadbandMode(IXMLElement* deadband, DNP3_POINT_SETTINGS& point)
{
    // Any value read other than kValueDeviation is stored as 0, percentage mode.
    point.DeviationType = AttributeInt(deadband, Names::DeviationType) == kValueDeviation ? kValueDeviation : 0;
    QString text;
    // Without the attribute, DeadbandFloat keeps the value the point already held; LoadPoint
    // passes a newly made point.
    if (!ReadAttribute(deadband, Names::DeadbandFloat, text))
        return;
    point.DeadbandFloat = FileNumber::Real32(FileNumber::Where::Attribute(deadband, Names::DeadbandFloat), text);
}

void SavePoint(const DNP3_POINT_SETTINGS& point, int channelRange, IXMLElement* element)
{
    IXMLElement* general = element->AddChild(Names::General);
    general->SetAttribute(ServiceXml::Name, point.Name);
    general->SetAttribute(Names::ResourceID, point.ResourceID);

    IXMLElement* condition = element->AddChild(Names::EventCondition);
    condition->AddChild(Names::SBICondition)->SetAttribute(Names::ConditionEnable, IntToWString(point.SBICondition));
    IXMLElement* counter = condition->AddChild(Names::CounterCondition);
    counter->SetAttribute(Names::ConditionEnable, IntToWString(point.CounterConditionEnable));
    counter->SetAttribute(Names::ChangeDeviation, Int64ToWString(point.ChangeDeviation));
    IXMLElement* deadband = condition->AddChild(Names::AIDeadband);
    deadband->SetAttribute(Names::ConditionEnable, IntToWString(point.AIDeadbandEnable));
    // Range is written from the argument, not from point.Range, which the loader fills but the
    // writer does not use.
    deadband->SetAttribute(Names::Range, IntToWString(channelRange));
    deadband->SetAttribute(Names::Percentage, Int64ToWString(point.DeadbandInteger));
    SaveDeadbandMode(point, deadband);

    // Always writes one master, numbered 0, with the point's class; the loader reads back only the
    // first master item.
    IXMLElement* masterClass = element->AddChild(Names::MasterClass);
    AddValue(masterClass, ServiceXml::Quantity, kMasterCount);
    IXMLElement* firstMaster = masterClass->AddChild(kFirstMasterItem);
    firstMaster->SetAttribute(Names::Master, kMasterNumber);
    firstMaster->SetAttribute(Names::Class, IntToWString(point.Class));
}

// Every value under a missing element is 0 or empty.
DNP3_POINT_SETTINGS LoadPoint(IXMLElement* element)
{
    DNP3_POINT_SETTINGS point;
    IXMLElement* general = Child(element, Names::General);
    point.Name = AttributeText(general, ServiceXml::Name);
    point.ResourceID = AttributeText(general, Names::ResourceID);

    IXMLElement* condition = Child(element, Names::EventCondition);
    point.SBICondition = AttributeInt(Child(condition, Names::SBICondition), Names::ConditionEnable);
    IXMLElement* counter = Child(condition, Names::CounterCondition);
    point.CounterConditionEnable = AttributeInt(counter, Names::ConditionEnable);
    point.ChangeDeviation = AttributeInt64(counter, Names::ChangeDeviation);
    IXMLElement* deadband = Child(condition, Names::AIDeadband);
    point.AIDeadbandEnable = AttributeInt(deadband, Names::ConditionEnable);
    point.Range = AttributeInt(deadband, Names::Range);
    point.DeadbandInteger = AttributeInt64(deadband, Names::Percentage);
    LoadDeadbandMode(deadband, point);

    const std::vector<IXMLElement*> masters =
        ListItems::Of(Child(element, Names::MasterClass), ServiceXml::SetPrefix, ListItems::Holds::ItemsAndValues);
    IXMLElement* firstMaster = masters.empty() ? nullptr : masters.front();
    // The class is read within 0 to kMaxClass, with 0 as the fallback argument.
    point.Class = AttributeIntInRange(firstMaster, Names::Class, 0, kMaxClass, 0);
    return point;
}

void LoadPointGroup(IXMLElement* element, Dnp3PointGroup& group)
{
    // Each variation falls back to 0 when its value is not read.
    group.StaticVariation = UnsignedValue(element, Names::StaticVariation, 0);
    group.EventVariation = UnsignedValue(element, Names::EventVariation, 0);
    group.FrozenVariation = UnsignedValue(element, Names::FrozenVariation, 0);
    group.FrozenEventVariation = UnsignedValue(element, Names::FrozenEventVariation, 0);
    // Cleared before items are appended, so a load replaces the points rather than adding to them.
    // Points keep the order of the items.
    group.Points.clear();
    ForEachItem(element, ServiceXml::TagPrefix, [&group](IXMLElement* item) { group.Points.append(LoadPoint(item)); });
}

} // namespace

void CDataCenter::SaveDnp3OutstationService(IXMLElement* serviceConfiguration) const
{
    IXMLElement* outstation = serviceConfiguration->AddChild(ServiceXml::ServiceConfiguration::Dnp3Outstation);
    const int value = GetServiceValue(ServiceId::Dnp3Outstation);
    // A service value of 2 means the service is not in the table and is written as NotApplicable;
    // any other value is written as its number.
    outstation->SetAttribute(ServiceXml::Result,
                             value == kServiceNotOffered ? ServiceXml::NotApplicable : IntToWString(value));
    SaveDnp3Outstation(outstation);
    // Group i is written under kGroupNames[i], so the order of Dnp3Groups must match the order of
    // that array.
    for (size_t i = 0; i < Dnp3Groups.size(); ++i)
        SaveDnp3PointSettings(Dnp3Groups[i], outstation, kGroupNames[i]);
}

void CDataCenter::SaveDnp3Outstation(IXMLElement* outstation) const
{
    AddValue(outstation, Names::LocalAddr, Dnp3Outstation.LocalAddr);
    AddValue(outstation, Names::LocalPort, Dnp3Outstation.LocalPort);
    // Masters become Set items numbered from 0 in list order, which LoadDnp3Outstation reads back
    // with ForEachItem.
    for (qsizetype i = 0; i < Dnp3Outstation.Masters.size(); ++i)
        Dnp3Outstation.Masters[i].Save(outstation->AddChild(ItemName(ServiceXml::SetPrefix, i)));
}

void CDataCenter::LoadDnp3Outstation(IXMLElement* outstation)
{
    DNP3_OUTSTATION_SETTINGS& settings = Dnp3Outstation;
    settings.LocalAddr = IntValueInTriple(outstation, Names::LocalAddr, settings.LocalAddrValue);
    settings.LocalPort = IntValueInTriple(outstation, Names::LocalPort, settings.LocalPortValue);
    // The list is cleared and then rebuilt from the items, so masters not in the file are gone
    // after loading.
    settings.Masters.clear();
    // Building a master reads its limits from DefaultSettings.ini: one fresh master is the
    // model of all read here.
    const DNP3_MASTER_ITEM_SETTINGS freshMaster;
    ForEachItem(outstation, ServiceXml::SetPrefix, [&settings, &freshMaster](IXMLElement* item) {
        // Each item starts from a copy of the same fresh master, and Load then overwrites what the
        // item holds.
        DNP3_MASTER_ITEM_SETTINGS master = freshMaster;
        master.Load(item);
        settings.Masters.append(master);
    });
}

void CDataCenter::SaveDnp3PointSettings(const Dnp3PointGroup& group, IXMLElement* outstation,
                                        const QString& groupName) const
{
    IXMLElement* element = outstation->AddChild(groupName);
    // The quantity is the point count. The loader does not use it; it counts the items instead.
    AddValue(element, ServiceXml::Quantity, static_cast<qint32>(group.Points.size()));
    AddValue(element, Names::StaticVariation, UnsignedText(group.StaticVariation));
    AddValue(element, Names::EventVariation, UnsignedText(group.EventVariation));
    AddValue(element, Names::FrozenVariation, UnsignedText(group.FrozenVariation));
    AddValue(element, Names::FrozenEventVariation, UnsignedText(group.FrozenEventVariation));
    for (qsizetype i = 0; i < group.Points.size(); ++i) {
        const DNP3_POINT_SETTINGS& point = group.Points[i];
        // The channel's range as it is now: the point keeps no range of its own.
        SavePoint(point, AnalogChannelRange(*this, point.ResourceID),
                  element->AddChild(ItemName(ServiceXml::TagPrefix, i)));
    }
}

int CDataCenter::LoadDnp3Points(IXMLElement* outstation)
{
    for (size_t i = 0; i < Dnp3Groups.size(); ++i) {
        // Only direct children are looked at. A group with no element keeps its points and
        // variations from before.
        if (IXMLElement* group = DirectChild(outstation, kGroupNames[i]))
            LoadPointGroup(group, Dnp3Groups[i]);
    }
    // Always returns kS_OK, whether or not any group was found.
    return kS_OK;
}
