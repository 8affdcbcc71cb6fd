#pragma once
// A combo box that asks for at most half the screen's width, whatever its entries: an entry
// longer than that (a history entry read from a file) is cut in the box and shown in its list,
// instead of widening the window off the screen.

#include <QComboBox>

class ScreenBoundComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ScreenBoundComboBox(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};
