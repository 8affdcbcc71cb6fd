/*
 * Implements the base of the property pages. The constructors take the model pointer and the
 * address/URL edit length limit from the host. The layout helpers place the list, detail, icon,
 * buttons and channel group at fixed pixel rectangles and place them again on every resize.
 * OnControlsBuilt hands the unapplied-edits tracker the control ids and callbacks the page
 * registered earlier. A non-spontaneous show clears the tracker around OnPageShown, so the values
 * just filled become the baseline; a non-spontaneous hide resets the main list's sort indicator
 * and id before OnPageHidden. The page owns the focus-lost filters and deletes those still alive
 * in its destructor.
 */
#include "CPropertyUIDialog.h"

#include "CListCtrlEx.h"
#include "ConfigFiles.h"
#include "ILogLineSink.h"
#include "IPageHost.h"
#include "IniFile.h"
#include "LanguagePack.h"
#include "PressedButtonFocus.h"
#include "TraceLog.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>

#include <algorithm>

namespace {

// Section and key read from the default settings file for the address/URL edit length limit.
constexpr const char* kIPURLSection = "IPURLCtrl";
constexpr const char* kMaxLengthKey = "MaxLength";

} // namespace

// edits_ is handed a callback reporting IsBusy, so it can tell the page's own filling from the
// user's changes; with a null host the form has no parent and no model.
CPropertyUIDialog::CPropertyUIDialog(unsigned templateId, IPageHost* host)
    : CFormBase(templateId, host ? host->PageParent() : nullptr), host_(host), edits_([this] { return IsBusy(); })
{
    takeFromHost();
}

CPropertyUIDialog::CPropertyUIDialog(DialogTemplate dialogTemplate, IPageHost* host)
    : CFormBase(std::move(dialogTemplate), host ? host->PageParent() : nullptr), host_(host),
      edits_([this] { return IsBusy(); })
{
    takeFromHost();
}

CPropertyUIDialog::~CPropertyUIDialog()
{
    // A filter already destroyed with its control reads as null through its QPointer, and deleting
    // null does nothing.
    for (const QPointer<QObject>& filter : focusLostFilters_)
        delete filter.data();
}

void CPropertyUIDialog::takeFromHost()
{
    // A null host leaves the page without a model.
    dataCenter_ = host_ ? host_->GetDataCenter() : nullptr;
    readEditLengthLimit();
}

void CPropertyUIDialog::readEditLengthLimit()
{
    const QString path = GetDefaultSettingsPath();
    // Without a settings path the limit stays at kDefaultEditLengthLimit (500), which is also
    // passed as the fallback when the ini lacks the key.
    if (!path.isEmpty())
        editLengthLimit_ = GetPrivateProfileInt(kIPURLSection, kMaxLengthKey, kDefaultEditLengthLimit, path);
}

CDataCenter* CPropertyUIDialog::RefreshDataCenter()
{
    // Asks the host again rather than keeping the pointer taken at construction.
    dataCenter_ = host_ ? host_->GetDataCenter() : nullptr;
    return dataCenter_;
}

void CPropertyUIDialog::AddLogLine(const QString& text) const
{
    if (host_)
        host_->LogLines().AddLogLine(text);
}

namespace {

// Runs a handler when the watched control loses the focus, unless to checkedBy pressed.
class FocusLostFilter : public QObject {
public:
    FocusLostFilter(QObject* parent, std::function<void()> handler, QPointer<QWidget> checkedBy)
        : QObject(parent), handler_(std::move(handler)), checkedBy_(checkedBy)
    {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only FocusOut runs the handler, and not when FocusGoesToPressedButton reports that the
        // focus is moving to checkedBy by its click; checkedBy is null when no button was named.
        if (event->type() == QEvent::FocusOut &&
            !FocusGoesToPressedButton(checkedBy_, static_cast<QFocusEvent*>(event)->reason()))
            handler_();
        // Returns the base result so the focus-out event still reaches the control.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
    QPointer<QWidget> checkedBy_;
};

} // namespace

bool CPropertyUIDialog::OnFocusLost(int id, std::function<void()> handler, int checkedById)
{
    // Returns false, registering nothing, when the id names no control.
    QWidget* watched = hasControl(id) ? control(id) : nullptr;
    if (!watched)
        return false;
    // A checkedById of 0 means no button is exempt.
    QWidget* checkedBy = checkedById != 0 && hasControl(checkedById) ? control(checkedById) : nullptr;
    // Parented to the watched control, so the filter dies with it and its entry in
    // focusLostFilters_ turns null.
    auto* filter = new FocusLostFilter(watched, std::move(handler), checkedBy);
    watched->installEventFilter(filter);
    focusLostFilters_.emplace_back(filter);
    return true;
}

bool CPropertyUIDialog::OnUserChange(int id, std::function<void()> handler)
{
    // The wrapper drops changes made while the page is busy filling its controls.
    return onChanged(id, [this, handler = std::move(handler)] {
        if (!IsBusy())
            handler();
    });
}

// ---- layout ----

bool CPropertyUIDialog::LayoutListPage(const ListPageIds& ids)
{
    // Stored so that resizeEvent places the controls again; the call always reports true.
    listLayout_ = ids;
    applyListPageLayout();
    return true;
}

void CPropertyUIDialog::LayoutChannelPage(const ChannelPageIds& ids)
{
    // Does nothing unless the group box, list and reference exist and the page's layout is a grid.
    auto* grid = qobject_cast<QGridLayout*>(layout());
    if (!hasControl(ids.groupBox) || !hasControl(ids.list) || !hasControl(ids.reference) || !grid)
        return;
    // The template keeps the row after the reference free; the group box takes its height.
    const int index = grid->indexOf(control(ids.reference));
    // A reference outside the grid (index -1) keeps row 0 and span 1, so row 1 gets reserved.
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    if (index >= 0)
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    // The group box leaves the grid so that place can position it freely.
    grid->removeWidget(control(ids.groupBox));
    // Example: a reference at row 2 with span 1 reserves row 3 at 10 + 187 + 5 = 202 pixels.
    grid->setRowMinimumHeight(row + rowSpan, kChannelGroupTopGap + kChannelGroupHeight + kGap);
    // Activated so the reference has its final geometry before pageRectOf reads it.
    grid->activate();
    channelLayout_ = ids;
    applyChannelPageLayout();
}

void CPropertyUIDialog::applyListPageLayout()
{
    // Precondition: listLayout_ is set; LayoutListPage and resizeEvent call this only then.
    const ListPageIds& ids = *listLayout_;
    const int width = this->width();
    int bottom = 0; // of what is placed so far
    if (ids.list != 0 && hasControl(ids.list)) {
        // Example with width 400: the list is (3, 3, 385, 164), so bottom becomes 167; the detail
        // lands at y 172, its icon at (8, 187), and bottom becomes 512.
        const QRect list(kMargin, kMargin, width - kRightInset, kListHeight);
        place(ids.list, list);
        bottom = list.bottom() + 1;
        if (ids.detail != 0 && hasControl(ids.detail)) {
            const QRect detail(kMargin, bottom + kGap, width - kRightInset, kDetailHeight);
            place(ids.detail, detail);
            place(ids.icon, QRect(detail.left() + kGap, detail.top() + kRightInset, kIconSize, kIconSize));
            bottom = detail.bottom() + 1;
        }
    }
    // The buttons form a row under the list, filled from the right.
    const int buttonTop = bottom + kGap;
    // Continuing the example: the buttons go at y 517, right at x 314, middle at 234, left at 154;
    // a missing button leaves no gap.
    int rightEdge = width - kButtonsRightInset;
    bool anyButton = false;
    // Right first, since each button's left edge sets the next button's right edge.
    for (int button : {ids.rightButton, ids.middleButton, ids.leftButton}) {
        if (button == 0 || !hasControl(button))
            continue;
        const int left = rightEdge - kButtonWidth;
        place(button, QRect(left, buttonTop, kButtonWidth, kButtonHeight));
        rightEdge = left - kGap;
        anyButton = true;
    }
    // With no list, no detail and no buttons, bottom stays 0.
    if (anyButton)
        bottom = buttonTop + kButtonHeight;
    // The template's other controls follow below.
    if (QLayout* grid = layout()) {
        const QMargins margins = grid->contentsMargins();
        // Only the top margin changes, so the template's remaining grid content starts 5 below the
        // placed controls.
        grid->setContentsMargins(margins.left(), bottom + kGap, margins.right(), margins.bottom());
    }
}

void CPropertyUIDialog::applyChannelPageLayout()
{
    const ChannelPageIds& ids = *channelLayout_;
    const QRect reference = pageRectOf(ids.reference);
    // The group starts 10 below the reference's bottom edge, in page coordinates, 5 from the left;
    // the list sits 5 in and 18 down, 10 narrower than the group.
    const QRect group(kGap, reference.bottom() + 1 + kChannelGroupTopGap, width() - kRightInset, kChannelGroupHeight);
    place(ids.groupBox, group);
    place(ids.list, QRect(group.left() + kGap, group.top() + kChannelListTop, group.width() - 2 * kGap, kListHeight));
}

void CPropertyUIDialog::place(int id, const QRect& pageRect)
{
    // An id of 0 or one naming no control is ignored.
    if (id == 0 || !hasControl(id))
        return;
    QWidget* widget = control(id);
    QWidget* parent = widget->parentWidget();
    // Removed from its layout, which would otherwise move the control back on its next pass.
    if (parent && parent->layout())
        parent->layout()->removeWidget(widget);
    // The rectangle is in page coordinates, so a control nested in another widget, such as a list
    // in a group box, is mapped into its parent's coordinates.
    const QPoint topLeft = parent && parent != this ? parent->mapFrom(this, pageRect.topLeft()) : pageRect.topLeft();
    widget->setGeometry(QRect(topLeft, pageRect.size()));
    // Controls out of the layout no longer size the page: keep room for them.
    const int bottom = pageRect.bottom() + 1 + kMargin;
    // placedBottom_ only grows; updateGeometry makes the pane ask for minimumSizeHint again.
    // Example: a list at y 3, 164 high, gives 3 + 164 + 3 = 170.
    if (bottom > placedBottom_) {
        placedBottom_ = bottom;
        updateGeometry();
    }
}

// A page never squeezes its controls below their preferred heights: the pane scrolls instead.
QSize CPropertyUIDialog::minimumSizeHint() const
{
    // The height is the largest of the base hint, the grid's preferred height and placedBottom_.
    QSize hint = CFormBase::minimumSizeHint();
    if (const QLayout* grid = layout())
        hint.setHeight(std::max(hint.height(), grid->sizeHint().height()));
    hint.setHeight(std::max(hint.height(), placedBottom_));
    return hint;
}

QRect CPropertyUIDialog::pageRectOf(int id) const
{
    const QWidget* widget = control(id);
    // An unknown control gives an empty rectangle.
    if (!widget)
        return {};
    return QRect(widget->mapTo(this, QPoint(0, 0)), widget->size());
}

void CPropertyUIDialog::resizeEvent(QResizeEvent* event)
{
    // Both layouts depend on the width, so each one set is applied again on every resize.
    CFormBase::resizeEvent(event);
    if (listLayout_)
        applyListPageLayout();
    if (channelLayout_)
        applyChannelPageLayout();
}

// ---- the main list ----

CListCtrlEx* CPropertyUIDialog::MainList() const
{
    // Null when no list is named, when the id names no control, or when that control is not a
    // CListCtrlEx.
    if (mainListId_ == 0 || !hasControl(mainListId_))
        return nullptr;
    return qobject_cast<CListCtrlEx*>(control(mainListId_));
}

void CPropertyUIDialog::RenumberListRows()
{
    CListCtrlEx* list = MainList();
    if (!list)
        return;
    // Row 0 shows "1", row 1 shows "2", and so on.
    for (int row = 0; row < list->GetItemCount(); ++row)
        list->SetItemText(row, 0, QString::number(row + 1));
}

void CPropertyUIDialog::SelectFirstListItem(int listId)
{
    // Ignored when the id names no CListCtrlEx or the list is empty.
    auto* list = hasControl(listId) ? qobject_cast<CListCtrlEx*>(control(listId)) : nullptr;
    if (list && list->GetItemCount() > 0)
        list->SelectRow(0);
}

bool CPropertyUIDialog::WarnIfListEmpty() const
{
    CListCtrlEx* list = MainList();
    // False both when there is no main list and when it has rows; only an existing empty list is
    // refused, anchored at the list.
    if (!list || list->GetItemCount() > 0)
        return false;
    ShowFieldRefusal(LoadLangString(kStringListEmpty), list, MB_OK);
    return true;
}

// ---- texts ----

void CPropertyUIDialog::LimitIPURLEdit(int editId)
{
    // Ignored unless the control is a QLineEdit.
    auto* edit = hasControl(editId) ? qobject_cast<QLineEdit*>(control(editId)) : nullptr;
    if (edit)
        edit->setMaxLength(editLengthLimit_);
}

bool CPropertyUIDialog::CheckTextByteLength(const QString& text)
{
    // Empty text passes without measuring its bytes.
    return text.isEmpty() || FitsByteLength(text, kTextByteLimit);
}

// ---- edits not yet applied ----

void CPropertyUIDialog::OnControlsBuilt()
{
    // The base runs first so the page's OnInitDialog has built and connected everything before the
    // tracker collects the controls.
    CFormBase::OnControlsBuilt(); // the page connects its own handlers
    QList<const QWidget*> settings;
    // Setting ids naming no control are traced and skipped.
    for (const ControlId id : pageSettingIds_) {
        if (hasControl(id))
            settings << control(id);
        else
            TraceLog("%s:%d the page has no setting control %d", __FILE__, __LINE__, id.id);
    }
    // The registered ids and callbacks take effect only here, so registering after the controls
    // are built changes nothing.
    edits_.SetSettings(settings, storePageSettings_);
    edits_.SetEntry(controlsOf(entryFields_), addEntry_, modifyEntry_);
    edits_.SetShownByUser(controlsOf(shownByUser_));
    // Watching starts only after every control set has been handed over.
    edits_.Watch(*this);
}

QList<const QWidget*> CPropertyUIDialog::controlsOf(const std::function<std::vector<BoundForm>()>& forms) const
{
    QList<const QWidget*> controls;
    // No callback yields an empty list.
    if (!forms)
        return controls;
    for (const BoundForm& form : forms()) {
        for (const ControlId id : form.controls) {
            // Controls whose form is null or lacks the id are traced and skipped.
            if (form.form && form.form->hasControl(id))
                controls << form.form->control(id);
            else
                TraceLog("%s:%d the page has no control %d", __FILE__, __LINE__, id.id);
        }
    }
    return controls;
}

void CPropertyUIDialog::SetEntryFields(std::function<std::vector<BoundForm>()> fields, std::function<bool()> add,
                                       std::function<bool()> modify)
{
    entryFields_ = std::move(fields);
    addEntry_ = std::move(add);
    modifyEntry_ = std::move(modify);
}

void CPropertyUIDialog::SetShownByUser(std::function<std::vector<BoundForm>()> controls)
{
    shownByUser_ = std::move(controls);
}

void CPropertyUIDialog::SetPageSettings(std::vector<ControlId> controls, std::function<bool()> store)
{
    pageSettingIds_ = std::move(controls);
    storePageSettings_ = std::move(store);
}

void CPropertyUIDialog::OnApplyClicked(int buttonId, std::function<bool()> apply)
{
    auto* button = hasControl(buttonId) ? qobject_cast<QAbstractButton*>(control(buttonId)) : nullptr;
    // A missing control, or one that is not a button, is traced and no Apply is registered.
    if (!button) {
        TraceLog("%s:%d the page has no Apply button %d", __FILE__, __LINE__, buttonId);
        return;
    }
    edits_.SetApply(*button, hostAllowing(std::move(apply)));
}

void CPropertyUIDialog::OnTabApplyClicked(CFormBase& tab, int buttonId, std::function<bool()> apply)
{
    auto* button = tab.hasControl(buttonId) ? qobject_cast<QAbstractButton*>(tab.control(buttonId)) : nullptr;
    if (!button) {
        TraceLog("%s:%d the tab has no Apply button %d", __FILE__, __LINE__, buttonId);
        return;
    }
    edits_.AddTabApply(tab, *button, hostAllowing(std::move(apply)));
}

std::function<bool()> CPropertyUIDialog::hostAllowing(std::function<bool()> apply)
{
    return [this, apply = std::move(apply)] {
        // With no host the apply just runs; otherwise a refusal from the host short-circuits, so
        // the apply never runs and false is returned.
        return (!host_ || host_->AllowsPageChange(GetNodeInfo().shownText)) && apply();
    };
}

bool CPropertyUIDialog::HasUnappliedEdits() const
{
    return edits_.IsPending();
}

bool CPropertyUIDialog::ApplyEdits()
{
    return edits_.RunApply();
}

void CPropertyUIDialog::DiscardEdits()
{
    // A visible page fills again from the model, which also clears the tracker; a hidden one only
    // clears, since its next show fills anyway.
    if (isVisible())
        showModel();
    else
        edits_.Clear();
}

// ---- showing and hiding ----

void CPropertyUIDialog::showEvent(QShowEvent* event)
{
    CFormBase::showEvent(event);
    // Spontaneous shows, such as a restored window, come from the window system and keep the
    // user's edits instead of refilling.
    if (event->spontaneous())
        return;
    showModel();
}

void CPropertyUIDialog::hideEvent(QHideEvent* event)
{
    CFormBase::hideEvent(event);
    // A spontaneous hide, such as minimising, keeps the list state.
    if (event->spontaneous())
        return;
    resetListState();
    OnPageHidden();
}

// Cleared first as well: a tab the page brings to the front keeps the edits it still holds.
void CPropertyUIDialog::showModel()
{
    edits_.Clear();
    OnPageShown();
    // Cleared again so the values OnPageShown just filled become the baseline, not user edits.
    edits_.Clear();
}

void CPropertyUIDialog::resetListState()
{
    // The sort indicator is hidden and the id cleared, so each show must call SetMainListId again.
    if (CListCtrlEx* list = MainList())
        list->horizontalHeader()->setSortIndicatorShown(false);
    mainListId_ = 0;
}
