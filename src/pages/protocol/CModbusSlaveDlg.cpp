/*
 * Runs the Modbus slave page: the connection settings plus a list of tag sets, each a named group
 * of tags at consecutive Modbus addresses read through one function. working_ is the set being
 * edited, a copy of the single selected stored set or an empty one. tags_ edits working_.Items in
 * the tag list and calls back into appendTags and layTagsOut. sets_ drives Add, Modify and Delete
 * through setHooks: it reads working_ through readSetControls, checks it with checkSet and stores
 * the connection settings through applyGeneral. connection_ shows and applies the port settings,
 * and frees the serial port when the last set is deleted.
 */
#include "CModbusSlaveDlg.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CTagSelectDlg.h"
#include "EntryNameCheck.h"
#include "IPageHost.h"
#include "ListColumns.h"
#include "ListPageStrings.h"
#include "ModbusSlaveMap.h"
#include "PageConversions.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QLineEdit>

using namespace ModbusSlaveIds;

namespace {

// Shown when SetFitsMap finds the set's addresses overlapping another set's.
constexpr unsigned kStringAddressTaken = 649;
constexpr unsigned kSetColumns[] = {360, 9311 /* set name */, 762, 862};
constexpr unsigned kTagColumns[] = {360, 623, 762, 625, 761};
// The option-list section holding the function names and read/write texts loaded into areas_.
const QString kSection = QStringLiteral("ModbusSlave");
constexpr AddressedTagControls kTagControls{.list = kListTags,
                                            .choose = kButtonAddTags,
                                            .remove = kButtonRemoveTags,
                                            .up = kButtonTagUp,
                                            .down = kButtonTagDown,
                                            .start = kEditStart};
// At most kMaxTagSets sets are allowed. Deleting asks first, and Modify changes only a row
// selected alone, matching shownSetRow.
constexpr StoredEntryRules kSetRules{.limit = ModbusSlaveMap::kMaxTagSets,
                                     .limitMessage = kStringTooManyEntries,
                                     .confirmDelete = true,
                                     .modifiedRow = ModifiedRow::OnlySelected};

} // namespace

CModbusSlaveDlg::CModbusSlaveDlg(IPageHost* host)
    : CPropertyUIDialog(kTemplate, host), tags_(*this, working_.Items, kTagControls, tagHooks()),
      sets_(*this, kListSets, kSetRules, setHooks())
{
    // The service's settings reach the model with an added or modified set, or settled alone.
    std::vector<ControlId> settings = connection_.BoundControls();
    settings.push_back(kComboSerialPort);
    SetPageSettings(std::move(settings), [this] { return applyGeneral(); });
    // A set typed and not added is an edit not applied as well, with the tags chosen into it.
    SetEntryFields(
        [this] { return std::vector<BoundForm>{{this, {kEditSetName, kComboFunction, kEditStart, kListTags}}}; },
        [this] { return AddSet(); }, [this] { return ModifySet(); });
    SetShownByUser([this] { return std::vector<BoundForm>{{this, {kListTags}}}; });
}

bool CModbusSlaveDlg::OnInitDialog()
{
    LayoutListPage(
        {.list = kListSets, .leftButton = kButtonAdd, .middleButton = kButtonModify, .rightButton = kButtonDelete});
    SetMainListId(kListSets);
    InsertNumberedColumns(*item<CListCtrlEx>(kListSets), kSetColumns);
    InsertNumberedColumns(*item<CListCtrlEx>(kListTags), kTagColumns);
    // Digital and analog function names, and the read/write text for each function position.
    areas_ = {OptionList(kSection, QStringLiteral("FuncDigit")), OptionList(kSection, QStringLiteral("FuncAnalog")),
              OptionList(kSection, QStringLiteral("RW"))};
    setItemText(kTextReadWrite, QString());
    connection_.WriteRangeTexts(*this);
    onClicked(kButtonAdd, [this] { AddSet(); });
    onClicked(kButtonModify, [this] { ModifySet(); });
    onClicked(kButtonDelete, [this] { DeleteSets(); });
    tags_.Connect();
    OnUserChange(kComboFunction, [this] { onFunctionChosen(); });
    OnUserChange(kComboEthernet, [this] { connection_.UpdateEnabling(*this); });
    OnUserChange(kComboSerialPort, [this] { connection_.UpdateEnabling(*this); });
    connect(item<CListCtrlEx>(kListSets), &CListCtrlEx::itemSelectionChanged, this, [this] { showSelectedSet(); });
    return true;
}

void CModbusSlaveDlg::OnPageShown()
{
    SetMainListId(kListSets);
    const CDataCenter* model = GetDataCenter();
    if (!model)
        return;
    {
        // Refilled under Busy with nothing selected. Selecting the first set afterwards lets
        // showSelectedSet load it into working_.
        BusyGuard busy(Busy());
        connection_.Show(*this, *model);
        sets_.Refill(-1);
        working_.Reset();
        showWorkingSet();
    }
    SelectFirstListItem(kListSets);
}

// ---- the set list and the working set ----

const QVector<MODBUS_SLAVE_TAG_SET>& CModbusSlaveDlg::sets() const
{
    // Without a model, callers get an empty list, so count is 0 and no row is ever indexed.
    static const QVector<MODBUS_SLAVE_TAG_SET> none;
    return GetDataCenter() ? GetDataCenter()->ModbusSlave.MulitTagSet : none;
}

QStringList CModbusSlaveDlg::setRowTexts(int row) const
{
    const MODBUS_SLAVE_TAG_SET& set = sets()[row];
    // The function and address columns come from the first tag, so an empty set leaves both blank.
    if (set.Items.isEmpty())
        return {set.Name, QString(), QString()};
    return {set.Name, areas_.Name(set.Items.front()), QString::number(set.Items.front().ModbusAddress)};
}

// The row Modify changes: one selected alone; -1 when none is.
int CModbusSlaveDlg::shownSetRow() const
{
    const QList<int> rows = item<CListCtrlEx>(kListSets)->GetSelectedRows();
    // Also rejects a selected row past the stored sets.
    return rows.size() == 1 && rows.front() < sets().size() ? rows.front() : -1;
}

void CModbusSlaveDlg::showSelectedSet()
{
    if (IsBusy())
        return;
    const int row = shownSetRow();
    BusyGuard busy(Busy());
    // A copy: edits reach the model only through Add or Modify.
    if (row >= 0)
        working_ = sets()[row];
    else
        working_.Reset();
    showWorkingSet();
}

void CModbusSlaveDlg::showWorkingSet()
{
    BusyGuard busy(Busy());
    setItemText(kEditSetName, working_.Name);
    // The start shows the first tag's address, or 0 for an empty set.
    setItemText(kEditStart, QString::number(working_.Items.isEmpty() ? 0 : working_.Items.front().ModbusAddress));
    refillFunctions();
    if (!working_.Items.isEmpty()) {
        // refillFunctions leaves nothing chosen, so the stored function is picked again here.
        // QStringList::value gives an empty text for position -1.
        item<QComboBox>(kComboFunction)->setCurrentIndex(areas_.Position(working_.Items.front().ModbusMap));
        setItemText(kTextReadWrite, areas_.ReadWrite.value(item<QComboBox>(kComboFunction)->currentIndex()));
    }
    tags_.Refill();
    EntryShown(shownSetRow() >= 0);
}

void CModbusSlaveDlg::refillFunctions()
{
    BusyGuard busy(Busy());
    auto* combo = item<QComboBox>(kComboFunction);
    combo->clear();
    if (!working_.Items.isEmpty()) {
        // Entries are the function names for the first tag's type, and each entry's data is
        // FirstMap plus its position: the third entry holds FirstMap(code) + 2. An empty set
        // leaves the combo empty.
        const int code = working_.Items.front().TagType;
        const QStringList& names = areas_.NamesFor(code);
        for (int i = 0; i < names.size(); ++i)
            combo->addItem(names[i], areas_.FirstMap(code) + i);
    }
    combo->setCurrentIndex(-1);
    setItemText(kTextReadWrite, QString());
}

void CModbusSlaveDlg::onFunctionChosen()
{
    const int position = item<QComboBox>(kComboFunction)->currentIndex();
    setItemText(kTextReadWrite, areas_.ReadWrite.value(position));
    // The tag rows are redrawn because their area columns depend on the function.
    ModbusSlaveMap::SetFunction(working_, selectedFunction());
    tags_.Refill();
}

int CModbusSlaveDlg::selectedFunction() const
{
    const auto* combo = item<QComboBox>(kComboFunction);
    // No chosen entry gives kNoFunction; otherwise the map number stored with the entry.
    return combo->currentIndex() < 0 ? ModbusSlaveMap::kNoFunction : combo->currentData().toInt();
}

int CModbusSlaveDlg::startAddress() const
{
    bool ok = false;
    const int start = itemText(kEditStart).trimmed().toInt(&ok);
    // -1 when the text is not an integer. checkSet refuses it, appendTags uses 0 instead, and
    // readSetControls skips renumbering.
    return ok ? start : -1;
}

// ---- the tags of the working set ----

AddressedTagList<QVector<MODBUS_SLAVE_TAG_ITEM>>::Hooks CModbusSlaveDlg::tagHooks()
{
    return {.choose = [this] { ChooseTags(); },
            .replaces =
                [this](const TagRecord& first) { return ModbusSlaveMap::ChosenTagsReplaceItems(working_, {first}); },
            .merge = [this](const std::vector<TagRecord>& chosen) { return appendTags(chosen); },
            .layout = [this](AddressedTagChange change) { layTagsOut(change); },
            // The addresses stay with the row positions.
            .keepAtRow = [](MODBUS_SLAVE_TAG_ITEM& moved,
                            const MODBUS_SLAVE_TAG_ITEM& before) { moved.ModbusAddress = before.ModbusAddress; },
            .rowTexts = [this](int row) { return tagRowTexts(row); }};
}

int CModbusSlaveDlg::appendTags(const std::vector<TagRecord>& chosen)
{
    // Tags of a new type (the set was empty or its tags were replaced) have no function yet.
    const bool newType = working_.Items.isEmpty();
    // The test comes before appending: tags of a new type have no function in the combo yet. The
    // combo is then refilled for that type, with nothing chosen.
    const int function = newType ? ModbusSlaveMap::kNoFunction : selectedFunction();
    // An unreadable start such as "abc" gives -1 and becomes 0.
    const int added = ModbusSlaveMap::AppendChosenTags(working_, chosen, std::max(startAddress(), 0), function,
                                                       itemText(kEditSetName));
    if (newType)
        refillFunctions();
    return added;
}

void CModbusSlaveDlg::layTagsOut(AddressedTagChange change)
{
    // Removing tags or editing the start renumbers all tags from the start address.
    if (change == AddressedTagChange::Removed || change == AddressedTagChange::StartEdited)
        ModbusSlaveMap::RenumberSet(working_, startAddress());
    // An emptied set forgets its data type, so the next choice may be of any type, and the
    // function combo empties.
    if (change == AddressedTagChange::Removed && working_.Items.isEmpty()) {
        working_.TagDataType = MODBUS_SLAVE_TAG_SET::kNoTagDataType;
        refillFunctions();
    }
}

QStringList CModbusSlaveDlg::tagRowTexts(int row) const
{
    const MODBUS_SLAVE_TAG_ITEM& tag = working_.Items[row];
    TagRecord record;
    // A tag name the model no longer knows, or no model, gives an empty row.
    if (!GetDataCenter() || !GetDataCenter()->FindTagByName(tag.Tag, record))
        return {};
    return {record.TagName, areas_.Name(tag), QString::number(tag.ModbusAddress),
            ModbusSlaveMap::AreaAddressText(tag.ModbusMap, tag.ModbusAddress)};
}

void CModbusSlaveDlg::ChooseTags()
{
    if (!GetDataCenter())
        return;
    // An empty set drops the type of tags removed earlier, so the chooser is not restricted by
    // them.
    if (working_.Items.isEmpty())
        working_.TagDataType = MODBUS_SLAVE_TAG_SET::kNoTagDataType;
    CTagSelectDlg chooser(*GetDataCenter(), GetHost() ? &GetHost()->LogLines() : nullptr, false, GetNodeInfo().formId,
                          CTagSelectDlg::ByDataType{working_.TagDataType}, this);
    // Chosen tags arrive through the signal while the chooser runs modally and are appended
    // through tags_.
    connect(&chooser, &CTagSelectDlg::TagsSelected, this,
            [this](const std::vector<TagRecord>& tags) { AddChosenTags(tags); });
    chooser.DoModal();
}

void CModbusSlaveDlg::AddChosenTags(const std::vector<TagRecord>& chosen)
{
    tags_.Append(chosen);
}

// ---- Add, Modify, Delete ----

StoredEntryButtons<MODBUS_SLAVE_TAG_SET>::Hooks CModbusSlaveDlg::setHooks()
{
    // Add and Modify report success as soon as the model call returns. The general settings are
    // stored through applyGeneral as well.
    return {.count = [this] { return static_cast<int>(sets().size()); },
            .read = [this] { return readSetControls(); },
            .writePageFields = [this] { return applyGeneral(); },
            .check = [this](const auto&, int row) { return checkSet(row); },
            .add =
                [this](const auto& set) {
                    GetDataCenter()->AddModbusSlaveTagSet(set);
                    return true;
                },
            .modify =
                [this](int row, const auto& set) {
                    GetDataCenter()->SetModbusSlaveTagSet(row, set);
                    return true;
                },
            .remove =
                [this](const QList<int>& rows) {
                    GetDataCenter()->DeleteModbusSlaveTagSets(std::vector<int>(rows.begin(), rows.end()));
                },
            .rowTexts = [this](int row) { return setRowTexts(row); },
            .logName = [this] { return GetNodeInfo().shownText; },
            .log = [this](const QString& line) { AddLogLine(line); }};
}

const MODBUS_SLAVE_TAG_SET& CModbusSlaveDlg::readSetControls()
{
    working_.Name = itemText(kEditSetName);
    ModbusSlaveMap::SetFunction(working_, selectedFunction());
    // An unreadable start leaves the addresses as they are and is refused by checkSet.
    if (startAddress() >= 0)
        ModbusSlaveMap::RenumberSet(working_, startAddress());
    return working_;
}

bool CModbusSlaveDlg::checkSet(int row) const
{
    // An empty set is refused alone, before any other problem is listed.
    if (working_.Items.isEmpty()) {
        ShowFieldRefusal(LoadLangString(kStringNoTagsChosen) + QStringLiteral("\r\n"), control(kListTags));
        return false;
    }
    ValidationReport report;
    CheckEntryName(working_.Name, FieldLabel(kLabelSetName).Text(*this), sets(), row, control(kEditSetName), report);
    if (selectedFunction() < 0)
        report.Add(FormatInvalidItemLine(FieldLabel(kLabelFunction).Text(*this)), control(kComboFunction));
    const int start = startAddress();
    // The overlap with other sets is tested only once the start lies within 0..kLastAddress.
    if (start < 0 || start > ModbusSlaveMap::kLastAddress)
        report.Add(FormatRangeErrorLine(FieldLabel(kLabelStart).Text(*this), 0, ModbusSlaveMap::kLastAddress),
                   control(kEditStart));
    else if (!ModbusSlaveMap::SetFitsMap(working_, sets(), row))
        report.Add(LoadLangString(kStringAddressTaken) + QStringLiteral("\r\n"), control(kEditStart));
    return !report.ShowIfAny();
}

// The general settings go into the model with every added or modified set.
bool CModbusSlaveDlg::applyGeneral()
{
    if (!connection_.Apply(*this, *GetDataCenter()))
        return false;
    // Marks the page settings stored, so leaving the page no longer asks about them.
    PageSettingsStored();
    AddLogLine(FormatLangString(kStringSettingsApplied, GetNodeInfo().shownText));
    return true;
}

bool CModbusSlaveDlg::DeleteSets()
{
    // Nothing more happens when there is no model or Delete changes nothing.
    if (!GetDataCenter() || !sets_.Delete())
        return false;
    if (sets().isEmpty()) {
        // No set left: the serial port goes back.
        BusyGuard busy(Busy());
        connection_.FreeSerialPort(*this, *GetDataCenter());
        // The emptied working set is shown so the fields no longer show a deleted set.
        working_.Reset();
        showWorkingSet();
    }
    return true;
}
