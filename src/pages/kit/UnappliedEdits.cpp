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

void UnappliedEdits::Watch(QWidget& page, const QList<QWidget*>& buttons)
{
    for (QWidget* widget : buttons) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || button->isCheckable() || QString(button->text()).remove(u'&') != kApplyCaption)
            continue;
        apply_ = button;
        // Pressed comes before the page's own click handler, and this click handler after it.
        connect(button, &QAbstractButton::pressed, this, [this] { outcome_.Start(); });
        connect(button, &QAbstractButton::clicked, this, &UnappliedEdits::finishApply);
        break;
    }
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
    return pending_ && apply_ && apply_->isEnabled();
}

bool UnappliedEdits::PressApply()
{
    if (IsPending())
        apply_->click();
    return !IsPending();
}

void UnappliedEdits::finishApply()
{
    outcome_.Stop();
    if (!outcome_.Refused())
        pending_ = false;
}
