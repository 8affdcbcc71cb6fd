/*
 * Lists the internal variables of every data type, and adds and deletes them through the model.
 * OnPageShown reads the type names and direction texts, fills both combos, and lists each type's
 * variables in the order of the names. Choosing a type or a direction rebuilds the proposed name
 * in the name field. Add opens the batch dialog, which calls back SelectDataType and AddVariable,
 * and each AddVariable appends and selects one row. A type's code is derived from its position in
 * dataTypeNames_, so the names must be read before any code is computed.
 */
#include "CResourceInternalVariable.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CResourceCreateMultiTagDlg.h"
#include "ConfirmDeleteDlg.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "ServiceDefaultsReader.h"
#include "TagListTexts.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

using namespace InternalVariableIds;

namespace {

// One shown list column: the string id of its header and its width in pixels.
struct Column {
    unsigned header;
    int width; // 0: the rest of the list's width
};
// Only the last column has width 0, so it alone takes the width left over.
constexpr Column kColumns[] = {{360, 40}, {492, 140}, {587, 140}, {369, 0}};
// The resource id of a row rides in a hidden column after the shown ones.
constexpr int kColumnDataType = 1;
// Four here, one per shown column, so each row's fifth text lands in the hidden column.
constexpr int kColumnResourceId = static_cast<int>(std::size(kColumns));
// Longest texts the page's name, quantity and start fields accept.
constexpr int kNameLimit = 24;
constexpr int kQuantityLimit = 3;
constexpr int kStartLimit = 5;
// The direction texts: entry 0 stands for a read variable (direction non-zero), entry 1 for a
// written one, which the page proposes.
constexpr int kReadDirectionEntry = 0;
constexpr int kWrittenDirectionEntry = 1;

// Leaves the combo with no current entry (-1) when the list is empty; a missing combo is skipped.
void setComboItems(QComboBox* combo, const QStringList& items, int current)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(items.isEmpty() ? -1 : current);
}

} // namespace

// By default Add opens the batch dialog modally on this page; SetBatchDialogRunner can replace
// this.
CResourceInternalVariable::CResourceInternalVariable(IPageHost* host)
    : CPropertyUIDialog(kTemplate, host),
      runBatch_([](CResourceInternalVariable& page) { CResourceCreateMultiTagDlg(page).DoModal(); })
{}

bool CResourceInternalVariable::OnInitDialog()
{
    LayoutListPage({.list = kListVariables, .leftButton = kButtonAdd, .rightButton = kButtonDelete});
    const std::pair<int, int> limits[] = {
        {kEditName, kNameLimit}, {kEditQuantity, kQuantityLimit}, {kEditStart, kStartLimit}};
    for (const auto& [id, limit] : limits) {
        if (auto* edit = item<QLineEdit>(id))
            edit->setMaxLength(limit);
    }
    InitColumns();
    if (auto* list = item<CListCtrlEx>(kListVariables))
        connect(list, &CListCtrlEx::itemSelectionChanged, this, [this] { OnVariableSelected(); });
    // Going through SelectDataType keeps dataTypeCode_ and the proposed name in step with the
    // user's choice.
    OnUserChange(kComboDataType, [this] { SelectDataType(SelectedDataTypeIndex()); });
    OnUserChange(kComboDirection, [this] { UpdateDefaultName(); });
    onClicked(kButtonAdd, [this] { OnAddVariables(); });
    onClicked(kButtonDelete, [this] { OnDeleteVariables(); });
    return true;
}

void CResourceInternalVariable::InitColumns()
{
    auto* list = item<CListCtrlEx>(kListVariables);
    if (!list)
        return;
    int used = 0;
    // A width of 0 takes the viewport width minus the columns before it, but never less than the
    // previous column's width: in a 500-pixel viewport, 40 + 140 + 140 = 320 are used, so the last
    // column gets 180. Column 0 must have a fixed width, because the fallback reads column - 1.
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        const int width = kColumns[column].width > 0
                              ? kColumns[column].width
                              : std::max(kColumns[column - 1].width, list->viewport()->width() - used);
        list->InsertColumn(column, LoadLangString(kColumns[column].header), width);
        used += width;
    }
    // The extra column has width 0 and is hidden; it carries each row's resource id for deletion.
    list->InsertColumn(kColumnResourceId, QString(), 0);
    list->SetColumnHideable(kColumnResourceId, false);
    list->ShowColumn(kColumnResourceId, false);
}

bool CResourceInternalVariable::IsIECMode() const
{
    // False when there is no model.
    return GetDataCenter() && GetDataCenter()->IsIECMode();
}

void CResourceInternalVariable::OnPageShown()
{
    SetMainListId(kListVariables);
    const bool iec = IsIECMode();
    // IEC mode reads another type list, so the names, and the codes derived from their positions,
    // change with the mode.
    dataTypeNames_ = ServiceDefaults::ReadList(QStringLiteral("IR"), iec ? QStringLiteral("IECResourceType ")
                                                                         : QStringLiteral("ResourceType "));
    const TagDirectionTexts directions = TagDirectionTexts::Load(iec);
    ioTypeTexts_ = directions.texts;
    {
        BusyGuard busy(Busy());
        setComboItems(item<QComboBox>(kComboDataType), dataTypeNames_, 0);
        setItemText(kStaticDirectionCaption, directions.caption);
        // The direction combo starts at the written entry, the one the page proposes.
        setComboItems(item<QComboBox>(kComboDirection), ioTypeTexts_, kWrittenDirectionEntry);
        setItemText(kEditQuantity, QStringLiteral("1"));
        setItemText(kEditStart, QStringLiteral("0"));
    }
    // Runs after the combos are filled, so index 0 exists; it sets the type code and the proposed
    // name.
    SelectDataType(0);
    FillList();
    SelectFirstListItem(kListVariables);
    // Brings the type combo in line with the first row that was just selected.
    OnVariableSelected();
}

CResourceInternalVariable::TypedBatch CResourceInternalVariable::GetTypedBatch() const
{
    return {itemText(kEditName), itemText(kEditQuantity), itemText(kEditStart)};
}

int CResourceInternalVariable::SelectedDataTypeIndex() const
{
    const auto* combo = item<QComboBox>(kComboDataType);
    // -1 when the combo is missing or nothing is chosen.
    return combo ? combo->currentIndex() : -1;
}

int CResourceInternalVariable::CodeOfIndex(int index) const
{
    // The list names the value kinds once; their codes are the written ones after them.
    return static_cast<int>(dataTypeNames_.size()) + index + 1;
}

void CResourceInternalVariable::SelectDataType(int index)
{
    // Sets the combo only when its index differs, so a call made from the combo's own handler does
    // not set it again.
    if (auto* combo = item<QComboBox>(kComboDataType); combo && combo->currentIndex() != index) {
        BusyGuard busy(Busy());
        combo->setCurrentIndex(index);
    }
    // A negative index, meaning no type chosen, counts as the first type.
    dataTypeCode_ = CodeOfIndex(std::max(index, 0));
    UpdateDefaultName();
}

bool CResourceInternalVariable::InputChosen() const
{
    const auto* combo = item<QComboBox>(kComboDirection);
    return combo && combo->currentIndex() == kReadDirectionEntry;
}

void CResourceInternalVariable::UpdateDefaultName()
{
    const QString direction = ioTypeTexts_.value(InputChosen() ? kReadDirectionEntry : kWrittenDirectionEntry);
    QString name;
    if (IsIECMode()) {
        // The text of the type name up to its first space.
        const QString typeText = dataTypeNames_.value(SelectedDataTypeIndex()).section(QLatin1Char(' '), 0, 0);
        name = MakeValidTagName(QStringLiteral("S0_IR_%1_%2").arg(typeText, direction));
    } else {
        const QString group = GetDataCenter() ? GetDataCenter()->InternalVariableGroupName(dataTypeCode_) : QString();
        name = MakeValidTagName(QStringLiteral("S0_%1_%2").arg(group, direction));
        name.chop(1);
    }
    defaultName_ = name;
    // This replaces whatever the user has typed in the name field.
    setItemText(kEditName, defaultName_);
}

QString CResourceInternalVariable::DirectionTextOf(const InternalVariableRecord& record) const
{
    // Any non-zero direction counts as read; AddVariable stores 1 for read and 0 for written.
    return ioTypeTexts_.value(record.Direction != 0 ? kReadDirectionEntry : kWrittenDirectionEntry);
}

// Rows are numbered from 1 across all types together. Each row holds number, type, direction, tag
// name and, in the hidden column, the resource text. All rows go in with one AppendItems call.
void CResourceInternalVariable::FillList()
{
    auto* list = item<CListCtrlEx>(kListVariables);
    const CDataCenter* model = GetDataCenter();
    if (!list || !model)
        return;
    list->DeleteAllItems();
    QList<QStringList> rows;
    for (int index = 0; index < dataTypeNames_.size(); ++index) {
        std::vector<InternalVariableRecord> variables;
        model->GetResourceTypeList(CodeOfIndex(index), variables);
        for (const InternalVariableRecord& variable : variables)
            rows.append({QString::number(rows.size() + 1), dataTypeNames_[index], DirectionTextOf(variable),
                         tagNameOf(*model, variable), variable.Definition.ResourceText});
    }
    list->AppendItems(rows);
}

// The tag may have been renamed since the variable was made (tags page).
QString CResourceInternalVariable::tagNameOf(const CDataCenter& model, const InternalVariableRecord& variable)
{
    const QString name = model.GetTagNameByAddress(variable.Definition.ResourceText);
    // The variable's own stored name is used when no tag holds its address.
    return name.isEmpty() ? variable.Definition.Name : name;
}

void CResourceInternalVariable::OnVariableSelected()
{
    const auto* list = item<CListCtrlEx>(kListVariables);
    const QList<int> selected = list ? list->GetSelectedRows() : QList<int>();
    // Add is enabled only when at most one row is selected.
    enableItem(kButtonAdd, selected.size() <= 1);
    if (selected.isEmpty()) {
        // With nothing selected the page falls back to the first type; with several rows selected
        // the type is left as it is.
        SelectDataType(0);
    } else if (selected.size() == 1) {
        const int index = dataTypeNames_.indexOf(list->GetItemText(selected.first(), kColumnDataType));
        // A type text that is not among the names leaves the type unchanged.
        if (index >= 0)
            SelectDataType(index);
    }
}

void CResourceInternalVariable::OnAddVariables()
{
    // The runner may have been set to an empty function, in which case Add does nothing.
    if (runBatch_)
        runBatch_(*this);
}

void CResourceInternalVariable::AddVariable(const QString& name)
{
    CDataCenter* model = GetDataCenter();
    auto* list = item<CListCtrlEx>(kListVariables);
    if (!model || !list)
        return;
    // Uses the page's current type code and direction choice, not the values of any selected row.
    InternalVariableRecord record;
    record.TagType = dataTypeCode_;
    record.Definition.TagType = dataTypeCode_;
    record.Direction = InputChosen() ? 1 : 0;
    // Index 0 when no type is chosen, the same fallback SelectDataType uses.
    const int typeIndex = std::max(SelectedDataTypeIndex(), 0);
    const QString resourceId = model->AddInternalVariable(record, typeIndex, name);
    // An empty resource id means the model added nothing, so no row is appended.
    if (resourceId.isEmpty())
        return;
    // The count before the append is the new row's index; its shown number is that index plus one.
    const int row = list->GetItemCount();
    list->AppendItems(
        {{QString::number(row + 1), dataTypeNames_.value(typeIndex), DirectionTextOf(record), name, resourceId}});
    list->SelectRow(row);
}

void CResourceInternalVariable::OnDeleteVariables()
{
    auto* list = item<CListCtrlEx>(kListVariables);
    CDataCenter* model = GetDataCenter();
    if (!list || !model || WarnIfListEmpty())
        return;
    QList<int> rows = list->GetSelectedRows();
    if (rows.isEmpty()) {
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), list);
        return;
    }
    if (ConfirmDeleteDlg(this).DoModal() != IDYES)
        return;
    // Rows are removed in ascending order, each at its position minus the rows already removed.
    // With rows 2 and 5 selected, row 2 goes first, and the old row 5 is then deleted at 4.
    std::sort(rows.begin(), rows.end());
    int removed = 0;
    for (int row : rows) {
        const int current = row - removed;
        const int code = CodeOfIndex(dataTypeNames_.indexOf(list->GetItemText(current, kColumnDataType)));
        // Stops at the first variable the model refuses to delete.
        if (!model->DeleteInternalVariable(code, list->GetItemText(current, kColumnResourceId))) {
            ShowFieldRefusal(LoadLangString(kStringTagInUse), list);
            return;
        }
        list->DeleteItem(current);
        ++removed;
    }
    // Renumbers the rows so the shown numbers stay consecutive after the gaps.
    RenumberListRows();
    SelectDataType(0);
}
