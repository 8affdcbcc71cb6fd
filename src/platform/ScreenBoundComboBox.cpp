/*
 * Both size hints keep Qt's height and have their width capped at ScreenShareWidth's default share
 * of the box's screen.
 */
#include "ScreenBoundComboBox.h"

#include "ScreenFit.h"

#include <algorithm>

namespace {

// A narrower hint passes through unchanged.
QSize bounded(QSize size, const QWidget& widget)
{
    size.setWidth(std::min(size.width(), ScreenShareWidth(widget)));
    return size;
}

} // namespace

ScreenBoundComboBox::ScreenBoundComboBox(QWidget* parent) : QComboBox(parent)
{}

QSize ScreenBoundComboBox::sizeHint() const
{
    return bounded(QComboBox::sizeHint(), *this);
}

QSize ScreenBoundComboBox::minimumSizeHint() const
{
    return bounded(QComboBox::minimumSizeHint(), *this);
}
