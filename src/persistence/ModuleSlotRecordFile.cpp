// The digital input group "DI" of a slot, in its standard and high-voltage layouts.
#include "ModuleRecords.h"

#include "AbbreviationLists.h"
#include "ChannelElementNames.h"
#include "ChannelGroupIO.h"
#include "DeviceFileNames.h"
#include "DigitalValueIO.h"
#include "TextConversion.h"
#include "TextFormat.h"

using namespace DeviceFile;

namespace {

constexpr char16_t kScanOffTimeFormat[] = u"%.1f";
// ScanOffTime is written as 7 times FirstOnTime with one decimal, so a FirstOnTime of 1.5 gives
// "10.5". readHighVoltageValues does not read it back.
constexpr double kScanOffTimeFactor = 7.0;
// This is the largest quint32, so Filter and the counter value accept any unsigned number.
constexpr quint32 kAnyUnsigned = 0xFFFFFFFFu;
constexpr quint32 kMissingFilter = 100;
constexpr int kModeMax = 2;
constexpr int kMeasurementTimeMin = 1;
constexpr int kMeasurementTimeMax = 1000000;
constexpr qint32 kMissingMeasurementTime = 1;
constexpr double kMissingFirstOnTime = 15.0;
// Index 1 means the second entry of the DI abbreviation list.
constexpr qsizetype kCounterAbbreviation = 1; // the reader names the counter value by this entry

void addStandardValues(IXMLElement* item, const DISettingBlock& block)
{
    AddUnsigned(item, Name::Filter, block.Filter);
    AddValue(item, Name::Trigger, TriggerText(block.Trigger));
    AddSigned(item, Name::DIMode, block.DI_Mode);
    AddUnsigned(item, Name::InitValCntVal, block.InitVal_CntVal);
    AddUnsigned(item, Name::MeasurementTime, block.Measurement_Time);
}

void addHighVoltageValues(IXMLElement* item, const DISettingBlock& block)
{
    AddUnsigned(item, Name::FirstOnEnable, static_cast<quint32>(block.FirstOnEnable));
    AddValue(item, Name::FirstOnTime, FloatToString(block.FirstOnTime));
    const double scanOffTime = kScanOffTimeFactor * static_cast<double>(block.FirstOnTime);
    AddValue(item, Name::ScanOffTime, FormatText(kScanOffTimeFormat, {scanOffTime}));
}

void addExternalPower(IXMLElement* slotElement, const std::vector<TagDefinition>& tags)
{
    // The ExtPower element goes under the slot's Resource element, with one numbered item per tag
    // in tag order.
    IXMLElement* extPower = slotElement->FindChild(Name::Resource)->AddChild(Name::ExtPower);
    for (size_t i = 0; i < tags.size(); ++i)
        AddValue(extPower->AddChild(ItemName(static_cast<int>(i))), Name::ResIDVal, tags[i].ResourceText);
}

// The reader finds the counter value under "InitVal_" and the second abbreviation, which is the
// written name when the defaults file is complete; without that entry the written name is used.
QString counterValueName(const QStringList& abbreviations)
{
    // For example, abbreviations {"A", "B"} give InitValPrefix + "B". A list with fewer than two
    // entries, or an empty second entry, falls back to InitValCntVal.
    return abbreviations.size() > kCounterAbbreviation && !abbreviations[kCounterAbbreviation].isEmpty()
               ? Name::InitValPrefix + abbreviations[kCounterAbbreviation]
               : Name::InitValCntVal;
}

void readStandardValues(IXMLElement* item, DISettingBlock& block, const QString& counterName)
{
    // Filter accepts any unsigned value, and a missing one gives 100.
    block.Filter = UnsignedOr(item, Name::Filter, 0, kAnyUnsigned, kMissingFilter);
    block.DI_Mode = SignedOr(item, Name::DIMode, 0, kModeMax, 0);
    block.Trigger = ReadTrigger(item);
    // The value is read as signed with bounds 1..1000000, then cast to the unsigned field that the
    // writer saves with AddUnsigned.
    block.Measurement_Time = static_cast<quint32>(
        SignedOr(item, Name::MeasurementTime, kMeasurementTimeMin, kMeasurementTimeMax, kMissingMeasurementTime));
    block.InitVal_CntVal = UnsignedOr(item, counterName, 0, kAnyUnsigned, 0);
}

void readHighVoltageValues(IXMLElement* item, DISettingBlock& block)
{
    // FirstOnEnable is bounded to 0..1 with fallback 0. FirstOnTime falls back to 15.
    block.FirstOnEnable = static_cast<qint32>(UnsignedOr(item, Name::FirstOnEnable, 0, 1, 0));
    block.FirstOnTime = Real32Or(item, Name::FirstOnTime, static_cast<float>(kMissingFirstOnTime));
}

} // namespace

void ModuleSlotRecord::SaveDiChannels(IXMLElement* slotElement)
{
    GroupElements group;
    // When the group elements cannot be added, nothing of the DI group is written, and that
    // includes the external power tags.
    if (!AddGroupElements(slotElement, Name::DI, group))
        return;
    // The Abbreviations member is refreshed here because AddTagResourceIds below writes the tag
    // IDs with it.
    GetAbbreviationList(Name::DI, Abbreviations);
    for (size_t k = 0; k < Channels.size(); ++k) {
        const DIChannel& channel = Channels[k];
        // Channel k is written as item k, so its number is its place, matching FillPlaces on load.
        const ChannelItems items = AddChannelItems(group, static_cast<int>(k));
        // One HighVoltage flag picks the layout for every channel of the slot.
        if (HighVoltage)
            addHighVoltageValues(items.setting, channel.Setting);
        else
            addStandardValues(items.setting, channel.Setting);
        AddTagResourceIds(items.resource, channel.TagDefinitions, Abbreviations, Name::DI);
    }
    if (HighVoltage)
        addExternalPower(slotElement, ExternalPowerTags);
}

void ModuleSlotRecord::LoadDiChannels(IXMLElement* element)
{
    GetAbbreviationList(Name::DI, Abbreviations);
    // The counter name is computed once, after the abbreviations are loaded, because it depends on
    // them.
    const QString counterName = counterValueName(Abbreviations);
    FillPlaces(element, Channels, ChannelCount, [&](DIChannel& channel, IXMLElement* item) {
        // The layout goes with the channel element: only the standard layout has "Filter".
        HighVoltage = item->FindChild(Name::Filter) ? 0 : 1;
        if (HighVoltage)
            readHighVoltageValues(item, channel.Setting);
        else
            readStandardValues(item, channel.Setting, counterName);
    });
}
