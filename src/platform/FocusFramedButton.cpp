#include "FocusFramedButton.h"

#include <QPainter>
#include <QPen>

namespace {

// Inside the bevel that styles draw along the edge, clear of the default button's outline.
constexpr int kFrameInset = 3;

} // namespace

FocusFramedButton::FocusFramedButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{}

void FocusFramedButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::ButtonText));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(kFrameInset, kFrameInset, -kFrameInset - 1, -kFrameInset - 1));
}
