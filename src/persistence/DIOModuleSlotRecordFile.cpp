// The digital input/output group "DIO" of a slot.
#include "ModuleRecords.h"

#include "AbbreviationLists.h"
#include "ChannelElementNames.h"
#include "ChannelGroupIO.h"
#include "DigitalValueIO.h"

using namespace DeviceFile;

namespace {

// MeasurementTime is accepted from 1 to 1000000; a missing value, or one outside that range, gives
// 1.
constexpr int kMeasurementTimeMin = 1;
constexpr int kMeasurementTimeMax = 1000000;
constexpr qint32 kMissingMeasurementTime = 1;
// Passed with the frequency range as the OutputReadRules of every channel's DO values.
constexpr int kStatusMax = 1;
constexpr double kMissingFrequency = 1.0;
// The DIO page holds a channel's pulse frequency to the digital outputs' range.
const QString kFrequencySection = QStringLiteral("DO");

// One static set is shared by writing and reading, so both use the same mode and status element
// names.
const OutputValueNames& outputNames()
{
    static const OutputValueNames names{Name::DOMode, Name::DOStatus};
    return names;
}

void addValues(IXMLElement* item, const DIOChannel& channel)
{
    const DISettingBlock& di = channel.Setting.DI;
    AddSigned(item, Name::IODirection, channel.IODirection);
    AddSigned(item, Name::DIMode, di.DI_Mode);
    AddUnsigned(item, Name::Filter, di.Filter);
    AddValue(item, Name::Trigger, TriggerText(di.Trigger));
    AddUnsigned(item, Name::MeasurementTime, di.Measurement_Time);
    AddUnsigned(item, Name::InitValDIOCntVal, di.InitVal_CntVal);
    AddOutputValues(item, channel.Setting.DO, outputNames());
}

void readValues(DIOChannel& channel, IXMLElement* item, const OutputReadRules& outputRules)
{
    DISettingBlock& di = channel.Setting.DI;
    // Bounds (0, 0) only test presence, so any number is taken and a missing one reads as 0.
    channel.IODirection = SignedOr(item, Name::IODirection, 0, 0, 0);
    di.DI_Mode = SignedOr(item, Name::DIMode, 0, 0, 0);
    di.Filter = UnsignedOr(item, Name::Filter, 0, 0, 0);
    di.Trigger = ReadTrigger(item);
    // Read as signed within 1 to 1000000 and then stored unsigned; the range keeps the cast from
    // changing the value.
    di.Measurement_Time = static_cast<quint32>(
        SignedOr(item, Name::MeasurementTime, kMeasurementTimeMin, kMeasurementTimeMax, kMissingMeasurementTime));
    di.InitVal_CntVal = UnsignedOr(item, Name::InitValDIOCntVal, 0, 0, 0);
    ReadOutputValues(item, channel.Setting.DO, outputNames(), outputRules);
}

} // namespace

void DIOModuleSlotRecord::SaveDioChannels(IXMLElement* slotElement)
{
    GroupElements group;
    // A slot lacking "Setting" or "Resource" gets no DIO group at all.
    if (!AddGroupElements(slotElement, Name::DIO, group))
        return;
    // The abbreviations are reloaded into the record on each save. They then name up to ResSize
    // resource elements per channel, by position.
    GetAbbreviationList(Name::DIO, Abbreviations);
    for (size_t k = 0; k < Channels.size(); ++k) {
        const ChannelItems items = AddChannelItems(group, static_cast<int>(k));
        addValues(items.setting, Channels[k]);
        AddPositionalResourceIds(items.resource, Channels[k].TagDefinitions, Abbreviations, Name::DIO, ResSize);
    }
}

void DIOModuleSlotRecord::LoadDioChannels(IXMLElement* element)
{
    DeviceFile::LoadDioChannels(*this, element, QString());
}

void DeviceFile::LoadDioChannels(DIOModuleSlotRecord& record, IXMLElement* element, const QString& modelKey)
{
    GetAbbreviationList(Name::DIO, record.Abbreviations);
    const OutputReadRules outputRules{kStatusMax, kMissingFrequency,
                                      ChannelRules::PulseFrequencyRange(kFrequencySection, modelKey)};
    // Only items below both Channels.size() and ChannelCount are read. With 8 entries and a count
    // of 4, Set_0 to Set_3 fill channels 0 to 3, and the rest keep their values.
    FillPlaces(element, record.Channels, record.ChannelCount,
               [&outputRules](DIOChannel& channel, IXMLElement* item) { readValues(channel, item, outputRules); });
}
