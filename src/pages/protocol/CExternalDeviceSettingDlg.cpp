/*
 * Edits the Modbus master commands of one device row. The dialog has a command list, the entry
 * fields of one command, and a tags part (tags_) holding that command's tags. Choosing a single
 * row shows its command in the fields. Add and Modify read the fields into a command, check it,
 * and write it into the model through the hooks given to commands_; Delete removes rows through
 * the same hooks. Tags come from a modal tag chooser and are appended to tags_. Showing a command
 * runs under the busy guard, so setting the function combo does not count as a user change of the
 * function.
 */
#include "CExternalDeviceSettingDlg.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CModbusTagSelectDlg.h"
#include "CPropertyUIDialog.h"
#include "ColumnWidthFit.h"
#include "EntryNameCheck.h"
#include "FieldLabel.h"
#include "ListColumns.h"
#include "PageConversions.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QLineEdit>

using namespace ExternalDeviceIds;
namespace Layout = ModbusCommandLayout;

namespace {

constexpr unsigned kStringTotalRange = 872;
constexpr unsigned kStringBigEndian = 461;
constexpr unsigned kStringLittleEndian = 462;
constexpr unsigned kCommandColumns[] = {449, 450, 763, 453, 676, 150, 456};
constexpr unsigned kTagColumns[] = {449, 859, 860, 861, 452};
constexpr int kTagColumnWidths[] = {30, 115, 88, 45, 113};
constexpr int kCommandColumnWidths[] = {40, 110};
// Names take the most room; numbers are as wide as their titles.
const std::vector<ColumnWidth> kCommandColumnFit = {{.pixels = 40}, {.share = 2}, {}, {.share = 1}, {}, {}, {.share = 1}};
const std::vector<ColumnWidth> kTagColumnFit = {{.pixels = 30}, {.share = 2}, {}, {}, {.share = 1}};
constexpr int kStartEditLength = 6;
const QString kSection = QStringLiteral("ModbusMaster");
const QString kScanRateName = QStringLiteral("scan rate");
// Empty or non-numeric text reads as 0; check then judges the number.
int numberIn(const QString& text)
{
    return text.trimmed().toInt();
}

} // namespace

CExternalDeviceSettingDlg::CExternalDeviceSettingDlg(CDataCenter& model, int deviceRow, CPropertyUIDialog* owner)
    : CListEditDlg(kTemplate, owner), model_(model), deviceRow_(deviceRow), owner_(owner),
      tags_(*this, model, [this] { ChooseTags(); }), commands_(*this, kListCommands, {}, commandHooks())
{
    SetEntryFields({kEditName, kComboFunction, kEditStart, kCheckSwap, kEditTotal, kEditScanRate},
                   [this] { return AddCommand(); }, [this] { return ModifyCommand(); });
    SetShownByUser({kListTags});
}

bool CExternalDeviceSettingDlg::OnInitDialog()
{
    // The function combo is filled from functionCodes_, so a combo index is a function code:
    // showCommand sets the index to Function_Code. The list column names the same code from
    // functionNums_.
    functionCodes_ = OptionList(kSection, QStringLiteral("FunctionCode"));
    functionNums_ = OptionList(kSection, QStringLiteral("FunctionNum"));
    dataTypes_ = OptionList(kSection, QStringLiteral("DataType"));
    // The default, minimum and maximum scan rate. The range text beside the edit and the check in
    // check both use it.
    scanRate_ = SettingsTriple(kSection, QStringLiteral("ScanRate"),
                               {MODBUS_COMMAND_SETTINGS::kDefaultScanRate, Layout::kMinScanRate, Layout::kMaxScanRate});
    InsertColumns(*item<CListCtrlEx>(kListCommands), kCommandColumns, kCommandColumnWidths);
    InsertColumns(*item<CListCtrlEx>(kListTags), kTagColumns, kTagColumnWidths);
    FitColumnsToWidth(*item<CListCtrlEx>(kListCommands), kCommandColumnFit);
    FitColumnsToWidth(*item<CListCtrlEx>(kListTags), kTagColumnFit);
    item<QComboBox>(kComboFunction)->addItems(functionCodes_);
    item<QComboBox>(kComboByteOrder)->addItems({LoadLangString(kStringBigEndian), LoadLangString(kStringLittleEndian)});
    item<QComboBox>(kComboDataType)->addItems(dataTypes_);
    item<QLineEdit>(kEditStart)->setMaxLength(kStartEditLength);
    setItemText(kTextScanRange, RangeTextOf(scanRate_, "ms(%1-%2)"));
    // The fields start empty, as with no command selected.
    showCommand(nullptr);
    onClicked(kButtonAdd, [this] { AddCommand(); });
    onClicked(kButtonModify, [this] { ModifyCommand(); });
    onClicked(kButtonDelete, [this] { DeleteCommand(); });
    tags_.Connect();
    onClicked(kButtonClose, [this] { OnOK(); });
    onChanged(kComboFunction, [this] {
        if (!IsBusy()) // a command shown: the function combo follows it
            tags_.FunctionChanged();
    });
    connect(item<CListCtrlEx>(kListCommands), &CListCtrlEx::itemSelectionChanged, this,
            [this] { showSelectedCommand(); });
    commands_.Refill(0);
    return true;
}

// ---- the command list ----

const QVector<MODBUS_COMMAND_SETTINGS>& CExternalDeviceSettingDlg::commands() const
{
    // A device row outside the devices gives this empty list, so counts and row lookups see no
    // commands instead of indexing past the end. Each call reads the model again, so changes
    // written through the hooks show at once.
    static const QVector<MODBUS_COMMAND_SETTINGS> none;
    const auto& devices = model_.ModbusMasterDevices;
    return deviceRow_ >= 0 && deviceRow_ < static_cast<int>(devices.size())
               ? devices[static_cast<size_t>(deviceRow_)].Commands
               : none;
}

QStringList CExternalDeviceSettingDlg::commandRowTexts(int row) const
{
    const MODBUS_COMMAND_SETTINGS& command = commands()[row];
    TagRecord first;
    // The swap column has a text only when the first tag is found and its data type takes a swap;
    // otherwise it stays empty.
    const bool swapShown = !command.Resources.isEmpty() &&
                           model_.FindTagByName(command.Resources.front().ResID, first) &&
                           Layout::SwapApplies(first.DataTypeCode);
    return {command.Name,
            QString::number(command.Start_Addr),
            functionNums_.value(command.Function_Code),
            QString::number(command.TotalLength),
            QString::number(command.ScanRate),
            swapShown ? (command.SwappedValue == 1 ? "TRUE" : "FALSE") : QString()};
}

void CExternalDeviceSettingDlg::showSelectedCommand()
{
    const QList<int> rows = item<CListCtrlEx>(kListCommands)->GetSelectedRows();
    const QVector<MODBUS_COMMAND_SETTINGS>& list = commands();
    // Only one selected row inside the list shows a command; none, several or a stale row show
    // empty fields.
    const bool listed = rows.size() == 1 && rows.front() < list.size();
    showCommand(listed ? &list[rows.front()] : nullptr);
    EntryShown(listed);
}

void CExternalDeviceSettingDlg::showCommand(const MODBUS_COMMAND_SETTINGS* command)
{
    // A null command shows a default command, but the reference edit stays blank instead of
    // showing the defaults' address.
    const MODBUS_COMMAND_SETTINGS shown = command ? *command : MODBUS_COMMAND_SETTINGS{};
    BusyGuard busy(Busy());
    setItemText(kEditName, shown.Name);
    item<QComboBox>(kComboFunction)->setCurrentIndex(shown.Function_Code);
    setItemText(kEditStart, QString::number(shown.Start_Addr));
    setItemText(kEditReference,
                command ? QString::number(Layout::ReferenceAddress(shown.Function_Code, shown.Start_Addr)) : QString());
    setItemText(kEditScanRate, QString::number(shown.ScanRate));
    tags_.Show(command);
}

// ---- the tags of the command ----

void CExternalDeviceSettingDlg::ChooseTags()
{
    std::vector<int> types;
    // The chooser offers only the register types the current function allows. It opens at the
    // first tag's data type, or at the first type when the command has no tags.
    for (int code : Layout::AllowedCodes(tags_.Function()))
        types.push_back(RegisterType::Base + code);
    const int typeIndex = tags_.Tags().empty() ? 0 : MapDataTypeCode(tags_.FirstTagCode());
    // Stays open: several tags per OK, and Add all.
    constexpr bool kStayOpen = true;
    CModbusTagSelectDlg chooser(model_, nullptr, kStayOpen, types, ServiceId::ModbusMaster, tags_.Function(), typeIndex,
                                this);
    connect(&chooser, &CModbusTagSelectDlg::TagsSelected, this,
            [this](const std::vector<TagRecord>& tags) { SetChosenTags(tags); });
    chooser.DoModal();
}

void CExternalDeviceSettingDlg::SetChosenTags(const std::vector<TagRecord>& chosen)
{
    tags_.Append(chosen);
}

// ---- Add, Modify, Delete ----

MODBUS_COMMAND_SETTINGS CExternalDeviceSettingDlg::readCommand()
{
    MODBUS_COMMAND_SETTINGS command;
    command.Name = itemText(kEditName);
    command.Function_Code = tags_.Function();
    command.Start_Addr = numberIn(itemText(kEditStart));
    // Reading also refreshes the reference address shown for the start address and function just
    // read.
    setItemText(kEditReference, QString::number(Layout::ReferenceAddress(command.Function_Code, command.Start_Addr)));
    command.TotalLength = numberIn(itemText(kEditTotal));
    // A disabled swap box means the tags' type takes no swap, so the value stored is
    // kSwapNotApplicable instead of the box's state.
    const bool swapApplies = control(kCheckSwap)->isEnabled();
    command.SwappedValue =
        swapApplies ? (isItemChecked(kCheckSwap) ? 1 : 0) : MODBUS_COMMAND_SETTINGS::kSwapNotApplicable;
    command.ScanRate = numberIn(itemText(kEditScanRate));
    command.Resources = tags_.Rebuild();
    return command;
}

bool CExternalDeviceSettingDlg::check(const MODBUS_COMMAND_SETTINGS& command, int row) const
{
    // All problems go into one report, shown together; each line points at the control to fix.
    ValidationReport report;
    CheckEntryName(command.Name, FieldLabel(kLabelName).Text(*this), commands(), row, control(kEditName), report);
    if (tags_.Tags().empty())
        report.Add(FormatInvalidItemLine(FieldLabel(kLabelTags).Text(*this)), control(kListTags));
    const Layout::TotalRange& range = tags_.Range();
    // The address space is tested only when the total is in range. The start limit is kLastAddress
    // minus the total plus one, so a total of 10 allows starts up to kLastAddress − 9. A total of
    // 0 is counted as 1.
    if (command.TotalLength < range.Minimum || command.TotalLength > range.Maximum)
        report.Add(FormatLangString(kStringTotalRange, range.Minimum, range.Maximum) + QStringLiteral("\r\n"),
                   control(kEditTotal));
    else if (!Layout::FitsAddressSpace(command.Start_Addr, command.TotalLength))
        report.Add(FormatRangeErrorLine(FieldLabel(kLabelStart).Text(*this), 0,
                                        quint32(Layout::kLastAddress - std::max(command.TotalLength, 1) + 1)),
                   control(kEditStart));
    QString scanLine;
    // The scan rate is checked on the edit's own text against the configured minimum and maximum,
    // not on the number readCommand took from it.
    if (CheckEditRange(itemText(kEditScanRate), quint32(scanRate_.minimum), quint32(scanRate_.maximum), scanLine,
                       kScanRateName) != kS_OK)
        report.Add(scanLine, control(kEditScanRate));
    return !report.ShowIfAny();
}

QString CExternalDeviceSettingDlg::logPrefix() const
{
    return QStringLiteral("%1 %2").arg(LoadLangString(kStringCommand), model_.GetResourceName(ServiceId::ModbusMaster));
}

StoredEntryButtons<MODBUS_COMMAND_SETTINGS>::Hooks CExternalDeviceSettingDlg::commandHooks()
{
    // Add and Modify count as done when the model returns nonzero. A modified command goes through
    // UpdateModbusCommandTagUse.
    return {.count = [this] { return static_cast<int>(commands().size()); },
            .read = [this] { return readCommand(); },
            .check = [this](const auto& command, int row) { return check(command, row); },
            .add = [this](const auto& command) { return model_.AddModbusMasterCommand(deviceRow_, command) != 0; },
            .modify =
                [this](int row, const auto& command) {
                    return model_.UpdateModbusCommandTagUse(deviceRow_, row, command) != 0;
                },
            .remove =
                [this](const QList<int>& rows) {
                    // When rows arrive ascending, deleting the highest first keeps the lower
                    // indices pointing at the same commands.
                    for (auto row = rows.rbegin(); row != rows.rend(); ++row) // later rows first
                        model_.DeleteModbusMasterCommand(deviceRow_, *row);
                },
            .rowTexts = [this](int row) { return commandRowTexts(row); },
            .shown =
                [this] {
                    // Focus goes back to the list only when a row is still selected; the fields
                    // then follow the selection.
                    if (!commands_.List().GetSelectedRows().isEmpty())
                        commands_.List().setFocus();
                    showSelectedCommand();
                },
            .logName = [this] { return logPrefix(); },
            .log =
                [this](const QString& line) {
                    // Log lines are dropped when the dialog has no owner.
                    if (owner_)
                        owner_->AddLogLine(line);
                }};
}
