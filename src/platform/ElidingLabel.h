#pragma once
// A static text shown as typed (plain text, never markup), that asks for at most three quarters
// of the screen's width: a line longer than the room it is given ends in "…" instead of widening the
// window, and the whole text shows in the label's tool tip. text() keeps the whole text.

#include <QLabel>

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    explicit ElidingLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The text as the label shows it at its width.
    QString ShownText() const;
    bool IsCut() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize bounded(QSize size) const;
    QRect textRoom() const;
    // The lines cut to the room; cut tells whether any line was.
    QStringList fittedLines(bool& cut) const;
    bool cutsPlainText() const;
};
