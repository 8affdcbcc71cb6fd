// The channel lists of the digital module pages over records whose channels all differ: every
// cell of the first, a middle and the last channel in the list's formats, and the tags of the
// shown channel greyed by its own mode.
#include "../channel/ChannelPageFixture.h"
#include "CChannelPageBase.h"
#include "LanguagePack.h"
#include "ListSweepFixture.h"

#include <QBrush>

#include <functional>
#include <map>
#include <vector>

using namespace ChannelFixture;
using namespace ListSweep;

namespace {

// Texts of the language library the lists show.
QString Lang(unsigned id) { return LoadLangString(id); }
// These are language ids of the status texts and of the counter trigger texts.
constexpr unsigned kStatusOff = 412;
constexpr unsigned kStatusOn = 411;
// The trigger text is indexed by the trigger code. Going by the expected rows, trigger 0 gives
// entry 0, 1 gives entry 1 and 2 gives entry 2.
constexpr unsigned kTriggerTexts[] = {309, 308, 602};

// One list to sweep: the module and the channel count and tag lines of its node, the list control
// id, the fill that writes the records, and the expected cells of some channels.
struct ChannelListCase {
    const char* name;
    PlacedModule module;
    int channels;
    int tagLines;
    int listId;
    std::function<void(CDataCenter&)> fill;
    std::map<int, QStringList> rows; // channel: every cell of its row
};

// One output record for the digital output and relay pages. In the expected rows, mode 0 is a
// plain output or relay and mode 1 is a pulse output.
OutputSettingBlock Output(int mode, int status, double frequency, double duty)
{
    OutputSettingBlock block;
    block.Mode = mode;
    block.Status = status;
    block.Frequency = frequency;
    block.DutyCycle = duty;
    return block;
}

// Without firstOn, the record has first-on off with a time of 15.0, which the high-voltage rows
// show as "Disable" and "15.0".
DISettingBlock Input(int mode, quint32 filter, int trigger, quint32 measurement, int firstOn = 0, float firstOnTime = 15.0f)
{
    DISettingBlock block;
    block.DI_Mode = mode;
    block.Filter = filter;
    block.Trigger = trigger;
    block.Measurement_Time = measurement;
    block.FirstOnEnable = firstOn;
    block.FirstOnTime = firstOnTime;
    return block;
}


std::vector<ChannelListCase> Cases()
{
    return {
        {"digital output: status, or frequency with two decimals and duty with one",
         kDO,
         16,
         4,
         1000,
         [](CDataCenter& m) {
             // Each channel first gets its own pulse record, so the middle channel 1 shows 2.0+1
             // as "3.00" and 40.0+1 as "41.0". Channels 0, 7 and 15 are then overwritten.
             for (int c = 0; c < 16; ++c)
                 m.SetDOChannelSetting(kDO.slot, c, Output(1, 0, 2.0 + c, 40.0 + c));
             // Mode 0 shows status 1 as the on text and leaves frequency and duty empty.
             m.SetDOChannelSetting(kDO.slot, 0, Output(0, 1, 3.0, 20.0));
             m.SetDOChannelSetting(kDO.slot, 7, Output(1, 1, 12.346, 33.36));
             // In pulse mode the status cell stays empty even though status is 0. Frequency 250.5
             // shows as "250.50" and duty 75.26 as "75.3".
             m.SetDOChannelSetting(kDO.slot, 15, Output(1, 0, 250.5, 75.26));
         },
         {{0, {"0", "Output", Lang(kStatusOn), "", ""}},
          {1, {"1", "Pulse Output", "", "3.00", "41.0"}},
          {7, {"7", "Pulse Output", "", "12.35", "33.4"}},
          {15, {"15", "Pulse Output", "", "250.50", "75.3"}}}},
        {"relay output: status, or frequency with two decimals and duty with one",
         kRelay,
         8,
         3,
         1000,
         [](CDataCenter& m) {
             // In relay mode status 1 and status 0 show as the on and off texts.
             m.SetRelayChannelSetting(kRelay.slot, 0, Output(0, 1, 3.0, 20.0));
             m.SetRelayChannelSetting(kRelay.slot, 1, Output(0, 0, 4.0, 21.0));
             // Channels 2 to 6 get the same pulse record, and the middle channel 4 is checked:
             // 12.346 shows as "12.35" and 33.36 as "33.4".
             for (int c = 2; c < 7; ++c)
                 m.SetRelayChannelSetting(kRelay.slot, c, Output(1, 0, 12.346, 33.36));
             // Frequency 0.25 keeps two decimals as "0.25", and duty 99.94 rounds to "99.9".
             m.SetRelayChannelSetting(kRelay.slot, 7, Output(1, 1, 0.25, 99.94));
         },
         {{0, {"0", "Relay", Lang(kStatusOn), "", ""}},
          {1, {"1", "Relay", Lang(kStatusOff), "", ""}},
          {4, {"4", "Pulse Output", "", "12.35", "33.4"}},
          {7, {"7", "Pulse Output", "", "0.25", "99.9"}}}},
        {"digital input: the filter, the trigger of a counter, the time of a measuring channel",
         kDI,
         16,
         6,
         3639,
         [](CDataCenter& m) {
             // Each channel gets filter 100+c in mode 0, so channel 9 shows "109" with empty
             // trigger and time cells.
             for (int c = 0; c < 16; ++c)
                 m.SetDISetting(kDI.slot, c, Input(0, 100 + c, 0, 1000));
             // A counter (mode 1) shows its trigger text and no time. A frequency channel (mode 2)
             // shows its measuring time and no trigger.
             m.SetDISetting(kDI.slot, 0, Input(1, 11, 2, 1200));
             m.SetDISetting(kDI.slot, 5, Input(2, 12, 1, 750));
             m.SetDISetting(kDI.slot, 8, Input(1, 13, 1, 800));
             // The filter's full 16-bit value 65535 shows unshortened.
             m.SetDISetting(kDI.slot, 15, Input(1, 65535, 0, 900));
         },
         {{0, {"0", "Counter", "11", Lang(kTriggerTexts[2]), ""}},
          {5, {"5", "Frequency", "12", "", "750"}},
          {8, {"8", "Counter", "13", Lang(kTriggerTexts[1]), ""}},
          {9, {"9", "Input", "109", "", ""}},
          {15, {"15", "Counter", "65535", Lang(kTriggerTexts[0]), ""}}}},
        {"input/output: an input's filter and measuring time, an output's status",
         kDIO,
         16,
         9,
         1004,
         [](CDataCenter& m) {
             // Fills only the input half of the block. Filter 20+c gives channel 15 "35", and the
             // output cells of an input row stay empty.
             const auto input = [&m](int c, DISettingBlock block) {
                 DIOSettingBlock both;
                 both.DI = block;
                 m.SetDIOSetting(kDIO.slot, c, 0, both);
             };
             for (int c = 0; c < 16; ++c)
                 input(c, Input(0, 20 + c, 0, 1000));
             input(0, Input(2, 7, 0, 1234));
             input(9, Input(1, 8, 1, 4321));
         },
         {{0, {"0", "Frequency", "7", "", "1234", "", "", ""}},
          {9, {"9", "Counter", "8", Lang(kTriggerTexts[1]), "", "", "", ""}},
          {15, {"15", "Input", "35", "", "", "", "", ""}}}},
        {"analog input: the range's name, the burn-out value with three decimals for its range only",
         kAI,
         8,
         5,
         2691,
         [](CDataCenter& m) {
             // Writes the range and burn-out value of one analog input channel.
             const auto ai = [&m](int c, int range, float burnOut) {
                 AISettingBlock block;
                 block.InputRange = range;
                 block.BurnOutValue = burnOut;
                 m.SetAIChannelSetting(kAI.slot, c, block);
             };
             // Every channel starts at range 2, so channel 4 shows "4-20mA" and no burn-out value.
             for (int c = 0; c < 8; ++c)
                 ai(c, 2, 5.0f + float(c));
             ai(0, 4, 3.5f);
             ai(3, 1, 9.0f);
             // A range the module does not offer leaves both the name and the value empty.
             ai(5, 5, 6.0f); // a range this module does not offer
             ai(7, 4, 21.25f);
         },
         {{0, {"0", "4-20mA Burn-out", "3.500"}},
          {3, {"3", "0-20mA", ""}},
          {4, {"4", "4-20mA", ""}},
          {5, {"5", "", ""}},
          {7, {"7", "4-20mA Burn-out", "21.250"}}}},
        {"HART input: the range's name, the value with three decimals for range type 4, the sensor count",
         kHART,
         8,
         5,
         3783,
         [](CDataCenter& m) {
             // The channel's data gets as many sensor entries as sensors, and the row's last cell
             // shows that count.
             const auto hart = [&m](int c, int range, float value, int sensors) {
                 HARTAISettingBlock block;
                 block.InputRange = range;
                 block.BurnOutValue = value;
                 m.SetHARTChannelSetting(kHART.slot, c, block);
                 m.SetHARTAIChannelData(kHART.slot, c, std::vector<HARTSensorEntry>(size_t(sensors)));
             };
             for (int c = 0; c < 8; ++c)
                 hart(c, 2, 1.0f + float(c), 1);
             // Zero entries show as "0".
             hart(0, 2, 5.5f, 0);
             // The name cell is empty, but "3.250" is still shown, so the value depends on range
             // type 4 and not on the name.
             hart(3, 4, 3.25f, 2); // a range type this module's list does not name
             hart(7, 2, 8.5f, 3);
         },
         {{0, {"0", "4-20mA", "", "0"}},
          {3, {"3", "", "3.250", "2"}},
          {4, {"4", "4-20mA", "", "1"}},
          {7, {"7", "4-20mA", "", "3"}}}},
        {"CAN ports: the rate in decimal, acceptance code and mask in hexadecimal",
         kCAN,
         2,
         1,
         3701,
         [](CDataCenter& m) {
             // A typed rate on the first port, the list's last rate on the last one.
             m.SetCanPortSetting(kCAN.slot, 0, {250800, 0x1ABCDEF0u, 0xFFu, 9});
             // Ports are numbered from "1", and the rate shows in decimal. Code and mask use "0x"
             // and upper-case hex without padding, so 0 shows as "0x0" and 0xFF as "0xFF".
             m.SetCanPortSetting(kCAN.slot, 1, {1000000, 0u, 0xDEADBEEFu, 8});
         },
         {{0, {"1", "250800", "0x1ABCDEF0", "0xFF"}}, {1, {"2", "1000000", "0x0", "0xDEADBEEF"}}}},
        {"high-voltage input: mode, first-on state and its time with one decimal",
         kHVDI,
         16,
         2,
         3711,
         [](CDataCenter& m) {
             // Each channel first gets first-on off at 15.0, which the middle channel 7 shows as
             // "Disable" and "15.0".
             for (int c = 0; c < 16; ++c)
                 m.SetDISetting(kHVDI.slot, c, Input(0, 1, 0, 1000, 0, 15.0f));
             m.SetDISetting(kHVDI.slot, 0, Input(1, 1, 0, 1000, 1, 2.5f));
             m.SetDISetting(kHVDI.slot, 6, Input(2, 1, 0, 1000, 1, 7.0f));
             // Channel 15 is mode 0 yet shows "Enable", so the first-on cells follow their own
             // flag and not the mode.
             m.SetDISetting(kHVDI.slot, 15, Input(0, 1, 0, 1000, 1, 1.0f));
         },
         {{0, {"0", "Counter", "Enable", "2.5"}},
          {6, {"6", "Frequency", "Enable", "7.0"}},
          {7, {"7", "Input", "Disable", "15.0"}},
          {15, {"15", "Input", "Enable", "1.0"}}}},
    };
}

// The same loop as the column sweep, but every case uses the default settings.
TEST(ChannelListSweepTest, EveryCellOfTheFirstAMiddleAndTheLastChannel)
{
    for (const ChannelListCase& row : Cases()) {
        SCOPED_TRACE(row.name);
        TablePageHarness harness(row.module.formId);
        ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
        row.fill(harness.model());
        harness.Show(NodeOf(row.module, row.channels, row.tagLines));
        const QAbstractItemView* list = ListOf(harness.page(), row.listId);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->model()->rowCount(), row.channels) << "one row per channel, the last included";
        for (const auto& [channel, cells] : row.rows)
            EXPECT_EQ(RowCells(*list, channel), cells) << "channel " << channel;
    }
}

} // namespace

namespace {

// One channel to select, and for each of its tag rows from the top whether it is drawn grey.
struct GreyCase {
    const char* name;
    PlacedModule module;
    int channels;
    int tagLines;
    std::function<void(CDataCenter&)> fill;
    int channel;
    QList<bool> grey; // the rows of the channel's tags, top down
};

TEST(ChannelListSweepTest, TheShownChannelsTagsOfTheOtherModeAreGrey)
{
    const GreyCase cases[] = {
        {"relay, the first channel in relay mode", kRelay, 8, 3,
         [](CDataCenter& m) { m.SetRelayChannelSetting(kRelay.slot, 0, Output(0, 1, 3.0, 20.0)); }, 0,
         {false, false, false}}, // the counters count in both modes
        {"relay, the last channel in pulse mode", kRelay, 8, 3,
         [](CDataCenter& m) { m.SetRelayChannelSetting(kRelay.slot, 7, Output(1, 0, 3.0, 20.0)); }, 7,
         {true, false, false}},
        {"output, the first channel in output mode", kDO, 16, 4,
         [](CDataCenter& m) { m.SetDOChannelSetting(kDO.slot, 0, Output(0, 1, 3.0, 20.0)); }, 0,
         {false, true, true, true}},
        {"output, the last channel in pulse mode", kDO, 16, 4,
         [](CDataCenter& m) { m.SetDOChannelSetting(kDO.slot, 15, Output(1, 0, 3.0, 20.0)); }, 15,
         {true, false, false, false}},
    };
    for (const GreyCase& row : cases) {
        SCOPED_TRACE(row.name);
        TablePageHarness harness(row.module.formId);
        ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
        row.fill(harness.model());
        harness.Show(NodeOf(row.module, row.channels, row.tagLines));
        // The reference cast throws if the page is not a channel page.
        auto& page = dynamic_cast<CChannelPageBase&>(harness.page());
        // Selecting the channel makes the tag list show that channel's tags.
        page.SelectChannels({row.channel});
        const CListCtrlEx* tags = page.TagList();
        QList<bool> grey;
        QStringList names;
        for (int r = 0; r < row.tagLines; ++r) {
            // A row counts as grey only on an exact colour match. A row with no foreground set
            // reads as a default brush.
            grey << (tags->model()->index(r, 0).data(Qt::ForegroundRole).value<QBrush>().color() ==
                     CChannelPageBase::kOtherModeTagColour);
            // Columns 0 to 2 of each row are collected for the failure message, to name the rows
            // whose grey state was compared.
            names << tags->GetItemText(r, 0) + "|" + tags->GetItemText(r, 1) + "|" + tags->GetItemText(r, 2);
        }
        EXPECT_EQ(grey, row.grey) << names.join(", ").toStdString();
    }
}

} // namespace
