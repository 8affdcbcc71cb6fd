#pragma once
// The one rule for the numbered items of a list in the project file: an item is a direct child
// named exactly by the list's prefix and a decimal number ("Set_3", "Tag_12", "Slot_0"). Every
// item is read whatever its number and wherever it stands, in the order of the file; writers
// number them from 0 again. Any other child is passed over, so a foreign or look-alike element
// ("OldSet_9", "Set_x") neither becomes an item nor hides the items after it.

#include "IXMLParser.h"

#include <QString>

#include <vector>

namespace ListItems {

// What else the list's element may hold: decides which passed-over children are traced.
enum class Holds {
    OnlyItems,      // every other child is foreign and traced by name
    ItemsAndValues, // the element's own values stand beside the items; look-alikes are traced
};

// True for the prefix followed by one or more decimal digits and nothing else.
bool IsItemName(const QString& name, const QString& prefix);

// The items among the direct children, in document order. A snapshot: readers may search inside
// the items (which moves cursors) or free them without disturbing the walk. Empty for null.
std::vector<IXMLElement*> Of(IXMLElement* list, const QString& prefix, Holds holds = Holds::OnlyItems);

template <class Visit>
void ForEach(IXMLElement* list, const QString& prefix, Holds holds, Visit visit)
{
    for (IXMLElement* item : Of(list, prefix, holds))
        visit(item);
}

} // namespace ListItems
