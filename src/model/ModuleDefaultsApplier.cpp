/*
 * Puts the values of a newly placed module's channels from the defaults file into the model, one
 * module kind per method. Each range method reads a range through ReadRange, fetches the slot's
 * record from the model, copies each channel's stored block, writes the range into the copy and
 * hands it back through the model's per-channel setter. If the file has no value, the value is
 * malformed, or the model has no record of that kind for the slot, that method changes nothing.
 * The high-speed, DI and DIO methods also store module-wide lists parsed from comma-separated
 * text, falling back to built-in lists. GetCellularDefaults changes nothing and only returns
 * values.
 */
#include "ModuleDefaultsApplier.h"

#include "CDataCenter.h"
#include "ChannelRules.h"
#include "ConfigFiles.h"
#include "IniFile.h"
#include "RequiredDefaultSettings.h"
#include "TextConversion.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

// Section names of the defaults file; each range kind has a name section and a range section,
// which are the same section for output ranges and sensor types.
const QString kHARTRangeDefaultSection = QStringLiteral("HARTRangeDefault");
const QString kHARTRangeSection = QStringLiteral("HARTAIRange");
const QString kAIRangeDefaultSection = QStringLiteral("AIRangeDefault");
const QString kAIRangeSection = QStringLiteral("AIRange");
const QString kAORangeSection = QStringLiteral("AORange");
const QString kTCSensorSection = QStringLiteral("TCSensorType");
const QString kRTDSensorSection = QStringLiteral("RTDSensorType");
const QString kHighSpeedSection = QStringLiteral("HSAI");
const QString kSampleRateKey = QStringLiteral("SampleRateValue");
const QString kDISection = QStringLiteral("DI");
const QString kFilterUnitKey = QStringLiteral("FilterUnit");
const QString kFilterRangeKey = QStringLiteral("FilterRange");
// The cellular section and the APN key take their text from RequiredDefaultSettings, so this
// reader and the check of the file name the same key.
const QString kCellularSection = QString::fromLatin1(RequiredDefaultSettings::kCellularApn.Section);
const QString kGsmTimeoutKey = QStringLiteral("GSMTimeout");
const QString kHspaRetryKey = QStringLiteral("HSPARetry");
const QString kPingCheckRetryIntervalKey = QStringLiteral("PINGCheckRetryInterval");
const QString kApnKey = QString::fromLatin1(RequiredDefaultSettings::kCellularApn.Key);

// A range line is minimum, maximum and code, in that order, as ReadRange maps them.
constexpr int kRangeNumbers = 3;
constexpr int kSampleRateNumbers = 4;
constexpr int kFilterRangeNumbers = 3;
constexpr int kCellularTriplePieces = 3;
// Used when the file's sampling list does not have exactly four pieces; its first entry, 5000,
// becomes each channel's sampling rate.
const std::vector<quint32> kBuiltInSampleRates{5000, 1, 5000, 60};
// The last entry is -1 cast to quint32, which is 4294967295, the largest unsigned value.
const std::vector<quint32> kBuiltInFilterRange{1, 1, static_cast<quint32>(-1)};

QString readDefault(const QString& section, const QString& key)
{
    // Passes an empty default, so callers treat an empty result as a key that is absent.
    return GetPrivateProfileString(section, key, QString(), GetDefaultSettingsPath());
}

// Turns SplitString's out-parameter form into a returned list.
QStringList splitAtCommas(const QString& text)
{
    QStringList pieces;
    SplitString(pieces, text);
    return pieces;
}

// Exactly `count` pieces, each read as wcstoul reads it; otherwise the built-in list.
std::vector<quint32> unsignedListOr(const QString& text, int count, const std::vector<quint32>& builtIn)
{
    const QStringList pieces = splitAtCommas(text);
    // A wrong count discards the whole text: "5000,1,5000" with count 4 gives the built-in list,
    // while "100,2,5000,60" gives {100, 2, 5000, 60}.
    if (pieces.size() != count)
        return builtIn;
    std::vector<quint32> values;
    for (const QString& piece : pieces)
        values.push_back(ParseULongText(piece, 10));
    return values;
}

// Gives channels 0 .. count-1 their block with the range filled in, through the model's setter.
// At most the record's own channels are written.
template <typename Channel, typename Fill, typename Store>
void applyToChannels(const std::vector<Channel>& channels, int channelCount, Fill fill, Store store)
{
    // A negative count writes nothing, and a count above the record's size is cut to it: count 8
    // with 4 stored channels writes channels 0 to 3.
    const int writable = std::clamp(channelCount, 0, static_cast<int>(channels.size()));
    for (int i = 0; i < writable; ++i) {
        // The stored block is copied first, so every field that fill does not set keeps its
        // current value when it is written back.
        auto block = channels[static_cast<size_t>(i)].Setting;
        fill(block);
        store(i, block);
    }
}

// Captures the range by value, so the returned filler does not depend on the caller's local Range.
auto inputRangeOf(const ModuleDefaultsApplier::Range& range)
{
    return [range](AISettingBlock& block) {
        block.InputRangeMin = range.Minimum;
        block.InputRangeMax = range.Maximum;
        block.InputRange = range.Code;
    };
}

// Like inputRangeOf, except that the range's code becomes the sensor type.
auto sensorRangeOf(const ModuleDefaultsApplier::Range& range)
{
    return [range](TemperatureSettingBlock& block) {
        block.InputRangeMin = range.Minimum;
        block.InputRangeMax = range.Maximum;
        block.SensorType = range.Code;
    };
}

} // namespace

ModuleDefaultsApplier::ModuleDefaultsApplier(CDataCenter& model, int slot, QString moduleName)
    : model_(model), slot_(slot), moduleName_(std::move(moduleName))
{}

// Looks up the module's name in nameSection, takes that value (WholeValue) or its first comma
// piece (FirstItem) as a key in rangeSection, and parses that key's value. For example, the line
// "4,20,1" gives Minimum 4, Maximum 20, Code 1 and an empty Unit. Range is written only when the
// method returns true.
bool ModuleDefaultsApplier::ReadRange(const QString& nameSection, NameForm nameForm, const QString& rangeSection,
                                      Range& range) const
{
    const QString nameValue = readDefault(nameSection, moduleName_);
    if (nameValue.isEmpty())
        return false;
    // For FirstItem the module's value is a list, and only its first piece names the range.
    const QString rangeName = nameForm == NameForm::WholeValue ? nameValue : splitAtCommas(nameValue).first();
    const QStringList numbers = splitAtCommas(readDefault(rangeSection, rangeName));
    // An output range carries its unit text after the three numbers, a sensor type its kind.
    const bool fourthAllowed =
        rangeSection == kAORangeSection || rangeSection == kTCSensorSection || rangeSection == kRTDSensorSection;
    // A fourth piece is accepted only in the output and sensor sections: "4,20,1,mA" in AORange
    // yields Unit "mA", while the same line in AIRange is rejected.
    const bool unitAllowed = fourthAllowed && numbers.size() == kRangeNumbers + 1;
    if (numbers.size() != kRangeNumbers && !unitAllowed)
        return false; // missing, or not the three numbers a range needs
    range = {ParseLeadingInt(numbers[0]), ParseLeadingInt(numbers[1]), ParseLeadingInt(numbers[2]),
             unitAllowed ? numbers[kRangeNumbers].trimmed() : QString()};
    return true;
}

void ModuleDefaultsApplier::ApplyHARTAIRangeDefaults(int channelCount)
{
    Range range;
    HARTAISetting record;
    // The || short-circuits, so the model is not asked for its record when the file has no range.
    if (!ReadRange(kHARTRangeDefaultSection, NameForm::WholeValue, kHARTRangeSection, range) ||
        !model_.GetHARTAISetting(slot_, record))
        return;
    applyToChannels(record.Channels, channelCount, inputRangeOf(range),
                    [&](int i, const HARTAISettingBlock& block) { model_.SetHARTChannelSetting(slot_, i, block); });
}

void ModuleDefaultsApplier::ApplyAIRangeDefaults(int channelCount)
{
    Range range;
    AISetting record;
    if (!ReadRange(kAIRangeDefaultSection, NameForm::WholeValue, kAIRangeSection, range) ||
        !model_.GetAISetting(slot_, record))
        return;
    applyToChannels(record.Channels, channelCount, inputRangeOf(range),
                    [&](int i, const AISettingBlock& block) { model_.SetAIChannelSetting(slot_, i, block); });
}

// High-speed modules read their range from the same sections as ordinary AI modules.
void ModuleDefaultsApplier::ApplyHighSpeedAIDefaults(int channelCount)
{
    Range range;
    HighSpeedAISetting record;
    if (!ReadRange(kAIRangeDefaultSection, NameForm::WholeValue, kAIRangeSection, range) ||
        !model_.GetHighSpeedAISetting(slot_, record))
        return;

    // The key prefixed with the slot's APID takes priority; the plain key is the fallback for
    // every APID.
    QString rates = readDefault(kHighSpeedSection, model_.GetSlotApid(slot_) + kSampleRateKey);
    if (rates.isEmpty())
        rates = readDefault(kHighSpeedSection, kSampleRateKey);
    const std::vector<quint32> samplingNumbers = unsignedListOr(rates, kSampleRateNumbers, kBuiltInSampleRates);
    // The list always has four entries, either the four parsed pieces or the built-in list, so
    // front() has a value to return.
    const quint32 samplingRate = samplingNumbers.front();
    // The module-wide list is stored before the channels, and each channel also gets the rate from
    // it.
    model_.SetHighSpeedAIChannelData(slot_, samplingNumbers);

    applyToChannels(record.Channels, channelCount, inputRangeOf(range),
                    [&](int i, const HighSpeedAISettingBlock& block) {
                        model_.SetHighSpeedAIChannelSetting(slot_, i, samplingRate, block);
                    });
}

void ModuleDefaultsApplier::ApplyAORangeDefaults(int channelCount)
{
    Range range;
    AOSetting record;
    if (!ReadRange(kAORangeSection, NameForm::FirstItem, kAORangeSection, range) || !model_.GetAOSetting(slot_, record))
        return;
    // The initial value is 0 for kVoltUnit ranges; any other unit starts at the minimum, so a
    // minimum of 4 gives 4.0f.
    const auto outputRange = [range](AOSettingBlock& block) {
        block.RangeMin = range.Minimum;
        block.RangeMax = range.Maximum;
        block.OutputRange = range.Code;
        // As the page resets it for the range, so the placed value lies within the range.
        block.InitialValue = range.Unit == ChannelRules::kVoltUnit ? 0.0f : float(range.Minimum);
    };
    applyToChannels(record.Channels, channelCount, outputRange,
                    [&](int i, const AOSettingBlock& block) { model_.SetAOChannelSetting(slot_, i, block); });
}

// Thermocouple modules take their range and sensor type from the same section that names them.
void ModuleDefaultsApplier::ApplyTCSensorDefaults(int channelCount)
{
    Range range;
    TemperatureSetting record;
    if (!ReadRange(kTCSensorSection, NameForm::FirstItem, kTCSensorSection, range) ||
        !model_.GetTCSetting(slot_, record))
        return;
    applyToChannels(record.Channels, channelCount, sensorRangeOf(range),
                    [&](int i, const TemperatureSettingBlock& block) { model_.SetTCChannelSetting(slot_, i, block); });
}

// The same steps as for thermocouples, with the RTD section and record.
void ModuleDefaultsApplier::ApplyRTDSensorDefaults(int channelCount)
{
    Range range;
    TemperatureSetting record;
    if (!ReadRange(kRTDSensorSection, NameForm::FirstItem, kRTDSensorSection, range) ||
        !model_.GetRTDSetting(slot_, record))
        return;
    applyToChannels(record.Channels, channelCount, sensorRangeOf(range),
                    [&](int i, const TemperatureSettingBlock& block) { model_.SetRTDChannelSetting(slot_, i, block); });
}

// The key prefixed with the slot's APID wins; the plain key is the fallback when the prefixed key
// is empty.
QString ModuleDefaultsApplier::ReadFilterValue(const QString& key) const
{
    const QString value = readDefault(kDISection, model_.GetSlotApid(slot_) + key);
    return value.isEmpty() ? readDefault(kDISection, key) : value;
}

// The unit text is stored even when both keys are absent, and the filter range falls back to {1,
// 1, 4294967295}.
void ModuleDefaultsApplier::ApplyDIFilterDefaults()
{
    model_.SetDIModuleText(slot_, ReadFilterValue(kFilterUnitKey));
    model_.SetDIChannelData(slot_,
                            unsignedListOr(ReadFilterValue(kFilterRangeKey), kFilterRangeNumbers, kBuiltInFilterRange));
}

void ModuleDefaultsApplier::ApplyDIOFilterDefaults()
{
    model_.SetDIOModuleText(slot_, ReadFilterValue(kFilterUnitKey));
    model_.SetDIOChannelData(
        slot_, unsignedListOr(ReadFilterValue(kFilterRangeKey), kFilterRangeNumbers, kBuiltInFilterRange));
}

CellularDefaults ModuleDefaultsApplier::GetCellularDefaults()
{
    CellularDefaults defaults;
    // Without a defaults file, the built-in values are returned unchanged.
    if (GetDefaultSettingsPath().isEmpty())
        return defaults;
    const auto readDefaultOf = [](const QString& key, int builtIn) {
        const QStringList pieces = splitAtCommas(readDefault(kCellularSection, key));
        // Only the first piece of a three-piece value is used; any other count keeps the built-in
        // value.
        return pieces.size() == kCellularTriplePieces ? ParseLeadingInt(pieces[0]) : builtIn;
    };
    defaults.GsmTimeout = readDefaultOf(kGsmTimeoutKey, defaults.GsmTimeout);
    defaults.HspaRetry = readDefaultOf(kHspaRetryKey, defaults.HspaRetry);
    defaults.PingCheckRetryInterval = readDefaultOf(kPingCheckRetryIntervalKey, defaults.PingCheckRetryInterval);
    // The APN has no built-in fallback or piece count; its text is only trimmed.
    defaults.Apn = readDefault(kCellularSection, kApnKey).trimmed();
    return defaults;
}
