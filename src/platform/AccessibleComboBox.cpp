/*
 * Gives ScreenBoundComboBox widgets an accessibility interface, created by a factory that is
 * installed once. The interface reports the shown text as name and value, and through a read-only
 * text interface. Its children are the popup list and, when the box is editable, the line edit.
 * Both actions open or close the popup. On an index change it sends a focus event for the chosen
 * entry.
 */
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
    // Only the ScreenBoundComboBox class name matches; returning null leaves the object to Qt's
    // other factories.
    if (className != QLatin1String(ScreenBoundComboBox::staticMetaObject.className()))
        return nullptr;
    auto* combo = qobject_cast<QComboBox*>(object);
    return combo ? new AccessibleComboBox(combo) : nullptr;
}

} // namespace

AccessibleComboBox::AccessibleComboBox(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox)
{
    // Made once per combo box (Qt keeps the interface while the combo box lives).
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo, [this] { tellEntryChosen(); });
}

void AccessibleComboBox::Install()
{
    // The static initializer runs once, so repeated Install calls register the factory only once.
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

QString AccessibleComboBox::value() const
{
    // An editable box reports the line edit's text, which can differ from the current entry while
    // the user types.
    return combo()->isEditable() ? combo()->lineEdit()->text() : combo()->currentText();
}

QString AccessibleComboBox::text(QAccessible::Text text) const
{
    const QString value = this->value();
    switch (text) {
    case QAccessible::Name:
        // Without an accessible name set, the shown value serves as the name.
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
    // Two children (list and text field) when editable, otherwise only the list, matching what
    // child hands out.
    return combo()->isEditable() ? kTextChild + 1 : kListChild + 1;
}

QAccessibleInterface* AccessibleComboBox::child(int index) const
{
    if (index == kListChild)
        return QAccessible::queryAccessibleInterface(combo()->view());
    // Index 1 on a non-editable box gives null, as childCount reports only one child.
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
    // The field's rectangle is mapped to global coordinates because x and y are screen
    // coordinates; the list is never hit-tested.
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
    // Both names lead to the same toggle in doAction.
    return {showMenuAction(), pressAction()};
}

void AccessibleComboBox::doAction(const QString& actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction())
        return;
    // Toggles on the popup's visibility, so the same action closes a popup that is already open.
    if (combo()->view()->isVisible())
        combo()->hidePopup();
    else
        combo()->showPopup();
}

QStringList AccessibleComboBox::keyBindingsForAction(const QString&) const
{
    return {};
}

void* AccessibleComboBox::interface_cast(QAccessible::InterfaceType type)
{
    // Only the text interface is added here; every other type goes to the base class.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Reports an empty selection at offset 0 for any selection index.
void AccessibleComboBox::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString AccessibleComboBox::text(int startOffset, int endOffset) const
{
    if (endOffset < 0)
        endOffset = characterCount();
    // A negative end means the end of the value; for example, with "abc", (1, -1) gives "bc", and
    // a start past the end gives empty.
    return startOffset > endOffset ? QString() : value().mid(startOffset, endOffset - startOffset);
}

int AccessibleComboBox::characterCount() const
{
    return value().size();
}

// One run over the whole entry: it has no attributes of its own.
QString AccessibleComboBox::attributes(int offset, int* startOffset, int* endOffset) const
{
    // The offset equal to the length still counts as inside (the end position); outside it, both
    // offsets are -1.
    const bool inside = offset >= 0 && offset <= characterCount();
    *startOffset = inside ? 0 : -1;
    *endOffset = inside ? characterCount() : -1;
    return {};
}

// The entry an arrow key chose in the closed combo box that has the focus: told as the focus
// coming to it in the list. An editable combo box's text field tells its new text itself.
void AccessibleComboBox::tellEntryChosen() const
{
    // Nothing is sent for an editable box, an unfocused one, an open popup or the lack of a
    // current entry.
    if (combo()->isEditable() || !combo()->hasFocus() || combo()->view()->isVisible() || combo()->currentIndex() < 0)
        return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo()->view());
    QAccessibleTableInterface* table = list ? list->tableInterface() : nullptr;
    // The entry is the view's cell at the current row and the model column; if any step of the
    // lookup is missing, no event is sent.
    QAccessibleInterface* entry = table ? table->cellAt(combo()->currentIndex(), combo()->modelColumn()) : nullptr;
    if (!entry)
        return;
    QAccessibleEvent focus(entry, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}
