/*
 * Gives each row a key that indexes refs_, where a TagRef holds the tag's resource id and, for
 * rows made from positions, the tag's place in the table at that time. ShowPositions drops all
 * refs and rows before adding new ones, while AppendTags adds refs with no position after the
 * existing rows. Each cell is resolved from its key when asked for: the recorded place is used if
 * the tag there still has the same id, otherwise the table is looked up by id with FirstAt. The
 * data center must be set first; without it no row resolves to a tag.
 */
#include "TagRowModel.h"

#include "CDataCenter.h"

namespace {
// Marks a ref with no recorded place: it is never below the table size, so TagOfKey always goes
// straight to the lookup by id.
constexpr size_t kNoPosition = static_cast<size_t>(-1);
} // namespace

TagRowModel::TagRowModel(QObject* parent) : CVirtualListModel(parent)
{
    SetNumberColumn(0);
}

std::vector<quint32> TagRowModel::KeepRefs(std::vector<TagRef> refs)
{
    std::vector<quint32> keys;
    keys.reserve(refs.size());
    for (TagRef& ref : refs) {
        // Keys continue from the current size of refs_, so appended rows get keys after the
        // existing ones, e.g. 3 kept refs give new keys 3, 4 and so on.
        keys.push_back(static_cast<quint32>(refs_.size()));
        refs_.push_back(std::move(ref));
    }
    return keys;
}

std::vector<TagRowModel::TagRef> TagRowModel::RefsAt(const std::vector<size_t>& positions) const
{
    std::vector<TagRef> refs;
    if (!model_)
        return refs;
    refs.reserve(positions.size());
    for (size_t position : positions) {
        // A position past the end of the table gets no row, so fewer rows than positions can be
        // shown.
        if (position < model_->Tags.size())
            refs.push_back({position, model_->Tags[position].ResID});
    }
    return refs;
}

void TagRowModel::ShowPositions(const std::vector<size_t>& positions)
{
    // The refs are cleared before KeepRefs runs, so the new rows' keys start again at 0.
    refs_.clear();
    ReplaceRows(KeepRefs(RefsAt(positions)));
}

void TagRowModel::AppendTags(const std::vector<TagRecord>& tags)
{
    std::vector<TagRef> refs;
    refs.reserve(tags.size());
    for (const TagRecord& tag : tags)
        refs.push_back({kNoPosition, tag.ResID});
    AppendRows(KeepRefs(std::move(refs)));
}

void TagRowModel::Clear()
{
    RemoveAllRows();
    refs_.clear();
}

const TagRecord* TagRowModel::TagOfKey(quint32 key) const
{
    if (!model_ || key >= refs_.size())
        return nullptr;
    const TagRef& ref = refs_[key];
    // The quick path holds only while the tag at the recorded place still has the row's id; after
    // tags before it are added or removed, the id no longer matches.
    if (ref.position < model_->Tags.size() && model_->Tags[ref.position].ResID == ref.address)
        return &model_->Tags[ref.position];
    // Falls back to the first tag in the table with this id.
    return model_->Tags.FirstAt(ref.address);
}

const TagRecord* TagRowModel::TagOfRow(int row) const
{
    // Rows outside the model's range give nullptr without asking the base class for a key.
    return row >= 0 && row < rowCount() ? TagOfKey(Key(row)) : nullptr;
}

QString TagRowModel::CellText(quint32 key, int column) const
{
    const TagRecord* tag = TagOfKey(key);
    return tag ? TagCellText(*tag, column) : QString();
}

qsizetype TagRowModel::CellTextLength(quint32 key, int column) const
{
    const TagRecord* tag = TagOfKey(key);
    return tag ? TagCellTextLength(*tag, column) : 0;
}
