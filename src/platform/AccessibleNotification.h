#pragma once
// A widget that assistive technology knows as a notification named by the words it carries, and
// the event by which a screen reader learns that it has just come up. Qt's bridge passes over an
// alert on this toolkit; a notification shown is what screen readers present.

#include <QAccessibleWidget>
#include <QString>

class QWidget;

class AccessibleNotification : public QAccessibleWidget {
public:
    explicit AccessibleNotification(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override;

protected:
    virtual QString words() const = 0;
};

// Tells assistive technology that the notification has come up with its current words, also when
// it shows already and only its words changed.
void AnnounceNotificationShown(QWidget& notification);
