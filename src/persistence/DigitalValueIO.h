#pragma once
// Values shared by the digital groups: the trigger ("NA" for none) and the output values that the
// DO, relay and DIO channels write alike.

#include "ChannelEntries.h"
#include "ChannelRules.h"
#include "IXMLParser.h"
#include "ModuleRecords.h"

#include <QString>

namespace DeviceFile {

inline constexpr qint32 kNoTrigger = -1;
inline constexpr int kTriggerMax = 2;

QString TriggerText(qint32 trigger);
// "NA" reads back as no trigger; any other value must lie in 0..2, else 0.
qint32 ReadTrigger(IXMLElement* channel);

struct OutputValueNames {
    const QString& mode;
    const QString& status;
};

// Mode, status, "%.2f" frequency, "%.1f" duty cycle, output pulse count, in this order.
void AddOutputValues(IXMLElement* item, const OutputSettingBlock& block, const OutputValueNames& names);

struct OutputReadRules {
    int statusMaximum = 0; // 0: any status
    double missingFrequency = 1.0;
    // The module model's range, which its page holds the frequency to; past it the range's default.
    ChannelRules::RealTriple frequency = ChannelRules::kBuiltInPulseFrequency;
};
void ReadOutputValues(IXMLElement* item, OutputSettingBlock& block, const OutputValueNames& names,
                      const OutputReadRules& rules);

// The groups with pulse outputs, each frequency held to the range of the slot's module model
// (modelKey, its APID; empty: the group's own range). The records' own readers take no model.
void LoadDoChannels(OutputModuleSlotRecord& record, IXMLElement* element, const QString& modelKey);
void LoadRelayChannels(OutputModuleSlotRecord& record, IXMLElement* element, const QString& modelKey);
void LoadDioChannels(DIOModuleSlotRecord& record, IXMLElement* element, const QString& modelKey);

} // namespace DeviceFile
