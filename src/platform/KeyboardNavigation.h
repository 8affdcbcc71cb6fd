#pragma once
// What dialogs and pages share of the keyboard: Enter presses the button with the focus, as Space
// does, and Tab walks the controls in the order they stand on screen.

class QKeyEvent;
class QWidget;

// Return or the keypad's Enter.
bool IsEnterKey(const QKeyEvent& event);

// The button inside host that has the focus (a push or tool button, not a check box or radio
// button), shown and enabled, is clicked: true. False when the focus is elsewhere.
bool PressFocusedButton(const QWidget& host);

// The Tab order of the controls inside root follows their places in its layouts: a grid row by
// row and left to right, other layouts in their order, into group boxes and panels where they
// stand. A control with parts of its own (a combo box, an address field) is one stop. Controls
// outside every layout keep their places in the order.
void OrderTabChainByLayout(QWidget& root);

// The first field inside root the user fills, in Tab order: shown, enabled, taking the focus by
// Tab, and one that is typed into or picked from (a text or number field that is not read-only,
// a drop list). Null when it has none.
QWidget* FirstFieldToFill(QWidget& root);
