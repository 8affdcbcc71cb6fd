/*
 * Filters accessibility update events through one process-wide handler, installed by the first
 * live guard and given back when the last one ends. Each guard adds its host to a shared list. A
 * name, description or value event from a hidden widget that is, or lies inside, a listed host is
 * dropped, and every other event goes on to the earlier handler. Guards must end in the reverse
 * order of their creation, because the destructor removes the last host added.
 */
#include "UnsentBuildNames.h"

#include "AccessibleUpdateChain.h"
#include "SecretTextEvents.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

QAccessible::UpdateHandler previousHandler = nullptr;
// A handler put on top of ours while a window was built still passes its events to ours.
bool chained = false;

QList<QPointer<QWidget>>& hostsBuilt()
{
    static QList<QPointer<QWidget>> hosts;
    return hosts;
}

bool tellsNameOrValue(QAccessible::Event type)
{
    return type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged ||
           type == QAccessible::ValueChanged;
}

bool isBeingBuilt(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget || widget->isVisible())
        return false;
    for (const QPointer<QWidget>& host : hostsBuilt()) {
        if (host && (host == widget || host->isAncestorOf(widget)))
            return true;
    }
    return false;
}

} // namespace

UnsentBuildNames::UnsentBuildNames(QWidget& host)
{
    if (!chained) {
        SecretTextEvents::Install(); // below ours, so that ours comes off alone
        previousHandler = QAccessible::installUpdateHandler(&UnsentBuildNames::update);
        chained = true;
    }
    hostsBuilt().append(&host);
}

UnsentBuildNames::~UnsentBuildNames()
{
    hostsBuilt().removeLast();
    if (!hostsBuilt().isEmpty())
        return;
    // This puts the earlier handler back. When another handler was on top instead of ours, that
    // one is reinstalled, and ours stays chained beneath it.
    const QAccessible::UpdateHandler current = QAccessible::installUpdateHandler(previousHandler);
    if (current == &UnsentBuildNames::update)
        chained = false;
    else
        QAccessible::installUpdateHandler(current);
}

void UnsentBuildNames::update(QAccessibleEvent* event)
{
    if (tellsNameOrValue(event->type()) && isBeingBuilt(event->object()))
        return;
    ForwardAccessibleUpdate(event, previousHandler);
}
