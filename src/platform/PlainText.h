#pragma once
// Words from outside the program (a controller, a project or settings file, the user) reach the
// screen as typed: no widget may read them as markup, which would lay out images from any path
// (a FIFO blocks in open(), /dev/zero eats memory) and let a name restyle the program's texts.
// Labels and message boxes are set to plain text where they are made; a tool tip has no such
// setting, so its text goes through here.

#include <QString>

class QPoint;
class QRect;
class QWidget;

// A tool tip that QToolTip shows as the text itself, whatever markup it looks like.
QString PlainToolTipText(const QString& text);
// Shows text as a tool tip at globalPos over the area of widget; an empty text hides the tip.
void ShowPlainToolTip(const QPoint& globalPos, const QString& text, QWidget* widget, const QRect& area);
