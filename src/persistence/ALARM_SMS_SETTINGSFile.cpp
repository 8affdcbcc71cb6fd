// The SMS alarm service and its entries in the project file ("SMS" under "Alarm").
#include "ALARM_SMS_SETTINGS.h"

#include "ScrambledValues.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "ServiceTagEngine.h"
#include "TypeIds.h"

using namespace ServiceFile;
namespace Names = ServiceXml::Alarm;

namespace {

// Passed to BuildServiceTags for each SMS entry that is loaded.
constexpr int kAliasFlag = 1;

} // namespace

void ALARM_SMS_ITEM_SETTINGS::Save(IXMLElement* element) const
{
    AddValue(element, ServiceXml::Index, Index);
    AddValue(element, ServiceXml::Name, Name);
    AddResIdValue(element, ServiceXml::TriggerTag, TriggerTag);
    AddResIdValue(element, ServiceXml::StatusTag, StatusTag);
    AddValue(element, Names::Phone, Phone);
    AddValue(element, Names::PhoneName, PhoneName);
    AddValue(element, ServiceXml::Content, Content);
}

// A missing text takes the entry element's own name.
void ALARM_SMS_ITEM_SETTINGS::Load(IXMLElement* element)
{
    // Read once, so every missing text field in the entry falls back to the same name.
    const QString ownName = ElementName(element);
    Index = IntValue(element, ServiceXml::Index, 0);
    Name = TextValue(element, ServiceXml::Name, ownName);
    TriggerTag = ResIdValue(element, ServiceXml::TriggerTag);
    StatusTag = ResIdValue(element, ServiceXml::StatusTag);
    Phone = TextValue(element, Names::Phone, ownName);
    PhoneName = TextValue(element, Names::PhoneName, ownName);
    Content = ExpandLineBreaks(TextValue(element, ServiceXml::Content, ownName));
}

void ALARM_SMS_SETTINGS::Save(IXMLElement* element) const
{
    // The count is written, but Load walks the set-prefixed children and never reads the count.
    AddValue(element, ServiceXml::Quantity, static_cast<qint32>(Entries.size()));
    SaveQueueValues(element);
    // The PIN is stored through ScrambledValues::Written, and Load reads it back with
    // ScrambledValues::Read under the same name.
    AddValue(element, Names::PIN, ScrambledValues::Written(element, Names::PIN, PIN));
    // Each entry is saved into its own child, named by the set prefix and the entry's index in the
    // list.
    for (qsizetype i = 0; i < Entries.size(); ++i)
        Entries[i].Save(element->AddChild(ItemName(ServiceXml::SetPrefix, i)));
}

void ALARM_SMS_SETTINGS::Load(IXMLElement* element)
{
    LoadQueueValues(element);
    // The PIN goes through ScrambledValues::Read, with the plain text of the same value passed in.
    PIN = ScrambledValues::Read(element, Names::PIN, TextValue(element, Names::PIN));
    // Tags are built for each entry from the SMS service id and that entry's Index before it is
    // appended to Entries.
    ForEachItem(element, ServiceXml::SetPrefix, [this](IXMLElement* item) {
        ALARM_SMS_ITEM_SETTINGS entry;
        entry.Load(item);
        BuildServiceTags(ServiceId::AlarmSms, entry.Index, entry.TagDefinitions, kAliasFlag);
        Entries.append(entry);
    });
}
