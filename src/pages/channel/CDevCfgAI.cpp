/*
 * Handles analog-input channels. The input-range combo serves as the frame's mode combo, so a
 * channel's range code is its mode, and the mode table comes from the range editors. The slot's AI
 * record is held in record_, and each hook reads or writes one channel's setting in it. The
 * burn-out value is shown only for the burn-out range.
 */
#include "CDevCfgAI.h"

#include "CDataCenter.h"
#include "LanguagePack.h"
#include "TypeIds.h"

using namespace AIPage;

namespace {

// Language-pack strings for the two columns after the channel number, in the order ChannelRowTexts
// returns its texts.
constexpr unsigned kColumnStrings[] = {744, 745};

} // namespace

CDevCfgAI::CDevCfgAI(IPageHost* host)
    : CChannelPageBase(kTemplate, host,
                       {.channelList = kListChannels,
                        .apply = kButtonApply,
                        .mode = kComboRange,
                        .tagGroupBox = kGroupTags,
                        .tagList = kListTags},
                       ChannelType::AnalogInput),
      editors_(*this, {kComboRange, kLabelRange, kLabelBurnOut, kEditBurnOut, kLabelBurnOutUnit})
{
    // The frame's mode table is replaced by the one the range editors build, so the enabled
    // editors follow the range codes.
    Modes() = editors_.ModeTable();
}

QList<ChannelColumn> CDevCfgAI::ChannelColumns() const
{
    return ChannelColumnsOf(kColumnStrings);
}

bool CDevCfgAI::CopyRecord(const CDataCenter& model)
{
    return model.GetAISetting(Slot(), record_) != 0;
}

const std::vector<TagDefinition>& CDevCfgAI::TagDefinitions(int channel) const
{
    return record_.Channels.at(size_t(channel)).TagDefinitions;
}

int CDevCfgAI::StoredMode(int channel) const
{
    return record_.Channels.at(size_t(channel)).Setting.InputRange;
}

QStringList CDevCfgAI::ChannelRowTexts(int channel) const
{
    const AISettingBlock& setting = record_.Channels.at(size_t(channel)).Setting;
    // Only the burn-out range shows a burn-out value in the row; every other range leaves that
    // column empty.
    const bool burnOut = setting.InputRange == ChannelRules::kBurnOutRangeCode;
    return {editors_.RangeName(setting.InputRange),
            burnOut ? AnalogInputEditors::BurnOutText(setting.BurnOutValue) : QString()};
}

void CDevCfgAI::FillPageControls()
{
    // The range list is reloaded from the node's template name on every show.
    editors_.LoadRanges(GetNodeInfo().templateName);
}

void CDevCfgAI::ShowChannelEditors(int channel)
{
    editors_.Show(record_.Channels.at(size_t(channel)).Setting);
}

void CDevCfgAI::OnModeEditors(int mode)
{
    const QList<int> selected = SelectedChannels();
    const int first = selected.isEmpty() ? -1 : selected.first();
    // The value comes from the stored record of the lowest selected channel; with no selection, or
    // a row past the channel count, kNoBurnOutValue is used.
    const float value = first >= 0 && first < ChannelCount() ? record_.Channels.at(size_t(first)).Setting.BurnOutValue
                                                             : AnalogInputEditors::kNoBurnOutValue;
    editors_.OnCode(mode, value);
}

bool CDevCfgAI::ReadEditors(int channel)
{
    editors_.Read(record_.Channels.at(size_t(channel)).Setting);
    // This page always returns true, so its read never stops the Apply loop.
    return true;
}

void CDevCfgAI::WriteChannel(CDataCenter& model, int channel)
{
    model.SetAIChannelSetting(Slot(), channel, record_.Channels.at(size_t(channel)).Setting);
}
