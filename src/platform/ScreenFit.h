#pragma once
// Windows and controls that stay within the screen whatever text they are given: a name of any
// length from a controller or a file never pushes a dialog's buttons off the screen.

#include <QMargins>
#include <QSize>

class QWidget;

// The widest a control showing one line of outside text may ask to be: a share (in percent) of
// the available width of the screen the widget is on.
inline constexpr int kHalfScreen = 50;
inline constexpr int kMostOfTheScreen = 75; // a text line: the program's own sentences fit whole
int ScreenShareWidth(const QWidget& widget, int percent = kHalfScreen);
// The same share of the available height.
int ScreenShareHeight(const QWidget& widget, int percent);

// The frame the window manager puts round a top-level window: what the window reports, but at
// least a title bar and thin borders, since the frame is not known before the window is first
// mapped (and a platform without one still shows the window on a screen that has one).
QMargins WindowFrameMargins(const QWidget& window);
// The room the window's client area has on its screen: the available area less that frame.
QSize WindowRoom(const QWidget& window);

// The size a window's controls ask: its size hint, as high as its layout needs at that width.
// Unlike QWidget::adjustSize it adds no least window of 200 x 100 to a layout that may grow, so a
// small dialog gets no empty band under its buttons, and it holds no window to part of the screen.
QSize ControlsAskedSize(const QWidget& window);

// Shrinks and moves a top-level window, its frame included, into the available area of its
// screen. When its layout asks for more than that, the layout gives way: the window fits and its
// controls share the room.
void FitWindowToScreen(QWidget& window);
