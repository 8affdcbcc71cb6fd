/*
 * Fills a tag combo with the configured lead items (no tag, create tag) followed by the table's
 * tags whose data type code is in codes_, each carrying its ResID as item data. Indexes below
 * leadCount() are leads. Fill, SelectName and Address accept only indexes from leadCount() on, so
 * a lead never yields an address. CreateIfChosen runs the creator when the create lead is current,
 * then refills and selects the new tag by name.
 */
#include "ProfileTagCombo.h"

#include "CDataCenter.h"
#include "LanguagePack.h"
#include "ShownCellText.h"

#include <QComboBox>

#include <algorithm>

namespace {

constexpr unsigned kStringNoTag = 586;
constexpr unsigned kStringCreateTag = 397;

} // namespace

std::vector<TagRecord> ProjectTagTable(const CDataCenter* model)
{
    std::vector<TagRecord> table;
    // No model gives an empty table.
    if (model)
        model->GetTagList(table, 1, 0);
    return table;
}

ProfileTagCombo::ProfileTagCombo(std::vector<int> dataTypeCodes, std::vector<Lead> leads)
    : codes_(std::move(dataTypeCodes)), leads_(std::move(leads))
{}

bool ProfileTagCombo::offers(const TagRecord& tag) const
{
    return std::find(codes_.begin(), codes_.end(), tag.DataTypeCode) != codes_.end();
}

void ProfileTagCombo::Fill(QComboBox& combo, const std::vector<TagRecord>& table, const QString& address) const
{
    combo.clear();
    // One item per entry in leads_ order, so item i among the leads is leads_[i], which
    // IsCreateChosen relies on.
    for (Lead lead : leads_)
        combo.addItem(LoadLangString(lead == Lead::NoTag ? kStringNoTag : kStringCreateTag));
    for (const TagRecord& tag : table) {
        if (offers(tag))
            combo.addItem(ShownCellText(tag.TagName), tag.ResID);
    }
    const int found = address.isEmpty() ? -1 : combo.findData(address);
    // An empty or unknown address, or a match inside the leads, leaves no current item (-1). With
    // two leads, a tag found at index 3 becomes current.
    combo.setCurrentIndex(found >= leadCount() ? found : -1);
}

void ProfileTagCombo::SelectName(QComboBox& combo, const QString& name) const
{
    const int found = name.isEmpty() ? -1 : combo.findText(name, Qt::MatchExactly);
    combo.setCurrentIndex(found >= leadCount() ? found : -1);
}

QString ProfileTagCombo::Address(const QComboBox& combo) const
{
    int index = combo.currentIndex();
    // In an editable combo the typed text may not match the current item; the item with exactly
    // that text is used instead, and with none the index is -1, which gives an empty address.
    if (combo.isEditable() && (index < 0 || combo.itemText(index) != combo.currentText()))
        index = combo.findText(combo.currentText(), Qt::MatchExactly);
    return index >= leadCount() ? combo.itemData(index).toString() : QString();
}

bool ProfileTagCombo::IsCreateChosen(const QComboBox& combo) const
{
    const int index = combo.currentIndex();
    // The index is range-checked before leads_ is indexed.
    return index >= 0 && index < leadCount() && leads_[static_cast<size_t>(index)] == Lead::CreateTag;
}

bool ProfileTagCombo::CreateIfChosen(QComboBox& combo, const Creator& create, const std::function<void()>& refill) const
{
    if (!IsCreateChosen(combo))
        return false;
    // The creator receives the accepted data type codes. Without a creator the name is empty, and
    // SelectName then leaves no selection.
    const QString name = create ? create(codes_) : QString();
    // The refill comes before SelectName so that the new tag is already an item of the combo.
    refill();
    SelectName(combo, name);
    return true;
}
