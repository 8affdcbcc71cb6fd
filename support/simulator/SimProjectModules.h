#pragma once
// The modules a controller holding a project file would list: each "Slot_*" child of the file's
// Project/Product/DeviceConfiguration, with its slot number ("Result"), model ("Name") and "APID",
// and the slot count from the root's "MaxSlotCount".

#include "SimDeviceData.h"

#include <optional>
#include <vector>

namespace pelsim {

struct SimModuleLayout {
    int totalSlots = 0;
    std::vector<SimModuleSlot> modules;
};

// None when the bytes are no project file or it names no module.
std::optional<SimModuleLayout> ModulesOfProject(const Bytes& project);

} // namespace pelsim
