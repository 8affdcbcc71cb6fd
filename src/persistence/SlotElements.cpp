/*
 * Picks the slot elements out of a DeviceConfiguration element's children. A child counts if it
 * carries both the Result and slot name attributes, or if its name is a slot item name. Every
 * other child is reported by name to PassedOver.
 */
#include "SlotElements.h"

#include "DeviceConfigurationNames.h"
#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "ListItems.h"
#include "PassedOver.h"

namespace DeviceFile {

namespace {

bool carriesModule(IXMLElement* child)
{
    // Both attributes are needed; either one alone does not make a slot.
    return child->GetAttribute(Name::Result) && child->GetAttribute(Name::SlotName);
}

} // namespace

std::vector<IXMLElement*> SlotElementsOf(IXMLElement* deviceConfiguration)
{
    std::vector<IXMLElement*> found;
    for (IXMLElement* child : ChildrenOf(deviceConfiguration)) {
        const QString name = child->GetName();
        if (carriesModule(child) || ListItems::IsItemName(name, Name::SlotPrefix)) {
            found.push_back(child);
            continue;
        }
        PassedOver::Element(deviceConfiguration, name);
    }
    return found;
}

} // namespace DeviceFile
