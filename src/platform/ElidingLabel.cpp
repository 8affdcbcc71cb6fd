#include "ElidingLabel.h"

#include "PlainText.h"
#include "ScreenFit.h"

#include <QHelpEvent>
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

QRect ElidingLabel::textRoom() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

// Only a plain one-line-per-line text is cut here; a wrapped text or a picture is the label's.
bool ElidingLabel::cutsPlainText() const
{
    return textFormat() == Qt::PlainText && !wordWrap() && pixmap().isNull();
}

QStringList ElidingLabel::fittedLines(bool& cut) const
{
    const int width = textRoom().width();
    const QFontMetrics metrics = fontMetrics();
    QStringList lines = text().split(u'\n');
    cut = false;
    for (QString& line : lines) {
        // A character takes at least a pixel: no need to measure a line of megabytes whole.
        if (line.size() > width)
            line.truncate(std::max(width, 0) + 1);
        if (metrics.horizontalAdvance(line) <= width)
            continue;
        line = metrics.elidedText(line, Qt::ElideRight, width);
        cut = true;
    }
    return lines;
}

bool ElidingLabel::IsCut() const
{
    bool cut = false;
    if (cutsPlainText())
        fittedLines(cut);
    return cut;
}

QString ElidingLabel::ShownText() const
{
    bool cut = false;
    const QStringList lines = cutsPlainText() ? fittedLines(cut) : QStringList();
    return cut ? lines.join(u'\n') : text();
}

// A label without a tip of its own shows its whole text in one while it is cut.
bool ElidingLabel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty() || !IsCut())
        return QLabel::event(event);
    ShowPlainToolTip(static_cast<QHelpEvent*>(event)->globalPos(), text(), this, rect());
    return true;
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    bool cut = false;
    const QStringList lines = cutsPlainText() ? fittedLines(cut) : QStringList();
    if (!cut) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawItemText(&painter, textRoom(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), lines.join(u'\n'), foregroundRole());
}
