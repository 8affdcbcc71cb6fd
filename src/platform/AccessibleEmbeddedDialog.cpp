/*
 * Installs, on the first call only, a factory that gives CDialogBase objects this interface. Its
 * role follows the widget: a dialog while it is a window of its own, a grouping while it is built
 * into another.
 */
#include "AccessibleEmbeddedDialog.h"

#include "CDialogBase.h"

namespace {

QAccessibleInterface* dialogFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String(CDialogBase::staticMetaObject.className()))
        return nullptr;
    auto* dialog = qobject_cast<QDialog*>(object);
    return dialog ? new AccessibleEmbeddedDialog(dialog) : nullptr;
}

} // namespace

AccessibleEmbeddedDialog::AccessibleEmbeddedDialog(QDialog* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog)
{}

void AccessibleEmbeddedDialog::Install()
{
    // The static's initializer runs once, so a second call installs nothing.
    static const bool installed = [] {
        QAccessible::installFactory(dialogFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessible::Role AccessibleEmbeddedDialog::role() const
{
    return widget()->isWindow() ? QAccessible::Dialog : QAccessible::Grouping;
}
