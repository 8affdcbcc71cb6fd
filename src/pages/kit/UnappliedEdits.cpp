#include "UnappliedEdits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>

#include <algorithm>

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
    connect(target.button, &QAbstractButton::clicked, this, [&target] { apply(target); });
}

void UnappliedEdits::SetSettings(QList<const QWidget*> controls, std::function<bool()> store)
{
    settings_ = std::move(controls);
    storeSettings_ = std::move(store);
}

void UnappliedEdits::Watch(QWidget& page)
{
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        if (widget->window() == page.window()) // not a dialog of the page's own
            watchValueControl(*widget);
    }
}

// Only what the user does counts: these signals do not come when code sets the control, and the
// two that do are taken only while the control has the focus.
void UnappliedEdits::watchValueControl(QWidget& widget)
{
    const QWidget* control = &widget;
    const auto noted = [this, control] { noteUserEdit(control); };
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        connect(edit, &QLineEdit::textEdited, this, noted);
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        connect(combo, &QComboBox::activated, this, noted);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget); button && button->isCheckable()) {
        connect(button, &QAbstractButton::clicked, this, noted);
    } else if (auto* spin = qobject_cast<QSpinBox*>(&widget)) {
        connect(spin, &QSpinBox::valueChanged, this, [noted, spin] {
            if (spin->hasFocus())
                noted();
        });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(&widget)) {
        connect(text, &QPlainTextEdit::textChanged, this, [noted, text] {
            if (text->hasFocus())
                noted();
        });
    }
}

void UnappliedEdits::noteUserEdit(const QWidget* control)
{
    if (isBusy_())
        return;
    if (isSetting(control))
        settingsPending_ = true;
    else
        targetOf(control).pending = true;
}

// A setting's control, or an edit inside one (the octets of an address control).
bool UnappliedEdits::isSetting(const QWidget* control) const
{
    for (const QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (settings_.contains(widget))
            return true;
    }
    return false;
}

UnappliedEdits::ApplyTarget& UnappliedEdits::targetOf(const QWidget* control)
{
    for (ApplyTarget& tab : tabs_) {
        if (tab.tab->isAncestorOf(control))
            return tab;
    }
    return page_;
}

bool UnappliedEdits::isPending(const ApplyTarget& target)
{
    return target.pending && target.button && target.button->isEnabled();
}

bool UnappliedEdits::IsPending() const
{
    return isPending(page_) || settingsPending_ ||
           std::any_of(tabs_.begin(), tabs_.end(), [](const ApplyTarget& tab) { return isPending(tab); });
}

bool UnappliedEdits::IsTabPending(const QWidget& tab) const
{
    return std::any_of(tabs_.begin(), tabs_.end(),
                       [&tab](const ApplyTarget& target) { return target.tab == &tab && isPending(target); });
}

bool UnappliedEdits::RunApply()
{
    if (isPending(page_) && !apply(page_))
        return false;
    for (ApplyTarget& tab : tabs_) {
        if (isPending(tab) && !apply(tab))
            return false;
    }
    if (settingsPending_ && storeSettings_ && storeSettings_())
        settingsPending_ = false;
    return !IsPending();
}

void UnappliedEdits::Clear()
{
    page_.pending = false;
    for (ApplyTarget& tab : tabs_)
        tab.pending = false;
    settingsPending_ = false;
}

bool UnappliedEdits::apply(ApplyTarget& target)
{
    const bool applied = target.apply && target.apply();
    if (applied)
        target.pending = false;
    return applied;
}
