// The e-mail alarm service and its entries in the project file ("Email" under "Alarm").
#include "ALARM_MAIL_SETTINGS.h"

#include "ScrambledValues.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "ServiceTagEngine.h"
#include "TypeIds.h"

using namespace ServiceFile;
namespace Names = ServiceXml::Alarm;

namespace {

// Highest accepted authentication value; Load reads it in the range 0 to 4 with 0 as the default.
constexpr qint32 kMaxAuthentication = 4;
// Passed to BuildServiceTags for each entry that is loaded.
constexpr int kAliasFlag = 1;

} // namespace

void ALARM_MAIL_ITEM_SETTINGS::Save(IXMLElement* element) const
{
    AddValue(element, ServiceXml::Index, Index);
    AddValue(element, ServiceXml::Name, Name);
    AddResIdValue(element, ServiceXml::TriggerTag, TriggerTag);
    AddResIdValue(element, ServiceXml::StatusTag, StatusTag);
    AddValue(element, Names::From, From);
    AddValue(element, Names::To, To);
    AddValue(element, Names::ContactName, ContactName);
    AddValue(element, Names::Subject, Subject);
    AddValue(element, ServiceXml::Content, Content);
}

// A missing text takes the entry element's own name.
void ALARM_MAIL_ITEM_SETTINGS::Load(IXMLElement* element)
{
    // Read once, so every text field below that is missing falls back to the same name.
    const QString ownName = ElementName(element);
    Index = IntValue(element, ServiceXml::Index, 0);
    Name = TextValue(element, ServiceXml::Name, ownName);
    TriggerTag = ResIdValue(element, ServiceXml::TriggerTag);
    StatusTag = ResIdValue(element, ServiceXml::StatusTag);
    From = TextValue(element, Names::From, ownName);
    To = TextValue(element, Names::To, ownName);
    ContactName = TextValue(element, Names::ContactName, ownName);
    Subject = TextValue(element, Names::Subject, ownName);
    // ExpandLineBreaks is applied after the fallback, so it also runs on the element's name when
    // the content is missing.
    Content = ExpandLineBreaks(TextValue(element, ServiceXml::Content, ownName));
}

void ALARM_MAIL_SETTINGS::Save(IXMLElement* element) const
{
    // The count is written, but Load does not read it back: entries are found by walking the
    // children with the set prefix.
    AddValue(element, ServiceXml::Quantity, static_cast<qint32>(Entries.size()));
    SaveQueueValues(element);
    AddValue(element, Names::ServerType, ServerType);
    AddValue(element, Names::MailServer, MailServer);
    AddValue(element, ServiceXml::Port, Port);
    AddValue(element, Names::Encryption, Encryption);
    AddValue(element, Names::Authentication, Authentication);
    AddValue(element, ServiceXml::Username, Username);
    // The password is stored through ScrambledValues::Written, and Load reads it back with
    // ScrambledValues::Read under the same name.
    AddValue(element, ServiceXml::Password, ScrambledValues::Written(element, ServiceXml::Password, Password));
    // Each entry gets its own child, named from the set prefix and its index.
    for (qsizetype i = 0; i < Entries.size(); ++i)
        Entries[i].Save(element->AddChild(ItemName(ServiceXml::SetPrefix, i)));
}

void ALARM_MAIL_SETTINGS::Load(IXMLElement* element)
{
    LoadQueueValues(element);
    // Server type and encryption are read in the range 0 to 1 with 0 as the default.
    ServerType = IntValueInRange(element, Names::ServerType, 0, 1, 0);
    MailServer = TextValue(element, Names::MailServer);
    // The port is bounded by the PortValue triple rather than by a fixed range.
    Port = IntValueInTriple(element, ServiceXml::Port, PortValue);
    Encryption = IntValueInRange(element, Names::Encryption, 0, 1, 0);
    Authentication = IntValueInRange(element, Names::Authentication, 0, kMaxAuthentication, 0);
    Username = TextValue(element, ServiceXml::Username);
    Password = ScrambledValues::Read(element, ServiceXml::Password, TextValue(element, ServiceXml::Password));
    // Each entry's service tags are built as soon as it is loaded, from the alarm-mail service id
    // and the entry's own Index, and only then is the entry appended.
    ForEachItem(element, ServiceXml::SetPrefix, [this](IXMLElement* item) {
        ALARM_MAIL_ITEM_SETTINGS entry;
        entry.Load(item);
        BuildServiceTags(ServiceId::AlarmMail, entry.Index, entry.TagDefinitions, kAliasFlag);
        Entries.append(entry);
    });
}
