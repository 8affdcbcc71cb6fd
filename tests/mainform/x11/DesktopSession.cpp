/*
 * Drives and inspects the X display behind the Qt application. Press and Type send synthetic key
 * events to the window that holds the X input focus, InputFocusWindow maps that focus back to a
 * visible top-level widget, and two functions build text for failure messages. A native event
 * filter, installed on first use, swallows the focus-in events of one armed window and counts
 * them. It does so from LoseFocusIns until FocusInsArriveAgain disarms it.
 */
#include "DesktopSession.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <xcb/xcb.h>

// Xlib after Qt and gtest: its macros (None, Status, Bool) break their headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace DesktopKeyboard {

namespace {

Display* display()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // This is null off X11, which Press, Type and InputFocusWindow answer with failure.
    return x11 ? x11->display() : nullptr;
}

Window inputFocus(Display* x)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    return focus;
}

} // namespace

bool Press(unsigned long keySymbol, unsigned modifiers)
{
    Display* x = display();
    if (!x)
        return false;
    const Window focus = inputFocus(x);
    // Keys go to the focus window itself, so no focus, or focus that follows the pointer, leaves
    // no window to send to.
    if (focus == None || focus == PointerRoot)
        return false;
    XKeyEvent event{};
    event.display = x;
    event.window = focus;
    event.root = DefaultRootWindow(x);
    event.subwindow = None;
    event.time = CurrentTime;
    event.x = event.y = event.x_root = event.y_root = 1;
    event.same_screen = True;
    event.state = modifiers;
    event.keycode = XKeysymToKeycode(x, keySymbol);
    // Each key is pressed and then released, sent with propagation and the matching event mask;
    // XFlush puts both on the wire before returning.
    for (const int type : {KeyPress, KeyRelease}) {
        event.type = type;
        XSendEvent(x, focus, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
    }
    XFlush(x);
    return true;
}

bool Type(const QString& text)
{
    Display* x = display();
    if (!x)
        return false;
    for (const QChar c : text) {
        const KeySym symbol = c.unicode();
        const KeyCode code = XKeysymToKeycode(x, symbol);
        // A character without a key, or beyond '~', ends typing with false; the characters before
        // it were already sent.
        if (code == 0 || c.unicode() > 0x7e)
            return false;
        // The symbol the key gives without Shift tells whether Shift is needed.
        const bool shifted = XkbKeycodeToKeysym(x, code, 0, 0) != symbol;
        // 'A' (0x41) is on the key whose unshifted symbol is 'a' (0x61); they differ, so 'a' is
        // pressed with Shift, while 'a' itself matches and is pressed alone.
        if (!Press(shifted ? XkbKeycodeToKeysym(x, code, 0, 0) : symbol, shifted ? ShiftMask : 0))
            return false;
    }
    return true;
}

QWidget* InputFocusWindow()
{
    Display* x = display();
    if (!x)
        return nullptr;
    const Window focus = inputFocus(x);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Only a top-level's own window matches; X focus on any other window gives null.
        if (top->isVisible() && top->internalWinId() == focus)
            return top;
    }
    return nullptr;
}

std::string WhereTheKeysAre()
{
    const auto name = [](const QObject* object) { return object ? object->metaObject()->className() : "none"; };
    return std::string("active window ") + name(QApplication::activeWindow()) + ", focus in " +
           name(QApplication::focusWidget()) + ", X input focus in " + name(InputFocusWindow());
}

std::string WhyNoModalWindowShows()
{
    QWidget* modal = QApplication::activeModalWidget();
    Display* x = display();
    std::string state = "no modal window";
    XWindowAttributes attributes{};
    if (modal && x && XGetWindowAttributes(x, modal->internalWinId(), &attributes)) {
        state = std::string(modal->metaObject()->className()) +
                (attributes.map_state == IsViewable ? " viewable" : attributes.map_state == IsUnviewable ? " unviewable" : " unmapped");
    }
    return state + (WindowManagerRuns() ? ", the window manager runs" : ", the window manager has ended");
}

} // namespace DesktopKeyboard

namespace {

class FocusInEater : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (armed_ == 0 || type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The mask clears the bit that marks events sent by SendEvent, so those are eaten too.
        if ((event->response_type & 0x7f) != XCB_FOCUS_IN)
            return false;
        auto* focusIn = reinterpret_cast<xcb_focus_in_event_t*>(event);
        if (focusIn->event != armed_)
            return false;
        ++lost;
        // Returning true keeps Qt from handling the event, so the window never learns it got
        // focus.
        return true;
    }
    void arm(WId window) { armed_ = window; }
    int lost = 0;

private:
    WId armed_ = 0;
};

FocusInEater& eater()
{
    static FocusInEater filter;
    // The comma expression installs the filter once, on the first call, through a static's
    // initialisation.
    static const bool installed = (qApp->installNativeEventFilter(&filter), true);
    (void)installed;
    return filter;
}

} // namespace

void LoseFocusIns(QWidget& window)
{
    eater().arm(window.winId());
}

void FocusInsArriveAgain()
{
    eater().arm(0);
}

int LostFocusIns()
{
    return eater().lost;
}
