#pragma once
// The program's own accessibility update handlers sit in a chain: each passes an event on to the
// handler that was installed before it (a test's recorder), else to the platform's bridge.

#include <QAccessible>

// On to `previous`, or to the bridge as Qt would send it when there is none: without any handler
// for that one call, the chain put back after it. A table's model change, which Qt has already
// applied to the table before any handler and the bridge does not pass on, is not applied twice.
void ForwardAccessibleUpdate(QAccessibleEvent* event, QAccessible::UpdateHandler previous);
