/*
 * Runs the Modbus master page: a list of external devices beside fields for editing one, with Add,
 * Modify and Delete writing straight into the model. devices_ is a copy of the model's devices,
 * reloaded by refillDevices after every change, and every row index in showDevice, check and the
 * buttons refers to that copy. Selecting exactly one row shows that device through showDevice.
 * readFields builds a Device from the fields, and check refuses it with one report listing every
 * problem. The Commands button opens CExternalDeviceSettingDlg on the selected device, offering to
 * add the typed device first when none is selected.
 */
#include "CModbusMasterDlg.h"

#include "CDataCenter.h"
#include "CExternalDeviceSettingDlg.h"
#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "ConfirmDeleteDlg.h"
#include "EntryNameCheck.h"
#include "ListColumns.h"
#include "ListPageStrings.h"
#include "ListRows.h"
#include "ModbusMasterLimits.h"
#include "PageConversions.h"
#include "TagDialogStrings.h"
#include "TextFormat.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>

using namespace ModbusMasterIds;
using Device = MODBUS_EXTERNAL_DEVICE_SETTINGS;

namespace {

// Text ids. The first is shown when a serial device repeats another's unit ID on the same port.
// The second asks whether to add a device before opening its commands.
constexpr unsigned kStringSerialUnitTaken = 448;
constexpr unsigned kStringAskAddDevice = 638;
// Eleven title ids against ten texts from rowTexts: the list is filled through FillNumberedRows.
constexpr unsigned kColumns[] = {432, 433, 857, 858, 435, 436, 437, 438, 441, 825, 439};
constexpr int kColumnWidths[] = {30, 100};
// Names and addresses share the room; the numbers are as wide as their titles.
const std::vector<ColumnWidth> kColumnFit = {{.pixels = 30}, {.share = 2}, {.share = 2}, {.share = 2}, {.share = 1},
                                             {.share = 2},   {},          {},          {},          {},
                                             {}};
// A UnitID outside 0..255 appears as 1 in the list, so -1 and 300 both show "1".
constexpr int kHighestUnitShown = 255;
constexpr int kKeepAliveOffInterval = ModbusMasterLimits::kKeepAliveOffInterval;
constexpr int kMinKeepAlive = ModbusMasterLimits::kMinKeepAliveInterval;
constexpr int kMaxKeepAlive = ModbusMasterLimits::kMaxKeepAliveInterval;
const QString kKeepAliveName = QStringLiteral("Keep Alive Interval");
// Written by applyPortRule into an empty or "0" TCP port field whenever Ethernet is chosen.
const QString kDefaultTcpPort = QStringLiteral("502");

} // namespace

CModbusMasterDlg::CModbusMasterDlg(IPageHost* host)
    : CPropertyUIDialog(kTemplate, host), ports_(LoadLangString(kStringEthernetPort), kEthernetPortKey)
{
    // The TCP port is bound apart from numbers_ because it is read and validated only for Ethernet
    // (readFields, checkEthernet), while numbers_ is handled for every port.
    tcpPort_.Bind(kEditTcpPort, kLabelTcpPort, &Device::TCPPort, AsRequiredNumber(defaults_.TCPPortValue));
    numbers_.Bind(kEditUnitId, kLabelUnitId, &Device::UnitID, AsRequiredNumber(defaults_.UnitIDValue))
        .Bind(kEditPolling, kLabelPolling, &Device::Polling_Delay, AsRequiredNumber(defaults_.PollingDelayValue))
        .Bind(kEditTimeout, kLabelTimeout, &Device::Timeout, AsRequiredNumber(defaults_.TimeoutValue()))
        .Bind(kEditRecover, kLabelRecover, &Device::RecoverDelay, AsRequiredNumber(defaults_.RecoverDelayValue))
        .Bind(kEditRetry, kLabelRetry, &Device::FailRetry, AsRequiredNumber(defaults_.FailRetryValue));
    // A device typed and not added is an edit not applied: leaving the page asks.
    SetEntryFields(
        [this] {
            // BoundForms returns a single form, so the port, IP and keep-alive controls, which no
            // binding covers, join it and also count as device fields for the leaving prompt.
            std::vector<BoundForm> fields = BoundForms();
            fields.front().controls.insert(fields.front().controls.end(),
                                           {kComboPort, kIpAddress, kCheckKeepAlive, kEditKeepAlive});
            return fields;
        },
        [this] { return AddDevice(); }, [this] { return ModifyDevice(); });
}

bool CModbusMasterDlg::OnInitDialog()
{
    LayoutListPage(
        {.list = kListDevices, .leftButton = kButtonAdd, .middleButton = kButtonModify, .rightButton = kButtonDelete});
    SetMainListId(kListDevices);
    auto* list = item<CListCtrlEx>(kListDevices);
    InsertColumns(*list, kColumns, kColumnWidths);
    FitColumnsToWidth(*list, kColumnFit);
    setItemText(kButtonCommands, LoadLangString(kStringCommand) + QStringLiteral("..."));
    control(kIpAddress)->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); // one row, as the edits
    writeRangeTexts();
    // The keep-alive box enables its edit directly, and a user change of port reapplies the whole
    // port rule.
    onClicked(kButtonAdd, [this] { AddDevice(); });
    onClicked(kButtonModify, [this] { ModifyDevice(); });
    onClicked(kButtonDelete, [this] { DeleteDevices(); });
    onClicked(kButtonCommands, [this] { OpenCommands(); });
    onClicked(kCheckKeepAlive, [this] { enableItem(kEditKeepAlive, isItemChecked(kCheckKeepAlive)); });
    OnUserChange(kComboPort, [this] { applyPortRule(); });
    connect(list, &CListCtrlEx::itemSelectionChanged, this, [this] { showSelectedDevice(); });
    return true;
}

void CModbusMasterDlg::writeRangeTexts()
{
    setItemText(kRangeUnitId, RangeTextOf(defaults_.UnitIDValue));
    setItemText(kRangeTcpPort, RangeTextOf(defaults_.TCPPortValue));
    setItemText(kRangeRetry, RangeTextOf(defaults_.FailRetryValue));
    setItemText(kRangePolling, RangeTextOf(defaults_.PollingDelayValue, "ms (%1-%2)"));
    setItemText(kRangeRecover, RangeTextOf(defaults_.RecoverDelayValue, "sec(s) (%1-%2)"));
}

void CModbusMasterDlg::OnPageShown()
{
    SetMainListId(kListDevices);
    const CDataCenter* model = GetDataCenter();
    if (!model)
        return;
    {
        // Filled under Busy so the selection and change handlers that test IsBusy ignore the
        // rebuilding.
        BusyGuard busy(Busy());
        ports_.Rebuild(*model, SerialPortUser::ModbusMaster, *item<QComboBox>(kComboPort));
    }
    // The list is filled with nothing selected and the fields are blanked first. Selecting the
    // first row afterwards, outside any guard, lets showSelectedDevice load that device.
    refillDevices(-1);
    showDevice(-1);
    SelectFirstListItem(kListDevices);
}

// ---- the list and the fields ----

QStringList CModbusMasterDlg::rowTexts(const Device& device) const
{
    // Returns an empty text past the end, so a device with zero or one tag definitions still
    // yields ten texts.
    const auto definitionName = [&device](int i) {
        return i < device.TagDefinitions.size() ? device.TagDefinitions[i].Name : QString();
    };
    const bool unitShown = device.UnitID >= 0 && device.UnitID <= kHighestUnitShown;
    return {device.Name,
            definitionName(0),
            definitionName(1),
            ports_.TextOf(device.RTUPort),
            device.IpAddress,
            QString::number(device.TCPPort),
            QString::number(unitShown ? device.UnitID : 1),
            QString::number(device.Timeout),
            device.KeepAliveEnable ? QString::number(device.KeepAliveInterval) : QString(),
            QString::number(device.Polling_Delay)};
}

void CModbusMasterDlg::refillDevices(int selectRow)
{
    // The whole copy is replaced; stale indices would otherwise point at the wrong device after an
    // add or delete.
    devices_ = GetDataCenter()->GetModbusMasterDevices();
    auto* list = item<CListCtrlEx>(kListDevices);
    {
        BusyGuard busy(Busy());
        // Under Busy, selection changes made while filling do not reach showDevice.
        FillNumberedRows(*list, static_cast<int>(devices_.size()), [this](int row) { return rowTexts(devices_[row]); });
    }
    // A row of -1, or one past the end, leaves nothing selected.
    if (selectRow >= 0 && selectRow < list->GetItemCount())
        SelectListRows(*list, {selectRow});
}

int CModbusMasterDlg::selectedRow() const
{
    return item<CListCtrlEx>(kListDevices)->GetFirstSelectedRow();
}

void CModbusMasterDlg::showSelectedDevice()
{
    // Ignores selection changes made by the page's own fills.
    if (IsBusy())
        return;
    const QList<int> rows = item<CListCtrlEx>(kListDevices)->GetSelectedRows();
    // With none or several rows selected, the fields show defaults, as Modify cannot tell which
    // row to show.
    showDevice(rows.size() == 1 ? rows.front() : -1);
}

void CModbusMasterDlg::showDevice(int row)
{
    BusyGuard busy(Busy());
    // Without a valid row, the fields show defaults_ after Reset.
    Device device = defaults_;
    device.Reset();
    if (row >= 0 && row < static_cast<int>(devices_.size()))
        device = devices_[static_cast<size_t>(row)];
    setItemText(kEditName, device.Name);
    setItemText(kIpAddress, device.IpAddress);
    // A new entry takes the first port. A stored port no longer offered gives index -1, which
    // check refuses.
    item<QComboBox>(kComboPort)->setCurrentIndex(row < 0 ? 0 : ports_.IndexOf(device.RTUPort));
    numbers_.Fill(*this, device);
    tcpPort_.Fill(*this, device);
    checkItem(kCheckKeepAlive, device.KeepAliveEnable != 0);
    setItemText(kEditKeepAlive, QString::number(device.KeepAliveInterval));
    // Run after filling so enabling follows the shown port, and an empty Ethernet port becomes
    // 502.
    applyPortRule();
    EntryShown(row >= 0 && row < static_cast<int>(devices_.size()));
}

bool CModbusMasterDlg::isEthernet() const
{
    return ports_.KeyAt(item<QComboBox>(kComboPort)->currentIndex()) == kEthernetPortKey;
}

void CModbusMasterDlg::applyPortRule()
{
    const bool ethernet = isEthernet();
    // Off Ethernet, the IP, TCP port and keep-alive controls are disabled and keep-alive is
    // unchecked. Its edit is enabled only for Ethernet with the box checked.
    for (int id : {kIpAddress.id, kLabelIp.id, kEditTcpPort.id, kLabelTcpPort.id, kCheckKeepAlive.id})
        enableItem(id, ethernet);
    const QString port = itemText(kEditTcpPort).trimmed();
    if (ethernet && (port.isEmpty() || port == QStringLiteral("0")))
        setItemText(kEditTcpPort, kDefaultTcpPort);
    if (!ethernet)
        checkItem(kCheckKeepAlive, false);
    enableItem(kEditKeepAlive, ethernet && isItemChecked(kCheckKeepAlive));
}

// ---- reading and checking ----

Device CModbusMasterDlg::readFields(Device device) const
{
    // Writes onto the given device: defaults_ on Add, the stored device on Modify. Members with no
    // field, such as Commands and TagDefinitions, carry over.
    device.Name = itemText(kEditName);
    device.RTUPort = ports_.KeyAt(item<QComboBox>(kComboPort)->currentIndex());
    numbers_.Store(*this, device);
    const bool ethernet = isEthernet();
    device.IpAddress = ethernet ? itemText(kIpAddress).trimmed() : QString();
    // A serial device stores no IP, port 0 and the off interval for keep-alive.
    device.TCPPort = 0;
    if (ethernet)
        tcpPort_.Store(*this, device);
    device.KeepAliveEnable = ethernet && isItemChecked(kCheckKeepAlive) ? 1 : 0;
    device.KeepAliveInterval =
        device.KeepAliveEnable ? itemText(kEditKeepAlive).trimmed().toInt() : kKeepAliveOffInterval;
    return device;
}

bool CModbusMasterDlg::check(const Device& device, Mode mode, int row) const
{
    // Every problem is collected into one report, and the device passes only when ShowIfAny finds
    // nothing to show.
    ValidationReport report;
    CheckEntryName(device.Name, FieldLabel(kLabelName).Text(*this), devices_, mode == Mode::Add ? -1 : row,
                   control(kEditName), report);
    // A stored port the project no longer offers shows no entry: there is no port to store.
    if (item<QComboBox>(kComboPort)->currentIndex() < 0)
        report.Add(FormatInvalidItemLine(control(kComboPort)->accessibleName()), control(kComboPort));
    if (isEthernet())
        checkEthernet(device, mode == Mode::Add ? -1 : row, report);
    const bool serialPort = !isEthernet() && !device.RTUPort.isEmpty();
    // Two serial devices on one RTU port clash when their unit IDs match. Pointer distance gives
    // each device's index, so the modified row is skipped: modifying row 2 with unit 1 fails if
    // row 0 has unit 1 on that port. Add passes -1, which skips nothing.
    const bool unitTaken =
        serialPort && std::any_of(devices_.begin(), devices_.end(), [&](const Device& other) {
            return &other - devices_.data() != row && other.RTUPort == device.RTUPort && other.UnitID == device.UnitID;
        });
    if (unitTaken)
        report.Add(LoadLangString(kStringSerialUnitTaken) + QStringLiteral("\r\n"), control(kEditUnitId));
    numbers_.Validate(*this, report);
    return !report.ShowIfAny();
}

void CModbusMasterDlg::checkEthernet(const Device& device, int row, ValidationReport& report) const
{
    // The interval is checked only when keep-alive is on. toLongLong lets very long numbers
    // compare without int overflow.
    if (isItemChecked(kCheckKeepAlive)) {
        const QString interval = itemText(kEditKeepAlive).trimmed();
        if (interval.isEmpty())
            report.Add(FormatNoEntryLine(kKeepAliveName), control(kEditKeepAlive));
        else if (interval.toLongLong() < kMinKeepAlive || interval.toLongLong() > kMaxKeepAlive)
            report.Add(
                QStringLiteral("\"%1\" Range: %2 - %3 \r\n").arg(kKeepAliveName).arg(kMinKeepAlive).arg(kMaxKeepAlive),
                control(kEditKeepAlive));
    }
    const QString ipLabel = FieldLabel(kLabelIp).Text(*this);
    report.Add(AsIPv4{ControlType::IPAddress}.Check(*control(kIpAddress), ipLabel), control(kIpAddress));
    // Two devices may not share an IP address, compared ignoring case. The modified row is skipped
    // as in check.
    const bool ipTaken = std::any_of(devices_.begin(), devices_.end(), [&](const Device& other) {
        return &other - devices_.data() != row && other.IpAddress.compare(device.IpAddress, Qt::CaseInsensitive) == 0;
    });
    if (ipTaken)
        report.Add(FormatItemErrorLine(ipLabel), control(kIpAddress));
    tcpPort_.Validate(*this, report);
}

// ---- the buttons ----

bool CModbusMasterDlg::AddDevice()
{
    CDataCenter* model = GetDataCenter();
    if (!model)
        return false;
    const Device device = readFields(defaults_);
    if (!check(device, Mode::Add, -1))
        return false;
    Device added = device;
    // A new device copies the commands of the selected device when a row is selected; otherwise it
    // has none.
    added.Commands.clear();
    if (const int row = selectedRow(); row >= 0 && row < static_cast<int>(devices_.size()))
        added.Commands = devices_[static_cast<size_t>(row)].Commands;
    std::vector<CDataCenter::TagChange> created;
    // A refused create is reported as an address already taken, and the page is left unchanged.
    if (!model->CreateModbusMasterDevice(added, created)) {
        ShowMessageBox(LoadLangString(kStringTagAddressTaken), MB_OK | MB_ICONWARNING);
        return false;
    }
    // The new device is last in the model, so the refill selects it. Logs count rows from 1.
    const int row = static_cast<int>(model->ModbusMasterDevices.size()) - 1;
    refillDevices(row);
    AddLogLine(FormatLangString(kStringEntryAdded, GetNodeInfo().shownText, row + 1));
    return true;
}

bool CModbusMasterDlg::ModifyDevice()
{
    CDataCenter* model = GetDataCenter();
    const QList<int> rows = RowsToChange(*item<CListCtrlEx>(kListDevices));
    if (!model || rows.isEmpty() || rows.front() >= static_cast<int>(devices_.size()))
        return false;
    const int row = rows.front();
    // Only the first of the rows to change is modified, starting from its stored values.
    const Device device = readFields(devices_[static_cast<size_t>(row)]);
    if (!check(device, Mode::Modify, row))
        return false;
    model->ModifyModbusMasterDevice(row, device);
    refillDevices(row);
    AddLogLine(FormatLangString(kStringEntryModified, GetNodeInfo().shownText, row + 1));
    return true;
}

bool CModbusMasterDlg::DeleteDevices()
{
    CDataCenter* model = GetDataCenter();
    const QList<int> rows = RowsToChange(*item<CListCtrlEx>(kListDevices));
    if (!model || rows.isEmpty())
        return false;
    ConfirmDeleteDlg confirm(this);
    if (confirm.DoModal() != IDYES)
        return false;
    model->DeleteModbusMasterDevices(std::vector<int>(rows.begin(), rows.end()));
    const int left = static_cast<int>(model->ModbusMasterDevices.size());
    // Keeps the selection on the row after the deleted ones. Deleting {2,3} of 6 gives min(3-2+1,
    // 3) = 2. Deleting {4,5} of 6 gives min(4, 3) = 3, the last row left. With nothing left, next
    // is -1.
    const int next = std::min(rows.back() - static_cast<int>(rows.size()) + 1, left - 1);
    refillDevices(next);
    AddLogLine(FormatLangString(kStringEntriesDeleted, GetNodeInfo().shownText));
    // No row is selected then, so the fields are cleared explicitly.
    if (left == 0)
        showDevice(-1);
    return true;
}

void CModbusMasterDlg::OpenCommands()
{
    if (selectedRow() < 0) {
        // A successful AddDevice selects the new device, so the editor below opens on it.
        if (ShowMessageBox(LoadLangString(kStringAskAddDevice), MB_YESNO | MB_ICONQUESTION) != IDYES || !AddDevice())
            return;
    }
    RunCommandEditor(selectedRow());
    // The editor writes into the model itself; the refill brings devices_ back in step with it.
    refillDevices(selectedRow());
}

void CModbusMasterDlg::RunCommandEditor(int row)
{
    CExternalDeviceSettingDlg editor(*GetDataCenter(), row, this);
    editor.DoModal();
}

std::vector<BoundForm> CModbusMasterDlg::BoundForms() const
{
    // The name edit and every edit bound in numbers_ and tcpPort_, as one form.
    std::vector<ControlId> controls{kEditName};
    for (const auto* bindings : {&numbers_, &tcpPort_}) {
        const std::vector<ControlId> bound = bindings->Controls();
        controls.insert(controls.end(), bound.begin(), bound.end());
    }
    return {{this, controls}};
}
