/*
 * Registers an accessibility factory that gives each InputNotice a notification interface: its
 * words are the notice's text and its Controller relation points at the notice's field.
 * AnnounceInputNotice then reports the notice as shown. A function-local static installs the
 * factory once per run, so InputNotice's constructor can call it for every balloon.
 */
#include "InputNoticeAccessible.h"

#include "AccessibleNotification.h"
#include "InputNotice.h"

#include <QAccessible>

namespace {

constexpr const char* kNoticeClassName = "InputNotice";

class InputNoticeInterface : public AccessibleNotification {
public:
    explicit InputNoticeInterface(InputNotice& notice) : AccessibleNotification(&notice) {}

    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = AccessibleNotification::relations(match);
        // The field is added only when the Controller relation is asked for, after whatever the
        // base class reports; a field with no accessible interface is left out.
        if (match.testFlag(QAccessible::Controller)) {
            if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(&notice().Field()))
                related.append({field, QAccessible::Controller});
        }
        return related;
    }

protected:
    QString words() const override { return notice().text(); }

private:
    // The static_cast holds because noticeInterface builds this interface only from an
    // InputNotice.
    InputNotice& notice() const { return *static_cast<InputNotice*>(widget()); }
};

QAccessibleInterface* noticeInterface(const QString& className, QObject* object)
{
    // Qt calls the factory once for each class name up an object's hierarchy, so the name check
    // passes over every other object before any cast.
    if (className != QLatin1String(kNoticeClassName))
        return nullptr;
    auto* notice = qobject_cast<InputNotice*>(object);
    return notice ? new InputNoticeInterface(*notice) : nullptr;
}

} // namespace

void InstallInputNoticeAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&noticeInterface);
        return true;
    }();
    (void)installed;
}

void AnnounceInputNotice(QWidget& notice)
{
    // Qt keeps quiet of a tool-tip window coming up.
    AnnounceNotificationShown(notice);
}
