// The CAN bus page: typed rates corrected to producible ones, hexadecimal acceptance fields, and
// the ports written by Apply.
#include "CCanBusSettingDlg.h"
#include "ChannelPageFixture.h"
#include "LanguagePack.h"
#include "TextFormat.h"

#include <QTest>

using namespace ChannelFixture;
using namespace CanPage;

namespace {

// The CAN module is shown with two ports; ports are indexed from 0 below.
constexpr int kPorts = 2;
// The combo item that takes its rate from the typed-rate edit instead of from the list.
constexpr int kTypedItem = CCanBusSettingDlg::kTypedRateItem;

class CanBusSettingDlgTest : public ChannelPageTest<CCanBusSettingDlg> {
protected:
    void SetUp() override
    {
        ChannelPageTest::SetUp();
        // Every test starts on the CAN page with both ports listed.
        ShowPage(kCAN, kPorts, 1);
    }
    // Reads the slot's record back from the model, which is expected to return 1, and gives back
    // one port's setting block, so each check sees what Apply wrote.
    CanPortSettingBlock Stored(int port)
    {
        CanModuleSlotRecord record;
        EXPECT_EQ(harness.model().GetCanSetting(kCAN.slot, record), 1);
        return record.Ports.at(size_t(port)).Setting;
    }
};

TEST(CanBusSettingDlgTemplate, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kControls);
}

// Typed rates from 4112 to 20000000 are kept. 4000 and 4111 are raised to 4112, 20000001 and
// 25000000 are lowered to 20000000, and 100001, though inside that span, becomes 100000.
TEST_F(CanBusSettingDlgTest, TypedRatesAreKeptOrCorrected)
{
    const struct {
        const char* typed;
        quint32 corrected; // 0: kept
    } cases[] = {{"125000", 0}, {"100001", 100000}, {"4000", 4112},  {"25000000", 20000000},
                 {"4112", 0},   {"4111", 4112},     {"20000000", 0}, {"20000001", 20000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The page is shown again and port 1 reselected for each case, so each case starts from
        // the stored settings.
        ShowPage(kCAN, kPorts, 1);
        SelectChannels({1});
        // Snapshot taken before Apply, so a corrected rate can be shown to have stored nothing.
        const CanPortSettingBlock before = Stored(1);
        harness.Set({{kComboBaudRate, kTypedItem}, {kEditTypedRate, QString(c.typed)}});
        harness.Press(kButtonApply);
        if (c.corrected == 0) {
            EXPECT_TRUE(harness.messages().isEmpty());
            EXPECT_EQ(Stored(1).Baudrate, QString(c.typed).toUInt());
            EXPECT_EQ(Stored(1).BaudrateIndex, quint32(kTypedItem));
            // One log line for the one port applied; it names the port as 2, one more than the
            // index 1 selected.
            EXPECT_EQ(harness.logLines(), QStringList{FormatLangString(618, QStringLiteral("Slot 7"), 2)});
            continue;
        }
        // The one box names the typed and the corrected rate and ends with CR LF. The edit then
        // holds the corrected rate, e.g. 4112 for "4000".
        EXPECT_EQ(harness.messages(),
                  QStringList{FormatLangString(869, QString(c.typed).toLongLong(), c.corrected) + "\r\n"});
        EXPECT_EQ(Text(kEditTypedRate), QString::number(c.corrected));
        EXPECT_EQ(Stored(1), before);
        // Recorded messages are dropped, so the check below covers only the second Apply.
        harness.Forget();
        harness.Press(kButtonApply); // the corrected rate is accepted
        EXPECT_TRUE(harness.messages().isEmpty());
        EXPECT_EQ(Stored(1).Baudrate, c.corrected);
    }
}

// The first and the last listed rate, chosen with the keyboard in the focused combo: each is shown,
// listed for both ports and stored with its item, also when the page is shown again.
TEST_F(CanBusSettingDlgTest, TheFirstAndTheLastListedRatesAreShownListedAndStored)
{
    const struct {
        const char* name;
        QList<Qt::Key> keys;
        quint32 item;
        const char* rate;
    } cases[] = {{"Home: the first listed rate", {Qt::Key_Home}, 0, "10000"},
                 {"End, Up: the last listed rate", {Qt::Key_End, Qt::Key_Up}, 8, "1000000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowPage(kCAN, kPorts, 1);
        SelectChannels({0, 1});
        QWidget* combo = harness.page().control(kComboBaudRate);
        combo->setFocus();
        for (Qt::Key key : c.keys)
            QTest::keyClick(combo, key);
        EXPECT_EQ(Text(kEditTypedRate), QString(c.rate));
        // A listed rate fills the typed-rate edit but disables it.
        EXPECT_FALSE(Enabled(kEditTypedRate));
        harness.Press(kButtonApply);
        for (int port = 0; port < kPorts; ++port) {
            EXPECT_EQ(Stored(port).BaudrateIndex, c.item) << "port " << port;
            EXPECT_EQ(Stored(port).Baudrate, QString(c.rate).toUInt()) << "port " << port;
            EXPECT_EQ(harness.page().ChannelList()->GetItemText(port, 1), QString(c.rate)) << "port " << port;
        }
        // Shown afresh with only port 1 selected, so the edit and the list are read back from what
        // was stored rather than from the editors' state.
        ShowPage(kCAN, kPorts, 1);
        SelectChannels({1});
        EXPECT_EQ(Text(kEditTypedRate), QString(c.rate));
        EXPECT_EQ(harness.page().ChannelList()->GetItemText(1, 1), QString(c.rate));
    }
}

TEST_F(CanBusSettingDlgTest, AcceptanceFieldsAreHexadecimal)
{
    SelectChannels({0});
    // With and without the 0x prefix, in upper and lower case, both fields are read as
    // hexadecimal.
    harness.Set({{kEditAccCode, QString("0x1F")}, {kEditAccMask, QString("ff00")}});
    harness.Press(kButtonApply);
    EXPECT_EQ(Stored(0).AccCode, 0x1Fu);
    EXPECT_EQ(Stored(0).AccMask, 0xFF00u);
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(0, 2), "0x1F");
    // Column 0 shows "1", the number of port 0 counted from one.
    EXPECT_EQ(harness.page().ChannelList()->GetItemText(0, 0), "1");

    harness.Forget();
    // "1G" holds a non-hex digit and "x" no digit at all. Both refusals come in one box, code
    // first then mask, each ending in CR LF, and the stored code stays 0x1F.
    harness.Set({{kEditAccCode, QString("1G")}, {kEditAccMask, QString("x")}});
    harness.Press(kButtonApply);
    EXPECT_EQ(harness.messages(), QStringList{LoadLangString(867) + "\r\n" + LoadLangString(868) + "\r\n"});
    EXPECT_EQ(Stored(0).AccCode, 0x1Fu);
}

TEST_F(CanBusSettingDlgTest, AListedRateDisablesTheTypedRateAndShowsItsValue)
{
    SelectChannels({0, 1});
    harness.Set({{kComboBaudRate, 6}});
    EXPECT_FALSE(Enabled(kEditTypedRate));
    EXPECT_EQ(Text(kEditTypedRate), "500000");
    harness.Press(kButtonApply);
    EXPECT_EQ(Stored(0).Baudrate, 500000u);
    EXPECT_EQ(Stored(1).BaudrateIndex, 6u);
    // One log line for each of the two selected ports.
    EXPECT_EQ(harness.logLines().size(), 2);
    // The range shown runs from the first to the last listed rate, the same two ends checked in
    // the keyboard test.
    EXPECT_EQ(Text(kLabelRateRange), "bits/sec (10000-1000000)");
    harness.Screenshot(QStringLiteral("channel-can-page"));
}

} // namespace
