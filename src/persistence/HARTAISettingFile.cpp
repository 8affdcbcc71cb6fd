// The HART analog input groups of a slot: "HARTAI" with the range values and "HART" with the
// operation mode, retries and sensor list of every channel.
#include "ModuleRecords.h"

#include "AbbreviationLists.h"
#include "ChannelElementNames.h"
#include "ChannelGroupIO.h"
#include "DeviceFileNames.h"
#include "HartSensorRules.h"

#include <QStringList>

using namespace DeviceFile;

namespace {

// The sensor fields in written order.
struct SensorField {
    // The name is bound by reference to a namespace-scope constant, and the member pointer selects
    // the field it reads and writes.
    const QString& name;
    quint32 HARTSensorEntry::*field;
};

// The static local is built once on its first call. Save and read both iterate it, so this order
// is the written order of a sensor's fields.
const std::array<SensorField, 7>& sensorFields()
{
    static const std::array<SensorField, 7> fields{{
        {Name::FrameType, &HARTSensorEntry::FrameType},
        {Name::Command, &HARTSensorEntry::Command},
        {Name::Preambles, &HARTSensorEntry::Preambles},
        {Name::Address, &HARTSensorEntry::Address},
        {Name::ManuID, &HARTSensorEntry::ManuID},
        {Name::DeviceType, &HARTSensorEntry::DeviceType},
        {Name::UniqueID, &HARTSensorEntry::UniqueID},
    }};
    return fields;
}

void addSensorSettings(IXMLElement* item, const std::vector<HARTSensorEntry>& sensors)
{
    IXMLElement* sensorSetting = item->AddChild(Name::SensorSetting);
    // Quantity comes first, then one numbered item per sensor, each holding the seven fields.
    AddSigned(sensorSetting, Name::Quantity, static_cast<qint64>(sensors.size()));
    for (size_t j = 0; j < sensors.size(); ++j) {
        IXMLElement* sensorItem = sensorSetting->AddChild(ItemName(static_cast<int>(j)));
        for (const SensorField& field : sensorFields())
            AddUnsigned(sensorItem, field.name, sensors[j].*field.field);
    }
}

struct SensorResourceNaming {
    const QStringList& abbreviations;
    int tagsPerSensor;
};

// Per sensor, its share of the channel's sensor tags.
void addSensorResourceIds(IXMLElement* item, const HARTAIChannel& channel, const SensorResourceNaming& naming)
{
    AddSigned(item, Name::Quantity, static_cast<qint64>(channel.Sensors.size()));
    const std::vector<TagDefinition>& tags = channel.SensorTagDefinitions;
    for (size_t j = 0; j < channel.Sensors.size(); ++j) {
        IXMLElement* sensorItem = item->AddChild(ItemName(static_cast<int>(j)));
        // A channel's sensor tags form one flat list in which sensor j owns positions
        // j*tagsPerSensor up to one less than (j+1)*tagsPerSensor. Example with 3 tags per sensor:
        // sensor 1 owns positions 3, 4 and 5. The loop stops once the list runs out.
        for (int t = 0; t < naming.tagsPerSensor; ++t) {
            const size_t position = j * static_cast<size_t>(naming.tagsPerSensor) + static_cast<size_t>(t);
            if (position >= tags.size())
                break;
            QString abbreviation;
            // A tag whose ResType has no abbreviation in the sensor section is skipped and writes
            // no ResID_ value.
            if (AbbreviationAt(naming.abbreviations, tags[position].ResType, Name::HartSensorSection, abbreviation))
                AddValue(sensorItem, Name::ResIDPrefix + abbreviation, tags[position].ResourceText);
        }
    }
}

HARTSensorEntry readSensor(IXMLElement* sensorItem)
{
    HARTSensorEntry sensor;
    for (const SensorField& field : sensorFields())
        sensor.*field.field = UnsignedOr(sensorItem, field.name, 0, 0, 0);
    return sensor;
}

// Only numbered items are sensors: a foreign element amid them must neither become a sensor nor
// push a real one past the quantity. A channel polls at most five sensors: a file naming more
// (edited by hand) keeps the first ones, and the open names the others.
void readSensors(IXMLElement* sensorSetting, std::vector<HARTSensorEntry>& sensors)
{
    // The quantity limits how many numbered items are taken, on top of the cap of kMaximumSensors.
    const quint32 quantity = UnsignedOr(sensorSetting, Name::Quantity, 0, 0, 0);
    for (IXMLElement* item : ListItems::FirstOf(sensorSetting, Name::ItemPrefix, quantity,
                                                ListItems::Holds::ItemsAndValues,
                                                size_t(HartSensorRules::kMaximumSensors)))
        sensors.push_back(readSensor(item));
}

void readHartValues(HARTAIChannel& channel, IXMLElement* item)
{
    channel.Setting.HartOpMode = UnsignedOr(item, Name::HartOpMode, 0, 0, 0);
    channel.Setting.NumRetry = UnsignedOr(item, Name::NumRetry, 0, 0, 0);
    // A channel without a SensorSetting element leaves its sensor list as it was.
    if (IXMLElement* sensorSetting = item->FindChild(Name::SensorSetting))
        readSensors(sensorSetting, channel.Sensors);
}

} // namespace

void HARTAISetting::SaveHartAiChannels(IXMLElement* slotElement)
{
    GroupElements ranges;
    // Without the HARTAI group element nothing is written, not even the HART group.
    if (!AddGroupElements(slotElement, Name::HARTAI, ranges))
        return;
    GroupElements hart;
    AddGroupElements(slotElement, Name::HART, hart);
    // This fills the member Abbreviations, which is used for the range tags. The sensor tags use a
    // separate local list from their own section.
    GetAbbreviationList(Name::HartSection, Abbreviations);
    QStringList sensorAbbreviations;
    GetAbbreviationList(Name::HartSensorSection, sensorAbbreviations);
    const SensorResourceNaming sensorNaming{sensorAbbreviations, SensorTagCount};
    for (size_t k = 0; k < Channels.size(); ++k) {
        const HARTAIChannel& channel = Channels[k];
        // Channel k gets an item with the same number in both groups, so the two halves pair by
        // index on read.
        const ChannelItems rangeItems = AddChannelItems(ranges, static_cast<int>(k));
        const ChannelItems hartItems = AddChannelItems(hart, static_cast<int>(k));
        AddInputRangeValues(rangeItems.setting, channel.Setting);
        AddUnsigned(hartItems.setting, Name::HartOpMode, channel.Setting.HartOpMode);
        AddUnsigned(hartItems.setting, Name::NumRetry, channel.Setting.NumRetry);
        addSensorSettings(hartItems.setting, channel.Sensors);
        // Range tags go under the HARTAI resource. Sensor tags go under the HART resource, split
        // per sensor.
        AddTagResourceIds(rangeItems.resource, channel.TagDefinitions, Abbreviations, Name::HartSection);
        addSensorResourceIds(hartItems.resource, channel, sensorNaming);
    }
}

void HARTAISetting::LoadHartAiChannels(IXMLElement* slotElement)
{
    // The abbreviation list is refreshed even when the slot has no Setting element.
    GetAbbreviationList(Name::HartSection, Abbreviations);
    IXMLElement* setting = slotElement ? slotElement->FindChild(Name::Setting) : nullptr;
    if (!setting)
        return;
    IXMLElement* ranges = setting->FindChild(Name::HARTAI);
    IXMLElement* hart = setting->FindChild(Name::HART);
    // Both groups fill the same Channels vector: range values first, then the HART values into the
    // same positions.
    FillPlaces(ranges, Channels, ChannelCount,
               [](HARTAIChannel& channel, IXMLElement* item) { ReadInputRangeValues(item, channel.Setting); });
    FillPlaces(hart, Channels, ChannelCount, readHartValues);
}
