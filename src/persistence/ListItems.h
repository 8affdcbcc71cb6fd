#pragma once
// The one rule for the numbered items of a list in the project file: an item is a direct child
// named exactly by the list's prefix and a decimal number ("Set_3", "Tag_12"). Any other child is
// passed over, so a foreign or look-alike element ("OldSet_9", "Set_x") neither becomes an item
// nor hides the items after it; what is passed over is traced and noted for the open's notice
// (PassedOver.h).
//
// Two kinds of list. In most (tags, alarm entries, profiles, devices ...) the items are read in
// the order of the file whatever their numbers, and writers number them from 0 again. In a list
// of places (the channels of a module, the ports and interfaces of a slot) an item's number is
// its place: "Set_5" fills place 5 wherever it stands, and an element that is no item leaves
// every place as it is.

#include "IXMLParser.h"

#include <QString>
#include <QtGlobal>

#include <limits>
#include <vector>

namespace ListItems {

// What else the list's element may hold: decides which passed-over children are traced and said.
enum class Holds {
    OnlyItems,      // every other child is foreign and named
    ItemsAndValues, // the element's own values stand beside the items; look-alikes are named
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

// The items of a list of places, by place: `places` entries, null where the file fills none.
// An item numbered past the places, and a second item for one place, are passed over and said;
// so are the places below `expected` that the file leaves empty. Empty for null.
std::vector<IXMLElement*> Places(IXMLElement* list, const QString& prefix, size_t places, Holds holds, size_t expected);

// Lists with a count the file states. What the count leaves out is passed over and said.
// By number: the items numbered below the count, in number order, a number missing from the file
// skipped; an item numbered at or past the count, a second item of a number, and one whose number
// is not written as the program writes it ("Tag_07") are passed over.
std::vector<IXMLElement*> Counted(IXMLElement* list, const QString& prefix, qint64 count, Holds holds);
// In file order: the first `count` items, and no more than `limit` of them where the program
// takes fewer than a list may hold; the items after them are passed over.
std::vector<IXMLElement*> FirstOf(IXMLElement* list, const QString& prefix, qint64 count, Holds holds,
                                  size_t limit = std::numeric_limits<size_t>::max());

} // namespace ListItems
