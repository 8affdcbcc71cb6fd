// One external device of the Modbus master service in the project file: its values, the flat
// resource list that older files hold alone, and the command list ("MultiTagResource").
#include "MODBUS_EXTERNAL_DEVICE_SETTINGS.h"

#include "FileNumbers.h"
#include "ModbusMasterLimits.h"
#include "PassedOver.h"
#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "ServiceTagEngine.h"
#include "TextConversion.h"
#include "TypeIds.h"

using namespace ServiceFile;
namespace Names = ServiceXml::Modbus;

namespace {

constexpr int kAliasFlag = 1;
constexpr qint32 kDefaultReferenceAddress = 10001;
// What a device element without the value gives.
constexpr qint32 kMissingPollingDelay = 3;
constexpr qint32 kMissingTimeout = 5000;
constexpr qint32 kMissingUnitID = 1;
constexpr qint32 kMissingRecoverDelay = 10;
constexpr qint32 kMissingFailRetry = 1;
constexpr qint32 kMissingKeepAliveInterval = ModbusMasterLimits::kKeepAliveOffInterval;
constexpr qint32 kKeepAliveOff = 0;
constexpr qint32 kKeepAliveOn = 1;

// A fresh resource of a command read from the file.
MODBUS_COMMAND_RESOURCE NewResource()
{
    MODBUS_COMMAND_RESOURCE resource;
    resource.ReferenceAddress = kDefaultReferenceAddress;
    resource.DataTypeSize = 1;
    resource.Length = 1;
    return resource;
}

void SaveSwappedValue(IXMLElement* element, qint32 swappedValue)
{
    if (swappedValue == MODBUS_COMMAND_SETTINGS::kSwapNotApplicable)
        AddValue(element, Names::SwappedValue, ServiceXml::NotApplicable);
    else
        AddValue(element, Names::SwappedValue, swappedValue);
}

qint32 LoadSwappedValue(IXMLElement* element)
{
    return IntValueUnlessNotApplicable(element, Names::SwappedValue, MODBUS_COMMAND_SETTINGS::kSwapNotApplicable);
}

// The resource's values but its length, which the two lists name differently.
void SaveResourceHead(const MODBUS_COMMAND_RESOURCE& resource, IXMLElement* element)
{
    AddValue(element, ServiceXml::ResID, resource.ResID);
    AddValue(element, ServiceXml::Start_Addr, resource.Start_Addr);
    AddValue(element, Names::ReferenceAddress, resource.ReferenceAddress);
    AddValue(element, ServiceXml::DataType, resource.DataType);
    AddValue(element, Names::DataTypeSize, resource.DataTypeSize);
}

qint32 ResourceCount(const QVector<MODBUS_COMMAND_SETTINGS>& commands)
{
    qint32 count = 0;
    for (const MODBUS_COMMAND_SETTINGS& command : commands)
        count += static_cast<qint32>(command.Resources.size());
    return count;
}

bool IsEthernetDevice(const MODBUS_EXTERNAL_DEVICE_SETTINGS& device)
{
    return device.RTUPort == Names::EthernetPort;
}

// The TCP port of a device on the Ethernet port, within its triple; "NA" or none gives the triple's
// default, the port the page shows for it, so that list and page say the same.
qint32 LoadTcpPort(IXMLElement* element, const MODBUS_EXTERNAL_DEVICE_SETTINGS& device)
{
    QString text;
    if (!ReadValue(element, Names::TCPPort, text) || IsNotApplicable(text))
        return device.TCPPortValue.defaultValue;
    return IntValueInTriple(element, Names::TCPPort, device.TCPPortValue);
}

// A value only a device on the Ethernet port keeps: another device's file holds "NA" there, so a
// value found is named as not kept.
void PassOverEthernetOnly(IXMLElement* element, const QString& name)
{
    QString text;
    if (ReadValue(element, name, text) && !text.isEmpty() && !IsNotApplicable(text))
        PassedOver::EthernetOnly(FileNumber::Where::Value(element, name).Element(), ServiceXml::Result, text);
}

// Address and TCP port as the device holds them, and as the page stores them: an empty address and
// port 0 off the Ethernet port.
void LoadEthernetValues(IXMLElement* element, MODBUS_EXTERNAL_DEVICE_SETTINGS& device)
{
    if (!IsEthernetDevice(device)) {
        PassOverEthernetOnly(element, Names::IpAddress);
        PassOverEthernetOnly(element, Names::TCPPort);
        device.IpAddress.clear();
        device.TCPPort = 0;
        return;
    }
    device.IpAddress = TextValueUnlessNotApplicable(element, Names::IpAddress);
    FileNumber::CheckAddress(FileNumber::Where::Value(element, Names::IpAddress), device.IpAddress);
    device.TCPPort = LoadTcpPort(element, device);
}

// A value missing from the element takes the file's own default; one outside the triple takes the
// triple's default, as a new device does, and the open's notice names it.
qint32 LoadBounded(IXMLElement* element, const QString& name, const SettingTriple& triple, qint32 missing)
{
    QString text;
    return ReadValue(element, name, text) ? IntValueInTriple(element, name, triple) : missing;
}

} // namespace

void MODBUS_COMMAND_RESOURCE::SaveFlat(IXMLElement* element) const
{
    SaveResourceHead(*this, element);
    AddValue(element, ServiceXml::Quantity, Length);
}

void MODBUS_COMMAND_RESOURCE::Save(IXMLElement* element) const
{
    SaveResourceHead(*this, element);
    AddValue(element, Names::Length, Length);
}

void MODBUS_COMMAND_RESOURCE::Load(IXMLElement* element)
{
    ResID = TextValue(element, ServiceXml::ResID);
    Start_Addr = IntValue(element, ServiceXml::Start_Addr, 0);
    ReferenceAddress = IntValue(element, Names::ReferenceAddress, kDefaultReferenceAddress);
    DataType = IntValue(element, ServiceXml::DataType, 0);
    DataTypeSize = IntValue(element, Names::DataTypeSize, 0);
    Length = IntValue(element, Names::Length, 0);
}

void MODBUS_COMMAND_SETTINGS::SaveSummary(IXMLElement* element) const
{
    AddValue(element, ServiceXml::Name, Name);
    AddValue(element, Names::Function_Code, Function_Code);
    SaveSwappedValue(element, SwappedValue);
}

void MODBUS_COMMAND_SETTINGS::Save(IXMLElement* element) const
{
    AddValue(element, ServiceXml::Name, Name);
    AddValue(element, Names::ScanRate, ScanRate);
    AddValue(element, Names::Function_Code, Function_Code);
    AddValue(element, ServiceXml::Start_Addr, Start_Addr);
    SaveSwappedValue(element, SwappedValue);
    AddValue(element, Names::TotalLength, TotalLength);
    AddValue(element, ServiceXml::Quantity, static_cast<qint32>(Resources.size()));
}

void MODBUS_COMMAND_SETTINGS::LoadFlat(IXMLElement* element)
{
    MODBUS_COMMAND_RESOURCE resource = NewResource();
    Name = TextValue(element, ServiceXml::Name);
    Function_Code = IntValue(element, Names::Function_Code, 0);
    resource.ResID = TextValue(element, ServiceXml::ResID);
    Start_Addr = IntValue(element, ServiceXml::Start_Addr, 0);
    resource.Start_Addr = Start_Addr;
    SwappedValue = LoadSwappedValue(element);
    resource.ReferenceAddress = IntValue(element, Names::ReferenceAddress, kDefaultReferenceAddress);
    resource.DataType = IntValue(element, ServiceXml::DataType, 0);
    resource.DataTypeSize = IntValue(element, Names::DataTypeSize, 0);
    TotalLength = IntValue(element, ServiceXml::Quantity, 0);
    resource.Length = TotalLength;
    Resources.append(resource);
}

void MODBUS_COMMAND_SETTINGS::Load(IXMLElement* element)
{
    Resources.clear();
    Name = TextValue(element, ServiceXml::Name);
    Function_Code = IntValue(element, Names::Function_Code, 0);
    Start_Addr = ResultInt(DirectChild(element, ServiceXml::Start_Addr), 0); // the resources have one too
    SwappedValue = LoadSwappedValue(element);
    TotalLength = IntValue(element, Names::TotalLength, 0);
    ScanRate = IntValue(element, Names::ScanRate, kDefaultScanRate);
    ForEachItem(Child(element, ServiceXml::Resource), ServiceXml::SetPrefix, [this](IXMLElement* item) {
        MODBUS_COMMAND_RESOURCE resource = NewResource();
        resource.Load(item);
        Resources.append(resource);
    });
}

void MODBUS_EXTERNAL_DEVICE_SETTINGS::Save(IXMLElement* element) const
{
    const bool ethernet = IsEthernetDevice(*this);
    AddValue(element, ServiceXml::Index, Index);
    AddValue(element, ServiceXml::Name, Name);
    AddValue(element, Names::RTUPort, RTUPort);
    AddValue(element, Names::IpAddress, ethernet ? IpAddress : ServiceXml::NotApplicable);
    AddValue(element, Names::TCPPort, ethernet ? IntToWString(TCPPort) : ServiceXml::NotApplicable);
    AddValue(element, Names::Polling_Delay, Polling_Delay);
    AddValue(element, ServiceXml::Timeout, Timeout);
    AddValue(element, Names::UnitID, UnitID);
    AddValue(element, Names::RecoverDelay, RecoverDelay);
    AddValue(element, Names::FailRetry, FailRetry);
    AddResIdValue(element, ServiceXml::StatusTag, StatusTag);
    AddResIdValue(element, Names::ErrorTag, ErrorTag);
    AddValue(element, Names::KeepAliveEnable, KeepAliveEnable);
    AddValue(element, Names::KeepAliveInterval, KeepAliveInterval);
    AddValue(element, ServiceXml::Quantity, ResourceCount(Commands));

    // Older readers know only the flat list: one item per resource, numbered on through all commands.
    IXMLElement* flat = element->AddChild(ServiceXml::Resource);
    qsizetype flatNumber = 0;
    for (const MODBUS_COMMAND_SETTINGS& command : Commands) {
        for (const MODBUS_COMMAND_RESOURCE& resource : command.Resources) {
            IXMLElement* item = flat->AddChild(ItemName(ServiceXml::SetPrefix, flatNumber++));
            command.SaveSummary(item);
            resource.SaveFlat(item);
        }
    }

    AddValue(element, Names::MultiTagQuantity, static_cast<qint32>(Commands.size()));
    IXMLElement* grouped = element->AddChild(Names::MultiTagResource);
    for (qsizetype k = 0; k < Commands.size(); ++k) {
        const MODBUS_COMMAND_SETTINGS& command = Commands[k];
        IXMLElement* commandElement = grouped->AddChild(ItemName(ServiceXml::SetPrefix, k));
        command.Save(commandElement);
        IXMLElement* resources = commandElement->AddChild(ServiceXml::Resource);
        for (qsizetype j = 0; j < command.Resources.size(); ++j)
            command.Resources[j].Save(resources->AddChild(ItemName(ServiceXml::SetPrefix, j)));
    }
}

void MODBUS_EXTERNAL_DEVICE_SETTINGS::Load(IXMLElement* element)
{
    Index = IntValue(element, ServiceXml::Index, 0);
    Name = ResultText(DirectChild(element, ServiceXml::Name)); // the commands have names too
    RTUPort = TextValue(element, Names::RTUPort);
    LoadEthernetValues(element, *this);
    Polling_Delay = LoadBounded(element, Names::Polling_Delay, PollingDelayValue, kMissingPollingDelay);
    Timeout = LoadBounded(element, ServiceXml::Timeout, TimeoutValue(), kMissingTimeout);
    UnitID = LoadBounded(element, Names::UnitID, UnitIDValue, kMissingUnitID);
    RecoverDelay = LoadBounded(element, Names::RecoverDelay, RecoverDelayValue, kMissingRecoverDelay);
    FailRetry = LoadBounded(element, Names::FailRetry, FailRetryValue, kMissingFailRetry);
    StatusTag = ResIdValue(element, ServiceXml::StatusTag);
    ErrorTag = ResIdValue(element, Names::ErrorTag);
    // The page's ranges: a switch, and an interval it refuses outside them.
    KeepAliveEnable = IntValueInRange(element, Names::KeepAliveEnable, kKeepAliveOff, kKeepAliveOn, kKeepAliveOff);
    KeepAliveInterval = IntValueInRange(element, Names::KeepAliveInterval, ModbusMasterLimits::kMinKeepAliveInterval,
                                        ModbusMasterLimits::kMaxKeepAliveInterval, kMissingKeepAliveInterval);
    BuildServiceTags(ServiceId::ModbusMaster, Index, TagDefinitions, kAliasFlag);

    IXMLElement* commandCount = Child(element, Names::MultiTagQuantity);
    if (!commandCount) {
        ForEachItem(Child(element, ServiceXml::Resource), ServiceXml::SetPrefix, [this](IXMLElement* item) {
            MODBUS_COMMAND_SETTINGS command;
            command.LoadFlat(item);
            Commands.append(command);
        });
        return;
    }
    // A count of 0 reads no command; any other count reads them all.
    IXMLElement* commands = Child(element, Names::MultiTagResource);
    const std::vector<IXMLElement*> items =
        ResultInt(commandCount, 0) == 0
            ? ListItems::FirstOf(commands, ServiceXml::SetPrefix, 0, ListItems::Holds::ItemsAndValues)
            : ListItems::Of(commands, ServiceXml::SetPrefix, ListItems::Holds::ItemsAndValues);
    for (IXMLElement* item : items) {
        MODBUS_COMMAND_SETTINGS command;
        command.Load(item);
        Commands.append(command);
    }
}
