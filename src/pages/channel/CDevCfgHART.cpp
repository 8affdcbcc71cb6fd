/*
 * Edits the HART analog input channels of one slot. The range and burn-out editors come from
 * AnalogInputEditors with HART ranges, plus a HART operating mode and a retry count. Each channel
 * also has a sensor list. Its dialog is opened from a button, and the list goes to the model at
 * once through HartSensorRules rather than waiting for Apply. record_ takes the new list only
 * after the model accepted it. The sensor id limits read in FillPageControls are offered to the
 * dialog through SensorLimit.
 */
#include "CDevCfgHART.h"

#include "CDataCenter.h"
#include "ChannelRefusals.h"
#include "ChannelTagLog.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "MessageBoxService.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "TypeIds.h"
#include "TypedNumberForm.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>

#include <algorithm>

using namespace HARTPage;

namespace {

const QString kRangeSection = QStringLiteral("HARTAIRange");
constexpr unsigned kColumnStrings[] = {744, 745, 883};

} // namespace

CDevCfgHART::CDevCfgHART(IPageHost* host)
    : CChannelPageBase(kTemplate, host,
                       {.channelList = kListChannels,
                        .apply = kButtonApply,
                        .mode = kComboRange,
                        .tagGroupBox = kGroupTags,
                        .tagList = kListTags},
                       ChannelType::HartAnalogInput),
      editors_(*this, {kComboRange, kLabelRange, kLabelValue, kEditValue, kLabelValueUnit}, kRangeSection)
{
    Modes() = editors_.ModeTable();
}

bool CDevCfgHART::OnInitDialog()
{
    CChannelPageBase::OnInitDialog();
    opModes_ = ChannelRules::ReadNames(HartSensorRules::kSection, HartSensorRules::kOpModeKey);
    auto* modes = item<QComboBox>(kComboOpMode);
    modes->addItems(opModes_);
    // With no operating-mode names, the combo shows no selection.
    modes->setCurrentIndex(opModes_.isEmpty() ? -1 : 0);
    onClicked(kButtonSensors, [this] { onSensorList(); });
    return true;
}

std::optional<ChannelRules::UnsignedTriple> CDevCfgHART::SensorLimit(const QString& key) const
{
    // Looks up the limits read at the last FillPageControls.
    return HartSensorRules::LimitOfKey(sensorLimits_, key);
}

std::optional<std::vector<HARTSensorEntry>> CDevCfgHART::RunSensorDialog(int channel,
                                                                         const std::vector<HARTSensorEntry>& sensors)
{
    CHARTSensorSettingDlg dialog(channel, sensors, this, this);
    // A cancelled dialog yields nullopt, so nothing is stored.
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.Sensors();
}

void CDevCfgHART::onSensorList()
{
    const QList<int> selected = SelectedChannels();
    if (selected.isEmpty()) {
        // The refusal points at the channel list.
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), control(kListChannels));
        return;
    }
    // Only the first selected channel is edited.
    const int channel = selected.first();
    // A selected row beyond the record's channels does nothing.
    if (channel >= StoredChannelCount())
        return;
    if (const auto edited = RunSensorDialog(channel, record_.Channels.at(size_t(channel)).Sensors))
        storeSensors(channel, *edited);
}

void CDevCfgHART::storeSensors(int channel, const std::vector<HARTSensorEntry>& sensors)
{
    CDataCenter* model = GetDataCenter();
    // Without a model the edited list is dropped.
    if (!model)
        return;
    using Outcome = HartSensorRules::SensorListChange::Outcome;
    const HartSensorRules::SensorListChange change =
        HartSensorRules::StoreChannelSensors(*model, Slot(), channel, sensors);
    // A removed sensor whose tag is still in use blocks the whole change. The refusal names the
    // removed span, and the page copy keeps its old sensors.
    if (change.Result == Outcome::TagInUse) {
        ChannelRefusals refused(RefusalOrder());
        refused.AddSensors(change.FirstRemoved, change.LastRemoved);
        refused.ShowIfAny();
        FocusControlAndItsTab(control(kListChannels)); // the channel that keeps its sensors
        return;
    }
    // Any other failure is only traced, and the page copy stays as it was.
    if (change.Result != Outcome::Stored) {
        TraceLog("%s:%d sensors of slot %d channel %d not stored (%d)", __FILE__, __LINE__, Slot(), channel,
                 int(change.Result));
        return;
    }
    LogChannelTagChanges(*this, change.Removed, change.Created);
    QStringList notCreated;
    // Each tag that could not be made automatically gets its own line in a single warning.
    for (const QString& name : change.NotCreated)
        notCreated << FormatLangString(kStringAutoTagNotMade, name);
    if (!notCreated.isEmpty())
        ShowMessageBox(notCreated.join(u'\n'), MB_OK | MB_ICONWARNING);
    // The page copy follows the model only after a successful store. The row refresh updates the
    // sensor count column.
    record_.Channels.at(size_t(channel)).Sensors = sensors;
    UpdateChannelRow(channel);
}

QList<ChannelColumn> CDevCfgHART::ChannelColumns() const
{
    return ChannelColumnsOf(kColumnStrings);
}

bool CDevCfgHART::CopyRecord(const CDataCenter& model)
{
    return model.GetHARTAISetting(Slot(), record_) != 0;
}

const std::vector<TagDefinition>& CDevCfgHART::TagDefinitions(int channel) const
{
    return record_.Channels.at(size_t(channel)).TagDefinitions;
}

int CDevCfgHART::StoredMode(int channel) const
{
    return record_.Channels.at(size_t(channel)).Setting.InputRange;
}

QStringList CDevCfgHART::ChannelRowTexts(int channel) const
{
    const HARTAIChannel& entry = record_.Channels.at(size_t(channel));
    const bool valued = entry.Setting.InputRange == ChannelRules::kBurnOutRangeCode;
    // The third column is the channel's sensor count.
    return {editors_.RangeName(entry.Setting.InputRange),
            valued ? AnalogInputEditors::BurnOutText(entry.Setting.BurnOutValue) : QString(),
            QString::number(entry.Sensors.size())};
}

void CDevCfgHART::FillPageControls()
{
    sensorLimits_ = HartSensorRules::ReadSensorIdLimits();
    editors_.LoadRanges(GetNodeInfo().templateName);
}

void CDevCfgHART::ShowChannelEditors(int channel)
{
    const HARTAISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    editors_.Show(setting);
    item<QComboBox>(kComboOpMode)
        ->setCurrentIndex(int(setting.HartOpMode) < opModes_.size() ? int(setting.HartOpMode) : -1);
    setItemText(kEditRetries, QString::number(setting.NumRetry));
}

void CDevCfgHART::OnModeEditors(int mode)
{
    const QList<int> selected = SelectedChannels();
    const int first = selected.isEmpty() ? -1 : selected.first();
    const float value = first >= 0 && first < ChannelCount() ? record_.Channels.at(size_t(first)).Setting.BurnOutValue
                                                             : AnalogInputEditors::kNoBurnOutValue;
    editors_.OnCode(mode, value);
}

bool CDevCfgHART::CheckEditors()
{
    // With no ranges loaded, or no range chosen, the refusal is shown on the range combo.
    if (editors_.Ranges().empty() || editors_.ShownCode() == AnalogInputEditors::kNoRange) {
        ShowFieldRefusal(LoadLangString(kStringNoRanges), control(kComboRange));
        return false;
    }
    // A blank retry edit takes kDefaultRetries before the check, so leaving it empty is accepted.
    if (itemText(kEditRetries).trimmed().isEmpty())
        setItemText(kEditRetries, kDefaultRetries);
    if (!TypedNumberForm::Check(itemText(kLabelRetries), itemText(kEditRetries), TypedNumberForm::Kind::Whole,
                                control(kEditRetries)))
        return false;
    bool isNumber = false;
    const int retries = itemText(kEditRetries).trimmed().toInt(&isNumber);
    // After the whole-number check, the count must also lie between 0 and kMaximumRetries.
    if (!isNumber || retries < 0 || retries > int(kMaximumRetries)) {
        ShowFieldRefusal(FormatRangeErrorLine(itemText(kLabelRetries), 0, kMaximumRetries), control(kEditRetries));
        return false;
    }
    return editors_.CheckBurnOut();
}

bool CDevCfgHART::ReadEditors(int channel)
{
    HARTAISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    editors_.Read(setting);
    // An operating-mode combo with no selection (-1) stores mode 0.
    setting.HartOpMode = quint32(std::max(0, item<QComboBox>(kComboOpMode)->currentIndex()));
    // The text has already passed CheckEditors, so it reads as a number.
    setting.NumRetry = quint32(itemText(kEditRetries).trimmed().toInt());
    return true;
}

void CDevCfgHART::WriteChannel(CDataCenter& model, int channel)
{
    // Only the setting block is written; sensor lists reach the model through storeSensors.
    model.SetHARTChannelSetting(Slot(), channel, record_.Channels.at(size_t(channel)).Setting);
}
