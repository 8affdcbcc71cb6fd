#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Runs action once, on the UI thread, as soon as ready holds (looked at every few milliseconds).
class WhenReady : public QObject {
public:
    WhenReady(std::function<bool()> ready, std::function<void()> action);

private:
    std::function<bool()> ready_;
    std::function<void()> action_;
    QTimer timer_;
};
