// The digital output page on the frame: duty ranges from the frequency, values stored as shown,
// the tags of a mode change, refused channels, and the checks on Apply.
#include "CDevCfgDO.h"
#include "ChannelPageFixture.h"
#include "LanguagePack.h"
#include "TextFormat.h"
#include "TypeIds.h"

#include "../../platform/UiDriving.h"

#include <QBrush>
#include <QComboBox>

using namespace ChannelFixture;
using namespace DOPage;

namespace {

constexpr int kChannels = 16;
constexpr int kTagLines = 4;
// The item number handed to AddTagServiceUse when a tag is marked as used by the Modbus slave
// service.
constexpr int kServiceItem = 0;

class DevCfgDOTest : public ChannelPageTest<CDevCfgDO> {
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        ShowPage(kDO, kChannels, kTagLines);
    }
    // The comma expression copies the record into storedRecord_ and returns a reference into it,
    // so each reference holds only until the next Stored call overwrites that member; the callers
    // copy a Setting before a second call.
    const DOChannel& Stored(int channel)
    {
        OutputModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetDOSetting(kDO.slot, record), 1);
        return storedRecord_ = record, storedRecord_.Channels.at(size_t(channel));
    }
    // Collects the tag names of the definitions whose ChMode equals key, in stored order; an
    // address the model has no name for gives an empty entry, as the key-0 check after a mode
    // change expects.
    QStringList TagsOfKey(int channel, int key)
    {
        QStringList names;
        for (const TagDefinition& definition : Stored(channel).TagDefinitions)
            if (definition.ChMode == key)
                names << harness.model().GetTagNameByAddress(definition.ResourceText);
        return names;
    }
    // The names the page gives the tags it makes: slot 2, the "DO" alias, the channel.
    static QStringList NewTagNames(int channel, int key)
    {
        const QStringList definitions =
            key == 0 ? QStringList{"Value"} : QStringList{"PulseStart", "PulseStatus", "PulseCount"};
        QStringList names;
        for (const QString& definition : definitions)
            names << QStringLiteral("S2_DO%1_%2").arg(channel).arg(definition);
        return names;
    }
    // Marks every definition of the key as used by a service; the refused-channel tests rely on
    // this to keep a channel's mode.
    void UseTag(int channel, int key)
    {
        for (const TagDefinition& definition : Stored(channel).TagDefinitions)
            if (definition.ChMode == key)
                harness.model().AddTagServiceUse(definition.ResourceText, ServiceId::ModbusSlave, kServiceItem);
    }

    OutputModuleSlotRecord storedRecord_;
};

TEST(DevCfgDOTemplate, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

TEST_F(DevCfgDOTest, TheDutyRangeFollowsTheFrequencyWithinTheMaximum)
{
    struct Case {
        const char* frequency;
        double minimum;
        double maximum;
        const char* label;
    };
    // In each case the maximum is 100 minus the minimum: 250 Hz gives 12.5 and 87.5, 1 Hz gives
    // 0.1 and 99.9, and 1000 Hz narrows the range to the single value 50.0.
    const Case cases[] = {
        {"1000", 50.0, 50.0, "%(50.0-50.0)"},
        {"1", 0.1, 99.9, "%(0.1-99.9)"},
        {"250", 12.5, 87.5, "%(12.5-87.5)"},
    };
    EXPECT_EQ(Text(kLabelFrequencyRange), "Hz(0.10-1000.00)");
    harness.Set({{kComboMode, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        harness.Set({{kEditFrequency, QString(c.frequency)}});
        // The duty range is read only after the frequency edit has been left.
        LeaveEdit(harness.page(), kEditFrequency);
        EXPECT_DOUBLE_EQ(harness.page().Pulse().DutyRange().minimum, c.minimum);
        EXPECT_DOUBLE_EQ(harness.page().Pulse().DutyRange().maximum, c.maximum);
        EXPECT_EQ(Text(kLabelDutyRange), c.label);
    }
    EXPECT_TRUE(harness.messages().isEmpty());
    EXPECT_EQ(Text(kEditDuty), "50.0") << "a duty outside the new range is reset";
}

TEST_F(DevCfgDOTest, OutOfRangeValuesAreRefusedOnLeavingTheEditAndOnApply)
{
    // 1001 is one past the 1000.00 top that the frequency label shows.
    harness.Set({{kComboMode, 1}, {kEditFrequency, QString("1001")}});
    LeaveEdit(harness.page(), kEditFrequency);
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(710, 0.1, 1000.0)});

    // Typed and applied without leaving the edit: checked again, nothing written.
    harness.Forget();
    // Copied here, because the next Stored call overwrites the record that the returned reference
    // points into.
    const OutputSettingBlock before = Stored(0).Setting;
    harness.Press(kButtonApply);
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(710, 0.1, 1000.0)});
    EXPECT_EQ(Stored(0).Setting, before);
    EXPECT_TRUE(harness.logLines().isEmpty());

    harness.Forget();
    harness.Set({{kEditFrequency, QString("1000")}, {kEditDuty, QString("20.0")}});
    harness.Press(kButtonApply);
    // At 1000 Hz the duty range is 50.0 to 50.0, so 20.0 is refused with a message that names both
    // ends.
    EXPECT_EQ(harness.messages(), QStringList{FormatLangString(864, 50.0, 50.0)});
    EXPECT_EQ(Stored(0).Setting, before);
}

TEST_F(DevCfgDOTest, ValuesAreStoredAsShown)
{
    SelectChannels({3});
    harness.Set({{kComboMode, 1}, {kEditFrequency, QString("2.345")}, {kEditDuty, QString("40.04")}});
    harness.Press(kButtonApply);
    // 2.345 is stored as 2.35 and 40.04 as 40.0, the two and one decimals of the frequency and
    // duty labels, and the edit and the list show the same rounded text.
    EXPECT_DOUBLE_EQ(Stored(3).Setting.Frequency, 2.35);
    EXPECT_DOUBLE_EQ(Stored(3).Setting.DutyCycle, 40.0);
    EXPECT_EQ(Text(kEditFrequency), "2.35");
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(3, 3), "2.35");
}

TEST_F(DevCfgDOTest, AModeChangeSwapsTheTagsOfTheKeys)
{
    SelectChannels({0});
    const QStringList removed = TagsOfKey(0, 0);
    const QStringList created = NewTagNames(0, 1);
    ASSERT_EQ(removed.size(), 1);
    ASSERT_EQ(created.size(), 3);
    harness.Set({{kComboMode, 1}});
    harness.Press(kButtonApply);

    QStringList expected;
    for (const QString& name : removed)
        expected << FormatLangString(681, name);
    for (const QString& name : created)
        expected << FormatLangString(732, name);
    expected << FormatLangString(618, QStringLiteral("Slot 2"), 1);
    // Expected order: a 681 line for each removed key-0 tag, a 732 line for each new key-1 tag,
    // then the channel line with 1 for channel 0.
    EXPECT_EQ(harness.logLines(), expected);
    EXPECT_EQ(TagsOfKey(0, 1), created);
    // The key-0 definition stays in the record, but its address no longer has a tag name.
    EXPECT_EQ(TagsOfKey(0, 0), QStringList{QString()});
    EXPECT_EQ(Stored(0).Setting.Mode, 1);

    // Between two pulse modes nothing changes in the tags; back to 0 swaps again.
    harness.Forget();
    harness.Set({{kComboMode, 0}});
    harness.Press(kButtonApply);
    // Going back to mode 0 removes the three pulse tags, creates one value tag, and writes one
    // channel line.
    EXPECT_EQ(harness.logLines().size(), 3 + 1 + 1);
    EXPECT_EQ(TagsOfKey(0, 0).first(), NewTagNames(0, 0).first());
}

TEST_F(DevCfgDOTest, AChannelWhoseOldTagsAServiceUsesIsRefusedAndTheOthersWritten)
{
    // With channel 1's key-0 tag in use, that channel keeps mode 0 and is named in the message,
    // while channels 0 and 2 get their channel lines with 1 and 3.
    UseTag(1, 0);
    SelectChannels({0, 1, 2});
    harness.Set({{kComboMode, 1}});
    harness.Press(kButtonApply);
    EXPECT_EQ(Stored(0).Setting.Mode, 1);
    EXPECT_EQ(Stored(1).Setting.Mode, 0);
    EXPECT_EQ(Stored(2).Setting.Mode, 1);
    EXPECT_EQ(harness.messages(), QStringList{QStringLiteral("Ch-1\n") + LoadLangString(760)});
    const QStringList lines = harness.logLines();
    EXPECT_EQ(lines.filter(FormatLangString(618, QStringLiteral("Slot 2"), 1)).size(), 1);
    EXPECT_EQ(lines.filter(FormatLangString(618, QStringLiteral("Slot 2"), 3)).size(), 1);
    EXPECT_TRUE(lines.filter(FormatLangString(618, QStringLiteral("Slot 2"), 2)).isEmpty());
    EXPECT_FALSE(TagsOfKey(1, 0).first().isEmpty()) << "the used tag stays";
}

// The refused channel's warning does not make the written ones an edit still to apply.
TEST_F(DevCfgDOTest, AnApplyThatWritesSomeChannelsAndWarnsOfOneLeavesNothingToApply)
{
    UseTag(1, 0);
    SelectChannels({0, 1, 2});
    auto* mode = harness.page().item<QComboBox>(kComboMode);
    mode->setFocus();
    // The mode changes by a Down key on the focused combo, and the page counts that as an
    // unapplied edit before the click on Apply.
    UiDriving::KeyClick(mode, Qt::Key_Down);
    ASSERT_TRUE(harness.page().HasUnappliedEdits());
    UiDriving::MouseClick(harness.page().control(kButtonApply));
    ASSERT_EQ(harness.messages().size(), 1) << "the refused channel is named";
    EXPECT_EQ(Stored(0).Setting.Mode, 1);
    EXPECT_FALSE(harness.page().HasUnappliedEdits());
}

TEST_F(DevCfgDOTest, SeveralChannelsTakeTheSameValuesWithALineEach)
{
    SelectChannels({4, 5, 6});
    harness.Set({{kComboStatus, 1}});
    harness.Press(kButtonApply);
    for (int channel : {4, 5, 6})
        EXPECT_EQ(Stored(channel).Setting.Status, 1);
    // One channel line for each selected channel, numbered 5, 6 and 7 for channels 4 to 6, in that
    // order.
    EXPECT_EQ(harness.logLines(), QStringList({FormatLangString(618, QStringLiteral("Slot 2"), 5),
                                               FormatLangString(618, QStringLiteral("Slot 2"), 6),
                                               FormatLangString(618, QStringLiteral("Slot 2"), 7)}));
}

TEST_F(DevCfgDOTest, ApplyWithoutASelectedChannelChangesNothing)
{
    SelectChannels({});
    harness.Press(kButtonApply);
    // With no channel selected, Apply gives only string 613 and writes no log line.
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(613)});
    EXPECT_TRUE(harness.logLines().isEmpty());
}

TEST_F(DevCfgDOTest, TheTagListShowsTheChannelsTagsWithOtherModesGrey)
{
    SelectChannels({2});
    const CListCtrlEx* tags = harness.page().TagList();
    // The list is padded to kMinimumTagRows, so the rows past the channel's tags hold empty names.
    ASSERT_EQ(tags->GetItemCount(), CChannelPageBase::kMinimumTagRows);
    EXPECT_EQ(tags->GetItemText(0, 0), TagsOfKey(2, 0).first());
    EXPECT_EQ(tags->GetItemText(1, 0), NewTagNames(2, 1).first());
    EXPECT_EQ(tags->GetItemText(1, 1), "2");
    EXPECT_TRUE(tags->GetItemText(5, 0).isEmpty());
    const auto textColour = [&](int row) {
        return tags->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    EXPECT_NE(textColour(0), CChannelPageBase::kOtherModeTagColour);
    EXPECT_EQ(textColour(1), CChannelPageBase::kOtherModeTagColour);
    // Changing the combo without pressing Apply is enough to swap which rows are grey, and in mode
    // 1 the status combo is disabled and the frequency edit enabled.
    harness.Set({{kComboMode, 1}});
    EXPECT_EQ(textColour(0), CChannelPageBase::kOtherModeTagColour);
    EXPECT_NE(textColour(1), CChannelPageBase::kOtherModeTagColour);
    EXPECT_FALSE(Enabled(kComboStatus));
    EXPECT_TRUE(Enabled(kEditFrequency));
    harness.Screenshot(QStringLiteral("channel-do-page"));
}

} // namespace
