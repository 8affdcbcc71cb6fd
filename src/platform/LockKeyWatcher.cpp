/*
 * On X11 with XKB, the constructor asks the server for the core keyboard's indicator-state events
 * and installs the object as a native event filter. The filter emits changed for each such event
 * and lets every event through. Without XKB, or when any step fails, nothing is watched and
 * IsWatching stays false.
 */
#include "LockKeyWatcher.h"

#include <QCoreApplication>

#if defined(PELANDRIX_HAVE_XKB)
#include <QGuiApplication>

#include <X11/XKBlib.h>
#endif

namespace {

// An XKB event carries its kind in the byte after the response type.
constexpr int kXkbKindByte = 1;
constexpr unsigned char kSentEventBit = 0x80;

} // namespace

LockKeyWatcher::LockKeyWatcher(QObject* parent) : QObject(parent)
{
#if defined(PELANDRIX_HAVE_XKB)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return;
    int opcode = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    // Fills xkbEventBase_, the response type XKB events arrive with, which the filter compares
    // against.
    if (!XkbQueryExtension(display, &opcode, &xkbEventBase_, &error, &major, &minor))
        return;
    if (!XkbSelectEventDetails(display, XkbUseCoreKbd, XkbIndicatorStateNotify, XkbAllIndicatorsMask,
                               XkbAllIndicatorsMask))
        return;
    // Flushes so the event selection reaches the server now rather than with the next request.
    XFlush(display);
    QCoreApplication::instance()->installNativeEventFilter(this);
    watching_ = true;
#endif
}

LockKeyWatcher::~LockKeyWatcher()
{
    if (watching_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool LockKeyWatcher::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#if defined(PELANDRIX_HAVE_XKB)
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(message);
    // The sent-event bit is masked off, so an indicator event sent by another client matches too.
    if ((bytes[0] & ~kSentEventBit) == xkbEventBase_ && bytes[kXkbKindByte] == XkbIndicatorStateNotify)
        emit changed();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    // Returning false lets Qt go on handling the event as usual.
    return false;
}
