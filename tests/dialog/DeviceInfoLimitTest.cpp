// A controller's device information file is a few hundred bytes: one past the program's limit for
// it (1 MiB), such as a hostile controller's 34 MB file, is refused with a word before a byte of it
// is read, so it neither fills the memory nor holds up the window. A file at the limit is shown.

#include "OperationRun.h"

#include "CGetDeviceInfoDlg.h"
#include "CListCtrlEx.h"
#include "DeviceDialogIds.h"
#include "SimDeviceInfoFile.h"

#include <QFile>

namespace {

constexpr std::uint8_t kDeviceInfoType = 7;
constexpr std::uint16_t kReadChunkCommand = 30204;
constexpr qsizetype kLimit = 1048576;
constexpr std::size_t kHostileModuleElements = 1000000;

// A real information file, padded with a comment to exactly size bytes.
pelsim::Bytes infoFileOfSize(qsizetype size)
{
    QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<x5_Info>\n"
                   "  <slot value=\"0\" name=\"ulTEK 4100-CPU15-C-T\" version=\"1.2\" apid=\"0x80008920\"/>\n<!--");
    const QByteArray end("-->\n</x5_Info>\n");
    xml.append(QByteArray(size - xml.size() - end.size(), ' ')).append(end);
    return pelsim::Bytes(xml.begin(), xml.end());
}

class DeviceInfoLimitTest : public OperationRunFixture {};

TEST_F(DeviceInfoLimitTest, AFilePastTheLimitIsRefusedUnreadAndOneAtItIsShown)
{
    const QString refused =
        QStringLiteral("VORNA_DownloadFile_Ex return The file on the controller is larger than this "
                       "program takes for it; nothing of it was read.");
    const QString cpuLine = QStringLiteral("slot 0(CPU)=ulTEK 4100-CPU15-C-T 1.2 ");
    const struct {
        const char* label;
        pelsim::Bytes file;
        bool shown;
    } cases[] = {
        {"a real file padded to the limit", infoFileOfSize(kLimit), true},
        {"one byte past the limit", infoFileOfSize(kLimit + 1), false},
        {"a hostile controller's file of a million modules", pelsim::BuildHugeDeviceInfoFile(kHostileModuleElements),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(c.file.size() > static_cast<std::size_t>(kLimit), !c.shown);
        simulator_.SetFile(kDeviceInfoType, c.file);
        simulator_.ClearRequests();
        CToolBaseDlg& dialog = Make(kCmdDeviceInformation);
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        const QStringList lines = infoListLines(dialog);
        if (c.shown) {
            EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
            EXPECT_EQ(lines, QStringList{cpuLine});
            EXPECT_EQ(simulator_.Requests(kReadChunkCommand).size(), static_cast<std::size_t>(kLimit / 4096));
        } else {
            EXPECT_EQ(outcome.boxes, QStringList{refused});
            EXPECT_TRUE(outcome.lines.contains(refused)) << outcome.lines.join(u'\n').toStdString();
            EXPECT_TRUE(lines.isEmpty()) << lines.join(u'\n').toStdString();
            EXPECT_TRUE(simulator_.Requests(kReadChunkCommand).empty()) << "not a byte of it was read";
            EXPECT_FALSE(QFile::exists(dialog.infoPage()->infoFilePath()));
        }
    }
}

} // namespace
