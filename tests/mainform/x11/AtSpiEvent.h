#pragma once
// One event as a screen reader receives it from the accessibility bus: its type in the words
// screen readers register for ("object:text-changed:insert", "object:state-changed:showing",
// "focus:", "window:activate"), its two numbers and text, and what its source said it was when
// asked right after (role and name as a screen reader reads them).

#include <QString>

struct AtSpiEvent {
    static constexpr int kRolePasswordText = 40; // ATSPI_ROLE_PASSWORD_TEXT

    QString type;
    int detail1 = 0;
    int detail2 = 0;
    QString text; // the event's data when it is a text (what was inserted, a window's title)
    QString role; // the role's name: "notification", "text", "combo box"...
    // The role by number, which screen readers act on (GetRole answers what GetRoleName does not:
    // a password field's is kRolePasswordText, its name "text").
    int roleId = 0; // ATSPI_ROLE_INVALID: not told
    QString name;
    QString description;
    // Where the source answers on the bus.
    QString sender;
    QString path;

    QString Describe() const
    {
        return QStringLiteral("%1(%2,%3,\"%4\") from %5 (%6) \"%7\" [%8]")
            .arg(type)
            .arg(detail1)
            .arg(detail2)
            .arg(text, role)
            .arg(roleId)
            .arg(name, description);
    }
};
