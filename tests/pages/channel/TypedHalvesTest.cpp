// Every channel field that rounds what is typed (the RTD and thermocouple offsets to one decimal,
// the pulse duty cycle to one and the pulse frequency to two) rounds a typed half away from zero
// on the digits typed: "-2.35" is -2.4 on the page, in the model and in the saved file, though
// the nearest float of it lies below the half. A value rounded so is said at the field; trailing
// zeros dropped are no other value and go without a word.
#include "CDevCfgDO.h"
#include "CDevCfgRTD.h"
#include "CDevCfgTC.h"
#include "ChannelPageFixture.h"
#include "InputNotice.h"

#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <span>
#include <utility>

using namespace ChannelFixture;

namespace {

// A value typed, what the page shows and the file holds after Apply, and whether the field says
// it rounded the value.
struct TypedHalf {
    const char* typed;
    const char* shown;
    const char* saved;
    bool told = true;
};

// One decimal, on both sides of zero (the offsets' range is -10.0 to 10.0).
constexpr TypedHalf kOffsetHalves[] = {
    {"-2.35", "-2.4", "-2.4"}, {"2.35", "2.4", "2.4"}, {"-0.75", "-0.8", "-0.8"},        {"0.05", "0.1", "0.1"},
    {"-0.05", "-0.1", "-0.1"}, {"2.25", "2.3", "2.3"}, {"1.15", "1.2", "1.2"},           {"-1.15", "-1.2", "-1.2"},
    {"9.95", "10.0", "10"},    {"-0.04", "0.0", "0"},  {"-1.20", "-1.2", "-1.2", false}, {"10", "10.0", "10", false},
};
// One decimal within the duty range of 1 Hz (0.1 to 99.9).
constexpr TypedHalf kDutyHalves[] = {
    {"2.35", "2.4", "2.4"},    {"2.25", "2.3", "2.3"},    {"1.15", "1.2", "1.2"},           {"0.15", "0.2", "0.2"},
    {"12.35", "12.4", "12.4"}, {"99.85", "99.9", "99.9"}, {"12.40", "12.4", "12.4", false},
};
// Two decimals within the frequency range.
constexpr TypedHalf kFrequencyHalves[] = {
    {"1.005", "1.01", "1.01"},    {"2.675", "2.68", "2.68"},      {"1.115", "1.12", "1.12"},
    {"10.005", "10.01", "10.01"}, {"2.5", "2.50", "2.50", false},
};

// The text of the value as the saved project holds it: the element of the field in the channel's
// set of the group.
QString savedValue(const QString& path, const QString& group, int channel, const QString& field)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<no file>");
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpression pattern(
        QStringLiteral("<%1>.*?<Set_%2>.*?<%3 Result=\"([^\"]*)\"").arg(group).arg(channel).arg(field),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<no %1>").arg(field);
}

// Types the text into the edit as a user does: a click into it, Ctrl+A, the keys.
void typeInto(DialogControls& page, int editId, const QString& text)
{
    QWidget* edit = page.control(editId);
    ASSERT_TRUE(edit->isEnabled()) << editId;
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(edit->hasFocus()) << editId;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Each half typed into the field of the selected channel, Apply clicked: the page shows the rounded
// value, and the saved file holds it.
template <class Page>
void expectHalvesRounded(PageHarness<Page>& harness, int editId, int applyId, std::span<const TypedHalf> halves,
                         const QString& group, int channel, const QString& field)
{
    harness.page().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(harness.page().window()));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("halves.pelx"));
    for (const TypedHalf& half : halves) {
        SCOPED_TRACE(half.typed);
        QWidget* edit = harness.page().control(editId);
        if (InputNotice* earlier = InputNotice::Of(*edit))
            earlier->hide();
        typeInto(harness.page(), editId, QString::fromLatin1(half.typed));
        QTest::mouseClick(harness.page().control(applyId), Qt::LeftButton);
        EXPECT_EQ(harness.messages(), QStringList{});
        EXPECT_EQ(harness.page().itemText(editId), QString::fromLatin1(half.shown));
        const InputNotice* notice = InputNotice::Of(*edit);
        EXPECT_EQ(notice && notice->isVisible() ? notice->text() : QString(),
                  half.told ? QStringLiteral("%1 is rounded to %2, the decimals this field keeps.")
                                  .arg(QString::fromLatin1(half.typed), QString::fromLatin1(half.shown))
                            : QString());
        ASSERT_TRUE(harness.model().SaveProject(path));
        EXPECT_EQ(savedValue(path, group, channel, field), QString::fromLatin1(half.saved));
    }
}

constexpr int kChannel = 3;

TEST(TypedHalvesTest, TheThermocoupleOffsetRoundsTheTypedDigits)
{
    PageHarness<CDevCfgTC> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    harness.Show(NodeOf(kTC, 8, 5));
    harness.page().SelectChannels({kChannel});
    expectHalvesRounded(harness, TCPage::kIds.offset, TCPage::kIds.apply, kOffsetHalves, QStringLiteral("TC"), kChannel,
                        QStringLiteral("Offset"));
}

TEST(TypedHalvesTest, TheRtdOffsetRoundsTheTypedDigits)
{
    PageHarness<CDevCfgRTD> harness;
    ASSERT_TRUE(BuildProjectOf(harness.model(), QStringLiteral("RTD"), {kRTD}));
    harness.Show(NodeOf(kRTD, 6, 4));
    harness.page().SelectChannels({kChannel});
    expectHalvesRounded(harness, RTDPage::kIds.offset, RTDPage::kIds.apply, kOffsetHalves, QStringLiteral("RTD"),
                        kChannel, QStringLiteral("Offset"));
}

TEST(TypedHalvesTest, ThePulseDutyAndFrequencyRoundTheTypedDigits)
{
    PageHarness<CDevCfgDO> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    harness.Show(NodeOf(kDO, 16, 4));
    harness.page().SelectChannels({kChannel});
    harness.Set({{DOPage::kComboMode, 1}}); // pulse output
    expectHalvesRounded(harness, DOPage::kEditDuty, DOPage::kButtonApply, kDutyHalves, QStringLiteral("DO"), kChannel,
                        QStringLiteral("DutyCycle"));
    expectHalvesRounded(harness, DOPage::kEditFrequency, DOPage::kButtonApply, kFrequencyHalves, QStringLiteral("DO"),
                        kChannel, QStringLiteral("Frequency"));
}

// An offset stored with a half (a file written elsewhere) is shown rounded on its digits as well.
TEST(TypedHalvesTest, AStoredOffsetWithAHalfIsShownRoundedOnItsDigits)
{
    PageHarness<CDevCfgTC> harness;
    ASSERT_TRUE(BuildEveryModuleProject(harness.model()));
    TemperatureSetting record;
    ASSERT_EQ(harness.model().GetTCSetting(kTC.slot, record), 1);
    for (const auto& [channel, offset] : {std::pair{kChannel, -2.35f}, std::pair{kChannel + 1, 1.15f}}) {
        TemperatureSettingBlock block = record.Channels.at(size_t(channel)).Setting;
        block.Offset = offset;
        harness.model().SetTCChannelSetting(kTC.slot, channel, block);
    }
    harness.Show(NodeOf(kTC, 8, 5));
    harness.page().SelectChannels({kChannel});
    EXPECT_EQ(harness.page().itemText(TCPage::kIds.offset), QStringLiteral("-2.4"));
    harness.page().SelectChannels({kChannel + 1});
    EXPECT_EQ(harness.page().itemText(TCPage::kIds.offset), QStringLiteral("1.2"));
}

} // namespace
