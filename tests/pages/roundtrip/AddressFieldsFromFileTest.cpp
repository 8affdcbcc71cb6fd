// Every page that shows an address of the project in IP address fields, opened from a project
// file that holds a text the fields cannot show: the fields stay empty and say so, never show
// another address (0.0.0.0), and an Apply that leaves them untouched keeps the file's text, so
// that the next save writes the file byte for byte as it was opened.
#include "CAlarmSNMPTrapDlg.h"
#include "CIPAddressCtrl.h"
#include "CListCtrlEx.h"
#include "CModbusMasterDlg.h"
#include "CSNMPProfilePage.h"
#include "CSNMPSelectTagsPage.h"
#include "CSettingLanDlg.h"
#include "InputNotice.h"
#include "PageHarness.h"
#include "ProjectReopen.h"
#include "SerialPortOffer.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// What the fields say of a text they cannot show.
QString CannotShow(const QString& text)
{
    // The notice and tooltip text a field must show for a text it cannot display. The text is
    // quoted verbatim.
    return QStringLiteral("\"%1\" is no address these fields can show (four numbers from 0 to 255 in the digits "
                          "0-9). It is kept as it is until you type another one here.")
        .arg(text);
}

// The messages an untouched Apply may produce. The Modbus ones end in "\r\n" exactly as the page
// emits them.
const QString kLanNotUsable = QStringLiteral("The device address cannot be empty, 0.0.0.0 or 255.255.255.255.");
const QString kModbusBadAddress = QStringLiteral("\"IP Address\" is not valid.\r\n");
const QString kModbusNoAddress = QStringLiteral("No entry in \"IP Address\": this field needs a value.\r\n");

// One address field of a page: where the project holds its text, how the page is made and
// brought to the entry that shows it, and the button that stores what the page shows.
struct AddressField {
    // Must match the field column of the rows table, since rows are picked by this name.
    const char* name;
    std::function<std::unique_ptr<CPropertyUIDialog>(IPageHost*)> make;
    std::function<TreeNodeInfo(const CDataCenter&)> node;
    std::function<void(CPropertyUIDialog&, CDataCenter&)> prepare; // once: the entry to show
    // Returns a reference into the project. Assigning through it puts a row's text straight into
    // the model before the save.
    std::function<QString&(CDataCenter&)> text;
    std::function<CIPAddressCtrl*(CPropertyUIDialog&)> control; // after the page is shown
    // The control id pressed as the untouched Apply; for the trap and Modbus pages it is their
    // Modify button.
    int apply;
};

// Turns a page type into the factory the harness is built with.
template <class Page>
std::function<std::unique_ptr<CPropertyUIDialog>(IPageHost*)> Make()
{
    return [](IPageHost* host) { return std::make_unique<Page>(host); };
}

// The LAN page of the slot's first interface, a static one, beside a second one elsewhere.
LanModuleSlotRecord& Lan(CDataCenter& model)
{
    return model.NetworkSettings.front();
}

void PrepareLan(CPropertyUIDialog&, CDataCenter& model)
{
    // Both interfaces are written below. In a void function, ASSERT only returns early, so the
    // test stops reporting through the failure.
    ASSERT_GE(Lan(model).Interfaces.size(), 2u);
    Lan(model).EthernetMode = 0;
    LanPortSettingBlock& first = Lan(model).Interfaces[0].Setting;
    first.IPConfiguration = 0;
    first.IpAddress = QStringLiteral("192.168.127.254");
    first.Netmask = QStringLiteral("255.255.255.0");
    first.Gateway = QStringLiteral("192.168.127.1");
    // The second interface gets its own addresses, so a field showing the wrong interface's text
    // would be caught.
    LanPortSettingBlock& second = Lan(model).Interfaces[1].Setting;
    second.IpAddress = QStringLiteral("10.20.0.5");
    second.Netmask = QStringLiteral("255.255.0.0");
}

// All LAN fields share the page, node and preparation and differ only by control id and project
// text.
AddressField LanField(const char* name, int id, std::function<QString&(CDataCenter&)> text)
{
    return {name,
            Make<CSettingLanDlg>(),
            [](const CDataCenter& model) {
                // The node carries the slot index of the first LAN slot, the same slot Lan()
                // edits.
                return NodeFor(1001, QStringLiteral("LAN"), model.NetworkSettings.front().SlotIndex);
            },
            PrepareLan,
            std::move(text),
            [id](CPropertyUIDialog& page) { return page.item<CIPAddressCtrl>(id); },
            CSettingLanDlg::kButtonApply};
}

// An Ethernet device added on the page as the user adds one.
void PrepareModbusDevice(CPropertyUIDialog& page, CDataCenter& model)
{
    SetControl(page, {ModbusMasterIds::kEditName, QStringLiteral("Pump RTU")});
    // Port index 0 must end up as the Ethernet port key, as the assert below checks. Otherwise the
    // device would have no IP address to test.
    SetControl(page, {ModbusMasterIds::kComboPort, 0});
    SetControl(page, {ModbusMasterIds::kIpAddress, QStringLiteral("127.0.0.7")});
    PressButton(page, ModbusMasterIds::kButtonAdd);
    ASSERT_EQ(model.ModbusMasterDevices.size(), 1u);
    ASSERT_EQ(model.ModbusMasterDevices.front().RTUPort, kEthernetPortKey);
}

// A trap entry added on the page as the user adds one, watching the project's first tag.
void PrepareTrap(CPropertyUIDialog& page, CDataCenter& model)
{
    auto& traps = dynamic_cast<CAlarmSNMPTrapDlg&>(page);
    ASSERT_FALSE(model.Tags.All().empty());
    const std::vector<TagRecord> first{model.Tags.All().front()};
    // Replaces the dialog, so AddTags receives the project's first tag at once.
    traps.SetTagChooser([first](const ChosenTagsSink& sink) { sink(first); });
    SetControl(traps.ProfileTab(), {SnmpProfileIds::kEditName, QStringLiteral("Trap one")});
    traps.TagsTab().AddTags();
    PressButton(traps, AlarmSnmpTrapIds::kButtonAdd);
    ASSERT_EQ(model.AlarmSnmpTrap.Entries.size(), 1);
}

// host picks Hostname_1 or Hostname_2 of the first trap entry's profile.
AddressField TrapField(const char* name, int id, QString SNMP_TRAP_PROFILE_SETTINGS::*host)
{
    return {name,
            Make<CAlarmSNMPTrapDlg>(),
            [](const CDataCenter&) { return NodeFor(143, QStringLiteral("SNMP Trap")); },
            PrepareTrap,
            [host](CDataCenter& model) -> QString& { return model.AlarmSnmpTrap.Entries[0].Profile.*host; },
            [id](CPropertyUIDialog& page) {
                auto& traps = dynamic_cast<CAlarmSNMPTrapDlg&>(page);
                // Selecting row 0 loads the entry into the profile tab before its field is
                // returned.
                traps.SelectRow(0);
                return traps.ProfileTab().item<CIPAddressCtrl>(id);
            },
            AlarmSnmpTrapIds::kButtonModify};
}

const std::vector<AddressField>& Fields()
{
    // Built once and reused; the rows table below must name each entry's name exactly.
    static const std::vector<AddressField> fields = {
        LanField("LAN address", CSettingLanDlg::kIpAddress,
                 [](CDataCenter& m) -> QString& { return Lan(m).Interfaces[0].Setting.IpAddress; }),
        LanField("LAN gateway", CSettingLanDlg::kIpGateway,
                 [](CDataCenter& m) -> QString& { return Lan(m).Interfaces[0].Setting.Gateway; }),
        LanField("LAN netmask", CSettingLanDlg::kIpNetmask,
                 [](CDataCenter& m) -> QString& { return Lan(m).Interfaces[0].Setting.Netmask; }),
        LanField("LAN DNS", CSettingLanDlg::kIpDns0, [](CDataCenter& m) -> QString& { return Lan(m).DNS_0; }),
        LanField("LAN DNS 2", CSettingLanDlg::kIpDns1, [](CDataCenter& m) -> QString& { return Lan(m).DNS_1; }),
        {"Modbus master device",
         Make<CModbusMasterDlg>(),
         [](const CDataCenter&) { return NodeFor(105, QStringLiteral("Modbus Master")); },
         PrepareModbusDevice,
         [](CDataCenter& m) -> QString& { return m.ModbusMasterDevices.front().IpAddress; },
         [](CPropertyUIDialog& page) {
             page.item<CListCtrlEx>(ModbusMasterIds::kListDevices)->SelectRow(0);
             return page.item<CIPAddressCtrl>(ModbusMasterIds::kIpAddress);
         },
         ModbusMasterIds::kButtonModify},
        TrapField("trap host 1", SnmpProfileIds::kIpHost1, &SNMP_TRAP_PROFILE_SETTINGS::Hostname_1),
        TrapField("trap host 2", SnmpProfileIds::kIpHost2, &SNMP_TRAP_PROFILE_SETTINGS::Hostname_2),
    };
    return fields;
}

// The four parts joined by '|', so four empty parts give "|||".
QString BoxTexts(const CIPAddressCtrl& control)
{
    QStringList boxes;
    for (int part = 0; part < 4; ++part)
        boxes.append(control.field(part)->text());
    return boxes.join(u'|');
}

TEST(AddressFieldsFromFileTest, ATextTheFieldsCannotShowIsSaidAndAnUntouchedApplyKeepsTheFile)
{
    // Each field has four rows: a number above 255, a host name, an empty text and a valid
    // address. Only the first two are said.
    const struct {
        const char* field;
        const char* text; // in the project file
        const char* boxes;
        bool said;
        QStringList messages; // of the untouched Apply; empty: stored
    } rows[] = {
        {"LAN address", "10.0.0.300", "|||", true, {}},
        {"LAN address", "host.local", "|||", true, {kLanNotUsable}},
        {"LAN address", "", "|||", false, {kLanNotUsable}},
        {"LAN address", "192.168.127.254", "192|168|127|254", false, {}},
        {"LAN gateway", "10.0.0.300", "|||", true, {}},
        {"LAN gateway", "host.local", "|||", true, {}},
        {"LAN gateway", "", "|||", false, {}},
        {"LAN gateway", "192.168.127.254", "192|168|127|254", false, {}},
        {"LAN netmask", "255.255.255.300", "|||", true, {}},
        {"LAN netmask", "host.local", "|||", true, {}},
        {"LAN netmask", "", "|||", false, {}},
        {"LAN netmask", "255.255.0.0", "255|255|0|0", false, {}},
        {"LAN DNS", "10.0.0.300", "|||", true, {}},
        {"LAN DNS", "host.local", "|||", true, {}},
        {"LAN DNS", "", "|||", false, {}},
        {"LAN DNS", "192.168.127.254", "192|168|127|254", false, {}},
        {"LAN DNS 2", "10.0.0.300", "|||", true, {}},
        {"LAN DNS 2", "host.local", "|||", true, {}},
        {"LAN DNS 2", "", "|||", false, {}},
        {"LAN DNS 2", "192.168.127.254", "192|168|127|254", false, {}},
        {"Modbus master device", "10.0.0.300", "|||", true, {kModbusBadAddress}},
        {"Modbus master device", "host.local", "|||", true, {kModbusBadAddress}},
        {"Modbus master device", "", "|||", false, {kModbusNoAddress}},
        {"Modbus master device", "192.168.127.254", "192|168|127|254", false, {}},
        {"trap host 1", "10.0.0.300", "|||", true, {}},
        {"trap host 1", "host.local", "|||", true, {}},
        {"trap host 1", "", "|||", false, {}},
        {"trap host 1", "192.168.127.254", "192|168|127|254", false, {}},
        {"trap host 2", "10.0.0.300", "|||", true, {}},
        {"trap host 2", "host.local", "|||", true, {}},
        {"trap host 2", "", "|||", false, {}},
        {"trap host 2", "192.168.127.254", "192|168|127|254", false, {}},
    };
    ScopedDeleteConfirmationSkipped unasked;
    // Collects the names of the fields run, so a row naming no field fails at the end instead of
    // being skipped.
    std::set<QString> fieldsRun;
    for (const AddressField& field : Fields()) {
        SCOPED_TRACE(field.name);
        // The page is made by the field's factory, so one harness type serves every page.
        PageHarness<CPropertyUIDialog> harness(field.make);
        CDataCenter& model = harness.model();
        const TreeNodeInfo node = field.node(model);
        harness.Show(node);
        // Runs once per field; all of that field's rows reuse the same entry and file path.
        field.prepare(harness.page(), model);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("plant.pelx"));
        fieldsRun.insert(QString::fromUtf8(field.name));
        for (const auto& row : rows) {
            if (QString::fromUtf8(row.field) != QString::fromUtf8(field.name))
                continue;
            const QString text = QString::fromUtf8(row.text);
            SCOPED_TRACE(row.text);
            // The text is written into the project, saved and read back in place. opened holds the
            // file bytes the last save must match.
            field.text(model) = text;
            ASSERT_TRUE(SaveAndReopenInPlaceAt(model, path));
            const QByteArray opened = FileBytes(path);
            ASSERT_EQ(field.text(model), text) << "the file's text as the project holds it";

            // Shown again so the page reads the reopened text, and the field is fetched anew after
            // the show.
            harness.Show(node);
            CIPAddressCtrl* address = field.control(harness.page());
            ASSERT_NE(address, nullptr);
            const QString said = row.said ? CannotShow(text) : QString();
            if (row.said) {
                // The notice can appear only after the show, so it is polled for instead of
                // checked at once.
                EXPECT_TRUE(QTest::qWaitFor([address] {
                    const InputNotice* shown = InputNotice::Of(*address->field(0));
                    return shown && shown->isVisible();
                })) << "the notice comes once the page is shown";
            }
            QCoreApplication::processEvents(); // a notice not due has had its turn too
            EXPECT_EQ(BoxTexts(*address), QString::fromUtf8(row.boxes));
            const InputNotice* notice = InputNotice::Of(*address->field(0));
            // No visible notice counts as an empty text, which must then match the empty said.
            EXPECT_EQ(notice && notice->isVisible() ? notice->text() : QString(), said);
            EXPECT_EQ(address->toolTip(), said);

            harness.Forget();
            harness.Press(field.apply);
            EXPECT_EQ(harness.messages(), row.messages);
            // Even when Apply was refused or stored, the project text must still be the file's
            // text.
            EXPECT_EQ(field.text(model), text);
            ASSERT_TRUE(model.SaveProject(path).Ok());
            // Saving after the untouched Apply must write the same bytes that were opened.
            EXPECT_EQ(FileBytes(path), opened) << "the save after the untouched Apply";
        }
    }
    // Every row's field must have been run; a misspelled name in the table fails here.
    for (const auto& row : rows)
        EXPECT_TRUE(fieldsRun.count(QString::fromUtf8(row.field))) << row.field << " is no field of the table";
}

} // namespace
