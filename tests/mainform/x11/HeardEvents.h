#pragma once
// What the desktop tests ask of the events a listener heard: all of them up to now (a probe's
// name change, heard last), the control before a field in the Tab order, and whether an event's
// source was showing.

#include "AtSpiListener.h"

#include <QApplication>
#include <QDBusArgument>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

namespace HeardEvents {

inline const QString kProbeName = QStringLiteral("Last event probe");
// The listener asks each event's source what it is, one at a time, while the program answers:
// an open's events before the probe's all take their turn.
inline constexpr int kAllEventsHeardMs = 180000;
inline constexpr int kStateShowing = 25; // ATSPI_STATE_SHOWING, a bit of the state set's first word

// The events the program sent so far, all of them: a probe's name is changed and heard last.
inline QList<AtSpiEvent> SoFar(const AtSpiListener& listener)
{
    QWidget probe;
    AtSpiListener::SendProbe(probe, kProbeName);
    EXPECT_TRUE(listener.WaitFor([](const AtSpiEvent& e) { return e.name == kProbeName; }, kAllEventsHeardMs));
    QList<AtSpiEvent> events = listener.Events();
    events.removeIf([](const AtSpiEvent& e) { return e.name == kProbeName; });
    return events;
}

// Everything heard before now is forgotten.
inline void ForgetSoFar(AtSpiListener& listener)
{
    SoFar(listener);
    listener.Clear();
}

// The control Shift+Tab goes to from the field.
inline QWidget* BeforeInTabOrder(QWidget& field)
{
    for (QWidget* w = field.previousInFocusChain(); w && w != &field; w = w->previousInFocusChain()) {
        if (w->window() == field.window() && w->isVisible() && w->isEnabled() && !w->focusProxy() &&
            (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    }
    return nullptr;
}

// The source says it is showing; a source gone, or that does not answer, is not.
inline bool SourceShowing(const AtSpiListener& listener, const AtSpiEvent& event)
{
    const QList<QVariant> state =
        listener.Ask(event, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetState"));
    if (state.isEmpty())
        return false;
    const QList<uint> numbers = qdbus_cast<QList<uint>>(state.first());
    return !numbers.isEmpty() && ((numbers.first() >> kStateShowing) & 1U);
}

} // namespace HeardEvents
