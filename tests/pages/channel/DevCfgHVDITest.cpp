// The high-voltage digital input page: the first-on time checked against the DefaultSettings.ini
// limits (or the built-in ones) in 0.5 ms steps, written into every selected channel.
#include "CDevCfgHVDI.h"
#include "ChannelPageFixture.h"
#include "EditedDefaultSettings.h"
#include "LanguagePack.h"
#include "TextFormat.h"

#include <QBrush>

using namespace ChannelFixture;
using namespace HVDIPage;

namespace {

// Drives the high-voltage digital input page through the shared channel-page fixture. Each test
// shows the page for the kHVDI slot with 16 channels and two tag lines, sets its controls, presses
// Apply, and then checks the message boxes, log lines, list rows and the DI record that Stored
// reads back from the model. Settings edits are made before ShowPage, so the limits the page
// reports come from them. Harness Forget between cases keeps each case's messages and log lines
// apart.
constexpr int kChannels = 16;
constexpr int kTagLines = 2;
// The node name that the expected log lines carry for this slot.
const QString kNode = QStringLiteral("Slot 9");

class DevCfgHVDITest : public ChannelPageTest<CDevCfgHVDI> {
protected:
    // Reads the slot's record fresh on each call, so a refused Apply shows up as a block equal to
    // one taken before it.
    DISettingBlock Stored(int channel)
    {
        ModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetDISetting(kHVDI.slot, record), 1);
        return record.Channels.at(size_t(channel)).Setting;
    }
    // The first argument of both refusal formats, so expected messages are built from the page's
    // own label text.
    QString Label() { return Text(kLabelFirstOnTime); }
};

TEST(DevCfgHVDITemplate, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(DevCfgHVDITest, TheFirstOnTimeIsCheckedAgainstTheBuiltInLimitsWhenTheKeyIsMissing)
{
    // An empty value for the key makes the page fall back to its built-in triple; the second and
    // third values are the range ends that the label shows.
    EditedDefaultSettings settings({{"DI", "HV-FirstOnTime", ""}});
    ShowPage(kHVDI, kChannels, kTagLines);
    EXPECT_EQ(harness.page().Limits(), (ChannelRules::RealTriple{15.0, 1.0, 15.0}));
    EXPECT_EQ(Text(kLabelRange), "ms.  (Range: 1.0~15.0ms, increased by 0.5ms)");

    struct Case {
        const char* typed;
        const QString* format; // null: accepted
    };
    // 15.5 and 0.5 lie on the 0.5 ms grid but outside 1.0–15.0, so they are out of range. 1.25 and
    // 2.05 lie inside but off the grid, so they are invalid. Because the refused cases come first,
    // channel 2 is still disabled while they run, and 15.0 is the value left at the end.
    const Case cases[] = {
        {"15.5", &CDevCfgHVDI::kOutOfRangeFormat},
        {"0.5", &CDevCfgHVDI::kOutOfRangeFormat},
        {"1.25", &CDevCfgHVDI::kInvalidFormat},
        {"2.05", &CDevCfgHVDI::kInvalidFormat},
        {"1.0", nullptr},
        {"15.0", nullptr},
    };
    // Zero-based channels 1–3 appear as 2, 3 and 4 in the log lines.
    SelectChannels({1, 2, 3});
    harness.Set({{kCheckFirstOn, true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Forget();
        harness.Set({{kEditFirstOnTime, QString(c.typed)}});
        harness.Press(kButtonApply);
        if (c.format) {
            // Both formats name the range ends 1.0 and 15.0, whichever rule refused the value.
            EXPECT_EQ(harness.messages(), QStringList{FormatText(*c.format, {Label(), 1.0, 15.0})});
            EXPECT_TRUE(harness.logLines().isEmpty());
            EXPECT_EQ(Stored(2).FirstOnEnable, 0);
        } else {
            EXPECT_TRUE(harness.messages().isEmpty());
            // One log line for each selected channel, in selection order.
            EXPECT_EQ(harness.logLines(), QStringList({FormatLangString(618, kNode, 2), FormatLangString(618, kNode, 3),
                                                       FormatLangString(618, kNode, 4)}));
        }
    }
    // Only the last accepted value, 15.0, remains, written into all three selected channels.
    for (int channel : {1, 2, 3}) {
        EXPECT_EQ(Stored(channel).FirstOnEnable, 1);
        EXPECT_FLOAT_EQ(Stored(channel).FirstOnTime, 15.0f);
        // Column 2 shows the enable state and column 3 the time with one decimal.
        EXPECT_EQ(harness.page().ChannelList()->GetItemText(channel, 2), "Enable");
        EXPECT_EQ(harness.page().ChannelList()->GetItemText(channel, 3), "15.0");
    }
    EXPECT_EQ(Stored(0).FirstOnEnable, 0) << "an unselected channel keeps its state";
}

TEST_F(DevCfgHVDITest, TheInvalidMessageNamesTheLimitsOfTheSettings)
{
    // The key's triple gives the range 2.0–20.0, so the refusals must name these ends and not the
    // built-in 1.0–15.0.
    EditedDefaultSettings settings({{"DI", "HV-FirstOnTime", "10.0,2.0,20.0"}});
    ShowPage(kHVDI, kChannels, kTagLines);
    SelectChannels({0});
    harness.Set({{kCheckFirstOn, true}});
    // The ends of the settings' range and one 0.5 ms step past each.
    struct Case {
        const char* typed;
        const QString* format; // null: accepted
    };
    const Case cases[] = {
        {"3.3", &CDevCfgHVDI::kInvalidFormat},
        {"19.5", nullptr},
        {"2.0", nullptr},
        {"20.0", nullptr},
        {"1.5", &CDevCfgHVDI::kOutOfRangeFormat},
        {"20.5", &CDevCfgHVDI::kOutOfRangeFormat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        harness.Forget();
        // The whole block is compared, so a refusal may change no field at all.
        const DISettingBlock before = Stored(0);
        harness.Set({{kEditFirstOnTime, QString(c.typed)}});
        harness.Press(kButtonApply);
        if (c.format) {
            EXPECT_EQ(harness.messages(), QStringList{FormatText(*c.format, {Label(), 2.0, 20.0})});
            EXPECT_EQ(Stored(0), before);
            continue;
        }
        EXPECT_TRUE(harness.messages().isEmpty());
        EXPECT_FLOAT_EQ(Stored(0).FirstOnTime, QString(c.typed).toFloat());
    }
}

TEST_F(DevCfgHVDITest, TheCheckBoxEnablesTheTimeAndTheTagListShowsThePowerGroup)
{
    ShowPage(kHVDI, kChannels, kTagLines);
    SelectChannels({9});
    harness.Set({{kCheckFirstOn, false}});
    EXPECT_FALSE(Enabled(kEditFirstOnTime));
    harness.Set({{kCheckFirstOn, true}});
    EXPECT_TRUE(Enabled(kEditFirstOnTime));

    // Channel 9: its Value (normal), its Counter (grey), ExtPower0 (channels 0-7, grey), ExtPower1 (normal).
    const CListCtrlEx* tags = harness.page().TagList();
    ASSERT_GE(tags->GetItemCount(), 4);
    // A row counts as grey when the foreground brush of its first column has the colour the page
    // uses for tags of the other mode.
    const auto grey = [&](int row) {
        return tags->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color() ==
               CChannelPageBase::kOtherModeTagColour;
    };
    EXPECT_FALSE(grey(0));
    EXPECT_TRUE(grey(1));
    EXPECT_TRUE(grey(2));
    EXPECT_FALSE(grey(3));
    EXPECT_EQ(tags->GetItemText(3, 2), "ExtPower");
    harness.Screenshot(QStringLiteral("channel-hvdi-page"));
}

TEST_F(DevCfgHVDITest, ApplyChangesNoTags)
{
    ShowPage(kHVDI, kChannels, kTagLines);
    // Tag count taken after the page is shown, so only Apply could change it.
    const auto tagCount = harness.model().Tags.size();
    SelectChannels({0, 1});
    harness.Set({{kCheckFirstOn, true}, {kEditFirstOnTime, QString("5.5")}});
    harness.Press(kButtonApply);
    EXPECT_EQ(harness.model().Tags.size(), tagCount);
    // Two selected channels give two log lines, and no tag lines are added.
    EXPECT_EQ(harness.logLines().size(), 2);
}

} // namespace
