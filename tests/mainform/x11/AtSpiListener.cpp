/*
 * Opens a named connection to the accessibility bus whose address the session bus gives. Every
 * Object, Window and Focus event signal on that connection is handed to an AtSpiEventRecorder that
 * lives in thread_, and the registry is asked to turn those events on. Start then waits until a
 * probe widget's name is heard back, which shows that the program's bridge is sending, and clears
 * the list. Ask and registerFor make their own calls on the same connection. The destructor stops
 * the recorder before ending its thread and dropping the connection.
 */
#include "AtSpiListener.h"

#include "AtSpiEventRecorder.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <future>

namespace {

// This is the name under which Start opens the connection, bus() finds it again and the destructor
// drops it.
constexpr const char* kConnectionName = "pelandrix-atspi-listener";
constexpr const char* kProbeName = "AT-SPI listener probe";
// The probe's name is changed again when no word of the last change came.
constexpr int kProbeRepeatMs = 500;

// What a screen reader registers for: all of them.
const char* const kEventTypes[] = {"object:", "window:", "focus:"};
// The signals of each event type come on these interfaces; connecting with no sender, path or
// member takes every one of them.
const char* const kEventInterfaces[] = {"org.a11y.atspi.Event.Object", "org.a11y.atspi.Event.Window",
                                        "org.a11y.atspi.Event.Focus"};

QString accessibilityBusAddress()
{
    const QDBusMessage question =
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusReply<QString> answer = QDBusConnection::sessionBus().call(question);
    // No reply or an error gives an empty address, which Start reports as no accessibility bus.
    return answer.isValid() ? answer.value() : QString();
}

QDBusConnection bus()
{
    return QDBusConnection(QLatin1String(kConnectionName));
}

} // namespace

AtSpiListener::~AtSpiListener()
{
    if (recorder_) {
        // Stop comes first, so a Record still running asks no more sources while the thread is
        // ending.
        recorder_->Stop();
        recorder_->deleteLater();
    }
    thread_.quit();
    // A source asked before Stop is answered by this thread.
    while (!thread_.wait(10))
        QCoreApplication::processEvents();
    if (connected_)
        QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
}

QString AtSpiListener::Start()
{
    const QString address = accessibilityBusAddress();
    if (address.isEmpty())
        return QStringLiteral("the session bus names no accessibility bus");
    const QDBusConnection connection = QDBusConnection::connectToBus(address, QLatin1String(kConnectionName));
    // This is set before the check, so the destructor drops the named connection even when
    // connecting failed.
    connected_ = true;
    if (!connection.isConnected())
        return QStringLiteral("the accessibility bus at %1 did not take the listener").arg(address);
    recorder_ = new AtSpiEventRecorder(connection);
    // The recorder is moved before the signals are connected, so each signal reaches Record queued
    // on thread_ and its blocking calls never hold up the program's thread.
    recorder_->moveToThread(&thread_);
    thread_.start();
    for (const char* eventInterface : kEventInterfaces) {
        if (!bus().connect(QString(), QString(), QLatin1String(eventInterface), QString(), recorder_,
                           SLOT(Record(QDBusMessage))))
            return QStringLiteral("the events of %1 cannot be received").arg(QLatin1String(eventInterface));
    }
    // Registration follows the connections, so an event it turns on cannot be sent before it can
    // be received.
    for (const char* eventType : kEventTypes) {
        const QString refusal = registerFor(QLatin1String(eventType));
        if (!refusal.isEmpty())
            return refusal;
    }
    if (!bridgeHeard())
        return QStringLiteral("the program's accessibility bridge sent nothing");
    // The probe's events are cleared, so a test starts with an empty list.
    Clear();
    return {};
}

QString AtSpiListener::registerFor(const QString& eventType) const
{
    QDBusMessage registration = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
    registration << eventType;
    const QDBusMessage answer = bus().call(registration);
    return answer.type() == QDBusMessage::ErrorMessage
               ? QStringLiteral("the registry refused %1: %2").arg(eventType, answer.errorMessage())
               : QString();
}

// The bridge learns of the registration from the registry in its own time: a widget's name is
// changed until the change is heard.
bool AtSpiListener::bridgeHeard()
{
    QWidget probe;
    QElapsedTimer sinceChange;
    int changes = 0;
    return QTest::qWaitFor(
        [&] {
            for (const AtSpiEvent& event : Events()) {
                if (event.name.startsWith(QLatin1String(kProbeName)))
                    return true;
            }
            // The first pass sends "AT-SPI listener probe 1" at once, and each later pass 500 ms
            // on sends the next number while nothing is heard. That makes at most about 40 within
            // kStartLimitMs; the prefix match accepts any of them.
            if (changes == 0 || sinceChange.hasExpired(kProbeRepeatMs)) {
                SendProbe(probe, QStringLiteral("%1 %2").arg(QLatin1String(kProbeName)).arg(++changes));
                sinceChange.start();
            }
            return false;
        },
        kStartLimitMs);
}

void AtSpiListener::SendProbe(QWidget& probe, const QString& name)
{
    // After what the program tells at the end of this turn of the event loop.
    QTimer::singleShot(0, &probe, [&probe, name] {
        // The probe is the timer's context, so the change is dropped if the widget is gone before
        // the loop turns, as it is once bridgeHeard returns.
        probe.setAccessibleName(name);
        QAccessibleEvent shown(&probe, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    });
}

QList<AtSpiEvent> AtSpiListener::Events() const
{
    // Before Start makes a recorder there is none: Events returns no events and Clear does
    // nothing.
    return recorder_ ? recorder_->Events() : QList<AtSpiEvent>();
}

void AtSpiListener::Clear()
{
    if (recorder_)
        recorder_->Clear();
}

bool AtSpiListener::WaitFor(const std::function<bool(const AtSpiEvent&)>& match, int timeoutMs) const
{
    return QTest::qWaitFor(
        [&] {
            const QList<AtSpiEvent> events = Events();
            // Every event recorded since the last Clear counts, including those from before this
            // call.
            return std::any_of(events.begin(), events.end(), match);
        },
        timeoutMs);
}

QList<QVariant> AtSpiListener::Ask(const AtSpiEvent& source, const QString& interface, const QString& method,
                                   const QList<QVariant>& arguments) const
{
    QDBusMessage question = QDBusMessage::createMethodCall(source.sender, source.path, interface, method);
    question.setArguments(arguments);
    // The call runs on a thread of its own while qWaitFor keeps the program's thread handling
    // events, since the source may be a widget of this program that only that thread answers.
    std::future<QDBusMessage> answer = std::async(
        std::launch::async, [&] { return bus().call(question, QDBus::Block, AtSpiEventRecorder::kAskTimeoutMs); });
    // The wait is twice the call's own timeout, so the call has ended by then, and get waits for
    // it regardless.
    QTest::qWaitFor([&] { return answer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                    AtSpiEventRecorder::kAskTimeoutMs * 2);
    const QDBusMessage reply = answer.get();
    // An error or a timed-out call gives an empty list.
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments() : QList<QVariant>();
}

std::string AtSpiListener::Describe() const
{
    QString lines;
    for (const AtSpiEvent& event : Events())
        lines += event.Describe() + u'\n';
    return lines.toStdString();
}
