/*
 * Keeps two lists of (name, address) pairs for a high-speed logging entry, the tags that may be
 * logged and the ones chosen, and mirrors them into the two list controls. ShowEntry loads the
 * chosen tags, the buttons move rows between the lists, and Gather writes the chosen list back in
 * its current order. Before each fill, followTagTable rebuilds both lists against the current tag
 * table, matching tags by address.
 */
#include "CHSSelectTagsPage.h"

#include "CListCtrlEx.h"
#include "ListColumns.h"
#include "ProfileTagCombo.h"
#include "RowMoves.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace HsSelectTagsIds;

namespace {

using LoggedTag = CHSSelectTagsPage::LoggedTag;

// Moves the rows of one list to the end of the other, in row order.
void moveRows(std::vector<LoggedTag>& from, std::vector<LoggedTag>& to, QList<int> rows)
{
    // Sorted so the moved tags arrive in row order, whatever order the selection was made in;
    // indexes outside the list are not copied.
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        if (row >= 0 && row < static_cast<int>(from.size()))
            to.push_back(from[static_cast<size_t>(row)]);
    }
    RemoveRows(from, rows);
}

void fillList(CListCtrlEx* list, const std::vector<LoggedTag>& tags)
{
    if (!list)
        return;
    list->DeleteAllItems();
    for (int row = 0; row < static_cast<int>(tags.size()); ++row)
        list->InsertItem(row, tags[static_cast<size_t>(row)].first);
}

} // namespace

CHSSelectTagsPage::CHSSelectTagsPage(ModelSource model) : CEntryTab(kTemplate), model_(std::move(model))
{
    SetShownByUser({kListSelected});
}

bool CHSSelectTagsPage::OnInitDialog()
{
    for (int id : {kListAvailable.id, kListSelected.id}) {
        if (auto* list = item<CListCtrlEx>(id))
            InsertTagNameColumn(*list);
    }
    onClicked(kButtonSelect, [this] { SelectChosenRows(); });
    onClicked(kButtonDeselect, [this] { DeselectChosenRows(); });
    return true;
}

void CHSSelectTagsPage::showEvent(QShowEvent* event)
{
    CEntryTab::showEvent(event);
    followTagTable();
    refill();
}

void CHSSelectTagsPage::ShowEntry(const HS_DATA_LOG_ITEM_SETTINGS& entry)
{
    selected_.assign(entry.SelectedTags.begin(), entry.SelectedTags.end());
    followTagTable();
    refill();
}

void CHSSelectTagsPage::Gather(HS_DATA_LOG_ITEM_SETTINGS& entry) const
{
    entry.SelectedTags = QVector<LoggedTag>(selected_.begin(), selected_.end());
}

void CHSSelectTagsPage::SelectChosenRows()
{
    if (auto* list = item<CListCtrlEx>(kListAvailable))
        moveRows(available_, selected_, list->GetSelectedRows());
    refill();
}

void CHSSelectTagsPage::DeselectChosenRows()
{
    if (auto* list = item<CListCtrlEx>(kListSelected))
        moveRows(selected_, available_, list->GetSelectedRows());
    // Only deselecting re-sorts. A tag sent back rejoins the available list at its place in the
    // tag table, while newly selected tags stay at the end of the chosen list.
    followTagTable(); // back in its place in the table
    refill();
}

// The available tags in tag-table order, the selected ones in the order the user moved them (the
// order they are logged in) with their current names; selected tags that are gone drop out.
void CHSSelectTagsPage::followTagTable()
{
    const std::vector<TagRecord> table = ProjectTagTable(model_());
    // names.value returns any earlier entry, so when two tags share an address the first one's
    // name is kept.
    QHash<QString, QString> names; // address -> name of its first tag
    for (const TagRecord& tag : table)
        names.insert(tag.ResID, names.value(tag.ResID, tag.TagName));
    QSet<QString> chosen;
    std::vector<LoggedTag> kept;
    // Keeps the first occurrence of each address still in the table, under its current name. For
    // example, a table of A(addr 1), B(addr 1), C(addr 2) with chosen [("old", 2)] gives chosen
    // [("C", 2)] and available [("A", 1)].
    for (const LoggedTag& tag : selected_) {
        if (names.contains(tag.second) && !chosen.contains(tag.second))
            kept.push_back({names.value(tag.second), tag.second});
        // Inserted whether or not the tag was kept, so a later duplicate of the same address is
        // dropped too.
        chosen.insert(tag.second);
    }
    available_.clear();
    QSet<QString> listed;
    for (const TagRecord& tag : table) {
        // Each address is offered once, under its first tag's name.
        if (listed.contains(tag.ResID))
            continue;
        listed.insert(tag.ResID);
        if (!chosen.contains(tag.ResID))
            available_.push_back({tag.TagName, tag.ResID});
    }
    selected_ = std::move(kept);
}

void CHSSelectTagsPage::refill()
{
    fillList(item<CListCtrlEx>(kListAvailable), available_);
    fillList(item<CListCtrlEx>(kListSelected), selected_);
}
