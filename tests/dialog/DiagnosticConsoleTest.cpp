// The diagnostic console run through the tool dialog's own modal loop: a stand-in SSH client,
// named in the program folder's DefaultSettings.ini, notes what it was given; the password must
// reach it by a name that is no file, so that nothing of it stays on disk however the program ends.

#include "BoxMoments.h"
#include "ConfigFiles.h"
#include "DeviceDialogIds.h"
#include "IniFile.h"
#include "OperationRun.h"
#include "PuttySession.h"
#include "TestEnvironment.h"

#include "FileBytes.h"
#include "NoticeableDelays.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr const char* kUser = "diag";
constexpr const char* kPassword = "Pa55 w0rd!";
constexpr const char* kClientName = "fake-client";
// Set for the copy of this test program that runs the console and is then killed.
constexpr const char* kChildNotesVariable = "PELANDRIX_CONSOLE_CHILD_NOTES";
constexpr const char* kChildTest = "DiagnosticConsoleTest.ConsoleOfAProgramThatIsKilled";

// What the stand-in client does once it has noted its arguments and what it was given.
enum class Client { ReadsAndEnds, ReadsAndStays, EndsUnread, ReadsOnSignalAndEnds };

// A shell script that writes its notes into the folder notes; the file "pid", written last and
// whole, says it is done with the password. A client that stays sleeps as that pid.
QByteArray clientScript(const QString& notes, Client behaviour)
{
    QByteArray act;
    switch (behaviour) {
    case Client::ReadsOnSignalAndEnds: // reads only once the test has created "go"
        act = "while [ ! -e \"$notes/go\" ]; do sleep 0.05; done\n";
        [[fallthrough]];
    case Client::ReadsAndEnds:
    case Client::ReadsAndStays:
        act += "cat \"$file\" > \"$notes/content\"\n";
        break;
    case Client::EndsUnread:
        break;
    }
    const bool stays = behaviour == Client::ReadsAndStays;
    return "#!/bin/sh\n"
           "notes='" +
           QFile::encodeName(notes) +
           "'\n"
           "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$notes/argv\"\n"
           "file=; previous=\n"
           "for argument in \"$@\"; do [ \"$previous\" = -pwfile ] && file=$argument; previous=$argument; done\n"
           "stat -L -c %F \"$file\" > \"$notes/kind\" 2>/dev/null\n" +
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

// Every file under folder, apart from those under the folders left out, that holds the password.
QStringList filesHoldingThePassword(const QString& folder, const QStringList& leftOut)
{
    QStringList holding;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const bool skipped =
            std::any_of(leftOut.begin(), leftOut.end(), [&](const QString& out) { return path.startsWith(out + u'/'); });
        if (!skipped && files.fileInfo().isFile() && readAll(path).contains(kPassword))
            holding.append(path);
    }
    return holding;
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

    // The client of this case, writing its notes into notes.
    void installClient(const QString& notes, Client behaviour)
    {
        EXPECT_TRUE(QDir().mkpath(notes));
        QFile script(folder_.filePath(QString::fromLatin1(kClientName)));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(clientScript(notes, behaviour));
        script.close();
        EXPECT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The clients' notes hold what they read: the one folder a search for the password leaves out.
    QString allNotes() const { return folder_.filePath(QStringLiteral("notes")); }
    QString notesFolder(const char* label) const
    {
        return allNotes() + u'/' + QString::fromLatin1(label).replace(u' ', u'-');
    }

    // Waits for the client's last note and takes its pid.
    void waitForClient(const QString& notes)
    {
        ASSERT_TRUE(NoticeableDelays::RunEventsUntil([&] { return QFile::exists(notes + QStringLiteral("/pid")); }))
            << "the client did not run";
        client_ = readAll(notes + QStringLiteral("/pid")).trimmed().toInt();
    }

    pid_t client_ = 0;
};

// The password stood on the client's command line, then in a file that a killed program left
// behind: now the client opens a pipe by name and no file of the password exists at any time.
TEST_F(DiagnosticConsoleTest, ThePasswordReachesTheClientByAPipeAndNeverByAFile)
{
    const struct {
        const char* label;
        Client behaviour;
        bool reads;
    } cases[] = {
        {"reads and ends", Client::ReadsAndEnds, true},
        {"reads and stays", Client::ReadsAndStays, true},
        {"ends without reading", Client::EndsUnread, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString notes = notesFolder(c.label);
        installClient(notes, c.behaviour);
        const Outcome outcome = Run(Make(kCmdDiagnosticConsole), IDOK);
        EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
        waitForClient(notes);

        const QStringList arguments = QString::fromUtf8(readAll(notes + QStringLiteral("/argv"))).split(u'\n');
        ASSERT_GE(arguments.size(), 5) << arguments.join(u' ').toStdString();
        const QString passwordName = arguments[4];
        EXPECT_EQ(arguments, (QStringList{"-ssh", "-l", kUser, "-pwfile", passwordName, "-load", "DiagConsole", ""}));
        for (const QString& argument : arguments)
            EXPECT_FALSE(argument.contains(QString::fromLatin1(kPassword))) << argument.toStdString();
        EXPECT_TRUE(passwordName.startsWith(QStringLiteral("/dev/fd/"))) << passwordName.toStdString();
        EXPECT_EQ(readAll(notes + QStringLiteral("/kind")), "fifo\n");
        if (c.reads) {
            EXPECT_EQ(readAll(notes + QStringLiteral("/content")), QByteArray(kPassword) + '\n');
        }
        EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("DiagConsole"), QStringLiteral("HostName")),
                  QStringLiteral("127.0.0.1"));
        EXPECT_EQ(ReadPuttySessionValue(QStringLiteral("DiagConsole"), QStringLiteral("RemoteCommand")),
                  QStringLiteral("/bin/diag_console"));
        EXPECT_EQ(filesHoldingThePassword(TestEnvironment::HomeFolder(), {allNotes()}), QStringList{});
        if (c.behaviour == Client::ReadsAndStays) {
            EXPECT_TRUE(running(client_));
            ::kill(client_, SIGKILL);
        }
        dialog_.reset();
    }
}

// The session file belongs to the SSH client and the user: a console start changes the lines of
// the two keys it sets and keeps every other byte; a key the file lacks is added at its end, with
// the file's own line end.
TEST_F(DiagnosticConsoleTest, AConsoleStartKeepsEveryByteOfTheSessionItDoesNotSet)
{
    const struct {
        const char* label;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"a Latin-1 byte", "WinTitle=Caf\xE9 Pumpe\nHostName=10.66.66.66\nUserName=keepme\n",
         "WinTitle=Caf\xE9 Pumpe\nHostName=127.0.0.1\nUserName=keepme\nRemoteCommand=/bin/diag_console\n"},
        {"CRLF with blank lines", "UserName=keepme\r\n\r\nHostName=10.66.66.66\r\n\r\n\r\nFont=Mono\r\n",
         "UserName=keepme\r\n\r\nHostName=127.0.0.1\r\n\r\n\r\nFont=Mono\r\nRemoteCommand=/bin/diag_console\r\n"},
        {"no line end at the end", "RemoteCommand=/bin/sh\nHostNameAlias=keep=me",
         "RemoteCommand=/bin/diag_console\nHostNameAlias=keep=me\nHostName=127.0.0.1\n"},
        {"no session yet", {}, "RemoteCommand=/bin/diag_console\nHostName=127.0.0.1\n"},
    };
    const QString path = PuttySessionPath(QString::fromLatin1(kConsoleSessionName));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path);
        if (!c.before.isNull()) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            ASSERT_TRUE(WriteFileBytes(path, c.before));
        }
        const QString notes = notesFolder(c.label);
        installClient(notes, Client::ReadsAndEnds);
        const Outcome outcome = Run(Make(kCmdDiagnosticConsole), IDOK);
        EXPECT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
        waitForClient(notes);
        EXPECT_EQ(ReadFileBytes(path), c.after);
        dialog_.reset();
    }
}

// A session the console cannot set as meant (larger than a session file can be, a file nobody may
// write, a sessions folder that is a file) is left as it was, and no client is started: one started
// anyway would log in to the host the old session names, with the controller's password. The box
// and the log say why; the next start, once the session can be written, goes ahead.
TEST_F(DiagnosticConsoleTest, ASessionThatCannotBeSetStartsNoConsole)
{
    const QString path = PuttySessionPath(QString::fromLatin1(kConsoleSessionName));
    const QString sessions = QFileInfo(path).path();
    QByteArray huge;
    for (int i = 0; huge.size() <= (qint64(1) << 20); ++i)
        huge += "UserName=keepme\nWinTitle=line " + QByteArray::number(i) + " of a session much too long\n";
    const QByteArray readOnly = "HostName=10.66.66.66\nRemoteCommand=/bin/diag_console\n";
    const struct {
        const char* label;
        QByteArray session;      // null: the sessions folder is a file holding this
        QFile::Permissions mode; // of the session file
        QString why;
    } cases[] = {
        {"over the read limit", huge, QFile::ReadOwner | QFile::WriteOwner,
         QStringLiteral("it holds more than 1048576 bytes, more than any session file, and was left as it was")},
        {"read-only", readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther,
         QStringLiteral("The file is read-only: its mode lets nobody write it.")},
        {"the sessions folder is a file", {}, {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(path);
        QFile::remove(sessions);
        QDir(sessions).removeRecursively();
        if (c.session.isNull()) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(sessions).path()));
            ASSERT_TRUE(WriteFileBytes(sessions, readOnly));
        } else {
            ASSERT_TRUE(QDir().mkpath(sessions));
            ASSERT_TRUE(WriteFileBytes(path, c.session));
            ASSERT_TRUE(QFile::setPermissions(path, c.mode));
        }
        const QString notes = notesFolder(c.label);
        installClient(notes, Client::ReadsAndEnds);
        CToolBaseDlg& dialog = Make(kCmdDiagnosticConsole);
        BoxMoments moments(boxes_, simulator_);
        Outcome outcome;
        {
            ScopedMessageBoxService watched(moments);
            outcome = Run(dialog, IDOK);
        }
        dialog_.reset();
        EXPECT_EQ(moments.connectionClosed, QList<bool>{true}) << "the refusal waits with the connection closed";
        ASSERT_EQ(outcome.boxes.size(), 1);
        const QString said = outcome.boxes.front();
        EXPECT_TRUE(said.startsWith(QStringLiteral("The console was not started: its session ") + path +
                                    QStringLiteral(" could not be set to reach 127.0.0.1 (")))
            << said.toStdString();
        EXPECT_TRUE(said.endsWith(QStringLiteral("). Nothing was sent."))) << said.toStdString();
        if (!c.why.isEmpty()) {
            EXPECT_TRUE(said.contains(u'(' + c.why + u')')) << said.toStdString();
        }
        EXPECT_TRUE(outcome.lines.contains(said));
        EXPECT_EQ(ReadFileBytes(c.session.isNull() ? sessions : path), c.session.isNull() ? readOnly : c.session);

        // Mended, the next start runs the client; the refused one left no trace of a client.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(path);
        QFile::remove(sessions);
        const QString next = notesFolder("after the refusal");
        QDir(next).removeRecursively();
        installClient(next, Client::ReadsAndEnds);
        const Outcome started = Run(Make(kCmdDiagnosticConsole), IDOK);
        dialog_.reset();
        EXPECT_TRUE(started.boxes.isEmpty()) << started.boxes.join(u'\n').toStdString();
        waitForClient(next);
        EXPECT_EQ(QDir(notes).entryList(QDir::Files), QStringList{}) << "a client ran for the refused start";
    }
}

// Runs in a copy of this test program only: opens the console, says so, and then neither handles
// an event nor ends until the test that started it kills it.
TEST_F(DiagnosticConsoleTest, ConsoleOfAProgramThatIsKilled)
{
    const QString notes = qEnvironmentVariable(kChildNotesVariable);
    if (notes.isEmpty())
        GTEST_SKIP() << "runs only as the program killed by AKilledProgramLeavesNoPasswordOnDisk";
    installClient(notes, Client::ReadsOnSignalAndEnds);
    const Outcome outcome = Run(Make(kCmdDiagnosticConsole), IDOK);
    ASSERT_TRUE(outcome.boxes.isEmpty()) << outcome.boxes.join(u'\n').toStdString();
    QFile started(notes + QStringLiteral("/started"));
    ASSERT_TRUE(started.open(QIODevice::WriteOnly));
    started.close();
    for (;;)
        ::pause();
}

// kill -9 of the program while the console runs: the client still gets the password, and no file
// anywhere under the user's folders holds it afterwards.
TEST_F(DiagnosticConsoleTest, AKilledProgramLeavesNoPasswordOnDisk)
{
    const QString notes = notesFolder("killed program");
    ASSERT_TRUE(QDir().mkpath(notes));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildNotesVariable), notes);
    program.setProcessEnvironment(environment);
    program.setProgram(QCoreApplication::applicationFilePath());
    program.setArguments({QStringLiteral("--gtest_filter=") + QString::fromLatin1(kChildTest)});
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(NoticeableDelays::RunEventsUntil(
        [&] { return QFile::exists(notes + QStringLiteral("/started")) || program.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(QFile::exists(notes + QStringLiteral("/started"))) << "the program ended before the console ran";

    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    QFile go(notes + QStringLiteral("/go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    waitForClient(notes);

    EXPECT_EQ(readAll(notes + QStringLiteral("/content")), QByteArray(kPassword) + '\n');
    // The killed program's own folders lie under this one's; the client's notes hold what it read.
    EXPECT_EQ(filesHoldingThePassword(TestEnvironment::HomeFolder(), {allNotes()}), QStringList{});
}

} // namespace
