// Read Configuration against the simulated controller: it gives back the configuration that Send
// Configuration has put there, and says clearly when the controller has none.

#include "OperationRun.h"

#include "CUpdateDlg.h"
#include "DeviceDialogIds.h"
#include "DeviceResultTexts.h"

#include <QFile>

namespace {

class ConfigurationReadBackTest : public OperationRunFixture {
protected:
    QByteArray readBack(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return file.readAll();
    }
};

TEST_F(ConfigurationReadBackTest, TheConfigurationSentIsTheOneReadBack)
{
    // Large enough to take several chunks both ways.
    QByteArray project = projectFile();
    project.append(QByteArray(20000, ' ')).append("<!-- end -->\n");
    CToolBaseDlg& send = Make(kCmdSendConfiguration, writeFile(QStringLiteral("sent.pelx"), project));
    const Outcome sent = Run(send, IDOK);
    ExpectEndedCleanly(sent);
    ASSERT_EQ(sent.boxes, QStringList{QStringLiteral("Export configuration file : Done.")});

    const QString target = folder_.filePath(QStringLiteral("read.pelx"));
    CToolBaseDlg& read = Make(kCmdReadConfiguration, target);
    const Outcome outcome = Run(read, IDOK);
    ExpectEndedCleanly(outcome);
    EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
    EXPECT_TRUE(outcome.lines.contains(resultText(kStringLabelDownload, 0)));
    EXPECT_EQ(readBack(target), project);
}

TEST_F(ConfigurationReadBackTest, AControllerWithoutAConfigurationSaysSoAndTheUsersFileStays)
{
    const QByteArray earlier("<Project>kept</Project>\n");
    const QString target = writeFile(QStringLiteral("earlier.pelx"), earlier);
    CToolBaseDlg& read = Make(kCmdReadConfiguration, target);
    const Outcome outcome = Run(read, IDOK);
    ExpectEndedCleanly(outcome);
    const QString noFile = resultText(kStringLabelDownload, pelsim::kStatusCannotOpenFile);
    EXPECT_EQ(outcome.boxes, QStringList{noFile});
    EXPECT_EQ(outcome.lines.count(noFile), 1) << outcome.lines.join(u'\n').toStdString();
    EXPECT_EQ(readBack(target), earlier);
}

} // namespace
