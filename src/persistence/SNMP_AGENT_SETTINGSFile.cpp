// The SNMP agent in the project file: its values are attributes of its elements.
#include "SNMP_AGENT_SETTINGS.h"

#include "FileNumbers.h"
#include "ListItems.h"
#include "ScrambledValues.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "TextConversion.h"

using namespace ServiceFile;
namespace Names = ServiceXml::SnmpAgent;

namespace {

// Version 1 runs the agent on version 3 alone (no communities), version 0 on versions 1 and 2c
// alone (no accounts).
constexpr quint32 kVersion3Only = 1;
// Save compares Version with these two values to decide which Enable flags it writes: other values
// of Version enable both the communities and the accounts.
constexpr quint32 kVersions1And2cOnly = 0;

QString UnsignedAttribute(quint32 value)
{
    return ULongToWString(value);
}

// The value read is narrowed to quint32.
quint32 ReadUnsignedAttribute(IXMLElement* element, const QString& name)
{
    return static_cast<quint32>(AttributeUnsigned(element, name));
}

// The caller works out enabled from Version and the user name. LoadAccount does not read the
// Enable flag back.
void SaveAccount(const SNMP_AGENT_ACCOUNT& account, bool enabled, IXMLElement* element)
{
    element->SetAttribute(ServiceXml::Enable, FlagText(enabled));
    element->SetAttribute(Names::UserName, account.UserName);
    element->SetAttribute(Names::EnableAuthentication, UnsignedAttribute(account.EnableAuthentication));
    // A password that cannot be scrambled is written as empty, with its problem noted in the
    // current scope.
    element->SetAttribute(Names::AuthenticationPW, ScrambledValues::Written(element, Names::AuthenticationPW, account.AuthenticationPW));
    element->SetAttribute(Names::EnablePrivacy, UnsignedAttribute(account.EnablePrivacy));
    element->SetAttribute(Names::PrivacyPW, ScrambledValues::Written(element, Names::PrivacyPW, account.PrivacyPW));
}

// A missing element leaves the account as it was.
void LoadAccount(SNMP_AGENT_ACCOUNT& account, IXMLElement* element)
{
    // When the element exists, each field is overwritten, including from attributes that are
    // missing.
    if (!element)
        return;
    account.UserName = AttributeText(element, Names::UserName);
    account.EnableAuthentication = ReadUnsignedAttribute(element, Names::EnableAuthentication);
    account.AuthenticationPW = ScrambledValues::Read(element, Names::AuthenticationPW, AttributeText(element, Names::AuthenticationPW));
    account.EnablePrivacy = ReadUnsignedAttribute(element, Names::EnablePrivacy);
    account.PrivacyPW = ScrambledValues::Read(element, Names::PrivacyPW, AttributeText(element, Names::PrivacyPW));
}

void SaveTagTable(const QVector<SNMP_AGENT_TAG_ITEM>& table, IXMLElement* element)
{
    // Enable is set only when the table has entries. Quantity is the number of entries, and each
    // entry becomes a child named with TagPrefix and its index.
    element->SetAttribute(ServiceXml::Enable, FlagText(!table.isEmpty()));
    element->SetAttribute(ServiceXml::Quantity, IntToWString(static_cast<qint32>(table.size())));
    for (qsizetype i = 0; i < table.size(); ++i) {
        const SNMP_AGENT_TAG_ITEM& entry = table[i];
        IXMLElement* tag = element->AddChild(ItemName(ServiceXml::TagPrefix, i));
        tag->SetAttribute(Names::TagName, entry.TagName);
        tag->SetAttribute(Names::TagResID, entry.TagResID);
        tag->SetAttribute(Names::TagAccess, IntToWString(entry.TagAccess));
        tag->SetAttribute(Names::OID, UnsignedAttribute(entry.OID));
    }
}

// An entry without "OID" follows the previous entry read.
void LoadTagTable(QVector<SNMP_AGENT_TAG_ITEM>& table, IXMLElement* element)
{
    // Entries are appended to the table as it already stands, and nothing is read when the element
    // is missing.
    if (!element)
        return;
    const qint32 quantity = AttributeInt(element, ServiceXml::Quantity);
    bool first = true;
    quint32 previousOid = 0;
    for (IXMLElement* tag :
         ListItems::Counted(element, ServiceXml::TagPrefix, quantity, ListItems::Holds::ItemsAndValues)) {
        SNMP_AGENT_TAG_ITEM entry;
        entry.TagName = AttributeText(tag, Names::TagName);
        entry.TagResID = AttributeText(tag, Names::TagResID);
        entry.TagAccess = AttributeInt(tag, Names::TagAccess);
        QString oid;
        // The first entry without an OID gets 0, and each later one gets the previous entry's OID
        // plus 1. For example, OIDs 5, missing, missing load as 5, 6, 7.
        entry.OID = ReadAttribute(tag, Names::OID, oid)
                        ? FileNumber::Unsigned(FileNumber::Where::Attribute(tag, Names::OID), oid)
                        : (first ? 0 : previousOid + 1);
        previousOid = entry.OID;
        first = false;
        table.append(entry);
    }
}

} // namespace

void SNMP_AGENT_SETTINGS::Save(IXMLElement* element) const
{
    element->SetAttribute(Names::EnableServer, UnsignedAttribute(EnableServer));
    element->SetAttribute(Names::Version, UnsignedAttribute(Version));
    element->SetAttribute(Names::Contact, Contact);
    element->SetAttribute(Names::Location, Location);

    IXMLElement* communities = element->AddChild(Names::V1V2C);
    // With Version 1 the communities are never enabled. With Version 0, they are enabled only when
    // both the read and the write community are non-empty.
    communities->SetAttribute(ServiceXml::Enable, FlagText(Version != kVersion3Only && !ReadCommunity.isEmpty() &&
                                                           !WriteCommunity.isEmpty()));
    communities->SetAttribute(Names::ReadCommunity, ReadCommunity);
    communities->SetAttribute(Names::WriteCommunity, WriteCommunity);

    // Each account is enabled unless Version is 0, and only when it has a user name.
    SaveAccount(V3RO, Version != kVersions1And2cOnly && !V3RO.UserName.isEmpty(), element->AddChild(Names::V3RO));
    SaveAccount(V3RW, Version != kVersions1And2cOnly && !V3RW.UserName.isEmpty(), element->AddChild(Names::V3RW));
    SaveTagTable(TagTable, element->AddChild(Names::TagTable));
}

void SNMP_AGENT_SETTINGS::Load(IXMLElement* element)
{
    EnableServer = ReadUnsignedAttribute(element, Names::EnableServer);
    Version = ReadUnsignedAttribute(element, Names::Version);
    Contact = AttributeText(element, Names::Contact);
    Location = AttributeText(element, Names::Location);
    // A missing V1V2C element keeps both communities as they were.
    if (IXMLElement* communities = Child(element, Names::V1V2C)) {
        ReadCommunity = AttributeText(communities, Names::ReadCommunity);
        WriteCommunity = AttributeText(communities, Names::WriteCommunity);
    }
    LoadAccount(V3RO, Child(element, Names::V3RO));
    LoadAccount(V3RW, Child(element, Names::V3RW));
    LoadTagTable(TagTable, Child(element, Names::TagTable));
}
