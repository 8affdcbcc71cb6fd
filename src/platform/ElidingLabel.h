#pragma once
// A static text shown as typed (plain text, never markup), that asks for at most three quarters
// of the screen's width: a line longer than the room it is given ends in "…" instead of widening the
// window. text() keeps the whole text.

#include <QLabel>

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    explicit ElidingLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize bounded(QSize size) const;
};
