/*
 * Fills and colours the tag list through the callbacks of its Source. Fill records the shown
 * channel in channel_ and the definition index of each row in listed_. Colour reuses both, so
 * after a mode change it regreys the rows without refilling them. Column widths come from
 * InsertColumns and FitColumns.
 */
#include "ChannelTagList.h"

#include "CListCtrlEx.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"

#include <algorithm>

namespace {

constexpr int kColumnCount = 3;
// Room kept for a vertical scroll bar before the width is split.
constexpr int kScrollBarRoom = 20;
constexpr int kSmallestColumn = 40;

} // namespace

void ChannelTagList::InsertColumns(CListCtrlEx& list, int width) const
{
    list.setSelectionMode(QAbstractItemView::NoSelection);
    list.InsertColumn(0, LoadLangString(kStringColumnItemTag), width);
    list.InsertColumn(1, LoadLangString(kStringColumnItemChannel), width);
    list.InsertColumn(2, LoadLangString(kStringColumnItemName), width);
}

void ChannelTagList::FitColumns(CListCtrlEx& list) const
{
    // For example, a 320-pixel list gives (320-20)/3 = 100 per column, and any list under 140
    // pixels still gives each column 40.
    const int share = std::max(kSmallestColumn, (list.width() - kScrollBarRoom) / kColumnCount);
    for (int column = 0; column < kColumnCount; ++column)
        list.SetColumnWidth(column, share);
}

void ChannelTagList::Fill(CListCtrlEx& list, int channel, const QPalette& palette)
{
    list.DeleteAllItems();
    // These are cleared before the channel test, so an invalid channel leaves an empty list with
    // nothing recorded.
    listed_.clear();
    channel_ = channel;
    if (!hasChannel())
        return;
    // Only the channel's own definitions are listed, however many tag lines the node names.
    const std::vector<TagDefinition>& definitions = source_.definitions(channel_);
    for (int i = 0; i < int(definitions.size()); ++i) {
        if (source_.isListed(definitions[size_t(i)]))
            listed_.append(i);
    }
    // Blank rows pad the list to kMinimumRows: with 3 listed tags, rows 3 to 7 are empty.
    const int rowCount = std::max<int>(kMinimumRows, int(listed_.size()));
    for (int row = 0; row < rowCount; ++row) {
        if (row >= listed_.size()) {
            list.InsertItem(row, QString());
            continue;
        }
        const TagDefinition& definition = definitions[size_t(listed_[row])];
        // A bound tag name is shown as it is; otherwise the Source derives the name from the
        // channel and the definition.
        list.InsertItem(row, definition.BoundTagName.isEmpty() ? source_.tagName(channel_, definition)
                                                               : definition.BoundTagName);
        list.SetItemText(row, 1, QString::number(channel_));
        list.SetItemText(row, 2, definition.Name);
    }
    Colour(list, palette);
}

void ChannelTagList::Colour(CListCtrlEx& list, const QPalette& palette) const
{
    if (!hasChannel())
        return;
    const std::vector<TagDefinition>& definitions = source_.definitions(channel_);
    const QColor background = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // Only filled rows are coloured, so the padding rows keep their look.
    for (int row = 0; row < listed_.size(); ++row) {
        const size_t index = size_t(listed_[row]);
        // An index that is no longer within the channel's definitions is skipped rather than read.
        if (index >= definitions.size())
            continue;
        // Inactive tags keep the base background and take the grey text.
        list.SetItemColor(row, background, source_.isActive(definitions[index]) ? text : kOtherModeColour);
    }
}
