/*
 * Keeps a fixed table of named misbehaviours, each with a one-line summary and a function that
 * changes a DeviceSimulator through Update, FailCommand or SetFile. MisbehaviourNames and
 * MisbehaviourHelp walk the table in order to build the usage text. ApplyMisbehaviour runs the
 * function of the first entry whose name matches. Applying several entries in turn stacks their
 * changes, and a later one replaces any field that both of them assign.
 */
#include "SimMisbehaviour.h"

#include "DeviceSimulator.h"
#include "SimDeviceInfoFile.h"

#include <functional>

namespace pelsim {

namespace {

constexpr std::uint16_t kStatusCommand = 30004;
constexpr std::uint16_t kConfigErrorsCommand = 30014;
constexpr std::uint16_t kLogGetCommand = 30012;
constexpr std::uint16_t kLogSetCommand = 30013;
constexpr std::uint32_t kSlowPollMilliseconds = 2000;
constexpr std::uint8_t kStillProcessing = 10;
constexpr std::uint8_t kInvalidFirmware = 51;
constexpr std::uint16_t kMalformedRequest = 0x8101;
constexpr std::uint16_t kLogStillWorking = 1;
// With the 2 s delay of slow-still-processing, 100000 polls would take 200000 s, more than two
// days.
constexpr std::size_t kLogPollsForever = 100000; // each poll takes one; far past any client's limit
constexpr std::uint32_t kSlowListMilliseconds = 5000;
// IEC resource states as the controller reports them: 105 and 1 running, 101 and 0 stopped.
constexpr std::uint32_t kIecRunning = 105;
constexpr std::uint32_t kIecRunningShort = 1;
constexpr std::uint32_t kIecStopped = 101;
constexpr std::uint32_t kIecStoppedShort = 0;
constexpr std::uint8_t kReadBackConfiguration = 1; // the file type Read Configuration asks for
constexpr std::uint8_t kDeviceInformation = 7;
constexpr std::size_t kHugeModuleElements = 1000000; // 34 MB
constexpr std::uint16_t kModuleListRefused = 5;
// "Running" frames pushed 20 ms apart: over half an hour, past any client's limit.
constexpr std::size_t kRunningFramesForever = 100000;
constexpr std::uint8_t kPercentSteps = 100;
constexpr const char* kSlotPastTheProtocol = "4294967296";

struct Misbehaviour {
    const char* name;
    const char* summary; // one line of the usage text
    std::function<void(DeviceSimulator&)> apply;
};

const Misbehaviour kMisbehaviours[] = {
    {"refuse-firmware",
     "the controller takes a firmware file, then reports it invalid (status 51)",
     [](DeviceSimulator& d) {
         // The script holds "still processing" first and then the invalid-firmware status.
         d.Update([](SimDeviceData& s) { s.statusScript = {kStillProcessing, kInvalidFirmware}; });
     }},
    {"failing-status-poll",
     "every status poll is answered with an error",
     [](DeviceSimulator& d) { d.FailCommand(kStatusCommand, SimFault::RaisedStatus(kMalformedRequest), kAlways); }},
    {"log-settings-never-finish",
     "new log settings are never reported applied (the poll runs into its limit)",
     [](DeviceSimulator& d) {
         d.Update([](SimDeviceData& s) { s.logStateScript.assign(kLogPollsForever, kLogStillWorking); });
     }},
    {"slow-still-processing",
     "every status and log-settings poll is answered \"still processing\", each 2 s after it is asked",
     [](DeviceSimulator& d) {
         d.Update([](SimDeviceData& s) {
             s.statusScript = {kStillProcessing};
             s.logStateScript.assign(kLogPollsForever, kLogStillWorking);
         });
         // The same 2 s delay is put on the status command and on both log commands, so a client
         // that changes log settings waits on every request, not only on its polls.
         for (const std::uint16_t command : {kStatusCommand, kLogGetCommand, kLogSetCommand})
             d.FailCommand(command, SimFault::Delay(kSlowPollMilliseconds), kAlways);
     }},
    {"log-results-cut-short",
     "new log settings are all applied, but the answer names the result of the first alone",
     [](DeviceSimulator& d) { d.Update([](SimDeviceData& s) { s.logResultsNamed = 1; }); }},
    {"iec-running-and-stopped",
     "four IEC resources, two running and two stopped, in both codings",
     [](DeviceSimulator& d) {
         d.Update([](SimDeviceData& s) {
             // Each pair starts with the resource state: 105 and 1 count as running, 101 and 0 as
             // stopped, so each state appears once in each coding.
             s.iecResources = {{kIecRunning, 111}, {kIecStopped, 0}, {kIecRunningShort, 112}, {kIecStoppedShort, 0}};
             s.iecResourceNames = {{1, "ResA"}, {2, "ResB"}, {3, "ResC"}, {4, "ResD"}};
         });
     }},
    {"slow-config-errors",
     "the configuration error list comes 5 s after it is asked for",
     [](DeviceSimulator& d) { d.FailCommand(kConfigErrorsCommand, SimFault::Delay(kSlowListMilliseconds), kAlways); }},
    {"empty-configuration",
     "Read Configuration finds no configuration (an empty file)",
     [](DeviceSimulator& d) { d.SetFile(kReadBackConfiguration, {}); }},
    {"refuse-module-list",
     "the module list of a firmware update is answered with status 5 (refused)",
     [](DeviceSimulator& d) { d.Update([](SimDeviceData& s) { s.upgradeModelResult = kModuleListRefused; }); }},
    {"endless-firmware-progress",
     "the boot loader pushes \"running\" firmware progress and never finishes",
     [](DeviceSimulator& d) {
         d.Update([](SimDeviceData& s) {
             // Any progress already scripted is dropped, so only the endless frames remain.
             s.firmwareProgress.clear();
             for (std::size_t i = 0; i < kRunningFramesForever; ++i)
                 s.firmwareProgress.push_back({static_cast<std::uint8_t>(i % kPercentSteps), 0});
         });
     }},
    {"slot-number-out-of-range",
     "the device information gives a second module in slot \"4294967296\" (no 16-bit slot number)",
     [](DeviceSimulator& d) {
         d.Update([](SimDeviceData& s) {
             s.modulesFromConfiguration = false; // its own list, whatever project it holds
             // The numeric slot is 1, and the slot text "4294967296" is 2^32, one past the largest
             // 32-bit unsigned value.
             s.modules.push_back({1, "42M-5480", "1.0.0", "", "0x1", false, kSlotPastTheProtocol});
         });
     }},
    {"duplicate-slot",
     "the device information lists a second module, a 42M-5480, in slot 0 beside the CPU",
     [](DeviceSimulator& d) {
         d.Update([](SimDeviceData& s) {
             s.modulesFromConfiguration = false; // its own list, whatever project it holds
             // Slot 0 is the slot the summary gives the CPU, so two modules share one slot number.
             s.modules.push_back({0, "42M-5480", "1.0.0", "", "0x2", false});
         });
     }},
    {"huge-device-information",
     "the device information file is 34 MB (one root, a million module elements)",
     [](DeviceSimulator& d) { d.SetFile(kDeviceInformation, BuildHugeDeviceInfoFile(kHugeModuleElements)); }},
};

} // namespace

std::string MisbehaviourNames()
{
    std::string names;
    for (const Misbehaviour& misbehaviour : kMisbehaviours) {
        // A blank goes only between names, never before the first or after the last, giving "a b
        // c".
        if (!names.empty())
            names += ' ';
        names += misbehaviour.name;
    }
    return names;
}

std::string MisbehaviourHelp()
{
    std::string help;
    for (const Misbehaviour& misbehaviour : kMisbehaviours)
        help += "  " + std::string(misbehaviour.name) + "\n      " + misbehaviour.summary + "\n";
    return help;
}

bool ApplyMisbehaviour(DeviceSimulator& device, const std::string& name)
{
    for (const Misbehaviour& misbehaviour : kMisbehaviours)
        if (name == misbehaviour.name) {
            misbehaviour.apply(device);
            return true;
        }
    return false;
}

} // namespace pelsim
