/*
 * Shows the project's tags in a virtual list whose rows live in a TagsPageRows object, created in
 * InitListColumns and handed to the list. OnPageShown reloads those rows from the model with every
 * tag position. Tags picked in the selection dialog either replace or extend the rows, depending
 * on the profile's display type and listReplaced_. Selecting one row copies its cells into the
 * detail fields. Rename checks the edited name with CheckTagRename, writes the renamed record to
 * the model by resource id and refreshes that row.
 */
#include "CTagsDlg.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CTagSelectDlg.h"
#include "FieldLabel.h"
#include "IPageHost.h"
#include "LanguagePack.h"
#include "ListCompare.h"
#include "ListPageStrings.h"
#include "ProfileValues.h"
#include "TagsPageRows.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QLineEdit>

#include <numeric>

using namespace TagsPageIds;

namespace {

// One column's language-pack header and starting width, plus whether a header click sorts it and
// whether the column menu can hide it.
struct Column {
    unsigned header;
    int width;
    bool sortable;
    bool hideable;
};

// Indexed by the TagsPageIds column numbers (1 is the name). Columns 0 and 1 cannot be hidden, and
// columns 0, 5 and 6 do not sort.
constexpr Column kColumns[] = {
    {360, 40, false, false}, {361, 180, true, false}, {604, 80, true, true},   {363, 100, true, true},
    {365, 140, true, true},  {587, 120, false, true}, {364, 100, false, true}, {366, 150, true, true},
};

} // namespace

CTagsDlg::CTagsDlg(IPageHost* host) : CPropertyUIDialog(kTemplate, host)
{}

bool CTagsDlg::OnInitDialog()
{
    // Typed names are limited to kTextByteLimit characters; OnListItemChanged cuts stored names to
    // the same length.
    if (auto* edit = item<QLineEdit>(kEditName))
        edit->setMaxLength(kTextByteLimit);
    InitListColumns();
    if (auto* list = item<CListCtrlEx>(kListTags)) {
        connect(list, &CListCtrlEx::itemSelectionChanged, this, [this] { OnListItemChanged(); });
        list->SetColumnMenuEnabled(true);
    }
    onDoubleClicked(kListTags, [this] { OnListDoubleClick(); });
    onClicked(kButtonRename, [this] { OnRenameTag(); });
    onClicked(kButtonSelectTags, [this] { OnSelectTags(); });
    onClicked(kButtonClear, [this] { OnClearList(); });
    return true;
}

void CTagsDlg::InitListColumns()
{
    auto* list = item<CListCtrlEx>(kListTags);
    if (!list)
        return;
    // rows_ stays null when the list control is missing, which is why every user below checks it.
    rows_ = new TagsPageRows(list);
    list->SetVirtualRows(rows_);
    // Old columns are removed first, so the list holds exactly the columns in kColumns.
    list->DeleteAllColumns();
    for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
        const Column& spec = kColumns[column];
        list->InsertColumn(column, LoadLangString(spec.header), spec.width);
        if (spec.sortable)
            list->SetColumnSortType(column, CListCtrlEx::kSortAscending | CListCtrlEx::kSortToggle, kCompareText);
        list->SetColumnHideable(column, spec.hideable);
    }
}

void CTagsDlg::OnPageShown()
{
    // Read on each showing, so a changed profile value applies from the next showing; a missing
    // key gives 0.
    displayType_ = ReadProfileInt(kProfileSection, kProfileDisplayTypeKey, 0);
    SetMainListId(kListTags);
    // The direction texts must be loaded before the rows, because Load receives them.
    LoadTagIOTypeTexts();
    ClearTagDetails();
    const CDataCenter* model = GetDataCenter();
    if (rows_ && model) {
        rows_->Load(*model, directions_, LoadLangString(kStringTagUsedMark));
        // Positions 0 to n-1 select every tag, so each showing restores the full table; for
        // example, 4 tags give {0, 1, 2, 3}.
        std::vector<size_t> all(model->Tags.size());
        std::iota(all.begin(), all.end(), size_t{0});
        rows_->ShowPositions(all);
    } else {
        // With no model or no rows object, the list is emptied instead of keeping old rows.
        ClearList();
    }
    SelectFirstListItem(kListTags);
}

void CTagsDlg::LoadTagIOTypeTexts()
{
    const CDataCenter* model = GetDataCenter();
    // The texts loaded depend on whether the model is in IEC mode; with no model, the non-IEC
    // texts are used.
    directions_ = TagDirectionTexts::Load(model && model->IsIECMode());
    setItemText(kStaticDirectionCaption, directions_.caption);
    if (auto* list = item<CListCtrlEx>(kListTags))
        list->model()->setHeaderData(kColumnDirection, Qt::Horizontal, directions_.caption);
}

void CTagsDlg::ClearTagDetails()
{
    for (int id : {kEditName.id, kStaticSlot.id, kStaticChannelType.id, kStaticDirection.id, kStaticChannel.id,
                   kStaticItemName.id, kStaticItemResource.id})
        setItemText(id, QString());
}

// Picked tags go after the rows present, numbered on; a sorted list is sorted again.
void CTagsDlg::FillList(const std::vector<TagRecord>& tags)
{
    auto* list = item<CListCtrlEx>(kListTags);
    if (!list || !rows_)
        return;
    rows_->AppendTags(tags);
    // A negative sort column means unsorted, and appended rows keep their order. Sorting moves
    // rows, so they are renumbered afterwards.
    if (list->GetSortColumn() >= 0) {
        list->SortByColumn(list->GetSortColumn(), false);
        RenumberListRows();
    }
}

void CTagsDlg::ClearList()
{
    if (rows_)
        rows_->Clear();
}

void CTagsDlg::RenumberListRows()
{
    if (rows_)
        rows_->Renumber();
}

void CTagsDlg::OnListItemChanged()
{
    const auto* list = item<CListCtrlEx>(kListTags);
    const QList<int> selected = list ? list->GetSelectedRows() : QList<int>();
    // An empty selection clears the details; a multiple selection leaves them as they were, since
    // no single tag applies.
    if (selected.isEmpty()) {
        ClearTagDetails();
        return;
    }
    if (selected.size() > 1)
        return;
    const int row = selected.first();
    // Cut to the edit's length limit so the field holds only what could be typed.
    setItemText(kEditName, list->GetItemText(row, kColumnName).left(kTextByteLimit));
    setItemText(kStaticSlot, list->GetItemText(row, kColumnSlot));
    setItemText(kStaticChannelType, list->GetItemText(row, kColumnChannelType));
    setItemText(kStaticChannel, list->GetItemText(row, kColumnChannel));
    setItemText(kStaticItemName, list->GetItemText(row, kColumnItemName));
    // Direction and resource come from the tag record behind the row, not from cell text; a row
    // without a record blanks both fields.
    const TagRecord* tag = rows_ ? rows_->TagOfRow(row) : nullptr;
    setItemText(kStaticDirection, tag ? directions_.TextOf(*tag) : QString());
    setItemText(kStaticItemResource, tag ? rows_->ItemOf(*tag).resourceText : QString());
}

void CTagsDlg::OnRenameTag()
{
    auto* list = item<CListCtrlEx>(kListTags);
    CDataCenter* model = GetDataCenter();
    const QList<int> selected = list ? list->GetSelectedRows() : QList<int>();
    // Exactly one row must be selected; no row, several rows or no model all give the same
    // refusal, pointed at the list.
    if (selected.size() != 1 || !model) {
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), list);
        return;
    }
    const int row = selected.first();
    const TagRecord* shown = rows_ ? rows_->TagOfRow(row) : nullptr;
    if (!shown)
        return;
    // Works on a copy, so the model changes only through UpdateTagRecord after the check passes.
    TagRecord tag = *shown;
    const QString newName = itemText(kEditName);
    ValidationReport report;
    if (!CheckTagRename(*model, tag, newName, FieldLabel(kLabelName).Text(*this), true, report, control(kEditName))) {
        report.ShowIfAny();
        // On refusal, the field shows the stored name again, so the refused text is not left for
        // the next click.
        setItemText(kEditName, tag.TagName);
        return;
    }
    tag.TagName = newName;
    model->UpdateTagRecord(tag.ResID, tag);
    // Only the changed row is refreshed and then selected again.
    rows_->RowChanged(row);
    list->SelectRow(row);
}

void CTagsDlg::OnSelectTags()
{
    const CDataCenter* model = GetDataCenter();
    if (!model)
        return;
    // A local modal chooser; while DoModal runs, the connection below hands its picks to
    // OnTagsSelected. The log lines are passed only when a host exists.
    CTagSelectDlg chooser(*model, GetHost() ? &GetHost()->LogLines() : nullptr, true, GetNodeInfo().formId, this);
    connect(&chooser, &CTagSelectDlg::TagsSelected, this,
            [this](const std::vector<TagRecord>& tags) { OnTagsSelected(tags); });
    chooser.DoModal();
}

void CTagsDlg::OnTagsSelected(const std::vector<TagRecord>& tags)
{
    // The first pick clears the list unless the profile asks to keep it; later picks append. For
    // example, with display type 0, a first pick of 3 tags shows 3, and a second pick of 2 shows
    // 5.
    if (!listReplaced_ && displayType_ != kDisplayTypeKeepTable)
        ClearList();
    listReplaced_ = true;
    FillList(tags);
    SelectFirstListItem(kListTags);
}

void CTagsDlg::OnClearList()
{
    ClearList();
    // Clearing counts as the replacement, so the next pick appends to the empty list instead of
    // clearing again.
    listReplaced_ = true;
}

void CTagsDlg::OnListDoubleClick()
{
    const auto* list = item<CListCtrlEx>(kListTags);
    const int row = list ? list->currentIndex().row() : -1;
    // With no current row, an empty name is passed on.
    CopyTagNameAndLog(*this, row >= 0 ? list->GetItemText(row, kColumnName) : QString());
}
