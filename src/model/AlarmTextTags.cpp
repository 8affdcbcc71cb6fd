/*
 * Finds and rewrites the tag tokens in alarm message texts. A single template walks the e-mail,
 * SMS and SNMP trap messages in that order. It serves both the read-only search for a slot's uses
 * and the release, which edits the messages in place.
 */
#include "AlarmTextTags.h"

#include "CDataCenter.h"
#include "TagTokenText.h"
#include "TypeIds.h"

namespace {

// Calls visit(service id, entry name, stored message) for every alarm message of the model.
template <typename Model, typename Visit>
void visitMessages(Model& model, const Visit& visit)
{
    // This order of the three services gives UsesOfSlot its order.
    for (auto& entry : model.AlarmMail.Entries)
        visit(ServiceId::AlarmMail, entry.Name, entry.Content);
    for (auto& entry : model.AlarmSms.Entries)
        visit(ServiceId::AlarmSms, entry.Name, entry.Content);
    for (auto& entry : model.AlarmSnmpTrap.Entries)
        visit(ServiceId::AlarmSnmpTrap, entry.Profile.TrapName, entry.Profile.MessageTrap);
}

} // namespace

namespace AlarmTextTags {

std::vector<AlarmTextUse> UsesOfSlot(const CDataCenter& model, int slot)
{
    std::vector<AlarmTextUse> uses;
    visitMessages(model, [&](int serviceId, const QString& alarmName, const QString& message) {
        for (const QString& token : TagTokens(message)) {
            // Each token is looked up as the first tag at that address, and a token with no tag is
            // passed over. Every occurrence counts, so a message naming one tag twice gives two
            // uses.
            const TagRecord* tag = model.Tags.FirstAt(token);
            if (tag && tag->SlotIndex == slot)
                uses.push_back({serviceId, alarmName, token});
        }
    });
    return uses;
}

void ReleaseTag(CDataCenter& model, const QString& address, const QString& name)
{
    visitMessages(model, [&](int, const QString&, QString& message) {
        const QString released = ReplaceTagToken(message, address, name);
        // The model is marked modified only when the text really changed.
        if (released != message) {
            message = released;
            model.MarkModified();
        }
    });
}

} // namespace AlarmTextTags
