// Read Device Information when the controller breaks the connection during the fetch: the box
// gives the socket's own error code when the socket layer reported one.

#include "OperationRun.h"

#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "LanguagePack.h"

#include <cerrno>

namespace {

class DeviceInformationFailureTest : public OperationRunFixture {};

TEST_F(DeviceInformationFailureTest, TheBoxNamesTheSocketErrorOfABrokenFetch)
{
    const QString label = LoadLangString(kStringLabelDownload);
    const QString logged = resultText(label, VORNA_RESULT_CONNECTION);
    QString withCode;
    GetReturnCodeErrorText(withCode, VORNA_RESULT_CONNECTION, label, ECONNRESET);
    const struct {
        const char* label;
        pelsim::SimFault fault;
        QString box;
    } cases[] = {
        {"reset", pelsim::SimFault::ResetConnection(), withCode},
        {"closed", pelsim::SimFault::DropConnection(), logged}, // an orderly close has no error code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.FailCommand(kFileInfoCommand, c.fault);
        CToolBaseDlg& dialog = Make(kCmdDeviceInformation);
        const Outcome outcome = Run(dialog, IDOK);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes.join(u'\n').toStdString(), c.box.toStdString());
        EXPECT_EQ(outcome.lines.count(logged), 1) << outcome.lines.join(u'\n').toStdString();
    }
}

} // namespace
