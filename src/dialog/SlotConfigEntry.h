#pragma once
// One slot of a controller as the send-configuration operation reads it before sending.

#include <QString>

// Where a slot of the compared layouts holds a module.
enum class SlotPresence { Both, ControllerOnly, ProjectOnly };

struct SlotConfigEntry {
    int slot = 0;
    QString name;    // the module's model name
    QString APID;    // the module's application id text
    int differs = 0; // nonzero when the controller and the project differ in this slot
    // Set by the comparison: which side holds the slot, and the project's module where both do.
    SlotPresence presence = SlotPresence::Both;
    QString projectName;
};
