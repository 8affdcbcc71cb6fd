/*
 * Keeps a button-face background and an owner-set text colour, writing both into the label's
 * palette whenever the text colour changes.
 */
#include "CColorStatic.h"

CColorStatic::CColorStatic(QWidget* parent) : ElidingLabel(parent), backgroundColor_(palette().color(QPalette::Button))
{
    // Without this the Window colour set in applyColors is never painted.
    setAutoFillBackground(true);
    applyColors();
}

void CColorStatic::ChangeTextColor(const QColor& color)
{
    textColor_ = color;
    applyColors();
    repaint();
}

void CColorStatic::applyColors()
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, backgroundColor_);
    colors.setColor(QPalette::WindowText, textColor_);
    setPalette(colors);
}
