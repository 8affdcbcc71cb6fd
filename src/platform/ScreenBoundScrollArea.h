#pragma once
// The area a dialog window's controls sit in: it asks for what they ask while the screen has room
// for it, else for the screen's room, and then scrolls. So a dialog on a small or scaled screen
// keeps its title bar and its buttons on the screen and every control in reach.

#include <QScrollArea>

class ScreenBoundScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // Fills the window (which must have no layout yet); the controls go into content().
    explicit ScreenBoundScrollArea(QWidget& window);

    QWidget& content() const { return *content_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* content_;
};
