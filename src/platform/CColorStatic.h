#pragma once
// A static text whose text colour the owner sets, on the button-face background; shown as typed
// and cut to fit like every static text.

#include "ElidingLabel.h"

#include <QColor>

class CColorStatic : public ElidingLabel {
    Q_OBJECT
public:
    explicit CColorStatic(QWidget* parent = nullptr);

    // Stores the colour and repaints at once.
    void ChangeTextColor(const QColor& color);
    QColor TextColor() const { return textColor_; }
    QColor BackgroundColor() const { return backgroundColor_; }

private:
    void applyColors();

    QColor backgroundColor_;
    QColor textColor_{Qt::black};
};
