// The channel lists the first sweep does not reach: analog output, the outputs of the
// input/output module, high-speed input and the temperature inputs. Every cell of the first, a
// middle and the last channel, over records whose channels and twin fields all differ.
#include "../channel/ChannelPageFixture.h"
#include "../channel/EditedDefaultSettings.h"
#include "LanguagePack.h"
#include "ListSweepFixture.h"

#include <functional>
#include <map>
#include <optional>

using namespace ChannelFixture;
using namespace ListSweep;

namespace {

// The texts the expected rows hold come from the language library by id, so they match whatever
// the page loads.
QString Lang(unsigned id) { return LoadLangString(id); }
// These are language ids of the texts a list cell shows for a mode, waveform, enable state or
// status.
constexpr unsigned kFixedValue = 800;
constexpr unsigned kWaveform = 801;
constexpr unsigned kSine = 802;
constexpr unsigned kTriangle = 803; // the last waveform of the list
constexpr unsigned kEnabled = 805;
constexpr unsigned kDisabled = 806;
constexpr unsigned kStatusOn = 411;


// One list to sweep: the module and the channel count and tag lines of its node, the list control
// id, optional edits to the default settings, a fill that writes the records, and the expected
// cells of some channels.
struct ColumnsCase {
    const char* name;
    PlacedModule module;
    int channels;
    int tagLines;
    int listId;
    QList<EditedDefaultSettings::Edit> edits; // none: the shipped settings
    std::function<void(CDataCenter&)> fill;
    std::map<int, QStringList> rows; // channel: every cell of its row
};

// Builds one analog output record. The parameters follow the order of the calls in the first case,
// and enable is stored as an unsigned word.
AOSettingBlock Output(int range, int mode, int waveform, float frequency, float amplitude, float offset, float value,
                      int enable)
{
    AOSettingBlock block;
    block.OutputRange = range;
    block.Mode = mode;
    block.WaveformType = waveform;
    block.Frequency = frequency;
    block.Amplitude = amplitude;
    block.Offset = offset;
    block.InitialValue = value;
    block.Enable = quint32(enable);
    return block;
}

// Sets only the sensor code and the unit; the rest of the block keeps its defaults.
TemperatureSettingBlock Sensor(int code, int unit)
{
    TemperatureSettingBlock block;
    block.SensorType = code;
    block.Unit = unit;
    return block;
}

std::vector<ColumnsCase> Cases()
{
    return {
        {"analog output: a fixed value, or the waveform with its three numbers in three decimals",
         kAO,
         4,
         4,
         3444,
         {},
         [](CDataCenter& m) {
             // Channel 0 has mode 0, so its row shows the initial value 7.125 and leaves the
             // waveform cells empty. Channel 1 has mode 1, so it shows waveform 0 as the sine
             // text, frequency 50 as "50.000", and no value.
             m.SetAOChannelSetting(kAO.slot, 0, Output(0, 0, 1, 2.0f, 1.5f, 6.25f, 7.125f, 1));
             m.SetAOChannelSetting(kAO.slot, 1, Output(2, 1, 0, 50.0f, 2.0f, 1.0f, 0.5f, 1));
             m.SetAOChannelSetting(kAO.slot, 2, Output(2, 0, 0, 3.0f, 4.0f, 5.0f, 9.5f, 0));
             // Waveform 2 shows as the triangle text. Here 12.345, 3.25 and 4.75 become "12.345",
             // "3.250" and "4.750", and enable 0 gives the disabled text.
             m.SetAOChannelSetting(kAO.slot, 3, Output(2, 1, 2, 12.345f, 3.25f, 4.75f, 8.0f, 0));
         },
         {{0, {"0", "4-20mA", Lang(kFixedValue), "7.125", Lang(kEnabled), "", "", "", ""}},
          {1, {"1", "0-10V", Lang(kWaveform), "", Lang(kEnabled), Lang(kSine), "50.000", "2.000", "1.000"}},
          {2, {"2", "0-10V", Lang(kFixedValue), "9.500", Lang(kDisabled), "", "", "", ""}},
          {3, {"3", "0-10V", Lang(kWaveform), "", Lang(kDisabled), Lang(kTriangle), "12.345", "3.250", "4.750"}}}},
        {"input/output: an output's mode, status, frequency with two decimals and duty with one",
         kDIO,
         16,
         9,
         1004,
         {},
         [](CDataCenter& m) {
             // Fills only the output half of the block. For channel 7, frequency 12.346 shows as
             // "12.35" and duty 33.36 as "33.4".
             const auto output = [&m](int c, int mode, int status, double frequency, double duty) {
                 DIOSettingBlock both;
                 both.DO.Mode = mode;
                 both.DO.Status = status;
                 both.DO.Frequency = frequency;
                 both.DO.DutyCycle = duty;
                 m.SetDIOSetting(kDIO.slot, c, 1, both);
             };
             // Channel 0 has mode 0, so it shows status 1 as the on text and leaves the pulse
             // cells empty.
             output(0, 0, 1, 5.0, 60.0);
             output(7, 1, 0, 12.346, 33.36);
             output(15, 1, 1, 250.5, 75.26);
         },
         {{0, {"0", "Output", "", "", "", Lang(kStatusOn), "", ""}},
          {7, {"7", "Pulse Output", "", "", "", "", "12.35", "33.4"}},
          {15, {"15", "Pulse Output", "", "", "", "", "250.50", "75.3"}}}},
        {"high-speed input: the range's name, the burn-out value with three decimals for its range only",
         kHSAI,
         4,
         5,
         1026,
         {{"AIRange", "41M-5430-T", "-10-10V,0-10V,4-20mA Burn-out"}},
         [](CDataCenter& m) {
             const auto hsai = [&m](int c, int range, float burnOut) {
                 HighSpeedAISettingBlock block;
                 block.InputRange = range;
                 block.BurnOutValue = burnOut;
                 m.SetHighSpeedAIChannelSetting(kHSAI.slot, c, 5000, block);
             };
             // The expected rows pair range codes 6, 4 and 5 with the names in the edited AIRange
             // entry. The burn-out value appears only on the two range 4 channels, so 4.125 shows
             // as "4.125" and 21.25 as "21.250".
             hsai(0, 6, 7.5f);
             hsai(1, 4, 4.125f);
             hsai(2, 5, 8.0f);
             hsai(3, 4, 21.25f);
         },
         {{0, {"0", "-10-10V", ""}},
          {1, {"1", "4-20mA Burn-out", "4.125"}},
          {2, {"2", "0-10V", ""}},
          {3, {"3", "4-20mA Burn-out", "21.250"}}}},
        {"thermocouple: the sensor type's name by its code, whatever the unit",
         kTC,
         8,
         5,
         2692,
         {},
         [](CDataCenter& m) {
             // Codes 1, 0 and 3 show as K, J and E. The units differ on each channel, which shows
             // that the name depends on the code alone.
             m.SetTCChannelSetting(kTC.slot, 0, Sensor(1, 0));
             m.SetTCChannelSetting(kTC.slot, 3, Sensor(0, 2));
             m.SetTCChannelSetting(kTC.slot, 7, Sensor(3, 1));
         },
         {{0, {"0", "K"}}, {3, {"3", "J"}}, {7, {"7", "E"}}}},
    };
}

TEST(ChannelColumnsSweepTest, EveryCellOfTheFirstAMiddleAndTheLastChannel)
{
    for (const ColumnsCase& row : Cases()) {
        SCOPED_TRACE(row.name);
        // The edited settings are built only when the case has edits. They stay alive until the
        // case's checks are done, past the page being shown.
        std::optional<EditedDefaultSettings> settings;
        if (!row.edits.isEmpty())
            settings.emplace(row.edits);
        TablePageHarness harness(row.module.formId);
        // The project is built first, because fill writes into the slot of the module it places.
        ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
        row.fill(harness.model());
        // The page is shown after fill, so the list is built from the filled records.
        harness.Show(NodeOf(row.module, row.channels, row.tagLines));
        const QAbstractItemView* list = ListOf(harness.page(), row.listId);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->model()->rowCount(), row.channels) << "one row per channel, the last included";
        for (const auto& [channel, cells] : row.rows)
            EXPECT_EQ(RowCells(*list, channel), cells) << "channel " << channel;
    }
}

// The resistance input is swept on a project holding that module alone.
TEST(ChannelColumnsSweepTest, TheResistanceInputListsItsSensorTypesToTheLastChannel)
{
    TablePageHarness harness(kRTD.formId);
    ASSERT_TRUE(BuildProjectOf(harness.model(), QStringLiteral("RTD"), {kRTD}));
    // Codes 1 and 0 show as PT1000 and PT100, on the first and last of the six channels.
    harness.model().SetRTDChannelSetting(kRTD.slot, 0, Sensor(1, 1));
    harness.model().SetRTDChannelSetting(kRTD.slot, 5, Sensor(0, 0));
    harness.Show(NodeOf(kRTD, 6, 4));
    const QAbstractItemView* list = ListOf(harness.page(), 2702);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 6);
    EXPECT_EQ(RowCells(*list, 0), QStringList({"0", "PT1000"}));
    EXPECT_EQ(RowCells(*list, 5), QStringList({"5", "PT100"}));
}

} // namespace
