#include "PlainText.h"

#include "OutsideWord.h"
#include "ScreenFit.h"

#include <QFontMetrics>
#include <QRect>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// The room of a tip: as wide as a message box's text, and no taller than the screen's upper part.
constexpr int kTipWidthShare = 40;
constexpr int kTipHeightShare = 60;
constexpr char16_t kEllipsis = 0x2026;

// One line of text broken to the width, at a blank where there is one, else anywhere. The blank
// at a break stays at the end of its line (the tip shows every character of the text), so the
// lines are broken a blank narrower.
void appendWrapped(QStringList& lines, const QString& paragraph, const QFont& font, int width)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    bool any = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width - QFontMetrics(font).horizontalAdvance(u' '), 1));
        lines.append(paragraph.mid(line.textStart(), line.textLength()));
        any = true;
    }
    layout.endLayout();
    if (!any)
        lines.append(QString());
}

QStringList wrapped(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n'))
        appendWrapped(lines, paragraph, font, width);
    return lines;
}

// The text's first or last count characters, never half a character.
QString head(const QString& text, qsizetype count)
{
    if (count < text.size() && count > 0 && text[count - 1].isHighSurrogate())
        --count;
    return text.left(count);
}

QString tail(const QString& text, qsizetype count)
{
    const qsizetype start = text.size() - count;
    if (start > 0 && start < text.size() && text[start].isLowSurrogate())
        --count;
    return text.right(count);
}

} // namespace

QStringList ToolTipLines(const QString& text, const QFont& font, const QSize& room)
{
    const QString shown = WithDirectionControlsShown(text);
    const int width = std::max(room.width(), 1);
    const int rows = std::max(3, room.height() / std::max(1, QFontMetrics(font).lineSpacing()));
    // A character takes at least a pixel: this many fill the rows, whatever characters they are.
    const qsizetype enough = static_cast<qsizetype>(rows) * (width + 1);
    if (shown.size() <= 2 * enough) {
        const QStringList lines = wrapped(shown, font, width);
        if (lines.size() <= rows)
            return lines;
    }
    const int kept = (rows - 1) / 2;
    const QStringList first = wrapped(head(shown, enough), font, width).mid(0, kept);
    const QStringList last = wrapped(tail(shown, enough), font, width);
    return first + QStringList{QString(QChar(kEllipsis))} + last.mid(last.size() - kept);
}

QString PlainToolTipText(const QStringList& lines)
{
    // QToolTip guesses the format from the text: escaped and wrapped in a paragraph, it is always
    // rich text whose only content is the characters themselves. Blanks stay as they are, so the
    // tip breaks its lines nowhere but where they were broken.
    const QString text = lines.join(u'\n');
    return text.isEmpty() ? text : Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

void ShowPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& area)
{
    if (text.isEmpty() || !widget) {
        QToolTip::hideText();
        return;
    }
    const QSize room(ScreenShareWidth(*widget, kTipWidthShare), ScreenShareHeight(*widget, kTipHeightShare));
    QToolTip::showText(globalPos, PlainToolTipText(ToolTipLines(text, QToolTip::font(), room)), widget, area);
}
