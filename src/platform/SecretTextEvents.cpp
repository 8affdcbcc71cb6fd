/*
 * Installs an accessibility update handler once, keeping the handler it replaces in
 * previousHandler. Events about a QLineEdit whose echo mode is not Normal are rewritten before
 * they are forwarded: inserted, removed and updated text becomes the same number of the style's
 * password characters. Every event from a NoEcho field is dropped. Events from any other object go
 * through forward unchanged.
 */
#include "SecretTextEvents.h"

#include "AccessibleUpdateChain.h"

#include <QAccessible>
#include <QLineEdit>
#include <QStyle>

namespace {

// The handler that was there before (a test's recorder), else none: the platform's bridge.
QAccessible::UpdateHandler previousHandler = nullptr;

const QLineEdit* secretField(const QAccessibleEvent& event)
{
    const auto* edit = qobject_cast<const QLineEdit*>(event.object());
    return edit && edit->echoMode() != QLineEdit::Normal ? edit : nullptr;
}

QString masked(const QLineEdit& edit, const QString& text)
{
    // The mask comes from the field's style, so it matches the character the field draws. The
    // masked text keeps the original length: five characters typed become five masks.
    const QChar mask(edit.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &edit));
    return QString(text.size(), mask);
}

} // namespace

void SecretTextEvents::Install()
{
    static const bool installed = [] {
        previousHandler = QAccessible::installUpdateHandler(&SecretTextEvents::update);
        return true;
    }();
    Q_UNUSED(installed);
}

void SecretTextEvents::update(QAccessibleEvent* event)
{
    const QLineEdit* field = secretField(*event);
    if (!field) {
        forward(event);
        return;
    }
    // Every event from a NoEcho field stops here, not only text changes.
    if (field->echoMode() == QLineEdit::NoEcho)
        return;
    // The accessible event constructors take a non-const object.
    auto* edit = const_cast<QLineEdit*>(field);
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* typed = static_cast<QAccessibleTextInsertEvent*>(event);
        // The change position is kept as it is; only the characters are replaced.
        QAccessibleTextInsertEvent shown(edit, typed->changePosition(), masked(*field, typed->textInserted()));
        forward(&shown);
        return;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent shown(edit, removed->changePosition(), masked(*field, removed->textRemoved()));
        forward(&shown);
        return;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        QAccessibleTextUpdateEvent shown(edit, updated->changePosition(), masked(*field, updated->textRemoved()),
                                         masked(*field, updated->textInserted()));
        forward(&shown);
        return;
    }
    default:
        forward(event);
    }
}

void SecretTextEvents::forward(QAccessibleEvent* event)
{
    ForwardAccessibleUpdate(event, previousHandler);
}
