#pragma once
// Misbehaviours of the simulator program chosen by name, so that a person can try by hand how the
// program copes with a controller that refuses or never finishes.

#include <string>

namespace pelsim {

class DeviceSimulator;

// The names known, separated by blanks, for the usage text.
std::string MisbehaviourNames();

// Each name on a line of its own with a line that says what the controller then does.
std::string MisbehaviourHelp();

// Makes device misbehave as name says; false for an unknown name.
bool ApplyMisbehaviour(DeviceSimulator& device, const std::string& name);

} // namespace pelsim
