#pragma once
// What the Modbus page tests share: tags of a chosen data-type code added to the harness project,
// the serial port marks of the project's serial module records, and the master page made ready
// for a refusal of a taken device name.

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "NoticeableDelays.h"
#include "PageHarness.h"
#include "SerialPortOffer.h"
#include "TagRecord.h"
#include "TypeIds.h"

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace ModbusPageSupport {

// Tags of the code at free addresses "0.9<n>.<1500 + code>", named name0, name1, ...
inline std::vector<TagRecord> AddTags(CDataCenter& model, const QString& name, int code, int count)
{
    static int next = 0;
    std::vector<TagRecord> tags;
    for (int i = 0; i < count; ++i) {
        TagRecord tag;
        const QString address = QStringLiteral("0.%1.%2").arg(900 + next++).arg(RegisterType::Base + code);
        tag.Construct(name + QString::number(i), QString(), QStringLiteral("IR"), RegisterType::Base + code, address, 1,
                      code, 2);
        model.AppendTag(tag);
        tags.push_back(tag);
    }
    return tags;
}

// The external device "Meter" on the Ethernet port, the first device of the Modbus master page.
inline bool AddEthernetMeter(CDataCenter& model)
{
    MODBUS_EXTERNAL_DEVICE_SETTINGS device;
    device.Name = "Meter";
    device.RTUPort = kEthernetPortKey;
    std::vector<CDataCenter::TagChange> created;
    return model.CreateModbusMasterDevice(device, created);
}

inline SerialPortSettingBlock PortMark(const CDataCenter& model, const QString& key)
{
    const std::optional<SerialPortChoice> port = ParseSerialPortKey(key);
    PortModuleSlotRecord record;
    if (!port || !model.GetSerialSetting(port->Slot, record) || port->Port >= static_cast<int>(record.Ports.size())) {
        ADD_FAILURE() << "no serial port " << key.toStdString();
        return {};
    }
    return record.Ports[static_cast<size_t>(port->Port)].Setting;
}

inline QStringList ComboTexts(const QWidget* widget)
{
    QStringList texts;
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    }
    return texts;
}

inline QStringList Column(const CListCtrlEx& list, int column)
{
    QStringList texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts << list.GetItemText(row, column);
    return texts;
}

// Modbus Master's page with the device "A" at 127.0.0.1, none chosen and 127.0.0.2 typed, its
// window active and the keys on Commands, which then offers to add the typed device: its name is
// taken. The Commands button; null (with the failure reported) when the page did not get there.
inline QWidget* PrepareTakenDeviceName(PageHarness<CModbusMasterDlg>& harness)
{
    using namespace ModbusMasterIds;
    harness.Show(NodeFor(105, QStringLiteral("Modbus Master")));
    harness.Set({{kEditName, QStringLiteral("A")}, {kIpAddress, QStringLiteral("127.0.0.1")}});
    harness.Press(kButtonAdd);
    if (harness.model().ModbusMasterDevices.size() != 1u) {
        ADD_FAILURE() << "the device A was not added";
        return nullptr;
    }
    harness.page().template item<CListCtrlEx>(kListDevices)->clearSelection();
    harness.Set({{kIpAddress, QStringLiteral("127.0.0.2")}});
    QWidget* window = harness.page().window();
    window->activateWindow();
    QWidget* commands = harness.page().control(kButtonCommands);
    const int waitMs = static_cast<int>(NoticeableDelays::kHangGuard.count());
    if (!QTest::qWaitForWindowActive(window, waitMs)) {
        ADD_FAILURE() << "the page's window did not become active";
        return nullptr;
    }
    commands->setFocus(Qt::TabFocusReason);
    if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == commands; }, waitMs)) {
        ADD_FAILURE() << "the keys did not reach Commands";
        return nullptr;
    }
    return commands;
}

} // namespace ModbusPageSupport
