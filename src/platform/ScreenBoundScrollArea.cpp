#include "ScreenBoundScrollArea.h"

#include "ScreenFit.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

// At a fractional scale (1.5 at 144 dpi) the window's size in screen pixels is rounded, and the
// window may come out a pixel short of what it asked: a pixel more spares the controls a
// scroll bar they do not need.
int roundingSlack(const QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    return ratio == std::floor(ratio) ? 0 : 1;
}

} // namespace

ScreenBoundScrollArea::ScreenBoundScrollArea(QWidget& window) : QScrollArea(&window), content_(new QWidget)
{
    setObjectName(QStringLiteral("screenBoundScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The controls inside take the focus, never the area round them.
    setFocusPolicy(Qt::NoFocus);
    setWidget(content_);
    auto* fill = new QVBoxLayout(&window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(this);
}

QSize ScreenBoundScrollArea::sizeHint() const
{
    const int frame = 2 * frameWidth() + roundingSlack(*this);
    return content_->sizeHint() + QSize(frame, frame);
}

// The controls' least size while the screen has room for it; else the room, with the scroll bar
// that the other direction then needs.
QSize ScreenBoundScrollArea::minimumSizeHint() const
{
    const int frame = 2 * frameWidth() + roundingSlack(*this);
    const QSize least = content_->minimumSizeHint().expandedTo(QSize(0, 0)) + QSize(frame, frame);
    const QSize room = WindowRoom(*window());
    if (least.width() <= room.width() && least.height() <= room.height())
        return least;
    const int across = least.height() > room.height() ? verticalScrollBar()->sizeHint().width() : 0;
    const int down = least.width() > room.width() ? horizontalScrollBar()->sizeHint().height() : 0;
    return QSize(least.width() + across, least.height() + down).boundedTo(room);
}

// Controls shown, hidden or changed inside ask the window for other sizes.
bool ScreenBoundScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
