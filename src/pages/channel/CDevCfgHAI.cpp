/*
 * Edits the high-speed analog input channels of one slot. The range and burn-out editors are
 * shared through AnalogInputEditors, and the range code serves as the page mode. A sampling rate
 * is kept for the whole module, and it bounds the per-channel pre and post record counts.
 * takenRateText_ remembers the last rate taken. A different rate resets every channel's counts,
 * first in record_ and then in the model, either at once on Apply or later when no model was at
 * hand. countsResetPending_ links the focus-loss path (takeRateLeft) with the Apply path
 * (CheckEditors).
 */
#include "CDevCfgHAI.h"

#include "CDataCenter.h"
#include "LanguagePack.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TypedNumberForm.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

using namespace HAIPage;

namespace {

constexpr unsigned kColumnStrings[] = {744, 745};
const QString kRateRangeFormat = QStringLiteral("(%d-%d)");
const QString kStoredLimitFormat = QStringLiteral("Pre-record + Post-record <= %u");
// Label format used when no rate is stored or after the rate changed.
const QString kDefaultLimitFormat = QStringLiteral("Pre Record+Post Record <= %u");
// How the messages of a text that is no number name the fields.
const QString kRateLabel = QStringLiteral("Sampling rate");
const QString kPreLabel = QStringLiteral("Pre record");
const QString kPostLabel = QStringLiteral("Post record");

// Reads decimal text as an unsigned value; it runs only on text that has already passed the
// checks.
quint32 unsignedText(const QString& text)
{
    return ParseULongText(text, 10);
}

} // namespace

// The range combo doubles as the mode combo. samplingNumbers_ holds the built-in values until
// FillPageControls reads the record's own list.
CDevCfgHAI::CDevCfgHAI(IPageHost* host)
    : CChannelPageBase(kTemplate, host,
                       {.channelList = kListChannels,
                        .apply = kButtonApply,
                        .mode = kComboRange,
                        .tagGroupBox = kGroupTags,
                        .tagList = kListTags},
                       ChannelType::HighSpeedAnalogInput),
      editors_(*this, {kComboRange, kLabelRange, kLabelBurnOut, kEditBurnOut, kLabelBurnOutUnit}),
      samplingNumbers_(ChannelRules::SamplingNumbersOrBuiltIn({}))
{
    Modes() = editors_.ModeTable();
}

bool CDevCfgHAI::OnInitDialog()
{
    CChannelPageBase::OnInitDialog();
    // The rate is checked and taken when its edit loses focus, not only on Apply.
    CheckOnFocusLoss(kEditRate, [this] { return takeRateLeft(); });
    return true;
}

QList<ChannelColumn> CDevCfgHAI::ChannelColumns() const
{
    return ChannelColumnsOf(kColumnStrings);
}

bool CDevCfgHAI::CopyRecord(const CDataCenter& model)
{
    return model.GetHighSpeedAISetting(Slot(), record_) != 0;
}

const std::vector<TagDefinition>& CDevCfgHAI::TagDefinitions(int channel) const
{
    return record_.Channels.at(size_t(channel)).TagDefinitions;
}

int CDevCfgHAI::StoredMode(int channel) const
{
    return record_.Channels.at(size_t(channel)).Setting.InputRange;
}

QStringList CDevCfgHAI::ChannelRowTexts(int channel) const
{
    const HighSpeedAISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    // The burn-out value column is filled only for the burn-out range code.
    const bool burnOut = setting.InputRange == ChannelRules::kBurnOutRangeCode;
    return {editors_.RangeName(setting.InputRange),
            burnOut ? AnalogInputEditors::BurnOutText(setting.BurnOutValue) : QString()};
}

void CDevCfgHAI::FillPageControls()
{
    // Order is default rate, minimum, maximum and default record count, as the private accessors
    // read it.
    samplingNumbers_ = ChannelRules::SamplingNumbersOrBuiltIn(record_.SamplingNumbers);
    setItemText(kLabelRateRange, FormatText(kRateRangeFormat, {minimumRate(), maximumRate()}));
    // A stored rate of 0 means none was stored, so the default rate is shown and the label uses
    // the default format.
    const quint32 rate = record_.SamplingRate != 0 ? record_.SamplingRate : defaultRate();
    // This is the baseline for takeChangedRate: a freshly loaded page has no rate change and
    // nothing pending.
    takenRateText_ = QString::number(rate);
    countsResetPending_ = false;
    setItemText(kEditRate, takenRateText_);
    const QString& format = record_.SamplingRate != 0 ? kStoredLimitFormat : kDefaultLimitFormat;
    setItemText(kLabelRecordLimit, FormatText(format, {ChannelRules::RecordLimit(rate)}));
    editors_.LoadRanges(GetNodeInfo().templateName);
}

void CDevCfgHAI::ShowChannelEditors(int channel)
{
    const HighSpeedAISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    editors_.Show(setting);
    for (int id : {kEditRate, kEditPre, kEditPost})
        enableItem(id, true);
    // Without a stored rate, each channel's counts show the default record count.
    const bool stored = record_.SamplingRate != 0;
    setItemText(kEditPre, QString::number(stored ? setting.ForeInterval : defaultRecords()));
    setItemText(kEditPost, QString::number(stored ? setting.BackInterval : defaultRecords()));
}

void CDevCfgHAI::ResetEditors()
{
    editors_.Reset();
    for (int id : {kEditRate, kEditPre, kEditPost})
        enableItem(id, false);
    setItemText(kEditPre, QString());
    setItemText(kEditPost, QString());
}

void CDevCfgHAI::OnModeEditors(int mode)
{
    const QList<int> selected = SelectedChannels();
    // The first selected channel supplies the burn-out value shown when the range switches; with
    // no valid selection, kNoBurnOutValue is used.
    const int first = selected.isEmpty() ? -1 : selected.first();
    const float value = first >= 0 && first < ChannelCount() ? record_.Channels.at(size_t(first)).Setting.BurnOutValue
                                                             : AnalogInputEditors::kNoBurnOutValue;
    editors_.OnCode(mode, value);
}

bool CDevCfgHAI::checkRate()
{
    if (!TypedNumberForm::Check(kRateLabel, itemText(kEditRate), TypedNumberForm::Kind::Whole, control(kEditRate)))
        return false;
    const quint32 rate = unsignedText(itemText(kEditRate));
    // Zero is refused even when the minimum is 0.
    if (rate >= minimumRate() && rate <= maximumRate() && rate != 0)
        return true;
    ShowFieldRefusal(FormatLangString(kStringValueRangeError, minimumRate(), maximumRate()), control(kEditRate));
    return false;
}

void CDevCfgHAI::takeChangedRate(bool intoModel)
{
    const QString text = itemText(kEditRate);
    // The comparison is on text, so "1000" and "01000" count as different and retyping with a
    // leading zero resets the counts.
    if (text == takenRateText_) {
        // Taken when the edit lost the focus: the model's channels still hold the old counts.
        if (intoModel && countsResetPending_)
            resetModelCounts();
        return;
    }
    takenRateText_ = text;
    // The rate is shared, so every channel in the page copy is reset, not only the selected one.
    for (HighSpeedAIChannel& channel : record_.Channels) {
        channel.Setting.ForeInterval = ChannelRules::kResetRecordCount;
        channel.Setting.BackInterval = ChannelRules::kResetRecordCount;
    }
    setItemText(kEditPre, QString::number(ChannelRules::kResetRecordCount));
    setItemText(kEditPost, QString::number(ChannelRules::kResetRecordCount));
    // The limit label switches to the default format and the new rate's limit.
    setItemText(kLabelRecordLimit, FormatText(kDefaultLimitFormat, {ChannelRules::RecordLimit(unsignedText(text))}));
    countsResetPending_ = true;
    if (intoModel)
        resetModelCounts();
}

void CDevCfgHAI::resetModelCounts()
{
    // With no model, the pending flag stays set, so the next Apply retries through the same-text
    // branch of takeChangedRate.
    if (CDataCenter* model = GetDataCenter()) {
        model->SetHighSpeedAIAllChannels(Slot(), ChannelRules::kResetRecordCount, ChannelRules::kResetRecordCount);
        countsResetPending_ = false;
    }
}

bool CDevCfgHAI::takeRateLeft()
{
    if (!checkRate())
        return false;
    // On focus loss only the page copy changes; the model waits for Apply.
    takeChangedRate(false);
    return true;
}

bool CDevCfgHAI::CheckEditors()
{
    // A rate out of range is never stored: a rate of 0 would divide the record budget.
    using TypedNumberForm::Kind;
    if (!checkRate() || !TypedNumberForm::CheckGiven(kPreLabel, itemText(kEditPre), Kind::Whole, control(kEditPre)) ||
        !TypedNumberForm::CheckGiven(kPostLabel, itemText(kEditPost), Kind::Whole, control(kEditPost)))
        return false;
    // Runs only after the rate and both counts pass, but before the burn-out check. A refused
    // burn-out value therefore still leaves the model's counts reset.
    takeChangedRate(true);
    return editors_.CheckBurnOut();
}

bool CDevCfgHAI::ReadEditors(int channel)
{
    HighSpeedAISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    // The module-wide rate is stored in record_ on every channel read.
    record_.SamplingRate = unsignedText(itemText(kEditRate));
    const quint32 pre = unsignedText(itemText(kEditPre));
    const quint32 post = unsignedText(itemText(kEditPost));
    // The sum is widened to 64 bits: with pre and post both 3000000000, a 32-bit sum would wrap to
    // 1705032704 and could pass.
    if (quint64(pre) + post > ChannelRules::RecordLimit(record_.SamplingRate)) {
        ShowFieldRefusal(LoadLangString(kStringRecordLimit), control(kEditPre));
        return false;
    }
    setting.ForeInterval = pre;
    setting.BackInterval = post;
    editors_.Read(setting);
    return true;
}

void CDevCfgHAI::WriteChannel(CDataCenter& model, int channel)
{
    // The module rate travels with each channel's write.
    model.SetHighSpeedAIChannelSetting(Slot(), channel, record_.SamplingRate,
                                       record_.Channels.at(size_t(channel)).Setting);
}
