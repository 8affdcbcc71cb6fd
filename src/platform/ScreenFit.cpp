/*
 * Measures the available area of a widget's screen, or of the primary screen when the widget has
 * none, and derives from it width and height shares, the room left for a window's client area, and
 * window placement. WindowFrameMargins takes the frame the window reports and raises each side to
 * at least a thin border and a title bar, so that room and placement allow for a frame the window
 * manager has not reported yet. FitWindowToScreen first lowers the layout's minimum when that
 * minimum cannot fit, then shrinks the window, then moves its frame inside the area.
 */
#include "ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// A window manager's title bar and borders, in the screen's logical pixels.
constexpr int kLeastTitleBar = 32;
constexpr int kLeastBorder = 4;

// With no screen at all the result is an empty QRect; callers test isValid and then fall back to
// QWIDGETSIZE_MAX or do nothing.
QRect availableArea(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame as the window reports it; empty while the window manager has not said.
QMargins reportedFrame(const QWidget& window)
{
    // Each side is the gap between a client edge and the matching frame edge; for example, a frame
    // left of 100 and a client left of 104 give a left margin of 4.
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

int clamped(int start, int length, int areaStart, int areaLength)
{
    // Keeps the span inside the area and moves it as little as possible. With an area of 0..1000,
    // a length of 300 and a start of 800, the result is 700. A span longer than the area starts at
    // areaStart.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

} // namespace

int ScreenShareWidth(const QWidget& widget, int percent)
{
    const QRect area = availableArea(widget);
    // Integer division rounds down: a width of 1366 at 50 percent gives 683.
    return area.isValid() ? area.width() * percent / 100 : QWIDGETSIZE_MAX;
}

int ScreenShareHeight(const QWidget& widget, int percent)
{
    const QRect area = availableArea(widget);
    return area.isValid() ? area.height() * percent / 100 : QWIDGETSIZE_MAX;
}

QMargins WindowFrameMargins(const QWidget& window)
{
    const QMargins reported = reportedFrame(window);
    return {std::max(reported.left(), kLeastBorder), std::max(reported.top(), kLeastTitleBar),
            std::max(reported.right(), kLeastBorder), std::max(reported.bottom(), kLeastBorder)};
}

QSize WindowRoom(const QWidget& window)
{
    const QRect area = availableArea(window);
    if (!area.isValid())
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    // expandedTo keeps the room from going negative when the assumed frame is larger than the
    // area.
    return area.marginsRemoved(WindowFrameMargins(window)).size().expandedTo(QSize(0, 0));
}

QSize ControlsAskedSize(const QWidget& window)
{
    QSize asked = window.sizeHint();
    if (const QLayout* layout = window.layout(); layout && layout->hasHeightForWidth())
        asked.setHeight(layout->totalHeightForWidth(asked.width()));
    return asked.expandedTo(window.minimumSizeHint());
}

void FitWindowToScreen(QWidget& window)
{
    const QRect area = availableArea(window);
    if (!area.isValid())
        return;
    const QSize room = WindowRoom(window);
    if (QLayout* layout = window.layout()) {
        const QSize least = layout->totalMinimumSize();
        if (least.width() > room.width() || least.height() > room.height()) {
            // Under the default constraint the layout would keep setting its own minimum on the
            // window, so the lowered minimum set next would not hold.
            layout->setSizeConstraint(QLayout::SetNoConstraint);
            window.setMinimumSize(least.boundedTo(room));
        }
    }
    window.resize(window.size().boundedTo(room));
    const QMargins frame = WindowFrameMargins(window);
    QRect whole = window.geometry().marginsAdded(frame);
    whole.moveTo(clamped(whole.left(), whole.width(), area.left(), area.width()),
                 clamped(whole.top(), whole.height(), area.top(), area.height()));
    // A window moves by its frame's corner. While the window manager has not said how large the
    // frame is, the whole assumed frame is placed and the manager fits its own into it.
    const QMargins reported = reportedFrame(window);
    const QPoint client = whole.marginsRemoved(frame).topLeft();
    const QPoint corner = reported.isNull() ? whole.topLeft() : client - QPoint(reported.left(), reported.top());
    if (corner != window.frameGeometry().topLeft())
        window.move(corner);
}
