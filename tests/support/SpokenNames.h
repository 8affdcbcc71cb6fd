#pragma once
// What a screen reader hears of a control, for the tests that sweep dialogs and pages for names.

#include "CIPAddressCtrl.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QString>
#include <QWidget>

// The name a screen reader says for the widget.
inline QString SpokenName(QWidget* widget)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// A control the Tab key stops at, by itself: not a part of a drop-down, a spin box or an address
// field.
inline bool IsOwnTabStop(const QWidget* widget)
{
    if ((widget->focusPolicy() & Qt::TabFocus) == 0)
        return false;
    for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const CIPAddressCtrl*>(parent) ||
            qobject_cast<const QAbstractSpinBox*>(parent))
            return false;
    }
    return !widget->inherits("QComboBoxListView") && !widget->inherits("QScrollBar");
}
