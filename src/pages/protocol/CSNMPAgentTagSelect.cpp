/*
 * Keeps a working copy of the agent's tag table in items_. It edits that copy through the chooser,
 * Remove and the move buttons, and writes it back to the model on Apply. Every edit runs renumber,
 * which sets each entry's OID to start_ plus its position, then refill, which rebuilds the list
 * from items_ and greys entries whose address is not among the project's tags. OnPageShown loads
 * projectTags_, items_, start_ and shownItems_ from the model. The rows check compares shownItems_
 * with items_.
 */
#include "CSNMPAgentTagSelect.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "FieldLabel.h"
#include "IPageHost.h"
#include "LanguagePack.h"
#include "ListRows.h"
#include "RowMoves.h"
#include "TagChooser.h"
#include "TypeIds.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QHeaderView>
#include <QPalette>

using namespace SnmpAgentTagPage;

namespace {

// Background for rows whose tag address is missing from projectTags_; refill pairs it with the
// window text colour as foreground.
const QColor kMissingTagBackground(210, 210, 210);

// The single link under which Apply records every published tag's use, with 0 as its second part
// whatever the entry's position.
TagServiceLink AgentUse()
{
    return MakeIntPair(ServiceId::SnmpAgentLink2, 0);
}

} // namespace

// picks_ keys entries by TagResID and caps them at kTagLimit; the cap message fills both of its
// placeholders with that same limit.
CSNMPAgentTagSelect::CSNMPAgentTagSelect(IPageHost* host)
    : CPropertyUIDialog(kTemplate, host),
      picks_({.choose = {},
              .address = [](const SNMP_AGENT_TAG_ITEM& item) { return item.TagResID; },
              .make =
                  [](const TagRecord& tag) {
                      // A tag whose Direction is 0 gets 1 in the third field, and any other
                      // direction gets 0.
                      return SNMP_AGENT_TAG_ITEM{tag.TagName, tag.ResID, tag.Direction == 0 ? 1 : 0, 0};
                  },
              .rowTexts = {}},
             kTagLimit, kTooManyTags.arg(kTagLimit).arg(kTagLimit))
{}

bool CSNMPAgentTagSelect::OnInitDialog()
{
    LayoutListPage({.list = kListTags, .rightButton = kButtonApply});
    if (CListCtrlEx* list = item<CListCtrlEx>(kListTags)) {
        list->InsertColumn(0, QStringLiteral("OID"), kOidColumnWidth);
        list->InsertColumn(1, LoadLangString(kStringTagColumn), kOidColumnWidth);
        FitColumnsToWidth(*list, {{.pixels = kOidColumnWidth}, {.share = 1}}); // the tag column takes the rest
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    onClicked(kButtonSelect, [this] { chooseTags(); });
    onClicked(kButtonRemove, [this] { removeSelected(); });
    onClicked(kButtonUp, [this] { moveSelected(-1); });
    onClicked(kButtonDown, [this] { moveSelected(+1); });
    OnApplyClicked(kButtonApply, [this] { return apply(); });
    // The page counts as changed while items_ differs from the table last loaded or applied;
    // renumbered OIDs count too, since renumber writes them into items_.
    SetRowsCheck([this] { return items_ != shownItems_; });
    OnFocusLost(kEditStart, [this] { onStartLeft(); }, kButtonApply);
    return true;
}

void CSNMPAgentTagSelect::OnPageShown()
{
    SetMainListId(kListTags);
    const CDataCenter* model = GetDataCenter();
    if (!model)
        return;
    std::vector<TagRecord> tags;
    model->GetTagList(tags, 1, 0);
    // Rebuilt on each show so the grey marking follows tags added or removed elsewhere in the
    // project since the last show.
    projectTags_.clear();
    for (const TagRecord& tag : tags)
        projectTags_.insert(tag.ResID);
    const QVector<SNMP_AGENT_TAG_ITEM>& table = model->SnmpAgent.TagTable;
    items_.assign(table.begin(), table.end());
    // An empty table keeps the previous start_ (0 at first); otherwise the first OID is the start,
    // e.g. OIDs 100, 101, 102 show 100.
    if (!items_.empty())
        start_ = int(items_.front().OID);
    shownItems_ = items_;
    BusyGuard busy(Busy());
    setItemText(kEditStart, QString::number(start_));
    refill();
}

// The chooser stays open: the tags of each OK show in the list at once.
void CSNMPAgentTagSelect::chooseTags()
{
    RunTagChooser(*this, this, true, [this](const std::vector<TagRecord>& tags) { OnTagsChosen(tags); });
}

void CSNMPAgentTagSelect::OnTagsChosen(const std::vector<TagRecord>& chosen)
{
    // An empty choice leaves the list and its selection untouched, with no rebuild.
    if (chosen.empty())
        return;
    // New entries go after the existing ones, so renumber gives them the next OIDs, e.g. start 10
    // with three entries numbers a fourth as 13.
    picks_.Append(items_, chosen);
    renumber();
    refill();
}

void CSNMPAgentTagSelect::removeSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    // RemoveRows returns the row to select afterwards, or a negative value when there is none.
    const int next = RemoveRows(items_, rows);
    renumber();
    refill(next >= 0 ? QList<int>{next} : QList<int>{});
}

void CSNMPAgentTagSelect::moveSelected(int step)
{
    QList<int> rows = selectedRows();
    // Sorted so that first() and last() are the outermost rows; if any selected row is already at
    // the end in the move's direction, the whole move is refused and the block stays intact.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() || (step < 0 && rows.first() == 0) || (step > 0 && rows.last() == int(items_.size()) - 1))
        return;
    const QList<int> moved = MoveRows(items_, rows, step);
    renumber(); // each position keeps its number
    // MoveRows returns the rows' new positions, so they stay selected after the rebuild.
    refill(moved);
}

std::optional<int> CSNMPAgentTagSelect::checkedStart()
{
    bool ok = false;
    const int start = itemText(kEditStart).trimmed().toInt(&ok);
    // The edit is trimmed and accepted from 0 to kStartMaximum, e.g. "70000" fails the range and
    // "12a" fails toInt, and both show the range message on the edit.
    if (ok && start >= 0 && start <= kStartMaximum)
        return start;
    ShowFieldRefusal(FormatRangeErrorLine(FieldLabel(kLabelStart).Text(*this), 0, kStartMaximum), control(kEditStart));
    return std::nullopt;
}

void CSNMPAgentTagSelect::onStartLeft()
{
    // Nothing is checked or shown while the page is hidden.
    if (!isVisible())
        return;
    if (checkedStart()) {
        renumber();
        refill(selectedRows());
    }
}

void CSNMPAgentTagSelect::renumber()
{
    bool ok = false;
    // An invalid typed start is ignored here and start_ keeps its last good value; only
    // checkedStart reports the problem. For example, start 5 gives three entries the OIDs 5, 6 and
    // 7.
    const int typed = itemText(kEditStart).trimmed().toInt(&ok);
    if (ok && typed >= 0 && typed <= kStartMaximum)
        start_ = typed;
    for (size_t i = 0; i < items_.size(); ++i)
        items_[i].OID = quint32(start_ + int(i));
}

void CSNMPAgentTagSelect::refill(const QList<int>& selected)
{
    CListCtrlEx* list = item<CListCtrlEx>(kListTags);
    if (list) {
        // The list is rebuilt from scratch, so the rows in selected are the only selection it
        // keeps.
        list->DeleteAllItems();
        const QColor text = palette().color(QPalette::WindowText);
        for (int row = 0; row < int(items_.size()); ++row) {
            const SNMP_AGENT_TAG_ITEM& entry = items_[size_t(row)];
            list->InsertItem(row, QString::number(entry.OID));
            list->SetItemText(row, 1, entry.TagName);
            // Entries whose tag is gone from the project stay in the table but are greyed.
            if (!projectTags_.contains(entry.TagResID))
                list->SetItemColor(row, kMissingTagBackground, text);
        }
        SelectListRows(*list, selected);
    }
    updateSelectButton();
}

void CSNMPAgentTagSelect::updateSelectButton()
{
    // Select is disabled once the count reaches kTagLimit, e.g. at 1024 entries.
    enableItem(kButtonSelect, int(items_.size()) < kTagLimit);
}

QList<int> CSNMPAgentTagSelect::selectedRows() const
{
    const CListCtrlEx* list = item<CListCtrlEx>(kListTags);
    return list ? list->GetSelectedRows() : QList<int>{};
}

bool CSNMPAgentTagSelect::apply()
{
    CDataCenter* model = GetDataCenter();
    // An invalid start stops Apply after the range message, and the model is left untouched.
    if (!model || !checkedStart())
        return false;
    // Renumbers from the checked start so the stored OIDs match the edit.
    renumber();
    refill(selectedRows());
    std::vector<QString> published;
    // Both address lists are built before the table is overwritten, because the published list is
    // read from the model's table itself.
    for (const SNMP_AGENT_TAG_ITEM& entry : model->SnmpAgent.TagTable)
        published.push_back(entry.TagResID);
    std::vector<QString> publishing;
    for (const SNMP_AGENT_TAG_ITEM& entry : items_)
        publishing.push_back(entry.TagResID);
    model->ReplaceServiceItemUses(published, publishing, AgentUse());
    model->SnmpAgent.TagTable = QVector<SNMP_AGENT_TAG_ITEM>(items_.begin(), items_.end());
    // From here the rows check reports no change until the next edit.
    shownItems_ = items_;
    return true;
}
