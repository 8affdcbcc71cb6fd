// One mail server of the e-mail alarms in the project file ("SMTPServer" under "Alarm").
#include "SMTP_SERVER_SETTINGS.h"

#include "ScrambledValues.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"

using namespace ServiceFile;
namespace Names = ServiceXml::Alarm;

namespace {

// An empty user list writes no Users element at all. Otherwise the element holds a Quantity, then
// one Set item per user with its service and its index.
void SaveUsers(const QVector<ServiceItemReference>& users, IXMLElement* element)
{
    if (users.isEmpty())
        return;
    IXMLElement* list = element->AddChild(Names::Users);
    AddValue(list, ServiceXml::Quantity, static_cast<qint32>(users.size()));
    for (qsizetype i = 0; i < users.size(); ++i) {
        IXMLElement* item = list->AddChild(ItemName(ServiceXml::SetPrefix, i));
        AddValue(item, Names::RTUService, users[i].first);
        AddValue(item, ServiceXml::Index, users[i].second);
    }
}

// Each Set item becomes a pair of service and index, with 0 for either value that is missing.
QVector<ServiceItemReference> LoadUsers(IXMLElement* element)
{
    QVector<ServiceItemReference> users;
    ForEachItem(DirectChild(element, Names::Users), ServiceXml::SetPrefix, [&users](IXMLElement* item) {
        users.append({IntValue(item, Names::RTUService, 0), IntValue(item, ServiceXml::Index, 0)});
    });
    return users;
}

} // namespace

void SMTP_SERVER_SETTINGS::Save(IXMLElement* element) const
{
    AddValue(element, ServiceXml::Name, Name);
    AddValue(element, Names::Description, Description);
    AddValue(element, Names::ServerAddress, ServerAddress);
    AddValue(element, ServiceXml::Port, Port);
    AddValue(element, Names::Account, Account);
    // If the password cannot be scrambled, an empty value is written and the problem goes to the
    // current ScrambledValues scope, where SaveProjectFile finds it and refuses the save.
    AddValue(element, ServiceXml::Password, ScrambledValues::Written(element, ServiceXml::Password, Password));
    SaveUsers(Users, element);
}

// Values are looked up among the direct children: the user list holds items of its own.
void SMTP_SERVER_SETTINGS::Load(IXMLElement* element)
{
    // Each text is read from the direct child with that name.
    Name = ResultText(DirectChild(element, ServiceXml::Name));
    Description = ResultText(DirectChild(element, Names::Description));
    ServerAddress = ResultText(DirectChild(element, Names::ServerAddress));
    Port = IntValueInTriple(element, ServiceXml::Port, PortValue);
    Account = ResultText(DirectChild(element, Names::Account));
    // A stored value that is not in scrambled form loads as empty, and its problem is noted in the
    // current scope.
    Password = ScrambledValues::Read(element, ServiceXml::Password, ResultText(DirectChild(element, ServiceXml::Password)));
    Users = LoadUsers(element);
}
