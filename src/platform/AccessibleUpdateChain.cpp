#include "AccessibleUpdateChain.h"

// Hands an event to the handler below. With none, it drops table-model changes and reaches Qt's
// bridge by taking the chain out for that one call.
void ForwardAccessibleUpdate(QAccessibleEvent* event, QAccessible::UpdateHandler previous)
{
    if (previous) {
        previous(event);
        return;
    }
    if (event->type() == QAccessible::TableModelChanged)
        return;
    const QAccessible::UpdateHandler chain = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(chain);
}
