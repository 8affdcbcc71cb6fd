#pragma once
// What the device dialogs' tests share: the texts the dialog reports, short waits, and the files
// the simulated controller takes.

#include "ToolTimings.h"

#include <QByteArray>
#include <QString>

#include <chrono>

// "<caption> return <text>", as the dialog reports a call.
QString resultText(const QString& caption, int code);
QString resultText(unsigned caption, int code);
// What the dialog says of a connect that nothing on port accepted.
QString connectRefusedText(int port);
// What the dialog says of a poll or round that reached the program's own limit.
QString limitReachedText(unsigned caption);

// Every wait of the dialog short enough for a test, the boot loader's connect at one second.
ToolTimings fastTimings();

// A limit in milliseconds, stretched under the sanitizers.
std::chrono::milliseconds scaled(int milliseconds);

// One module block of a firmware file: its header and an image of imageSize bytes.
QByteArray firmwareBlock(const QByteArray& name, quint32 version, int imageSize);
// A firmware file of the current format, so that the update takes the boot-loader way.
QByteArray firmwareFile();
// A project whose one slot is the simulated controller's CPU.
QByteArray projectFile();
