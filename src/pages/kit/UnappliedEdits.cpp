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
    if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        connect(edit, &QLineEdit::textEdited, this, &UnappliedEdits::noteUserEdit);
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        connect(combo, &QComboBox::activated, this, &UnappliedEdits::noteUserEdit);
    } else if (auto* button = qobject_cast<QAbstractButton*>(&widget); button && button->isCheckable()) {
        connect(button, &QAbstractButton::clicked, this, &UnappliedEdits::noteUserEdit);
    } else if (auto* spin = qobject_cast<QSpinBox*>(&widget)) {
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] {
            if (spin->hasFocus())
                noteUserEdit();
        });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(&widget)) {
        connect(text, &QPlainTextEdit::textChanged, this, [this, text] {
            if (text->hasFocus())
                noteUserEdit();
        });
    }
}

void UnappliedEdits::noteUserEdit()
{
    if (!isBusy_())
        pending_ = true;
}

bool UnappliedEdits::IsPending() const
{
    return pending_ && button_ && button_->isEnabled();
}

bool UnappliedEdits::RunApply()
{
    return !IsPending() || apply();
}

bool UnappliedEdits::apply()
{
    const bool applied = apply_ && apply_();
    if (applied)
        pending_ = false;
    return applied;
}
