#pragma once
// A window made active, asked for again until the window system has done it. One request is not
// always enough: a window manager just started drops a request that comes while a closing dialog
// still holds the activation, or before it has taken the window in, and then gives the keys to
// nobody (on X11 the input focus stays on its own window until the user clicks).

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

class ActivationRequest : public QObject {
    Q_OBJECT
public:
    // Asks until the window is active, another modal window holds the keys or the window is
    // hidden; a later start for the same window asks afresh.
    static void Start(QWidget* window);

private:
    explicit ActivationRequest(QWidget* window);
    void ask();
    bool isActive() const;
    void retryLater();

    QPointer<QWidget> window_;
    QTimer retry_;
    int tries_ = 0;
};
