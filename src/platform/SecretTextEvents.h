#pragma once
// What screen readers are told of typing into a field that hides what it holds (a password). Qt's
// line edit tells them every character typed, inserted or removed as it is, whatever the field
// shows, and a screen reader spoke a password letter by letter. Here those changes are told as the
// field shows them, one mask per character, and not at all for a field that shows nothing. Every
// other event goes on as Qt sends it.

class QAccessibleEvent;

class SecretTextEvents {
public:
    // From now on, for every field; once is enough.
    static void Install();

private:
    static void update(QAccessibleEvent* event);
    static void forward(QAccessibleEvent* event);
};
