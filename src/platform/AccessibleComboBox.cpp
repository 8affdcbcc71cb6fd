#include "AccessibleComboBox.h"

#include "ScreenBoundComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

// The entry list first, then the text field of an editable combo box.
constexpr int kListChild = 0;
constexpr int kTextChild = 1;

QAccessibleInterface* comboBoxFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(ScreenBoundComboBox::staticMetaObject.className()))
        return nullptr;
    auto* combo = qobject_cast<QComboBox*>(object);
    return combo ? new AccessibleComboBox(combo) : nullptr;
}

} // namespace

AccessibleComboBox::AccessibleComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
{}

void AccessibleComboBox::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(comboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QComboBox* AccessibleComboBox::combo() const
{
    return static_cast<QComboBox*>(widget());
}

QString AccessibleComboBox::text(QAccessible::Text text) const
{
    const QString value = combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
    switch (text) {
    case QAccessible::Name:
        return combo()->accessibleName().isEmpty() ? value : combo()->accessibleName();
    case QAccessible::Value:
        return value;
    case QAccessible::Accelerator:
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(text);
    }
}

int AccessibleComboBox::childCount() const
{
    return combo()->isEditable() ? kTextChild + 1 : kListChild + 1;
}

QAccessibleInterface* AccessibleComboBox::child(int index) const
{
    if (index == kListChild)
        return QAccessible::queryAccessibleInterface(combo()->view());
    if (index == kTextChild && combo()->isEditable())
        return QAccessible::queryAccessibleInterface(combo()->lineEdit());
    return nullptr;
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    if (child->object() == combo()->view())
        return kListChild;
    if (combo()->isEditable() && child->object() == combo()->lineEdit())
        return kTextChild;
    return -1;
}

QAccessibleInterface* AccessibleComboBox::childAt(int x, int y) const
{
    if (!combo()->isEditable())
        return nullptr;
    const QRect field(combo()->lineEdit()->mapToGlobal(QPoint(0, 0)), combo()->lineEdit()->size());
    return field.contains(x, y) ? child(kTextChild) : nullptr;
}

// An editable combo box hands its focus to its text field.
QAccessibleInterface* AccessibleComboBox::focusChild() const
{
    return combo()->isEditable() ? child(kTextChild) : nullptr;
}

QStringList AccessibleComboBox::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void AccessibleComboBox::doAction(const QString& actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction())
        return;
    if (combo()->view()->isVisible())
        combo()->hidePopup();
    else
        combo()->showPopup();
}

QStringList AccessibleComboBox::keyBindingsForAction(const QString&) const
{
    return {};
}
