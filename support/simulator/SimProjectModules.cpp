/*
 * Parses a project file with pugixml and turns its slot elements into a module layout. It returns
 * none when the bytes are empty, do not parse, or yield no module.
 */
#include "SimProjectModules.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <string_view>

namespace pelsim {
namespace {

constexpr const char* kProductElement = "Product";
constexpr const char* kDeviceConfigurationElement = "DeviceConfiguration";
constexpr std::string_view kSlotElementPrefix = "Slot_";
constexpr const char* kSlotCountAttribute = "MaxSlotCount";
constexpr const char* kSlotNumberAttribute = "Result";
constexpr const char* kModelAttribute = "Name";
constexpr const char* kApidAttribute = "APID";
constexpr const char* kModuleVersion = "1.0.0";

} // namespace

std::optional<SimModuleLayout> ModulesOfProject(const Bytes& project)
{
    pugi::xml_document document;
    if (project.empty() || !document.load_buffer(project.data(), project.size()))
        return std::nullopt;
    const pugi::xml_node root = document.document_element();
    SimModuleLayout layout;
    // as_int gives 0 when MaxSlotCount is missing or not a number, so a layout can hold modules
    // with a total of 0.
    layout.totalSlots = root.attribute(kSlotCountAttribute).as_int();
    for (const pugi::xml_node slot : root.child(kProductElement).child(kDeviceConfigurationElement).children()) {
        // Only children whose names start with "Slot_" count. The slot number comes from Result,
        // not from the element name, so <Slot_2 Result="3"> becomes slot 3.
        if (!std::string_view(slot.name()).starts_with(kSlotElementPrefix))
            continue;
        layout.modules.push_back({slot.attribute(kSlotNumberAttribute).as_int(),
                                  slot.attribute(kModelAttribute).value(), kModuleVersion, "",
                                  slot.attribute(kApidAttribute).value(), false});
    }
    if (layout.modules.empty())
        return std::nullopt;
    return layout;
}

} // namespace pelsim
