#pragma once
// A field checked as the user leaves it, whose button checks it again when pressed: a click on
// the button (or its shortcut) first takes the focus from the field. The check is then left to
// the button, so that one press shows one refusal.

#include <Qt>

class QWidget;

// The focus, just lost by a field, went to the button because the user is pressing it (not
// passing it by Tab).
bool FocusGoesToPressedButton(const QWidget* button, Qt::FocusReason reason);
