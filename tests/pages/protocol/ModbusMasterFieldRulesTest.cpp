// The Modbus master page's fields as the port and the keep-alive switch leave them, the unit
// column at the ends of its range, several devices removed at once, and the commands a new
// device copies from the one selected.
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "ListRows.h"
#include "LanguagePack.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"
#include "TextFormat.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using namespace ModbusMasterIds;
using namespace ModbusPageSupport;

class ModbusMasterFieldRulesTest : public testing::Test {
protected:
    void SetUp() override { harness.Show(node); }

    bool addDevice(const QString& name, std::vector<ControlInput> inputs)
    {
        harness.Set({{kEditName, name}});
        for (const ControlInput& input : inputs)
            SetControl(page, input);
        harness.Forget();
        harness.Press(kButtonAdd);
        return harness.messages().isEmpty();
    }
    CListCtrlEx& list() { return *page.item<CListCtrlEx>(kListDevices); }
    const std::vector<MODBUS_EXTERNAL_DEVICE_SETTINGS>& devices() { return harness.model().ModbusMasterDevices; }
    QStringList names()
    {
        QStringList found;
        for (const auto& device : devices())
            found << device.Name;
        return found;
    }

    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CModbusMasterDlg> harness;
    CModbusMasterDlg& page = harness.page();
    const TreeNodeInfo node = NodeFor(105, QStringLiteral("Modbus Master"));
};

// Ethernet opens the address, the TCP port and the keep-alive switch; the interval opens only
// with the switch on; a serial port closes all four and turns the switch off.
TEST_F(ModbusMasterFieldRulesTest, TheFieldsFollowThePortAndTheKeepAliveSwitch)
{
    const struct {
        const char* name;
        int port; // 0 Ethernet, 1 the first serial port
        bool keepAlive;
        bool ip, tcpPort, keepAliveSwitch, interval, switchOn;
    } cases[] = {
        {"Ethernet, keep-alive on", 0, true, true, true, true, true, true},
        {"Ethernet, keep-alive off", 0, false, true, true, true, false, false},
        {"serial, keep-alive was on", 1, true, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        harness.Set({{kComboPort, 0}, {kCheckKeepAlive, c.keepAlive}, {kComboPort, c.port}});
        EXPECT_EQ(page.control(kIpAddress)->isEnabled(), c.ip);
        EXPECT_EQ(page.control(kEditTcpPort)->isEnabled(), c.tcpPort);
        EXPECT_EQ(page.control(kCheckKeepAlive)->isEnabled(), c.keepAliveSwitch);
        EXPECT_EQ(page.control(kEditKeepAlive)->isEnabled(), c.interval);
        EXPECT_EQ(page.isItemChecked(kCheckKeepAlive), c.switchOn);
    }
}

// A serial device shows TCP port 0; choosing Ethernet for it offers 502, while a port typed
// before stays. A device modified from Ethernet to serial keeps neither address nor TCP port.
TEST_F(ModbusMasterFieldRulesTest, EthernetOffers502AndASerialDeviceKeepsNoTcpPort)
{
    ASSERT_TRUE(addDevice("Net", {{kIpAddress, QStringLiteral("127.0.0.5")},
                                  {kEditTcpPort, QStringLiteral("1502")},
                                  {kCheckKeepAlive, true},
                                  {kEditKeepAlive, QStringLiteral("77")}}));
    list().clearSelection();
    ASSERT_TRUE(addDevice("Line", {{kComboPort, 1}, {kEditUnitId, QStringLiteral("9")}}));
    ASSERT_EQ(devices().size(), 2u);

    SelectListRows(list(), {1});
    EXPECT_EQ(page.itemText(kEditTcpPort), "0");
    harness.Set({{kComboPort, 0}});
    EXPECT_EQ(page.itemText(kEditTcpPort), "502");

    SelectListRows(list(), {0});
    harness.Set({{kComboPort, 1}, {kComboPort, 0}});
    EXPECT_EQ(page.itemText(kEditTcpPort), "1502");

    harness.Set({{kComboPort, 2}, {kEditUnitId, QStringLiteral("4")}});
    harness.Forget();
    harness.Press(kButtonModify);
    ASSERT_EQ(harness.messages(), QStringList{});
    const MODBUS_EXTERNAL_DEVICE_SETTINGS& modified = devices()[0];
    EXPECT_EQ(modified.IpAddress, "");
    EXPECT_EQ(modified.TCPPort, 0);
    EXPECT_EQ(modified.KeepAliveEnable, 0);
    EXPECT_EQ(modified.KeepAliveInterval, 10);
    EXPECT_EQ(list().GetItemText(0, 5), "");
    EXPECT_EQ(list().GetItemText(0, 6), "0");
    EXPECT_EQ(list().GetItemText(0, 9), "");
}

// The unit column shows 0..255 as stored; a unit past either end is shown as 1.
TEST_F(ModbusMasterFieldRulesTest, TheUnitColumnShowsEachEndAndOneStepPastAs1)
{
    const struct {
        int unit;
        const char* shown;
    } cases[] = {{0, "0"}, {255, "255"}, {-1, "1"}, {256, "1"}};
    for (const auto& c : cases) {
        MODBUS_EXTERNAL_DEVICE_SETTINGS device;
        device.Name = QStringLiteral("U%1").arg(c.unit);
        device.RTUPort = kEthernetPortKey;
        device.IpAddress = QStringLiteral("127.0.1.%1").arg(devices().size() + 1);
        device.UnitID = c.unit;
        std::vector<CDataCenter::TagChange> created;
        ASSERT_TRUE(harness.model().CreateModbusMasterDevice(device, created));
    }
    harness.Show(node);
    EXPECT_EQ(Column(list(), 7), (QStringList{"0", "255", "1", "1"}));
}

// Units are taken per serial port: one unit on two ports is kept, in either order of adding.
TEST_F(ModbusMasterFieldRulesTest, OneUnitOnTwoSerialPortsIsKept)
{
    ASSERT_GT(page.item<QComboBox>(kComboPort)->count(), 2) << "two serial ports offered";
    ASSERT_TRUE(addDevice("P2", {{kComboPort, 2}, {kEditUnitId, QStringLiteral("5")}}));
    list().clearSelection();
    EXPECT_TRUE(addDevice("P1", {{kComboPort, 1}, {kEditUnitId, QStringLiteral("5")}}));
    EXPECT_EQ(names(), (QStringList{"P2", "P1"}));
}

// Removing the second and third of five devices leaves three; the one after them takes the
// freed row and is shown.
TEST_F(ModbusMasterFieldRulesTest, RemovingTwoAdjacentDevicesSelectsTheOneAfterThem)
{
    for (const char* name : {"DevA", "DevB", "DevC", "DevD", "DevE"}) {
        list().clearSelection();
        ASSERT_TRUE(addDevice(name, {{kIpAddress, QStringLiteral("127.0.0.%1").arg(devices().size() + 1)}}));
    }
    SelectListRows(list(), {1, 2});
    harness.Press(kButtonDelete);
    EXPECT_EQ(names(), (QStringList{"DevA", "DevD", "DevE"}));
    EXPECT_EQ(Column(list(), 1), (QStringList{"DevA", "DevD", "DevE"}));
    EXPECT_EQ(list().GetSelectedRows(), QList<int>{1});
    EXPECT_EQ(page.itemText(kEditName), "DevD");
}

// A device added while the second of two is selected copies the second's commands.
TEST_F(ModbusMasterFieldRulesTest, ADeviceAddedCopiesTheCommandsOfTheSecondWhenItIsSelected)
{
    ASSERT_TRUE(addDevice("A", {{kIpAddress, QStringLiteral("127.0.0.1")}}));
    list().clearSelection();
    ASSERT_TRUE(addDevice("B", {{kIpAddress, QStringLiteral("127.0.0.2")}}));
    const auto tags = AddTags(harness.model(), "Flow", 4, 2);
    for (int device : {0, 1}) {
        MODBUS_COMMAND_SETTINGS command;
        command.Name = device == 0 ? "PollA" : "PollB";
        command.Resources = {{tags[device].ResID, 0, 40001, 2, 2, 2}};
        ASSERT_TRUE(harness.model().AddModbusMasterCommand(device, command));
    }
    harness.Show(node);
    SelectListRows(list(), {1});
    ASSERT_TRUE(addDevice("C", {{kIpAddress, QStringLiteral("127.0.0.3")}}));
    ASSERT_EQ(devices().size(), 3u);
    ASSERT_EQ(devices()[2].Commands.size(), 1);
    EXPECT_EQ(devices()[2].Commands[0].Name, "PollB");
    EXPECT_EQ(list().GetSelectedRows(), QList<int>{2});
    EXPECT_EQ(harness.logLines(), QStringList{FormatLangString(616, "Modbus Master", 3)});
}

} // namespace
