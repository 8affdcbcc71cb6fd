/*
 * Gives the tag map's cells their texts from strings read once in Load. Load must run before the
 * item name column carries text; until then namer_ is empty and that column stays blank.
 */
#include "TagMapRows.h"

#include "CDataCenter.h"
#include "IecTypeName.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "ServiceDefaultsReader.h"
#include "TagMapFilter.h"
#include "TypeIds.h"

namespace {
constexpr unsigned kStringNoChannel = 388;
} // namespace

void TagMapRows::Load(const CDataCenter& model)
{
    SetDataCenter(&model);
    iec_ = model.IsIECMode();
    dataTypeNames_ = ServiceDefaults::ReadList(QStringLiteral("Tag"),
                                               iec_ ? QStringLiteral("IECDataType") : QStringLiteral("DataType"));
    directions_ = TagDirectionTexts::Load(iec_);
    usedMark_ = LoadLangString(kStringTagUsedMark);
    noChannel_ = LoadLangString(kStringNoChannel);
    // emplace drops any earlier namer and its cache, so definitions are collected again for the
    // new model.
    namer_.emplace(model);
    // The map names service tags by their service use.
    namer_->NameServiceTagsByItem(true);
}

QString TagMapRows::TagCellText(const TagRecord& tag, int column) const
{
    switch (column) {
    case kColumnName:
        return tag.TagName;
    case kColumnSlot:
        // The power slot shows as slot 0, matching its slot label.
        return QString::number(tag.SlotIndex == kPowerSlot ? 0 : tag.SlotIndex);
    case kColumnDataType:
        // A code that maps past the end of the list gives an empty cell.
        return dataTypeNames_.value(MapDataTypeCode(tag.DataTypeCode));
    case kColumnUsed:
        return tag.RelatedServices.empty() ? QString() : usedMark_;
    case kColumnChannelType:
        return iec_ && IsInternalRegisterType(tag.ChannelTypeId) ? ToIecTypeName(tag.ChannelTypeAlias)
                                                                 : tag.ChannelTypeAlias;
    case kColumnDirection:
        return directions_.TextOf(tag);
    case kColumnChannel:
        // Tags with no channel show the language's no-channel text.
        return tag.ChannelIndex == kNoChannelIndex ? noChannel_ : QString::number(tag.ChannelIndex);
    case kColumnItemName:
        return namer_ ? namer_->ItemOf(tag).name : QString();
    default:
        return {};
    }
}

qsizetype TagMapRows::TagCellTextLength(const TagRecord& tag, int column) const
{
    // The name column's length is the raw name's size; other columns use the base's measure.
    return column == kColumnName ? tag.TagName.size() : TagRowModel::TagCellTextLength(tag, column);
}
