#include "UnappliedEdits.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

namespace {

// The user works in the control: it or a part of it (a spin box's edit) has the focus.
bool holdsFocus(const QWidget& control)
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == &control || control.isAncestorOf(focused));
}

// The control is one of the listed ones or inside one (an octet edit of an address control).
bool isWithin(const QWidget* control, const QList<const QWidget*>& listed)
{
    for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (listed.contains(widget))
            return true;
    }
    return false;
}

// A list's value: the texts of its rows, cell by cell.
QVariant rowTexts(const QAbstractItemView& list)
{
    QVariantList rows;
    const QAbstractItemModel* model = list.model();
    for (int row = 0; model && row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells;
    }
    return rows;
}

} // namespace

UnappliedEdits::UnappliedEdits(std::function<bool()> isBusy, QObject* parent)
    : QObject(parent), isBusy_(std::move(isBusy))
{}

void UnappliedEdits::SetApply(QAbstractButton& button, std::function<bool()> apply)
{
    page_.button = &button;
    page_.apply = std::move(apply);
    connectButton(page_);
}

void UnappliedEdits::AddTabApply(const QWidget& tab, QAbstractButton& button, std::function<bool()> apply)
{
    tabs_.push_back({&tab, &button, std::move(apply)});
    connectButton(tabs_.back());
}

void UnappliedEdits::connectButton(ApplyTarget& target)
{
    connect(target.button, &QAbstractButton::clicked, this, [this, &target] { apply(target); });
}

void UnappliedEdits::SetSettings(QList<const QWidget*> controls, std::function<bool()> store)
{
    settings_ = std::move(controls);
    storeSettings_ = std::move(store);
}

void UnappliedEdits::SetEntry(QList<const QWidget*> controls, std::function<bool()> add,
                              std::function<bool()> modify)
{
    entryFields_ = std::move(controls);
    addEntry_ = std::move(add);
    modifyEntry_ = std::move(modify);
}

void UnappliedEdits::Watch(QWidget& page)
{
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        if (widget->window() == page.window()) // not a dialog of the page's own
            watchValueControl(*widget);
    }
    Clear();
}

// Each kind tells the user's change from the code's in its own way: an edit knows it was typed in
// (setting its text by code forgets it); a combo box's and a button's change is claimed by their
// user-only signal right after it; a spin box, a date or time field and a text box have the focus
// while the user works in them.
void UnappliedEdits::watchValueControl(QWidget& widget)
{
    const QWidget* control = &widget;
    if (auto* list = qobject_cast<QAbstractItemView*>(&widget)) {
        if (shownByUser_.contains(control))
            watchRows(*list);
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        if (qobject_cast<QAbstractSpinBox*>(widget.parentWidget()))
            return; // shows the spin box's value
        watch(widget, [edit] { return QVariant(edit->text()); });
        connect(edit, &QLineEdit::textChanged, this,
                [this, edit] { changed(edit, edit->isModified() ? Change::User : Change::Unknown); });
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        watch(widget, [combo] { return QVariant(combo->currentIndex()); });
        connect(combo, &QComboBox::currentIndexChanged, this, [this, control] { changed(control, Change::Unknown); });
        connect(combo, &QComboBox::activated, this, [this, control] { claimedByUser(control); });
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget); button && button->isCheckable()) {
        watch(widget, [button] { return QVariant(button->isChecked()); });
        connect(button, &QAbstractButton::toggled, this, [this, control] { changed(control, Change::Unknown); });
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            claimedByUser(button);
            if (QButtonGroup* group = button->group()) { // the button the click unchecked
                for (QAbstractButton* other : group->buttons())
                    if (other != button && unclaimed_.contains(other))
                        claimedByUser(other);
            }
        });
    } else if (auto* spin = qobject_cast<QSpinBox*>(&widget)) {
        watch(widget, [spin] { return QVariant(spin->value()); });
        connect(spin, &QSpinBox::valueChanged, this,
                [this, spin] { changed(spin, holdsFocus(*spin) ? Change::User : Change::Unknown); });
    } else if (auto* number = qobject_cast<QDoubleSpinBox*>(&widget)) {
        watch(widget, [number] { return QVariant(number->value()); });
        connect(number, &QDoubleSpinBox::valueChanged, this,
                [this, number] { changed(number, holdsFocus(*number) ? Change::User : Change::Unknown); });
    } else if (auto* stamp = qobject_cast<QDateTimeEdit*>(&widget)) {
        // Its text: one typed that is no whole date or time yet was put there too.
        watch(widget, [stamp] { return QVariant(stamp->text()); });
        connect(stamp, &QDateTimeEdit::dateTimeChanged, this,
                [this, stamp] { changed(stamp, holdsFocus(*stamp) ? Change::User : Change::Unknown); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(&widget)) {
        watch(widget, [text] { return QVariant(text->toPlainText()); });
        connect(text, &QPlainTextEdit::textChanged, this,
                [this, text] { changed(text, holdsFocus(*text) ? Change::User : Change::Unknown); });
    }
}

void UnappliedEdits::watchRows(QAbstractItemView& list)
{
    watch(list, [&list] { return rowTexts(list); });
    const QAbstractItemModel* model = list.model();
    if (!model)
        return;
    const QWidget* control = &list;
    const auto rowsChanged = [this, control] { changed(control, Change::User); };
    connect(model, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(model, &QAbstractItemModel::dataChanged, this, rowsChanged);
    connect(model, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, rowsChanged);
}

void UnappliedEdits::watch(QWidget& widget, std::function<QVariant()> value)
{
    index_.insert(&widget, watched_.size());
    watched_.push_back({&widget, std::move(value), {}, false});
}

UnappliedEdits::Watched* UnappliedEdits::find(const QWidget* control)
{
    const auto it = index_.constFind(control);
    return it == index_.constEnd() ? nullptr : &watched_[*it];
}

// The page's own filling shows the model. A change by code shows it too, unless the user has
// changed the control since it was shown: that edit stays the user's. A change that may still be
// claimed as the user's keeps the value shown before it. A control shown by the user's doing
// (SetShownByUser) changes outside the page's filling only for the user.
void UnappliedEdits::changed(const QWidget* control, Change change)
{
    Watched* watched = find(control);
    if (!watched)
        return;
    if (isBusy_()) {
        watched->shown = watched->value();
        watched->touched = false;
        unclaimed_.remove(control);
        return;
    }
    if (change == Change::User || shownByUser_.contains(control)) {
        watched->touched = true;
        return;
    }
    if (watched->touched)
        return;
    if (!unclaimed_.contains(control)) {
        unclaimed_.insert(control, watched->shown);
        // The claim comes at once, in the same call, or never.
        QMetaObject::invokeMethod(this, [this, control] { unclaimed_.remove(control); }, Qt::QueuedConnection);
    }
    watched->shown = watched->value();
}

void UnappliedEdits::claimedByUser(const QWidget* control)
{
    Watched* watched = find(control);
    if (!watched || isBusy_())
        return;
    watched->touched = true;
    if (unclaimed_.contains(control))
        watched->shown = unclaimed_.take(control);
}

bool UnappliedEdits::differs(const Watched& watched) const
{
    return watched.control && watched.value() != watched.shown;
}

bool UnappliedEdits::isSetting(const QWidget* control) const
{
    return isWithin(control, settings_);
}

// A setting's control that is also an entry field stays a setting: its list button stores it.
bool UnappliedEdits::isEntryField(const QWidget* control) const
{
    return !isSetting(control) && isWithin(control, entryFields_);
}

bool UnappliedEdits::isApplied(const QWidget* control) const
{
    return !isSetting(control) && !isEntryField(control);
}

const UnappliedEdits::ApplyTarget* UnappliedEdits::targetOf(const QWidget* control) const
{
    for (const ApplyTarget& tab : tabs_) {
        if (tab.tab->isAncestorOf(control))
            return &tab;
    }
    return &page_;
}

bool UnappliedEdits::isPending(const ApplyTarget& target) const
{
    if (!target.button || !target.button->isEnabled())
        return false;
    if (&target == &page_ && rowsDiffer_ && rowsDiffer_())
        return true;
    return std::any_of(watched_.begin(), watched_.end(), [this, &target](const Watched& watched) {
        return differs(watched) && isApplied(watched.control) && targetOf(watched.control) == &target;
    });
}

bool UnappliedEdits::settingsPending() const
{
    return std::any_of(watched_.begin(), watched_.end(),
                       [this](const Watched& watched) { return differs(watched) && isSetting(watched.control); });
}

bool UnappliedEdits::IsEntryPending() const
{
    return std::any_of(watched_.begin(), watched_.end(),
                       [this](const Watched& watched) { return differs(watched) && isEntryField(watched.control); });
}

bool UnappliedEdits::IsPending() const
{
    return isPending(page_) || settingsPending() || IsEntryPending() ||
           std::any_of(tabs_.begin(), tabs_.end(), [this](const ApplyTarget& tab) { return isPending(tab); });
}

bool UnappliedEdits::IsTabPending(const QWidget& tab) const
{
    return std::any_of(tabs_.begin(), tabs_.end(),
                       [this, &tab](const ApplyTarget& target) { return target.tab == &tab && isPending(target); });
}

bool UnappliedEdits::RunApply()
{
    if (isPending(page_) && !apply(page_))
        return false;
    for (ApplyTarget& tab : tabs_) {
        if (isPending(tab) && !apply(tab))
            return false;
    }
    if (IsEntryPending()) {
        const std::function<bool()>& settle = IsEntryListed() ? modifyEntry_ : addEntry_;
        if (!settle || !settle())
            return false;
        // What the fields show now is kept; the page said whether it is listed.
        takeShown([this](const QWidget* control) { return isEntryField(control); });
    }
    if (settingsPending() && storeSettings_ && storeSettings_())
        SettingsStored();
    return !IsPending();
}

void UnappliedEdits::Clear()
{
    unclaimed_.clear();
    takeShown([](const QWidget*) { return true; });
}

void UnappliedEdits::SettingsStored()
{
    takeShown([this](const QWidget* control) { return isSetting(control); });
}

void UnappliedEdits::EntryShown(bool listed)
{
    entryListed_ = listed;
    takeShown([this](const QWidget* control) { return isEntryField(control); });
}

bool UnappliedEdits::apply(ApplyTarget& target)
{
    const bool applied = target.apply && target.apply();
    if (applied) {
        takeShown([this, &target](const QWidget* control) {
            return isApplied(control) && targetOf(control) == &target;
        });
    }
    return applied;
}

void UnappliedEdits::takeShown(const std::function<bool(const QWidget*)>& picked)
{
    for (Watched& watched : watched_) {
        if (watched.control && picked(watched.control)) {
            watched.shown = watched.value();
            watched.touched = false;
        }
    }
}
