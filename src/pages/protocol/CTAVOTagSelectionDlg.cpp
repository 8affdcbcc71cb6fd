/*
 * Lists the tags the TAVO service pushes and edits how each one is pushed. OnPageShown copies the
 * model's tags that have PublishToTavo set into pushed_ and keeps a snapshot in shownPushed_.
 * Selecting rows shows the first selected row's settings in the form. Each edit on the form is
 * written back to every selected row through writeFormToSelected. Apply checks the interval and
 * then hands the whole list to the model. While controls are filled from code, BusyGuard stops
 * their change handlers from writing the form back into rows.
 */
#include "CTAVOTagSelectionDlg.h"

#include "CDataCenter.h"
#include "CListCtrlEx.h"
#include "CTagSelectDlg.h"
#include "ConfigFiles.h"
#include "DialogHelpers.h"
#include "IPageHost.h"
#include "ListColumns.h"
#include "ListRows.h"
#include "PageConversions.h"
#include "RowMoves.h"
#include "ServiceDefaultsReader.h"
#include "ShownCellText.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>

#include <algorithm>

using namespace TavoTagIds;
using namespace TavoTagRules;

namespace {

// The one settings section that every default read in this page uses, for option lists, numbers
// and the control tag's resource ID.
const QString kSection = QStringLiteral("TAVO");
// Joined to the configured resource ID to build the control tag's name, which is then looked up
// among the model's tags.
const QString kControlTagPrefix = QStringLiteral("0.0.");
const QString kTagListTitle = QStringLiteral("Tags Name");

} // namespace

// The make lambda captures this, so a chosen tag gets the default update type, interval and
// control tag in force when it is picked, not the values held at construction.
CTAVOTagSelectionDlg::CTAVOTagSelectionDlg(IPageHost* host)
    : CPropertyUIDialog(kTemplate, host),
      picks_({.choose = {},
              .address = [](const TagRecord& tag) { return tag.ResID; },
              .make =
                  [this](const TagRecord& tag) {
                      TagRecord pushed = tag;
                      pushed.PublishToTavo = 1;
                      pushed.Tavo = NewPushedTagSettings(tag, defaultUpdateType_, defaultInterval_, control_);
                      return pushed;
                  },
              .rowTexts = {}})
{}

bool CTAVOTagSelectionDlg::OnInitDialog()
{
    LayoutListPage(
        {.list = kListTags, .leftButton = kButtonSelect, .middleButton = kButtonRemove, .rightButton = kButtonApply});
    if (auto* list = item<CListCtrlEx>(kListTags))
        InsertTagNameColumn(*list, kTagListTitle);
    OnUserChange(kListTags, [this] { showSelection(); });
    onClicked(kButtonSelect, [this] { selectTags(); });
    onClicked(kButtonRemove, [this] { removeSelected(); });
    OnApplyClicked(kButtonApply, [this] { return apply(); });
    // The page counts as changed while the edited list differs from the snapshot taken on show or
    // on the last Apply.
    SetRowsCheck([this] { return pushed_ != shownPushed_; });
    // Each box passes its own id, so onUpdateKindClicked can tick back the box whose click cleared
    // the last update kind.
    for (int box : {kCheckInterval.id, kCheckOnChange.id, kCheckControlTag.id})
        onClicked(box, [this, box] { onUpdateKindClicked(box); });
    OnUserChange(kComboUnit, [this] { writeFormToSelected(); });
    OnUserChange(kComboDirection, [this] { writeFormToSelected(); });
    // Checked when the user leaves the edit: emptying it to type a new number would be refused at once.
    // A press on Apply leaves the check to Apply.
    OnFocusLost(kEditInterval, [this] { onIntervalLeft(); }, kButtonApply);
    // The combos are filled under BusyGuard, so the handlers connected above do not write these
    // first values into rows.
    fillOptionLists();
    return true;
}

void CTAVOTagSelectionDlg::fillOptionLists()
{
    // Without a default settings file the combos stay empty and both defaults keep their initial
    // values.
    if (GetDefaultSettingsPath().isEmpty())
        return;
    BusyGuard busy(Busy());
    FillCombo(item<QComboBox>(kComboUnit), OptionList(kSection, QStringLiteral("UpdateTagUnit")));
    // A negative configured interval is raised to 0 before the unsigned cast, so -5 becomes 0
    // rather than a huge number.
    defaultInterval_ =
        quint32(std::max(0, ServiceDefaults::ReadInt(kSection, QStringLiteral("UpdateTagInterval"), kDefaultInterval)));
    defaultUpdateType_ = ServiceDefaults::ReadInt(kSection, QStringLiteral("DefaultUpdateType "), kUpdateByInterval);
    FillCombo(item<QComboBox>(kComboDirection), OptionList(kSection, QStringLiteral("Direction")));
    // Runs after the defaults are read, so the interval edit shows the new default interval.
    resetForm();
}

void CTAVOTagSelectionDlg::resolveControlTag()
{
    control_.Id = kControlTagPrefix + ServiceDefaults::ReadText(kSection, QStringLiteral("UpdateTriggerTagResourceID"));
    TagRecord tag;
    const CDataCenter* model = GetDataCenter();
    // A control tag missing from the model leaves Name empty, which readForm then copies into rows
    // that use control tag update.
    control_.Name = model && model->FindTagByName(control_.Id, tag) ? tag.TagName : QString();
    setItemText(kStaticControlTag, ShownCellText(control_.Name));
}

void CTAVOTagSelectionDlg::OnPageShown()
{
    // The list is rebuilt from the model each time the page is shown, which drops any edits that
    // were never applied.
    pushed_.clear();
    resolveControlTag();
    if (const CDataCenter* model = GetDataCenter()) {
        for (const TagRecord& tag : model->Tags.All()) {
            if (!tag.PublishToTavo)
                continue;
            pushed_.push_back(tag);
            // The copy is adjusted before the snapshot on the next line is taken, so this
            // adjustment alone does not make the page count as changed.
            DropForbiddenOnChange(pushed_.back().Tavo, IsOnChangeForbidden(tag.ResID), defaultInterval_);
        }
    }
    shownPushed_ = pushed_;
    refill(pushed_.empty() ? QList<int>{} : QList<int>{0});
}

// Row indexes equal indexes in pushed_, because rows are inserted in order; selectedRows and
// writeFormToSelected rely on this.
void CTAVOTagSelectionDlg::refill(const QList<int>& selected)
{
    if (auto* list = item<CListCtrlEx>(kListTags)) {
        BusyGuard busy(Busy());
        list->DeleteAllItems();
        for (int row = 0; row < int(pushed_.size()); ++row)
            list->InsertItem(row, pushed_[size_t(row)].TagName);
        SelectListRows(*list, selected);
    }
    showSelection();
}

QList<int> CTAVOTagSelectionDlg::selectedRows() const
{
    const auto* list = item<CListCtrlEx>(kListTags);
    return list ? list->GetSelectedRows() : QList<int>{};
}

void CTAVOTagSelectionDlg::selectTags()
{
    const CDataCenter* model = GetDataCenter();
    auto* list = item<CListCtrlEx>(kListTags);
    if (!model || !GetHost() || !list)
        return;
    // The chooser reports through TagsSelected to OnTagsChosen, which appends and refills during
    // DoModal. If the count grew, row before is the first new one: with 3 rows and 2 added, row 3
    // is selected.
    const int before = list->GetItemCount();
    CTagSelectDlg chooser(*model, &GetHost()->LogLines(), true, GetNodeInfo().formId, this);
    // The list's rectangle in global coordinates, so the chooser can be placed next to it.
    const QRect anchor(list->mapToGlobal(QPoint(0, 0)), list->size());
    chooser.SetAnchorRect(anchor.left(), anchor.top(), anchor.right(), anchor.bottom());
    QObject::connect(&chooser, &CTagChooserDlg::TagsSelected, this,
                     [this](const std::vector<TagRecord>& tags) { OnTagsChosen(tags); });
    chooser.DoModal();
    list->setFocus();
    if (list->GetItemCount() != before)
        refill({before}); // the first new row
}

void CTAVOTagSelectionDlg::OnTagsChosen(const std::vector<TagRecord>& chosen)
{
    // Refills only when Append reports at least one added tag, and keeps the current selection.
    if (picks_.Append(pushed_, chosen) > 0) {
        refill(selectedRows());
    }
}

void CTAVOTagSelectionDlg::removeSelected()
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty())
        return;
    RemoveRows(pushed_, rows);
    // With no selection after removal, showSelection resets and disables the form.
    refill({});
}

bool CTAVOTagSelectionDlg::apply()
{
    CDataCenter* model = GetDataCenter();
    if (!model)
        return false;
    // A bad interval stays as typed for the user to mend; nothing is stored.
    if (!intervalInRange()) {
        refuseInterval();
        return false;
    }
    // Writes form edits that were not yet stored, such as an interval whose focus-loss check Apply
    // skipped. The snapshot is taken afterwards, so the page no longer counts as changed.
    writeFormToSelected();
    model->ReplaceTavoPushedTags(pushed_);
    shownPushed_ = pushed_;
    return true;
}

// One update kind always stays chosen.
void CTAVOTagSelectionDlg::onUpdateKindClicked(int clicked)
{
    // When this click cleared the only ticked box, it is ticked again and nothing is written. For
    // example, with only Interval ticked, unticking it puts the tick back.
    if (!isItemChecked(kCheckInterval) && !isItemChecked(kCheckOnChange) && !isItemChecked(kCheckControlTag)) {
        checkItem(clicked, true);
        return;
    }
    writeFormToSelected();
    enableItem(kButtonApply, true);
    // Only the interval box decides whether the interval edit and unit combo are enabled.
    if (clicked != kCheckInterval)
        return;
    enableIntervalFields(isItemChecked(kCheckInterval));
    BusyGuard busy(Busy()); // the stored unit follows at the next write
    // The unit is reset under BusyGuard, so this change is not written here.
    SelectComboByData(item<QComboBox>(kComboUnit), 0);
}

void CTAVOTagSelectionDlg::onIntervalLeft()
{
    // Focus can leave the edit while the page is hidden; no message or write is made then.
    if (!isVisible())
        return;
    // An out-of-range interval is replaced before the write, so rows never receive it.
    keepIntervalInRange();
    writeFormToSelected();
}

bool CTAVOTagSelectionDlg::intervalInRange() const
{
    const QWidget* edit = control(kEditInterval);
    // A disabled edit means interval update is off; readForm then ignores its text, so any text
    // passes.
    if (!edit || !edit->isEnabled())
        return true;
    const qint64 interval = ParseLeadingInt64(itemText(kEditInterval));
    // Both bounds are inclusive; text that ParseLeadingInt64 reads is compared as a 64-bit value.
    return interval >= kMinInterval && interval <= kMaxInterval;
}

void CTAVOTagSelectionDlg::refuseInterval()
{
    ShowFieldRefusal(FormatLangString(kStringValueRangeError, kMinInterval, kMaxInterval), control(kEditInterval),
                     MB_OK | MB_ICONSTOP);
}

void CTAVOTagSelectionDlg::keepIntervalInRange()
{
    if (intervalInRange())
        return;
    // The edit holds the minimum before the message appears, so it already shows a valid value
    // when the message is closed.
    setItemText(kEditInterval, QString::number(kMinInterval));
    refuseInterval();
}

void CTAVOTagSelectionDlg::showSelection()
{
    const QList<int> rows = selectedRows();
    enableItem(kButtonRemove, !rows.isEmpty());
    enableItem(kButtonApply, true);
    // With no selection, or a stale row index, rowsShown_ is cleared as well, so a later write
    // cannot restore settings from rows that are no longer shown.
    if (rows.isEmpty() || rows.first() >= int(pushed_.size())) {
        BusyGuard busy(Busy());
        resetForm();
        rowsShown_.clear();
        return;
    }
    // The form shows the most restrictive case across the selection: direction is locked if any
    // row has a nonzero Direction, and on-change is forbidden if any row's ResID forbids it.
    bool locked = false;
    bool onChangeForbidden = false;
    for (int row : rows) {
        locked = locked || pushed_[size_t(row)].Direction != 0;
        onChangeForbidden = onChangeForbidden || IsOnChangeForbidden(pushed_[size_t(row)].ResID);
    }
    // Only the first selected row's settings are shown, even when several rows are selected.
    TagRecordExtra shown = pushed_[size_t(rows.first())].Tavo;
    DropForbiddenOnChange(shown, onChangeForbidden, defaultInterval_);
    BusyGuard busy(Busy());
    showSettings(shown, locked, onChangeForbidden);
    // Read back from the controls rather than copied from shown, so writeFormToSelected compares
    // two values produced by readForm.
    formShown_ = readForm();
    rowsShown_.clear();
    for (int row : rows)
        rowsShown_.insert(row, pushed_[size_t(row)].Tavo);
}

void CTAVOTagSelectionDlg::showSettings(const TagRecordExtra& settings, bool directionLocked, bool onChangeForbidden)
{
    enableItem(kCheckInterval, true);
    checkItem(kCheckInterval, settings.IntervalUpdate != 0);
    // With interval update off, the edit shows the default interval, ready for when the box is
    // ticked.
    setItemText(kEditInterval, QString::number(settings.IntervalUpdate ? settings.Interval : defaultInterval_));
    SelectComboByData(item<QComboBox>(kComboUnit), settings.Unit);
    enableIntervalFields(settings.IntervalUpdate != 0);
    enableItem(kCheckOnChange, !onChangeForbidden);
    checkItem(kCheckOnChange, settings.OnChangeUpdate != 0 && !onChangeForbidden);
    enableItem(kCheckControlTag, true);
    checkItem(kCheckControlTag, settings.ControlTagUpdate != 0);
    enableItem(kComboDirection, !directionLocked);
    enableItem(kLabelDirection, !directionLocked);
    // Locked rows always show entry 0; otherwise any nonzero Access shows entry 1.
    SelectComboByData(item<QComboBox>(kComboDirection), !directionLocked && settings.Access != 0 ? 1 : 0);
}

// Clears and disables every setting control, used when no row is selected or before the defaults
// are shown.
void CTAVOTagSelectionDlg::resetForm()
{
    enableIntervalFields(false);
    checkItem(kCheckInterval, false);
    enableItem(kCheckInterval, false);
    setItemText(kEditInterval, QString::number(defaultInterval_));
    SelectComboByData(item<QComboBox>(kComboUnit), 0);
    for (int box : {kCheckOnChange.id, kCheckControlTag.id}) {
        checkItem(box, false);
        enableItem(box, false);
    }
    SelectComboByData(item<QComboBox>(kComboDirection), 0);
    enableItem(kComboDirection, false);
    enableItem(kLabelDirection, false);
}

void CTAVOTagSelectionDlg::enableIntervalFields(bool enable)
{
    for (int id : {kEditInterval.id, kComboUnit.id, kStaticIntervalRange.id})
        enableItem(id, enable);
}

TagRecordExtra CTAVOTagSelectionDlg::readForm() const
{
    TagRecordExtra settings;
    // The interval and its unit mean something, and reach the project file, only with interval update.
    if (isItemChecked(kCheckInterval)) {
        settings.IntervalUpdate = 1;
        // The value is clamped to 0 through kMaxInterval so the quint32 cast cannot wrap: -3
        // becomes 0. The range check itself is done by intervalInRange.
        settings.Interval = quint32(std::clamp<qint64>(ParseLeadingInt64(itemText(kEditInterval)), 0, kMaxInterval));
        settings.Unit = ComboSelectedData(item<QComboBox>(kComboUnit), 0);
    }
    settings.OnChangeUpdate = isItemChecked(kCheckOnChange) ? 1 : 0;
    settings.ControlTagUpdate = isItemChecked(kCheckControlTag) ? 1 : 0;
    // Any positive data on the direction combo gives Access 1.
    settings.Access = ComboSelectedData(item<QComboBox>(kComboDirection), 0) > 0 ? 1 : 0;
    if (settings.ControlTagUpdate) {
        settings.ControlTagName = control_.Name;
        settings.Control = control_.Id;
    }
    return settings;
}

void CTAVOTagSelectionDlg::writeFormToSelected()
{
    // Skipped while controls are filled from code, so showing a row never rewrites it.
    if (IsBusy())
        return;
    // The form brought back to what it showed gives each row back what it held then: the form
    // shows no more of a row than it writes, so writing it would change what the user did not.
    const TagRecordExtra settings = readForm();
    // For example, rows 0 and 1 are selected with intervals 10 and 20, and the form shows 10.
    // Ticking a box and then unticking it makes the form equal formShown_ again, so each row gets
    // its own snapshot back and row 1 keeps 20.
    const bool asShown = settings == formShown_;
    for (int row : selectedRows()) {
        // Skips indexes left over from a selection made before rows were removed.
        if (row >= int(pushed_.size()))
            continue;
        pushed_[size_t(row)].PublishToTavo = 1;
        pushed_[size_t(row)].Tavo = asShown && rowsShown_.contains(row) ? rowsShown_.value(row) : settings;
    }
}
