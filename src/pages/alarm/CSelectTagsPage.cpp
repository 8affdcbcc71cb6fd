/*
 * Holds the data-log profile's tags as (name, ResID) pairs in selected_, with the ResID
 * identifying the tag. ShowEntry and each showing of the tab pass the pairs through
 * keepExistingTags before refill. That step rebuilds them from the model's tag table, so names are
 * current, the order is the table's, and ResIDs missing from the table drop out. Adding through
 * the pick list and removing selected rows only refill. Gather copies selected_ back in its
 * current order.
 */
#include "CSelectTagsPage.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "ListColumns.h"
#include "RowMoves.h"

#include <algorithm>

using namespace DataLogSelectTagsIds;

CSelectTagsPage::CSelectTagsPage(ModelSource model)
    : CEntryTab(kTemplate), model_(std::move(model)),
      picks_({.choose =
                  [this](const ChosenTagsSink& sink) {
                      // tagChooser_ stays empty until SetTagChooser, and choosing then does
                      // nothing.
                      if (tagChooser_)
                          tagChooser_(sink);
                  },
              .address = [](const SelectedTag& tag) { return tag.second; },
              .make =
                  [](const TagRecord& tag) {
                      // A newly picked tag is stored with the name it has in the chosen record.
                      return SelectedTag{tag.TagName, tag.ResID};
                  },
              .rowTexts = [](const SelectedTag& tag) { return QStringList{tag.first}; }})
{
    SetShownByUser({kListTags});
}

bool CSelectTagsPage::OnInitDialog()
{
    if (auto* list = item<CListCtrlEx>(kListTags))
        InsertTagNameColumn(*list);
    onClicked(kButtonAdd, [this] { AddTags(); });
    onClicked(kButtonRemove, [this] { RemoveSelectedTags(); });
    return true;
}

void CSelectTagsPage::showEvent(QShowEvent* event)
{
    CEntryTab::showEvent(event);
    // Filtering runs before refill so that renames or deletions made while the tab was hidden show
    // up.
    keepExistingTags();
    refill();
}

void CSelectTagsPage::ShowEntry(const DATA_LOG_ITEM_SETTINGS& entry)
{
    selected_.assign(entry.SelectedTags.begin(), entry.SelectedTags.end());
    keepExistingTags();
    refill();
}

void CSelectTagsPage::Gather(DATA_LOG_ITEM_SETTINGS& entry) const
{
    entry.SelectedTags = QVector<SelectedTag>(selected_.begin(), selected_.end());
}

void CSelectTagsPage::AddTags()
{
    picks_.Pick(selected_, [this] { refill(); });
}

void CSelectTagsPage::RemoveSelectedTags()
{
    if (auto* list = item<CListCtrlEx>(kListTags))
        RemoveRows(selected_, list->GetSelectedRows());
    refill();
}

// The tags of the table that are selected, in table order, with their current names.
void CSelectTagsPage::keepExistingTags()
{
    const CDataCenter* model = model_();
    // With no model the pairs are left unfiltered.
    if (!model)
        return;
    std::vector<TagRecord> table;
    model->GetTagList(table, 1, 0);
    std::vector<SelectedTag> kept;
    // Walking the table rather than selected_ gives table order. For example, selected_ {(B, id2),
    // (A, id1)} against a table id1, id2, id3 becomes {(A, id1), (current name of id2, id2)}.
    for (const TagRecord& tag : table) {
        const bool selected = std::any_of(selected_.begin(), selected_.end(),
                                          [&tag](const SelectedTag& pick) { return pick.second == tag.ResID; });
        // Keeps a ResID that occurs twice in the table from being stored twice.
        const bool listed =
            std::any_of(kept.begin(), kept.end(), [&tag](const SelectedTag& pick) { return pick.second == tag.ResID; });
        if (selected && !listed)
            kept.push_back({tag.TagName, tag.ResID});
    }
    selected_ = std::move(kept);
}

void CSelectTagsPage::refill()
{
    if (auto* list = item<CListCtrlEx>(kListTags)) {
        list->DeleteAllItems();
        // Row i shows selected_[i].first, so RemoveRows can use the list's row indexes on
        // selected_.
        for (int row = 0; row < static_cast<int>(selected_.size()); ++row)
            list->InsertItem(row, selected_[row].first);
    }
}
