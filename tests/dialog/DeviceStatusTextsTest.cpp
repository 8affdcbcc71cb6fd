// What the tool dialog shows for each status the controller ends its processing with, written
// out as the user reads it: a file sent for processing is reported with the status's own text,
// the rare ones included, and a status without a text by its number.

#include "OperationRun.h"

#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"

namespace {

class DeviceStatusTextsTest : public OperationRunFixture {};

TEST_F(DeviceStatusTextsTest, EveryProcessingStatusIsShownWithItsOwnText)
{
    constexpr std::uint8_t kStillProcessing = 10;
    const struct {
        std::uint8_t status;
        const char* shown;
    } cases[] = {
        {50, "Process status : Done."},
        {51, "Process status : Invalid firmware file."},
        {52, "Process status : Errod when upgrading CPU firmware."},
        {53, "Process status : Error when upgrading module firmware."},
        {54, "Process status : Invalid parameter for firmware upgrade."},
        {55, "Process status : Not enough memory."},
        {56, "Process status : Create thread error."},
        {57, "Process status : Config net error."},
        {58, "Process status : Config IO error."},
        {59, "Process status : Config tag error."},
        {60, "Process status : Config service error."},
        {61, "Process status : Invalid configuration content."},
        {62, "Process status : Start/Stop service error."},
        {63, "Process status : Start/Stop tag framework error."},
        {64, "Process status : Reset default error."},
        {65, "Process status : Config function is not supported."},
        {66, "Process status : Unknown status 66"},
        {255, "Process status : Unknown status 255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A file the controller does not hold yet, so that no question comes before the report.
        const QString job = writeFile(QStringLiteral("job.bin"), QByteArray(5000, static_cast<char>(c.status)));
        simulator_.Update([&](pelsim::SimDeviceData& d) { d.statusScript = {kStillProcessing, c.status}; });
        const Outcome outcome = Run(Make(kCmdSendFileForProcessing, job), IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{QString::fromLatin1(c.shown)});
        EXPECT_TRUE(outcome.lines.contains(QString::fromLatin1(c.shown))) << outcome.lines.join(u'\n').toStdString();
    }
}

} // namespace
