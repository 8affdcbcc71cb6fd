// Refused channels and sensors gathered into one box, and the frame gathering every refused
// channel of one Apply while writing the others, the keys then in the channel list.
#include "ChannelRefusals.h"
#include "CDevCfgDO.h"
#include "ChannelPageFixture.h"
#include "LanguagePack.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TypeIds.h"

#include <functional>

using namespace ChannelFixture;

namespace {

// Each case fills a ChannelRefusals, then ShowIfAny must return true exactly when a box is
// expected and show exactly the expected texts.
TEST(ChannelRefusalsTest, EveryRefusalIsALineOfOneBoxEndedByTheClosingText)
{
    // The closing text is loaded from the language string named by the class, so the expectations
    // follow the language.
    const QString closing = LoadLangString(ChannelRefusals::kStringRefused);
    struct Case {
        const char* name;
        std::function<void(ChannelRefusals&)> add;
        QStringList boxes;
        // Only the last case sets CommonTextFirst. The others use this default.
        ChannelRefusals::Order order = ChannelRefusals::Order::LinesFirst;
    };
    // With LinesFirst each line ends in "\n" and the closing text follows. With CommonTextFirst
    // the closing text comes first, then "\n" and the same lines. Adding nothing must show no box
    // at all.
    const Case cases[] = {
        {"nothing refused", [](ChannelRefusals&) {}, {}},
        {"two channels",
         [](ChannelRefusals& refused) {
             refused.AddChannel(1);
             refused.AddChannel(3);
         },
         {QStringLiteral("Ch-1\nCh-3\n") + closing}},
        {"a sensor range",
         [](ChannelRefusals& refused) { refused.AddSensors(2, 4); },
         {QStringLiteral("Sensor index from 2 to 4\n") + closing}},
        {"the common text first",
         [](ChannelRefusals& refused) {
             refused.AddChannel(1);
             refused.AddChannel(3);
         },
         {closing + QStringLiteral("\nCh-1\nCh-3\n")},
         ChannelRefusals::Order::CommonTextFirst},
    };
    for (const Case& c : cases) {
        // A new recorder per case keeps texts from piling up. The scoped install ends with each
        // pass of the loop.
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService installed(boxes);
        ChannelRefusals refused(c.order);
        c.add(refused);
        EXPECT_EQ(refused.ShowIfAny(nullptr), !c.boxes.isEmpty()) << c.name;
        EXPECT_EQ(boxes.texts(), c.boxes) << c.name;
    }
}

class ChannelFrameRefusalTest : public ChannelPageTest<CDevCfgDO> {
protected:
    // The base SetUp must build the project before the DO page is shown from it.
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        ShowPage(kDO, kChannels, kTagLines);
    }
    DOChannel Stored(int channel)
    {
        OutputModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetDOSetting(kDO.slot, record), 1);
        return record.Channels.at(size_t(channel));
    }
    // Every tag of the channel whose ChMode equals the key gets a Modbus slave use.
    void UseTagsOfKey(int channel, int key)
    {
        for (const TagDefinition& definition : Stored(channel).TagDefinitions)
            if (definition.ChMode == key)
                harness.model().AddTagServiceUse(definition.ResourceText, ServiceId::ModbusSlave, 0);
    }

    static constexpr int kChannels = 16;
    static constexpr int kTagLines = 4;
};

// A refused channel reloads the page's copy; the channels after it still take the editors.
TEST_F(ChannelFrameRefusalTest, EveryRefusedChannelOfAnApplyIsNamedInOneBox)
{
    // Key-0 tags of channels 1 and 3 are put in use. Moving channels 0 to 4 to mode 1 is then
    // expected to refuse exactly 1 and 3.
    UseTagsOfKey(1, 0);
    UseTagsOfKey(3, 0);
    SelectChannels({0, 1, 2, 3, 4});
    harness.Set({{DOPage::kComboMode, 1}});
    // Focus is put on Apply first, so the later check shows that the page itself moved focus to
    // the channel list.
    harness.page().control(DOPage::kButtonApply)->setFocus();
    harness.Press(DOPage::kButtonApply);
    EXPECT_EQ(harness.messages(), QStringList{QStringLiteral("Ch-1\nCh-3\n") + LoadLangString(760)});
    EXPECT_EQ(harness.page().window()->focusWidget(), harness.page().control(DOPage::kListChannels))
        << "the keys are in the list of the refused channels";
    // The channels around the refused ones still take mode 1, while the refused ones keep mode 0.
    for (int channel : {0, 2, 4})
        EXPECT_EQ(Stored(channel).Setting.Mode, 1) << channel;
    for (int channel : {1, 3})
        EXPECT_EQ(Stored(channel).Setting.Mode, 0) << channel;
}

} // namespace
