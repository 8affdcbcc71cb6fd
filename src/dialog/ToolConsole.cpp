// The diagnostic console: the SSH client started with the device login and a saved session that
// runs the controller's console program.

#include "CToolBaseDlg.h"

#include "CDataCenter.h"
#include "ConfigFiles.h"
#include "ConsolePasswordPipe.h"
#include "DeviceDialogIds.h"
#include "IniFile.h"
#include "MessageBoxService.h"
#include "PuttySession.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>

namespace {

constexpr const char* kHelpSection = "Help";
constexpr const char* kConsoleProgramKey = "Putty_Link "; // the key is written with its blank
constexpr const char* kDefaultConsoleProgram = "/usr/bin/putty";
constexpr int kProgramPathMax = 256;
constexpr const char* kRemoteCommandKey = "RemoteCommand";
constexpr const char* kRemoteCommand = "/bin/diag_console";
constexpr const char* kHostNameKey = "HostName";
constexpr const char* kConsoleFailed = "The console program cannot be started: %1";
constexpr const char* kPasswordPipeFailed = "The console's password cannot be handed over: %1";
constexpr const char* kSessionNotWritten =
    "The console was not started: its session %1 could not be set to reach %2 (%3). Nothing was sent.";

} // namespace

bool CToolBaseDlg::OpenDiagnosticConsole()
{
    const auto* box = item<QComboBox>(kComboDeviceAddress);
    const QString address = box ? box->currentText().trimmed().section(u' ', 0, 0) : QString();
    const QString settings = GetDefaultSettingsPath();
    if (settings.isEmpty())
        return false;
    const QString link =
        GetPrivateProfileString(QString::fromLatin1(kHelpSection), QString::fromLatin1(kConsoleProgramKey),
                                QString::fromLatin1(kDefaultConsoleProgram), settings)
            .left(kProgramPathMax);
    const QString program = QDir::isAbsolutePath(link) ? link : QDir(ProgramDirectory()).filePath(link);
    const auto fail = [this](const QString& text) {
        Log(text);
        HoldBox(text, MB_OK | MB_ICONERROR);
        return true;
    };
    // The client goes where the session says: started with a session that still names another
    // host, it would hand that host the controller's password.
    const QString session = QString::fromLatin1(kConsoleSessionName);
    const SaveResult written = WritePuttySessionValues(
        session, {{QString::fromLatin1(kRemoteCommandKey), QString::fromLatin1(kRemoteCommand)},
                  {QString::fromLatin1(kHostNameKey), address}});
    if (!written) {
        const QString why = written.Reason().isEmpty() ? written.Error() : written.Reason();
        return fail(QString::fromLatin1(kSessionNotWritten).arg(PuttySessionPath(session), address, why));
    }
    // Any local user can read a command line, and a file may outlive a program that is killed:
    // the password goes by a pipe only the client inherits.
    ConsolePasswordPipe password;
    if (!password.Write(model_.LoginPassword))
        return fail(QString::fromLatin1(kPasswordPipeFailed).arg(password.errorString()));
    QProcess client;
    client.setProgram(program);
    client.setArguments({QStringLiteral("-ssh"), QStringLiteral("-l"), QString::fromUtf8(model_.LoginUserName),
                         QStringLiteral("-pwfile"), password.path(), QStringLiteral("-load"), session});
    if (!password.StartDetached(client))
        return fail(QString::fromLatin1(kConsoleFailed).arg(program));
    return true;
}
