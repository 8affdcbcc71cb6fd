// The last of a range: serial ports of a module in the project's last slot, and the last port of
// each module, are offered beside those of the first slot.
#include "../channel/ChannelPageFixture.h"
#include "../protocol/ModbusPageSupport.h"
#include "CModbusMasterDlg.h"
#include "LanguagePack.h"
#include "ListSweepFixture.h"

using namespace ChannelFixture;
using namespace ListSweep;

namespace {

constexpr PlacedModule kFirstSerial{1, "41M-3304-T", 1000};
constexpr PlacedModule kLastSerial{12, "41M-3304-T", 1000}; // the 12-slot project's last slot

QString SerialPortText(int slot, int port)
{
    return LoadLangString(430) + QString::number(slot) + QStringLiteral("_") + LoadLangString(431) +
           QString::number(port);
}

TEST(LastSlotSweepTest, TheModbusMasterOffersEveryPortOfTheFirstAndTheLastSlot)
{
    TablePageHarness harness(105);
    ASSERT_TRUE(BuildProjectOf(harness.model(), QStringLiteral("Serial ends"), {kFirstSerial, kLastSerial}));
    harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
    const QStringList offered = ModbusPageSupport::ComboTexts(harness.page().control(ModbusMasterIds::kComboPort));
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.first(), LoadLangString(429)) << "the Ethernet port first";
    for (int slot : {kFirstSerial.slot, kLastSerial.slot})
        for (int port = 1; port <= 4; ++port)
            EXPECT_TRUE(offered.contains(SerialPortText(slot, port)))
                << SerialPortText(slot, port).toStdString() << " in " << offered.join(", ").toStdString();
    EXPECT_FALSE(offered.contains(SerialPortText(kLastSerial.slot, 5))) << "four ports a module";
    EXPECT_EQ(offered.indexOf(SerialPortText(kLastSerial.slot, 4)), offered.size() - 1)
        << "the last slot's last port ends the list";
}

} // namespace
