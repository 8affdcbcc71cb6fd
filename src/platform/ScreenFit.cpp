#include "ScreenFit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QRect availableArea(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

int ScreenShareWidth(const QWidget& widget, int percent)
{
    const QRect area = availableArea(widget);
    return area.isValid() ? area.width() * percent / 100 : QWIDGETSIZE_MAX;
}

int ScreenShareHeight(const QWidget& widget, int percent)
{
    const QRect area = availableArea(widget);
    return area.isValid() ? area.height() * percent / 100 : QWIDGETSIZE_MAX;
}

void FitWindowToScreen(QWidget& window)
{
    const QRect area = availableArea(window);
    if (!area.isValid())
        return;
    // The frame the window manager adds around the client area must fit too.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    const QSize room = area.size() - frame.expandedTo(QSize(0, 0));
    if (QLayout* layout = window.layout()) {
        const QSize least = layout->totalMinimumSize();
        if (least.width() > room.width() || least.height() > room.height()) {
            layout->setSizeConstraint(QLayout::SetNoConstraint);
            window.setMinimumSize(least.boundedTo(room));
        }
    }
    window.resize(window.size().boundedTo(room));
    QRect placed = window.frameGeometry();
    placed.moveLeft(std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width())));
    placed.moveTop(std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height())));
    if (placed.topLeft() != window.frameGeometry().topLeft())
        window.move(placed.topLeft());
}
