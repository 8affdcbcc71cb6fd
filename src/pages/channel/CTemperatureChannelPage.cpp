/*
 * Runs a temperature-style channel page whose template, columns, texts and control ids come from
 * the kind and the id set it is given. FillPageControls reads the sensor types for the section and
 * the node's template into types_ and the type combo. The chosen type decides which unit radios
 * and offset controls are enabled, and the range label follows the type and the chosen unit.
 * CheckEditors requires a type and an offset inside limits read at construction, then rounds the
 * offset text. ReadEditors stores the type's code and range with the unit and rounded offset.
 */
#include "CTemperatureChannelPage.h"

#include "FieldLabel.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "RoundedEntry.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypedNumberForm.h"
#include "ValidationReport.h"

#include <QComboBox>

using namespace TemperatureSensors;

namespace {

const QString kRawOffsetText = QStringLiteral("0");
const QString kLabelSeparator = QStringLiteral(":");

} // namespace

CTemperatureChannelPage::CTemperatureChannelPage(IPageHost* host, TemperaturePageKind kind,
                                                 const TemperaturePageIds& ids)
    : CChannelPageBase(
          kind.templateId, host,
          {.channelList = ids.channelList, .apply = ids.apply, .tagGroupBox = ids.tagGroup, .tagList = ids.tagList},
          kind.channelTypeId),
      kind_(std::move(kind)), ids_(ids), offsetLimits_(ReadOffsetLimits(kind_.section))
{
    // Marks this page's channel mode so it has no tags, with no other modes.
    Modes().OtherModes(ChannelModeTable::kNoTags, {});
}

bool CTemperatureChannelPage::OnInitDialog()
{
    CChannelPageBase::OnInitDialog();
    setItemText(ids_.offsetRange, FormatText(kOffsetRangeFormat, {offsetLimits_.minimum, offsetLimits_.maximum}));
    setItemText(ids_.offset, kRawOffsetText);
    enableItem(ids_.sensorType, false);
    // Every editor except the channel list starts disabled until a channel is shown.
    for (int id : {int(ids_.unitRadios[0]), int(ids_.unitRadios[1]), int(ids_.unitRadios[2]), int(ids_.offsetLabel),
                   int(ids_.offset), int(ids_.offsetRange)})
        enableItem(id, false);
    onChanged(ids_.sensorType, [this] {
        // A type change made while the page is busy does not reset the unit and range.
        if (!IsBusy())
            onSensorTypeChosen();
    });
    for (const ControlId& radio : ids_.unitRadios)
        onClicked(radio, [this] { showRange(); });
    return true;
}

QList<ChannelColumn> CTemperatureChannelPage::ChannelColumns() const
{
    return {{LoadLangString(kind_.sensorColumnString)}};
}

const std::vector<TagDefinition>& CTemperatureChannelPage::TagDefinitions(int channel) const
{
    return record_.Channels.at(size_t(channel)).TagDefinitions;
}

QString CTemperatureChannelPage::sensorName(int code) const
{
    const std::optional<int> index = IndexOfCode(types_, code);
    // A code missing from types_ gives an empty name.
    return index ? types_[size_t(*index)].Name : QString();
}

QStringList CTemperatureChannelPage::ChannelRowTexts(int channel) const
{
    return {sensorName(record_.Channels.at(size_t(channel)).Setting.SensorType)};
}

void CTemperatureChannelPage::FillPageControls()
{
    types_ = ReadSensorTypes(kind_.section, GetNodeInfo().templateName);
    auto* combo = item<QComboBox>(ids_.sensorType);
    combo->clear();
    for (const SensorType& type : types_)
        combo->addItem(type.Name, ParseLeadingInt(type.Code));
    // No type is chosen until a channel is shown.
    combo->setCurrentIndex(-1);
}

QString CTemperatureChannelPage::RangeText(const SensorType& type, int unit) const
{
    switch (unit) {
    case Celsius:
        return FormatText(kCelsiusRangeFormat, {ParseLeadingInt(type.Minimum), ParseLeadingInt(type.Maximum)});
    case Fahrenheit:
        return FormatText(kFahrenheitRangeFormat,
                          {ToFahrenheit(ParseLeadingInt(type.Minimum)), ToFahrenheit(ParseLeadingInt(type.Maximum))});
    // Raw, and any unit outside Celsius and Fahrenheit, uses the kind's own format, as decimals or
    // integers as the kind says.
    default:
        if (kind_.rawRangeIsDecimal)
            return FormatText(kind_.rawRangeFormat,
                              {ParseLeadingDouble(type.Minimum), ParseLeadingDouble(type.Maximum)});
        return FormatText(kind_.rawRangeFormat, {ParseLeadingInt(type.Minimum), ParseLeadingInt(type.Maximum)});
    }
}

void CTemperatureChannelPage::ShowChannelEditors(int channel)
{
    const TemperatureSettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    auto* combo = item<QComboBox>(ids_.sensorType);
    const std::optional<int> index = IndexOfCode(types_, setting.SensorType);
    const bool known = index && *index < combo->count();
    // An unknown stored code falls back to the first type and, below, to Celsius. With an empty
    // combo, index 0 still leaves no choice, so type is null.
    combo->setCurrentIndex(known ? *index : 0);
    combo->setEnabled(true);
    const SensorType* type = selectedType();
    enableForKind(type && type->IsTemperature());
    selectUnit(known ? setting.Unit : Celsius);
    // A non-temperature type keeps the "0" that enableForKind wrote to the offset.
    if (type && type->IsTemperature())
        setItemText(ids_.offset, QString::number(RoundOffset(setting.Offset), 'f', kOffsetDecimals));
    showRange();
}

void CTemperatureChannelPage::ResetEditors()
{
    enableItem(ids_.sensorType, false);
    // Only the type combo and range label are reset; the other editors keep their state.
    setItemText(ids_.inputRange, QString());
}

const SensorType* CTemperatureChannelPage::selectedType() const
{
    const int index = item<QComboBox>(ids_.sensorType)->currentIndex();
    return index >= 0 && index < int(types_.size()) ? &types_[size_t(index)] : nullptr;
}

int CTemperatureChannelPage::selectedUnit() const
{
    // Relies on Celsius through Raw being consecutive indices into unitRadios; Celsius is returned
    // when no radio is checked.
    for (int unit = Celsius; unit <= Raw; ++unit)
        if (isItemChecked(ids_.unitRadios[unit]))
            return unit;
    return Celsius;
}

void CTemperatureChannelPage::selectUnit(int unit)
{
    // A unit out of range selects Celsius; exactly one radio ends up checked.
    const int chosen = unit >= Celsius && unit <= Raw ? unit : Celsius;
    for (int other = Celsius; other <= Raw; ++other)
        checkItem(ids_.unitRadios[other], other == chosen);
}

void CTemperatureChannelPage::enableForKind(bool temperature)
{
    for (int id : {int(ids_.unitRadios[Celsius]), int(ids_.unitRadios[Fahrenheit]), int(ids_.offsetLabel),
                   int(ids_.offset), int(ids_.offsetRange)})
        enableItem(id, temperature);
    // The Raw radio is the only unit open to non-temperature types, and it is closed for
    // temperature types.
    enableItem(ids_.unitRadios[Raw], !temperature);
    if (!temperature)
        setItemText(ids_.offset, kRawOffsetText);
}

void CTemperatureChannelPage::showRange()
{
    const SensorType* type = selectedType();
    setItemText(ids_.inputRange, type ? RangeText(*type, selectedUnit()) : QString());
}

void CTemperatureChannelPage::onSensorTypeChosen()
{
    const SensorType* type = selectedType();
    const bool temperature = type && type->IsTemperature();
    enableForKind(temperature);
    // A new temperature type starts in Celsius, and any other type starts in Raw.
    selectUnit(temperature ? Celsius : Raw);
    showRange();
}

bool CTemperatureChannelPage::CheckEditors()
{
    if (!selectedType()) {
        ShowFieldRefusal(LoadLangString(kStringNoSensorType), control(ids_.sensorType));
        return false;
    }
    if (!TypedNumberForm::Check(FieldLabel(ids_.offsetLabel).Text(*this), itemText(ids_.offset),
                                TypedNumberForm::Kind::Real, control(ids_.offset)))
        return false;
    // The limits are compared with the rounded value, not with the typed text.
    const float offset = RoundTypedOffset(itemText(ids_.offset));
    if (offset < offsetLimits_.minimum || offset > offsetLimits_.maximum) {
        ShowFieldRefusal(itemText(ids_.offsetLabel) + kLabelSeparator +
                             FormatLangString(kStringOffsetRange, double(offsetLimits_.minimum),
                                              double(offsetLimits_.maximum)),
                         control(ids_.offset));
        return false;
    }
    // Rewrites the edit with the rounded value, so ReadEditors reads the value that was checked.
    RoundTypedEntry(*this, ids_.offset, kOffsetDecimals);
    return true;
}

bool CTemperatureChannelPage::ReadEditors(int channel)
{
    const SensorType* type = selectedType();
    if (!type)
        return false;
    TemperatureSettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    setting.SensorType = ParseLeadingInt(type->Code);
    // The stored input range comes from the type's limits, parsed as integers, not from the shown
    // text.
    setting.InputRangeMin = ParseLeadingInt(type->Minimum);
    setting.InputRangeMax = ParseLeadingInt(type->Maximum);
    setting.Unit = selectedUnit();
    setting.Offset = RoundTypedOffset(itemText(ids_.offset));
    return true;
}
