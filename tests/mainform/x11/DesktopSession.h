#pragma once
// What the desktop tests share: why they are skipped (empty when the X server, the window manager
// and the accessibility bus run), and the keyboard as the X server delivers it.

#include <QApplication>
#include <QGuiApplication>
#include <QString>
#include <QWidget>

#include <string>

// The key symbols (XK_Tab ...): names only, none of Xlib's macros.
#include <X11/keysym.h>

QString& DesktopSkipReason();
// Ends the desktop's window manager and starts another, as on a desktop just started; false when
// the new one did not take the screen.
bool RestartWindowManager();
// Whether the desktop's window manager still runs, for a failure message.
bool WindowManagerRuns();

namespace DesktopKeyboard {

// A key pressed and released on the keyboard: sent to the window holding the X input focus, as
// the server sends it, whatever the program thinks is active. False when no window holds it.
bool Press(unsigned long keySymbol, unsigned modifiers = 0);
// Text typed key by key (ASCII: Shift for capitals and the shifted signs).
bool Type(const QString& text);
// The program's top-level window that holds the X input focus; null when another does.
QWidget* InputFocusWindow();
// Where the keys are, for a failure message: the active window, the focused control and the
// window the X server sends them to.
std::string WhereTheKeysAre();
// What the X server says of the modal window's map state, and whether the window manager runs:
// why a window never came up, for a failure message.
std::string WhyNoModalWindowShows();

} // namespace DesktopKeyboard

// Loses the X focus-in events of a window from now on, as the program lost the one that came
// while a closing chooser still held the window blocked (a screen reader's bridge ran the event
// loop in the middle of the close): the window holds the X input focus, and nothing tells the
// program. Until FocusInsArriveAgain.
void LoseFocusIns(QWidget& window);
void FocusInsArriveAgain();
// Focus-in events lost so far.
int LostFocusIns();
