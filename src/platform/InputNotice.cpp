#include "InputNotice.h"

#include <QEvent>
#include <QToolTip>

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
    adjustSize();
    move(field_.mapToGlobal(QPoint(0, field_.height())));
    show();
    hideTimer_.start();
}

bool InputNotice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &field_ && (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide))
        hide();
    return QLabel::eventFilter(watched, event);
}
