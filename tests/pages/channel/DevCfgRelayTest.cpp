// The relay output page: the pulse editors of the digital output page over the relay record, the
// module model's frequency range, the relay tags of a mode change and refused channels.
#include "CDevCfgRelay.h"
#include "ChannelPageFixture.h"
#include "DigitalOutputEditors.h"
#include "EditedDefaultSettings.h"
#include "LanguagePack.h"
#include "TextFormat.h"
#include "TypeIds.h"

using namespace ChannelFixture;
using namespace DOPage;

namespace {

// Exercises the relay output page for slot 10 with eight channels and three tag lines. It covers
// the frequency and duty editors shared with the digital output page, the frequency range taken
// from the settings file, the relay tag that a mode change deletes and recreates, and channels
// whose relay tag is in use. Stored and RelayTagAddress read the relay record from the model, and
// GetTagNameByAddress returning an empty name is how the tests see that no tag is at an address.
constexpr int kChannels = 8;
constexpr int kTagLines = 3;
// The ChMode value that marks a channel's relay-mode tag definition.
constexpr int kRelayKey = 0;
const QString kNode = QStringLiteral("Slot 10");
// The relay's frequency and duty cycle share one out-of-range message.
constexpr unsigned kStringRange = PulseOutputEditors::kStringFrequencyRange;

class DevCfgRelayTest : public ChannelPageTest<CDevCfgRelay> {
protected:
    void ShowRelay() { ShowPage(kRelay, kChannels, kTagLines); }
    OutputSettingBlock Stored(int channel)
    {
        OutputModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetRelaySetting(kRelay.slot, record), 1);
        return record.Channels.at(size_t(channel)).Setting;
    }
    // The address of the channel's relay-mode (key 0) tag.
    QString RelayTagAddress(int channel)
    {
        OutputModuleSlotRecord record;
        harness.model().GetRelaySetting(kRelay.slot, record);
        // The first definition with that mode wins; an empty string comes back when the channel
        // has none.
        for (const TagDefinition& definition : record.Channels.at(size_t(channel)).TagDefinitions)
            if (definition.ChMode == kRelayKey)
                return definition.ResourceText;
        return {};
    }
    // The name the page gives the relay tag it makes: slot 10, the "RL" alias, the channel.
    static QString NewRelayTagName(int channel) { return QStringLiteral("S10_RL%1_Value").arg(channel); }
};

TEST_F(DevCfgRelayTest, TheDutyRangeFollowsTheFrequencyAndOutOfRangeValuesAreNeverStored)
{
    ShowRelay();
    // With no settings edit, the frequency range is the built-in 0.10–1000.00, shown with two
    // decimals.
    EXPECT_EQ(Text(kLabelFrequencyRange), "Hz(0.10-1000.00)");
    harness.Set({{kComboMode, 1}, {kEditFrequency, QString("1")}});
    // LeaveEdit sets off the recalculation of the duty range; setting the text alone is not relied
    // on to do it.
    LeaveEdit(harness.page(), kEditFrequency);
    EXPECT_EQ(Text(kLabelDutyRange), "%(0.1-99.9)");
    harness.Set({{kEditDuty, QString("20.0")}, {kEditFrequency, QString("1000")}});
    LeaveEdit(harness.page(), kEditFrequency);
    // At 1000 Hz both duty limits reach 50.0, since the shortest pulse is half a period at that
    // frequency: 0.5 ms of a 1 ms period.
    EXPECT_EQ(Text(kLabelDutyRange), "%(50.0-50.0)");
    EXPECT_EQ(Text(kEditDuty), "50.0") << "a duty outside the new range is reset";
    EXPECT_TRUE(harness.messages().isEmpty());

    // Typed without leaving the edits, then applied: checked again, nothing stored.
    const OutputSettingBlock before = Stored(0);
    harness.Set({{kEditDuty, QString("20.0")}});
    harness.Press(kButtonApply);
    // The duty of 20.0 typed after the last LeaveEdit is checked again on Apply against the
    // 50.0–50.0 range.
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(kStringRange, 50.0, 50.0)});
    harness.Forget();
    harness.Set({{kEditFrequency, QString("1000.5")}, {kEditDuty, QString("50.0")}});
    harness.Press(kButtonApply);
    // 1000.5 is past the frequency's upper end, so the refusal names the frequency range
    // 0.1–1000.0 and not the duty limits.
    EXPECT_EQ(harness.messages(),
              QStringList{FormatLangString(PulseOutputEditors::kStringFrequencyRange, 0.1, 1000.0)});
    EXPECT_EQ(Stored(0), before);
    EXPECT_TRUE(harness.logLines().isEmpty());

    harness.Forget();
    // Duty 50.0 is still in its edit, so only the frequency changes for this Apply.
    harness.Set({{kEditFrequency, QString("1000")}});
    harness.Press(kButtonApply);
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_DOUBLE_EQ(Stored(0).Frequency, 1000.0);
    EXPECT_DOUBLE_EQ(Stored(0).DutyCycle, 50.0);
    harness.Screenshot(QStringLiteral("channel-relay-page"));
}

// The shortest pulse is half a period of the maximum frequency, not cut to tenths.
TEST_F(DevCfgRelayTest, TheDutyLimitsAreHalfAPeriodOfTheMaximumFrequency)
{
    struct Case {
        const char* frequency;
        const char* duty;
        double minimum; // the limits in the refusal
        double maximum;
        bool stored;
    };
    // The minimum duty is frequency / 20 percent, at least 0.1. At 3 Hz it is 0.15 and the maximum
    // 100 − 0.15 = 99.85, so 99.9 and 0.1 are refused while 99.8 and 0.2 are stored. At 1 Hz, 0.05
    // is raised to 0.1.
    const Case cases[] = {
        {"3", "99.9", 0.15, 99.85, false},
        {"3", "0.1", 0.15, 99.85, false},
        {"3", "99.8", 0.15, 99.85, true},
        {"3", "0.2", 0.15, 99.85, true},
        {"1", "99.9", 0.1, 99.9, true},
        {"1", "0.1", 0.1, 99.9, true},
        {"1000", "50.1", 50.0, 50.0, false},
        // The frequency's own ends and one step past each: its refusal names the frequency range.
        {"0.10", "50.0", 0.1, 1000.0, true},
        {"1000.00", "50.0", 0.1, 1000.0, true},
        {"0.09", "50.0", 0.1, 1000.0, false},
        {"1000.01", "50.0", 0.1, 1000.0, false},
    };
    ShowRelay();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " Hz, " + c.duty + " %");
        SelectChannels({0});
        const OutputSettingBlock before = Stored(0);
        harness.Forget();
        // Mode, frequency and duty are set together with no LeaveEdit, so every check here runs on
        // Apply.
        harness.Set({{kComboMode, 1}, {kEditFrequency, QString(c.frequency)}, {kEditDuty, QString(c.duty)}});
        harness.Press(kButtonApply);
        if (c.stored) {
            EXPECT_TRUE(harness.messages().isEmpty());
            EXPECT_DOUBLE_EQ(Stored(0).DutyCycle, QString(c.duty).toDouble());
            EXPECT_DOUBLE_EQ(Stored(0).Frequency, QString(c.frequency).toDouble());
        } else {
            EXPECT_EQ(harness.messages(), QStringList{FormatLangString(kStringRange, c.minimum, c.maximum)});
            // A refusal leaves the stored block exactly as it was before the case.
            EXPECT_EQ(Stored(0), before);
        }
    }
}

TEST_F(DevCfgRelayTest, TheModuleModelsFrequencyKeyIsPreferred)
{
    struct Case {
        const char* name;
        QList<EditedDefaultSettings::Edit> edits;
        const char* range;
    };
    // The key with the hex prefix beats the plain key. An empty plain key falls back to the
    // built-in 0.10–1000.00.
    const Case cases[] = {
        {"model key", {{"Relay", "0x80412308Frequency", "2.0,0.5,500.0"}}, "Hz(0.50-500.00)"},
        {"plain key", {{"Relay", "Frequency", "2.0,0.2,200.0"}}, "Hz(0.20-200.00)"},
        {"no key", {{"Relay", "Frequency", ""}}, "Hz(0.10-1000.00)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedDefaultSettings settings(c.edits);
        // A fresh harness for each case builds the page while that case's settings edit is in
        // place.
        PageHarness<CDevCfgRelay> page;
        ASSERT_TRUE(BuildEveryModuleProject(page.model()));
        page.Show(NodeOf(kRelay, kChannels, kTagLines));
        EXPECT_EQ(page.page().itemText(kLabelFrequencyRange), c.range);
    }
}

TEST_F(DevCfgRelayTest, AModeChangeRebuildsTheRelayTags)
{
    ShowRelay();
    // The address is taken before the change and reused later, since the tag there is deleted and
    // then made again.
    const QString address = RelayTagAddress(2);
    const QString before = harness.model().GetTagNameByAddress(address);
    ASSERT_FALSE(before.isEmpty());
    SelectChannels({2});
    harness.Set({{kComboMode, 1}});
    harness.Press(kButtonApply);
    // The first line names the deleted tag; the second is the channel line, which numbers channel
    // 2 as 3.
    EXPECT_EQ(harness.logLines(), QStringList({FormatLangString(681, before), FormatLangString(618, kNode, 3)}));
    EXPECT_TRUE(harness.model().GetTagNameByAddress(address).isEmpty());
    EXPECT_EQ(Stored(2).Mode, 1);

    harness.Forget();
    // Going back to mode 0 makes a new relay tag, named by the page's scheme, at the old address.
    harness.Set({{kComboMode, 0}, {kComboStatus, 1}});
    harness.Press(kButtonApply);
    EXPECT_EQ(harness.logLines(),
              QStringList({FormatLangString(732, NewRelayTagName(2)), FormatLangString(618, kNode, 3)}));
    EXPECT_EQ(harness.model().GetTagNameByAddress(address), NewRelayTagName(2));
    EXPECT_EQ(Stored(2).Status, 1);
    // The status column shows the language text for the on status.
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(2, 2), LoadLangString(DigitalOutputEditors::kStringStatusOn));
}

TEST_F(DevCfgRelayTest, AChannelWhoseRelayTagIsUsedKeepsItsMode)
{
    ShowRelay();
    // Recording a Modbus slave use of channel 1's relay tag makes the page refuse to change that
    // channel's mode.
    harness.model().AddTagServiceUse(RelayTagAddress(1), ServiceId::ModbusSlave, 0);
    SelectChannels({0, 1});
    harness.Set({{kComboMode, 1}});
    harness.Press(kButtonApply);
    // Channel 0 in the same selection is still changed; only the channel whose tag is used is
    // kept.
    EXPECT_EQ(Stored(0).Mode, 1);
    EXPECT_EQ(Stored(1).Mode, 0);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(760) + QStringLiteral("\nCh-1\n")})
        << "the common text comes first on this page";
    EXPECT_FALSE(harness.model().GetTagNameByAddress(RelayTagAddress(1)).isEmpty());
    // No log line for zero-based channel 1, which the log numbers as 2.
    EXPECT_TRUE(harness.logLines().filter(FormatLangString(618, kNode, 2)).isEmpty());
}

} // namespace
