#pragma once
// The window a modal box or chooser belongs to, and the activation it gets back when the box
// closes. A window system does not always give it back by itself (with a screen reader's bridge
// running, X11 left the main window holding the input focus but not active after a chooser
// closed: Tab, the arrows and F6 did nothing).

class QWidget;

// The window the user works in: the innermost modal dialog, else the active window, else the
// program's visible main window; null when none is shown.
QWidget* UserWindow();
// Makes the window active again when it is shown and another window (or none) is active, asking
// the window system again until it has; when the window system holds the input focus on it but
// never says so, the program takes the activation.
void GiveActivationBack(QWidget* window);
