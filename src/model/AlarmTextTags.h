#pragma once
// The tags the alarm messages name: the e-mail and SMS alarms' contents and the SNMP traps'
// messages hold a tag as a "{{dotted address}}" token. Such a token is a use of the tag: the
// module of the tag may not leave under it, and when the tag goes the token must not pass to
// whatever tag is made at that address later.

#include <QString>

#include <vector>

class CDataCenter;

struct AlarmTextUse {
    int ServiceId = 0; // the alarm service
    QString AlarmName; // the entry's name
    QString TagAddress;
};

namespace AlarmTextTags {

// The uses of the tags of the slot, e-mail alarms first, then SMS alarms, then traps.
std::vector<AlarmTextUse> UsesOfSlot(const CDataCenter& model, int slot);

// The tokens of the address name the tag by its name instead, as the page shows it: the message
// still says which tag it meant, and no tag made at the address later takes the token over.
void ReleaseTag(CDataCenter& model, const QString& address, const QString& name);

} // namespace AlarmTextTags
