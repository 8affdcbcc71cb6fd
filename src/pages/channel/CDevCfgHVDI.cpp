/*
 * Holds the digital input page's settings for one module: the full record is copied from the data
 * center, each channel's row and editors show its mode, first-on flag and first-on time, and edits
 * are written back one channel at a time. The first-on checkbox decides whether the time field can
 * be edited. The time is checked against limits read from the rules, both for range and for step,
 * before it is stored. Tag activity depends on the channel whose tags were last listed, so
 * TagDefinitions must run before IsTagActive.
 */
#include "CDevCfgHVDI.h"

#include "CDataCenter.h"
#include "FirstOnTimeRule.h"
#include "LanguagePack.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "TypedNumberForm.h"
#include "ValidationReport.h"

#include <cmath>

using namespace HVDIPage;

namespace {

const QString kSection = QStringLiteral("DI");
const QString kModeKey = QStringLiteral("Mode");
const QString kEnabledText = QStringLiteral("Enable");
const QString kDisabledText = QStringLiteral("Disable");
constexpr unsigned kColumnStrings[] = {738, 873, 874};
constexpr int kTimeDecimals = 1;

QString shownTime(double value)
{
    // One decimal in the list and in the edit, so 3 shows as "3.0" and 2.5 as "2.5".
    return QString::number(value, 'f', kTimeDecimals);
}

} // namespace

CDevCfgHVDI::CDevCfgHVDI(IPageHost* host)
    : CChannelPageBase(
          kTemplate, host,
          {.channelList = kListChannels, .apply = kButtonApply, .tagGroupBox = kGroupTags, .tagList = kListTags},
          ChannelType::DigitalInput),
      limits_(FirstOnTime::kBuiltInLimits)
{
    Modes().OtherModes(0, {});
}

bool CDevCfgHVDI::OnInitDialog()
{
    CChannelPageBase::OnInitDialog();
    // Every click re-evaluates the checkbox, so the time field follows its state.
    onClicked(kCheckFirstOn, [this] { enableTimeEditor(); });
    return true;
}

QList<ChannelColumn> CDevCfgHVDI::ChannelColumns() const
{
    return ChannelColumnsOf(kColumnStrings);
}

bool CDevCfgHVDI::CopyRecord(const CDataCenter& model)
{
    // A zero result from the data center counts as a failed copy.
    return model.GetDISetting(Slot(), record_) != 0;
}

const std::vector<TagDefinition>& CDevCfgHVDI::TagDefinitions(int channel) const
{
    // Each call rebuilds the list: the channel's own tags followed by the module-wide external
    // power tags. The returned reference stays valid only until the next call.
    listed_ = record_.Channels.at(size_t(channel)).TagDefinitions;
    listed_.insert(listed_.end(), record_.ExternalPowerTags.begin(), record_.ExternalPowerTags.end());
    // Remembered for IsTagActive, which has no channel argument.
    listedChannel_ = channel;
    return listed_;
}

bool CDevCfgHVDI::IsTagActive(const TagDefinition& definition) const
{
    const auto& moduleWide = record_.ExternalPowerTags;
    // Module-wide tags are recognised by equality with an entry of ExternalPowerTags, not by their
    // position in the list.
    if (std::find(moduleWide.begin(), moduleWide.end(), definition) != moduleWide.end())
        return listedChannel_ >= definition.Min && listedChannel_ <= definition.Max; // the group's channels
    // A channel's own tag is active only in mode 0.
    return definition.ChMode == 0;
}

int CDevCfgHVDI::StoredMode(int channel) const
{
    return record_.Channels.at(size_t(channel)).Setting.DI_Mode;
}

QStringList CDevCfgHVDI::ChannelRowTexts(int channel) const
{
    const DISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    // A mode with no name in modeNames_ shows an empty cell rather than failing.
    return {modeNames_.value(setting.DI_Mode), setting.FirstOnEnable ? kEnabledText : kDisabledText,
            shownTime(setting.FirstOnTime)};
}

void CDevCfgHVDI::FillPageControls()
{
    modeNames_ = ChannelRules::ReadNames(kSection, kModeKey);
    limits_ = FirstOnTime::ReadLimits();
    // The range label uses the limits just read, so it matches what CheckEditors enforces.
    setItemText(kLabelRange, FormatText(kRangeFormat, {limits_.minimum, limits_.maximum}));
}

void CDevCfgHVDI::ShowChannelEditors(int channel)
{
    const DISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    checkItem(kCheckFirstOn, setting.FirstOnEnable != 0);
    setItemText(kEditFirstOnTime, shownTime(setting.FirstOnTime));
    // Called after the checkbox is set, so the time field's enabled state matches the stored flag.
    enableTimeEditor();
}

void CDevCfgHVDI::ResetEditors()
{
    checkItem(kCheckFirstOn, false);
    enableTimeEditor();
}

void CDevCfgHVDI::enableTimeEditor()
{
    // The time field is enabled exactly when the box is checked; its text is kept either way.
    enableItem(kEditFirstOnTime, isItemChecked(kCheckFirstOn));
}

bool CDevCfgHVDI::CheckEditors()
{
    const QString label = itemText(kLabelFirstOnTime);
    QWidget* field = control(kEditFirstOnTime);
    // The text must first parse as a real number; Check shows its own refusal.
    if (!TypedNumberForm::Check(label, itemText(kEditFirstOnTime), TypedNumberForm::Kind::Real, field))
        return false;
    const float typed = float(ParseLeadingDouble(itemText(kEditFirstOnTime)));
    switch (FirstOnTime::Check(typed, limits_)) {
    case FirstOnTime::Fault::OutOfRange:
        ShowFieldRefusal(FormatText(kOutOfRangeFormat, {label, limits_.minimum, limits_.maximum}), field);
        return false;
    case FirstOnTime::Fault::NotAStep:
        ShowFieldRefusal(FormatText(kInvalidFormat, {label, limits_.minimum, limits_.maximum}), field);
        return false;
    case FirstOnTime::Fault::None:
        return true;
    }
    // Reached only for a fault value outside the three handled cases.
    return false;
}

bool CDevCfgHVDI::ReadEditors(int channel)
{
    DISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    setting.FirstOnEnable = isItemChecked(kCheckFirstOn) ? 1 : 0;
    // Checked to lie on a 0.5 ms step; the rounding drops digits past the checked ones.
    const double typed = ParseLeadingDouble(itemText(kEditFirstOnTime));
    // Snaps the typed value to the step. With a step of 0.5, typing 1.5 gives round(3) × 0.5 =
    // 1.5.
    setting.FirstOnTime = float(std::round(typed / FirstOnTime::kStep) * FirstOnTime::kStep);
    return true;
}

void CDevCfgHVDI::WriteChannel(CDataCenter& model, int channel)
{
    // Only this channel's setting block is sent; the tag lists are not written.
    model.SetDISetting(Slot(), channel, record_.Channels.at(size_t(channel)).Setting);
}
