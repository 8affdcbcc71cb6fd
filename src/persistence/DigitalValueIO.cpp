/*
 * Writes and reads the values that digital channels share. The trigger is written as "NA" when it
 * equals kNoTrigger and read back from it. The output block holds mode, status, frequency, duty
 * cycle and pulse count. AddOutputValues and ReadOutputValues work on one item element, with the
 * caller's names for the mode and status elements, and the read side takes an OutputReadRules that
 * bounds status and frequency.
 */
#include "DigitalValueIO.h"

#include "ChannelElementNames.h"
#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "FileNumbers.h"
#include "TextConversion.h"
#include "TextFormat.h"

namespace DeviceFile {

namespace {

// Two decimals, the same count readFrequency passes to FixedRealInRange, so a saved frequency is
// read back at the precision it was written with.
constexpr char16_t kFrequencyFormat[] = u"%.2f"; // ChannelRules::kPulseFrequencyDecimals
constexpr char16_t kDutyCycleFormat[] = u"%.1f";
constexpr double kMissingDutyCycle = 50.0;

double readFrequency(IXMLElement* item, const OutputReadRules& rules)
{
    QString text;
    // A frequency element that is absent gives the rules' missingFrequency. A frequency that is
    // present but out of range gives the range's defaultValue instead, so these are two separate
    // fallbacks.
    if (!ReadValue(item, Name::Frequency, text))
        return rules.missingFrequency;
    return FileNumber::FixedRealInRange(FileNumber::Where::Value(item, Name::Frequency), text,
                                        ChannelRules::kPulseFrequencyDecimals, rules.frequency.minimum,
                                        rules.frequency.maximum, rules.frequency.defaultValue);
}

} // namespace

QString TriggerText(qint32 trigger)
{
    return trigger == kNoTrigger ? Name::NotSet : IntToWString(trigger);
}

qint32 ReadTrigger(IXMLElement* channel)
{
    QString text;
    // Only the exact "NA" maps to kNoTrigger. Any other text, "na" included, goes to SignedOr with
    // the range 0..kTriggerMax and fallback 0.
    if (ReadValue(channel, Name::Trigger, text) && text == Name::NotSet)
        return kNoTrigger;
    return SignedOr(channel, Name::Trigger, 0, kTriggerMax, 0);
}

void AddOutputValues(IXMLElement* item, const OutputSettingBlock& block, const OutputValueNames& names)
{
    AddSigned(item, names.mode, block.Mode);
    AddSigned(item, names.status, block.Status);
    AddValue(item, Name::Frequency, FormatText(kFrequencyFormat, {block.Frequency}));
    AddValue(item, Name::DutyCycle, FormatText(kDutyCycleFormat, {block.DutyCycle}));
    AddUnsigned(item, Name::OutputPulse, block.OutputPulse);
}

void ReadOutputValues(IXMLElement* item, OutputSettingBlock& block, const OutputValueNames& names,
                      const OutputReadRules& rules)
{
    // The range 0,0 follows the same rule as statusMaximum 0: any mode number is taken.
    block.Mode = SignedOr(item, names.mode, 0, 0, 0);
    block.Status = SignedOr(item, names.status, 0, rules.statusMaximum, 0);
    block.Frequency = readFrequency(item, rules);
    block.DutyCycle = RealOr(item, Name::DutyCycle, kMissingDutyCycle);
    block.OutputPulse = UnsignedOr(item, Name::OutputPulse, 0, 0, 0);
}

} // namespace DeviceFile
