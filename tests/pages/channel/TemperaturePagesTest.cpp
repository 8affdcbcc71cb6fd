// The RTD and thermocouple pages: sensor types and their ranges from DefaultSettings.ini in each
// unit, raw sensors, the offset rounded to one decimal and checked, several channels at once.
#include "CDevCfgRTD.h"
#include "CDevCfgTC.h"
#include "ChannelPageFixture.h"
#include "EditedDefaultSettings.h"
#include "LanguagePack.h"
#include "TextFormat.h"

#include <QComboBox>

using namespace ChannelFixture;

namespace {

constexpr int kTCChannels = 8;
constexpr int kRTDChannels = 6;
// Raw sensors the tests add to the shipped sensor types.
const QList<EditedDefaultSettings::Edit> kRawSensors{
    {"TCSensorType", "mV", "-80,80,9,V"},
    {"TCSensorType", "41M-5308-T", "K,J,T,E,mV"},
    {"RTDSensorType", "Ohm", "0,4000,9,R"},
    {"RTDSensorType", "41M-5506-T", "PT100,PT1000,Ohm"},
};

// A project of one RTD module in slot 1.
bool BuildRTDProject(CDataCenter& model)
{
    // Builds a project holding only kRTD, named "RTD"; RTDPageTest::SetUp asserts that the build
    // succeeds.
    return BuildProjectOf(model, QStringLiteral("RTD"), {kRTD});
}

TEST(TemperaturePageTemplates, EveryControlIsInTheTemplates)
{
    // Both pages are checked against their own templates with the same twelve fields, including
    // all three unit radios.
    for (auto [templateId, ids] :
         {std::pair{RTDPage::kTemplate, RTDPage::kIds}, std::pair{TCPage::kTemplate, TCPage::kIds}}) {
        const ControlId controls[] = {ids.channelList,   ids.tagList,       ids.tagGroup,      ids.sensorType,
                                      ids.unitRadios[0], ids.unitRadios[1], ids.unitRadios[2], ids.offsetLabel,
                                      ids.offset,        ids.offsetRange,   ids.inputRange,    ids.apply};
        ExpectControlsMatchTemplate(templateId, controls);
    }
}

class TCPageTest : public ChannelPageTest<CDevCfgTC> {
protected:
    void ShowTC() { ShowPage(kTC, kTCChannels, 5); }
    TemperatureChannel Stored(int channel)
    {
        TemperatureSetting record;
        EXPECT_EQ(harness.model().GetTCSetting(kTC.slot, record), 1);
        return record.Channels.at(size_t(channel));
    }
    // Picks the item by its shown text, so the tests do not depend on the order of items in the
    // combo.
    void ChooseSensor(const QString& name)
    {
        auto* combo = harness.page().item<QComboBox>(TCPage::kIds.sensorType);
        harness.Set({{TCPage::kIds.sensorType, combo->findText(name)}});
    }
    bool Checked(int id) { return harness.page().isItemChecked(id); }
};

TEST_F(TCPageTest, TheOffsetIsStoredRoundedToOneDecimalAndCheckedAgainstItsLimits)
{
    ShowTC();
    EXPECT_EQ(Text(TCPage::kIds.offsetRange), "(Range: -10.0-10.0)");
    struct Case {
        const char* typed;
        float stored;
    };
    // Halves go away from zero: 1.25 gives 1.3, and -0.05 gives -0.1. ±10.04 round to ±10.0, which
    // is inside the limits.
    const Case cases[] = {{"1.26", 1.3f}, {"-1.26", -1.3f}, {"0.04", 0.0f},
                          {"1.25", 1.3f}, {"-1.25", -1.3f}, {"-0.05", -0.1f},
                          {"10.04", 10.0f}, {"-10.04", -10.0f}}; // halves away from zero
    SelectChannels({3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Set({{TCPage::kIds.offset, QString(c.typed)}});
        harness.Press(TCPage::kIds.apply);
        EXPECT_FLOAT_EQ(Stored(3).Setting.Offset, c.stored);
        // The rounded value is written back to the edit with one decimal.
        EXPECT_EQ(Text(TCPage::kIds.offset), QString::number(c.stored, 'f', 1));
    }
    EXPECT_TRUE(harness.messages().isEmpty());

    // One step past either end (once rounded) is refused; the stored offset stays.
    for (const char* typed : {"10.06", "-10.06"}) {
        SCOPED_TRACE(typed);
        // Clears the messages of the previous refused value.
        harness.Forget();
        harness.Set({{TCPage::kIds.offset, QString(typed)}});
        harness.Press(TCPage::kIds.apply);
        EXPECT_EQ(harness.messages(),
                  QStringList{Text(TCPage::kIds.offsetLabel) + ":The value must be between -10.0 and 10.0."});
        // Still -10.0, the value the last case (-10.04) stored.
        EXPECT_FLOAT_EQ(Stored(3).Setting.Offset, -10.0f);
        // A refused Apply writes no log lines.
        EXPECT_TRUE(harness.logLines().isEmpty());
    }
}

TEST_F(TCPageTest, RangesAreShownInTheChosenUnitAndATypeChangeMovesTheFloatLimits)
{
    ShowTC();
    SelectChannels({0});
    ChooseSensor("J");
    EXPECT_TRUE(Checked(TCPage::kIds.unitRadios[0]));
    EXPECT_EQ(Text(TCPage::kIds.inputRange), "(-210 - 1200)°C");
    // The range is converted as F = C × 9/5 + 32: -210 °C becomes -346 °F, and 1200 °C becomes
    // 2192 °F.
    harness.Press(TCPage::kIds.unitRadios[1]);
    EXPECT_EQ(Text(TCPage::kIds.inputRange), "(-346 - 2192)°F");
    // The third, raw unit is disabled for a degree sensor such as J.
    EXPECT_FALSE(Enabled(TCPage::kIds.unitRadios[2]));

    harness.Press(TCPage::kIds.apply);
    const TemperatureChannel stored = Stored(0);
    EXPECT_EQ(stored.Setting.SensorType, 0);
    EXPECT_EQ(stored.Setting.Unit, 1);
    // The limits are stored in °C, though °F was chosen. Tag definitions 0, 2 and 3 take the same
    // float limits; definition 1 is not checked.
    EXPECT_EQ(stored.Setting.InputRangeMin, -210);
    EXPECT_EQ(stored.Setting.InputRangeMax, 1200);
    for (size_t definition : {0, 2, 3}) {
        EXPECT_FLOAT_EQ(stored.TagDefinitions.at(definition).FloatMin, -210.0f);
        EXPECT_FLOAT_EQ(stored.TagDefinitions.at(definition).FloatMax, 1200.0f);
    }
    // Column 1 of the channel list shows the chosen sensor's name.
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(0, 1), "J");
    harness.Screenshot(QStringLiteral("channel-tc-page"));
}

TEST_F(TCPageTest, ARawSensorForcesTheRawUnitAndNoOffset)
{
    EditedDefaultSettings settings(kRawSensors);
    ShowTC();
    SelectChannels({1, 2, 5});
    // An offset is typed before the raw sensor is chosen; choosing it sets the offset back to "0"
    // and disables the edit.
    harness.Set({{TCPage::kIds.offset, QString("2.5")}});
    ChooseSensor("mV");
    EXPECT_TRUE(Checked(TCPage::kIds.unitRadios[2]));
    EXPECT_FALSE(Enabled(TCPage::kIds.unitRadios[0]));
    EXPECT_FALSE(Enabled(TCPage::kIds.offset));
    EXPECT_EQ(Text(TCPage::kIds.offset), "0");
    EXPECT_EQ(Text(TCPage::kIds.inputRange), "(-80.000 - 80.000)mV");
    harness.Press(TCPage::kIds.apply);
    for (int channel : {1, 2, 5}) {
        // 9 is the number the mV entry in kRawSensors carries, stored for each of the three
        // channels.
        EXPECT_EQ(Stored(channel).Setting.SensorType, 9);
        EXPECT_EQ(Stored(channel).Setting.Unit, 2);
        EXPECT_FLOAT_EQ(Stored(channel).Setting.Offset, 0.0f);
    }
    // Apply writes one log line for each selected channel.
    EXPECT_EQ(harness.logLines().size(), 3);
}

TEST_F(TCPageTest, ApplyIsRefusedWithoutASensorType)
{
    // Empties the module's sensor list, so no type can be chosen.
    EditedDefaultSettings settings({{"TCSensorType", "41M-5308-T", ""}});
    ShowTC();
    SelectChannels({0});
    // The whole block is copied, so the check after the refusal covers every field, not only the
    // type.
    const TemperatureSettingBlock before = Stored(0).Setting;
    // Focus is put on Apply first, so the later check shows that focus moved to the sensor types.
    harness.page().control(TCPage::kIds.apply)->setFocus(Qt::MouseFocusReason);
    harness.Press(TCPage::kIds.apply);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(CTemperatureChannelPage::kStringNoSensorType)});
    EXPECT_EQ(Stored(0).Setting, before);
    // Once the box is answered the keys are on the sensor types, where the user picks one.
    EXPECT_EQ(harness.page().window()->focusWidget(), harness.page().control(TCPage::kIds.sensorType));
}

// Uses its own RTD-only project rather than ChannelPageTest.
class RTDPageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(BuildRTDProject(harness.model())); }
    void ShowRTD() { harness.Show(NodeOf(kRTD, kRTDChannels, 4)); }
    QString Text(int id) { return harness.page().itemText(id); }
    PageHarness<CDevCfgRTD> harness;
};

TEST_F(RTDPageTest, RangesInDegreesAndOhm)
{
    EditedDefaultSettings settings(kRawSensors);
    ShowRTD();
    harness.page().SelectChannels({0});
    EXPECT_EQ(Text(RTDPage::kIds.inputRange), "(-200 - 850)°C");
    harness.Press(RTDPage::kIds.unitRadios[1]);
    EXPECT_EQ(Text(RTDPage::kIds.inputRange), "(-328 - 1562)°F");
    // Index 2 is the third name of the 41M-5506-T entry in kRawSensors, and the range switches to
    // its 0-4000 Ω.
    harness.Set({{RTDPage::kIds.sensorType, 2}});
    EXPECT_EQ(Text(RTDPage::kIds.inputRange), "(0 - 4000)Ω");
    // With a raw sensor, the tag list shows only the minimum rows.
    EXPECT_EQ(harness.page().TagList()->GetItemCount(), CChannelPageBase::kMinimumTagRows);
    harness.Press(RTDPage::kIds.apply);
    TemperatureSetting record;
    ASSERT_EQ(harness.model().GetRTDSetting(kRTD.slot, record), 1);
    // The raw sensor stores 9 and unit 2, as the thermocouple's mV sensor does.
    EXPECT_EQ(record.Channels.at(0).Setting.SensorType, 9);
    EXPECT_EQ(record.Channels.at(0).Setting.Unit, 2);
    harness.Screenshot(QStringLiteral("channel-rtd-page"));
}

} // namespace
