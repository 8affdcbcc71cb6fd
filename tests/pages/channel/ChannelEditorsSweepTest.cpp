// What the editors of the channel pages show for the selected channel and with none selected,
// over channels whose twin fields differ, the last entry of each choice, and Apply over several
// channels up to the last one.
#include "CDevCfgAI.h"
#include "CDevCfgAO.h"
#include "CDevCfgDI.h"
#include "CDevCfgDIO.h"
#include "CDevCfgDO.h"
#include "CDevCfgHAI.h"
#include "CDevCfgHART.h"
#include "CDevCfgHVDI.h"
#include "CDevCfgTC.h"
#include "CDevSettingCellularDlg.h"
#include "ChannelPageFixture.h"
#include "EditedDefaultSettings.h"
#include "LanguagePack.h"
#include "TextFormat.h"

#include <QBrush>
#include <QComboBox>

using namespace ChannelFixture;

namespace {


template <class Page>
QString Text(PageHarness<Page>& harness, int id)
{
    return harness.page().itemText(id);
}

template <class Page>
int Index(PageHarness<Page>& harness, int id)
{
    // The template keyword is needed because page() depends on Page, so item is a member template
    // of a dependent type.
    return harness.page().template item<QComboBox>(id)->currentIndex();
}

TEST(ChannelEditorsSweepTest, AnalogOutputShowsEachWaveformNumberAndTheDefaultsWithNothingSelected)
{
    using namespace AOPage;
    PageHarness<CDevCfgAO> harness;
    // Everything below needs the full project, so a failed build ends the test here.
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    AOSettingBlock wave;
    wave.OutputRange = 2;
    wave.Mode = 1;
    wave.WaveformType = 2;
    wave.Frequency = 12.345f;
    wave.Amplitude = 3.25f;
    wave.Offset = 4.75f;
    wave.InitialValue = 8.0f;
    // Channel 3 is written into the model before Show, so the page reads it when shown.
    harness.model().SetAOChannelSetting(kAO.slot, 3, wave);
    harness.Show(NodeOf(kAO, 4, 4));

    harness.page().SelectChannels({3});
    EXPECT_EQ(Index(harness, kComboWaveform), 2) << "the last waveform";
    // Frequency keeps its three decimals, and amplitude and offset are padded to three, e.g. 3.25
    // shown as "3.250".
    EXPECT_EQ(Text(harness, kEditFrequency), "12.345");
    EXPECT_EQ(Text(harness, kEditAmplitude), "3.250");
    EXPECT_EQ(Text(harness, kEditOffset), "4.750");

    // An empty selection resets the editors to defaults instead of keeping channel 3's values.
    harness.page().SelectChannels({});
    EXPECT_EQ(Text(harness, kEditValue), "0");
    EXPECT_EQ(Text(harness, kEditAmplitude), "0.000");

    // The range's both ends are stored with the channel.
    harness.page().SelectChannels({0});
    harness.Set({{kComboRange, 0}, {kEditValue, QString("5")}});
    harness.Press(kButtonApply);
    AOSetting record;
    // A return of 1 is required before the record is read.
    ASSERT_EQ(harness.model().GetAOSetting(kAO.slot, record), 1);
    // Range item 0 is stored as its two ends, 4 and 20, with channel 0.
    EXPECT_EQ(record.Channels.at(0).Setting.RangeMin, 4);
    EXPECT_EQ(record.Channels.at(0).Setting.RangeMax, 20);
}

TEST(ChannelEditorsSweepTest, HighSpeedInputShowsThePreAndPostCountsOfTheChannel)
{
    using namespace HAIPage;
    PageHarness<CDevCfgHAI> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    HighSpeedAISettingBlock block;
    block.InputRange = 6;
    block.ForeInterval = 5;
    block.BackInterval = 7;
    // Distinct values, 5 and 7, make a swap of the pre and post edits visible.
    harness.model().SetHighSpeedAIChannelSetting(kHSAI.slot, 3, 5000, block);
    harness.Show(NodeOf(kHSAI, 4, 5));
    harness.page().SelectChannels({3});
    EXPECT_EQ(Text(harness, kEditPre), "5");
    EXPECT_EQ(Text(harness, kEditPost), "7");
}

TEST(ChannelEditorsSweepTest, HartInputShowsTheLastOperatingModeAndTheHighestRetryCount)
{
    using namespace HARTPage;
    PageHarness<CDevCfgHART> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    HARTAISettingBlock last;
    last.InputRange = 2;
    last.HartOpMode = 1; // "Disable", the last of the list
    last.NumRetry = 5;
    harness.model().SetHARTChannelSetting(kHART.slot, 7, last);
    harness.Show(NodeOf(kHART, 8, 5));
    harness.page().SelectChannels({7});
    EXPECT_EQ(harness.page().item<QComboBox>(kComboOpMode)->currentText(), "Disable");
    EXPECT_EQ(Text(harness, kEditRetries), "5");
    // Applying the highest retry count and the last mode must raise no message; on failure the
    // messages are joined with '|' into the report.
    harness.Press(kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
}

TEST(ChannelEditorsSweepTest, ThermocoupleShowsTheLastSensorTypeItsUnitAndOffset)
{
    const TemperaturePageIds& ids = TCPage::kIds;
    PageHarness<CDevCfgTC> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    TemperatureSettingBlock block;
    block.SensorType = 3; // E, the last type of the module
    block.Unit = 1;
    block.Offset = -2.5f;
    harness.model().SetTCChannelSetting(kTC.slot, 7, block);
    harness.Show(NodeOf(kTC, 8, 5));
    harness.page().SelectChannels({7});
    EXPECT_EQ(harness.page().item<QComboBox>(ids.sensorType)->currentText(), "E");
    // Unit 1 checks the second unit radio, and the input range text follows that unit.
    EXPECT_TRUE(harness.page().isItemChecked(ids.unitRadios[1]));
    // The offset -2.5 is shown with one decimal.
    EXPECT_EQ(Text(harness, ids.offset), "-2.5");
    EXPECT_EQ(Text(harness, ids.inputRange), "(-454 - 1832)°F");
}

TEST(ChannelEditorsSweepTest, DigitalOutputShowsThePulseChannelAndWritesSeveralToTheLast)
{
    using namespace DOPage;
    PageHarness<CDevCfgDO> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    OutputSettingBlock pulse;
    pulse.Mode = 1;
    pulse.Frequency = 12.346;
    pulse.DutyCycle = 33.36;
    harness.model().SetDOChannelSetting(kDO.slot, 0, pulse);
    harness.Show(NodeOf(kDO, 16, 4));
    harness.page().SelectChannels({0});
    // Frequency is rounded to two decimals, 12.346 to "12.35", and duty to one, 33.36 to "33.4".
    EXPECT_EQ(Text(harness, kEditFrequency), "12.35");
    EXPECT_EQ(Text(harness, kEditDuty), "33.4");

    harness.page().SelectChannels({});
    EXPECT_EQ(Index(harness, kComboMode), 0) << "nothing selected: a plain output";

    harness.page().SelectChannels({14, 15});
    // Applied to the last two channels at once, 14 and 15.
    harness.Set({{kComboMode, 0}, {kComboStatus, 1}});
    harness.Press(kButtonApply);
    OutputModuleSlotRecord record;
    ASSERT_EQ(harness.model().GetDOSetting(kDO.slot, record), 1);
    EXPECT_EQ(record.Channels.at(14).Setting.Status, 1);
    EXPECT_EQ(record.Channels.at(15).Setting.Status, 1);
    // One log line per channel, numbered from one, so channels 14 and 15 appear as 15 and 16.
    EXPECT_EQ(harness.logLines(), QStringList({FormatLangString(618, QStringLiteral("Slot 2"), 15),
                                               FormatLangString(618, QStringLiteral("Slot 2"), 16)}));
    for (int channel : {14, 15})
        EXPECT_EQ(harness.page().ChannelList()->GetItemText(channel, 2), LoadLangString(411)) << channel;
}

TEST(ChannelEditorsSweepTest, DigitalInputWithNothingSelectedShowsTheModulesDefaultFilter)
{
    using namespace DIPage;
    // A default apart from the minimum tells the two apart.
    EditedDefaultSettings settings({{"DI", "FilterRange", "10,2,65535"}});
    PageHarness<CDevCfgDI> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    harness.Show(NodeOf(kDI, 16, 6));
    harness.page().SelectChannels({});
    // The expected "10" is the edited default, not its minimum 2, so the two cannot be confused.
    EXPECT_EQ(Text(harness, kEditFilter), "10");
}

TEST(ChannelEditorsSweepTest, HighVoltageInputDrawsEachPowerTagActiveOnItsGroupsFirstAndLastChannel)
{
    PageHarness<CDevCfgHVDI> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    harness.Show(NodeOf(kHVDI, 16, 2));
    struct Case {
        int channel;
        bool firstGroupGrey; // ExtPower of channels 0-7
        bool secondGroupGrey; // ExtPower of channels 8-15
    };
    // Channels 0 and 7 bound the first group and 8 and 15 the second. For each, the own group's
    // power tag is drawn normally and the other group's in grey.
    for (const Case c : {Case{0, false, true}, Case{7, false, true}, Case{8, true, false}, Case{15, true, false}}) {
        SCOPED_TRACE(c.channel);
        harness.page().SelectChannels({c.channel});
        const CListCtrlEx* tags = harness.page().TagList();
        const auto grey = [&](int row) {
            // A row counts as grey when its first cell's foreground colour equals the page's
            // other-mode tag colour.
            return tags->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color() ==
                   CChannelPageBase::kOtherModeTagColour;
        };
        EXPECT_EQ(grey(2), c.firstGroupGrey);
        EXPECT_EQ(grey(3), c.secondGroupGrey);
    }
}

TEST(ChannelEditorsSweepTest, InputOutputSwitchedToPulseTradesTheStatusTagsForThePulseTags)
{
    using namespace DIOPage;
    PageHarness<CDevCfgDIO> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    harness.Show(NodeOf(kDIO, 16, 9));
    // Reads the record afresh on each call, so it reflects the last Apply. It resolves the address
    // of every tag definition of channel 15 with the given mode key, and an empty name means no
    // tag at that address.
    const auto tagsOfKey = [&](int key) {
        DIOModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetDIOSetting(kDIO.slot, record), 1);
        QStringList names;
        for (const TagDefinition& definition : record.Channels.at(15).TagDefinitions)
            if (definition.ChMode == key)
                names << harness.model().GetTagNameByAddress(definition.ResourceText);
        return names;
    };
    harness.page().SelectChannels({15});
    // Direction 1, mode 0 and status 1 make channel 15 a plain output, whose tags carry the key
    // read below as status.
    harness.Set({{kComboDirection, 1}, {kComboMode, 0}, {kComboStatus, 1}});
    harness.Press(kButtonApply);
    const QStringList status = tagsOfKey(100);
    ASSERT_FALSE(status.isEmpty());
    // The first name must be non-empty, so the contains check below looks for a real tag.
    ASSERT_FALSE(status.first().isEmpty());
    QStringList listed;
    for (int row = 0; row < harness.page().TagList()->GetItemCount(); ++row)
        listed << harness.page().TagList()->GetItemText(row, 0);
    EXPECT_TRUE(listed.contains(status.first())) << "an output lists its status tags: " << listed.join(", ").toStdString();

    // Recorded messages are dropped, so the check below covers only the switch to pulse.
    harness.Forget();
    harness.Set({{kComboMode, 1}, {kEditFrequency, QString("10")}, {kEditDuty, QString("50")}});
    harness.Press(kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join("|").toStdString();
    for (const QString& name : tagsOfKey(100))
        EXPECT_TRUE(name.isEmpty()) << "status tag kept: " << name.toStdString();
    const QStringList pulse = tagsOfKey(101);
    ASSERT_FALSE(pulse.isEmpty());
    for (const QString& name : pulse)
        EXPECT_FALSE(name.isEmpty()) << "a pulse tag was not made";
}

TEST(ChannelEditorsSweepTest, CellularTagsAreListedByTagNameAndItem)
{
    PageHarness<CDevSettingCellularDlg> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    harness.Show(NodeOf(kCellular, 1, 6));
    const auto* tags = harness.page().item<CListCtrlEx>(CellularPage::kListTags);
    ASSERT_GT(tags->GetItemCount(), 0);
    QStringList shown;
    for (int row = 0; row < tags->GetItemCount(); ++row)
        shown << tags->GetItemText(row, 0) + "|" + tags->GetItemText(row, 1);
    // Rows in this order, with column 0 the tag name and column 1 the item.
    EXPECT_EQ(shown, QStringList({"S8_CELL_SignalLevel|SignalLevel", "S8_CELL_Operator|Operator",
                                  "S8_CELL_ConnStatus|ConnStatus", "S8_CELL_RxBytes|RxBytes", "S8_CELL_TxBytes|TxBytes",
                                  "S8_CELL_Conn|Connection"}));
}

TEST(ChannelEditorsSweepTest, AddingASecondChannelKeepsWhatTheEditorsHold)
{
    using namespace DOPage;
    PageHarness<CDevCfgDO> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    OutputSettingBlock pulse;
    pulse.Mode = 1;
    pulse.Frequency = 5.0;
    pulse.DutyCycle = 40.0;
    harness.model().SetDOChannelSetting(kDO.slot, 3, pulse);
    // Channel 4 gets a different frequency, 9 against channel 3's 5, so a reload from either
    // channel would show.
    pulse.Frequency = 9.0;
    harness.model().SetDOChannelSetting(kDO.slot, 4, pulse);
    harness.Show(NodeOf(kDO, 16, 4));
    harness.page().SelectChannels({3});
    harness.Set({{kEditFrequency, QString("7.00")}});
    // Ctrl+click on the next row: the selection grows, the editors stay as typed.
    CListCtrlEx* list = harness.page().ChannelList();
    // Select together with Rows adds row 4 without clearing row 3, as a Ctrl+click would.
    list->selectionModel()->select(list->model()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_EQ(harness.page().SelectedChannels(), QList<int>({3, 4}));
    // The editor keeps "7.00" exactly as typed, neither reformatted nor reloaded from channel 3 or
    // 4.
    EXPECT_EQ(Text(harness, kEditFrequency), "7.00");
}

TEST(ChannelEditorsSweepTest, AnalogInputShowsTheFirstSelectedChannelsBurnOutValue)
{
    using namespace AIPage;
    PageHarness<CDevCfgAI> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    for (const auto& [channel, value] : {std::pair{1, 3.5f}, std::pair{5, 6.0f}}) {
        AISettingBlock block;
        block.InputRange = 4;
        block.BurnOutValue = value;
        harness.model().SetAIChannelSetting(kAI.slot, channel, block);
    }
    harness.Show(NodeOf(kAI, 8, 5));
    harness.page().SelectChannels({1, 5});
    harness.Set({{kComboRange, 0}, {kComboRange, 2}}); // 4-20mA, then 4-20mA Burn-out
    // Channel 1 is the first selected, so its 3.5 is shown with three decimals, not channel 5's
    // 6.0.
    EXPECT_EQ(Text(harness, kEditBurnOut), "3.500");
}

TEST(ChannelEditorsSweepTest, NothingSelectedLeavesAnInputWithNothingToChoose)
{
    // Each page first shows a channel whose editors differ from the empty state.
    {
        using namespace DIOPage;
        PageHarness<CDevCfgDIO> harness;
        ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
        // Channel 0 is given direction 1, so the reset to direction 0 below can be seen.
        harness.model().SetDIOSetting(kDIO.slot, 0, 1, DIOSettingBlock{});
        harness.Show(NodeOf(kDIO, 16, 9));
        ASSERT_EQ(Index(harness, kComboDirection), 1);
        harness.page().SelectChannels({});
        EXPECT_EQ(Index(harness, kComboDirection), 0) << "input/output: the input direction";
        // isVisibleTo tests visibility relative to the page, whether or not the page's window is
        // on screen.
        EXPECT_TRUE(harness.page().control(kEditFilter)->isVisibleTo(&harness.page()));
        EXPECT_FALSE(harness.page().control(kComboStatus)->isVisibleTo(&harness.page()));
    }
    {
        PageHarness<CDevCfgTC> harness;
        ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
        harness.Show(NodeOf(kTC, 8, 5));
        // With a channel shown the sensor type is enabled, so disabling it below is a change.
        ASSERT_TRUE(harness.page().control(TCPage::kIds.sensorType)->isEnabled());
        harness.page().SelectChannels({});
        EXPECT_FALSE(harness.page().control(TCPage::kIds.sensorType)->isEnabled()) << "thermocouple: no sensor type";
    }
    {
        using namespace HVDIPage;
        PageHarness<CDevCfgHVDI> harness;
        ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
        DISettingBlock firstOn;
        firstOn.FirstOnEnable = 1;
        // First-on is switched on for channel 0, so the reset below both unchecks it and disables
        // its time edit.
        harness.model().SetDISetting(kHVDI.slot, 0, firstOn);
        harness.Show(NodeOf(kHVDI, 16, 2));
        ASSERT_TRUE(harness.page().isItemChecked(kCheckFirstOn));
        harness.page().SelectChannels({});
        EXPECT_FALSE(harness.page().isItemChecked(kCheckFirstOn)) << "high-voltage input: first-on off";
        EXPECT_FALSE(harness.page().control(kEditFirstOnTime)->isEnabled());
    }
}

} // namespace
