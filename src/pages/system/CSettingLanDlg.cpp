/*
 * Shows one slot's LAN record as a list of interfaces, with an editor for the selected interface.
 * OnPageShown reads the record from the model, refills the list and shows the first row. Selecting
 * a row calls showRow, which loads that row's settings and then runs the IP-config and
 * Ethernet-mode rules to enable or clear fields. The selection handler ignores changes made while
 * Busy is held. Apply copies the slot-wide fields and the selected interface into record_, checks
 * the address, writes through SetNetworkSetting, rereads the record and refreshes that one row.
 */
#include "CSettingLanDlg.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "FieldLabel.h"
#include "LanAddressRules.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "ListColumns.h"
#include "ListPageStrings.h"
#include "ListRows.h"
#include "ValidationReport.h"
#include "PageConversions.h"
#include "TextFormat.h"
#include "Validation.h"

#include <QComboBox>

namespace {

constexpr const char* kSection = "LAN";
constexpr const char* kCaptionFormat = "%s IP Setting";
// Five column titles, taken from kStringFirstColumn onward.
constexpr int kColumnCount = 5;
constexpr int kStaticOption = 0;    // the IP configuration whose addresses the user types
constexpr int kSwitchModeRow = 1;   // the interface without settings of its own in switch mode
constexpr int kUnlockedGateway = 1; // the gateway interface chosen when the lock is taken off
// The all-ones address; Apply refuses it as a device address, together with zero.
constexpr quint32 kBroadcast = 0xFFFFFFFFu;
const QString kLineBreak = QStringLiteral("\r\n");

// Joins lines with CRLF: "A" followed by "B" gives "A\r\nB".
void appendLine(QString& message, const QString& line)
{
    // Lines that end in their own break get no second one.
    message += message.isEmpty() || message.endsWith(kLineBreak) ? line : kLineBreak + line;
}

} // namespace

// The index into the IPConfig list is the stored IPConfiguration value, and the index into the
// GatewayCfg list is an interface row.
CSettingLanDlg::CSettingLanDlg(IPageHost* host)
    : CPropertyUIDialog(kTemplateId, host),
      ipConfigOptions_(OptionList(QString::fromUtf8(kSection), QStringLiteral("IPConfig"))),
      interfaceNames_(OptionList(QString::fromUtf8(kSection), QStringLiteral("GatewayCfg")))
{}

bool CSettingLanDlg::OnInitDialog()
{
    LayoutListPage({.list = kListInterfaces, .rightButton = kButtonApply});
    if (auto* list = item<CListCtrlEx>(kListInterfaces)) {
        QStringList titles;
        // Titles come from five consecutive language strings, kStringFirstColumn plus 0 through 4.
        for (int column = 0; column < kColumnCount; ++column)
            titles << LoadLangString(kStringFirstColumn + static_cast<unsigned>(column));
        InsertNumberedColumns(*list, titles);
        QObject::connect(list, &CListCtrlEx::itemSelectionChanged, this, [this] {
            // Selections made while Busy is held, such as refilling or selecting the first item,
            // do nothing here; OnPageShown calls showRow itself.
            if (!IsBusy())
                showRow(selectedRow());
        });
    }
    item<QComboBox>(kComboIPConfig)->addItems(ipConfigOptions_);
    item<QComboBox>(kComboGateway)->addItems(interfaceNames_);
    // Preselects the second interface when there are at least two, otherwise nothing.
    item<QComboBox>(kComboGateway)->setCurrentIndex(interfaceNames_.size() > 1 ? 1 : -1);
    OnUserChange(kComboIPConfig, [this] { applyIPConfigRule(); });
    onClicked(kCheckLock, [this] { applyLockRule(); });
    OnUserChange(kComboEthernetMode, [this] { applyEthernetModeRule(); });
    OnApplyClicked(kButtonApply, [this] { return Apply(); });
    return true;
}

void CSettingLanDlg::OnPageShown()
{
    SetMainListId(kListInterfaces);
    readRecord();
    refillList();
    // Busy is held to the end of the method, so SelectFirstListItem does not run showRow; showRow
    // runs once, last.
    BusyGuard busy(Busy());
    SelectFirstListItem(kListInterfaces);
    setItemText(kIpDns0, record_.DNS_0);
    setItemText(kIpDns1, record_.DNS_1);
    // Must come before showRow, because showRow ends in applyEthernetModeRule, which reads this
    // combo.
    fillEthernetMode();
    showRow(selectedRow());
}

void CSettingLanDlg::readRecord()
{
    // Reset first, so a missing model leaves an empty record and not the previous data.
    record_ = {};
    if (const CDataCenter* model = GetDataCenter())
        model->GetNetworkSetting(GetNodeInfo().slotIndex, record_);
}

QStringList CSettingLanDlg::rowTexts(int row) const
{
    const LanPortSettingBlock& setting = record_.Interfaces[row].Setting;
    // Texts for columns 1 to 4. An IPConfiguration outside the option list gives an empty text.
    return {ipConfigOptions_.value(setting.IPConfiguration), setting.IpAddress, setting.Netmask, setting.Gateway};
}

void CSettingLanDlg::refillList()
{
    auto* list = item<CListCtrlEx>(kListInterfaces);
    if (!list)
        return;
    BusyGuard busy(Busy());
    // Capped by both counts so rowTexts never indexes past Interfaces: a ChannelCount of 4 with 2
    // stored interfaces gives 2 rows.
    const int count = std::min<int>(record_.ChannelCount, static_cast<int>(record_.Interfaces.size()));
    FillNumberedRows(*list, count, [this](int row) { return rowTexts(row); });
}

int CSettingLanDlg::selectedRow() const
{
    const auto* list = item<CListCtrlEx>(kListInterfaces);
    return list ? list->GetFirstSelectedRow() : -1;
}

int CSettingLanDlg::ethernetMode() const
{
    const auto* mode = item<QComboBox>(kComboEthernetMode);
    // Returns -1 when the combo is missing or has no current item; otherwise the item's data, 0 or
    // 1 as added in fillEthernetMode.
    return mode && mode->currentIndex() >= 0 ? mode->currentData().toInt() : -1;
}

void CSettingLanDlg::showRow(int row)
{
    if (row < 0 || row >= static_cast<int>(record_.Interfaces.size()))
        return;
    BusyGuard busy(Busy());
    const LanPortSettingBlock& setting = record_.Interfaces[row].Setting;
    // The lock belongs to the whole slot but can only be changed while the first interface is
    // selected.
    checkItem(kCheckLock, record_.Lock != 0);
    enableItem(kCheckLock, row == 0);
    // For other rows the IP-config combo is enabled again, because applyLockRule may have disabled
    // it.
    if (row != 0)
        enableItem(kComboIPConfig, true);
    setItemText(kStaticCaption, FormatText(QString::fromUtf8(kCaptionFormat), {interfaceNames_.value(row)}));
    const int option = setting.IPConfiguration;
    // A stored option outside the list selects nothing (-1).
    item<QComboBox>(kComboIPConfig)->setCurrentIndex(option >= 0 && option < ipConfigOptions_.size() ? option : -1);
    applyIPConfigRule();
    const int gateway = record_.DefaultGatewayInterface;
    item<QComboBox>(kComboGateway)->setCurrentIndex(gateway >= 0 && gateway < interfaceNames_.size() ? gateway : -1);
    // The gateway combo is disabled only when Lock is exactly 1.
    enableItem(kComboGateway, record_.Lock != 1);
    // When applyIPConfigRule has locked the address fields, it has just cleared them, so stored
    // addresses are not shown for a non-static configuration.
    if (!addressesLocked_) {
        setItemText(kIpAddress, setting.IpAddress);
        setItemText(kIpNetmask, setting.Netmask);
        setItemText(kIpGateway, setting.Gateway);
    }
    applyEthernetModeRule();
}

void CSettingLanDlg::applyIPConfigRule()
{
    // Compared by combo text with the first option, so only kStaticOption unlocks the address
    // fields.
    addressesLocked_ = itemText(kComboIPConfig) != ipConfigOptions_.value(kStaticOption);
    for (int id : {kIpAddress.id, kIpNetmask.id, kIpGateway.id}) {
        enableItem(id, !addressesLocked_);
        if (addressesLocked_)
            setItemText(id, QString());
    }
}

void CSettingLanDlg::applyLockRule()
{
    auto* config = item<QComboBox>(kComboIPConfig);
    auto* gateway = item<QComboBox>(kComboGateway);
    const bool locked = isItemChecked(kCheckLock);
    if (locked) {
        // Locking forces the static configuration and the first gateway interface.
        config->setCurrentIndex(kStaticOption);
        gateway->setCurrentIndex(0);
    } else {
        // Unlocking picks interface 1, or the last entry when there are fewer: one entry gives 0,
        // and an empty combo gives -1.
        gateway->setCurrentIndex(std::min<int>(kUnlockedGateway, gateway->count() - 1));
    }
    config->setEnabled(!locked);
    gateway->setEnabled(!locked);
}

void CSettingLanDlg::fillEthernetMode()
{
    // The mode controls are shown only for the 4100 series, but the combo is filled either way, so
    // ethernetMode still returns the stored mode.
    const bool shown = GetDataCenter() && GetDataCenter()->IsSeries4100();
    showItem(kLabelEthernetMode, shown);
    showItem(kComboEthernetMode, shown);
    auto* mode = item<QComboBox>(kComboEthernetMode);
    mode->clear();
    mode->addItem(LoadLangString(kStringSeparateMode), 0);
    mode->addItem(LoadLangString(kStringSwitchMode), 1);
    // A stored mode other than 0 or 1 finds no item and selects nothing, so ethernetMode returns
    // -1.
    mode->setCurrentIndex(mode->findData(record_.EthernetMode));
}

void CSettingLanDlg::applyEthernetModeRule()
{
    const int row = selectedRow();
    const bool switchMode = ethernetMode() == 1;
    {
        // The page refills the gateway list: a choice the user made there is gone, and what it
        // shows now is the page's, not the user's edit.
        BusyGuard busy(Busy());
        auto* gateway = item<QComboBox>(kComboGateway);
        gateway->clear();
        // With no selected row, the gateway combo is left empty.
        if (row >= 0 && switchMode) {
            // In switch mode only the first interface is offered as the gateway.
            gateway->addItem(interfaceNames_.value(0));
            gateway->setCurrentIndex(0);
        } else if (row >= 0) {
            gateway->addItems(interfaceNames_);
            const int stored = record_.DefaultGatewayInterface;
            // Reselects the stored gateway, because clear dropped the previous choice.
            gateway->setCurrentIndex(stored >= 0 && stored < gateway->count() ? stored : -1);
        }
    }
    if (row < 0)
        return;
    if (switchMode) {
        // In switch mode, row 1 has no settings of its own, so its config and address fields are
        // disabled. Other rows keep the address fields only for a static configuration.
        const bool ownSettings = row != kSwitchModeRow;
        enableItem(kComboIPConfig, ownSettings);
        for (int id : {kIpAddress.id, kIpNetmask.id, kIpGateway.id})
            enableItem(id, ownSettings && !addressesLocked_);
        return;
    }
    enableItem(kComboIPConfig, true);
    // In separate mode the IP-config rule decides the address fields again.
    applyIPConfigRule();
}

QString CSettingLanDlg::conflictsWithOtherInterfaces(int row) const
{
    // An unparsable address or mask skips only the network comparison. The equal-address check
    // needs just the two addresses.
    const std::optional<Octets> address = StoredOctets(itemText(kIpAddress));
    const std::optional<Octets> mask = StoredOctets(itemText(kIpNetmask));
    QString message;
    bool sameNetworkFound = false;
    // Each other interface can add lines, and an identical address is reported whatever the masks
    // are.
    for (int other = 0; other < static_cast<int>(record_.Interfaces.size()); ++other) {
        if (other == row)
            continue;
        const LanPortSettingBlock& stored = record_.Interfaces[other].Setting;
        const std::optional<Octets> otherAddress = StoredOctets(stored.IpAddress);
        const std::optional<Octets> otherMask = StoredOctets(stored.Netmask);
        if (otherAddress && address && *otherAddress == *address)
            appendLine(message, FormatItemErrorLine(FieldLabel(kLabelAddress).Text(*this)));
        if (!otherAddress || !otherMask || !address || !mask)
            continue;
        const NetworkRelation relation = RelateNetworks(*address, *mask, *otherAddress, *otherMask);
        // After a same-network line, later overlap lines are dropped, but an earlier one stays.
        // Same then overlap gives one line; overlap then same gives two.
        if (relation == NetworkRelation::SameNetwork) {
            appendLine(message, LoadLangString(kStringSameNetwork));
            sameNetworkFound = true;
        } else if (relation == NetworkRelation::Overlapping && !sameNetworkFound) {
            appendLine(message, LoadLangString(kStringOverlappingNetwork));
        }
    }
    return message;
}

bool CSettingLanDlg::Apply()
{
    CDataCenter* model = GetDataCenter();
    if (!model)
        return false;
    // Slot-wide values go into record_ before the checks. A refusal leaves them there, unwritten,
    // until the next readRecord.
    record_.EthernetMode = ethernetMode();
    const auto* list = item<CListCtrlEx>(kListInterfaces);
    // Exactly one selected row is needed; none, or several, is refused with a message.
    if (!list || list->GetSelectedRows().size() != 1) {
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), control(kListInterfaces));
        return false;
    }
    const int row = selectedRow();
    // The combo index is stored as the interface row. In switch mode the combo holds only the
    // first interface, so this is 0.
    record_.DefaultGatewayInterface = item<QComboBox>(kComboGateway)->currentIndex();
    record_.Lock = isItemChecked(kCheckLock) ? 1 : 0;
    record_.DNS_0 = itemText(kIpDns0);
    record_.DNS_1 = itemText(kIpDns1);
    if (row < 0 || row >= static_cast<int>(record_.Interfaces.size()))
        return false;
    // Address checks run only for a static configuration. The other configurations cleared these
    // fields, so they are written empty.
    if (!addressesLocked_) {
        const std::optional<Octets> address = StoredOctets(itemText(kIpAddress));
        // An unparsable address counts as 0 and is refused like the all-ones broadcast.
        const quint32 value = address ? AddressValue(*address) : 0;
        if (value == 0 || value == kBroadcast) {
            ShowFieldRefusal(FormatLangString(kStringBadDeviceAddress, LoadLangString(kStringAddressNotUsable)),
                             control(kIpAddress), MB_OK | MB_ICONERROR | MB_TOPMOST);
            return false;
        }
        // The conflict check runs only in separate mode (0).
        const QString conflicts = record_.EthernetMode == 0 ? conflictsWithOtherInterfaces(row) : QString();
        if (!conflicts.isEmpty()) {
            ShowFieldRefusal(conflicts, control(kIpAddress));
            return false;
        }
    }
    LanPortSettingBlock& setting = record_.Interfaces[row].Setting;
    setting.IPConfiguration = item<QComboBox>(kComboIPConfig)->currentIndex();
    setting.IpAddress = itemText(kIpAddress);
    setting.Netmask = itemText(kIpNetmask);
    setting.Gateway = itemText(kIpGateway);
    // Writes the slot record for this row, then rereads it so record_ holds what the model kept.
    model->SetNetworkSetting(GetNodeInfo().slotIndex, row, record_);
    readRecord();
    // Only the edited row is refreshed, in columns 1 onward after the numbered column.
    if (auto* rows = item<CListCtrlEx>(kListInterfaces)) {
        const QStringList texts = rowTexts(row);
        for (int column = 0; column < texts.size(); ++column)
            rows->SetItemText(row, column + 1, texts[column]);
    }
    // The log line names the node and the row counted from 1.
    AddLogLine(FormatLangString(kStringEntryModified, GetNodeInfo().shownText, row + 1));
    return true;
}
