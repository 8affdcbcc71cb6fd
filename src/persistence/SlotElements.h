#pragma once
// Which children of "DeviceConfiguration" are slots. A slot's number is its "Result" and its
// module is its "Name", so a child carrying both is a slot whatever its element is called
// ("slot_1" written by hand, another tool's name); a "Slot_%d" is one too (without its module it
// fails the open). Any other child is passed over and said (PassedOver.h).

#include "IXMLParser.h"

#include <vector>

namespace DeviceFile {

// The slot elements in document order; empty for null.
std::vector<IXMLElement*> SlotElementsOf(IXMLElement* deviceConfiguration);

} // namespace DeviceFile
