// A device whose stored port the project does not offer (its module gone, the port held by the
// Modbus slave, no port in the file): the page shows no port, and neither Add nor Modify stores a
// device without one; once the user chooses a port, Modify stores it.
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ModbusMasterIds;
using namespace ModbusPageSupport;

constexpr int kSlotWithoutModule = 9;

class ModbusMasterUnofferedPortTest : public testing::Test {
protected:
    // The device as a project file gives it, on the port key; the page shown with it picked.
    void storeDeviceOn(const QString& key)
    {
        MODBUS_EXTERNAL_DEVICE_SETTINGS device;
        device.Name = QStringLiteral("Meter");
        device.RTUPort = key;
        device.IpAddress.clear();
        device.TCPPort = 0;
        device.UnitID = 7;
        device.Polling_Delay = 250;
        harness.model().ModbusMasterDevices.push_back(device);
        harness.Show(node);
        pickRow(0);
    }
    void pickRow(int row)
    {
        auto* list = page.item<CListCtrlEx>(kListDevices);
        list->clearSelection();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(row, 1)).center());
        QApplication::processEvents();
    }
    // The button pressed with the keys on it.
    void pressWithKeys(ControlId button)
    {
        QWidget* control = page.control(button);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, Qt::Key_Space);
        QApplication::processEvents();
    }
    QComboBox& ports() { return *page.item<QComboBox>(kComboPort); }
    const std::vector<MODBUS_EXTERNAL_DEVICE_SETTINGS>& devices() { return harness.model().ModbusMasterDevices; }

    PageHarness<CModbusMasterDlg> harness;
    CModbusMasterDlg& page = harness.page();
    const TreeNodeInfo node = NodeFor(105, QStringLiteral("Modbus Master"));
};

// The serial port the harness project offers first, taken by the Modbus slave as its page takes it.
QString portTakenBySlave(CDataCenter& model)
{
    const QString key = OfferedSerialPorts(model, SerialPortUser::ModbusMaster).front().Key;
    model.SetModbusSlaveSerialPort(key);
    return key;
}

TEST_F(ModbusMasterUnofferedPortTest, NeitherAddNorModifyStoresADeviceWithoutAPort)
{
    PortModuleSlotRecord absent;
    ASSERT_FALSE(harness.model().GetSerialSetting(kSlotWithoutModule, absent)) << "the slot holds no serial module";
    ASSERT_FALSE(OfferedSerialPorts(harness.model(), SerialPortUser::ModbusMaster).empty()) << "a serial port offered";
    const struct {
        const char* name;
        std::function<QString(CDataCenter&)> key;
        bool slaveHolds;
    } stored[] = {
        {"a port of a slot without a serial module", [](CDataCenter&) { return SerialPortKey(kSlotWithoutModule, 0); },
         false},
        {"a port the Modbus slave holds", portTakenBySlave, true},
        {"no port at all", [](CDataCenter&) { return QString(); }, false},
    };
    const struct {
        const char* name;
        ControlId button;
        QString typedName;
    } presses[] = {{"Modify", kButtonModify, QStringLiteral("Meter")}, {"Add", kButtonAdd, QStringLiteral("Second")}};
    for (const auto& s : stored) {
        SCOPED_TRACE(s.name);
        harness.model().ModbusMasterDevices.clear();
        const QString key = s.key(harness.model());
        storeDeviceOn(key);
        const std::vector<MODBUS_EXTERNAL_DEVICE_SETTINGS> before = devices();
        EXPECT_EQ(ports().currentIndex(), -1) << "no port shown";
        EXPECT_EQ(ports().currentText(), QString());
        EXPECT_EQ(page.itemText(kEditName), QStringLiteral("Meter"));
        for (const auto& p : presses) {
            SCOPED_TRACE(p.name);
            harness.Show(node);
            pickRow(0);
            harness.Set({{kEditName, p.typedName}});
            harness.Forget();
            pressWithKeys(p.button);
            EXPECT_EQ(harness.messages(), QStringList{QStringLiteral("\"Port\" is not valid.\r\n")});
            EXPECT_EQ(page.window()->focusWidget(), &ports()) << "the keys go to the port";
            EXPECT_TRUE(devices() == before) << "the stored device stays as it was";
            if (s.slaveHolds) {
                EXPECT_EQ(PortMark(harness.model(), key).IsUsedByService, 1) << "the slave keeps its port";
                EXPECT_EQ(PortMark(harness.model(), key).UsedServiceType, SerialPortUser::ModbusSlave);
            }
        }
    }
}

TEST_F(ModbusMasterUnofferedPortTest, APortChosenByTheUserIsStoredByModify)
{
    storeDeviceOn(SerialPortKey(kSlotWithoutModule, 0));
    ports().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&ports(), Qt::Key_Home); // the first entry: the Ethernet port
    QApplication::processEvents();
    harness.Set({{kIpAddress, QStringLiteral("127.0.0.9")}});
    pressWithKeys(kButtonModify);
    EXPECT_EQ(harness.messages(), QStringList{});
    ASSERT_EQ(devices().size(), 1u);
    EXPECT_EQ(devices()[0].RTUPort, QStringLiteral("S_0-E_0"));
    EXPECT_EQ(devices()[0].IpAddress, QStringLiteral("127.0.0.9"));
    EXPECT_EQ(devices()[0].TCPPort, 502);
    EXPECT_EQ(devices()[0].UnitID, 7);
    EXPECT_EQ(devices()[0].Polling_Delay, 250);
}

} // namespace
