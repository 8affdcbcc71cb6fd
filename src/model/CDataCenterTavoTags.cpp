// The tags the TAVO service pushes, kept in the tag table itself.
#include "CDataCenter.h"

#include "TypeIds.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

bool isTavoUse(const TagServiceLink& link)
{
    return link.ServiceId == ServiceId::TavoTagLink || link.ServiceId == ServiceId::TavoControlTagLink;
}

// Keeps the TAVO uses still wanted where they stand, drops the others and appends the new ones:
// pushing the same tags again leaves every use list as it was.
void keepWantedTavoUses(std::vector<TagServiceLink>& uses, std::vector<TagServiceLink> wanted)
{
    std::erase_if(uses, [&](const TagServiceLink& use) {
        if (!isTavoUse(use))
            return false;
        const auto found = std::find(wanted.begin(), wanted.end(), use);
        if (found == wanted.end())
            return true;
        wanted.erase(found);
        return false;
    });
    uses.insert(uses.end(), wanted.begin(), wanted.end());
}

} // namespace

void CDataCenter::ReplaceTavoPushedTags(const std::vector<TagRecord>& pushed)
{
    MarkModified();
    // What each tag position is to hold: its push settings and its TAVO uses.
    QHash<size_t, TagRecordExtra> settings;
    QHash<size_t, std::vector<TagServiceLink>> wanted;
    for (const TagRecord& tag : pushed) {
        const int position = Tags.FirstPositionAt(tag.ResID);
        if (position < 0)
            continue;
        settings.insert(static_cast<size_t>(position), tag.Tavo);
        for (size_t same : Tags.PositionsAt(tag.ResID))
            wanted[same].push_back(MakeIntPair(ServiceId::TavoTagLink, 0));
        if (!tag.Tavo.ControlTagUpdate) // the control tag learns which tag follows it
            continue;
        for (size_t control : Tags.PositionsAt(tag.Tavo.Control))
            wanted[control].push_back(MakeIntPair(ServiceId::TavoControlTagLink, position));
    }
    size_t position = 0;
    // Stale uses a file may carry go too; left alone they would hold the tags forever.
    Tags.EditEach([&](TagRecord& tag) {
        const auto found = settings.constFind(position);
        tag.PublishToTavo = found != settings.cend() ? 1 : 0;
        tag.Tavo = found != settings.cend() ? *found : TagRecordExtra{};
        keepWantedTavoUses(tag.RelatedServices, wanted.value(position));
        ++position;
    });
}
