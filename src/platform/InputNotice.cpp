#include "InputNotice.h"

#include "InputNoticeAccessible.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>

#include <algorithm>

namespace {

// Below the field, or above it where the screen ends first; moved left as far as the screen's
// right edge asks, and wrapped when even the whole width is too narrow for it.
void placeAtField(QLabel& notice, const QWidget& field)
{
    // Its own size, not adjustSize's, which holds a window to two thirds of the screen.
    notice.setWordWrap(false);
    notice.resize(notice.sizeHint());
    const QScreen* screen = field.screen() ? field.screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QPoint below = field.mapToGlobal(QPoint(0, field.height()));
    if (!area.isValid()) {
        notice.move(below);
        return;
    }
    if (notice.width() > area.width()) {
        notice.setWordWrap(true);
        notice.resize(area.width(), notice.heightForWidth(area.width()));
    }
    const int above = field.mapToGlobal(QPoint(0, 0)).y() - notice.height();
    const int y = below.y() + notice.height() <= area.bottom() + 1 ? below.y() : std::max(above, area.top());
    const int x = std::clamp(below.x(), area.left(), std::max(area.left(), area.right() + 1 - notice.width()));
    notice.move(x, y);
}

} // namespace

InputNotice::InputNotice(QWidget& field)
    : QLabel(&field, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), field_(field)
{
    setObjectName(QStringLiteral("InputNotice"));
    setTextFormat(Qt::PlainText); // a notice may repeat what the user typed or pasted
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    setWordWrap(false);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kShownMilliseconds);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    field.installEventFilter(this);
    InstallInputNoticeAccessibility();
}

void InputNotice::Show(QWidget& field, const QString& text)
{
    InputNotice* notice = Of(field);
    if (!notice)
        notice = new InputNotice(field);
    notice->showAtField(text);
}

InputNotice* InputNotice::Of(const QWidget& field)
{
    return field.findChild<InputNotice*>(QString(), Qt::FindDirectChildrenOnly);
}

void InputNotice::showAtField(const QString& text)
{
    setText(text);
    placeAtField(*this, field_);
    show();
    hideTimer_.start();
    describeField(text);
    AnnounceInputNotice(*this);
}

void InputNotice::describeField(const QString& text)
{
    if (!describingField_)
        fieldDescription_ = field_.accessibleDescription();
    describingField_ = true;
    field_.setAccessibleDescription(text);
}

void InputNotice::undescribeField()
{
    if (!describingField_)
        return;
    describingField_ = false;
    field_.setAccessibleDescription(fieldDescription_);
}

void InputNotice::hideEvent(QHideEvent* event)
{
    undescribeField();
    QLabel::hideEvent(event);
}

bool InputNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &field_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
        hide();
    return QLabel::eventFilter(watched, event);
}
