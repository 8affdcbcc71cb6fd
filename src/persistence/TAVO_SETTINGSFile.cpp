// The TAVO service settings and its servers in the project file.
#include "TAVO_SETTINGS.h"

#include "FileNumbers.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "ServiceTagEngine.h"
#include "TextConversion.h"
#include "TypeIds.h"

using namespace ServiceFile;
namespace Names = ServiceXml::Tavo;
using ServiceXml::Result;

namespace {

// Upper limit of a loaded server's Index; any value outside 0..65535 falls back to 0.
constexpr qint32 kMaxIndex = 65535;
// Upper limit of the heartbeat Unit attribute when read back.
constexpr qint32 kMaxUnit = 2;
// Passed to BuildServiceTags for every server read.
constexpr int kAliasFlag = 1;

void SaveHeartbeat(const TAVO_SERVER_ITEM_SETTINGS& server, IXMLElement* element)
{
    IXMLElement* heartbeat = AddValue(element, Names::Heartbeat, server.Heartbeat);
    // Interval and Unit are written as numbers only when Heartbeat is exactly 1; any other value
    // writes NotApplicable in both.
    const bool on = server.Heartbeat == 1;
    heartbeat->SetAttribute(ServiceXml::Interval, on ? IntToWString(server.Interval) : ServiceXml::NotApplicable);
    heartbeat->SetAttribute(Names::Unit, on ? IntToWString(server.Unit) : ServiceXml::NotApplicable);
}

// An "NA" attribute, written while the heartbeat is off, falls back like a missing one.
qint32 HeartbeatAttribute(IXMLElement* heartbeat, const QString& name, const SettingTriple& triple)
{
    // A missing Heartbeat element gives empty text, which is not "NA", so it takes the range path,
    // and that path falls back to the default as well.
    return IsNotApplicable(AttributeText(heartbeat, name))
               ? triple.defaultValue
               : AttributeIntInRange(heartbeat, name, triple.minimum, triple.maximum, triple.defaultValue);
}

void LoadHeartbeat(TAVO_SERVER_ITEM_SETTINGS& server, IXMLElement* element)
{
    IXMLElement* heartbeat = Child(element, Names::Heartbeat);
    // Heartbeat is read from its own Result and limited to 0..1; any other value gives 0. The
    // element itself serves only the two attributes.
    server.Heartbeat = IntValueInRange(element, Names::Heartbeat, 0, 1, 0);
    // Interval's limits and default come from the server's own HeartbeatValue, which this object
    // already holds when Load runs.
    server.Interval = HeartbeatAttribute(heartbeat, ServiceXml::Interval, server.HeartbeatValue);
    server.Unit = HeartbeatAttribute(heartbeat, Names::Unit, {0, 0, kMaxUnit});
}

} // namespace

void TAVO_SERVER_ITEM_SETTINGS::Save(IXMLElement* element) const
{
    AddValue(element, ServiceXml::Index, Index);
    AddValue(element, ServiceXml::Name, Name);
    AddValue(element, Names::ControlTag, ControlTag);
    AddValue(element, Names::IpAddress, IpAddress);
    AddValue(element, ServiceXml::Port, Port);
    AddValueOrNotApplicable(element, ServiceXml::StatusTag, StatusTag);
    AddValue(element, ServiceXml::Timeout, Timeout);
    SaveHeartbeat(*this, element);
}

void TAVO_SERVER_ITEM_SETTINGS::Load(IXMLElement* element)
{
    // Runs before any read, so whatever it sets is in place for the values below, which use this
    // object's own triples.
    LoadTavoServerDefaults(*this);
    Index = IntValueInRange(element, ServiceXml::Index, 0, kMaxIndex, 0);
    // A missing Name falls back to the element's own name, for example the item's "Set_0".
    Name = TextValue(element, ServiceXml::Name, ElementName(element));
    ControlTag = TextValueUnlessNotApplicable(element, Names::ControlTag);
    IpAddress = TextValue(element, Names::IpAddress, Names::UnsetIpAddress);
    // The check sees the final text, the unset-address fallback included.
    FileNumber::CheckAddressOrHostName(FileNumber::Where::Value(element, Names::IpAddress), IpAddress);
    Port = IntValueInTriple(element, ServiceXml::Port, PortValue);
    // Saved with NotApplicable for empty, so "NA" reads back as an empty tag.
    StatusTag = TextValueUnlessNotApplicable(element, ServiceXml::StatusTag);
    Timeout = IntValueInTriple(element, ServiceXml::Timeout, ConnectTimeoutValue);
    LoadHeartbeat(*this, element);
}

void TAVO_SETTINGS::Save(IXMLElement* element) const
{
    // Load does not read Quantity: the server count comes from the numbered items found.
    AddValue(element, ServiceXml::Quantity, static_cast<qint32>(Servers.size()));
    AddValue(element, Names::OperationMode, OperationMode);
    AddValue(element, Names::ReconnectTimeout, ReconnectTimeout);
    AddValue(element, Names::QueueSize, QueueSize);
    AddValue(element, Names::QueueFullAction, QueueFullAction);
    for (qsizetype i = 0; i < Servers.size(); ++i)
        Servers[i].Save(element->AddChild(ItemName(ServiceXml::SetPrefix, i)));
}

void TAVO_SETTINGS::Load(IXMLElement* element)
{
    // Servers is not cleared, so read servers are appended after any already held.
    OperationMode = IntValueInRange(element, Names::OperationMode, 0, 1, 0);
    ReconnectTimeout = IntValueInTriple(element, Names::ReconnectTimeout, ReconnectTimeoutValue);
    QueueSize = IntValueInTriple(element, Names::QueueSize, QueueValue);
    QueueFullAction = IntValueInRange(element, Names::QueueFullAction, 0, 1, 0);
    // Building a server reads its limits from DefaultSettings.ini: one fresh server is the model
    // of all read here.
    const TAVO_SERVER_ITEM_SETTINGS freshServer;
    ForEachItem(element, ServiceXml::SetPrefix, [&](IXMLElement* item) {
        // A copy per item, so every server starts from the fresh model and not from the previous
        // item.
        TAVO_SERVER_ITEM_SETTINGS server = freshServer;
        server.Load(item);
        // Built after Load, so the tags use the Index just read.
        BuildServiceTags(ServiceId::Tavo, server.Index, server.TagDefinitions, kAliasFlag);
        Servers.append(server);
    });
}
