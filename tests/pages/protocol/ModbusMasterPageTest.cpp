// The Modbus master page driven as a user would: device ids and automatic tags, the device rules,
// the serial ports the devices take, and the ports shared with the Modbus slave.
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "CModbusSlaveDlg.h"
#include "FieldLabel.h"
#include "LanguagePack.h"
#include "ListRows.h"
#include "ModbusPageSupport.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "QtMessageBoxService.h"
#include "ScopedMessageBoxService.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace ModbusMasterIds;
using namespace ModbusPageSupport;

// SetUp shows the master page. The helpers type a device and press Add, list the stored device ids
// and read the first serial port offered.
class ModbusMasterPageTest : public testing::Test {
protected:
    void SetUp() override { harness.Show(node); }

    // Types the name first, then each input in the given order, and presses Add. It neither clears
    // the selection nor the messages, so callers clear the selection when the new device must not
    // be added with another one selected.
    void addDevice(const QString& name, std::vector<ControlInput> inputs = {})
    {
        harness.Set({{kEditName, name}});
        for (const ControlInput& input : inputs)
            SetControl(page, input);
        harness.Press(kButtonAdd);
    }
    CListCtrlEx& list() { return *page.item<CListCtrlEx>(kListDevices); }
    // The stored Index of each device, in model order.
    std::vector<qint32> ids()
    {
        std::vector<qint32> found;
        for (const auto& device : harness.model().ModbusMasterDevices)
            found.push_back(device.Index);
        return found;
    }
    // The first serial port the page offers.
    QString serialPortText() { return page.item<QComboBox>(kComboPort)->itemText(1); }

    // Members initialise in declaration order, so page binds to harness.page() only because
    // harness is declared above it.
    ScopedDeleteConfirmationSkipped unasked;
    PageHarness<CModbusMasterDlg> harness;
    CModbusMasterDlg& page = harness.page();
    const TreeNodeInfo node = NodeFor(105, QStringLiteral("Modbus Master"));
};

TEST(ModbusMasterPageControlsTest, EveryControlIsInTheTemplate)
{
    ExpectControlsMatchTemplate(kTemplate, kPageControls);
}

// Trace: A, B and C get ids 0, 1 and 2. Deleting B leaves {0,2} and D gets 3, so the gap at 1 is
// not reused. Deleting D leaves {0,2} and E gets 3 again, one past the largest id left.
TEST_F(ModbusMasterPageTest, DeviceIdsGrowAndTheAutomaticTagsCarryThem)
{
    for (const char* name : {"A", "B", "C"}) {
        list().clearSelection();
        addDevice(name, {{kIpAddress, QStringLiteral("127.0.0.%1").arg(list().GetItemCount() + 1)}});
    }
    EXPECT_EQ(ids(), (std::vector<qint32>{0, 1, 2}));
    SelectListRows(list(), {1});
    harness.Press(kButtonDelete);
    list().clearSelection();
    addDevice("D", {{kIpAddress, QStringLiteral("127.0.0.9")}});
    EXPECT_EQ(ids(), (std::vector<qint32>{0, 2, 3}));
    SelectListRows(list(), {2});
    harness.Press(kButtonDelete);
    list().clearSelection();
    addDevice("E", {{kIpAddress, QStringLiteral("127.0.0.9")}});
    EXPECT_EQ(ids(), (std::vector<qint32>{0, 2, 3}));
    TagRecord status;
    // E's id 3 appears in its automatic tags: the tag under this name is DeviceStatus_3, linked to
    // the pair (105, 3), and row 2 shows DeviceStatus_3 and DeviceError_3.
    ASSERT_TRUE(harness.model().FindTagByName("0.3.105.1", status));
    EXPECT_EQ(status.TagName, "DeviceStatus_3");
    EXPECT_EQ(status.RelatedServices, (std::vector<TagServiceLink>{MakeIntPair(105, 3)}));
    EXPECT_EQ(list().GetItemText(2, 2), "DeviceStatus_3");
    EXPECT_EQ(list().GetItemText(2, 3), "DeviceError_3");
    harness.Screenshot(QStringLiteral("modbus-master-page"));
}

TEST_F(ModbusMasterPageTest, ADeviceAddedWhileAnotherIsSelectedCopiesItsCommands)
{
    addDevice("A", {{kIpAddress, QStringLiteral("127.0.0.1")}});
    // One tag from "Level", used as the command's single resource.
    const auto tags = AddTags(harness.model(), "Level", 4, 1);
    MODBUS_COMMAND_SETTINGS command;
    command.Name = "Poll";
    command.Resources = {{tags[0].ResID, 0, 40001, 2, 2, 2}};
    ASSERT_TRUE(harness.model().AddModbusMasterCommand(0, command));
    // Shown again so the page reads the model with A's command in it.
    harness.Show(node);
    // A is selected before B is added; that selection is what B copies the commands from.
    SelectListRows(list(), {0});
    addDevice("B", {{kIpAddress, QStringLiteral("127.0.0.2")}});
    ASSERT_EQ(harness.model().ModbusMasterDevices.size(), 2u);
    EXPECT_EQ(harness.model().ModbusMasterDevices[1].Commands, QVector<MODBUS_COMMAND_SETTINGS>{command});
    TagRecord used;
    ASSERT_TRUE(harness.model().FindTagByName(tags[0].ResID, used));
    // The tag used by the copied command is now linked to both devices, (105, 0) and (105, 1), in
    // that order.
    EXPECT_EQ(used.RelatedServices, (std::vector<TagServiceLink>{MakeIntPair(105, 0), MakeIntPair(105, 1)}));
}

TEST_F(ModbusMasterPageTest, DevicesAreCheckedAgainstEachOther)
{
    addDevice("First", {{kIpAddress, QStringLiteral("127.0.0.1")}});
    list().clearSelection();
    addDevice("Serial", {{kComboPort, 1}, {kEditUnitId, QStringLiteral("5")}});
    ASSERT_EQ(harness.model().ModbusMasterDevices.size(), 2u);
    // Copied by value, so later adds cannot move what is checked below.
    const MODBUS_EXTERNAL_DEVICE_SETTINGS serial = harness.model().ModbusMasterDevices[1];
    // A serial device stores an empty address, TCP port 0 and interval 10, and its serial port is
    // marked as used.
    EXPECT_EQ(serial.IpAddress, "");
    EXPECT_EQ(serial.TCPPort, 0);
    EXPECT_EQ(serial.KeepAliveInterval, 10);
    EXPECT_EQ(PortMark(harness.model(), serial.RTUPort).IsUsedByService, 1);

    const QString ipLabel = QStringLiteral("IP Address");
    // Every refused case leaves two devices; only the last case, unit 1 on Ethernet, adds a third.
    // The timeout 3000000000 is past the largest 32-bit signed value, 2147483647, yet the message
    // is the timeout's range line.
    const struct {
        const char* name;
        std::vector<ControlInput> inputs;
        QStringList messages;
        size_t devices;
    } cases[] = {
        {"same serial port, same unit",
         {{kEditName, QStringLiteral("S2")}, {kComboPort, 1}, {kEditUnitId, QStringLiteral("5")}},
         {LoadLangString(448) + "\r\n"},
         2},
        {"same IP",
         {{kEditName, QStringLiteral("E2")}, {kIpAddress, QStringLiteral("127.0.0.1")}},
         {FormatItemErrorLine(ipLabel)},
         2},
        {"a name in other case",
         {{kEditName, QStringLiteral("FIRST")}, {kIpAddress, QStringLiteral("127.0.0.3")}},
         {FormatItemErrorLine("Device Name")},
         2},
        {"keep-alive out of range",
         {{kEditName, QStringLiteral("E3")},
          {kIpAddress, QStringLiteral("127.0.0.3")},
          {kCheckKeepAlive, true},
          {kEditKeepAlive, QStringLiteral("0")}},
         {"\"Keep Alive Interval\" Range: 1 - 86400 \r\n"},
         2},
        {"a timeout past the largest whole number: the range it broke",
         {{kEditName, QStringLiteral("E5")},
          {kIpAddress, QStringLiteral("127.0.0.5")},
          {kEditTimeout, QStringLiteral("3000000000")}},
         {"Timeout: the value must be between 1 and 999999.\r\n"},
         2},
        {"same unit on Ethernet is allowed",
         {{kEditName, QStringLiteral("E4")},
          {kIpAddress, QStringLiteral("127.0.0.4")},
          {kEditUnitId, QStringLiteral("1")}},
         {},
         3},
    };
    // Each case shows the page again and clears the selection, then types only its own inputs,
    // name included, and presses Add once.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        list().clearSelection();
        for (const ControlInput& input : c.inputs)
            SetControl(page, input);
        harness.Press(kButtonAdd);
        EXPECT_EQ(harness.messages(), c.messages);
        EXPECT_EQ(harness.model().ModbusMasterDevices.size(), c.devices);
    }
}

TEST_F(ModbusMasterPageTest, APortOfOneServiceIsNotOfferedToTheOther)
{
    // Read before the master takes the port.
    const QString port = serialPortText();
    addDevice("Serial", {{kComboPort, 1}});
    PageHarness<CModbusSlaveDlg> slave;
    // The slave page over the same model would be another project: mark as the master did.
    const QString key = harness.model().ModbusMasterDevices[0].RTUPort;
    // MarkSerialPortKey(key, 1, ModbusMaster) in the slave's own model stands for the port taken
    // by the master.
    slave.model().MarkSerialPortKey(key, 1, SerialPortUser::ModbusMaster);
    slave.Show(NodeFor(117, QStringLiteral("Modbus Slave")));
    // The slave leaves the master's port out, while the master page still offers it.
    EXPECT_FALSE(ComboTexts(slave.page().control(ModbusSlaveIds::kComboSerialPort)).contains(port));
    harness.Show(node);
    EXPECT_TRUE(ComboTexts(page.control(kComboPort)).contains(port)) << "the master offers its own port";

    // With the mark cleared, the slave adds a set on that port, which marks it with the
    // ModbusSlave type, and the slave still offers it afterwards.
    slave.model().MarkSerialPortKey(key, 0, 0);
    slave.Show(NodeFor(117, QStringLiteral("Modbus Slave")));
    slave.Set({{ModbusSlaveIds::kComboSerialPort, port}});
    slave.Set({{ModbusSlaveIds::kEditSetName, QStringLiteral("A")}});
    slave.page().AddChosenTags(AddTags(slave.model(), "P", 5, 1));
    slave.Set({{ModbusSlaveIds::kComboFunction, 0}});
    slave.Press(ModbusSlaveIds::kButtonAdd);
    EXPECT_EQ(PortMark(slave.model(), key).UsedServiceType, SerialPortUser::ModbusSlave);
    slave.Show(NodeFor(117, QStringLiteral("Modbus Slave")));
    EXPECT_TRUE(ComboTexts(slave.page().control(ModbusSlaveIds::kComboSerialPort)).contains(port));
    // Once the master device is removed and the port is marked for the slave in the master's
    // model, the master page no longer offers it.
    harness.model().DeleteModbusMasterDevices({0});
    harness.model().MarkSerialPortKey(key, 1, SerialPortUser::ModbusSlave);
    harness.Show(node);
    EXPECT_FALSE(ComboTexts(page.control(kComboPort)).contains(port));
}

// The master page with the command editor's run recorded instead of shown.
class CommandsRecordingPage : public CModbusMasterDlg {
public:
    using CModbusMasterDlg::CModbusMasterDlg;
    // Rows the editor would have opened on, in call order.
    QList<int> editorRows;

protected:
    // Replaces running the editor, so the test never waits on a dialog.
    void RunCommandEditor(int row) override { editorRows << row; }
};

// A device A exists in every case. The case decides whether it is selected, what name is typed
// next and the answer to the question box.
TEST(ModbusMasterCommandsButtonTest, WithoutASelectedDeviceTheUserIsAskedToAddOne)
{
    const struct {
        const char* name;
        bool deviceSelected;
        int answer;
        const char* newName;
        QStringList messages;
        size_t devicesAfter;
        QList<int> editorRows;
    } cases[] = {
        {"a selected device opens at once", true, IDNO, "", {}, 1, {0}},
        {"no device selected, the user declines", false, IDNO, "B", {LoadLangString(638)}, 1, {}},
        {"no device selected, the device is added", false, IDYES, "B", {LoadLangString(638)}, 2, {1}},
        {"no device selected, the new device is refused",
         false,
         IDYES,
         "A",
         {LoadLangString(638), FormatItemErrorLine("Device Name")},
         1,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageHarness<CommandsRecordingPage> harness;
        const TreeNodeInfo node = NodeFor(105, QStringLiteral("Modbus Master"));
        harness.Show(node);
        harness.Set({{kEditName, QStringLiteral("A")}, {kIpAddress, QStringLiteral("127.0.0.1")}});
        harness.Press(kButtonAdd);
        ASSERT_EQ(harness.model().ModbusMasterDevices.size(), 1u);
        auto& list = *harness.page().item<CListCtrlEx>(kListDevices);
        // An empty row list leaves no device selected.
        SelectListRows(list, c.deviceSelected ? QList<int>{0} : QList<int>{});
        // "A" is the name already stored, so the last case's new device is refused by name.
        harness.Set({{kEditName, QString::fromUtf8(c.newName)}, {kIpAddress, QStringLiteral("127.0.0.2")}});
        harness.Forget();
        // The queued answer is given to the question box that Commands raises with no device
        // selected.
        harness.boxes().QueueAnswer(c.answer);
        harness.Press(kButtonCommands);
        // LoadLangString(638) is the first box in every no-selection case; a refused new device
        // adds the name's error line after it.
        EXPECT_EQ(harness.messages(), c.messages);
        EXPECT_EQ(harness.model().ModbusMasterDevices.size(), c.devicesAfter);
        EXPECT_EQ(harness.page().editorRows, c.editorRows);
        // After the editor runs, the row it ran on is the one selected: 0 for the selected device
        // and 1 for the device just added.
        if (!c.editorRows.isEmpty()) {
            EXPECT_EQ(list.GetSelectedRows(), c.editorRows) << "the device stays selected after the editor";
        }
    }
}

// Two devices typed with a value of their own in every field, apart from each other, keep each
// through Add, a save and a reopen, and the page shows each again in its own field.
TEST_F(ModbusMasterPageTest, EveryFieldTypedKeepsItsOwnValueThroughASaveAndAReopen)
{
    // Meter and Pump differ in every field. Both type 4567 into the interval edit, but Pump has
    // keep-alive off and stores 10.
    const struct {
        const char* name;
        const char* ip;
        int tcpPort, unitId, polling, timeout, recover, retry;
        bool keepAlive;
        int keepAliveInterval; // stored; 10 while keep-alive is off
    } devices[] = {
        {"Meter", "127.0.0.7", 1502, 17, 1234, 2345, 34, 4, true, 4567},
        {"Pump", "127.0.0.8", 1503, 18, 1235, 2346, 35, 5, false, 10},
    };
    for (const auto& d : devices) {
        list().clearSelection();
        addDevice(d.name, {{kIpAddress, QString::fromUtf8(d.ip)},
                           {kEditTcpPort, QString::number(d.tcpPort)},
                           {kEditUnitId, QString::number(d.unitId)},
                           {kEditPolling, QString::number(d.polling)},
                           {kEditTimeout, QString::number(d.timeout)},
                           {kEditRecover, QString::number(d.recover)},
                           {kEditRetry, QString::number(d.retry)},
                           {kCheckKeepAlive, d.keepAlive},
                           {kEditKeepAlive, QStringLiteral("4567")}});
        ASSERT_EQ(harness.messages(), QStringList{});
    }
    // Saved and reopened before any check, so every value read below has come through that round
    // trip.
    ASSERT_TRUE(SaveAndReopenInPlace(harness.model()));
    ASSERT_EQ(harness.model().ModbusMasterDevices.size(), std::size(devices));

    harness.Show(node);
    for (int row = 0; row < static_cast<int>(std::size(devices)); ++row) {
        const auto& d = devices[row];
        SCOPED_TRACE(d.name);
        const MODBUS_EXTERNAL_DEVICE_SETTINGS& device = harness.model().ModbusMasterDevices[row];
        EXPECT_EQ(device.Name, d.name);
        EXPECT_EQ(device.IpAddress, d.ip);
        EXPECT_EQ(device.TCPPort, d.tcpPort);
        EXPECT_EQ(device.UnitID, d.unitId);
        EXPECT_EQ(device.Polling_Delay, d.polling);
        EXPECT_EQ(device.Timeout, d.timeout);
        EXPECT_EQ(device.RecoverDelay, d.recover);
        EXPECT_EQ(device.FailRetry, d.retry);
        EXPECT_EQ(device.KeepAliveEnable, d.keepAlive ? 1 : 0);
        EXPECT_EQ(device.KeepAliveInterval, d.keepAliveInterval);

        // Selecting the row fills the edits from the reopened device.
        SelectListRows(list(), {row});
        const struct {
            ControlId id;
            QString shown;
        } fields[] = {{kEditName, d.name},
                      {kIpAddress, d.ip},
                      {kEditTcpPort, QString::number(d.tcpPort)},
                      {kEditUnitId, QString::number(d.unitId)},
                      {kEditPolling, QString::number(d.polling)},
                      {kEditTimeout, QString::number(d.timeout)},
                      {kEditRecover, QString::number(d.recover)},
                      {kEditRetry, QString::number(d.retry)},
                      {kEditKeepAlive, QString::number(d.keepAliveInterval)}};
        for (const auto& f : fields)
            EXPECT_EQ(page.itemText(f.id), f.shown) << f.id.id;
        EXPECT_EQ(page.isItemChecked(kCheckKeepAlive), d.keepAlive);
    }
}

// The keep-alive interval at both ends of 1..86400 s is kept; one step beyond is refused.
TEST_F(ModbusMasterPageTest, TheKeepAliveIntervalHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    // The exact line expected for each refused interval.
    const QString line = QStringLiteral("\"Keep Alive Interval\" Range: 1 - 86400 \r\n");
    const struct {
        const char* interval;
        QStringList messages;
    } cases[] = {{"1", {}}, {"86400", {}}, {"0", {line}}, {"86401", {line}}};
    // Counts only accepted devices. Name and address follow it, so a refused case's K name and
    // address are tried again by the next case: after K0 and K1, both "0" and "86401" use K2 and
    // 127.0.1.3.
    int added = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        harness.Show(node);
        list().clearSelection();
        addDevice(QStringLiteral("K%1").arg(added), {{kIpAddress, QStringLiteral("127.0.1.%1").arg(added + 1)},
                                                     {kCheckKeepAlive, true},
                                                     {kEditKeepAlive, QString::fromUtf8(c.interval)}});
        EXPECT_EQ(harness.messages(), c.messages);
        if (c.messages.isEmpty()) {
            ++added;
            // The stored interval equals the typed text as a number.
            EXPECT_EQ(harness.model().ModbusMasterDevices.back().KeepAliveInterval, QString::fromUtf8(c.interval).toInt());
        }
        EXPECT_EQ(harness.model().ModbusMasterDevices.size(), static_cast<size_t>(added));
    }
}

// Each number of a device at both ends of its range is kept, one step beyond either end is refused
// with its own line: TCP port 1-65535, unit ID 1-247, polling and recover delay 0-86400, fail retry
// 0-9, timeout 1-999999 ms (it took any number, 0 and -5 too). The edits take digits only, so
// nothing below 0 can be typed, the fail retry edit one digit, so nothing beyond 9, and the timeout
// edit six.
TEST_F(ModbusMasterPageTest, EachDeviceNumberHoldsAtBothEndsAndRefusesOneStepBeyond)
{
    // Each row names an edit, its label, its range, whether max+1 can be typed, and a pointer to
    // the member that stores it. Fail retry and timeout take no max+1 because their edits are one
    // and six digits long.
    const struct {
        ControlId edit;
        ControlId label;
        int minimum;
        int maximum;
        bool typedAbove;
        qint32 MODBUS_EXTERNAL_DEVICE_SETTINGS::*stored;
    } fields[] = {
        {kEditTcpPort, kLabelTcpPort, 1, 65535, true, &MODBUS_EXTERNAL_DEVICE_SETTINGS::TCPPort},
        {kEditUnitId, kLabelUnitId, 1, 247, true, &MODBUS_EXTERNAL_DEVICE_SETTINGS::UnitID},
        {kEditPolling, kLabelPolling, 0, 86400, true, &MODBUS_EXTERNAL_DEVICE_SETTINGS::Polling_Delay},
        {kEditRecover, kLabelRecover, 0, 86400, true, &MODBUS_EXTERNAL_DEVICE_SETTINGS::RecoverDelay},
        {kEditRetry, kLabelRetry, 0, 9, false, &MODBUS_EXTERNAL_DEVICE_SETTINGS::FailRetry},
        {kEditTimeout, kLabelTimeout, 1, 999999, false, &MODBUS_EXTERNAL_DEVICE_SETTINGS::Timeout},
    };
    int added = 0;
    for (const auto& f : fields) {
        // The label is read from the page, so the expected range line uses the text shown.
        const QString label = FieldLabel(f.label).Text(page);
        const QString line = FormatRangeErrorLine(label, f.minimum, f.maximum);
        // The minimum and maximum must be kept. min-1 is tried only when it is not negative, and
        // max+1 only where it can be typed. TCP port tries 1, 65535, 0 and 65536; fail retry tries
        // only 0 and 9.
        std::vector<std::pair<int, bool>> values{{f.minimum, true}, {f.maximum, true}};
        if (f.minimum > 0)
            values.push_back({f.minimum - 1, false});
        if (f.typedAbove)
            values.push_back({f.maximum + 1, false});
        for (const auto& [value, kept] : values) {
            SCOPED_TRACE(label.toStdString() + " " + std::to_string(value));
            harness.Show(node);
            list().clearSelection();
            addDevice(QStringLiteral("N%1").arg(added), {{kIpAddress, QStringLiteral("127.0.2.%1").arg(added + 1)},
                                                         {f.edit, QString::number(value)}});
            EXPECT_EQ(harness.messages(), kept ? QStringList{} : QStringList{line});
            if (kept) {
                ++added;
                ASSERT_EQ(harness.model().ModbusMasterDevices.size(), static_cast<size_t>(added));
                // The member pointer reads the field under test from the last stored device.
                EXPECT_EQ(harness.model().ModbusMasterDevices.back().*f.stored, value);
            }
            EXPECT_EQ(harness.model().ModbusMasterDevices.size(), static_cast<size_t>(added));
        }
    }
}

// Modify checks the edited device against every other one, whichever of two devices is edited onto
// the other's name, IP address or serial unit, and never against its own old values.
TEST_F(ModbusMasterPageTest, ModifyChecksTheDeviceAgainstTheOthersInEitherDirection)
{
    // Two Ethernet devices, then two serial devices on the first serial port with units 5 and 6.
    addDevice("Alpha", {{kIpAddress, QStringLiteral("127.0.0.1")}});
    list().clearSelection();
    addDevice("Beta", {{kIpAddress, QStringLiteral("127.0.0.2")}});
    list().clearSelection();
    addDevice("S1", {{kComboPort, 1}, {kEditUnitId, QStringLiteral("5")}});
    list().clearSelection();
    addDevice("S2", {{kComboPort, 1}, {kEditUnitId, QStringLiteral("6")}});
    ASSERT_EQ(harness.model().ModbusMasterDevices.size(), 4u);
    // Expected lines are built from the labels the page shows.
    const QStringList ipTaken{FormatItemErrorLine(FieldLabel(kLabelIp).Text(page))};
    const QStringList nameTaken{FormatItemErrorLine(FieldLabel(kLabelName).Text(page))};
    const QStringList unitTaken{LoadLangString(448) + "\r\n"};
    const struct {
        const char* name;
        int row;
        std::vector<ControlInput> inputs;
        QStringList messages;
    } cases[] = {
        {"the first onto the second's address", 0, {{kIpAddress, QStringLiteral("127.0.0.2")}}, ipTaken},
        {"the second onto the first's address", 1, {{kIpAddress, QStringLiteral("127.0.0.1")}}, ipTaken},
        {"the second onto the first's name in other case", 1, {{kEditName, QStringLiteral("alpha")}}, nameTaken},
        {"the first onto its own name in other case and its own address",
         0,
         {{kEditName, QStringLiteral("ALPHA")}, {kEditPolling, QStringLiteral("77")}},
         {}},
        {"the first onto an address of its own", 0, {{kIpAddress, QStringLiteral("127.0.0.3")}}, {}},
        {"the first serial device onto the second's unit", 2, {{kEditUnitId, QStringLiteral("6")}}, unitTaken},
        {"the second serial device onto the first's unit", 3, {{kEditUnitId, QStringLiteral("5")}}, unitTaken},
        {"a serial device keeping its own unit", 3, {{kEditRetry, QStringLiteral("7")}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness.Show(node);
        SelectListRows(list(), {c.row});
        for (const ControlInput& input : c.inputs)
            SetControl(page, input);
        // Snapshot taken after typing but before Modify, for comparing after a refusal.
        const std::vector<MODBUS_EXTERNAL_DEVICE_SETTINGS> before = harness.model().ModbusMasterDevices;
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), c.messages);
        if (!c.messages.isEmpty()) {
            EXPECT_TRUE(harness.model().ModbusMasterDevices == before) << "nothing is stored";
            EXPECT_TRUE(harness.logLines().isEmpty());
        } else {
            // The log line carries the 1-based row: editing row 3 logs with 4.
            EXPECT_EQ(harness.logLines(), QStringList{FormatLangString(618, "Modbus Master", c.row + 1)});
        }
    }
    // Only the accepted cases changed anything; the refused ones left units 5 and 6 and Beta's
    // address in place.
    const auto& devices = harness.model().ModbusMasterDevices;
    EXPECT_EQ(devices[0].Name, "ALPHA");
    EXPECT_EQ(devices[0].Polling_Delay, 77);
    EXPECT_EQ(devices[0].IpAddress, "127.0.0.3");
    EXPECT_EQ(devices[1].IpAddress, "127.0.0.2");
    EXPECT_EQ(devices[2].UnitID, 5);
    EXPECT_EQ(devices[3].UnitID, 6);
    EXPECT_EQ(devices[3].FailRetry, 7);
}

// Modify moves a device's serial port mark: the new port is marked, the old one is freed unless
// another device still uses it.
TEST_F(ModbusMasterPageTest, ModifyMovesThePortMarkAndKeepsAPortAnotherDeviceUses)
{
    auto* ports = page.item<QComboBox>(kComboPort);
    ASSERT_GT(ports->count(), 2) << "two serial ports offered";
    addDevice("S1", {{kComboPort, 1}, {kEditUnitId, QStringLiteral("5")}});
    list().clearSelection();
    addDevice("S2", {{kComboPort, 1}, {kEditUnitId, QStringLiteral("6")}});
    const auto& devices = harness.model().ModbusMasterDevices;
    ASSERT_EQ(devices.size(), 2u);
    const QString first = devices[0].RTUPort;
    // Shows the page, selects the row, types the inputs, forgets earlier messages, presses Modify
    // and expects no box.
    const auto modify = [&](int row, std::vector<ControlInput> inputs) {
        harness.Show(node);
        SelectListRows(list(), {row});
        for (const ControlInput& input : inputs)
            SetControl(page, input);
        harness.Forget();
        harness.Press(kButtonModify);
        EXPECT_EQ(harness.messages(), QStringList{});
    };
    // Trace: S1 moves to port 2 while the first port stays marked for S2. Then S2 moves to port 2
    // and the first port is freed. Then S2 goes to Ethernet and the second port stays marked for
    // S1.
    modify(0, {{kComboPort, 2}});
    const QString second = devices[0].RTUPort;
    ASSERT_NE(second, first);
    EXPECT_EQ(PortMark(harness.model(), first).IsUsedByService, 1) << "the other device still uses it";
    EXPECT_EQ(PortMark(harness.model(), second).IsUsedByService, 1);
    modify(1, {{kComboPort, 2}});
    EXPECT_EQ(devices[1].RTUPort, second);
    EXPECT_EQ(PortMark(harness.model(), first).IsUsedByService, 0) << "no device uses it any more";
    modify(1, {{kComboPort, 0}, {kIpAddress, QStringLiteral("127.0.0.4")}});
    EXPECT_EQ(devices[1].RTUPort, kEthernetPortKey);
    EXPECT_EQ(PortMark(harness.model(), second).IsUsedByService, 1) << "the first device still uses it";
}

// Commands with no device chosen asks to add the typed one; the name taken already refuses it.
// With the program's own boxes (each takes the window's activation while it shows), the focus goes
// back to the field the refusal names, not to the button pressed.
TEST(ModbusMasterRefusalFocusTest, ARefusalGivesTheFocusToTheFieldItNames)
{
    PageHarness<CModbusMasterDlg> harness;
    // The returned widget is the one pressed below; null ends the test.
    QWidget* commands = PrepareTakenDeviceName(harness);
    ASSERT_TRUE(commands);
    QWidget* window = harness.page().window();

    // Real message boxes are used for this scope instead of the harness's recorded ones.
    QtMessageBoxService realBoxes;
    ScopedMessageBoxService scoped(realBoxes);
    QStringList shown;
    // Every 10 ms the timer looks for a box. It fires inside each box's modal event loop, so every
    // box is answered.
    QTimer answering;
    answering.setInterval(10);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Acts only on a visible QMessageBox that is both the active modal widget and the active
        // window.
        if (!box || !box->isVisible() || QApplication::activeWindow() != box)
            return;
        shown << box->text();
        // The text is recorded before Return goes to the focused widget, or to the box if none has
        // the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    });
    answering.start();
    // Space presses the focused button. keyClick returns only after the box loops end, which is
    // why the timer is stopped after it.
    QTest::keyClick(commands, Qt::Key_Space);
    answering.stop();

    // Two boxes, the question and the name refusal; on failure their texts are shown joined by |.
    EXPECT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    // The refused device leaves the single stored device.
    EXPECT_EQ(harness.model().ModbusMasterDevices.size(), 1u);
    // The field the window gives the keys to when it is active again (the offscreen platform does
    // not hand a page harness's window its activation back by itself).
    EXPECT_EQ(window->focusWidget(), harness.page().control(kEditName));
}

} // namespace
