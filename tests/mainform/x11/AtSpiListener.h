#pragma once
// A screen reader's ear for the desktop tests: registers on the accessibility bus for the events a
// screen reader asks for (every object event, window events, focus), which turns them on in the
// program's accessibility bridge, and records each with its source's role and name as the bus
// gives them. Tests then assert what a screen reader is sent.
//
//   AtSpiListener listener;
//   ASSERT_EQ(listener.Start(), QString());
//   ... keys ...
//   EXPECT_TRUE(listener.WaitFor([](const AtSpiEvent& e) { return e.role == "alert"; }, kWindowWaitMs));

#include "AtSpiEvent.h"

#include <QList>
#include <QString>
#include <QThread>
#include <QVariant>

#include <functional>

class AtSpiEventRecorder;
class QWidget;

class AtSpiListener {
public:
    // The bus and the bridge have that long to start passing events on.
    static constexpr int kStartLimitMs = 20000;

    AtSpiListener() = default;
    AtSpiListener(const AtSpiListener&) = delete;
    AtSpiListener& operator=(const AtSpiListener&) = delete;
    ~AtSpiListener();

    // Listens from now on, once the program's bridge is heard sending; empty when it is, else why
    // not.
    QString Start();

    QList<AtSpiEvent> Events() const;
    void Clear();
    // Runs the program's event loop until an event recorded matches, or the time is up.
    bool WaitFor(const std::function<bool(const AtSpiEvent&)>& match, int timeoutMs) const;
    // Asks an event's source on the bus as a screen reader does (the program's thread answers
    // meanwhile); the answer's arguments, empty when there is none.
    QList<QVariant> Ask(const AtSpiEvent& source, const QString& interface, const QString& method,
                        const QList<QVariant>& arguments = {}) const;
    // The events recorded, one a line, for a failure message.
    std::string Describe() const;
    // Names a widget never shown and says so as a notification coming up does (a control not
    // shown sends no name change), once the event loop turns: the event, from a source of that
    // name, comes after every event sent before.
    static void SendProbe(QWidget& probe, const QString& name);

private:
    QString registerFor(const QString& eventType) const;
    bool bridgeHeard();

    QThread thread_;
    AtSpiEventRecorder* recorder_ = nullptr; // lives in thread_
    bool connected_ = false;
};
