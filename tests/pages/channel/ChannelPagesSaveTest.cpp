// Values applied on the channel pages survive saving and reopening the project.
#include "CCanBusSettingDlg.h"
#include "CDevCfgAO.h"
#include "CDevCfgDO.h"
#include "CProjectLoader.h"
#include "ChannelPageFixture.h"
#include "ProjectReopen.h"

#include <QComboBox>

#include <QTemporaryDir>

using namespace ChannelFixture;

namespace {

// The DO page's harness owns the model, and the CAN dialog gets a recording host built on that
// same model, so one save captures what both pages applied.
TEST(ChannelPagesSaveTest, AppliedChannelsAreSavedAndReadBack)
{
    PageHarness<CDevCfgDO> outputs;
    ASSERT_TRUE(BuildEveryModuleProject(outputs.model()));
    CDataCenter& model = outputs.model();
    outputs.Show(NodeOf(kDO, 16, 4));
    // Channels 1 and 2 are selected together so one Apply writes the same mode, frequency and duty
    // to each. The checks below read channel 2 and then compare every channel against the model
    // before saving.
    outputs.page().SelectChannels({1, 2});
    outputs.Set(
        {{DOPage::kComboMode, 1}, {DOPage::kEditFrequency, QString("12.5")}, {DOPage::kEditDuty, QString("30.0")}});
    outputs.Press(DOPage::kButtonApply);

    // The host is declared before the dialog, so C++ destroys the dialog first and the host it was
    // created with outlives it.
    RecordingPageHost canHost(&model);
    CCanBusSettingDlg can(&canHost);
    ASSERT_TRUE(can.Create());
    can.SetNodeInfo(NodeOf(kCAN, 2, 1));
    canHost.parentWidget().show();
    can.show();
    can.SelectChannels({0});
    // Choosing the typed-rate item lets the typed rate edit below supply the baud rate. The
    // reopened port is then expected to hold 125000 with index 9.
    SetControl(can, {CanPage::kComboBaudRate, CCanBusSettingDlg::kTypedRateItem});
    SetControl(can, {CanPage::kEditTypedRate, QString("125000")});
    // The acceptance code text is read as hex: "1F" must come back as 0x1F.
    SetControl(can, {CanPage::kEditAccCode, QString("1F")});
    PressButton(can, CanPage::kButtonApply);

    // QTemporaryDir removes the folder and the saved file when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("channels.pelx"));
    ASSERT_TRUE(model.SaveProject(path));
    // The file is loaded into a fresh CDataCenter, so the "after" values come only through the
    // file and not from the in-memory model. A return of 0 from LoadProject is what the test takes
    // as success.
    CDataCenter reopened;
    CProjectLoader loader(reopened, nullptr);
    ASSERT_EQ(loader.LoadProject(path, 0), 0);

    OutputModuleSlotRecord before, after;
    // Each getter returns 1 when the slot has a record. "before" comes from the saved model and
    // "after" from the reopened one.
    ASSERT_EQ(model.GetDOSetting(kDO.slot, before), 1);
    ASSERT_EQ(reopened.GetDOSetting(kDO.slot, after), 1);
    EXPECT_EQ(after.Channels.at(2).Setting.Mode, 1);
    EXPECT_DOUBLE_EQ(after.Channels.at(2).Setting.Frequency, 12.5);
    EXPECT_DOUBLE_EQ(after.Channels.at(2).Setting.DutyCycle, 30.0);
    // Every channel, selected or not, must come back with equal settings. The index is streamed
    // into the failure message to name the channel that differs.
    for (size_t i = 0; i < before.Channels.size(); ++i)
        EXPECT_EQ(after.Channels[i].Setting, before.Channels[i].Setting) << i;
    CanModuleSlotRecord canAfter;
    ASSERT_EQ(reopened.GetCanSetting(kCAN.slot, canAfter), 1);
    EXPECT_EQ(canAfter.Ports.at(0).Setting.Baudrate, 125000u);
    EXPECT_EQ(canAfter.Ports.at(0).Setting.BaudrateIndex, 9u);
    EXPECT_EQ(canAfter.Ports.at(0).Setting.AccCode, 0x1Fu);
    // Tags are compared by the name that each model resolves for the second tag line's address of
    // channel 2.
    EXPECT_EQ(reopened.GetTagNameByAddress(after.Channels.at(2).TagDefinitions.at(1).ResourceText),
              model.GetTagNameByAddress(before.Channels.at(2).TagDefinitions.at(1).ResourceText));
}

// Every editor of a waveform channel holds a value of its own (the amplitude apart from the
// offset, neither at a default): each is stored, saved, and shown again from its own field.
TEST(ChannelPagesSaveTest, AnAnalogOutputKeepsEachWaveformValueApart)
{
    using namespace AOPage;
    // Values are checked three times: in the model right after Apply, after SaveAndReopenInPlace,
    // and in the editors once the page is shown again.
    PageHarness<CDevCfgAO> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    const TreeNodeInfo node = NodeOf(kAO, 4, 4);
    harness.Show(node);
    harness.page().SelectChannels({2});
    // The enable box is flipped from its starting state, and the last waveform is chosen, so
    // neither can pass by matching a default. Requiring at least two waveforms keeps that last
    // index above 0. For example, with 3 waveforms the index is 2.
    const bool enabled = harness.page().isItemChecked(kCheckEnable);
    const int waveforms = harness.page().item<QComboBox>(kComboWaveform)->count();
    ASSERT_GE(waveforms, 2);
    const int waveform = waveforms - 1;
    // Amplitude 3.25 and offset 6.5 differ from each other and from frequency 12.5, so storing one
    // editor's text in another's field would fail the checks below.
    harness.Set({{kComboRange, 1},
                 {kComboMode, 1},
                 {kCheckEnable, !enabled},
                 {kComboWaveform, waveform},
                 {kEditFrequency, QString("12.5")},
                 {kEditAmplitude, QString("3.25")},
                 {kEditOffset, QString("6.5")}});
    harness.Press(kButtonApply);
    // On failure, any messages Apply showed are printed joined by '|'.
    ASSERT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
    AOSetting applied;
    ASSERT_EQ(harness.model().GetAOSetting(kAO.slot, applied), 1);
    // The range limits 0 and 10 are only checked before the save.
    EXPECT_EQ(applied.Channels.at(2).Setting.RangeMin, 0) << "the range's own limits, kept in the model only";
    EXPECT_EQ(applied.Channels.at(2).Setting.RangeMax, 10);

    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    AOSetting record;
    ASSERT_EQ(harness.model().GetAOSetting(kAO.slot, record), 1);
    const AOSettingBlock& stored = record.Channels.at(2).Setting;
    EXPECT_EQ(stored.Mode, 1);
    // Enable is stored as 0 or 1, the inverse of the starting check state.
    EXPECT_EQ(stored.Enable, enabled ? 0 : 1);
    EXPECT_EQ(stored.WaveformType, waveform);
    EXPECT_FLOAT_EQ(stored.Frequency, 12.5f);
    EXPECT_FLOAT_EQ(stored.Amplitude, 3.25f);
    EXPECT_FLOAT_EQ(stored.Offset, 6.5f);

    // Showing the node again reloads the editors from the reopened model, so the three-decimal
    // texts must come from the stored fields.
    harness.Show(node);
    harness.page().SelectChannels({2});
    EXPECT_EQ(harness.page().itemText(kEditFrequency), "12.500");
    EXPECT_EQ(harness.page().itemText(kEditAmplitude), "3.250");
    EXPECT_EQ(harness.page().itemText(kEditOffset), "6.500");
    EXPECT_EQ(harness.page().item<QComboBox>(kComboWaveform)->currentIndex(), waveform);
    EXPECT_EQ(harness.page().isItemChecked(kCheckEnable), !enabled);
    // Columns 7 and 8 of channel row 2 in the channel list show the amplitude and the offset with
    // three decimals.
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(2, 7), "3.250");
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(2, 8), "6.500");
}

} // namespace
