/*
 * Keeps the SNMP trap's tags as plain address strings in addresses_ and shows each row as the name
 * the model currently gives that address. ShowEntry loads the entry's addresses and Gather writes
 * them back in the same order. Adding goes through the pick list and removing takes the list's
 * selected rows. Every change ends in refill, which rebuilds the list and disables Add once
 * kMaxTags addresses are held.
 */
#include "CSNMPSelectTagsPage.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "ListColumns.h"
#include "RowMoves.h"

using namespace SnmpSelectTagsIds;

namespace {

// Both %1 and %2 are filled with kMaxTags, so the pick list gets "More than 8 tags were selected,
// only first 8 tags have been included".
const char* const kTooManyTags = "More than %1 tags were selected, only first %2 tags have been included";

} // namespace

CSNMPSelectTagsPage::CSNMPSelectTagsPage(ModelSource model)
    : CEntryTab(kTemplate), model_(std::move(model)),
      picks_({.choose = [this](const ChosenTagsSink& sink) { tagChooser_(sink); },
              .address = [](const QString& address) { return address; },
              .make = [](const TagRecord& tag) { return tag.ResID; },
              .rowTexts =
                  [this](const QString& address) {
                      // model_ may return null; the row then gets an empty name.
                      const CDataCenter* m = model_();
                      return QStringList{m ? m->GetTagNameByAddress(address) : QString()};
                  }},
             kMaxTags, QString::fromLatin1(kTooManyTags).arg(kMaxTags).arg(kMaxTags))
{
    // A do-nothing chooser, so the choose lambda can call tagChooser_ unconditionally before
    // SetTagChooser has been called; an empty std::function would throw.
    tagChooser_ = [](const ChosenTagsSink&) {};
    SetShownByUser({kListTags});
}

bool CSNMPSelectTagsPage::OnInitDialog()
{
    if (auto* list = item<CListCtrlEx>(kListTags))
        InsertTagNameColumn(*list);
    onClicked(kButtonAdd, [this] { AddTags(); });
    onClicked(kButtonRemove, [this] { RemoveSelectedTags(); });
    return true;
}

void CSNMPSelectTagsPage::showEvent(QShowEvent* event)
{
    CEntryTab::showEvent(event);
    refill(); // tag names may have changed elsewhere
}

void CSNMPSelectTagsPage::ShowEntry(const ALARM_SNMP_TRAP_ITEM_SETTINGS& entry)
{
    addresses_.assign(entry.TagAddresses.begin(), entry.TagAddresses.end());
    refill();
}

void CSNMPSelectTagsPage::Gather(ALARM_SNMP_TRAP_ITEM_SETTINGS& entry) const
{
    entry.TagAddresses = QStringList(addresses_.begin(), addresses_.end());
}

void CSNMPSelectTagsPage::AddTags()
{
    // refill is handed to Pick as the step to run after picking, so the list and the Add button
    // follow the new addresses.
    picks_.Pick(addresses_, [this] { refill(); });
}

void CSNMPSelectTagsPage::RemoveSelectedTags()
{
    // The list's row indexes match addresses_ indexes because refill inserts row i from
    // addresses_[i].
    if (auto* list = item<CListCtrlEx>(kListTags))
        RemoveRows(addresses_, list->GetSelectedRows());
    refill();
}

void CSNMPSelectTagsPage::refill()
{
    if (auto* list = item<CListCtrlEx>(kListTags)) {
        list->DeleteAllItems();
        for (int row = 0; row < static_cast<int>(addresses_.size()); ++row) {
            const CDataCenter* m = model_();
            list->InsertItem(row, m ? m->GetTagNameByAddress(addresses_[row]) : QString());
        }
    }
    // Add stays enabled below the limit: with 7 addresses it is enabled, with 8 it is disabled.
    enableItem(kButtonAdd, static_cast<int>(addresses_.size()) < kMaxTags);
}
