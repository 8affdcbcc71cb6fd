// The tab's changes to its point group: add, remove, move and apply, each written into the model
// at once.
#include "CDnp3SelTagPage.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CPropertyUIDialog.h"
#include "CTagSelectDlg.h"
#include "IPageHost.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "MessageBoxService.h"
#include "TextFormat.h"
#include "ValidationReport.h"

#include <QComboBox>

#include <algorithm>

using namespace Dnp3PointTab;
using namespace Dnp3PointRules;
namespace Deadband = Dnp3Deadband;

namespace {

constexpr qint32 kBinaryInputCondition = 3; // the event condition of a new binary-input point

QList<int> sorted(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Gives the class number stored as the selected item's data, not its position in the list; with
// nothing selected it gives 0, which editedPoint treats as no class, so the deadband flags stay
// off.
int CDnp3SelTagPage::selectedClass() const
{
    const auto* classes = item<QComboBox>(kComboClass);
    return classes->currentIndex() < 0 ? 0 : classes->currentData().toInt();
}

// Gives -1 when the combo has no selection or its index lies past the options list;
// writeVariations takes -1 as "keep the stored number".
int CDnp3SelTagPage::selectedVariation(int comboId, const QStringList& options) const
{
    const int index = item<QComboBox>(comboId)->currentIndex();
    return index >= 0 && index < options.size() ? VariationNumber(options[index]) : -1;
}

// A list the type does not offer keeps the group's stored number.
void CDnp3SelTagPage::writeVariations()
{
    const auto chosen = [this](int comboId, const QStringList& options, int stored) {
        const int number = selectedVariation(comboId, options);
        return number < 0 ? stored : number;
    };
    model()->SetDnp3GroupSetting(
        objectType_, chosen(kComboStatic, options_.StaticVariations, group_.StaticVariation),
        chosen(kComboEvent, options_.EventVariations, group_.EventVariation),
        chosen(kComboFrozen, options_.FrozenVariations, group_.FrozenVariation),
        chosen(kComboFrozenEvent, options_.FrozenEventVariations, group_.FrozenEventVariation));
}

// The row's point with the editors' values, the deadband converted for the point's own tag.
DNP3_POINT_SETTINGS CDnp3SelTagPage::editedPoint(const DNP3_POINT_SETTINGS& row) const
{
    // Only the name, resource id, SBI condition and range come from the row; the class and
    // deadband come from the editors, so every selected row gets the same class and deadband text.
    DNP3_POINT_SETTINGS point;
    point.Name = row.Name;
    point.ResourceID = row.ResourceID;
    point.SBICondition = row.SBICondition;
    point.Range = row.Range;
    point.Class = selectedClass();
    const std::optional<TagRecord> tag = tagOf(row);
    if (objectType_ == Dnp3ObjectType::AnalogInput) {
        point.AIDeadbandEnable = point.Class != 0 ? 1 : 0;
        // std::max turns the -1 of an empty deviation combo into deviation type 0.
        point.DeviationType = std::max(0, item<QComboBox>(kComboDeviation)->currentIndex());
        // The range depends on the point's own tag and the deviation type, so one deadband text
        // can convert differently for each selected point; a point whose tag is not found gets a
        // null tag.
        const Deadband::Range range = Deadband::AnalogRange(*model(), tag ? &*tag : nullptr, point.DeviationType);
        Deadband::StoreAnalogValue(point, range, itemText(kEditDeadband));
    } else if (objectType_ == Dnp3ObjectType::Counter) {
        point.CounterConditionEnable = point.Class != 0 ? 1 : 0;
        point.ChangeDeviation = itemText(kEditChange).trimmed().toLongLong();
    }
    // A found tag that cannot carry events overrides the editors: class and every deadband field
    // are zeroed. A point with no found tag keeps the editors' values.
    if (tag && !model()->CanTagCarryDnp3Events(*tag)) {
        point.Class = point.AIDeadbandEnable = point.CounterConditionEnable = 0;
        point.DeadbandFloat = 0.0f;
        point.DeadbandInteger = point.ChangeDeviation = 0;
    }
    return point;
}

// Each selected point's deadband against the range of its own tag.
bool CDnp3SelTagPage::checkDeadbands(const QList<int>& rows)
{
    // The same message from several points is shown once; each line points at the edit it came
    // from, the deadband edit or the change edit.
    ValidationReport report;
    QStringList seen;
    for (int row : rows) {
        const DNP3_POINT_SETTINGS point = editedPoint(group_.Points[row]);
        const std::optional<TagRecord> tag = tagOf(point);
        QString line;
        int edit = kEditDeadband;
        // The point checked is the edited one, so a point zeroed for a tag without events has both
        // enables off and yields no line.
        if (point.AIDeadbandEnable) {
            line = Deadband::CheckValue(Deadband::AnalogRange(*model(), tag ? &*tag : nullptr, point.DeviationType),
                                        itemText(kEditDeadband));
        } else if (point.CounterConditionEnable) {
            edit = kEditChange;
            line = Deadband::CheckValue(Deadband::CounterRange(tag ? &*tag : nullptr), itemText(kEditChange));
        }
        if (!line.isEmpty() && !seen.contains(line)) {
            seen << line;
            report.Add(line, control(edit));
        }
    }
    return !report.ShowIfAny(MB_OK);
}

// Every selected point is checked before any is written, so a refused deadband leaves the model as
// it was. With no selection only the variations are written. Afterwards the group is read back and
// only the first applied row is selected.
bool CDnp3SelTagPage::Apply()
{
    if (!model())
        return false;
    const QList<int> rows = sorted(list()->GetSelectedRows());
    if (rows.isEmpty()) {
        writeVariations();
        rereadGroup();
        return true;
    }
    if (!checkDeadbands(rows))
        return false;
    for (int row : rows) {
        model()->SetDnp3Point(objectType_, row, editedPoint(group_.Points[row]));
        host_.AddLogLine(FormatLangString(kStringEntryModified, LogCaption(), row));
    }
    writeVariations();
    host_.AddLogLine(FormatLangString(kStringSettingsApplied, LogCaption()));
    rereadGroup();
    rebuildList();
    selectRows({rows.first()});
    return true;
}

void CDnp3SelTagPage::onAdd()
{
    CDataCenter* m = model();
    if (!m)
        return;
    // The tag chooser gets a log sink only when the host dialog has a host of its own.
    ILogLineSink* log = host_.GetHost() ? &host_.GetHost()->LogLines() : nullptr;
    CTagSelectDlg chooser(*m, log, false, CTagSelectDlg::ByKind{objectType_}, this);
    connect(&chooser, &CTagSelectDlg::TagsSelected, this,
            [this](const std::vector<TagRecord>& tags) { AddTags(tags); });
    chooser.DoModal();
}

void CDnp3SelTagPage::AddTags(const std::vector<TagRecord>& tags)
{
    CDataCenter* m = model();
    if (!m)
        return;
    // Each appended point joins group_ before the next tag is tested, so a tag whose ResID is
    // already a point, or that appears twice in the chosen list, is skipped. The logged index is
    // the new point's position.
    for (const TagRecord& tag : tags) {
        const bool already = std::any_of(group_.Points.begin(), group_.Points.end(),
                                         [&tag](const DNP3_POINT_SETTINGS& p) { return p.ResourceID == tag.ResID; });
        if (already)
            continue;
        DNP3_POINT_SETTINGS point;
        point.Name = tag.TagName;
        point.ResourceID = tag.ResID;
        point.SBICondition = objectType_ == Dnp3ObjectType::BinaryInput ? kBinaryInputCondition : 0;
        m->AddDnp3PointTagUses(objectType_, point);
        group_.Points.append(point);
        host_.AddLogLine(FormatLangString(kStringEntryAdded, LogCaption(), int(group_.Points.size()) - 1));
    }
    rereadGroup();
    rebuildList();
    showGroup();
}

void CDnp3SelTagPage::onRemove()
{
    const QList<int> rows = sorted(list()->GetSelectedRows());
    if (rows.isEmpty()) {
        ShowFieldRefusal(LoadLangString(kStringNoEntrySelected), list(), MB_OK);
        return;
    }
    // The copy tracks the model as rows go. Each removal shifts later points down one, so with
    // ascending rows the current position is row minus rows removed: selecting 2 and 5 removes
    // position 2, then position 4. Afterwards the row now at 4, or the new last row, is selected.
    QVector<DNP3_POINT_SETTINGS> points = group_.Points;
    int removed = 0;
    int lastPosition = 0;
    for (int row : rows) {
        lastPosition = row - removed;
        model()->ReleaseDnp3PointTagUse(points[lastPosition], objectType_, lastPosition);
        points.remove(lastPosition);
        ++removed;
    }
    rereadGroup();
    rebuildList();
    if (group_.Points.isEmpty())
        showGroup();
    else
        selectRows({std::min(lastPosition, int(group_.Points.size()) - 1)});
    host_.AddLogLine(FormatLangString(kStringEntriesDeleted, LogCaption()));
}

void CDnp3SelTagPage::onMove(int step)
{
    QList<int> rows = sorted(list()->GetSelectedRows());
    const int count = int(group_.Points.size());
    // Nothing moves when the selected block already touches the end it would move toward.
    if (rows.isEmpty() || (step < 0 && rows.first() == 0) || (step > 0 && rows.last() == count - 1))
        return;
    // Moving down goes from the bottom row up. For rows 1 and 2 moving by +1, the swaps are 2↔3
    // and then 1↔2, so the points land at 2 and 3. In ascending order the first point would be
    // carried along to 3.
    if (step > 0)
        std::reverse(rows.begin(), rows.end());
    QVector<DNP3_POINT_SETTINGS> points = group_.Points;
    QList<int> moved;
    for (int row : rows) {
        const int other = row + step;
        std::swap(points[row], points[other]);
        // Both swapped positions are written into the model at once. moved collects the new
        // positions, which are selected afterwards.
        model()->SetDnp3Point(objectType_, row, points[row]);
        model()->SetDnp3Point(objectType_, other, points[other]);
        moved << other;
    }
    rereadGroup();
    rebuildList();
    selectRows(sorted(moved));
}
