#pragma once
// The receiving end of AtSpiListener: lives in a thread of its own, takes each event signal the
// accessibility bus brings, asks its source for its role and name (a blocking call the program's
// own thread answers meanwhile) and keeps the event. Read from any thread.

#include "AtSpiEvent.h"

#include <QDBusConnection>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QVariant>

#include <atomic>

class QDBusMessage;

class AtSpiEventRecorder : public QObject {
    Q_OBJECT
public:
    // How long a source may take to say what it is (it may be gone, or its thread busy).
    static constexpr int kAskTimeoutMs = 5000;

    explicit AtSpiEventRecorder(const QDBusConnection& bus) : bus_(bus) {}

    QList<AtSpiEvent> Events() const;
    void Clear();
    // Sources are no longer asked: the listener is going.
    void Stop() { stopping_ = true; }

public slots:
    void Record(const QDBusMessage& signal);

private:
    QVariant ask(const QDBusMessage& signal, const QString& method) const;
    QString property(const QDBusMessage& signal, const QString& name) const;

    QDBusConnection bus_;
    mutable QMutex lock_;
    QList<AtSpiEvent> events_;
    std::atomic<bool> stopping_ = false;
};
