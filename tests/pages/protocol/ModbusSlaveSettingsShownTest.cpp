// What the Modbus slave page shows beside its settings and its function areas: the ranges, the
// access of each area, the fields each port choice opens, and the stored serial port.
#include "CModbusSlaveDlg.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using namespace ModbusSlaveIds;
using namespace ModbusPageSupport;

// The page is shown once in SetUp. Tests that change the model call Show again so the page reloads
// from it.
class ModbusSlaveSettingsShownTest : public testing::Test {
protected:
    void SetUp() override { harness.Show(node); }

    PageHarness<CModbusSlaveDlg> harness;
    // Members are initialized in declaration order, so harness must stay above this reference that
    // is bound to its page.
    CModbusSlaveDlg& page = harness.page();
    const TreeNodeInfo node = NodeFor(117, QStringLiteral("Modbus Slave"));
};

TEST_F(ModbusSlaveSettingsShownTest, EachSettingShowsItsOwnRange)
{
    // Each range label is compared as a whole string, units included, as with "sec(s)" on the idle
    // timeout.
    EXPECT_EQ(page.itemText(kRangePort), "(1-65535)");
    EXPECT_EQ(page.itemText(kRangeUnitId), "(1-247)");
    EXPECT_EQ(page.itemText(kRangeIdleTimeout), "sec(s) (1-65535)");
    EXPECT_EQ(page.itemText(kRangeSerialUnitId), "(1-247)");
}

// Each area of bit tags and of word tags shows its own access.
TEST_F(ModbusSlaveSettingsShownTest, EachFunctionAreaShowsItsAccess)
{
    // code is the tag type passed to AddTags, and position is the function combo index. Each kind
    // lists two areas, so position 1 is its last.
    const struct {
        const char* name;
        int code;
        int position;
        const char* area;
        const char* access;
    } cases[] = {
        {"bits, the first area", 1, 0, "Discrete Inputs", "Read only"},
        {"bits, the last area", 1, 1, "Coils", "Read/Write"},
        {"words, the first area", 5, 0, "Input Registers", "Read only"},
        {"words, the last area", 5, 1, "Holding Registers", "Read/Write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        // The function combo offers the areas of the chosen tags' kind. The same combo index
        // therefore names a bit area for code 1 and a word area for code 5.
        page.AddChosenTags(AddTags(harness.model(), "T", c.code, 2));
        harness.Set({{kComboFunction, c.position}});
        EXPECT_EQ(page.item<QComboBox>(kComboFunction)->currentText(), c.area);
        EXPECT_EQ(page.itemText(kTextReadWrite), c.access);
    }
}

TEST_F(ModbusSlaveSettingsShownTest, EachPortChoiceOpensOnlyItsOwnFields)
{
    // At least two entries are needed so that index 1 selects a port rather than leaving the
    // serial side at index 0.
    ASSERT_GT(page.item<QComboBox>(kComboSerialPort)->count(), 1);
    // In both combos index 0 switches that side off and index 1 switches it on. The four cases
    // cover every on/off pair.
    const struct {
        const char* name;
        int ethernet, serial;
        bool ethernetFields, serialFields;
    } cases[] = {
        {"neither", 0, 0, false, false},
        {"Ethernet only", 1, 0, true, false},
        {"serial only", 0, 1, false, true},
        {"both", 1, 1, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases run one after another on the same page, so each case sets both combos and does
        // not depend on the previous one.
        harness.Set({{kComboEthernet, c.ethernet}, {kComboSerialPort, c.serial}});
        // All three Ethernet fields must follow the Ethernet combo together. The streamed id names
        // the field that fails.
        for (ControlId id : {kEditPort, kEditUnitId, kEditIdleTimeout})
            EXPECT_EQ(page.control(id)->isEnabled(), c.ethernetFields) << id.id;
        EXPECT_EQ(page.control(kEditSerialUnitId)->isEnabled(), c.serialFields);
    }
}

// A serial port stored with the serial side switched off is shown as "None".
TEST_F(ModbusSlaveSettingsShownTest, AStoredPortWithSerialOffIsShownAsNone)
{
    auto* serial = page.item<QComboBox>(kComboSerialPort);
    ASSERT_GT(serial->count(), 1);
    // The port is stored before Show, so the combo is filled from the model rather than from user
    // input.
    harness.model().SetModbusSlaveSerialPort(QStringLiteral("S_0-P_1"));
    harness.Show(node);
    ASSERT_EQ(serial->currentIndex(), 2) << "the second port of the controller is shown";
    // Only the enable flag changes here; the stored port string stays. The combo still falls back
    // to index 0, and the serial unit id is disabled.
    harness.model().ModbusSlave.EnSerial = 0;
    harness.Show(node);
    EXPECT_EQ(serial->currentIndex(), 0);
    EXPECT_FALSE(page.control(kEditSerialUnitId)->isEnabled());
}

} // namespace
