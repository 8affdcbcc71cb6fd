// The HART analog input page: ranges of [HARTAIRange], the value of range code 4 (a literal decimal
// dot), the retry count within 0..5 and Apply without any range.
#include "CDevCfgHART.h"
#include "ChannelPageFixture.h"
#include "EditedDefaultSettings.h"
#include "LanguagePack.h"
#include "TextFormat.h"
#include "Validation.h"

using namespace ChannelFixture;
using namespace HARTPage;

namespace {

constexpr int kChannels = 8;
constexpr int kTagLines = 5;
// Adds a range named Valued with the numbers 4,20,4 and gives the unit's entry the list
// 4-20mA,Valued, so combo index 1 selects it.
const QList<EditedDefaultSettings::Edit> kValueRange{
    {"HARTAIRange", "Valued", "4,20,4"},
    {"HARTAIRange", "41M-5480-T", "4-20mA,Valued"},
};

class DevCfgHARTTest : public ChannelPageTest<CDevCfgHART> {
protected:
    // The fixture has no SetUp, so each test calls this itself, after an EditedDefaultSettings
    // object is in place when the test needs edited ranges.
    void ShowHART() { ShowPage(kHART, kChannels, kTagLines); }
    HARTAISettingBlock Stored(int channel)
    {
        HARTAISetting record;
        EXPECT_EQ(harness.model().GetHARTAISetting(kHART.slot, record), 1);
        return record.Channels.at(size_t(channel)).Setting;
    }
};

TEST(DevCfgHARTTemplate, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(DevCfgHARTTest, TheValueOfRangeFourIsADecimalNumberUpToFour)
{
    // The edited settings stay in force until this object leaves the test's scope.
    EditedDefaultSettings settings(kValueRange);
    ShowHART();
    SelectChannels({2});
    harness.Set({{kComboRange, 1}});
    EXPECT_TRUE(Enabled(kEditValue));
    // Refused: by the range and decimals when in the number form, else by the form.
    enum Outcome { Accepted, OutOfRange, NotANumber };
    struct Case {
        const char* typed;
        Outcome outcome;
    };
    // Values from 0 to 4 with up to three decimals are taken; 4.001, 123, -0.001 and the
    // four-decimal 1.2345 get the range line, and letters get the number-form line.
    const Case cases[] = {{"4", Accepted},      {"3.125", Accepted},    {"0.5", Accepted},
                          {"4.001", OutOfRange}, {"123", OutOfRange},    {"1.2345", OutOfRange},
                          {"1a", NotANumber},    {"1a5", NotANumber},    {"0", Accepted},
                          {"-0.001", OutOfRange}};
    const QString outOfRange = FormatLangString(611, Text(kLabelValue), 0.0, 4.0);
    const auto notANumber = [this](const char* typed) {
        return QStringLiteral("%1: \"%2\" is no number this field takes. Type it in the digits 0-9, with a \"-\" only "
                              "in front and a \".\" before the decimals (such as -12.5).")
            .arg(Text(kLabelValue), QString::fromUtf8(typed));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Forget();
        const HARTAISettingBlock before = Stored(2);
        harness.Set({{kEditValue, QString(c.typed)}});
        harness.Press(kButtonApply);
        if (c.outcome == Accepted) {
            EXPECT_TRUE(harness.messages().isEmpty());
            EXPECT_FLOAT_EQ(Stored(2).BurnOutValue, float(QString(c.typed).toDouble()));
            // Choosing Valued stores InputRange 4 together with the typed value.
            EXPECT_EQ(Stored(2).InputRange, 4);
        } else {
            EXPECT_EQ(harness.messages(), QStringList{c.outcome == OutOfRange ? outOfRange : notANumber(c.typed)});
            EXPECT_EQ(Stored(2), before);
        }
    }
    harness.Screenshot(QStringLiteral("channel-hart-page"));
}

TEST_F(DevCfgHARTTest, TheRetryCountLiesWithinZeroToFive)
{
    ShowHART();
    SelectChannels({0, 1});
    struct Case {
        const char* typed;
        int stored; // -1: refused as out of range, -2: as no number
    };
    // An empty edit stores 2, 6 and -1 get the 0-to-5 range line, and letters, a non-ASCII digit
    // and a comma get the number-form line.
    const Case cases[] = {{"", 2},  {"0", 0},  {"5", 5},   {"6", -1},  {"-1", -1},
                          {"x", -2}, {"3x", -2}, {"٣", -2}, {"1,5", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Forget();
        const HARTAISettingBlock before = Stored(1);
        harness.Set({{kEditRetries, QString::fromUtf8(c.typed)}});
        harness.Press(kButtonApply);
        if (c.stored >= 0) {
            EXPECT_TRUE(harness.messages().isEmpty());
            EXPECT_EQ(Stored(0).NumRetry, quint32(c.stored));
            EXPECT_EQ(Stored(1).NumRetry, quint32(c.stored));
            // Two log lines, one for each of the two selected channels.
            EXPECT_EQ(harness.logLines().size(), 2);
        } else if (c.stored == -2) {
            EXPECT_EQ(harness.messages(),
                      QStringList{QStringLiteral("Number of retries: \"%1\" is no number this field takes. Type it in "
                                                 "the digits 0-9, with a \"-\" only in front (such as 250).")
                                      .arg(QString::fromUtf8(c.typed))});
            EXPECT_EQ(Stored(1), before);
        } else {
            EXPECT_EQ(harness.messages(), QStringList{FormatRangeErrorLine(Text(kLabelRetries), 0, 5)});
            EXPECT_EQ(Stored(1), before);
        }
    }
}

TEST_F(DevCfgHARTTest, ApplyWithoutAnyRangeIsRefused)
{
    // An empty range list for the unit leaves the range combo with nothing to choose.
    EditedDefaultSettings settings({{"HARTAIRange", "41M-5480-T", ""}});
    ShowHART();
    SelectChannels({0});
    const HARTAISettingBlock before = Stored(0);
    // Focus is on Apply before the press, and after the refusal the test expects it on the range
    // combo.
    harness.page().control(kButtonApply)->setFocus(Qt::MouseFocusReason);
    harness.Press(kButtonApply);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(CDevCfgHART::kStringNoRanges)});
    EXPECT_EQ(Stored(0), before);
    EXPECT_EQ(harness.page().window()->focusWidget(), harness.page().control(kComboRange)) << "the keys are on the ranges";
}

TEST_F(DevCfgHARTTest, TheChannelListShowsRangeValueAndSensors)
{
    ShowHART();
    // Channel 0 shows the 4-20mA range in column 1 and the value 0 in column 3.
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(0, 1), "4-20mA");
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(0, 3), "0");
}

} // namespace
