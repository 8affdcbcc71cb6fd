// One DNP3 master of the outstation in the project file.
#include "DNP3_OUTSTATION_SETTINGS.h"

#include "ServiceElementNames.h"
#include "ServiceFileValues.h"
#include "TextConversion.h"

using namespace ServiceFile;
namespace Names = ServiceXml::Dnp3;

namespace {

// Kept as it is even outside the retry limits: the controller retries without end.
constexpr qint32 kEndlessRetries = 100;

// A flag limited to 0 and 1, with 0 as its fallback.
qint32 ReadFlag(IXMLElement* parent, const QString& name)
{
    return IntValueInRange(parent, name, 0, 1, 0);
}

// The class's event count is the element's value, and its enable flag is an "Enable" attribute on
// the same element; LoadUnsolicitedClass reads them back as a pair.
void SaveUnsolicitedClass(IXMLElement* parent, const QString& name, qint32 count, qint32 enabled)
{
    IXMLElement* element = AddValue(parent, name, count);
    element->SetAttribute(ServiceXml::Enable, IntToWString(enabled));
}

void LoadUnsolicitedClass(IXMLElement* parent, const QString& name, const SettingTriple& triple, qint32& count,
                          qint32& enabled)
{
    count = IntValueInTriple(parent, name, triple);
    // The flag comes from the attribute of the same element, limited to 0 and 1 with 0 as
    // fallback.
    enabled = AttributeIntInRange(Child(parent, name), ServiceXml::Enable, 0, 1, 0);
}

// A master without "Name" gets the empty name; a "Name" without "Result" its own element name.
QString ReadMasterName(IXMLElement* element)
{
    IXMLElement* name = Child(element, ServiceXml::Name);
    return AttributeText(name, ServiceXml::Result, ElementName(name));
}

} // namespace

void DNP3_MASTER_ITEM_SETTINGS::Save(IXMLElement* element) const
{
    AddValue(element, ServiceXml::Name, Name);
    // EnableDnp3Master sits directly under the master element beside "Name"; the other settings
    // are split between "BasicSetting" and "AdvancedSetting".
    AddValue(element, Names::EnableDnp3Master, EnableDnp3Master);

    IXMLElement* basic = element->AddChild(Names::BasicSetting);
    AddValue(basic, Names::DestinationAddr, DestinationAddr);
    AddValue(basic, Names::EnableUnsolicited, EnableUnsolicited);
    AddValue(basic, Names::MasterIP, MasterIP);
    AddValue(basic, Names::DestinationPort, DestinationPort);

    IXMLElement* advanced = element->AddChild(Names::AdvancedSetting);
    AddValue(advanced, Names::FragmentMaxSize, FragmentMaxSize);
    AddValue(advanced, Names::ApplicationConfirmTimeout, ApplicationConfirmTimeout);
    AddValue(advanced, Names::DLConfirmMode, DLConfirmMode);
    AddValue(advanced, Names::DLConfirmTimeout, DLConfirmTimeout);
    AddValue(advanced, Names::DLConfirmRetry, DLConfirmRetry);
    AddValue(advanced, Names::EventBufferOverflow, EventBufferOverflow);
    AddValue(advanced, Names::MaximumBinaryEventStorage, MaximumBinaryEventStorage);
    AddValue(advanced, Names::MaximumAnalogEventStorage, MaximumAnalogEventStorage);
    AddValue(advanced, Names::MaximumCounterEventStorage, MaximumCounterEventStorage);
    // The timeout is left out when it equals the triple's default, so a file holding the default
    // has no "UnsolicitedTimeout" element; Load reads it back through the same
    // UnsoliciteTimeoutValue triple.
    if (UnsolicitedTimeout != UnsoliciteTimeoutValue.defaultValue)
        AddValue(advanced, Names::UnsolicitedTimeout, UnsolicitedTimeout);
    AddValue(advanced, Names::UnsolicitedHoldingTime, UnsolicitedHoldingTime);
    // Each of the three unsolicited classes pairs its count with its enable flag on one element.
    SaveUnsolicitedClass(advanced, Names::NumberofUnsolicitedClass1, NumberofUnsolicitedClass1,
                         EnableUnsolicitedClass1);
    SaveUnsolicitedClass(advanced, Names::NumberofUnsolicitedClass2, NumberofUnsolicitedClass2,
                         EnableUnsolicitedClass2);
    SaveUnsolicitedClass(advanced, Names::NumberofUnsolicitedClass3, NumberofUnsolicitedClass3,
                         EnableUnsolicitedClass3);
    AddValue(advanced, Names::UnsolicitedRetry, UnsolicitedRetry);
}

void DNP3_MASTER_ITEM_SETTINGS::Load(IXMLElement* element)
{
    Name = ReadMasterName(element);
    EnableDnp3Master = ReadFlag(element, Names::EnableDnp3Master);

    IXMLElement* basic = Child(element, Names::BasicSetting);
    // Addresses, ports, sizes and timeouts go through their SettingTriple; the text MasterIP is
    // taken as it stands.
    DestinationAddr = IntValueInTriple(basic, Names::DestinationAddr, DestAddrValue);
    EnableUnsolicited = ReadFlag(basic, Names::EnableUnsolicited);
    MasterIP = TextValue(basic, Names::MasterIP);
    DestinationPort = IntValueInTriple(basic, Names::DestinationPort, DestPortValue);

    IXMLElement* advanced = Child(element, Names::AdvancedSetting);
    FragmentMaxSize = IntValueInTriple(advanced, Names::FragmentMaxSize, FragmentSizeValue);
    ApplicationConfirmTimeout = IntValueInTriple(advanced, Names::ApplicationConfirmTimeout, APConfirmTimeoutValue);
    // DLConfirmMode is saved as a plain value but read as a flag limited to 0 and 1, with 0 as
    // fallback.
    DLConfirmMode = ReadFlag(advanced, Names::DLConfirmMode);
    DLConfirmTimeout = IntValueInTriple(advanced, Names::DLConfirmTimeout, DLResponseTimeoutValue);
    DLConfirmRetry = IntValueInTriple(advanced, Names::DLConfirmRetry, DLMaxRetryValue);
    // Reserved is not in the file (Save writes none) and is set to 0 on every load.
    Reserved = 0;
    EventBufferOverflow = ReadFlag(advanced, Names::EventBufferOverflow);
    MaximumBinaryEventStorage = IntValueInTriple(advanced, Names::MaximumBinaryEventStorage, MaxBinaryEventStorage);
    MaximumAnalogEventStorage = IntValueInTriple(advanced, Names::MaximumAnalogEventStorage, MaxAnalogEventStorage);
    MaximumCounterEventStorage = IntValueInTriple(advanced, Names::MaximumCounterEventStorage, MaxCounterEventStorage);
    UnsolicitedTimeout = IntValueInTriple(advanced, Names::UnsolicitedTimeout, UnsoliciteTimeoutValue);
    UnsolicitedHoldingTime = IntValueInTriple(advanced, Names::UnsolicitedHoldingTime, UnsoliciteHoldTimeValue);
    LoadUnsolicitedClass(advanced, Names::NumberofUnsolicitedClass1, UnsoliciteTriggerClass1, NumberofUnsolicitedClass1,
                         EnableUnsolicitedClass1);
    LoadUnsolicitedClass(advanced, Names::NumberofUnsolicitedClass2, UnsoliciteTriggerClass2, NumberofUnsolicitedClass2,
                         EnableUnsolicitedClass2);
    LoadUnsolicitedClass(advanced, Names::NumberofUnsolicitedClass3, UnsoliciteTriggerClass3, NumberofUnsolicitedClass3,
                         EnableUnsolicitedClass3);
    // The raw value is tested first so that the endless marker survives the triple's limits. A
    // file value of 100 gives 100, while 5 goes through UnsolicitedRetryValue. A missing value
    // reads as 0 here, so it also goes through the triple.
    const bool endless = IntValue(advanced, Names::UnsolicitedRetry, 0) == kEndlessRetries;
    UnsolicitedRetry =
        endless ? kEndlessRetries : IntValueInTriple(advanced, Names::UnsolicitedRetry, UnsolicitedRetryValue);
}
