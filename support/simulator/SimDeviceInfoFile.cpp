#include "SimDeviceInfoFile.h"

#include "SimProjectModules.h"

#include <string>

namespace pelsim {
namespace {

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

std::string Attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + Escaped(value) + "\"";
}

std::string SlotElement(const SimModuleSlot& module)
{
    std::string element = "  <slot" + Attribute("value", module.slotText.value_or(std::to_string(module.slot))) + Attribute("name", module.name) +
                          Attribute("version", module.version);
    if (!module.serialNumber.empty())
        element += Attribute("serial_number", module.serialNumber);
    element += Attribute("apid", module.apid) + Attribute("config_error", module.configError ? "1" : "0");
    return element + "/>\n";
}

std::string PortElement(const char* name, const SimEthernetPort& port)
{
    if (port.mac.empty() && port.ip.empty())
        return {};
    return std::string("  <") + name + Attribute("name", name) + ">\n    <mac" + Attribute("value", port.mac) +
           "/>\n    <ip" + Attribute("value", port.ip) + "/>\n  </" + name + ">\n";
}

// The modules the device lists: those of the project it holds when it is told to.
SimModuleLayout ListedModules(const SimDeviceData& data)
{
    if (data.modulesFromConfiguration) {
        const auto held = data.files.find({kConfigurationSendType, ""});
        if (held != data.files.end())
            if (auto layout = ModulesOfProject(held->second))
                return *layout;
    }
    return {data.totalSlots, data.modules};
}

} // namespace

Bytes BuildDeviceInfoFile(const SimDeviceData& data)
{
    const SimModuleLayout listed = ListedModules(data);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x5_Info>\n";
    xml += "  <System" + Attribute("Total_slots", std::to_string(listed.totalSlots)) + "/>\n";
    for (const auto& module : listed.modules)
        xml += SlotElement(module);
    xml += PortElement("eth0", data.eth0);
    xml += PortElement("eth1", data.eth1);
    xml += "</x5_Info>\n";
    return Bytes(xml.begin(), xml.end());
}

Bytes BuildHugeDeviceInfoFile(std::size_t moduleElements)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x5_Info>\n";
    for (std::size_t i = 0; i < moduleElements; ++i)
        xml += "<slot" + Attribute("value", std::to_string(i % 10)) + Attribute("name", "42M-5480") + "/>\n";
    xml += "</x5_Info>\n";
    return Bytes(xml.begin(), xml.end());
}

} // namespace pelsim
