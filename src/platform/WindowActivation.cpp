#include "WindowActivation.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#if defined(PELANDRIX_HAVE_XKB)
// Xlib after Qt: its macros (Status, Bool) break Qt's headers.
#include <X11/Xlib.h>
#endif

namespace {

// How long the window system has to tell the program its window is active again.
constexpr int kWindowSystemAnswerMs = 400;

// The window system's input focus is on the window (X11 alone tells).
bool holdsInputFocus(const QWidget& window)
{
#if defined(PELANDRIX_HAVE_XKB)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || !window.internalWinId())
        return false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == window.internalWinId();
#else
    (void)window;
    return false;
#endif
}

// The window holds the input focus and no window of the program is active: the word that it is
// active was lost (it came while the closing box still blocked the window, as with a screen
// reader's bridge running), and nothing will send it again. The program takes the activation.
void takeHeldActivation(QWidget* window)
{
    if (!window || !window->isVisible() || QApplication::activeWindow() || QApplication::activeModalWidget())
        return;
    if (holdsInputFocus(*window))
        QApplication::setActiveWindow(window);
}

} // namespace

QWidget* UserWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow*>(top) && top->isVisible())
            return top;
    }
    return nullptr;
}

void GiveActivationBack(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    if (!window->isActiveWindow())
        window->activateWindow();
    QTimer::singleShot(kWindowSystemAnswerMs, window, [window = QPointer<QWidget>(window)] { takeHeldActivation(window); });
}
