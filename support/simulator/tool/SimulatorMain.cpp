// pelandrix-simulator: serves the controller simulator on 127.0.0.1 so a person can try the device
// operations from the program. TCP for the device protocol and UDP for the device search, both on
// the given port (default: the controller port 10124). Ends on Ctrl+C. PELSIM_MISBEHAVE names a
// misbehaviour to try (SimMisbehaviour.h), e.g. PELSIM_MISBEHAVE=refuse-firmware. It starts holding
// the sample project (or the one --project names) as its configuration, so that Read Configuration
// has something to read, and lists the modules of the project it holds as its own.
//
//   pelandrix-simulator [--project FILE] [--cut-after BYTES] [port]
//   pelandrix-simulator --firmware FILE     writes a firmware file to update the simulator with
//   pelandrix-simulator --help

#include "DeviceSimulator.h"
#include "SampleConfiguration.h"
#include "SimFileAccess.h"
#include "SimFirmwareFile.h"
#include "SimMisbehaviour.h"
#include "SimSearchResponder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The port both servers bind when no port argument is given; usage and help print it as the
// default.
constexpr std::uint16_t kControllerPort = 10124;
// As much as the program sends as a configuration.
constexpr std::size_t kMaxProjectBytes = std::size_t(1) << 30;
// The requests it keeps a record of: the latest, this many bytes of them, so that a simulator left
// running for days holds what an hour leaves.
constexpr std::size_t kRecordMiB = 4;
// 4 << 20 is 4,194,304 bytes; the MiB count stays a separate constant so the help text can print
// it as "4 MiB".
constexpr std::size_t kRecordBytes = kRecordMiB << 20;
// Written only by the signal handler and read by the wait loop in main; volatile sig_atomic_t is
// the type a handler may set and the interrupted code then reliably read.
volatile std::sig_atomic_t stopRequested = 0;

// Installed for SIGINT and SIGTERM: it only raises the flag, and the signal's arrival also makes
// pause() return, so main's loop wakes and sees it.
void requestStop(int)
{
    stopRequested = 1;
}

// Accepts only a whole decimal number: an empty text or trailing characters leave end short of the
// terminator ("12k" stops at 'k'), a leading '-' is refused because strtoull would otherwise
// negate it, and overflow is refused through ERANGE.
bool parseCount(const char* text, std::size_t& count)
{
    char* end = nullptr;
    // strtoull sets errno only on failure and never clears it, so a stale ERANGE from earlier
    // would refuse a good count.
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0' || *text == '-' || errno == ERANGE)
        return false;
    count = static_cast<std::size_t>(value);
    return true;
}

// Accepts 1 to 65535 ("10124" passes, "0" and "70000" do not); a text too large for unsigned long
// comes back as ULONG_MAX, which the upper bound refuses, so no errno check is needed.
bool parsePort(const char* text, std::uint16_t& port)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || value == 0 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// As string_view, argv[i] == kHelpOption compares the characters rather than the pointers.
constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kFirmwareOption = "--firmware";
constexpr std::string_view kProjectOption = "--project";
constexpr std::string_view kCutOption = "--cut-after";
constexpr const char* kMisbehaveVariable = "PELSIM_MISBEHAVE";

// Goes to stdout when help was asked for and to stderr before an exit with status 2 on bad
// arguments.
void printUsage(std::FILE* to, const char* program)
{
    std::fprintf(to,
                 "usage: %s [--project FILE] [--cut-after BYTES] [port]   serve a controller on 127.0.0.1 (default port %u)\n"
                 "       %s --firmware FILE              write a firmware file to update the simulator with\n"
                 "       %s --help\n",
                 program, kControllerPort, program, program);
}

// The login shown comes from a default-constructed device data, so it is what a fresh simulator
// accepts before any misbehaviour changes it.
void printHelp(const char* program)
{
    printUsage(stdout, program);
    const pelsim::SimDeviceData defaults;
    // front() needs at least one account in the default data; an empty list would be undefined
    // behaviour here.
    const pelsim::SimAccount& login = defaults.accounts.front();
    std::printf("\nThe controller answers the device protocol on TCP and the device search on UDP, both on\n"
                "127.0.0.1 and the given port; the program connects on %u. Login: %s / %s. Ctrl+C ends it.\n"
                "It starts holding the sample project (samples/pump-station.pelx) as its configuration;\n"
                "a Send Configuration replaces it. --project FILE starts it holding that project file instead.\n"
                "--cut-after BYTES keeps only the first BYTES bytes of that project, as a send that a broken\n"
                "link cut off leaves it: Read Configuration then reads a file that is no whole project.\n"
                "Its device information lists the modules of the project it holds, slot by slot: a project\n"
                "with a 42M-5480 or 42M-5470 (sent, or given with --project) can be calibrated.\n"
                "It keeps a record of the latest requests it was sent that takes at most %zu MiB of memory\n"
                "(each request counted with what keeping it costs; older ones are forgotten), so it may be\n"
                "left running for days.\n"
                "\nA misbehaving controller is chosen by name in the environment variable %s,\n"
                "for example  %s=refuse-firmware %s\n\n%s",
                kControllerPort, login.user.c_str(), login.password.c_str(), kRecordMiB, kMisbehaveVariable, kMisbehaveVariable, program,
                pelsim::MisbehaviourHelp().c_str());
    // Printed after the misbehaviour list so the firmware option's note closes the help.
    std::printf("\n--firmware FILE writes a small firmware file (a 4100's kernel, root file system and\n"
                "rescue system) that Device > Update Module Firmware can open and send to the simulator.\n");
}

// Reads at most kMaxProjectBytes from a regular file; on failure it reports the reason itself, so
// main only has to exit with status 2.
std::optional<pelsim::Bytes> readProject(const char* path)
{
    pelsim::Bytes bytes;
    std::string error;
    if (pelsim::ReadRegularFile(path, kMaxProjectBytes, bytes, error))
        return bytes;
    std::fprintf(stderr, "%s cannot be read: %s\n", path, error.c_str());
    return std::nullopt;
}

// Returns the process exit status directly: 0 when written, 1 with the reason on stderr.
int writeFirmware(const char* path)
{
    std::string error;
    if (!pelsim::WriteExampleFirmware(path, error)) {
        std::fprintf(stderr, "%s could not be written: %s\n", path, error.c_str());
        return 1;
    }
    std::printf("Firmware file written: %s\n", path);
    return 0;
}

} // namespace

// The help and firmware forms are recognised only as the whole command line; anything else is
// option pairs followed by at most one port.
int main(int argc, char** argv)
{
    // Only as the sole argument: "--help 5000" falls through, is taken for option pairs plus a
    // port, and ends in usage with status 2.
    if (argc == 2 && (argv[1] == kHelpOption || argv[1] == kShortHelpOption)) {
        printHelp(argv[0]);
        return 0;
    }
    if (argc == 3 && argv[1] == kFirmwareOption)
        return writeFirmware(argv[2]);
    int next = 1;
    const char* projectPath = nullptr;
    std::optional<std::size_t> cutAfter;
    // Consumes one option and its value per round; a repeated --project keeps the last path, and
    // an option with no value left after it ends the loop and is then refused as a port.
    while (next + 1 < argc && (argv[next] == kProjectOption || argv[next] == kCutOption)) {
        std::size_t count = 0;
        if (argv[next] == kProjectOption) {
            projectPath = argv[next + 1];
        } else if (parseCount(argv[next + 1], count)) {
            cutAfter = count;
        } else {
            printUsage(stderr, argv[0]);
            return 2;
        }
        next += 2;
    }
    std::uint16_t port = kControllerPort;
    // After the options at most one argument may remain, and it must be a port: "a b" or
    // "--project" alone both end in usage.
    if (argc > next + 1 || (argc == next + 1 && !parsePort(argv[next], port))) {
        printUsage(stderr, argv[0]);
        return 2;
    }
    // The built-in sample is the starting configuration, and --project replaces it; --cut-after
    // then applies to whichever one is held.
    pelsim::Bytes project = SampleConfiguration();
    if (projectPath) {
        const auto read = readProject(projectPath);
        if (!read)
            return 2;
        project = *read;
    }
    // The cut only shortens: for a 100-byte project, 40 keeps the first 40 bytes, while 100 or 500
    // leaves it whole.
    if (cutAfter && *cutAfter < project.size())
        project.resize(*cutAfter);
    // Without these handlers the default action of SIGINT or SIGTERM would end the process at
    // once, skipping the destructors of the two servers below.
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    try {
        // The TCP server and the UDP responder bind the same port number on separate protocols; a
        // throw from either constructor is reported below with status 1.
        pelsim::DeviceSimulator device(port);
        pelsim::SimSearchResponder search(port);
        device.LimitRecordedRequests(kRecordBytes);
        // Stored as the file a configuration send would leave, so Read Configuration returns it as
        // if it had been sent last.
        device.SetFile(pelsim::kConfigurationSendType, project);
        device.Update([](pelsim::SimDeviceData& d) { d.modulesFromConfiguration = true; });
        // An empty variable counts as unset; an unknown name lists the known ones and returns 2,
        // which destroys both servers on the way out.
        if (const char* misbehave = std::getenv(kMisbehaveVariable);
            misbehave && *misbehave && !pelsim::ApplyMisbehaviour(device, misbehave)) {
            std::fprintf(stderr, "unknown misbehaviour %s; known: %s\n", misbehave,
                         pelsim::MisbehaviourNames().c_str());
            return 2;
        }
        // Taken after the misbehaviour is applied, so the login printed is the one the device now
        // holds.
        const pelsim::SimDeviceData data = device.Snapshot();
        std::printf("Controller simulator on 127.0.0.1:%u (TCP), device search answers on UDP 127.0.0.1:%u\n",
                    device.port(), search.port());
        std::printf("Login: %s / %s. Ctrl+C ends it.\n", data.accounts.front().user.c_str(),
                    data.accounts.front().password.c_str());
        // Output piped to another program is block-buffered, so without the flush the start-up
        // lines could stay unseen for the whole wait.
        std::fflush(stdout);
        // pause() returns after each handled signal; the loop rechecks the flag so that only
        // SIGINT or SIGTERM ends the wait.
        while (!stopRequested)
            ::pause();
    } catch (const std::exception& error) {
        // Status 1 marks a server that could not start; argument and file errors above use 2.
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
