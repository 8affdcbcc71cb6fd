#include "ElidingLabel.h"

#include "ScreenFit.h"

#include <QPainter>
#include <QStringList>
#include <QStyle>

#include <algorithm>

ElidingLabel::ElidingLabel(QWidget* parent) : ElidingLabel(QString(), parent)
{}

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QSize ElidingLabel::bounded(QSize size) const
{
    if (!pixmap().isNull() || wordWrap())
        return size;
    size.setWidth(std::min(size.width(), ScreenShareWidth(*this, kMostOfTheScreen)));
    return size;
}

QSize ElidingLabel::sizeHint() const
{
    return bounded(QLabel::sizeHint());
}

QSize ElidingLabel::minimumSizeHint() const
{
    return bounded(QLabel::minimumSizeHint());
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetrics metrics = fontMetrics();
    QStringList lines = text().split(u'\n');
    bool cut = false;
    for (QString& line : lines) {
        // A character takes at least a pixel: no need to measure a line of megabytes whole.
        if (line.size() > room.width())
            line.truncate(std::max(room.width(), 0) + 1);
        if (metrics.horizontalAdvance(line) <= room.width())
            continue;
        line = metrics.elidedText(line, Qt::ElideRight, room.width());
        cut = true;
    }
    if (!cut || textFormat() != Qt::PlainText || wordWrap() || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), lines.join(u'\n'), foregroundRole());
}
