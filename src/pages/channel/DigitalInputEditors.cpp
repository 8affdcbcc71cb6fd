/*
 * Drives a page's digital input editors through DialogControls. The ranges come first:
 * LoadModeNames, LoadMeasurementRange and SetFilter. FillControls then writes them into the range
 * labels, the length limits and the combo boxes. Show and Reset put a stored setting or the
 * defaults into the editors, and CheckFilter followed by Read validates the editors and copies
 * them into a DISettingBlock. The filter and measurement ranges are default/minimum/maximum
 * triples that start out as the built-in values.
 */
#include "DigitalInputEditors.h"

#include "DialogControls.h"
#include "LanguagePack.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypedNumberForm.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString kSection = QStringLiteral("DI");
const QString kModeKey = QStringLiteral("Mode");
const QString kMeasurementKey = QStringLiteral("MeasurementTime");
const QString kFilterRangeFormat = QStringLiteral("(Unit:%s , Range:%u-%u)");
const QString kMeasurementRangeFormat = QStringLiteral("ms(%d-%d)");
const QString kFilterMessage = QStringLiteral("\"%s\" Range: %u-%u.");
const QString kMeasurementMessage = QStringLiteral("\"Measurement Time\" Range: %d - %d \r\n");
const QString kMeasurementLabel = QStringLiteral("Measurement Time");
constexpr int kFilterMode = 0;
constexpr int kTriggerMode = 1;
constexpr quint32 kStoredOneSecond = 1;
constexpr quint32 kOneSecond = 1000;

} // namespace

DigitalInputEditors::DigitalInputEditors(DialogControls& page, DigitalInputIds ids) : page_(page), ids_(ids)
{}

ChannelModeTable DigitalInputEditors::ModeTable(int keyOffset) const
{
    ChannelModeTable table;
    // Mode 0 enables the filter and mode 1 enables the filter and the trigger; every other mode
    // enables only the measurement time.
    table.Mode(kFilterMode, keyOffset + kFilterMode, {ids_.filter})
        .Mode(kTriggerMode, keyOffset + kTriggerMode, {ids_.filter, ids_.trigger})
        .OtherModesKeyedByMode(keyOffset, {ids_.measurement});
    return table;
}

void DigitalInputEditors::LoadModeNames()
{
    modeNames_ = ChannelRules::ReadNames(kSection, kModeKey);
}

void DigitalInputEditors::LoadMeasurementRange(const QString& modelKey)
{
    // kBuiltInMeasurement is the fallback that the parse is given for this key.
    measurement_ = ChannelRules::ParseUnsignedTriple(ChannelRules::ReadModelKeyed(kSection, kMeasurementKey, modelKey),
                                                     kBuiltInMeasurement);
}

void DigitalInputEditors::SetFilter(const QString& unit, const std::vector<quint32>& range)
{
    filterUnit_ = unit;
    // Fewer than three values fall back to the built-in filter (default 1, range 1-65535), and any
    // values past the third are ignored.
    filter_ = range.size() >= 3 ? ChannelRules::UnsignedTriple{range[0], range[1], range[2]} : kBuiltInFilter;
}

QString DigitalInputEditors::TriggerText(int trigger) const
{
    // A trigger index that is negative or past the three trigger strings gives an empty text.
    return trigger >= 0 && trigger < int(std::size(kTriggerStrings)) ? LoadLangString(kTriggerStrings[trigger])
                                                                     : QString();
}

void DigitalInputEditors::FillControls()
{
    page_.setItemText(ids_.filterRange,
                      FormatText(kFilterRangeFormat, {filterUnit_, filter_.minimum, filter_.maximum}));
    page_.setItemText(ids_.measurementRange,
                      FormatText(kMeasurementRangeFormat, {measurement_.minimum, measurement_.maximum}));
    if (auto* edit = page_.item<QLineEdit>(ids_.measurement))
        edit->setMaxLength(kMeasurementLength);
    // A digits-only field: a key past the digits of its largest value is refused with a notice.
    if (auto* edit = page_.item<QLineEdit>(ids_.filter))
        edit->setMaxLength(int(QString::number(filter_.maximum).size()));
    if (auto* mode = page_.item<QComboBox>(ids_.mode)) {
        // The combo is cleared first, so filling the controls again does not duplicate items.
        mode->clear();
        mode->addItems(modeNames_);
    }
    if (auto* trigger = page_.item<QComboBox>(ids_.trigger)) {
        trigger->clear();
        for (unsigned id : kTriggerStrings)
            trigger->addItem(LoadLangString(id));
    }
}

void DigitalInputEditors::Show(const DISettingBlock& setting)
{
    // The stored mode and trigger are used directly as combo indexes.
    page_.item<QComboBox>(ids_.mode)->setCurrentIndex(setting.DI_Mode);
    page_.setItemText(ids_.filter, QString::number(setting.Filter));
    page_.item<QComboBox>(ids_.trigger)->setCurrentIndex(setting.Trigger);
    // A stored 1 stands for one second and is shown as 1000 ms; any other value is shown as
    // stored.
    const quint32 measurement = setting.Measurement_Time == kStoredOneSecond ? kOneSecond : setting.Measurement_Time;
    page_.setItemText(ids_.measurement, QString::number(measurement));
}

void DigitalInputEditors::Reset()
{
    // Reset leaves the measurement time as it is.
    page_.item<QComboBox>(ids_.mode)->setCurrentIndex(0);
    page_.setItemText(ids_.filter, QString::number(qint32(filter_.defaultValue)));
    page_.item<QComboBox>(ids_.trigger)->setCurrentIndex(0);
}

void DigitalInputEditors::OnMode(int mode)
{
    // Modes 0 and 1 fix the measurement time at 1000, and the measuring modes fix the filter at 1.
    if (mode == kFilterMode || mode == kTriggerMode)
        page_.setItemText(ids_.measurement, kFixedMeasurement);
    else
        page_.setItemText(ids_.filter, kFixedFilter);
}

bool DigitalInputEditors::CheckFilter() const
{
    using TypedNumberForm::Kind;
    // Both editors must pass the whole-number form test; a failure returns false before the filter
    // range is tested.
    if (!TypedNumberForm::Check(page_.itemText(ids_.filterLabel), page_.itemText(ids_.filter), Kind::Whole,
                                page_.control(ids_.filter)) ||
        !TypedNumberForm::Check(kMeasurementLabel, page_.itemText(ids_.measurement), Kind::Whole,
                                page_.control(ids_.measurement)))
        return false;
    // The comparison is made in 64 bits, so typed text such as 70000 is refused against 65535
    // rather than being narrowed first.
    const qint64 value = ParseLeadingInt64(page_.itemText(ids_.filter));
    if (value >= qint64(filter_.minimum) && value <= qint64(filter_.maximum))
        return true;
    // The message names the page's own filter label and the module's range.
    ShowFieldRefusal(FormatText(kFilterMessage, {page_.itemText(ids_.filterLabel), filter_.minimum, filter_.maximum}),
                     page_.control(ids_.filter));
    return false;
}

bool DigitalInputEditors::Read(DISettingBlock& setting)
{
    const qint64 filter = ParseLeadingInt64(page_.itemText(ids_.filter));
    const qint64 measurement = ParseLeadingInt64(page_.itemText(ids_.measurement));
    // Only the measurement time is range-tested here; the filter range is left to CheckFilter.
    if (measurement < qint64(measurement_.minimum) || measurement > qint64(measurement_.maximum)) {
        ShowFieldRefusal(FormatText(kMeasurementMessage, {measurement_.minimum, measurement_.maximum}),
                         page_.control(ids_.measurement));
        // After a refusal the measurement time goes back to 1000 and nothing is written to the
        // block.
        page_.setItemText(ids_.measurement, kFixedMeasurement);
        return false;
    }
    setting.Filter = quint32(filter);
    setting.DI_Mode = page_.item<QComboBox>(ids_.mode)->currentIndex();
    setting.Trigger = page_.item<QComboBox>(ids_.trigger)->currentIndex();
    setting.Measurement_Time = quint32(measurement);
    return true;
}
