// Every range a channel page checks, at both ends and one step past each: the ends are stored,
// the steps past them are refused with the range's message and write no channel.
#include "CDevCfgAO.h"
#include "CDevCfgDI.h"
#include "CDevCfgDIO.h"
#include "CDevCfgDO.h"
#include "CDevCfgHAI.h"
#include "ChannelPageFixture.h"
#include "LanguagePack.h"
#include "TextFormat.h"

#include <functional>

using namespace ChannelFixture;

namespace {

// Channel and tag-line counts passed to NodeOf for the AO page, as in the save test.
constexpr int kAOChannels = 4;
constexpr int kAOTagLines = 4;
constexpr int kVoltRange = 1; // 0-10V: the waveform modes are offered
// Mode index that offers the frequency, amplitude and offset editors. Mode 0 is used with the
// plain value edit.
constexpr int kWaveformMode = 1;

// Stored and Refused give each table row its expected outcome: the stored field for a row that is
// accepted, the exact message for one that is refused.
class AORangeEndsTest : public ChannelPageTest<CDevCfgAO> {
protected:
    // The record is read afresh on every call, so a block captured before Apply can be compared
    // with the one after it. at() throws if the record has fewer channels.
    AOSettingBlock Stored(int channel)
    {
        AOSetting record;
        EXPECT_EQ(harness.model().GetAOSetting(kAO.slot, record), 1);
        return record.Channels.at(size_t(channel)).Setting;
    }
    QString Refused(ControlId label, double minimum, double maximum)
    {
        // The label's text is taken from the page itself, so the expectation follows the page's
        // language. Language string 611 is filled with that text and the two limits, then ended
        // with CRLF.
        return FormatLangString(611, harness.page().itemText(label), minimum, maximum) + QStringLiteral("\r\n");
    }
};

TEST_F(AORangeEndsTest, EveryEditorAtBothEndsAndOneStepPast)
{
    using namespace AOPage;
    // Each row below shows the page again, so the editor values of one row never carry into the
    // next.
    ShowPage(kAO, kAOChannels, kAOTagLines);
    const auto fixed = [](const char* value) {
        return std::vector<ControlInput>{{kComboRange, kVoltRange}, {kComboMode, 0}, {kEditValue, QString(value)}};
    };
    // The other waveform editors hold valid values apart from each other and from the ends.
    const auto waveform = [](ControlId edit, const char* value) {
        // The edit under test comes last in the list, so its value replaces the valid default set
        // for it earlier. For example, "0.099" for the frequency overwrites the 12.5 typed just
        // before it.
        return std::vector<ControlInput>{{kComboRange, kVoltRange},         {kComboMode, kWaveformMode},
                                         {kEditFrequency, QString("12.5")}, {kEditAmplitude, QString("3.25")},
                                         {kEditOffset, QString("6.5")},     {edit, QString(value)}};
    };
    // "field" is a pointer to the AOSettingBlock member read back for an accepted row. "stored" is
    // ignored when a row is refused.
    struct Row {
        const char* name;
        std::vector<ControlInput> inputs;
        float AOSettingBlock::*field;
        double stored;
        ControlId label;
        double minimum;
        double maximum;
        bool accepted;
    };
    // Each editor has four rows: both ends accepted, and 0.001 past each end refused. The
    // frequency range is 0.1 to 125, the value, amplitude and offset ranges are 0 to 10.
    const Row rows[] = {
        {"value at its minimum", fixed("0.000"), &AOSettingBlock::InitialValue, 0.0, kLabelValue, 0, 10, true},
        {"value at its maximum", fixed("10.000"), &AOSettingBlock::InitialValue, 10.0, kLabelValue, 0, 10, true},
        {"value below", fixed("-0.001"), &AOSettingBlock::InitialValue, 0, kLabelValue, 0, 10, false},
        {"value above", fixed("10.001"), &AOSettingBlock::InitialValue, 0, kLabelValue, 0, 10, false},
        {"frequency at its minimum", waveform(kEditFrequency, "0.100"), &AOSettingBlock::Frequency, 0.1,
         kLabelFrequency, 0.1, 125, true},
        {"frequency at its maximum", waveform(kEditFrequency, "125.000"), &AOSettingBlock::Frequency, 125.0,
         kLabelFrequency, 0.1, 125, true},
        {"frequency below", waveform(kEditFrequency, "0.099"), &AOSettingBlock::Frequency, 0, kLabelFrequency, 0.1, 125,
         false},
        {"frequency above", waveform(kEditFrequency, "125.001"), &AOSettingBlock::Frequency, 0, kLabelFrequency, 0.1,
         125, false},
        {"amplitude at its minimum", waveform(kEditAmplitude, "0.000"), &AOSettingBlock::Amplitude, 0.0,
         kLabelAmplitude, 0, 10, true},
        {"amplitude at its maximum", waveform(kEditAmplitude, "10.000"), &AOSettingBlock::Amplitude, 10.0,
         kLabelAmplitude, 0, 10, true},
        {"amplitude below", waveform(kEditAmplitude, "-0.001"), &AOSettingBlock::Amplitude, 0, kLabelAmplitude, 0, 10,
         false},
        {"amplitude above", waveform(kEditAmplitude, "10.001"), &AOSettingBlock::Amplitude, 0, kLabelAmplitude, 0, 10,
         false},
        {"offset at its minimum", waveform(kEditOffset, "0.000"), &AOSettingBlock::Offset, 0.0, kLabelOffset, 0, 10,
         true},
        {"offset at its maximum", waveform(kEditOffset, "10.000"), &AOSettingBlock::Offset, 10.0, kLabelOffset, 0, 10,
         true},
        {"offset below", waveform(kEditOffset, "-0.001"), &AOSettingBlock::Offset, 0, kLabelOffset, 0, 10, false},
        {"offset above", waveform(kEditOffset, "10.001"), &AOSettingBlock::Offset, 0, kLabelOffset, 0, 10, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowPage(kAO, kAOChannels, kAOTagLines);
        SelectChannels({1});
        // The block is captured after selecting the channel but before any input, so a refused row
        // must leave the whole block unchanged.
        const AOSettingBlock before = Stored(1);
        for (const ControlInput& input : row.inputs)
            SetControl(harness.page(), input);
        harness.Press(AOPage::kButtonApply);
        // A refused row needs exactly one message and an unchanged channel. "continue" skips the
        // checks for an accepted row.
        if (!row.accepted) {
            EXPECT_EQ(harness.messages(), QStringList{Refused(row.label, row.minimum, row.maximum)});
            EXPECT_EQ(Stored(1), before);
            continue;
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        // The member pointer picks the field under test. The compare is done as float, since
        // float(0.1) is not exactly 0.1.
        EXPECT_FLOAT_EQ(Stored(1).*row.field, float(row.stored));
    }
}

constexpr int kDIChannels = 16;
constexpr int kDITagLines = 6;
// Mode index that offers the measurement time edit. The DIO cases use it too.
constexpr int kMeasuringMode = 2;

class DIRangeEndsTest : public ChannelPageTest<CDevCfgDI> {
protected:
    // Same as the AO helper, for the DI slot's ModuleSlotRecord.
    DISettingBlock Stored(int channel)
    {
        ModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetDISetting(kDI.slot, record), 1);
        return record.Channels.at(size_t(channel)).Setting;
    }
};

TEST_F(DIRangeEndsTest, FilterAndMeasurementTimeAtBothEndsAndOneStepPast)
{
    using namespace DIPage;
    // The expected refusals are written out literally and must match to the character. The filter
    // text ends with a period, the measurement text with a space and CRLF.
    const QString filterRefused = QStringLiteral("\"Digital Filter\" Range: 1-65535.");
    const QString measurementRefused = QStringLiteral("\"Measurement Time\" Range: 50 - 5000 \r\n");
    const auto filter = [](const char* value) {
        return std::vector<ControlInput>{{kComboMode, 0}, {kEditFilter, QString(value)}};
    };
    const auto measurement = [](const char* value) {
        return std::vector<ControlInput>{{kComboMode, kMeasuringMode}, {kEditMeasurement, QString(value)}};
    };
    constexpr quint32 DISettingBlock::*kFilter = &DISettingBlock::Filter;
    constexpr quint32 DISettingBlock::*kMeasurement = &DISettingBlock::Measurement_Time;
    struct Case {
        const char* name;
        std::vector<ControlInput> inputs; // the last one is the value under test
        quint32 DISettingBlock::*field;
        quint32 stored;  // when accepted
        QString message; // empty: accepted
    };
    // The filter accepts 1 to 65535 and the measurement time 50 to 5000. Refused rows carry 0 as
    // "stored", which is never read.
    const Case cases[] = {
        {"filter at its minimum", filter("1"), kFilter, 1, {}},
        {"filter at its maximum", filter("65535"), kFilter, 65535, {}},
        {"filter below", filter("0"), kFilter, 0, filterRefused},
        {"filter above", filter("65536"), kFilter, 0, filterRefused},
        {"measurement at its minimum", measurement("50"), kMeasurement, 50, {}},
        {"measurement at its maximum", measurement("5000"), kMeasurement, 5000, {}},
        {"measurement below", measurement("49"), kMeasurement, 0, measurementRefused},
        {"measurement above", measurement("5001"), kMeasurement, 0, measurementRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(kDI, kDIChannels, kDITagLines);
        // Channel 4 is used, and Stored(4) is compared whole when a value is refused.
        SelectChannels({4});
        const DISettingBlock before = Stored(4);
        for (const ControlInput& input : c.inputs)
            SetControl(harness.page(), input);
        harness.Press(kButtonApply);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(harness.messages(), QStringList{c.message});
            EXPECT_EQ(Stored(4), before);
            continue;
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        EXPECT_EQ(Stored(4).*c.field, c.stored);
    }
}

constexpr int kDOChannels = 16;
constexpr int kDOTagLines = 4;
constexpr int kPulseMode = 1;

class DORangeEndsTest : public ChannelPageTest<CDevCfgDO> {
protected:
    OutputSettingBlock Stored(int channel)
    {
        OutputModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetDOSetting(kDO.slot, record), 1);
        return record.Channels.at(size_t(channel)).Setting;
    }
};

// The duty range at 1 Hz is 0.1-99.9; at the highest frequency it is 50.0 alone.
TEST_F(DORangeEndsTest, FrequencyAndDutyAtBothEndsAndOneStepPast)
{
    using namespace DOPage;
    // Both refusals come from language strings filled with their limits: frequency 0.1 to 1000,
    // duty 0.1 to 99.9.
    const QString frequencyRefused = FormatLangString(710, 0.1, 1000.0);
    const QString dutyRefused = FormatLangString(864, 0.1, 99.9);
    struct Case {
        const char* name;
        const char* frequency;
        const char* duty;
        QString message; // empty: stored
    };
    // Frequency rows keep the duty at 50.0, which the comment above gives as valid even at the
    // highest frequency, so only the frequency can be refused. Duty rows run at 1 Hz, where the
    // range is 0.1 to 99.9.
    const Case cases[] = {
        {"frequency at its minimum", "0.10", "50.0", {}},
        {"frequency at its maximum", "1000.00", "50.0", {}},
        {"frequency below", "0.09", "50.0", frequencyRefused},
        {"frequency above", "1000.01", "50.0", frequencyRefused},
        {"duty at its minimum", "1.00", "0.1", {}},
        {"duty at its maximum", "1.00", "99.9", {}},
        {"duty below", "1.00", "0.0", dutyRefused},
        {"duty above", "1.00", "100.0", dutyRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(kDO, kDOChannels, kDOTagLines);
        SelectChannels({5});
        const OutputSettingBlock before = Stored(5);
        harness.Set({{kComboMode, kPulseMode}, {kEditFrequency, QString(c.frequency)}, {kEditDuty, QString(c.duty)}});
        harness.Press(kButtonApply);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(harness.messages(), QStringList{c.message});
            EXPECT_EQ(Stored(5), before);
            continue;
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(Stored(5).Frequency, QString(c.frequency).toDouble());
        EXPECT_DOUBLE_EQ(Stored(5).DutyCycle, QString(c.duty).toDouble());
    }
}

constexpr int kDIOChannels = 16;
constexpr int kDIOTagLines = 9;

class DIORangeEndsTest : public ChannelPageTest<CDevCfgDIO> {
protected:
    // The whole DIOChannel is returned so that the direction can be compared as well as the
    // setting.
    DIOChannel Stored(int channel)
    {
        DIOModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetDIOSetting(kDIO.slot, record), 1);
        return record.Channels.at(size_t(channel));
    }
};

// Each direction's ranges on the page that holds both: the input's filter and measurement time,
// the output's frequency and the duty cycle at 1 Hz (0.1-99.9).
TEST_F(DIORangeEndsTest, EachDirectionsRangesAtBothEndsAndOneStepPast)
{
    using namespace DIOPage;
    // The page is shown before the messages are built, because the filter refusal takes its quoted
    // label text from the page.
    ShowPage(kDIO, kDIOChannels, kDIOTagLines);
    const QString filterRefused = QStringLiteral("\"%1\" Range: 1-65535.").arg(Text(kLabelFilter));
    const QString measurementRefused = QStringLiteral("\"Measurement Time\" Range: 50 - 5000 \r\n");
    const QString frequencyRefused = FormatLangString(710, 0.1, 1000.0);
    const QString dutyRefused = FormatLangString(864, 0.1, 99.9);
    // Input cases set direction 0 and output cases direction 1, each before its mode and edits.
    // Pulse cases reuse kPulseMode from the DO section.
    const auto filter = [](const char* value) {
        return std::vector<ControlInput>{{kComboDirection, 0}, {kComboMode, 0}, {kEditFilter, QString(value)}};
    };
    const auto measurement = [](const char* value) {
        return std::vector<ControlInput>{
            {kComboDirection, 0}, {kComboMode, kMeasuringMode}, {kEditMeasurement, QString(value)}};
    };
    const auto pulse = [](const char* frequency, const char* duty) {
        return std::vector<ControlInput>{{kComboDirection, 1},
                                         {kComboMode, kPulseMode},
                                         {kEditFrequency, QString(frequency)},
                                         {kEditDuty, QString(duty)}};
    };
    using Field = std::function<double(const DIOSettingBlock&)>;
    const Field storedFilter = [](const DIOSettingBlock& s) { return double(s.DI.Filter); };
    const Field storedMeasurement = [](const DIOSettingBlock& s) { return double(s.DI.Measurement_Time); };
    const Field storedFrequency = [](const DIOSettingBlock& s) { return s.DO.Frequency; };
    const Field storedDuty = [](const DIOSettingBlock& s) { return s.DO.DutyCycle; };
    struct Case {
        const char* name;
        std::vector<ControlInput> inputs;
        Field field;
        double stored;   // when accepted
        QString message; // empty: accepted
    };
    const Case cases[] = {
        {"filter at its minimum", filter("1"), storedFilter, 1, {}},
        {"filter at its maximum", filter("65535"), storedFilter, 65535, {}},
        {"filter below", filter("0"), storedFilter, 0, filterRefused},
        {"filter above", filter("65536"), storedFilter, 0, filterRefused},
        {"measurement at its minimum", measurement("50"), storedMeasurement, 50, {}},
        {"measurement at its maximum", measurement("5000"), storedMeasurement, 5000, {}},
        {"measurement below", measurement("49"), storedMeasurement, 0, measurementRefused},
        {"measurement above", measurement("5001"), storedMeasurement, 0, measurementRefused},
        {"frequency at its minimum", pulse("0.10", "50.0"), storedFrequency, 0.1, {}},
        {"frequency at its maximum", pulse("1000.00", "50.0"), storedFrequency, 1000.0, {}},
        {"frequency below", pulse("0.09", "50.0"), storedFrequency, 0, frequencyRefused},
        {"frequency above", pulse("1000.01", "50.0"), storedFrequency, 0, frequencyRefused},
        {"duty at its minimum", pulse("1.00", "0.1"), storedDuty, 0.1, {}},
        {"duty at its maximum", pulse("1.00", "99.9"), storedDuty, 99.9, {}},
        {"duty below", pulse("1.00", "0.0"), storedDuty, 0, dutyRefused},
        {"duty above", pulse("1.00", "100.0"), storedDuty, 0, dutyRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(kDIO, kDIOChannels, kDIOTagLines);
        SelectChannels({6});
        const DIOChannel before = Stored(6);
        for (const ControlInput& input : c.inputs)
            SetControl(harness.page(), input);
        harness.Press(kButtonApply);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(harness.messages(), QStringList{c.message});
            // A refused case may have changed the direction combo, so both the stored direction
            // and the setting are checked against the values from before Apply.
            EXPECT_EQ(Stored(6).IODirection, before.IODirection);
            EXPECT_EQ(Stored(6).Setting, before.Setting);
            continue;
        }
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(c.field(Stored(6).Setting), c.stored);
    }
}

// The module's sampling rate lies within 1-10000 ([HighSpeedAI] 0x80415430SampleRateValue). At
// 10000 the record limit is 3, so the counts are typed down once the changed rate is left.
class HAIRangeEndsTest : public ChannelPageTest<CDevCfgHAI> {
protected:
    // Reads the module-wide sampling rate from the HSAI slot's record.
    quint32 StoredRate()
    {
        HighSpeedAISetting record;
        EXPECT_EQ(harness.model().GetHighSpeedAISetting(kHSAI.slot, record), 1);
        return record.SamplingRate;
    }
};

TEST_F(HAIRangeEndsTest, TheSamplingRateAtBothEndsAndOneStepPast)
{
    using namespace HAIPage;
    // Expected refusal: language string 386 filled with the limits 1 and 10000.
    const QString refused = FormatLangString(386, 1, 10000);
    struct Case {
        const char* rate;
        bool accepted;
    };
    // "1" and "10000" are the accepted ends; "0" and "10001" are one step past each.
    for (const Case& c : {Case{"1", true}, Case{"10000", true}, Case{"0", false}, Case{"10001", false}}) {
        SCOPED_TRACE(c.rate);
        ShowPage(kHSAI, 4, 5);
        SelectChannels({1});
        const quint32 before = StoredRate();
        harness.Set({{kEditRate, QString(c.rate)}});
        // The rate is checked when the edit loses focus, so a refused rate shows its message
        // before Apply is pressed.
        LeaveEdit(harness.page(), kEditRate);
        if (!c.accepted) {
            EXPECT_EQ(harness.messages(), QStringList{refused}) << "on leaving the edit";
            // Forget clears the recorded messages, so the check after Apply counts only Apply's
            // own refusal of the same rate.
            harness.Forget();
            harness.Press(kButtonApply);
            EXPECT_EQ(harness.messages(), QStringList{refused}) << "on Apply";
            EXPECT_EQ(StoredRate(), before);
            continue;
        }
        // The pre and post counts are set only after leaving the rate edit, because leaving it at
        // 10000 lowers the counts to the limit of 3. Setting them afterwards keeps Apply from
        // being refused for the counts.
        harness.Set({{kEditPre, QString("1")}, {kEditPost, QString("2")}});
        harness.Press(kButtonApply);
        EXPECT_TRUE(harness.messages().isEmpty()) << harness.messages().join(u'|').toStdString();
        EXPECT_EQ(StoredRate(), QString(c.rate).toUInt());
    }
}

} // namespace
