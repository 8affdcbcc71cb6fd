#pragma once
// What the device dialogs' tests share: the texts the dialog reports, short waits, and the files
// the simulated controller takes.

#include "ToolTimings.h"

#include "QtTextPrinters.h"

namespace pelsim {
class DeviceSimulator;
}

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <chrono>
#include <cstdint>

// "<caption> return <text>", as the dialog reports a call.
QString resultText(const QString& caption, int code);
QString resultText(unsigned caption, int code);
// What the dialog says of a connect that nothing on port accepted.
QString connectRefusedText(int port);
// What the dialog says of a poll or round that reached the program's own limit.
QString limitReachedText(unsigned caption);

// The time-out of device calls that are answered: far beyond a reply on a busy machine, so that
// only a call the simulator leaves unanswered ever waits it out.
inline constexpr std::chrono::milliseconds kPatientCallTimeout{30000};

// Device commands the tests silence or look for in the controller's request log.
inline constexpr std::uint16_t kStatusCommand = 30004;
inline constexpr std::uint16_t kLoginCommand = 30400;

// The search's wait for the loopback responder: every answer is in by then, on a busy machine too.
inline constexpr std::chrono::milliseconds kSearchWait{500};

// Every wait of the dialog short enough for a test; the boot loader's calls on the patient time-out.
ToolTimings fastTimings();

// Every connection to the simulator is closed; its connection threads see a hang-up on their own
// time, which the check waits for.
void ExpectNoConnectionOpen(const pelsim::DeviceSimulator& simulator);

// One module block of a firmware file: its header and an image of imageSize bytes.
QByteArray firmwareBlock(const QByteArray& name, quint32 version, int imageSize);
// A firmware file of the current format, so that the update takes the boot-loader way: a kernel
// and a root file system of those image sizes.
QByteArray firmwareFile(int kernelImage = 3000, int rootfsImage = 2000);
// A firmware file of the older format with the modules' blocks, their images not kept by the panel.
QByteArray olderFormatFirmware(const QByteArrayList& blocks = {firmwareBlock("KERNEL_4100", 0x020301, 3000)});
// A project whose one slot is the simulated controller's CPU.
QByteArray projectFile();
// The sample project (samples/pump-station.pelx, 33,285 bytes): a whole project of this program's
// version, as Read Configuration takes one.
QByteArray sampleProject();
