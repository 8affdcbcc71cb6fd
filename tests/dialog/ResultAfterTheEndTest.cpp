// The box that tells how an operation ended comes once it has ended: no progress window
// is left on screen under it, and the simulated controller has seen the connection close before
// the box waits for the user. Read Configuration when the settings file beside the program is
// unusable (no project can then be opened to check the read) keeps the user's file and says why.

#include "BoxMoments.h"
#include "OperationRun.h"

#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"
#include "FileBytes.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr std::uint8_t kReadConfigurationType = 1;
constexpr std::uint16_t kReadChunkCommand = 30204;

class ResultAfterTheEndTest : public OperationRunFixture {};

TEST_F(ResultAfterTheEndTest, TheResultBoxComesAfterTheWindowAndTheConnectionHaveEnded)
{
    const QByteArray project = sampleProject();
    const QByteArray earlier("<Project>the user's own</Project>\n");
    QTemporaryDir noSettings; // a program folder without its settings file
    ASSERT_TRUE(noSettings.isValid());
    const QString programFolder = ProgramDirectory();
    const QString target = folder_.filePath(QStringLiteral("chosen.pelx"));
    const QString kept = QStringLiteral("the file was left as it was: ") + target;
    const struct {
        const char* label;
        int command;
        std::function<void()> arrange;
        QString said;
        QByteArray fileAfter;
    } cases[] = {
        {"a read", kCmdReadConfiguration, [] {}, QStringLiteral("The controller's configuration was read into %1.").arg(target),
         project},
        {"a read cut off by the controller", kCmdReadConfiguration,
         [this] { simulator_.FailCommand(kReadChunkCommand, pelsim::SimFault::DropConnection(), 1, 1); },
         resultText(kStringLabelDownload, VORNA_RESULT_CONNECTION) + QStringLiteral("\r\nThe file was left as it was: ") +
             target,
         earlier},
        {"a read that cannot be checked: the settings file is missing", kCmdReadConfiguration,
         [&] { SetProgramDirectory(noSettings.path()); },
         QStringLiteral("The configuration read cannot be checked as a project; ") + kept +
             QStringLiteral("\nNo project was opened: the program's settings file %1/DefaultSettings.ini is missing. "
                            "Without it parts of a project would be lost. Put the file back beside the program or "
                            "install the program again.")
                 .arg(noSettings.path()),
         earlier},
        {"a send", kCmdSendConfiguration, [] {}, QStringLiteral("Export configuration file : Done."), earlier},
        {"a restart", kCmdRestart, [] {}, QStringLiteral("VORNA_Restart return success"), earlier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        simulator_.ClearFaults();
        simulator_.SetFile(kReadConfigurationType, pelsim::Bytes(project.begin(), project.end()));
        QFile::remove(target);
        writeFile(QStringLiteral("chosen.pelx"), earlier);
        const QString path = c.command == kCmdSendConfiguration ? writeFile(QStringLiteral("sent.pelx"), project) : target;
        CToolBaseDlg& dialog = Make(c.command, path);
        c.arrange();
        BoxMoments moments(boxes_, simulator_);
        Outcome outcome;
        {
            ScopedMessageBoxService watched(moments);
            outcome = Run(dialog, IDOK);
        }
        SetProgramDirectory(programFolder);
        ExpectEndedCleanly(outcome);
        EXPECT_EQ(outcome.boxes, QStringList{c.said});
        EXPECT_EQ(moments.windowsUnder, QList<int>{0}) << "no progress window under the box";
        EXPECT_EQ(moments.connectionClosed, QList<bool>{true}) << "the connection had ended";
        EXPECT_EQ(ReadFileBytes(target), c.fileAfter);
    }
}

} // namespace
