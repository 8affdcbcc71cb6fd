#pragma once

#include "SanitizerSlowdown.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <source_location>

// Runs action once, on the UI thread, as soon as ready holds (looked at every few milliseconds).
// A wait that outlasts its deadline fails the test, naming its label (where it was made, unless
// given), and closes the modal windows, so that a run waiting for what never comes ends instead
// of hanging to the suite's time-out.
class WhenReady : public QObject {
public:
    // Long enough for a busy machine, short enough that a user would have given up.
    static constexpr std::chrono::milliseconds kDeadline{SanitizerSlowdown::Scaled(60000)};

    WhenReady(std::function<bool()> ready, std::function<void()> action,
              std::source_location where = std::source_location::current());
    WhenReady(QString label, std::function<bool()> ready, std::function<void()> action,
              std::chrono::milliseconds deadline = kDeadline);

private:
    void Look();
    void GiveUp();

    QString label_;
    std::function<bool()> ready_;
    std::function<void()> action_;
    QTimer timer_;
    QTimer deadline_;
};
