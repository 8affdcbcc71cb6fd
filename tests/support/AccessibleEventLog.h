#pragma once
// The accessibility events the program sends, recorded as a screen reader's bridge would get them:
// the event, the object and the role and name of what it speaks of. One log at a time.
//
// Qt sends the events only while its platform accessibility is active, which a screen reader's
// bridge turns on; QAccessible::setActive only tells observers, and the offscreen platform has no
// bridge. Qt's own tests reach the platform's object through private headers, which the Debian
// packages we build with do not ship: the two exported QtGui functions are declared here instead.
// The offscreen platform keeps QPlatformIntegration's own accessibility(), which reads nothing of
// the integration object.

#include <QAccessible>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QPlatformAccessibility {
public:
    void setActive(bool active);
};

class QPlatformIntegration {
public:
    QPlatformAccessibility* accessibility() const;
};

class AccessibleEventLog {
public:
    struct Entry {
        QAccessible::Event type;
        QPointer<QObject> object; // null once the object is gone
        QAccessible::Role role;
        QString name;
    };

    AccessibleEventLog()
    {
        entries().clear();
        alignas(void*) static const char noIntegration[sizeof(void*)] = {};
        reinterpret_cast<const QPlatformIntegration*>(noIntegration)->accessibility()->setActive(true);
        QAccessible::installUpdateHandler(&record);
    }
    ~AccessibleEventLog() { QAccessible::installUpdateHandler(nullptr); }
    AccessibleEventLog(const AccessibleEventLog&) = delete;
    AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

    // The events of the type, in the order sent.
    static QList<Entry> Of(QAccessible::Event type)
    {
        QList<Entry> found;
        for (const Entry& entry : entries()) {
            if (entry.type == type)
                found.append(entry);
        }
        return found;
    }
    // Every event, in the order sent.
    static QList<Entry> All() { return entries(); }
    static void Clear() { entries().clear(); }

private:
    static QList<Entry>& entries()
    {
        static QList<Entry> recorded;
        return recorded;
    }

    static void record(QAccessibleEvent* event)
    {
        QAccessibleInterface* node = event->accessibleInterface();
        entries().append({event->type(), event->object(), node ? node->role() : QAccessible::NoRole,
                          node ? node->text(QAccessible::Name) : QString()});
    }
};
