#include "ElidingStatusBar.h"

#include "ElidingLabel.h"

#include <QEvent>
#include <QPainter>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

// The room QStatusBar keeps round its message: from the bar's edges, and before the first pane.
constexpr int kLeadingRoom = 6;
constexpr int kTrailingRoom = 12;
constexpr int kPaneGap = 2;

} // namespace

ElidingStatusBar::ElidingStatusBar(QWidget* parent) : QStatusBar(parent), messagePane_(new ElidingLabel(this))
{
    messagePane_->setObjectName(QStringLiteral("statusMessage"));
    messagePane_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    messagePane_->hide();
    connect(this, &QStatusBar::messageChanged, this, &ElidingStatusBar::showInPane);
}

void ElidingStatusBar::showInPane(const QString& message)
{
    // One line, as the bar drew it: a line end of a file name reads as a blank.
    messagePane_->setText(QString(message).replace(u'\n', u' '));
    messagePane_->setVisible(!message.isEmpty());
    placePane();
}

QList<QWidget*> ElidingStatusBar::shownWidgets() const
{
    QList<QWidget*> shown;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != messagePane_ && !child->isWindow() && child->isVisible())
            shown.append(child);
    }
    return shown;
}

// While a message shows the bar hides its notes: what stays shown are the lasting panes and the
// size grip, at the trailing end.
QRect ElidingStatusBar::messageRoom() const
{
    QRect room(kLeadingRoom, 0, width() - kLeadingRoom - kTrailingRoom, height());
    for (const QWidget* shown : shownWidgets()) {
        if (isRightToLeft())
            room.setLeft(std::max(room.left(), shown->geometry().right() + kPaneGap + 1));
        else
            room.setRight(std::min(room.right(), shown->x() - kPaneGap - 1));
    }
    return room;
}

void ElidingStatusBar::placePane()
{
    if (messagePane_->isVisible())
        messagePane_->setGeometry(messageRoom());
}

// The panes move when the bar is laid out again or resized.
bool ElidingStatusBar::event(QEvent* event)
{
    const bool done = QStatusBar::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        placePane();
    return done;
}

// The bar's panel and its panes' frames as QStatusBar draws them, but not the message: the pane
// draws that, cut to its room.
void ElidingStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOption panel;
    panel.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &panel, &painter, this);
    for (QWidget* shown : shownWidgets()) {
        if (qobject_cast<QSizeGrip*>(shown))
            continue;
        QStyleOption frame;
        frame.rect = shown->geometry().adjusted(-kPaneGap, -1, kPaneGap, 1);
        frame.palette = palette();
        frame.state = QStyle::State_None;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, shown);
    }
}
