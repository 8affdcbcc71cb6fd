/*
 * Shows one tab of points for a single DNP3 object type: the points of the group in a list, the
 * group's variation combos, each point's class, and a deadband or change edit for analog inputs
 * and counters. Refresh re-reads the group from the model and rebuilds the list; selecting rows
 * switches the controls between the group view (showGroup) and the first selected point
 * (showPoint). filling_ keeps the change handlers quiet while the code sets controls; helpers save
 * and restore it with std::exchange, so a fill inside another fill leaves the outer one in force.
 * OnInitDialog arranges the layout once for the object type.
 */
#include "CDnp3SelTagPage.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CPropertyUIDialog.h"
#include "CTagSelectDlg.h"
#include "ColumnWidthFit.h"
#include "DigitsOnlyValidator.h"
#include "IPageHost.h"
#include "LanguagePack.h"
#include "ListPageStrings.h"
#include "MessageBoxService.h"
#include "TagDialogStrings.h"
#include "TextFormat.h"
#include "TypeIds.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

#include <algorithm>

using namespace Dnp3PointTab;
using namespace Dnp3PointRules;
namespace Deadband = Dnp3Deadband;

namespace {

constexpr int kIndexColumnWidth = 30;
constexpr int kTextColumnWidth = 140;
const QString kEventVariationTitle = QStringLiteral("Event Variation");
const QString kFrozenVariationTitle = QStringLiteral("Frozen Variation");

// Exchanges the places of two controls of the template's grid.
void swapGridCells(QWidget* a, QWidget* b)
{
    // Only swaps two widgets that both sit in the grid of a's parent; otherwise nothing moves.
    auto* grid = a && b ? qobject_cast<QGridLayout*>(a->parentWidget()->layout()) : nullptr;
    if (!grid || grid->indexOf(a) < 0 || grid->indexOf(b) < 0)
        return;
    int rowA, columnA, rowSpanA, columnSpanA, rowB, columnB, rowSpanB, columnSpanB;
    grid->getItemPosition(grid->indexOf(a), &rowA, &columnA, &rowSpanA, &columnSpanA);
    grid->getItemPosition(grid->indexOf(b), &rowB, &columnB, &rowSpanB, &columnSpanB);
    // Both widgets leave the grid before either is re-added, so each takes the other's cell and
    // spans.
    grid->removeWidget(a);
    grid->removeWidget(b);
    grid->addWidget(a, rowB, columnB, rowSpanB, columnSpanB);
    grid->addWidget(b, rowA, columnA, rowSpanA, columnSpanA);
}

void fillCombo(QComboBox* combo, const QStringList& items)
{
    if (!combo)
        return;
    combo->clear();
    // Each item's data is its position, so findData(point.Class) finds the class whose position
    // equals its value.
    for (int i = 0; i < items.size(); ++i)
        combo->addItem(items[i], i);
}

} // namespace

CDnp3SelTagPage::CDnp3SelTagPage(int objectType, CPropertyUIDialog& host)
    : CFormBase(kTemplate), objectType_(objectType), host_(host)
{}

CDataCenter* CDnp3SelTagPage::model() const
{
    return host_.GetDataCenter();
}

CListCtrlEx* CDnp3SelTagPage::list() const
{
    return item<CListCtrlEx>(kListPoints);
}

QString CDnp3SelTagPage::LogCaption() const
{
    const CDataCenter* m = model();
    return m ? FormatText(QStringLiteral("%s %s"),
                          {m->GetResourceName(ServiceId::Dnp3Outstation), m->GetResourceName(ServiceId::Dnp3Point)})
             : QString();
}

bool CDnp3SelTagPage::OnInitDialog()
{
    if (CListCtrlEx* points = list()) {
        points->InsertColumn(0, LoadLangString(kStringColumnNumber), kIndexColumnWidth);
        points->InsertColumn(1, LoadLangString(kStringTagName), kTextColumnWidth);
        points->InsertColumn(2, LoadLangString(kStringColumnDataType), kTextColumnWidth);
        points->InsertColumn(3, QStringLiteral("Master"), kTextColumnWidth);
        // The number column keeps its fixed width and the other three share the rest equally.
        FitColumnsToWidth(*points, {{.pixels = kIndexColumnWidth}, {.share = 1}, {.share = 1}, {.share = 1}});
        connect(points, &CListCtrlEx::itemSelectionChanged, this, [this] { onSelectionChanged(); });
    }
    // The options are loaded before the layout and the combos, which read them.
    options_ = Dnp3PointOptions::Load(objectType_);
    arrangeForType();
    fillCombo(item<QComboBox>(kComboDeviation), options_.DeviationTypes);
    onClicked(kButtonAdd, [this] { onAdd(); });
    onClicked(kButtonRemove, [this] { onRemove(); });
    onClicked(kButtonUp, [this] { onMove(-1); });
    onClicked(kButtonDown, [this] { onMove(+1); });
    onChanged(kComboClass, [this] {
        if (!filling_)
            onClassChanged();
    });
    onChanged(kComboDeviation, [this] {
        if (!filling_)
            onDeviationChanged();
    });
    return true;
}

void CDnp3SelTagPage::arrangeForType()
{
    // For counters, the frozen combo takes the event combo's cell and the change controls take the
    // deadband controls' cells.
    const bool counter = HasFrozenVariations(objectType_);
    if (counter) {
        swapGridCells(control(kComboEvent), control(kComboFrozen));
        for (auto [counterId, analogId] :
             {std::pair{kLabelChange, kLabelDeadband}, {kEditChange, kEditDeadband}, {kRangeChange, kRangeDeadband}})
            swapGridCells(control(counterId), control(analogId));
    }
    // The labels stay where they are, so after the swap the event label sits above the frozen
    // combo and takes the frozen title. Example: for a counter, kLabelEvent reads "Frozen
    // Variation".
    setItemText(kLabelEvent, counter ? kFrozenVariationTitle : kEventVariationTitle);
    setItemText(kLabelFrozen, counter ? kEventVariationTitle : kFrozenVariationTitle);
    const bool analog = objectType_ == Dnp3ObjectType::AnalogInput;
    // The deadband group serves both types; inside it, analog inputs show the deviation and
    // deadband controls, and counters show the change controls.
    showItem(kGroupDeadband, analog || counter);
    for (int id : {int(kComboDeviation), int(kLabelDeadband), int(kEditDeadband), int(kRangeDeadband)})
        showItem(id, analog);
    for (int id : {int(kLabelChange), int(kEditChange), int(kRangeChange)})
        showItem(id, counter);
    for (int id : {int(kLabelEvent), int(kComboEvent)})
        showItem(id, HasEventVariation(objectType_));
    for (int id : {int(kLabelFrozen), int(kComboFrozen), int(kLabelFrozenEvent), int(kComboFrozenEvent)})
        showItem(id, counter);
}

// A tab brought back to the front keeps what the user changed on it and did not apply yet.
void CDnp3SelTagPage::showEvent(QShowEvent* event)
{
    CFormBase::showEvent(event);
    // Any other return to the front re-reads the model and drops the tab's unapplied state.
    if (!host_.HasUnappliedTabEdits(*this))
        Refresh();
}

void CDnp3SelTagPage::Refresh()
{
    // filling_ covers the whole rebuild and is cleared before showGroup, which keeps it set on its
    // own.
    filling_ = true;
    multiSelection_ = false;
    // Types without event classes get only the first class level.
    fillClassCombo(OffersEventClasses(objectType_));
    fillVariations();
    rereadGroup();
    rebuildList();
    filling_ = false;
    showGroup();
}

void CDnp3SelTagPage::fillVariations()
{
    fillCombo(item<QComboBox>(kComboStatic), options_.StaticVariations);
    fillCombo(item<QComboBox>(kComboEvent), options_.EventVariations);
    fillCombo(item<QComboBox>(kComboFrozen), options_.FrozenVariations);
    fillCombo(item<QComboBox>(kComboFrozenEvent), options_.FrozenEventVariations);
}

void CDnp3SelTagPage::fillClassCombo(bool fullList)
{
    const bool wasFilling = std::exchange(filling_, true);
    fillCombo(item<QComboBox>(kComboClass), fullList ? options_.ClassLevel : options_.ClassLevel.mid(0, 1));
    filling_ = wasFilling;
}

void CDnp3SelTagPage::rereadGroup()
{
    if (const CDataCenter* m = model())
        m->GetDnp3PointGroup(objectType_, group_);
}

std::optional<TagRecord> CDnp3SelTagPage::tagOf(const DNP3_POINT_SETTINGS& point) const
{
    TagRecord tag;
    const CDataCenter* m = model();
    if (m && m->GetTagByName(point.ResourceID, tag))
        return tag;
    return std::nullopt;
}

bool CDnp3SelTagPage::canCarryEvents(const DNP3_POINT_SETTINGS& point) const
{
    const std::optional<TagRecord> tag = tagOf(point);
    // A point whose tag cannot be found counts as able to carry events.
    return !tag || model()->CanTagCarryDnp3Events(*tag);
}

QStringList CDnp3SelTagPage::rowTexts(int index, const DNP3_POINT_SETTINGS& point) const
{
    QStringList texts{QString::number(index), point.Name, QString(), QString()};
    if (const std::optional<TagRecord> tag = tagOf(point)) {
        // Without a tag both columns stay empty; value() also gives an empty text for a code or
        // class outside its list.
        texts[2] = dataTypeNames_.value(MapDataTypeCode(tag->DataTypeCode));
        texts[3] = options_.ClassLevel.value(point.Class);
    }
    return texts;
}

void CDnp3SelTagPage::rebuildList()
{
    CListCtrlEx* points = list();
    if (!points)
        return;
    const bool wasFilling = std::exchange(filling_, true);
    points->DeleteAllItems();
    for (int i = 0; i < group_.Points.size(); ++i) {
        const QStringList texts = rowTexts(i, group_.Points[i]);
        points->InsertItem(i, texts[0]);
        for (int column = 1; column < texts.size(); ++column)
            points->SetItemText(i, column, texts[column]);
    }
    filling_ = wasFilling;
}

void CDnp3SelTagPage::selectRows(const QList<int>& rows)
{
    CListCtrlEx* points = list();
    const bool wasFilling = std::exchange(filling_, true);
    points->clearSelection();
    for (int row : rows) {
        if (row == rows.first())
            points->SelectRow(row);
        else
            points->selectionModel()->select(points->listModel().index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        points->scrollTo(points->listModel().index(row, 0));
    }
    filling_ = wasFilling;
    onSelectionChanged();
}

void CDnp3SelTagPage::showGroup()
{
    const bool wasFilling = std::exchange(filling_, true);
    // VariationIndex maps each stored variation to its combo position.
    item<QComboBox>(kComboStatic)->setCurrentIndex(VariationIndex(options_.StaticVariations, group_.StaticVariation));
    item<QComboBox>(kComboEvent)->setCurrentIndex(VariationIndex(options_.EventVariations, group_.EventVariation));
    item<QComboBox>(kComboFrozen)->setCurrentIndex(VariationIndex(options_.FrozenVariations, group_.FrozenVariation));
    item<QComboBox>(kComboFrozenEvent)
        ->setCurrentIndex(VariationIndex(options_.FrozenEventVariations, group_.FrozenEventVariation));
    // With nothing selected, the class combo is blank and disabled and both edits are cleared.
    item<QComboBox>(kComboClass)->setCurrentIndex(-1);
    enableItem(kComboClass, false);
    item<QComboBox>(kComboDeviation)->setCurrentIndex(0);
    for (int id : {int(kLabelDeadband), int(kComboDeviation), int(kEditDeadband), int(kRangeDeadband),
                   int(kLabelChange), int(kEditChange), int(kRangeChange)})
        enableItem(id, false);
    setItemText(kEditDeadband, QString());
    setItemText(kEditChange, QString());
    filling_ = wasFilling;
}

void CDnp3SelTagPage::onSelectionChanged()
{
    if (filling_)
        return;
    const QList<int> rows = list()->GetSelectedRows();
    // A selection of several rows offers the full class list whatever the first point's tag
    // allows.
    multiSelection_ = rows.size() > 1;
    if (rows.isEmpty())
        showGroup();
    else
        showPoint();
}

void CDnp3SelTagPage::showPoint()
{
    // Several points selected still show the values of the first one.
    const int row = list()->GetFirstSelectedRow();
    if (row < 0 || row >= group_.Points.size())
        return;
    const DNP3_POINT_SETTINGS& point = group_.Points[row];
    const std::optional<TagRecord> tag = tagOf(point);
    filling_ = true;
    fillClassCombo(OffersEventClasses(objectType_) && (multiSelection_ || canCarryEvents(point)));
    auto* classes = item<QComboBox>(kComboClass);
    // findData gives -1 when the class is not in the shortened list, which shows position 0.
    // Example: class 2 with one level offered shows the first level.
    classes->setCurrentIndex(std::max(0, classes->findData(point.Class)));
    enableItem(kComboClass, true);
    if (objectType_ == Dnp3ObjectType::AnalogInput) {
        item<QComboBox>(kComboDeviation)->setCurrentIndex(point.DeviationType);
        // shownRange_ must be updated before AnalogText, which formats the deadband against it.
        updateAnalogRange();
        setItemText(kEditDeadband, Deadband::AnalogText(point, shownRange_));
    } else if (objectType_ == Dnp3ObjectType::Counter) {
        setItemText(kEditChange, QString::number(point.ChangeDeviation));
        setItemText(kRangeChange, Deadband::CounterRangeText(Deadband::CounterRange(tag ? &*tag : nullptr)));
    }
    filling_ = false;
    // Runs after the fill ends, so an empty edit under an event class gets its default value.
    enableDeadbandByClass();
}

void CDnp3SelTagPage::onClassChanged()
{
    enableDeadbandByClass();
}

void CDnp3SelTagPage::enableDeadbandByClass()
{
    // A class of 0 disables the deadband or change controls and clears the edit.
    const bool eventClass = selectedClass() != 0;
    const bool analog = objectType_ == Dnp3ObjectType::AnalogInput;
    if (!analog && objectType_ != Dnp3ObjectType::Counter)
        return;
    const int edit = analog ? kEditDeadband : kEditChange;
    const std::vector<int> ids = analog
                                     ? std::vector<int>{kLabelDeadband, kComboDeviation, kEditDeadband, kRangeDeadband}
                                     : std::vector<int>{kLabelChange, kEditChange, kRangeChange};
    for (int id : ids)
        enableItem(id, eventClass);
    if (!eventClass)
        setItemText(edit, QString());
    else if (itemText(edit).isEmpty())
        setItemText(edit, QString::number(analog ? Deadband::kDefaultPercentage : Deadband::kDefaultChangeDeviation));
}

void CDnp3SelTagPage::onDeviationChanged()
{
    updateAnalogRange();
}

void CDnp3SelTagPage::updateAnalogRange()
{
    const int row = list()->GetFirstSelectedRow();
    const int deviation = item<QComboBox>(kComboDeviation)->currentIndex();
    // With no row selected the range is worked out without a tag.
    const std::optional<TagRecord> tag =
        row >= 0 && row < group_.Points.size() ? tagOf(group_.Points[row]) : std::nullopt;
    shownRange_ = Deadband::AnalogRange(*model(), tag ? &*tag : nullptr, deviation);
    setItemText(kRangeDeadband, Deadband::AnalogRangeText(shownRange_, deviation));
    auto* edit = item<QLineEdit>(kEditDeadband);
    const bool digitsOnly = !shownRange_.isFloat;
    DigitsOnlyValidator::Set(*edit, digitsOnly);
    // Switching to a whole-number range clears text such as "2.5" that the digit validator would
    // refuse.
    if (digitsOnly && !DigitsOnlyValidator::IsDigits(edit->text()))
        edit->clear();
}
