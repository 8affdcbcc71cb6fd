#include "UnappliedEdits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>

UnappliedEdits::UnappliedEdits(std::function<bool()> isBusy, QObject* parent)
    : QObject(parent), isBusy_(std::move(isBusy))
{}

void UnappliedEdits::SetApply(QAbstractButton& button, std::function<bool()> apply)
{
    button_ = &button;
    apply_ = std::move(apply);
    connect(&button, &QAbstractButton::clicked, this, &UnappliedEdits::apply);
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
        pending_ = true;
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

bool UnappliedEdits::applyPending() const
{
    return pending_ && button_ && button_->isEnabled();
}

bool UnappliedEdits::IsPending() const
{
    return applyPending() || settingsPending_;
}

bool UnappliedEdits::RunApply()
{
    if (applyPending() && !apply())
        return false;
    if (settingsPending_ && storeSettings_ && storeSettings_())
        settingsPending_ = false;
    return !IsPending();
}

bool UnappliedEdits::apply()
{
    const bool applied = apply_ && apply_();
    if (applied)
        pending_ = false;
    return applied;
}
