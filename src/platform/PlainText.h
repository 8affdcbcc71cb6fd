#pragma once
// Words from outside the program (a controller, a project or settings file, the user) reach the
// screen as typed: no widget may read them as markup, which would lay out images from any path
// (a FIFO blocks in open(), /dev/zero eats memory) and let a name restyle the program's texts.
// Labels and message boxes are set to plain text where they are made; a tool tip has no such
// setting, so its text goes through here.

#include <QString>
#include <QStringList>

class QFont;
class QPoint;
class QRect;
class QSize;
class QWidget;

// The lines a tool tip shows of the text in the room: broken to its width (anywhere in a word too
// long for a line) and, when more lines than the room holds, the first and the last of them with
// a line of "…" between, so the end of a name of any length is in the tip. Direction controls
// that would turn the rest of a line are shown as marks.
QStringList ToolTipLines(const QString& text, const QFont& font, const QSize& room);
// Lines that QToolTip shows as they are, whatever markup they look like.
QString PlainToolTipText(const QStringList& lines);
// Shows text as a tool tip at globalPos over the area of widget, fitted to the screen the widget
// is on; an empty text hides the tip.
void ShowPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& area);
