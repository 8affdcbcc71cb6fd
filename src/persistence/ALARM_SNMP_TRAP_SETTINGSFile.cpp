// The SNMP-trap alarm service in the project file ("SNMPTrap" under "Alarm"): every value is an
// attribute, the communities in plain text.
#include "ALARM_SNMP_TRAP_SETTINGS.h"

#include "ListItems.h"
#include "PassedOver.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "ServiceTagEngine.h"
#include "TextConversion.h"
#include "TypeIds.h"

#include <algorithm>

using namespace ServiceFile;
namespace Names = ServiceXml::Alarm;

namespace {

// Passed to BuildServiceTags for each trap entry that is loaded.
constexpr int kAliasFlag = 1;
// The file counts versions from 1, the model from 0.
constexpr qint32 kVersionOffset = 1;

} // namespace

void ALARM_SNMP_TRAP_ITEM_SETTINGS::Save(IXMLElement* element) const
{
    // Unlike the mail and SMS entries, every value here goes into an attribute of the entry
    // element, so Load reads only attributes back.
    element->SetAttribute(Names::TrapIndex, IntToWString(Index));
    element->SetAttribute(Names::TrapName, Profile.TrapName);
    element->SetAttribute(ServiceXml::TriggerTag, TriggerTag);
    element->SetAttribute(ServiceXml::StatusTag, StatusTag);
    // The model's version is raised by one for the file, e.g. model 1 is written as 2.
    element->SetAttribute(Names::Version, UnsignedText(Profile.Version + kVersionOffset));
    element->SetAttribute(Names::Hostname_1, Profile.Hostname_1);
    element->SetAttribute(Names::Community_1, Profile.Community_1);
    element->SetAttribute(Names::Hostname_2, Profile.Hostname_2);
    element->SetAttribute(Names::Community_2, Profile.Community_2);
    element->SetAttribute(Names::SpecificTrap, UnsignedText(Profile.SpecificTrap));
    element->SetAttribute(Names::MessageEnable, UnsignedText(Profile.MessageEnable));
    // The tag count is written before the tags, and Load caps it by the attributes the element
    // actually holds.
    element->SetAttribute(Names::TagQuantity, IntToWString(static_cast<qint32>(TagAddresses.size())));
    element->SetAttribute(Names::MessageTrap, Profile.MessageTrap);
    // Each address becomes an attribute named by the trap-tag prefix and its index, e.g. the third
    // address is stored under index 2.
    for (qsizetype i = 0; i < TagAddresses.size(); ++i)
        element->SetAttribute(ItemName(ServiceXml::TrapTagPrefix, i), TagAddresses[i]);
}

namespace {

// The tag names ("Tag3") the count leaves out.
void SayTagNamesPastCount(IXMLElement* element, qint32 count)
{
    // Visits the attributes through FirstAttribute and NextAttribute; a null element makes the
    // loop run zero times.
    for (IXMLAttribute* attribute = element ? element->FirstAttribute() : nullptr; attribute;
         attribute = element->NextAttribute()) {
        const QString name = attribute->GetName();
        // Only attributes named as trap-tag items are checked; every other attribute is skipped.
        if (!ListItems::IsItemName(name, ServiceXml::TrapTagPrefix))
            continue;
        bool ok = false;
        // The number is the text after the prefix; a suffix that is not a number leaves ok false.
        const qlonglong number = QStringView(name).mid(ServiceXml::TrapTagPrefix.size()).toLongLong(&ok);
        // A negative count counts as 0, so then every trap-tag name is reported; with count 2,
        // numbers 2 and above are reported while 0 and 1 are not.
        if (!ok || number >= std::max(count, 0))
            PassedOver::PastCount(element, name, count);
    }
}

} // namespace

// A missing text takes the entry element's own name.
void ALARM_SNMP_TRAP_ITEM_SETTINGS::Load(IXMLElement* element)
{
    // Read once, so every missing text attribute falls back to the same element name.
    const QString ownName = ElementName(element);
    Index = AttributeInt(element, Names::TrapIndex);
    Profile.TrapName = AttributeText(element, Names::TrapName, ownName);
    TriggerTag = AttributeText(element, ServiceXml::TriggerTag);
    StatusTag = AttributeText(element, ServiceXml::StatusTag);
    // The default equals the offset, so a missing Version becomes 0 in the model, and a file value
    // of 2 becomes 1.
    Profile.Version = AttributeUnsigned(element, Names::Version, kVersionOffset) - kVersionOffset;
    Profile.Hostname_1 = AttributeText(element, Names::Hostname_1, ownName);
    Profile.Community_1 = AttributeText(element, Names::Community_1, ownName);
    Profile.Hostname_2 = AttributeText(element, Names::Hostname_2, ownName);
    Profile.Community_2 = AttributeText(element, Names::Community_2, ownName);
    Profile.SpecificTrap = AttributeUnsigned(element, Names::SpecificTrap);
    Profile.MessageEnable = AttributeUnsigned(element, Names::MessageEnable);
    Profile.MessageTrap = ExpandLineBreaks(AttributeText(element, Names::MessageTrap, ownName));
    // A missing name gives an empty place; an edited count beyond the attributes the element
    // holds cannot name more of them.
    const qint32 count = std::min(AttributeInt(element, Names::TagQuantity), AttributeCount(element));
    // A negative count makes this loop run zero times.
    for (qint32 i = 0; i < count; ++i)
        TagAddresses.append(AttributeText(element, ItemName(ServiceXml::TrapTagPrefix, i)));
    // Runs after the addresses are read, using the same capped count, so exactly the names past it
    // are reported.
    SayTagNamesPastCount(element, count);
}

void ALARM_SNMP_TRAP_SETTINGS::Save(IXMLElement* element) const
{
    // The entry count goes into an attribute, but Load walks the trap-prefixed children instead of
    // reading it.
    element->SetAttribute(Names::TrapQuantity, IntToWString(static_cast<qint32>(Entries.size())));
    for (qsizetype i = 0; i < Entries.size(); ++i)
        Entries[i].Save(element->AddChild(ItemName(ServiceXml::TrapPrefix, i)));
}

void ALARM_SNMP_TRAP_SETTINGS::Load(IXMLElement* element)
{
    // Each trap's tags are built from the SNMP-trap service id and the trap's Index before the
    // trap is appended.
    ForEachItem(element, ServiceXml::TrapPrefix, [this](IXMLElement* item) {
        ALARM_SNMP_TRAP_ITEM_SETTINGS entry;
        entry.Load(item);
        BuildServiceTags(ServiceId::AlarmSnmpTrap, entry.Index, entry.TagDefinitions, kAliasFlag);
        Entries.append(entry);
    });
}
