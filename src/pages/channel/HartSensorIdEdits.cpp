/*
 * Handles the three long-frame id edits (manufacturer id, device type, unique id) of the HART
 * sensor dialog from one table, kIdFields. Each method loops over the table and reaches a field's
 * limit triple, sensor value or check result through member pointers. TakeLimits fills the limits
 * and the range labels. Show, ShowDefaults, Enable and Read move values between the edits and the
 * sensor entry. Check gathers every failing id into one report.
 */
#include "HartSensorIdEdits.h"

#include "CHARTSensorSettingDlg.h"
#include "FieldLabel.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypedNumberForm.h"
#include "Validation.h"
#include "ValidationReport.h"

using namespace HARTSensorDialog;
using ChannelRules::UnsignedTriple;
using HartSensorRules::SensorIdCheck;
using HartSensorRules::SensorIdLimits;

namespace {

const QString kRangeFormat = QStringLiteral("(%d-%d)");
const QString kNumberFormat = QStringLiteral("%d");

// One long-frame id: its controls, its key, its limits, its field of the sensor and its check.
struct IdField {
    ControlId label;
    ControlId edit;
    ControlId range;
    const QString* key;
    // Member pointers into the limits, the sensor entry and the check result let a single loop
    // serve all three ids.
    UnsignedTriple SensorIdLimits::*limits;
    quint32 HARTSensorEntry::*value;
    bool SensorIdCheck::*inRange;
};

const IdField kIdFields[] = {
    {kLabelManufacturerId, kEditManufacturerId, kRangeManufacturerId, &HartSensorRules::kManufacturerIdKey,
     &SensorIdLimits::ManufacturerId, &HARTSensorEntry::ManuID, &SensorIdCheck::ManufacturerId},
    {kLabelDeviceType, kEditDeviceType, kRangeDeviceType, &HartSensorRules::kDeviceTypeKey, &SensorIdLimits::DeviceType,
     &HARTSensorEntry::DeviceType, &SensorIdCheck::DeviceType},
    {kLabelUniqueId, kEditUniqueId, kRangeUniqueId, &HartSensorRules::kUniqueIdKey, &SensorIdLimits::UniqueId,
     &HARTSensorEntry::UniqueID, &SensorIdCheck::UniqueId},
};

QString number(quint32 value)
{
    return FormatText(kNumberFormat, {value});
}

} // namespace

void HartSensorIdEdits::TakeLimits(const IHartSensorLimitSource* opener, SensorIdLimits& limits) const
{
    for (const IdField& field : kIdFields) {
        // Without an opener, or when the opener has no limit for the key, the limits passed in
        // stay and are still shown.
        if (opener) {
            if (const auto triple = opener->SensorLimit(*field.key))
                limits.*field.limits = *triple;
        }
        const UnsignedTriple& triple = limits.*field.limits;
        // The label shows only the minimum and maximum: limits {1, 0, 255} show as (0-255).
        dialog_.setItemText(field.range, FormatText(kRangeFormat, {triple.minimum, triple.maximum}));
    }
}

void HartSensorIdEdits::Show(const HARTSensorEntry& sensor) const
{
    for (const IdField& field : kIdFields)
        dialog_.setItemText(field.edit, number(sensor.*field.value));
}

void HartSensorIdEdits::ShowDefaults(const SensorIdLimits& limits) const
{
    for (const IdField& field : kIdFields)
        dialog_.setItemText(field.edit, number((limits.*field.limits).defaultValue));
}

void HartSensorIdEdits::Enable(bool enable) const
{
    for (const IdField& field : kIdFields) {
        for (int id : {field.label.id, field.edit.id, field.range.id})
            dialog_.enableItem(id, enable);
    }
}

void HartSensorIdEdits::Read(HARTSensorEntry& sensor) const
{
    for (const IdField& field : kIdFields)
        sensor.*field.value = static_cast<quint32>(ParseLeadingInt(dialog_.itemText(field.edit)));
}

bool HartSensorIdEdits::Check(const HARTSensorEntry& sensor, const SensorIdLimits& limits) const
{
    // The range results come from the sensor entry passed in, while the form test reads the edit
    // texts again.
    const SensorIdCheck check = HartSensorRules::CheckSensorIds(sensor, limits);
    ValidationReport report;
    for (const IdField& field : kIdFields) {
        const QString label = FieldLabel(field.label).Text(dialog_);
        const QString notANumber =
            TypedNumberForm::Refusal(label, dialog_.itemText(field.edit), TypedNumberForm::Kind::Whole);
        // A field whose text is not a whole number reports only that and skips its range line, so
        // each field adds at most one line.
        if (!notANumber.isEmpty()) {
            report.Add(notANumber + QStringLiteral("\r\n"), dialog_.control(field.edit));
            continue;
        }
        if (check.*field.inRange)
            continue;
        const UnsignedTriple& triple = limits.*field.limits;
        report.Add(FormatRangeErrorLine(label, triple.minimum, triple.maximum), dialog_.control(field.edit));
    }
    // All lines appear together in one box, and Check returns true only when no field was
    // reported.
    return !report.ShowIfAny();
}
