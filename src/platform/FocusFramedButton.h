#pragma once
// The push button of the dialog templates. The button with the focus draws a dotted frame inside
// its edge, however it got the focus: styles draw it only after a Tab or not at all, and some
// draw the focus as they draw the default button, so the user could not tell which button Enter
// presses.

#include <QPushButton>

class FocusFramedButton : public QPushButton {
    Q_OBJECT
public:
    explicit FocusFramedButton(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
