// The diagnostic console run through the tool dialog's own modal loop: a stand-in SSH client,
// named in the program folder's DefaultSettings.ini, notes what it was given; the password must
// reach it through a file of this user's only, gone once the client has it, ends, or the dialog goes.

#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "IniFile.h"
#include "OperationRun.h"
#include "PrivateTempFolder.h"
#include "PuttySession.h"

#include "NoticeableDelays.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/types.h>

namespace {

constexpr const char* kUser = "diag";
constexpr const char* kPassword = "Pa55 w0rd!";
constexpr const char* kClientName = "fake-client";

// What the stand-in client does once it has noted its arguments and the file's mode.
enum class Client { ReadsAndEnds, ReadsAndStays, HoldsOpenAndStays, EndsUnread };

// A shell script that writes its notes into the folder notes; the file "pid", written last and
// whole, says it is done with the password file. A client that stays sleeps as that pid.
QByteArray clientScript(const QString& notes, Client behaviour)
{
    QByteArray act;
    switch (behaviour) {
    case Client::ReadsAndEnds:
    case Client::ReadsAndStays:
        act = "cat \"$file\" > \"$notes/content\"\n";
        break;
    case Client::HoldsOpenAndStays: // read, but the file stays open until the client ends
        act = "exec 3< \"$file\"\ncat <&3 > \"$notes/content\"\n";
        break;
    case Client::EndsUnread:
        break;
    }
    const bool stays = behaviour == Client::ReadsAndStays || behaviour == Client::HoldsOpenAndStays;
    return "#!/bin/sh\n"
           "notes='" +
           QFile::encodeName(notes) +
           "'\n"
           "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$notes/argv\"\n"
           "file=; previous=\n"
           "for argument in \"$@\"; do [ \"$previous\" = -pwfile ] && file=$argument; previous=$argument; done\n"
           "stat -c %a \"$file\" > \"$notes/mode\" 2>/dev/null\n" +
           act + "echo $$ > \"$notes/pid.new\" && mv \"$notes/pid.new\" \"$notes/pid\"\n" +
           (stays ? "exec sleep 600\n" : "");
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool running(pid_t pid)
{
    return pid > 0 && ::kill(pid, 0) == 0;
}

class DiagnosticConsoleTest : public OperationRunFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.isValid());
        // The program folder of this test: the shipped settings, the client named relative to it.
        const QString settings = folder_.filePath(QStringLiteral("DefaultSettings.ini"));
        ASSERT_TRUE(QFile::copy(QDir(QStringLiteral(PELANDRIX_RUNTIME_DIR)).filePath(QStringLiteral("DefaultSettings.ini")),
                                settings));
        ASSERT_TRUE(QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Help"), QStringLiteral("Putty_Link "),
                                              QString::fromLatin1(kClientName), settings));
        SetProgramDirectory(folder_.path());
        simulator_.Update([](pelsim::SimDeviceData& device) { device.accounts = {{kUser, kPassword}}; });
        adjustHooks_ = [](ToolDialogHooks& hooks) {
            hooks.connection.askLogin = [] {
                return DeviceLogin{QString::fromLatin1(kUser), QString::fromLatin1(kPassword)};
            };
        };
    }

    void TearDown() override
    {
        SetProgramDirectory(QStringLiteral(PELANDRIX_RUNTIME_DIR));
        if (running(client_))
            ::kill(client_, SIGKILL);
    }

    // The client of this case, in a notes folder of its own.
    QString installClient(const char* label, Client behaviour)
    {
        const QString notes = folder_.filePath(QString::fromLatin1(label).replace(u' ', u'-'));
        EXPECT_TRUE(QDir().mkpath(notes));
        QFile script(folder_.filePath(QString::fromLatin1(kClientName)));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(clientScript(notes, behaviour));
        script.close();
        EXPECT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        return notes;
    }

    pid_t client_ = 0;
};

// Any local user could read the password from the process list while the console was open: it
// stood on the client's command line after -pw.
TEST_F(DiagnosticConsoleTest, ThePasswordReachesTheClientByAPrivateFileThatGoesAway)
{
    const struct {
        const char* label;
        Client behaviour;
        bool reads;
    } cases[] = {
        {"reads and ends", Client::ReadsAndEnds, true},
        {"reads and stays", Client::ReadsAndStays, true},
        {"holds the file open and stays", Client::HoldsOpenAndStays, true},
        {"ends without reading", Client::EndsUnread, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString notes = installClient(c.label, c.behaviour);
        const Outcome outcome = Run(Make(kCmdDiagnosticConsole), IDOK);
        EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
        ASSERT_TRUE(NoticeableDelays::RunEventsUntil([&] { return QFile::exists(notes + QStringLiteral("/pid")); }))
            << "the client did not run";
        client_ = readAll(notes + QStringLiteral("/pid")).trimmed().toInt();

        const QStringList arguments = QString::fromUtf8(readAll(notes + QStringLiteral("/argv"))).split(u'\n');
        ASSERT_GE(arguments.size(), 5) << arguments.join(u' ').toStdString();
        const QString passwordFile = arguments[4];
        EXPECT_EQ(arguments, (QStringList{"-ssh", "-l", kUser, "-pwfile", passwordFile, "-load", "DiagConsole", ""}));
        for (const QString& argument : arguments)
            EXPECT_FALSE(argument.contains(QString::fromLatin1(kPassword))) << argument.toStdString();
        EXPECT_EQ(QFileInfo(passwordFile).absolutePath(), PrivateTempFolder());
        EXPECT_EQ(readAll(notes + QStringLiteral("/mode")), "600\n");
        if (c.reads) {
            EXPECT_EQ(readAll(notes + QStringLiteral("/content")), QByteArray(kPassword) + '\n');
        }
        EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("DiagConsole"), QStringLiteral("HostName")),
                  QStringLiteral("127.0.0.1"));
        EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("DiagConsole"), QStringLiteral("RemoteCommand")),
                  QStringLiteral("/bin/diag_console"));

        if (c.behaviour == Client::HoldsOpenAndStays) {
            // Not read to its end yet as far as the program can tell: closing the dialog keeps it
            // for the client, whose end removes it.
            dialog_.reset();
            QCoreApplication::processEvents();
            EXPECT_TRUE(QFile::exists(passwordFile)) << "removed before the client had read it";
            ::kill(client_, SIGKILL);
        }
        EXPECT_TRUE(NoticeableDelays::RunEventsUntil([&] { return !QFile::exists(passwordFile); }));
        if (c.behaviour == Client::ReadsAndStays) {
            EXPECT_TRUE(running(client_)) << "removed while the client still runs";
            ::kill(client_, SIGKILL);
        }
        dialog_.reset();
    }
}

} // namespace
