/*
 * Builds what the device-dialog tests compare against and feed in: report texts formed the way the
 * dialog forms them, a set of short waits, and firmware and project files made as byte arrays. The
 * text helpers go through GetReturnCodeText and the language pack, so expected strings follow the
 * dialog's wording. The firmware builders write little-endian header fields at fixed offsets.
 * firmwareFile and olderFormatFirmware put a file header before blocks made by firmwareBlock.
 */
#include "ToolTestData.h"

#include "DeviceResultTexts.h"
#include "FirmwareFile.h"
#include "LanguagePack.h"

#include "DeviceSimulator.h"
#include "NoticeableDelays.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include <cerrno>

using namespace std::chrono_literals;

QString resultText(const QString& caption, int code)
{
    QString text;
    GetReturnCodeText(text, code, caption);
    return text;
}

QString resultText(unsigned caption, int code)
{
    return resultText(LoadLangString(caption), code);
}

// ECONNREFUSED comes from the platform's errno values, so the text carries the number the local
// socket layer uses.
QString connectRefusedText(int port)
{
    return QStringLiteral("VORNA_Connect : the connection was refused; nothing accepts connections on port %1 of "
                          "that address (socket error %2).")
        .arg(port)
        .arg(ECONNREFUSED);
}

QString limitReachedText(unsigned caption)
{
    return LoadLangString(caption) +
           QStringLiteral(" : the controller did not finish the operation within the program's limit.");
}

// Every wait shrinks to a few milliseconds. The switch time-out and the pauses before the report
// and after the fetch are zero.
ToolTimings fastTimings()
{
    ToolTimings timings;
    timings.statusPoll = 5ms;
    timings.readyCheck = 2ms;
    timings.afterReady = 5ms;
    timings.beforeReport = 0ms;
    timings.afterFetch = 0ms;
    timings.tick = 5ms;
    timings.reconnectWait = 5ms;
    timings.bootConnectTimeout = kPatientCallTimeout;
    timings.switchTimeout = 0ms;
    timings.progressWindowTick = 5ms;
    return timings;
}


void ExpectNoConnectionOpen(const pelsim::DeviceSimulator& simulator)
{
    // The count is read again for the message, so it shows what was still open when the wait gave
    // up.
    EXPECT_TRUE(NoticeableDelays::WaitUntil([&simulator] { return simulator.OpenConnections() == 0; }))
        << simulator.OpenConnections() << " connections still open";
}

QByteArray firmwareBlock(const QByteArray& name, quint32 version, int imageSize)
{
    // The 104-byte header holds its own length at 0, the name at 8, the image size at 72 and the
    // version at 100. The image that follows is filled with the name's first character, so the
    // default kernel block is 104 + 3000 bytes.
    QByteArray header(104, '\0');
    qToLittleEndian<quint32>(104, header.data());
    header.replace(8, name.size(), name);
    qToLittleEndian<quint32>(static_cast<quint32>(imageSize), header.data() + 72);
    qToLittleEndian<quint32>(version, header.data() + 100);
    return header + QByteArray(imageSize, name.at(0));
}

QByteArray firmwareFile(int kernelImage, int rootfsImage)
{
    QByteArray file(64, '\0');
    // The file header holds its length at 0, the format at 4 and the block count, two, at 20.
    qToLittleEndian<quint32>(64, file.data());
    qToLittleEndian<quint32>(kFirmwareFormatCurrent, file.data() + 4);
    qToLittleEndian<quint32>(2, file.data() + 20);
    return file + firmwareBlock("KERNEL_4100", 0x020301, kernelImage) + firmwareBlock("ROOTFS_4100", 0x010101, rootfsImage);
}

QByteArray olderFormatFirmware(const QByteArrayList& blocks)
{
    QByteArray header(92, '\0');
    // The header holds its length, 92, at 0 and the block count at 80. The blocks follow back to
    // back.
    qToLittleEndian<quint32>(92, header.data());
    qToLittleEndian<quint32>(0x03000000, header.data() + 4);
    qToLittleEndian<quint32>(static_cast<quint32>(blocks.size()), header.data() + 80);
    return header + blocks.join();
}

QByteArray projectFile()
{
    return "<?xml version=\"1.0\"?>\n<Project><Product><DeviceConfiguration>"
           "<Slot0 Result=\"0\" Name=\"ulTEK 4100-CPU15-C-T\" APID=\"0x80008920\"/>"
           "</DeviceConfiguration></Product></Project>\n";
}

QByteArray sampleProject()
{
    QFile file(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
    // A failed open is recorded as a test failure, and the empty contents are returned, so the
    // calling test goes on.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << PELANDRIX_SAMPLE_PROJECT;
    return file.readAll();
}
