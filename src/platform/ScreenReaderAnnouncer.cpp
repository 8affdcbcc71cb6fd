/*
 * Registers an accessibility factory, once per process, that gives each ScreenReaderAnnouncer an
 * AccessibleNotification interface reading its Words. Announce collects words and schedules a
 * single zero-delay sayPending for each burst. sayPending joins the words with spaces, stores them
 * as Words and raises the notification.
 */
#include "ScreenReaderAnnouncer.h"

#include "AccessibleNotification.h"

#include <QAccessible>
#include <QTimer>

namespace {

constexpr const char* kAnnouncerClassName = "ScreenReaderAnnouncer";

class AnnouncerInterface : public AccessibleNotification {
public:
    explicit AnnouncerInterface(ScreenReaderAnnouncer& announcer) : AccessibleNotification(&announcer) {}

protected:
    QString words() const override { return static_cast<ScreenReaderAnnouncer*>(widget())->Words(); }
};

QAccessibleInterface* announcerInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String(kAnnouncerClassName))
        return nullptr;
    auto* announcer = qobject_cast<ScreenReaderAnnouncer*>(object);
    return announcer ? new AnnouncerInterface(*announcer) : nullptr;
}

} // namespace

ScreenReaderAnnouncer::ScreenReaderAnnouncer(QWidget* parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&announcerInterface);
        return true;
    }();
    (void)installed;
    hide();
}

void ScreenReaderAnnouncer::Announce(const QString& words)
{
    if (words.isEmpty())
        return;
    // Only the first words since the last announcement start the timer, so words added in the same
    // turn join that one call.
    if (pending_.isEmpty())
        QTimer::singleShot(0, this, &ScreenReaderAnnouncer::sayPending);
    pending_.append(words);
}

void ScreenReaderAnnouncer::sayPending()
{
    words_ = pending_.join(u' ');
    pending_.clear();
    AnnounceNotificationShown(*this);
}
