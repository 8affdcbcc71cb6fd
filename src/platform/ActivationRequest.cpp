#include "ActivationRequest.h"

#include "TraceLog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QList>
#include <QWidget>
#include <QWindow>

#include <iterator>
#include <optional>

#if defined(PELANDRIX_HAVE_XKB)
// Xlib after Qt: its macros (Status, Bool) break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {

// How long the window system has to answer each request, longer each time: a busy machine or a
// window manager still starting answers late, and a request sent again on top does no harm.
constexpr int kAnswerWaitMs[] = {100, 200, 400, 800, 1600, 3200, 6400, 12800};
constexpr int kMostTries = static_cast<int>(std::size(kAnswerWaitMs));
// From this try on the request goes to the window manager as the user's own: a window manager
// that has lost track of the focus may refuse the program's as focus stealing.
constexpr int kFirstUserRequest = 2;
// From this try on the program also puts the input focus on the window itself, as it does where
// no window manager runs: a window manager still starting, on a busy machine, may answer neither.
constexpr int kFirstOwnFocus = 4;

#if defined(PELANDRIX_HAVE_XKB)
Display* x11Display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
#endif

// Whether the window system's input focus is on the window: where the keys really go. Unknown
// (none) where only X11 tells.
std::optional<bool> holdsInputFocus(const QWidget& window)
{
#if defined(PELANDRIX_HAVE_XKB)
    Display* display = x11Display();
    if (!display || !window.internalWinId())
        return std::nullopt;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == window.internalWinId();
#else
    (void)window;
    return std::nullopt;
#endif
}

#if defined(PELANDRIX_HAVE_XKB)
// A window's CARDINAL or WINDOW property; 0 when it has none.
unsigned long windowProperty(Display* display, ::Window window, const char* name, Atom type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    unsigned long value = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count, &left,
                           &data) == Success &&
        count == 1 && format == 32)
        value = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return value;
}

// The windows a property lists; empty when it has none.
QList<unsigned long> windowList(Display* display, ::Window window, const char* name)
{
    constexpr long kMostWindows = 4096;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    QList<unsigned long> windows;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, kMostWindows, False, XA_WINDOW,
                           &actualType, &format, &count, &left, &data) == Success &&
        format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows = QList<unsigned long>(ids, ids + count);
    }
    if (data)
        XFree(data);
    return windows;
}

// The time of the user's last key or click in the program, as Qt keeps it on the window (or on
// the window it names for that).
unsigned long userTime(Display* display, ::Window window)
{
    const ::Window timeWindow = windowProperty(display, window, "_NET_WM_USER_TIME_WINDOW", XA_WINDOW);
    return windowProperty(display, timeWindow ? timeWindow : window, "_NET_WM_USER_TIME", XA_CARDINAL);
}
#endif

// The window manager names another program's window active: the user has gone there, and the
// keys stay there. A window it no longer manages (a dialog just closed) is nobody's.
bool anotherProgramIsActive()
{
#if defined(PELANDRIX_HAVE_XKB)
    Display* display = x11Display();
    if (!display)
        return false;
    const ::Window root = DefaultRootWindow(display);
    const ::Window active = windowProperty(display, root, "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (active == None)
        return false;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (top->internalWinId() == active)
            return false;
    }
    return windowList(display, root, "_NET_CLIENT_LIST").contains(active);
#else
    return false;
#endif
}

// Asks the window manager to activate the window as a click in a task bar does, with the time of
// the user's last key; false where that cannot be asked (no X11).
bool askAsTheUser(const QWidget& window)
{
#if defined(PELANDRIX_HAVE_XKB)
    Display* display = x11Display();
    if (!display || !window.internalWinId())
        return false;
    constexpr long kSourceUser = 2;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.internalWinId();
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourceUser;
    event.xclient.data.l[1] = static_cast<long>(userTime(display, window.internalWinId()));
    event.xclient.data.l[2] = None;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    return true;
#else
    (void)window;
    return false;
#endif
}

// Puts the X input focus on the shown window; the server refuses it (and says so to nobody) while
// the window cannot be seen.
void takeInputFocus(const QWidget& window)
{
#if defined(PELANDRIX_HAVE_XKB)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    const QWindow* handle = window.windowHandle();
    if (!connection || !handle || !handle->isExposed())
        return;
    const xcb_void_cookie_t cookie = xcb_set_input_focus_checked(
        connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window.internalWinId()), XCB_CURRENT_TIME);
    std::free(xcb_request_check(connection, cookie));
#else
    (void)window;
#endif
}

// Asks the window manager again to show the window when the X server still has it unmapped: a
// window manager just started has been seen to drop the request for good.
void askToShowAgain(const QWidget& window)
{
#if defined(PELANDRIX_HAVE_XKB)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection || !window.internalWinId())
        return;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (attributes && attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
        xcb_map_window(connection, id);
        xcb_flush(connection);
    }
    std::free(attributes);
#else
    (void)window;
#endif
}

} // namespace

void ActivationRequest::Start(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    ActivationRequest* request = window->findChild<ActivationRequest*>(QString(), Qt::FindDirectChildrenOnly);
    if (!request)
        request = new ActivationRequest(window);
    request->tries_ = 0;
    request->retry_.start(0);
}

ActivationRequest::ActivationRequest(QWidget* window) : QObject(window), window_(window)
{
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &ActivationRequest::ask);
    // The answer ends the wait at once.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (isActive())
            deleteLater();
    });
}

// Active for the program and, where the window system tells, holding its input focus.
bool ActivationRequest::isActive() const
{
    return window_ && window_->isActiveWindow() && holdsInputFocus(*window_).value_or(true);
}

void ActivationRequest::ask()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A box opened since holds the keys and gives them back when it closes.
    // A window the user minimised stays so.
    if (!window_ || !window_->isVisible() || window_->isMinimized() || (modal && modal != window_) || isActive() ||
        anotherProgramIsActive()) {
        deleteLater();
        return;
    }
    if (tries_ == kMostTries) {
        const QWindow* handle = window_->windowHandle();
        TraceLog("%s:%d the window system did not make the %s active after %d requests (shown on the screen: %s, "
                 "input focus: %s, active: %s)",
                 __FILE__, __LINE__, window_->metaObject()->className(), tries_,
                 handle && handle->isExposed() ? "yes" : "no",
                 holdsInputFocus(*window_).value_or(false) ? "yes" : "no",
                 QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        deleteLater();
        return;
    }
    // Qt asks for the activation itself as the window shows or a dialog over it closes: the first
    // look only gives that its turn, so that no request of ours lands after a window opened since.
    if (tries_ == 0) {
        retryLater();
        return;
    }
    // Asked before the window is on the screen, Qt would keep the request until it is, and send it
    // then even if a dialog opened over the window meanwhile has the keys.
    if (!window_->windowHandle() || !window_->windowHandle()->isExposed()) {
        if (tries_ >= kFirstOwnFocus)
            askToShowAgain(*window_);
        retryLater();
        return;
    }
    // Holding the input focus but not active: the word that it is active came while a closing
    // box still blocked the window (as with a screen reader's bridge running), and nothing will
    // send it again. The program takes the activation.
    if (holdsInputFocus(*window_).value_or(false) && !QApplication::activeWindow())
        QApplication::setActiveWindow(window_);
    else
        window_->activateWindow();
    if (tries_ >= kFirstUserRequest)
        askAsTheUser(*window_);
    if (tries_ >= kFirstOwnFocus)
        takeInputFocus(*window_);
    retryLater();
}

void ActivationRequest::retryLater()
{
    retry_.start(kAnswerWaitMs[tries_]);
    ++tries_;
}
