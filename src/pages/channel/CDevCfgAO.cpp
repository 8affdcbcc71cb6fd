/*
 * Edits the analog output channels of one module slot by overriding the hooks of CChannelPageBase.
 * CopyRecord loads a page copy of the slot's record into record_, ShowChannelEditors shows one
 * channel, CheckEditors and ReadEditors take the edits back, and WriteChannel stores a single
 * channel block in the model. The range shown in the range combo drives the shared limits value_
 * and amplitude_, their labels, and the mode names on offer. For that reason useShownRange runs
 * whenever the range changes and before any mode index is applied. Frequency limits come from the
 * model's configuration and are read again when the model key changes.
 */
#include "CDevCfgAO.h"

#include "CDataCenter.h"
#include "LanguagePack.h"
#include "RangeCombo.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "TypedNumberForm.h"
#include "ValidationReport.h"

#include <QComboBox>

#include <cmath>

using namespace AOPage;

namespace {

const QString kSection = QStringLiteral("AO");
const QString kRangeSection = QStringLiteral("AORange");
const QString kModeKey = QStringLiteral("Mode");
const QString kWaveformKey = QStringLiteral("WaveformType");
const QString kFrequencyKey = QStringLiteral("Frequency");
// Label text "unit(min-max)" with three decimals; for example "V" with -10 and 10 gives
// "V(-10.000-10.000)".
const QString kUnitRangeFormat = QStringLiteral("%s(%.3f-%.3f)");
const QString kOffsetRangeFormat = QStringLiteral("Value(%.3f-%.3f)");
const QString kFrequencyRangeFormat = QStringLiteral("Hz(%.3f-%.3f)");
// Header texts of the eight list columns, in the order ChannelRowTexts returns its cells.
constexpr unsigned kColumnStrings[] = {746, 738, 747, 481, 796, 797, 798, 799};
constexpr int kColumnExtras[] = {0, 10, 10, 10, 10, 10, 10, 10};
constexpr int kFirstColumnWidth = 60;
constexpr unsigned kStringEnabled = 805;
constexpr unsigned kStringDisabled = 806;
constexpr unsigned kStringFixedValue = 800;
constexpr unsigned kStringWaveform = 801;
// Names indexed by AOSettingBlock::WaveformType; ChannelRowTexts shows a blank cell for a type
// outside 0 to 2.
constexpr unsigned kWaveformStrings[] = {802, 804, 803};
constexpr int kDecimals = 3;
constexpr int kValueMode = 0;
// Tag key shared by every mode other than kValueMode.
constexpr int kWaveformModesKey = 1;
// Range code stored by ReadEditors when the range combo shows no entry.
constexpr int kNoOutputRange = -1;

// Edits and list cells show reals with the same three decimals that CheckEditors allows.
QString shown(float value)
{
    return FixedRealText(value, kDecimals);
}

} // namespace

// The mode combo picks the editors: mode 0 shows the fixed-value editors with tag key 0, and every
// other mode shows the waveform editors with tag key 1.
CDevCfgAO::CDevCfgAO(IPageHost* host)
    : CChannelPageBase(kTemplate, host,
                       {.channelList = kListChannels,
                        .apply = kButtonApply,
                        .mode = kComboMode,
                        .tagGroupBox = kGroupTags,
                        .tagList = kListTags},
                       ChannelType::AnalogOutput)
{
    SetFirstColumnWidth(kFirstColumnWidth);
    Modes()
        .Mode(kValueMode, 0, {kLabelValue, kEditValue, kLabelValueRange})
        .OtherModes(kWaveformModesKey,
                    {kComboWaveform, kLabelFrequency, kEditFrequency, kLabelFrequencyRange, kLabelAmplitude,
                     kEditAmplitude, kLabelAmplitudeRange, kLabelOffset, kEditOffset, kLabelOffsetRange});
}

bool CDevCfgAO::OnInitDialog()
{
    CChannelPageBase::OnInitDialog();
    // An empty model key reads the general entry, and kBuiltInFrequency (default 1, limits 0.1 to
    // 125) is the fallback.
    frequency_ = ChannelRules::ParseRealTriple(ChannelRules::ReadModelKeyed(kSection, kFrequencyKey, QString()),
                                               kBuiltInFrequency);
    // Only a change made by the user goes through onRangeChanged. ShowChannelEditors sets the
    // combo itself and calls useShownRange directly, so a stored mode and its values are not
    // reset.
    OnUserChange(kComboRange, [this] { onRangeChanged(); });
    return true;
}

QList<ChannelColumn> CDevCfgAO::ChannelColumns() const
{
    return ChannelColumnsOf(kColumnStrings, kColumnExtras);
}

bool CDevCfgAO::CopyRecord(const CDataCenter& model)
{
    // A nonzero result from GetAOSetting counts as a successful load.
    return model.GetAOSetting(Slot(), record_) != 0;
}

const std::vector<TagDefinition>& CDevCfgAO::TagDefinitions(int channel) const
{
    return record_.Channels.at(size_t(channel)).TagDefinitions;
}

int CDevCfgAO::StoredMode(int channel) const
{
    return record_.Channels.at(size_t(channel)).Setting.Mode;
}

QStringList CDevCfgAO::ChannelRowTexts(int channel) const
{
    const AOSettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    const QString range = RangeCombo::NameOf(ranges_, setting.OutputRange);
    const QString enable = LoadLangString(setting.Enable ? kStringEnabled : kStringDisabled);
    // A fixed-value channel fills the value column and leaves the four waveform columns blank. A
    // waveform channel does the reverse.
    if (setting.Mode == kValueMode)
        return {range, LoadLangString(kStringFixedValue), shown(setting.InitialValue), enable, {}, {}, {}, {}};
    const QString waveform = setting.WaveformType >= 0 && setting.WaveformType < int(std::size(kWaveformStrings))
                                 ? LoadLangString(kWaveformStrings[setting.WaveformType])
                                 : QString();
    return {range,
            LoadLangString(kStringWaveform),
            {},
            enable,
            waveform,
            shown(setting.Frequency),
            shown(setting.Amplitude),
            shown(setting.Offset)};
}

void CDevCfgAO::OnModelKeyChanged()
{
    // Only the frequency limits depend on the model key; value_ and amplitude_ follow the range.
    frequency_ = ChannelRules::ParseRealTriple(ChannelRules::ReadModelKeyed(kSection, kFrequencyKey, ModelKey()),
                                               kBuiltInFrequency);
}

void CDevCfgAO::FillPageControls()
{
    // The ranges come from [AORange] for this node's template. Once both combos are refilled,
    // useShownRange sets the labels and the mode list for whatever range the combo now shows.
    ranges_ = ChannelRules::ReadRangeEntries(kRangeSection, GetNodeInfo().templateName, ChannelRules::kAORangeFields);
    RangeCombo::Fill(*item<QComboBox>(kComboRange), ranges_);
    modeNames_ = ChannelRules::ReadNames(kSection, kModeKey);
    waveformNames_ = ChannelRules::ReadNames(kSection, kWaveformKey);
    auto* waveform = item<QComboBox>(kComboWaveform);
    waveform->clear();
    waveform->addItems(waveformNames_);
    useShownRange();
}

std::optional<ChannelRules::RangeEntry> CDevCfgAO::shownRange() const
{
    // Matches by the displayed text, so an empty combo or an unknown text gives nullopt.
    return ChannelRules::FindRangeEntry(ranges_, item<QComboBox>(kComboRange)->currentText());
}

void CDevCfgAO::useShownRange()
{
    const std::optional<ChannelRules::RangeEntry> range = shownRange();
    const QString unit = range ? range->Unit : QString();
    if (range) {
        const double minimum = ParseLeadingDouble(range->Minimum);
        const double maximum = ParseLeadingDouble(range->Maximum);
        const double span = std::fabs(maximum - minimum);
        // The default sits at the midpoint of the range. For minimum "0" and maximum "5", span is
        // 5, so value_ is {2.5, 0, 5} and amplitude_ is {0, 0, 5}.
        value_ = {minimum + span / 2.0, minimum, maximum};
        amplitude_ = {0.0, 0.0, span};
    }
    setItemText(kLabelValueRange, FormatText(kUnitRangeFormat, {unit, value_.minimum, value_.maximum}));
    setItemText(kLabelAmplitudeRange, FormatText(kUnitRangeFormat, {unit, 0.0, amplitude_.maximum}));
    setItemText(kLabelOffsetRange, FormatText(kOffsetRangeFormat, {value_.minimum, value_.maximum}));
    setItemText(kLabelFrequencyRange, FormatText(kFrequencyRangeFormat, {frequency_.minimum, frequency_.maximum}));
    auto* mode = item<QComboBox>(kComboMode);
    const int chosen = mode->currentIndex();
    mode->clear();
    // Only a range in the volt unit offers the waveform modes; any other unit offers just the
    // first mode name.
    mode->addItems(unit == ChannelRules::kVoltUnit ? modeNames_ : modeNames_.mid(0, 1));
    // Clearing the combo drops its selection, so the earlier index is restored while it is still
    // offered. Index 2 under a non-volt range, where one name is left, falls back to 0.
    mode->setCurrentIndex(chosen >= 0 && chosen < mode->count() ? chosen : 0);
}

void CDevCfgAO::resetInitialValue()
{
    const std::optional<ChannelRules::RangeEntry> range = shownRange();
    // A volt range, or no range, starts at "0". Other units start at the range's minimum text,
    // since 0 can lie outside a range such as 4 to 20.
    setItemText(kEditValue, !range || range->Unit == ChannelRules::kVoltUnit ? QStringLiteral("0") : range->Minimum);
}

void CDevCfgAO::resetWaveformValues()
{
    // Offset starts at the range midpoint. Amplitude starts at 0, the default useShownRange gives
    // it.
    setItemText(kEditFrequency, shown(frequency_.defaultValue));
    setItemText(kEditOffset, shown(value_.defaultValue));
    setItemText(kEditAmplitude, shown(amplitude_.defaultValue));
}

void CDevCfgAO::ShowChannelEditors(int channel)
{
    const AOSettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    // The range is shown first so useShownRange builds the mode list for the stored range before
    // the mode index is set.
    RangeCombo::ShowCode(*item<QComboBox>(kComboRange), setting.OutputRange);
    useShownRange();
    for (int id : {int(kComboRange), int(kComboMode), int(kCheckEnable)})
        enableItem(id, true);
    checkItem(kCheckEnable, setting.Enable != 0);
    item<QComboBox>(kComboMode)->setCurrentIndex(setting.Mode);
    item<QComboBox>(kComboWaveform)->setCurrentIndex(setting.WaveformType);
    setItemText(kEditFrequency, shown(setting.Frequency));
    setItemText(kEditAmplitude, shown(setting.Amplitude));
    setItemText(kEditOffset, shown(setting.Offset));
    setItemText(kEditValue, shown(setting.InitialValue));
}

void CDevCfgAO::ResetEditors()
{
    // Shows the page with no channel chosen: every editor is disabled, each combo goes back to its
    // first entry (or -1 when empty), and the edits hold defaults.
    resetInitialValue();
    for (int id : Modes().Editors())
        enableItem(id, false);
    for (int id : {int(kComboRange), int(kComboMode), int(kCheckEnable)})
        enableItem(id, false);
    checkItem(kCheckEnable, false);
    for (int id : {int(kComboRange), int(kComboMode), int(kComboWaveform)})
        item<QComboBox>(id)->setCurrentIndex(item<QComboBox>(id)->count() > 0 ? 0 : -1);
    setItemText(kEditValue, QStringLiteral("0"));
    setItemText(kEditFrequency, shown(frequency_.defaultValue));
    setItemText(kEditAmplitude, shown(0.0));
    setItemText(kEditOffset, shown(value_.defaultValue));
}

void CDevCfgAO::OnModeChanged()
{
    BusyGuard busy(Busy());
    ApplyModeEditors();
    // Every mode change resets the waveform edits to their defaults; only mode 0 also resets the
    // initial value.
    if (ShownMode() == kValueMode)
        resetInitialValue();
    resetWaveformValues();
    ColourTagList();
}

void CDevCfgAO::onRangeChanged()
{
    BusyGuard busy(Busy());
    useShownRange();
    // The old mode may not be offered under the new unit, so a new range always falls back to mode
    // 0 before OnModeChanged applies the mode editors.
    item<QComboBox>(kComboMode)->setCurrentIndex(0);
    OnModeChanged();
    resetInitialValue();
    // Amplitude and offset take the defaults of the new range set by useShownRange.
    setItemText(kEditAmplitude, shown(amplitude_.defaultValue));
    setItemText(kEditOffset, shown(value_.defaultValue));
}

bool CDevCfgAO::CheckEditors()
{
    // Without a range the check fails here without showing a message.
    if (!shownRange())
        return false;
    struct Limit {
        int edit;
        int label;
        double minimum;
        double maximum;
    };
    // Amplitude runs from 0 to the range's span, and offset shares the value limits. A range of
    // -10 to 10 accepts amplitude 0 to 20 and offset -10 to 10.
    const Limit limits[] = {
        {kEditValue, kLabelValue, value_.minimum, value_.maximum},
        {kEditFrequency, kLabelFrequency, frequency_.minimum, frequency_.maximum},
        {kEditAmplitude, kLabelAmplitude, 0.0, amplitude_.maximum},
        {kEditOffset, kLabelOffset, value_.minimum, value_.maximum},
    };
    ValidationReport report;
    for (const Limit& limit : limits) {
        // Only enabled edits are checked. Mode 0 checks the value, and the waveform modes check
        // frequency, amplitude and offset.
        if (control(limit.edit)->isEnabled())
            report.Add(TypedNumberForm::RealRefusal(itemText(limit.label), itemText(limit.edit),
                                                    {limit.minimum, limit.maximum, kDecimals}),
                       control(limit.edit));
    }
    // All refusals are gathered first; ShowIfAny returns true when it showed any, which makes the
    // check fail.
    return !report.ShowIfAny();
}

float CDevCfgAO::typedValue(int editId) const
{
    // Text that does not read as a number becomes 0, narrowed to float for the setting block.
    return float(TypedNumberForm::RealValue(itemText(editId)).value_or(0.0));
}

bool CDevCfgAO::ReadEditors(int channel)
{
    AOSettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    setting.InitialValue = typedValue(kEditValue);
    setting.Frequency = typedValue(kEditFrequency);
    setting.Amplitude = typedValue(kEditAmplitude);
    setting.Offset = typedValue(kEditOffset);
    setting.Enable = isItemChecked(kCheckEnable) ? 1 : 0;
    setting.Mode = item<QComboBox>(kComboMode)->currentIndex();
    setting.WaveformType = item<QComboBox>(kComboWaveform)->currentIndex();
    // Without a shown range the stored code is kNoOutputRange.
    setting.OutputRange = RangeCombo::ShownCode(*item<QComboBox>(kComboRange), kNoOutputRange);
    const std::optional<ChannelRules::RangeEntry> entry = shownRange();
    // RangeMin and RangeMax hold the leading whole number of the range texts, or 0 without a
    // range.
    setting.RangeMin = entry ? ParseLeadingInt(entry->Minimum) : 0;
    setting.RangeMax = entry ? ParseLeadingInt(entry->Maximum) : 0;
    return true;
}

void CDevCfgAO::WriteChannel(CDataCenter& model, int channel)
{
    // Only the setting block goes to the model; tag definitions are not part of this write.
    model.SetAOChannelSetting(Slot(), channel, record_.Channels.at(size_t(channel)).Setting);
}
