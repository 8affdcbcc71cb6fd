/*
 * Shows where tags are placed and used: a TagMapTree-built tree beside a virtual list of
 * TagMapRows rows, joined by a ListSplitter. Four combos form a chain: the kind refills the
 * target, a slot target refills the type, and the type refills the mode. Each change recomputes
 * filtered_, the positions of passing tags in the model's table, but the list and tree follow only
 * when the filter button runs OnApplyFilter. Handlers check IsBusy, so changes the page makes
 * under a BusyGuard are ignored. Selecting a row shows its name and opens its places in the tree;
 * Rename checks and stores the name, then re-sorts.
 */
#include "CTagsMapDlg.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "FieldLabel.h"
#include "LanguagePack.h"
#include "ListCompare.h"
#include "ListPageStrings.h"
#include "ListSplitter.h"
#include "OneLineCellDelegate.h"
#include "TagMapRows.h"
#include "TagMapTree.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include <algorithm>

using namespace TagMapIds;

namespace {

// Each kind item's data is its index here, so this order must match the TagMapFilter kind values
// compared in OnFilterKindChanged.
constexpr unsigned kFilterKindStrings[] = {375, 666, 667};
// Columns 0 and 1 always stay visible; from column 2 on, the column menu can hide them.
constexpr int kFirstHideableColumn = 2;
constexpr int kTreeWidth = 150;

} // namespace

CTagsMapDlg::CTagsMapDlg(IPageHost* host) : CPropertyUIDialog(kTemplate, host)
{
    // A name typed and not renamed is an edit not applied: leaving the page asks, Yes renames.
    SetPageSettings({kEditName}, [this] { return OnRenameTag(); });
}

CTagsMapDlg::~CTagsMapDlg() = default;

bool CTagsMapDlg::OnInitDialog()
{
    // An empty name gets kNameLimit as the field's length limit.
    showTagName(QString());
    if (auto* tree = item<QTreeWidget>(kTree)) {
        tree->setMinimumWidth(kTreeWidth);
        tree->setItemDelegate(new OneLineCellDelegate(tree));
        tree_ = std::make_unique<TagMapTree>(*tree);
        // Tree changes the page makes while busy are not taken as the user touching the tree.
        connect(tree, &QTreeWidget::currentItemChanged, this, [this] {
            if (!IsBusy())
                OnTreeSelChanged();
        });
    }
    // The filters are filled after the page was first shown: each keeps the width of its longest entry.
    for (int id : {kComboKind.id, kComboTarget.id, kComboType.id, kComboMode.id}) {
        if (auto* combo = item<QComboBox>(id))
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    InitColumns();
    // splitter_ stays null unless both controls exist, and later users check for that.
    if (hasControl(kTree) && hasControl(kListTags))
        splitter_ = ListSplitter::Join(*this, *item<QTreeWidget>(kTree), *item<CListCtrlEx>(kListTags), kColumnName);
    // Filters start in the full-table state, before any change handler is connected.
    ResetFilters();
    OnUserChange(kComboKind, [this] { OnFilterKindChanged(); });
    OnUserChange(kComboTarget, [this] { OnFilterTargetChanged(); });
    OnUserChange(kComboType, [this] { OnFilterTypeChanged(); });
    OnUserChange(kComboMode, [this] { OnFilterModeChanged(); });
    onClicked(kButtonFilter, [this] { OnApplyFilter(); });
    onClicked(kButtonRename, [this] { OnRenameTag(); });
    onDoubleClicked(kListTags, [this] { OnListDoubleClick(); });
    return true;
}

void CTagsMapDlg::InitColumns()
{
    auto* list = item<CListCtrlEx>(kListTags);
    if (!list)
        return;
    rows_ = new TagMapRows(list);
    list->SetVirtualRows(rows_);
    list->DeleteAllColumns();
    for (int column = 0; column < TagMapRows::kColumnCount; ++column) {
        list->InsertColumn(column, LoadLangString(TagMapRows::kColumns[column].header),
                           TagMapRows::kColumns[column].width);
        list->SetColumnHideable(column, column >= kFirstHideableColumn);
        if (TagMapRows::IsSortable(column))
            list->SetColumnSortType(column, CListCtrlEx::kSortAscending | CListCtrlEx::kSortToggle, kCompareText);
    }
    list->SetColumnMenuEnabled(true);
    // Selections made while busy skip the handler, such as the reselect in OnRenameTag under its
    // BusyGuard.
    connect(list, &CListCtrlEx::itemSelectionChanged, this, [this] {
        if (!IsBusy())
            OnListItemChanged();
    });
    // After the list's own sorting, which is connected first.
    connect(list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { OnHeaderClick(column); });
}

void CTagsMapDlg::FillCombo(int comboId, const std::vector<FilterEntry>& entries)
{
    auto* combo = item<QComboBox>(comboId);
    if (!combo)
        return;
    // The refill is marked busy, so its own index changes are not taken as user choices. An empty
    // entry list leaves no current item, which ComboValue reads as TagMapFilter::kNone.
    BusyGuard busy(Busy());
    combo->clear();
    for (const FilterEntry& entry : entries)
        combo->addItem(entry.text, entry.value);
    combo->setCurrentIndex(entries.empty() ? -1 : 0);
}

int CTagsMapDlg::ComboValue(int comboId) const
{
    const auto* combo = item<QComboBox>(comboId);
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : TagMapFilter::kNone;
}

void CTagsMapDlg::ResetFilters()
{
    std::vector<FilterEntry> kinds;
    // Kinds get values 0, 1 and 2 in kFilterKindStrings order.
    for (int kind = 0; kind < static_cast<int>(std::size(kFilterKindStrings)); ++kind)
        kinds.push_back({LoadLangString(kFilterKindStrings[kind]), kind});
    FillCombo(kComboKind, kinds);
    // After a reset only the kind combo is visible; target, type and mode reappear as the chosen
    // kind needs them.
    for (int id : {kComboTarget.id, kComboType.id, kComboMode.id})
        showItem(id, false);
    // A default filter with nothing pending; OnPageShown then applies it to both the list and the
    // tree.
    filter_ = {};
    filterPending_ = false;
    enableItem(kButtonFilter, false);
}

void CTagsMapDlg::OnPageShown()
{
    SetMainListId(kListTags);
    // Rows are reloaded on each showing, so tag changes made on other pages appear.
    if (GetDataCenter() && rows_)
        rows_->Load(*GetDataCenter());
    // The data-type column is widened to its longest name.
    if (splitter_ && rows_)
        splitter_->SetWantedColumnWidth(TagMapRows::kColumnDataType, splitter_->CellWidthNeeded(rows_->DataTypeNames()));
    // filtered_ is recomputed from the current model either way. With nothing pending, both list
    // and tree are refreshed; with a change pending, only the tree is rebuilt and the list waits
    // for the button.
    ApplyFilter();
    if (!filterPending_)
        OnApplyFilter();
    else
        BuildTree();
    enableItem(kButtonFilter, filterPending_);
    SelectFirstListItem(kListTags);
}

// ---- filters ----

void CTagsMapDlg::OnFilterKindChanged()
{
    // A new kind resets target, type and mode to kNone, so no earlier narrower choice survives.
    filter_ = {ComboValue(kComboKind), TagMapFilter::kNone, TagMapFilter::kNone, TagMapFilter::kNone};
    const CDataCenter* model = GetDataCenter();
    // Kind kAll needs no target, and only slot filtering uses the type combo; mode stays hidden
    // until a type with modes is chosen.
    showItem(kComboTarget, filter_.kind != TagMapFilter::kAll);
    showItem(kComboType, filter_.kind == TagMapFilter::kBySlot);
    showItem(kComboMode, false);
    if (filter_.kind == TagMapFilter::kAll || !model) {
        OnFilterChanged();
        return;
    }
    // Slot filters list slots, and any other kind lists services; the target handler is then
    // called directly to carry the chain on.
    FillCombo(kComboTarget, filter_.kind == TagMapFilter::kBySlot ? SlotEntries(*model) : ServiceEntries(*model));
    OnFilterTargetChanged();
}

void CTagsMapDlg::OnFilterTargetChanged()
{
    filter_.target = ComboValue(kComboTarget);
    // Only slot filters go one step deeper: the type combo gets the chosen slot's channel types.
    if (filter_.kind == TagMapFilter::kBySlot && GetDataCenter()) {
        FillCombo(kComboType, ChannelTypeEntries(*GetDataCenter(), filter_.target));
        OnFilterTypeChanged();
        return;
    }
    OnFilterChanged();
}

void CTagsMapDlg::OnFilterTypeChanged()
{
    filter_.type = ComboValue(kComboType);
    const bool modes = HasModeFilter(filter_.type);
    showItem(kComboMode, modes);
    // The mode combo is refilled whether shown or not, and the mode value starts at 0.
    FillCombo(kComboMode, ModeEntries(filter_.type));
    filter_.mode = 0;
    OnFilterChanged();
}

void CTagsMapDlg::OnFilterModeChanged()
{
    filter_.mode = ComboValue(kComboMode);
    OnFilterChanged();
}

void CTagsMapDlg::ApplyFilter()
{
    // Holds positions, not copies; for example, {0, 3, 7} for three passing tags out of eight.
    filtered_ = filter_.Apply(Tags());
}

void CTagsMapDlg::OnFilterChanged()
{
    ApplyFilter();
    // The list waits for the filter button.
    filterPending_ = true;
    enableItem(kButtonFilter, true);
}

void CTagsMapDlg::OnApplyFilter()
{
    // The name field empties and Rename turns off until a row is selected.
    showTagName(QString());
    enableItem(kButtonRename, false);
    FillList();
    BuildTree();
    filterPending_ = false;
    enableItem(kButtonFilter, false);
    SelectFirstListItem(kListTags);
    // Measured with the first tag's places open in the tree.
    if (splitter_)
        splitter_->FitToContents();
}

// ---- list and tree ----

void CTagsMapDlg::FillList()
{
    if (!rows_ || !GetDataCenter())
        return;
    // Marked busy, so selection changes caused by the refill do not run OnListItemChanged.
    BusyGuard busy(Busy());
    rows_->ShowPositions(filtered_);
}

void CTagsMapDlg::BuildTree()
{
    if (!tree_ || !GetDataCenter())
        return;
    BusyGuard busy(Busy());
    tree_->Build(*GetDataCenter(), Tags(), filtered_);
}

const std::vector<TagRecord>& CTagsMapDlg::Tags() const
{
    // With no model, an empty static table is returned, so the reference stays valid.
    static const std::vector<TagRecord> kNoTags;
    return GetDataCenter() ? GetDataCenter()->Tags.All() : kNoTags;
}

void CTagsMapDlg::RenumberListRows()
{
    if (rows_)
        rows_->Renumber();
}

void CTagsMapDlg::OnHeaderClick(int column)
{
    // Sorting reorders rows, so they are renumbered; clicks on unsortable columns change nothing
    // here.
    if (TagMapRows::IsSortable(column))
        RenumberListRows();
}

void CTagsMapDlg::OnListItemChanged()
{
    // Each selection change first collapses the tree, under a BusyGuard so the collapse does not
    // count as a tree touch.
    if (auto* tree = item<QTreeWidget>(kTree)) {
        BusyGuard busy(Busy());
        tree->collapseAll();
    }
    treeTouched_ = false;
    showTagName(QString());
    enableItem(kButtonRename, false);
    const auto* list = item<CListCtrlEx>(kListTags);
    const int row = list ? list->GetFirstSelectedRow() : -1;
    // With no selection, the name stays empty and Rename stays disabled.
    if (row < 0)
        return;
    showTagName(list->GetItemText(row, kColumnName));
    enableItem(kButtonRename, true);
    const TagRecord* tag = rows_ ? rows_->TagOfRow(row) : nullptr;
    if (tree_ && tag) {
        BusyGuard busy(Busy());
        tree_->ShowTag(*tag);
    }
}

// A new name takes at most kNameLimit characters. A longer name given on the Tags page (up to
// kTextByteLimit) is shown whole, so that a rename never takes a name the field cut short; a name
// longer than any page gives, read from a file, is not laid out whole in the field.
void CTagsMapDlg::showTagName(const QString& name)
{
    if (auto* edit = item<QLineEdit>(kEditName))
        edit->setMaxLength(std::clamp(static_cast<int>(name.size()), kNameLimit, kTextByteLimit));
    setItemText(kEditName, name);
    PageSettingsStored(); // the field shows the tag's own name: nothing typed is pending
}

void CTagsMapDlg::OnTreeSelChanged()
{
    // Any tree selection made by the user clears the tree's highlight.
    treeTouched_ = true;
    if (tree_)
        tree_->ClearHighlight();
}

// ---- rename and copy ----

bool CTagsMapDlg::OnRenameTag()
{
    auto* list = item<CListCtrlEx>(kListTags);
    CDataCenter* model = GetDataCenter();
    const QString label = FieldLabel(kLabelName).Text(*this);
    const int row = list ? list->GetFirstSelectedRow() : -1;
    // Every failure path returns false, which is the value the page-settings callback from the
    // constructor receives.
    if (row < 0) {
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), list);
        return false;
    }
    // The row names its tag by resource id: the tag it shows, wherever the table moved it.
    const TagRecord* shown = rows_ ? rows_->TagOfRow(row) : nullptr;
    if (!shown || !model) {
        ValidationReport report; // no row data
        report.Add(FormatInvalidItemLine(label));
        report.ShowIfAny();
        return false;
    }
    TagRecord tag = *shown;
    const QString newName = itemText(kEditName);
    ValidationReport report;
    // Unlike the Tags page, this passes false. On refusal, showTagName restores the stored name
    // and clears the pending edit.
    if (!CheckTagRename(*model, tag, newName, label, false, report, control(kEditName))) {
        report.ShowIfAny();
        showTagName(tag.TagName);
        return false;
    }
    tag.TagName = newName;
    // The model renames in place: the filter's positions stay good.
    model->UpdateTagRecord(tag.ResID, tag);
    BusyGuard busy(Busy());
    // The item key is read before the refresh and re-sort, so the same tag can be found and
    // selected wherever it lands.
    const quint32 key = list->GetItemData(row);
    rows_->RowChanged(row);
    if (list->GetSortColumn() >= 0) {
        list->SortByColumn(list->GetSortColumn(), false);
        RenumberListRows();
    }
    // The tree is rebuilt so it shows the new name.
    BuildTree();
    // Reselected under the BusyGuard, so OnListItemChanged does not run; the field keeps the typed
    // name, which is now the stored one.
    list->SelectRow(rows_->RowOfKey(key));
    PageSettingsStored();
    return true;
}

void CTagsMapDlg::OnListDoubleClick()
{
    const auto* list = item<CListCtrlEx>(kListTags);
    const int row = list ? list->currentIndex().row() : -1;
    // With no current row, an empty name is passed on.
    CopyTagNameAndLog(*this, row >= 0 ? list->GetItemText(row, kColumnName) : QString());
}
