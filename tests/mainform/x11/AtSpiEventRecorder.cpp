/*
 * Keeps each accessibility event signal routed to Record, under a mutex. The signal's interface,
 * member and first argument become the type string screen readers register for, and its next three
 * arguments become the two numbers and the text. Unless Stop was called, Record then makes
 * blocking calls back to the signal's sender for the role and the name before appending the event.
 * Readers get a copy through Events.
 */
#include "AtSpiEventRecorder.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QMutexLocker>

namespace {

constexpr const char* kEventInterfacePrefix = "org.a11y.atspi.Event.";
constexpr const char* kAccessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

// "TextChanged" -> "text-changed"
QString dashed(const QString& camel)
{
    QString words;
    for (const QChar c : camel) {
        if (c.isUpper() && !words.isEmpty())
            words += u'-';
        words += c.toLower();
    }
    return words;
}

// "org.a11y.atspi.Event.Object", "TextChanged", "insert" -> "object:text-changed:insert"; the
// focus event has no member of its own: "focus:".
QString eventType(const QDBusMessage& signal, const QString& detail)
{
    // The part after the prefix is lowered: "org.a11y.atspi.Event.Window" with member "Activate"
    // and an empty detail gives "window:activate".
    const QString kind = signal.interface().mid(QLatin1String(kEventInterfacePrefix).size()).toLower();
    const QString member = kind == QLatin1String("focus") ? QString() : dashed(signal.member());
    QString type = kind + u':' + member;
    if (!detail.isEmpty())
        type += u':' + detail;
    return type;
}

QString textOf(const QVariant& data)
{
    // The data may arrive wrapped in a D-Bus variant, which is unwrapped once; anything but a
    // string gives an empty text.
    const QVariant inner = data.canConvert<QDBusVariant>() ? data.value<QDBusVariant>().variant() : data;
    return inner.metaType() == QMetaType::fromType<QString>() ? inner.toString() : QString();
}

} // namespace

QList<AtSpiEvent> AtSpiEventRecorder::Events() const
{
    QMutexLocker locked(&lock_);
    return events_;
}

void AtSpiEventRecorder::Clear()
{
    QMutexLocker locked(&lock_);
    events_.clear();
}

void AtSpiEventRecorder::Record(const QDBusMessage& signal)
{
    const QList<QVariant> arguments = signal.arguments();
    // A signal with fewer than four arguments (detail, two numbers, data) is dropped unrecorded.
    if (arguments.size() < 4)
        return;
    AtSpiEvent event;
    event.type = eventType(signal, arguments[0].toString());
    event.detail1 = arguments[1].toInt();
    event.detail2 = arguments[2].toInt();
    event.text = textOf(arguments[3]);
    event.sender = signal.service();
    event.path = signal.path();
    // After Stop no source is asked, so the event keeps an empty role, name and description and
    // role number 0.
    if (!stopping_) {
        event.role = ask(signal, QStringLiteral("GetRoleName")).toString();
        event.roleId = ask(signal, QStringLiteral("GetRole")).toInt();
        event.name = property(signal, QStringLiteral("Name"));
        event.description = property(signal, QStringLiteral("Description"));
    }
    // The lock is held only for the append, so Events and Clear never wait on the four calls
    // above, each of which may block for kAskTimeoutMs.
    QMutexLocker locked(&lock_);
    events_.append(event);
}

QVariant AtSpiEventRecorder::ask(const QDBusMessage& signal, const QString& method) const
{
    const QDBusMessage question =
        QDBusMessage::createMethodCall(signal.service(), signal.path(), QLatin1String(kAccessibleInterface), method);
    const QDBusMessage answer = bus_.call(question, QDBus::Block, kAskTimeoutMs);
    // A timeout, an error or an empty reply gives an invalid QVariant, which reads as an empty
    // role name or as role number 0.
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
               ? answer.arguments().constFirst()
               : QVariant();
}

QString AtSpiEventRecorder::property(const QDBusMessage& signal, const QString& name) const
{
    QDBusMessage question = QDBusMessage::createMethodCall(signal.service(), signal.path(),
                                                           QLatin1String(kPropertiesInterface), QStringLiteral("Get"));
    question << QLatin1String(kAccessibleInterface) << name;
    const QDBusMessage answer = bus_.call(question, QDBus::Block, kAskTimeoutMs);
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
               ? textOf(answer.arguments().constFirst())
               : QString();
}
