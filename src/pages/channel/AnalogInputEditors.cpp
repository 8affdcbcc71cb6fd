/*
 * Drives a page's range combo and burn-out controls through DialogControls, using the ids in
 * AnalogInputIds. LoadRanges reads the module's ranges from section_ and fills the combo. Show,
 * OnCode and Reset set the controls for the current channel; CheckBurnOut and then Read take the
 * values back. Read finds the range's minimum and maximum by matching the combo text against
 * ranges_. Only the burn-out range code carries a burn-out value; every other code stores
 * kNoBurnOutValue.
 */
#include "AnalogInputEditors.h"

#include "DialogControls.h"
#include "LanguagePack.h"
#include "RangeCombo.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypedNumberForm.h"
#include "ValidationReport.h"

#include <QComboBox>

namespace {

// The limits and decimals that CheckBurnOut's refusal checks typed burn-out text against.
const TypedNumberForm::RealLimits kBurnOutLimits{ChannelRules::kBurnOutMinimum, ChannelRules::kBurnOutMaximum,
                                                 AnalogInputEditors::kBurnOutDecimals};

} // namespace

AnalogInputEditors::AnalogInputEditors(DialogControls& page, AnalogInputIds ids, QString section)
    : page_(page), ids_(ids), section_(std::move(section))
{}

ChannelModeTable AnalogInputEditors::ModeTable() const
{
    ChannelModeTable table;
    // The burn-out code maps to the burn-out edit; all other codes have no tags and no controls.
    table.Mode(ChannelRules::kBurnOutRangeCode, ChannelRules::kBurnOutRangeCode, {ids_.burnOut})
        .OtherModes(ChannelModeTable::kNoTags, {});
    return table;
}

void AnalogInputEditors::LoadRanges(const QString& moduleName)
{
    ranges_ = ChannelRules::ReadRangeEntries(section_, moduleName, ChannelRules::kAIRangeFields);
    auto* combo = page_.item<QComboBox>(ids_.range);
    RangeCombo::Fill(*combo, ranges_);
    // The burn-out label, edit and unit are shown only when the module offers the burn-out code
    // among its ranges.
    const bool burnOut = combo->findData(ChannelRules::kBurnOutRangeCode) >= 0;
    for (int id : {ids_.burnOutLabel, ids_.burnOut, ids_.burnOutUnit})
        page_.showItem(id, burnOut);
}

QString AnalogInputEditors::RangeName(int code) const
{
    return RangeCombo::NameOf(ranges_, code);
}

int AnalogInputEditors::ShownCode() const
{
    const auto* combo = page_.item<QComboBox>(ids_.range);
    // With no combo the result is kNoRange (-1).
    return combo ? RangeCombo::ShownCode(*combo, kNoRange) : kNoRange;
}

void AnalogInputEditors::Show(const AISettingBlock& setting)
{
    RangeCombo::ShowCode(*page_.item<QComboBox>(ids_.range), setting.InputRange);
    page_.enableItem(ids_.range, true);
    page_.enableItem(ids_.rangeLabel, true);
}

void AnalogInputEditors::OnCode(int code, float burnOutValue)
{
    const bool burnOut = code == ChannelRules::kBurnOutRangeCode;
    // Other codes clear the edit; Read ignores its text for them anyway.
    page_.setItemText(ids_.burnOut, burnOut ? BurnOutText(burnOutValue) : QString());
}

QString AnalogInputEditors::BurnOutText(float value)
{
    return FixedRealText(value, kBurnOutDecimals);
}

void AnalogInputEditors::Reset()
{
    page_.enableItem(ids_.range, false);
    page_.enableItem(ids_.rangeLabel, false);
    page_.setItemText(ids_.burnOut, QString());
    page_.enableItem(ids_.burnOut, false);
}

bool AnalogInputEditors::CheckBurnOut() const
{
    // Any other code passes without the edit being looked at.
    if (ShownCode() != ChannelRules::kBurnOutRangeCode)
        return true;
    const QString text = page_.itemText(ids_.burnOut);
    // Text that is only whitespace counts as missing and gets its own message, not the number
    // refusal.
    if (text.trimmed().isEmpty()) {
        ShowFieldRefusal(LoadLangString(kStringBurnOutMissing), page_.control(ids_.burnOut));
        return false;
    }
    // The label's text is passed so that the refusal can name the field.
    const QString refusal = TypedNumberForm::RealRefusal(page_.itemText(ids_.burnOutLabel), text, kBurnOutLimits);
    if (!refusal.isEmpty()) {
        ShowFieldRefusal(refusal, page_.control(ids_.burnOut));
        return false;
    }
    return true;
}

void AnalogInputEditors::Read(AISettingBlock& setting) const
{
    const int code = ShownCode();
    // Text that fails to parse would store 0; CheckBurnOut is what refuses such text before Read
    // runs.
    setting.BurnOutValue = code == ChannelRules::kBurnOutRangeCode
                               ? float(TypedNumberForm::RealValue(page_.itemText(ids_.burnOut)).value_or(0.0))
                               : kNoBurnOutValue;
    const auto* combo = page_.item<QComboBox>(ids_.range);
    // The entry is found by the combo's shown text, not by code; with no match, minimum and
    // maximum are stored as 0.
    const std::optional<ChannelRules::RangeEntry> entry = ChannelRules::FindRangeEntry(ranges_, combo->currentText());
    setting.InputRangeMin = entry ? ParseLeadingInt(entry->Minimum) : 0;
    setting.InputRangeMax = entry ? ParseLeadingInt(entry->Maximum) : 0;
    setting.InputRange = code;
}
