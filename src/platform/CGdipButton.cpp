/*
 * Paints the normal image, or the toggled one once toggle mode has flipped it, in a look chosen
 * from the button's state: pressed draws it one pixel right and down on a transparent canvas, hot
 * brightens each colour channel, plain draws it as stored. Enter and leave events track hover, the
 * pressed signal flips the toggle, and focus changes repaint so the dotted frame comes and goes.
 */
#include "CGdipButton.h"

#include "PackImage.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

constexpr double kHotScale = 1.05;
constexpr double kHotOffset = 0.05;
constexpr int kPressedShift = 1;
constexpr int kFocusInset = 1;

// Scales, adds 12.75 and rounds: 100 gives 105 + 12.75 = 117.75, rounded to 118; 0 gives 13; 255
// would reach 280, so the clamp holds it at 255.
int hotChannel(int value)
{
    const double scaled = value * kHotScale + kHotOffset * 255.0;
    return std::clamp(static_cast<int>(scaled + 0.5), 0, 255);
}

} // namespace

CGdipButton::CGdipButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Flips on press, not on release, so the other image already shows while the button is held
    // down.
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (toggleMode_)
            showingToggled_ = !showingToggled_;
    });
}

bool CGdipButton::LoadNormalImage(unsigned imageId)
{
    SetNormalImage(LoadPackImage(imageId));
    return !normal_.isNull();
}

bool CGdipButton::LoadToggledImage(unsigned imageId)
{
    SetToggledImage(LoadPackImage(imageId));
    return !toggled_.isNull();
}

void CGdipButton::SetNormalImage(const QImage& image)
{
    normal_ = image.convertToFormat(QImage::Format_ARGB32);
    // The size hint comes from the normal image alone, so only this setter updates the geometry.
    updateGeometry();
    update();
}

void CGdipButton::SetToggledImage(const QImage& image)
{
    hasToggledImage_ = true;
    toggled_ = image.convertToFormat(QImage::Format_ARGB32);
    update();
}

void CGdipButton::SetToggleMode(bool enable)
{
    // Ignored until a toggled image has been set; turning the mode off goes back to the normal
    // image.
    if (!hasToggledImage_)
        return;
    toggleMode_ = enable;
    if (!enable)
        showingToggled_ = false;
    update();
}

const QImage& CGdipButton::currentImage() const
{
    return showingToggled_ ? toggled_ : normal_;
}

CGdipButton::Look CGdipButton::CurrentLook() const
{
    // Pressed wins over hot: a button held down under the pointer shows the shifted image.
    if (isDown())
        return Look::Pressed;
    return hovering_ ? Look::Hot : Look::Plain;
}

QImage CGdipButton::LookImage(Look look) const
{
    const QImage& image = currentImage();
    if (image.isNull())
        return {};
    switch (look) {
    case Look::Hot:
        return MakeHotImage(image);
    case Look::Pressed: {
        // The canvas keeps the image's size, so its last column and row fall off while the first
        // row and column stay transparent.
        QImage pressed(image.size(), QImage::Format_ARGB32);
        pressed.setDevicePixelRatio(image.devicePixelRatio());
        pressed.fill(Qt::transparent);
        QPainter painter(&pressed);
        painter.drawImage(kPressedShift, kPressedShift, image);
        return pressed;
    }
    case Look::Plain:
        break;
    }
    return image;
}

QImage CGdipButton::MakeHotImage(const QImage& image)
{
    QImage hot = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < hot.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(hot.scanLine(y));
        for (int x = 0; x < hot.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(hotChannel(qRed(p)), hotChannel(qGreen(p)), hotChannel(qBlue(p)), qAlpha(p));
        }
    }
    return hot;
}

QSize CGdipButton::sizeHint() const
{
    // Logical size: a 48 x 48 image at ratio 2 asks for 24 x 24.
    return normal_.isNull() ? QSize(24, 24) : normal_.deviceIndependentSize().toSize();
}

void CGdipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, LookImage(CurrentLook()));
    if (hasFocus())
        drawFocusFrame(painter);
}

// Space and Enter press the button with the focus: the user must see which one that is.
void CGdipButton::drawFocusFrame(QPainter& painter) const
{
    QPen pen(palette().color(QPalette::Highlight));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(kFocusInset);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Shrunk by the pen's width so the right and bottom lines fall on the widget's last pixels,
    // not past them.
    painter.drawRect(rect().adjusted(0, 0, -kFocusInset, -kFocusInset));
}

void CGdipButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void CGdipButton::focusOutEvent(QFocusEvent* event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

void CGdipButton::enterEvent(QEnterEvent* event)
{
    hovering_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CGdipButton::leaveEvent(QEvent* event)
{
    hovering_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
