#pragma once
// A status bar whose message (a command's prompt or what the program tells the user) reads as the
// bar's notes do: cut with "…" to the room left of the lasting panes and whole in its tool tip,
// line ends read as blanks. The message keeps its place, its time and currentMessage() as a
// QStatusBar's; only its drawing is the pane's.

#include <QStatusBar>

class ElidingLabel;

class ElidingStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit ElidingStatusBar(QWidget* parent = nullptr);

    // Shows the message while there is one.
    ElidingLabel* MessagePane() const { return messagePane_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showInPane(const QString& message);
    void placePane();
    // The widgets the bar shows, each in its frame, the size grip among them.
    QList<QWidget*> shownWidgets() const;
    QRect messageRoom() const;

    ElidingLabel* messagePane_;
};
