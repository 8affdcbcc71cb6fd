/*
 * Answers a notification's name and description with its words, and announces it by sending a show
 * event and then an alert through Qt's update handlers.
 */
#include "AccessibleNotification.h"

#include <QAccessible>
#include <QWidget>

QString AccessibleNotification::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name || kind == QAccessible::Description)
        return words();
    return QAccessibleWidget::text(kind);
}

void AnnounceNotificationShown(QWidget& notification)
{
    QAccessibleEvent shown(&notification, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(&notification, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
