// The batch save of the real program, run as its own process on the offscreen platform with its
// user folders in a private temporary folder.
#include "CDataCenter.h"
#include "CTemplatePlacer.h"
#include "ChildReport.h"
#include "ConfigFiles.h"
#include "DeepFolders.h"
#include "ExchangedProjectFiles.h"
#include "FileBytes.h"
#include "ForkedListener.h"
#include "HostileProjectFiles.h"
#include "IniFile.h"
#include "OtherAccount.h"
#include "OutOfRangeProject.h"
#include "PlacedListFiles.h"
#include "PrivateTempFolder.h"
#include "SanitizerSlowdown.h"
#include "WholeFileSave.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

// A run that is given up on as hung, and the time by which a refused or failed run must have
// ended: generous, as a run reading a large file on a busy machine may wait long for its turn.
constexpr int kRunTimeoutMs = SanitizerSlowdown::Scaled(120000);
constexpr int kPromptEndMs = SanitizerSlowdown::Scaled(10000);
// Set to a folder to have the sample project of the README written there.
constexpr const char* kSampleFolderVariable = "PELANDRIX_SAMPLE_DIR";
constexpr const char* kSampleName = "pump-station.pelx";
// Set to a folder to have the seeds of the project file fuzzer written there.
constexpr const char* kFuzzSeedFolderVariable = "PELANDRIX_FUZZ_SEED_DIR";
// Each seed's product and the modules in its slots from 1 on.
const struct {
    const char* model;
    QStringList modules;
} kFuzzSeeds[] = {
    {"ulTEK 2301-HSPA-IEC-T", {}},
    {"ulTEK 4200-2-IEC-T", {QStringLiteral("42M-2816"), QStringLiteral("42M-5470")}},
};
// What a file the program reads may take in memory, at most, per byte of the file.
constexpr qint64 kMemoryPerFileByte = 10;

QString programPath()
{
    return QDir(QString::fromUtf8(PELANDRIX_RUNTIME_DIR)).filePath(QStringLiteral("pelandrix"));
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A compact project built from the shipped product template and saved by the program's writer.
bool writeProject(const QString& path, const QString& name)
{
    CDataCenter model;
    CTemplatePlacer placer(model);
    NewProjectChoice choice;
    choice.ProjectName = name;
    choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
    return placer.BuildNewProject(choice) && model.SaveProject(path);
}

// A run of which the peak memory is known: the test waits for the program itself.
struct MeasuredRun {
    int exitCode = -1;
    bool finished = false;
    qint64 peakBytes = 0;
};

// The names of the plain files in the folder as the file system holds them, in byte order: Qt
// passes over names that are no UTF-8 text.
QByteArrayList fileNamesIn(const QByteArray& folder)
{
    QByteArrayList names;
    if (DIR* listing = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(listing)) {
            if (entry->d_type == DT_REG)
                names.append(QByteArray(entry->d_name));
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Pointers to the texts, ending in null, as execve takes them; the texts must outlive them.
std::vector<char*> NullTerminated(std::vector<QByteArray>& texts)
{
    std::vector<char*> pointers;
    for (QByteArray& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

struct ProgramRun {
    int exitCode = -1;
    bool finished = false;
    qint64 elapsedMs = 0;
    QByteArray errors;
    QByteArray output;
};

struct LimitedRun {
    bool finished = false;
    bool exited = false;
    int exitCode = -1;
    int signal = 0;
    QByteArray errors;
};

class BatchSaveProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    }

    QString path(const char* name) const { return QDir(home.path()).filePath(QString::fromLatin1(name)); }
    // The path as the system names it, no link on the way: what the program remembers.
    QString realPath(const char* name) const
    {
        return QDir(QFileInfo(home.path()).canonicalFilePath()).filePath(QString::fromLatin1(name));
    }

    ProgramRun run(const QStringList& arguments, const QString& workingFolder = QString())
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(workingFolder);
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        ProgramRun result;
        result.finished = process.waitForFinished(kRunTimeoutMs);
        result.elapsedMs = clock.elapsed();
        if (!result.finished) {
            process.kill();
            process.waitForFinished();
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = process.readAllStandardError();
        result.output = process.readAllStandardOutput();
        return result;
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(variable),
                               QDir(home.path()).filePath(QString::fromLatin1(variable)));
        environment.insert(environmentChanges);
        return environment;
    }

    // The program's messages go to errors.txt in the test's folder.
    MeasuredRun runMeasured(const QStringList& arguments)
    {
        std::vector<QByteArray> rawArguments;
        for (const QString& argument : arguments)
            rawArguments.push_back(QFile::encodeName(argument));
        return runRaw(rawArguments);
    }

    // The arguments handed over as the bytes given, whatever text they are.
    MeasuredRun runRaw(const std::vector<QByteArray>& arguments)
    {
        std::vector<QByteArray> argumentTexts{QFile::encodeName(programPath())};
        argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
        std::vector<QByteArray> environmentTexts;
        for (const QString& entry : environment().toStringList())
            environmentTexts.push_back(entry.toLocal8Bit());
        std::vector<char*> argv = NullTerminated(argumentTexts);
        std::vector<char*> envp = NullTerminated(environmentTexts);
        const int errors =
            ::open(QFile::encodeName(path("errors.txt")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        MeasuredRun result;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(errors, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(errors);
        if (child < 0)
            return result;
        int status = 0;
        struct rusage usage {};
        result.finished = AwaitChildExit(child, std::chrono::milliseconds(kRunTimeoutMs)) && ::wait4(child, &status, 0, &usage) == child;
        if (!result.finished) {
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
        }
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.peakBytes = qint64(usage.ru_maxrss) * 1024;
        return result;
    }

    // A run under a file size limit, with the signal of that limit at its default, as a shell's
    // ulimit -f leaves it. Its messages come through a pipe, which no file size limit holds.
    LimitedRun runWithFileSizeLimit(const QStringList& arguments, rlim_t bytes)
    {
        std::vector<QByteArray> argumentTexts{QFile::encodeName(programPath())};
        for (const QString& argument : arguments)
            argumentTexts.push_back(QFile::encodeName(argument));
        std::vector<QByteArray> environmentTexts;
        for (const QString& entry : environment().toStringList())
            environmentTexts.push_back(entry.toLocal8Bit());
        std::vector<char*> argv = NullTerminated(argumentTexts);
        std::vector<char*> envp = NullTerminated(environmentTexts);
        LimitedRun result;
        int errors[2];
        if (::pipe2(errors, O_CLOEXEC) != 0)
            return result;
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(errors[1], STDERR_FILENO);
            const rlimit limit{bytes, bytes};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_DFL);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(errors[1]);
        if (child < 0) {
            ::close(errors[0]);
            return result;
        }
        pollfd readable{errors[0], POLLIN, 0};
        char buffer[4096];
        for (;;) {
            const int ready = ::poll(&readable, 1, kRunTimeoutMs);
            if (ready < 0 && errno == EINTR)
                continue;
            const ssize_t got = ready > 0 ? ::read(errors[0], buffer, sizeof buffer) : -1;
            if (got <= 0)
                break;
            result.errors.append(buffer, static_cast<qsizetype>(got));
        }
        ::close(errors[0]);
        result.finished = AwaitChildExit(child, std::chrono::milliseconds(kRunTimeoutMs));
        if (!result.finished)
            ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        result.exited = WIFEXITED(status);
        result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        return result;
    }

    QString profilePath() const
    {
        return QDir(home.path()).filePath(QStringLiteral("XDG_DATA_HOME/Zerv/Pelandrix/Profile.ini"));
    }

    QString latestProject() const
    {
        return GetPrivateProfileString(QStringLiteral("Preference"), QStringLiteral("LatestProject"), QString(),
                                       profilePath());
    }

    QTemporaryDir home;
    // Applied over the run's environment.
    QProcessEnvironment environmentChanges;
    // The executable run() starts.
    QString program = programPath();
};

TEST_F(BatchSaveProcessTest, WritesTheOutputRemembersItAndLeavesTheInput)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    const QByteArray a = readAll(path("a.pelx"));

    const ProgramRun toB = run({QStringLiteral("-S"), path("a.pelx"), path("b.pelx")});
    ASSERT_TRUE(toB.finished);
    EXPECT_EQ(toB.exitCode, 0) << toB.errors.toStdString();
    const QByteArray b = readAll(path("b.pelx"));
    EXPECT_TRUE(b.contains("<Project Result=\"b\"")) << b.left(200).toStdString();
    EXPECT_EQ(readAll(path("a.pelx")), a);
    EXPECT_EQ(latestProject(), path("b.pelx"));

    // Twice on its own output: the same bytes.
    const ProgramRun again = run({QStringLiteral("-S"), path("b.pelx")});
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_EQ(readAll(path("b.pelx")), b);

    // In place: a.pelx is rewritten and keeps its name; a Qt option after it is Qt's, no output.
    for (const QStringList& options :
         {QStringList(), QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen")}}) {
        const ProgramRun inPlace = run(QStringList{QStringLiteral("-S"), path("a.pelx")} + options);
        EXPECT_EQ(inPlace.exitCode, 0) << inPlace.errors.toStdString();
        EXPECT_TRUE(readAll(path("a.pelx")).contains("<Project Result=\"a\""));
        EXPECT_EQ(latestProject(), path("a.pelx"));
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), (QStringList{"a.pelx", "b.pelx"}));
}

// Names with more than one dot, blanks and letters beyond ASCII reach the program whole, also
// under the C locale of a scheduled job: the output is written under exactly its name, the project
// is named by all of it before the last dot, and the whole path is remembered.
TEST_F(BatchSaveProcessTest, FileNamesWithDotsBlanksAndOtherLettersAreKeptWhole)
{
    const struct {
        const char* input;
        const char* output;
        const char* projectName;
    } names[] = {
        {"pump.v2.pelx", "pump.v3.pelx", "pump.v3"},
        {"Pump station 3.pelx", "Pump station 3 copy.pelx", "Pump station 3 copy"},
        {"Pumpwerk Süd.Ölstand.pelx", "Pumpwerk Nord.Ölstand.v2.pelx", "Pumpwerk Nord.Ölstand.v2"},
        {"насос станция.pelx", "насос станция 2.pelx", "насос станция 2"},
    };
    QStringList written;
    for (const char* locale : {"", "C"}) {
        environmentChanges.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
        for (const auto& name : names) {
            SCOPED_TRACE(std::string(name.input) + (*locale ? " under the C locale" : ""));
            const QString input = QDir(home.path()).filePath(QString::fromUtf8(name.input));
            const QString output = QDir(home.path()).filePath(QString::fromUtf8(name.output));
            ASSERT_TRUE(writeProject(input, QStringLiteral("before")));
            const QByteArray inputBytes = readAll(input);

            const ProgramRun saved = run({QStringLiteral("-S"), input, output});
            ASSERT_TRUE(saved.finished);
            EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
            const QByteArray result = readAll(output);
            EXPECT_TRUE(result.contains("<Project Result=\"" + QByteArray(name.projectName) + '"'))
                << result.left(200).toStdString();
            EXPECT_EQ(readAll(input), inputBytes);
            EXPECT_EQ(latestProject(), output);

            const ProgramRun inPlace = run({QStringLiteral("-S"), input});
            EXPECT_EQ(inPlace.exitCode, 0) << inPlace.errors.toStdString();
            EXPECT_TRUE(readAll(input).contains("<Project Result=\"before\""));
            EXPECT_EQ(latestProject(), input);
            written << QString::fromUtf8(name.input) << QString::fromUtf8(name.output);
        }
    }
    written.removeDuplicates();
    written.sort();
    QStringList listed = QDir(home.path()).entryList(QDir::Files);
    listed.sort();
    EXPECT_EQ(listed, written);
}

// The launch window opens the latest project from wherever the program was started.
TEST_F(BatchSaveProcessTest, RelativePathsAreRememberedInFull)
{
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("plant/in")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("plant/out")));
    ASSERT_TRUE(writeProject(path("plant/in/a.pelx"), QStringLiteral("a")));
    const QString plant = path("plant");

    const ProgramRun toB =
        run({QStringLiteral("-S"), QStringLiteral("in/a.pelx"), QStringLiteral("./in/../out/b.pelx")}, plant);
    ASSERT_TRUE(toB.finished);
    EXPECT_EQ(toB.exitCode, 0) << toB.errors.toStdString();
    EXPECT_TRUE(readAll(path("plant/out/b.pelx")).contains("<Project Result=\"b\""));
    EXPECT_EQ(latestProject(), path("plant/out/b.pelx"));

    const ProgramRun inPlace = run({QStringLiteral("-S"), QStringLiteral("in//a.pelx")}, plant);
    EXPECT_EQ(inPlace.exitCode, 0) << inPlace.errors.toStdString();
    EXPECT_EQ(latestProject(), path("plant/in/a.pelx"));
}

TEST_F(BatchSaveProcessTest, GarbageEndsSoonWithAnErrorAndWritesNothing)
{
    QFile garbage(path("garbage.pelx"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("\x01\x02 this is no project");
    garbage.close();

    const struct {
        const char* label;
        QStringList arguments;
    } cases[] = {
        {"garbage", {QStringLiteral("-S"), path("garbage.pelx"), path("out.pelx")}},
        {"missing", {QStringLiteral("-S"), path("missing.pelx"), path("out.pelx")}},
        {"no path", {QStringLiteral("-S")}},
    };
    for (const auto& c : cases) {
        const ProgramRun failed = run(c.arguments);
        ASSERT_TRUE(failed.finished) << c.label;
        EXPECT_NE(failed.exitCode, 0) << c.label;
        EXPECT_LT(failed.elapsedMs, kPromptEndMs) << c.label;
        EXPECT_FALSE(failed.errors.isEmpty()) << c.label;
        EXPECT_FALSE(QFile::exists(path("out.pelx"))) << c.label;
    }
}

TEST_F(BatchSaveProcessTest, SpecialFilesAreRefusedAtOnceWithAMessage)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    const QByteArray fifo = QFile::encodeName(path("pipe.pelx"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("folder.pelx")));
    // The open and the save each say it of what they reached.
    const auto notRead = [](const QString& input) {
        return "The file " + input.toUtf8() +
               " cannot be loaded.\nIt is not a regular file (a pipe, a device or a folder), so it was not read.";
    };
    const auto notWritten = [](const QString& output) {
        return output.toUtf8() + " is not a regular file (a pipe, a device or a folder); nothing was written.";
    };

    const struct {
        const char* label;
        QStringList arguments;
        QByteArray said;
    } cases[] = {
        {"endless device",
         {QStringLiteral("-S"), QStringLiteral("/dev/zero"), path("out.pelx")},
         notRead(QStringLiteral("/dev/zero"))},
        {"random device",
         {QStringLiteral("-S"), QStringLiteral("/dev/urandom"), path("out.pelx")},
         notRead(QStringLiteral("/dev/urandom"))},
        {"pipe in", {QStringLiteral("-S"), path("pipe.pelx"), path("out.pelx")}, notRead(path("pipe.pelx"))},
        {"folder in", {QStringLiteral("-S"), path("folder.pelx"), path("out.pelx")}, notRead(path("folder.pelx"))},
        // A save renames over its target: a device must never be replaced.
        {"device out",
         {QStringLiteral("-S"), path("a.pelx"), QStringLiteral("/dev/null")},
         notWritten(QStringLiteral("/dev/null"))},
        {"pipe out", {QStringLiteral("-S"), path("a.pelx"), path("pipe.pelx")}, notWritten(path("pipe.pelx"))},
    };
    for (const auto& c : cases) {
        const ProgramRun refused = run(c.arguments);
        ASSERT_TRUE(refused.finished) << c.label;
        EXPECT_NE(refused.exitCode, 0) << c.label;
        EXPECT_LT(refused.elapsedMs, kPromptEndMs) << c.label;
        EXPECT_TRUE(refused.errors.contains(c.said)) << c.label << ": " << refused.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.pelx"))) << c.label;
    }
}

TEST_F(BatchSaveProcessTest, AnOutputThatCannotBeWrittenFailsAndLeavesTheInput)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    const QByteArray a = readAll(path("a.pelx"));
    // Both hold for root too, unlike a folder without write permission.
    const QString underMissingFolder = path("missing/out.pelx");
    const QString underAFile = path("a.pelx") + QStringLiteral("/out.pelx");
    for (const QString& output : {underMissingFolder, underAFile}) {
        const ProgramRun failed = run({QStringLiteral("-S"), path("a.pelx"), output});
        ASSERT_TRUE(failed.finished) << output.toStdString();
        EXPECT_NE(failed.exitCode, 0) << output.toStdString();
        EXPECT_TRUE(failed.errors.contains(output.toUtf8())) << failed.errors.toStdString();
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_EQ(readAll(path("a.pelx")), a);
    }
    EXPECT_TRUE(latestProject().isEmpty());
}

// The owner, group and mode of a file, as the tests compare them.
struct Ownership {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    friend bool operator==(const Ownership&, const Ownership&) = default;
};

Ownership ownershipOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777)};
}

// Another user's file where the run may make one (as root); the run's own otherwise.
bool giveAway(const QString& path, const Ownership& wanted)
{
    const QByteArray name = QFile::encodeName(path);
    if (::geteuid() == 0 && ::chown(name.constData(), wanted.owner, wanted.group) != 0)
        return false;
    return ::chmod(name.constData(), wanted.mode) == 0;
}

// Run as root, a save replaced another user's read-only project and made it root's with mode 0644.
// A file whose mode lets nobody write is refused for everyone; a file that is replaced keeps its
// owner, group and mode.
TEST_F(BatchSaveProcessTest, ASaveKeepsTheOwnerAndModeAndRefusesAReadOnlyFile)
{
    ASSERT_TRUE(writeProject(path("sample.pelx"), QStringLiteral("sample")));
    constexpr uid_t kOtherUser = 4321;
    constexpr gid_t kOtherGroup = 4322;
    const bool root = ::geteuid() == 0;
    const struct {
        const char* label;
        mode_t mode;
        bool saved;
    } cases[] = {
        {"read-only for all", 0444, false},
        {"writable by its owner", 0640, true},
        {"writable by its group, set-group-id", 02664, true},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(writeProject(path("that.pelx"), QStringLiteral("that")));
        const Ownership wanted{root ? kOtherUser : ::geteuid(), root ? kOtherGroup : ::getegid(), c.mode};
        ASSERT_TRUE(giveAway(path("that.pelx"), wanted)) << c.label;
        const QByteArray before = readAll(path("that.pelx"));

        const ProgramRun run_ = run({QStringLiteral("-S"), path("sample.pelx"), path("that.pelx")});
        ASSERT_TRUE(run_.finished) << c.label;
        EXPECT_EQ(ownershipOf(path("that.pelx")), wanted) << c.label;
        if (c.saved) {
            EXPECT_EQ(run_.exitCode, 0) << c.label << ": " << run_.errors.toStdString();
            EXPECT_TRUE(readAll(path("that.pelx")).contains("<Project Result=\"that\"")) << c.label;
        } else {
            EXPECT_NE(run_.exitCode, 0) << c.label;
            EXPECT_TRUE(run_.errors.contains("could not be saved to " + QFile::encodeName(path("that.pelx"))))
                << c.label << ": " << run_.errors.toStdString();
            EXPECT_EQ(readAll(path("that.pelx")), before) << c.label;
        }
        ASSERT_TRUE(giveAway(path("that.pelx"), {::geteuid(), ::getegid(), 0644})) << c.label;
    }
}

// With Profile.ini a pipe the run wrote the project and then waited for ever; with it /dev/zero
// it grew without end. The profile is passed over and the save ends at once; as the saved file
// cannot be remembered, the run says so and ends with 3.
TEST_F(BatchSaveProcessTest, AProfileThatIsNoFileNeitherHoldsNorStopsTheSave)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(profilePath()).path()));
    const QByteArray profile = QFile::encodeName(profilePath());
    const struct {
        const char* label;
        bool (*make)(const QByteArray& at);
    } cases[] = {
        {"pipe", [](const QByteArray& at) { return ::mkfifo(at.constData(), 0600) == 0; }},
        {"endless device", [](const QByteArray& at) { return ::symlink("/dev/zero", at.constData()) == 0; }},
    };
    for (const auto& c : cases) {
        QFile::remove(profilePath());
        QFile::remove(path("b.pelx"));
        ASSERT_TRUE(c.make(profile)) << c.label;
        const ProgramRun saved = run({QStringLiteral("-S"), path("a.pelx"), path("b.pelx")});
        ASSERT_TRUE(saved.finished) << c.label;
        // Saved, but not remembered: the run says so and does not end with 0.
        EXPECT_EQ(saved.exitCode, 3) << c.label << ": " << saved.errors.toStdString();
        EXPECT_TRUE(saved.errors.contains(
            path("b.pelx").toUtf8() + " is not remembered as the latest project: " + profile + " cannot be written."))
            << c.label << ": " << saved.errors.toStdString();
        EXPECT_LT(saved.elapsedMs, kPromptEndMs) << c.label;
        EXPECT_TRUE(readAll(path("b.pelx")).contains("<Project Result=\"b\"")) << c.label;
        EXPECT_FALSE(QFileInfo(profilePath()).isFile()) << c.label << ": left as it was";
    }
}

// Files that crashed the run (nesting freed level by level) or held it for many seconds and
// gigabytes (a file far larger than any project): refused before they are walked or read.
TEST_F(BatchSaveProcessTest, HostileFilesAreRefusedAtOnceAndTheInputStays)
{
    using namespace HostileProjectFiles;
    const QByteArray saved = SavedNewProject(path("saved.pelx"), QStringLiteral("ulTEK 2300-C-T"));
    ASSERT_FALSE(saved.isEmpty());
    const QByteArray deep = WithDeepNesting(saved);
    ASSERT_FALSE(deep.isEmpty());
    ASSERT_TRUE(WriteAll(path("deep.pelx"), deep));
    ASSERT_TRUE(MakeSparseFile(path("huge.pelx"), kHugeFileBytes));

    for (const char* input : {"deep.pelx", "huge.pelx"}) {
        const QFileInfo before(path(input));
        const ProgramRun refused = run({QStringLiteral("-S"), path(input), path("out.pelx")});
        ASSERT_TRUE(refused.finished) << input;
        EXPECT_NE(refused.exitCode, 0) << input << ": " << refused.errors.toStdString();
        EXPECT_LT(refused.elapsedMs, kPromptEndMs) << input;
        EXPECT_TRUE(refused.errors.contains(path(input).toUtf8() + " cannot be loaded"))
            << input << ": " << refused.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.pelx"))) << input;
        const QFileInfo after(path(input));
        EXPECT_EQ(after.size(), before.size()) << input;
        EXPECT_EQ(after.lastModified(), before.lastModified()) << input;
    }
    EXPECT_EQ(readAll(path("deep.pelx")), deep);
    EXPECT_TRUE(latestProject().isEmpty());
}

// A controller slot that cannot be placed: stderr says why after "cannot be loaded", nothing is
// written and the input stays.
TEST_F(BatchSaveProcessTest, AnUnplaceableSlotIsRefusedWithItsReason)
{
    using namespace HostileProjectFiles;
    const QByteArray sample = readAll(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT));
    ASSERT_FALSE(sample.isEmpty());
    for (const UnplaceableSlot& row : kUnplaceableCpuSlots) {
        SCOPED_TRACE(row.result);
        const QByteArray edited = WithCpuSlot(sample, row.result);
        ASSERT_FALSE(edited.isEmpty());
        ASSERT_TRUE(WriteAll(path("st.pelx"), edited));
        const ProgramRun refused = run({QStringLiteral("-S"), path("st.pelx"), path("out.pelx")});
        ASSERT_TRUE(refused.finished);
        EXPECT_EQ(refused.exitCode, 2);
        const QByteArray expected =
            "The file " + path("st.pelx").toUtf8() + " cannot be loaded.\n" + QByteArray(row.reason) + "\n";
        EXPECT_TRUE(refused.errors.contains(expected)) << refused.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.pelx")));
        EXPECT_EQ(readAll(path("st.pelx")), edited);
    }
}

// A foreign element amid DNP3 points once ended the list there: the save dropped every point
// after it. Saved in place, the file comes out as the same project without the element does.
TEST_F(BatchSaveProcessTest, AForeignElementAmidDnp3PointsLosesNoPoint)
{
    using namespace HostileProjectFiles;
    const QByteArray clean = SavedNewProject(path("clean.pelx"), kDnp3Model, AddDnp3Points);
    ASSERT_EQ(Dnp3PointCount(clean), kDnp3Points);
    const QByteArray hostile = WithForeignPoint(clean);
    ASSERT_FALSE(hostile.isEmpty());
    ASSERT_TRUE(WriteAll(path("hostile.pelx"), hostile));

    for (const char* input : {"clean.pelx", "hostile.pelx"}) {
        const ProgramRun saved = run({QStringLiteral("-S"), path(input)});
        ASSERT_TRUE(saved.finished) << input;
        EXPECT_EQ(saved.exitCode, 0) << input << ": " << saved.errors.toStdString();
    }
    const QByteArray resaved = readAll(path("hostile.pelx"));
    EXPECT_EQ(Dnp3PointCount(resaved), kDnp3Points);
    EXPECT_TRUE(resaved == readAll(path("clean.pelx")));
}

// A project file declared windows-1252, ISO-8859-15 or GBK was read as UTF-8 and saved back with
// U+FFFD for every other letter. Each is read exactly and written as UTF-8; a UTF-8 file with a
// stray byte, or an encoding the program cannot read, is refused and left as it was.
TEST_F(BatchSaveProcessTest, AFileInAnotherEncodingIsReadExactlyOrRefused)
{
    using namespace HostileProjectFiles;
    const QByteArray written = SavedNewProject(path("saved.pelx"), QStringLiteral("ulTEK 2300-C-T"));
    const struct {
        const char* encoding;
        QString name;
    } cases[] = {
        {"windows-1252", kForeignName},
        {"ISO-8859-15", QStringLiteral("Größe 5 €")},
        {"ISO-8859-1", QStringLiteral("Größe ½ ÿ")},
        {"GBK", QStringLiteral("南京 Lü")},
        {"UTF-16LE", QStringLiteral("Süd – Größe 南京 \U0001F511")},
    };
    QByteArray expected;
    for (const auto& c : cases) {
        expected = WithForeignName(written, c.name);
        const QByteArray foreign = InEncoding(expected, c.encoding);
        ASSERT_FALSE(foreign.isEmpty()) << c.encoding;
        ASSERT_TRUE(WriteAll(path("foreign.pelx"), foreign)) << c.encoding;
        const ProgramRun saved = run({QStringLiteral("-S"), path("foreign.pelx")});
        ASSERT_TRUE(saved.finished) << c.encoding;
        EXPECT_EQ(saved.exitCode, 0) << c.encoding << ": " << saved.errors.toStdString();
        EXPECT_TRUE(readAll(path("foreign.pelx")) == expected) << c.encoding;
    }
    EXPECT_EQ(latestProject(), path("foreign.pelx"));

    qsizetype offset = 0;
    const QByteArray stray = WithStrayLatin1Byte(written, &offset);
    const QByteArray unknown = QByteArray(expected).replace("encoding=\"UTF-8\"", "encoding=\"x-unheard-of\"");
    const struct {
        const char* label;
        QByteArray bytes;
        QByteArray reason;
    } refused[] = {
        {"stray byte", stray, "offset " + QByteArray::number(offset) + " is not valid UTF-8"},
        {"unknown encoding", unknown, "x-unheard-of"},
        {"byte not valid in GBK",
         InEncoding(WithForeignName(written, QStringLiteral("南京")), "GBK").replace("<Product>", "<Product>\x81\x20"),
         "GBK"},
    };
    for (const auto& c : refused) {
        ASSERT_TRUE(WriteAll(path("refused.pelx"), c.bytes)) << c.label;
        const ProgramRun failed = run({QStringLiteral("-S"), path("refused.pelx")});
        ASSERT_TRUE(failed.finished) << c.label;
        EXPECT_NE(failed.exitCode, 0) << c.label;
        EXPECT_TRUE(failed.errors.contains(path("refused.pelx").toUtf8() + " cannot be loaded"))
            << c.label << ": " << failed.errors.toStdString();
        EXPECT_TRUE(failed.errors.contains(c.reason)) << c.label << ": " << failed.errors.toStdString();
        EXPECT_EQ(readAll(path("refused.pelx")), c.bytes) << c.label;
        EXPECT_EQ(latestProject(), path("foreign.pelx")) << c.label;
    }
}

// A password was scrambled from its UTF-8 bytes: "Paß" became 0C3D9FC3 where the stored form is
// 0C3D83, and every save rewrote a file that held the right form. Now the form stays, and stored
// bytes that happen to spell UTF-8 ("PaÃ" and U+009F) are kept as they are.
TEST_F(BatchSaveProcessTest, SecretsKeepTheirSingleByteForm)
{
    using namespace HostileProjectFiles;
    const QByteArray saved =
        SavedNewProject(path("secret.pelx"), QStringLiteral("ulTEK 2300-C-T"), [](CDataCenter& model) {
            model.AlarmMail.Password = QStringLiteral("Paß");
            model.AlarmSms.PIN = QStringLiteral("é1");
        });
    const QByteArray password = "\"0C3D83\"", utf8LikePassword = "\"0C3D9FC3\"";
    const QByteArray pin = "\"B56D\"", utf8LikePin = "\"9FF56D\"";
    ASSERT_TRUE(saved.contains(password)) << saved.toStdString();
    ASSERT_TRUE(saved.contains(pin));

    const ProgramRun again = run({QStringLiteral("-S"), path("secret.pelx")});
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_TRUE(readAll(path("secret.pelx")) == saved);

    QByteArray utf8Like = saved;
    utf8Like.replace(password, utf8LikePassword).replace(pin, utf8LikePin);
    ASSERT_TRUE(WriteAll(path("utf8-like.pelx"), utf8Like));
    const ProgramRun kept = run({QStringLiteral("-S"), path("utf8-like.pelx")});
    EXPECT_EQ(kept.exitCode, 0) << kept.errors.toStdString();
    EXPECT_TRUE(readAll(path("utf8-like.pelx")) == utf8Like);
}

// The colleague's files of the window's open, through the batch save: each is taken silently and
// written back byte for byte.
TEST_F(BatchSaveProcessTest, AColleaguesPasswordsAreWrittenBackByteForByte)
{
    using namespace ExchangedProjectFiles;
    for (size_t i = 0; i < kSecretCount; ++i) {
        const SecretsOfFile secrets = SecretsForFile(i);
        SCOPED_TRACE(secrets.mail.hex);
        const QByteArray written = ColleaguesFile(path("colleague.pelx"), secrets);
        ASSERT_FALSE(written.isEmpty());
        const ProgramRun saved = run({QStringLiteral("-S"), path("colleague.pelx")});
        ASSERT_TRUE(saved.finished);
        EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
        EXPECT_TRUE(readAll(path("colleague.pelx")) == written);
    }
}

// Since files were written as 1.9.1, those of 1.9.0 (or none) were taken as older, and 1.9.00,
// 01.9.0, 1.9 and " 1.9.0" as older than 1.9.1 where they are refused as newer.
TEST_F(BatchSaveProcessTest, ConfigurationVersionsAreCurrentOlderOrRefused)
{
    using namespace HostileProjectFiles;
    const QByteArray current = SavedNewProject(path("current.pelx"), QStringLiteral("ulTEK 2300-C-T"));
    const QByteArray root = "<Project Result=\"Hostile\" ConfigVersion=\"1.9.0\" MaxSlotCount=\"0\">";
    ASSERT_TRUE(current.contains(root)) << current.left(200).toStdString();
    enum class Outcome { Current, Older, Refused };
    const struct {
        const char* version; // null: no "ConfigVersion"
        Outcome outcome;
    } cases[] = {
        {"1.9.0", Outcome::Current},  {nullptr, Outcome::Older},    {"1.8.9", Outcome::Older},
        {"", Outcome::Older},         {"1.10.0", Outcome::Refused}, {"1.9.00", Outcome::Refused},
        {"01.9.0", Outcome::Refused}, {"1.9", Outcome::Refused},    {" 1.9.0", Outcome::Refused},
        {"1.9.1", Outcome::Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "<absent>");
        QByteArray text = current;
        text.replace(" ConfigVersion=\"1.9.0\"", c.version ? " ConfigVersion=\"" + QByteArray(c.version) + '"' : "");
        ASSERT_TRUE(WriteAll(path("versioned.pelx"), text));
        const ProgramRun saved = run({QStringLiteral("-S"), path("versioned.pelx")});
        ASSERT_TRUE(saved.finished);
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(saved.exitCode, 2);
            EXPECT_TRUE(saved.errors.contains("Configuration file version can't much Pelandrix version"))
                << saved.errors.toStdString();
            EXPECT_EQ(readAll(path("versioned.pelx")), text);
        } else {
            EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
            EXPECT_TRUE(readAll(path("versioned.pelx")) == current) << "written as 1.9.0";
        }
    }
}

// Another installation of version 1.9.0 opens every file this program writes as its own: a new
// project of each product, the sample after the batch save.
TEST_F(BatchSaveProcessTest, AnInstallationOf190OpensEveryWrittenFileAsCurrent)
{
    using namespace ExchangedProjectFiles;
    const QStringList products = QDir(QDir(ProgramDirectory()).filePath(QStringLiteral("RES")))
                                     .entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_FALSE(products.isEmpty());
    for (const QString& product : products) {
        const QByteArray written = HostileProjectFiles::SavedNewProject(path("new.pelx"), product.chopped(4));
        ASSERT_FALSE(written.isEmpty()) << product.toStdString();
        EXPECT_TRUE(OpensAsCurrent(written)) << product.toStdString() << "\n" << written.left(400).toStdString();
    }
    const ProgramRun sample =
        run({QStringLiteral("-S"), QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT), path("pump.pelx")});
    ASSERT_EQ(sample.exitCode, 0) << sample.errors.toStdString();
    EXPECT_TRUE(OpensAsCurrent(readAll(path("pump.pelx"))));
}

// 5 million tiny unknown elements before the first tag (20 MB) took 711 MiB: a wrapper and a hash
// entry for every element the loader passed over. Such a file is now refused at once, and one of
// elements just large enough to be read costs no more than ten times its size.
TEST_F(BatchSaveProcessTest, AFloodOfSmallElementsIsReadInBoundedMemoryOrRefused)
{
    using namespace HostileProjectFiles;
    const QByteArray plain = SavedNewProject(path("plain.pelx"), QStringLiteral("ulTEK 2300-C-T"));
    const QByteArray tiny = WithElementsBeforeFirstTag(plain, "<a/>", 5'000'000);
    const QByteArray small = WithElementsBeforeFirstTag(plain, "<abcdefgh/>", 2'000'000);
    ASSERT_FALSE(tiny.isEmpty());
    ASSERT_TRUE(WriteAll(path("tiny.pelx"), tiny));
    ASSERT_TRUE(WriteAll(path("small.pelx"), small));

    const MeasuredRun baseline = runMeasured({QStringLiteral("-S"), path("plain.pelx"), path("out.pelx")});
    ASSERT_TRUE(baseline.finished);
    ASSERT_EQ(baseline.exitCode, 0);
    QFile::remove(path("out.pelx"));

    const MeasuredRun refused = runMeasured({QStringLiteral("-S"), path("tiny.pelx"), path("out.pelx")});
    ASSERT_TRUE(refused.finished);
    EXPECT_NE(refused.exitCode, 0);
    const QByteArray errors = readAll(path("errors.txt"));
    EXPECT_TRUE(errors.contains(path("tiny.pelx").toUtf8() + " cannot be loaded")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("more elements")) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.pelx")));

    const MeasuredRun read = runMeasured({QStringLiteral("-S"), path("small.pelx"), path("out.pelx")});
    ASSERT_TRUE(read.finished);
    EXPECT_EQ(read.exitCode, 0) << readAll(path("errors.txt")).toStdString();
    EXPECT_TRUE(readAll(path("out.pelx")).contains("<Tag_0>"));
#ifndef PELANDRIX_TESTS_UNDER_ASAN // its shadow memory and quarantine are no measure of the program's
    EXPECT_LT(refused.peakBytes - baseline.peakBytes, kMemoryPerFileByte * tiny.size());
    EXPECT_LT(read.peakBytes - baseline.peakBytes, kMemoryPerFileByte * small.size())
        << read.peakBytes << " bytes at peak, " << baseline.peakBytes << " for the project alone";
#endif
}

// A list whose first item was renamed or missing was dropped whole, with exit 0; an element whose
// name only held "Set_" took the place of a serial port; a stranger before the slots failed the
// open. Every item is read now and every stranger passed over.
TEST_F(BatchSaveProcessTest, ListsKeepEveryItemAndPassStrangersOver)
{
    using namespace HostileProjectFiles;
    ASSERT_TRUE(writeProject(path("edited.pelx"), QStringLiteral("edited")));
    const ProgramRun cleanRun = run({QStringLiteral("-S"), path("edited.pelx")});
    ASSERT_EQ(cleanRun.exitCode, 0) << cleanRun.errors.toStdString();
    const QByteArray clean = readAll(path("edited.pelx"));
    const int tags = TagCount(clean);
    ASSERT_GT(tags, 2);

    const struct {
        const char* label;
        QByteArray text;
        int tagsKept;
    } cases[] = {
        {"first tag renamed", WithFirstTagRenamed(clean), tags},
        {"first tag missing", WithoutFirstTag(clean), tags - 1},
        {"look-alike before a serial port", WithLookAlikeSerialPort(clean), tags},
        {"stranger before the slots", WithCommentBeforeSlots(clean), tags},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.text.isEmpty()) << c.label;
        ASSERT_TRUE(WriteAll(path("edited.pelx"), c.text)) << c.label;
        const ProgramRun saved = run({QStringLiteral("-S"), path("edited.pelx")});
        ASSERT_TRUE(saved.finished) << c.label;
        EXPECT_EQ(saved.exitCode, 0) << c.label << ": " << saved.errors.toStdString();
        const QByteArray resaved = readAll(path("edited.pelx"));
        EXPECT_EQ(TagCount(resaved), c.tagsKept) << c.label;
        if (c.tagsKept == tags) {
            EXPECT_TRUE(resaved == clean) << c.label;
        }
    }
}

// A misspelt channel item gave every later channel its neighbour's settings, with exit 0 and a
// trace line as the only word. Every list of the project is edited at once per row: each item of
// places lands on its own place, the other lists keep file order, and stderr says what was passed
// over (every line) while the save still ends with 0.
TEST_F(BatchSaveProcessTest, ListItemsLandOnTheirPlacesAndWhatIsPassedOverIsSaid)
{
    using namespace PlacedListFiles;
    CDataCenter model;
    ASSERT_TRUE(BuildProject(model));
    ASSERT_TRUE(model.SaveProject(path("placed.pelx")));
    const QByteArray saved = readAll(path("placed.pelx"));
    for (const ListKind& list : kLists)
        ASSERT_EQ(StoredValues(saved, list, kChecked), ExpectedValues(list, kRows[3])) << list.label;

    qsizetype longestNotice = 0;
    for (const Row& row : kRows) {
        QByteArray edited = saved;
        QStringList words;
        for (const ListKind& list : kLists) {
            edited = Edited(edited, list, row.edit);
            ASSERT_FALSE(edited.isEmpty()) << row.label << ": " << list.label;
            words += ExpectedWords(list, row.edit, saved);
        }
        ASSERT_TRUE(HostileProjectFiles::WriteAll(path("edited.pelx"), edited));
        const ProgramRun saveRun = run({QStringLiteral("-S"), path("edited.pelx"), path("out.pelx")});
        ASSERT_TRUE(saveRun.finished) << row.label;
        EXPECT_EQ(saveRun.exitCode, 0) << row.label << ": " << saveRun.errors.toStdString();
        const QByteArray out = readAll(path("out.pelx"));
        for (const ListKind& list : kLists)
            EXPECT_EQ(StoredValues(out, list, kChecked), ExpectedValues(list, row)) << row.label << ": " << list.label;

        const QString errors = QString::fromUtf8(saveRun.errors);
        const QString heading = QStringLiteral("Pelandrix: The project file %1 is open; some of its parts were read as "
                                               "each line says:\n")
                                    .arg(path("edited.pelx"));
        const qsizetype at = errors.indexOf(heading);
        if (words.isEmpty()) {
            EXPECT_EQ(at, -1) << row.label << ": " << saveRun.errors.toStdString();
            continue;
        }
        ASSERT_GE(at, 0) << row.label << ": " << saveRun.errors.toStdString();
        // Every line, however many: the notice ends where the next message or stderr does.
        QStringList lines = errors.mid(at + heading.size()).split(u'\n');
        while (!lines.isEmpty() && !lines.back().startsWith(QStringLiteral("- ")))
            lines.removeLast();
        longestNotice = std::max(longestNotice, lines.size());
        QStringList expected = words;
        expected.removeDuplicates();
        EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()), QSet<QString>(expected.begin(), expected.end()))
            << row.label;
        EXPECT_EQ(lines.size(), expected.size()) << row.label;
    }
    EXPECT_GT(longestNotice, 6); // more lines than the notice once showed before "... and N more."
}

// A digital input module and a high-voltage one beside the controller.
void addInputModules(CDataCenter& model)
{
    CTemplatePlacer placer(model);
    EXPECT_TRUE(placer.AddModuleFromTemplate(QStringLiteral("41M-2116-T"), 1));
    EXPECT_TRUE(placer.AddModuleFromTemplate(QStringLiteral("41M-2416-T"), 2));
}

// A module or product named in other letters than its template's file was refused, "cannot be loaded" and
// exit 2; a first-on time beyond the page's range was cut to six digits, and the scan-off time
// made from it changed with the second save.
TEST_F(BatchSaveProcessTest, TemplateNamesInAnyCaseAndFirstOnTimesSaveTheSameTwice)
{
    using namespace HostileProjectFiles;
    ASSERT_FALSE(SavedNewProject(path("edited.pelx"), QStringLiteral("ulTEK 4200-2-C-T"), addInputModules).isEmpty());
    const ProgramRun cleanRun = run({QStringLiteral("-S"), path("edited.pelx")});
    ASSERT_EQ(cleanRun.exitCode, 0) << cleanRun.errors.toStdString();
    const QByteArray clean = readAll(path("edited.pelx"));
    ASSERT_TRUE(clean.contains("Name=\"41M-2116-T\""));
    const QByteArray firstOnTime = "<FirstOnTime Result=\"";
    const qsizetype value = clean.indexOf(firstOnTime) + firstOnTime.size();
    ASSERT_GE(value, firstOnTime.size());

    QByteArray smallLetters = clean;
    smallLetters.replace("Name=\"41M-2116-T\"", "Name=\"41m-2116-t\"");
    QByteArray smallProduct = clean;
    smallProduct.replace("Name=\"ulTEK 4200-2-C-T\"", "Name=\"ultek 4200-2-c-t\"");
    QByteArray longTime = clean;
    longTime.replace(value, longTime.indexOf('"', value) - value, "1234567");
    const struct {
        const char* label;
        QByteArray text;
        QByteArray kept; // what the saves must write
        bool asClean;
    } cases[] = {
        {"module in small letters", smallLetters, "Name=\"41M-2116-T\"", true},
        {"product in small letters", smallProduct, "Name=\"ulTEK 4200-2-C-T\"", true},
        {"first-on time of seven digits", longTime,
         "<FirstOnTime Result=\"1234567\" />\n\t\t\t\t\t\t\t<ScanOffTime Result=\"8641969.0\" />", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteAll(path("edited.pelx"), c.text)) << c.label;
        QByteArray saves[2];
        for (QByteArray& save : saves) {
            const ProgramRun saved = run({QStringLiteral("-S"), path("edited.pelx")});
            ASSERT_TRUE(saved.finished) << c.label;
            EXPECT_EQ(saved.exitCode, 0) << c.label << ": " << saved.errors.toStdString();
            save = readAll(path("edited.pelx"));
        }
        EXPECT_TRUE(saves[0].contains(c.kept)) << c.label;
        EXPECT_TRUE(saves[0] == saves[1]) << c.label;
        if (c.asClean) {
            EXPECT_TRUE(saves[0] == clean) << c.label;
        }
    }
}

// Where the program's trace lines go, as a run sees it: its runtime folder (mode 0700), and the
// shared temporary folder where the viewer's socket used to be.
class TraceSocketTest : public BatchSaveProcessTest {
protected:
    void SetUp() override
    {
        BatchSaveProcessTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(runtimeFolder()));
        ASSERT_TRUE(QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QDir().mkpath(sharedTemp()));
        ASSERT_EQ(::chmod(QFile::encodeName(sharedTemp()).constData(), 01777), 0);
        environmentChanges.insert(QStringLiteral("TMPDIR"), sharedTemp());
    }

    QString runtimeFolder() const { return path("XDG_RUNTIME_DIR"); }
    QString sharedTemp() const { return path("tmp"); }
    static QString viewerIn(const QString& folder) { return QDir(folder).filePath(QStringLiteral("TRACE Window")); }

    // A failed batch save, which traces on its way: it must end at once all the same.
    ProgramRun runMissing()
    {
        const ProgramRun failed = run({QStringLiteral("-S"), path("missing.pelx")});
        EXPECT_TRUE(failed.finished);
        EXPECT_EQ(failed.exitCode, 2) << failed.errors.toStdString();
        EXPECT_LT(failed.elapsedMs, kPromptEndMs);
        return failed;
    }
};

// The trace text of each whole record, in order.
QStringList traceRecords(const QByteArray& bytes)
{
    constexpr qsizetype kRecordBytes = 2048;
    QStringList lines;
    for (qsizetype at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes)
        lines.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + at)));
    return lines;
}

// The lines on stderr that carry a trace stamp.
QStringList traceLinesIn(const QByteArray& errors)
{
    QStringList lines;
    for (const QString& line : QString::fromUtf8(errors).split(u'\n'))
        if (line.contains(QStringLiteral(" @ ")))
            lines.append(line);
    return lines;
}

// The text after a trace line's stamp.
QStringList withoutStamps(const QStringList& lines)
{
    QStringList texts;
    for (const QString& line : lines)
        texts.append(line.mid(line.indexOf(QStringLiteral(" @ "))));
    return texts;
}

// The viewer's socket lay in the shared temporary folder; it lies in the user's runtime folder
// now. A viewer there gets the lines; one that never takes a line costs the run no time, and the
// lines it did not take go to stderr. A line a reading viewer took too late (a machine too busy to
// run it within the line's wait) is on stderr as well: no line is lost.
TEST_F(TraceSocketTest, TheUsersOwnViewerInTheRuntimeFolderGetsTheLinesButCannotHoldTheRun)
{
    const QStringList linesOfARun = withoutStamps(traceLinesIn(runMissing().errors)); // no viewer: on stderr
    ASSERT_GE(linesOfARun.size(), 2);
    {
        ForkedListener viewer(viewerIn(runtimeFolder()), ::geteuid(), ForkedListener::Self(), true);
        ASSERT_TRUE(viewer.listening());
        const ProgramRun traced = runMissing();
        const QByteArray received = viewer.Stop();
        EXPECT_EQ(received.size() % 2048, 0);
        const QStringList records = traceRecords(received);
        ASSERT_FALSE(records.isEmpty()) << "no line reached the viewer; stderr: " << traced.errors.toStdString();
        for (const QString& record : records)
            EXPECT_TRUE(record.contains(QStringLiteral(" @ "))) << record.toStdString();
        const QStringList viewed = withoutStamps(records);
        const QStringList leftToStderr = withoutStamps(traceLinesIn(traced.errors));
        for (const QString& line : linesOfARun)
            EXPECT_TRUE(viewed.contains(line) || leftToStderr.contains(line)) << "lost: " << line.toStdString();
    }
    {
        ForkedListener stalled(viewerIn(runtimeFolder()), ::geteuid(), ForkedListener::Self(), false);
        ASSERT_TRUE(stalled.listening());
        const ProgramRun traced = runMissing();
        EXPECT_FALSE(traceLinesIn(traced.errors).isEmpty()) << traced.errors.toStdString();
    }
}

// A viewer that listens and never accepts, here in this process: with a queue that takes the
// connections (each holding a line nobody reads) every line of a short run was lost, with the
// shortest queue the first. Every line a reading viewer gets reaches stderr instead.
TEST_F(TraceSocketTest, AShortRunLosesNoLineToAViewerThatNeverAccepts)
{
    const QStringList arguments{QStringLiteral("-S"), path("missing.pelx"), path("x.pelx")};
    QStringList read;
    {
        ForkedListener viewer(viewerIn(runtimeFolder()), ::geteuid(), ForkedListener::Self(), true);
        ASSERT_TRUE(viewer.listening());
        const ProgramRun traced = run(arguments);
        ASSERT_TRUE(traced.finished);
        EXPECT_EQ(traced.exitCode, 2) << traced.errors.toStdString();
        read = withoutStamps(traceRecords(viewer.Stop()));
    }
    ASSERT_GE(read.size(), 2) << "the run traces both files";
    for (const int queue : {0, 16}) {
        SCOPED_TRACE(queue);
        const QByteArray socketPath = QFile::encodeName(viewerIn(runtimeFolder()));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof(address.sun_path));
        std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
        const int stalled = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(stalled, 0);
        ASSERT_EQ(::bind(stalled, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::listen(stalled, queue), 0);
        const ProgramRun traced = run(arguments);
        ::close(stalled);
        ::unlink(socketPath.constData());
        ASSERT_TRUE(traced.finished);
        EXPECT_EQ(traced.exitCode, 2);
        EXPECT_EQ(withoutStamps(traceLinesIn(traced.errors)), read) << traced.errors.toStdString();
    }
}

// Another account that made the viewer's socket first received every trace line of every user's
// program, and one that listened and never accepted held the batch save for good (still running
// after 10 s). Such a socket is never written to, wherever it is and whichever side is the other
// account's, and the run ends at once.
TEST_F(TraceSocketTest, AnotherUsersSocketGetsNoLineAndCannotHoldTheRun)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making another account's socket takes root";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no account nobody";
    const ForkedListener::Account other{nobody->pw_uid, nobody->pw_gid};
    // A runtime folder named to the run that is the other account's.
    const QString foreignFolder = path("foreign-runtime");
    ASSERT_TRUE(QDir().mkpath(foreignFolder));
    ASSERT_EQ(::chown(QFile::encodeName(foreignFolder).constData(), other.user, other.group), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(foreignFolder).constData(), 0700), 0);

    enum class Place { SharedTemp, RuntimeFolder, ForeignRuntimeFolder };
    const struct {
        const char* label;
        Place place;
        bool fileIsOthers; // else the socket file is this user's, the listener the other's
        bool accepts;
    } cases[] = {
        {"in the shared temporary folder, taking lines", Place::SharedTemp, true, true},
        {"in the shared temporary folder, never accepting", Place::SharedTemp, true, false},
        {"in the runtime folder, taking lines", Place::RuntimeFolder, true, true},
        {"in the runtime folder, never accepting", Place::RuntimeFolder, true, false},
        {"behind this user's socket file, taking lines", Place::RuntimeFolder, false, true},
        {"behind this user's socket file, never accepting", Place::RuntimeFolder, false, false},
        {"in a runtime folder of the other account's, taking lines", Place::ForeignRuntimeFolder, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString folder = c.place == Place::SharedTemp      ? sharedTemp()
                               : c.place == Place::RuntimeFolder ? runtimeFolder()
                                                                 : foreignFolder;
        if (c.place == Place::ForeignRuntimeFolder)
            environmentChanges.insert(QStringLiteral("XDG_RUNTIME_DIR"), foreignFolder);
        ForkedListener listener(viewerIn(folder), c.fileIsOthers ? other.user : ::geteuid(), other, c.accepts);
        if (!listener.listening())
            GTEST_SKIP() << "the child cannot take the ids of nobody";
        const ProgramRun traced = runMissing();
        EXPECT_TRUE(listener.Stop().isEmpty()) << "the other account received trace lines";
        EXPECT_FALSE(traceLinesIn(traced.errors).isEmpty()) << traced.errors.toStdString();
        environmentChanges.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    }
}

// In a folder others may write, a neighbour's link named like the output made the save write the
// project to the link's target: the user's own file was overwritten, and a dangling link made a
// file at a name the neighbour chose. A link used as a folder of the path, and a link whose owner
// also owns the shared folder (a team folder), were followed too. Each is refused and named; the
// user's own link is followed as before.
TEST_F(BatchSaveProcessTest, AnotherUsersLinkOnTheWayIsRefusedWhoeverOwnsTheFolder)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's link takes root and the account nobody";
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    const QByteArray important = "the user's own notes\n";
    ASSERT_TRUE(QDir().mkpath(path("plans")));
    const struct {
        const char* label;
        bool teamFolder; // the shared folder is the link owner's
        const char* linkName;
        const char* linkTarget;
        const char* output; // below the shared folder
    } cases[] = {
        {"as the output's name", false, "out.pelx", "important.txt", "out.pelx"},
        {"as the output's name, dangling", false, "out.pelx", "chosen-by-neighbour.pelx", "out.pelx"},
        {"as the output's name in the link owner's team folder", true, "team-plan.pelx", "important.txt",
         "team-plan.pelx"},
        {"as a folder of the path", false, "proj", "plans", "proj/plan.pelx"},
        {"as a folder of the path in the link owner's team folder", true, "proj", "plans", "proj/plan.pelx"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(HostileProjectFiles::WriteAll(path("important.txt"), important));
        ASSERT_TRUE(HostileProjectFiles::WriteAll(path("plans/plan.pelx"), important));
        const QString shared = path("shared") + QString::number(++round);
        ASSERT_TRUE(other->MakeStickyFolder(shared, c.teamFolder));
        const QString link = QDir(shared).filePath(QString::fromLatin1(c.linkName));
        ASSERT_TRUE(other->MakeLink(path(c.linkTarget), link));
        const ProgramRun refused =
            run({QStringLiteral("-S"), path("a.pelx"), QDir(shared).filePath(QString::fromLatin1(c.output))});
        ASSERT_TRUE(refused.finished);
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(
            refused.errors.contains(link.toUtf8() + " is a link that another user made in a folder others can write"))
            << refused.errors.toStdString();
        EXPECT_TRUE(readAll(path("important.txt")) == important);
        EXPECT_TRUE(readAll(path("plans/plan.pelx")) == important);
        EXPECT_FALSE(QFile::exists(path("chosen-by-neighbour.pelx")));
        EXPECT_EQ(QDir(path("plans")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("plan.pelx")});
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QString::fromLatin1(c.linkName)});
    }
    EXPECT_TRUE(latestProject().isEmpty());

    // Read through such a link, the user's project would be saved where the neighbour chose.
    const QString readLink = path("shared1/in.pelx");
    ASSERT_TRUE(other->MakeLink(path("a.pelx"), readLink));
    const ProgramRun notRead = run({QStringLiteral("-S"), readLink, path("copy.pelx")});
    ASSERT_TRUE(notRead.finished);
    EXPECT_NE(notRead.exitCode, 0);
    EXPECT_TRUE(notRead.errors.contains(readLink.toUtf8() +
                                        " is a link that another user made in a folder others can write; it was "
                                        "not followed and nothing was read."))
        << notRead.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("copy.pelx")));

    ASSERT_TRUE(QFile::link(path("real.pelx"), path("mine.pelx")));
    const ProgramRun followed = run({QStringLiteral("-S"), path("a.pelx"), path("mine.pelx")});
    ASSERT_TRUE(followed.finished);
    EXPECT_EQ(followed.exitCode, 0) << followed.errors.toStdString();
    EXPECT_TRUE(readAll(path("real.pelx")).contains("<Project Result=\"mine\""));
    EXPECT_TRUE(QFileInfo(path("mine.pelx")).isSymLink());
}

// The neighbour made a project folder of its own in a shared folder (0755: only it may write there)
// and in it a link named like the output to a project of the user's in a folder the neighbour
// cannot enter: the run overwrote the user's project and ended with 0. The link, as the output's
// name, as the input's or as a folder of the path, is refused and named, and the project stays.
TEST_F(BatchSaveProcessTest, AnotherAccountsLinkInAFolderOfItsOwnIsRefused)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's folder takes root and the account nobody";
    ASSERT_TRUE(writeProject(path("in.pelx"), QStringLiteral("in")));
    ASSERT_TRUE(QDir().mkpath(path("private")));
    ASSERT_EQ(::chmod(QFile::encodeName(path("private")).constData(), 0700), 0);
    ASSERT_TRUE(writeProject(path("private/site.pelx"), QStringLiteral("site")));
    const QByteArray mine = readAll(path("private/site.pelx"));
    ASSERT_TRUE(other->MakeStickyFolder(path("shared"), false));
    ASSERT_TRUE(other->MakeOwnFolder(path("shared/proj")));
    const QString link = path("shared/proj/site.pelx");
    ASSERT_TRUE(other->MakeLink(path("private/site.pelx"), link));
    const QString folderLink = path("shared/proj/plans");
    ASSERT_TRUE(other->MakeLink(path("private"), folderLink));
    const QByteArray notYours = " is a link that another user made in a folder that is not yours; it was not followed";
    const struct {
        const char* label;
        QString input;
        QString output;
        const QString& named;
        const char* outcome;
    } cases[] = {
        {"as the output's name", path("in.pelx"), link, link, " and nothing was written."},
        {"as a folder of the output's path", path("in.pelx"), folderLink + QStringLiteral("/site.pelx"), folderLink,
         " and nothing was written."},
        {"as the input's name", link, path("copy.pelx"), link, " and nothing was read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun refused = run({QStringLiteral("-S"), c.input, c.output});
        ASSERT_TRUE(refused.finished);
        EXPECT_NE(refused.exitCode, 0);
        EXPECT_TRUE(refused.errors.contains(c.named.toUtf8() + notYours + c.outcome)) << refused.errors.toStdString();
        EXPECT_TRUE(readAll(path("private/site.pelx")) == mine);
        EXPECT_EQ(
            QDir(path("private")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("site.pelx")});
        EXPECT_FALSE(QFile::exists(path("copy.pelx")));
        EXPECT_TRUE(QFileInfo(link).isSymLink());
    }
}

// The README's own example, "-S samples/pump-station.pelx /tmp/pump.pelx", after the neighbour made
// /tmp/pump.pelx (0666) first: the project was left there as nobody's, readable and writable by
// all. In a folder others can write another account's file is refused, its owner named, and left
// as it was; the user's own file there is replaced and keeps its mode.
TEST_F(BatchSaveProcessTest, AnotherAccountsFileAtTheOutputInASharedFolderIsRefused)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's file takes root and the account nobody";
    const QString sample = QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT);
    ASSERT_TRUE(other->MakeStickyFolder(path("tmp"), false));
    const QString planted = path("tmp/pump.pelx");
    const QByteArray neighbours = "the neighbour's file\n";
    ASSERT_TRUE(other->MakeFile(planted, neighbours, 0666));
    const Ownership plantedOwnership{other->User(), other->Group(), 0666};
    ASSERT_EQ(ownershipOf(planted), plantedOwnership);

    const ProgramRun refused = run({QStringLiteral("-S"), sample, planted});
    ASSERT_TRUE(refused.finished);
    EXPECT_NE(refused.exitCode, 0);
    const QByteArray owner = ::getpwuid(other->User())->pw_name;
    EXPECT_TRUE(refused.errors.contains(planted.toUtf8() + " belongs to another user, " + owner +
                                        ", in a folder others can write; it was not replaced and nothing was written."))
        << refused.errors.toStdString();
    EXPECT_EQ(readAll(planted), neighbours);
    EXPECT_EQ(ownershipOf(planted), plantedOwnership);
    EXPECT_EQ(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("pump.pelx")});

    const QString own = path("tmp/own.pelx");
    ASSERT_TRUE(HostileProjectFiles::WriteAll(own, "the user's draft\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0640), 0);
    const ProgramRun saved = run({QStringLiteral("-S"), sample, own});
    ASSERT_TRUE(saved.finished);
    EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
    EXPECT_TRUE(readAll(own).contains("<Project Result=\"own\""));
    EXPECT_EQ(ownershipOf(own), (Ownership{::geteuid(), ::getegid(), 0640}));
}

// Two loops of another account made and removed a link to the user's file under the output's name
// in a shared folder: of 300 saves, 3 wrote the project onto the user's file, exit 0. The save
// decides on the folder it opened and renames within it, so no write reaches the link's target,
// whatever the timing: short files as the log and the C header are saved, in-process project
// saves, and real runs.
TEST_F(BatchSaveProcessTest, LinksFlippedInALoopNeverReceiveAWrite)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's link takes root and the account nobody";
    constexpr int kShortSaves = 1000;
    constexpr int kProjectSaves = 200;
    constexpr int kRuns = 8;
    // The link stays for a few microseconds and is gone as long: about as long as a save looks.
    constexpr long kFlipNanoseconds = 5000;
    CDataCenter model;
    CTemplatePlacer placer(model);
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("race");
    choice.ModelName = QStringLiteral("ulTEK 2300-C-T");
    ASSERT_TRUE(placer.BuildNewProject(choice));
    ASSERT_TRUE(model.SaveProject(path("a.pelx")));
    const QByteArray users = "the user's own file\n";
    ASSERT_TRUE(HostileProjectFiles::WriteAll(path("mine.txt"), users));
    ASSERT_TRUE(other->MakeStickyFolder(path("shared"), false));
    const QString race = path("shared/race.pelx");
    const QByteArray raceName = QFile::encodeName(race);
    const QByteArray target = QFile::encodeName(path("mine.txt"));
    // Opened here: the account has no way through the test's private folder above it.
    const int shared = ::open(QFile::encodeName(path("shared")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(shared, 0);
    std::vector<pid_t> flippers;
    for (int loop = 0; loop < 2; ++loop) {
        flippers.push_back(other->Repeat([&] {
            ::prctl(PR_SET_TIMERSLACK, 1);
            const timespec pause{0, kFlipNanoseconds};
            ::symlinkat(target.constData(), shared, "race.pelx");
            ::nanosleep(&pause, nullptr);
            ::unlinkat(shared, "race.pelx", 0);
            ::nanosleep(&pause, nullptr);
        }));
        ASSERT_GT(flippers.back(), 0);
    }
    // Counts a write that reached the user's file, and puts the file back. A file the save made is
    // the user's and would stop the loops: it goes again at once.
    const auto landed = [&] {
        struct stat status {};
        if (::lstat(raceName.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlink(raceName.constData());
        if (readAll(path("mine.txt")) == users)
            return 0;
        EXPECT_TRUE(HostileProjectFiles::WriteAll(path("mine.txt"), users));
        return 1;
    };
    // Not waited for the disk, as the settings files are written: the same decisions, sooner.
    SaveOptions unflushed;
    unflushed.durable = false;
    int shortLanded = 0;
    int shortSaved = 0;
    for (int save = 0; save < kShortSaves; ++save) {
        shortSaved += SaveWholeFile(race, "a short file\r\n", unflushed) ? 1 : 0;
        shortLanded += landed();
    }
    int projectLanded = 0;
    int projectSaved = 0;
    for (int save = 0; save < kProjectSaves; ++save) {
        projectSaved += model.SaveProject(race) ? 1 : 0;
        projectLanded += landed();
    }
    int runsLanded = 0;
    for (int runIndex = 0; runIndex < kRuns; ++runIndex) {
        ASSERT_TRUE(run({QStringLiteral("-S"), path("a.pelx"), race}).finished);
        runsLanded += landed();
    }
    for (const pid_t flipper : flippers)
        OtherAccount::Stop(flipper);
    ::close(shared);
    EXPECT_EQ(shortLanded, 0) << "of " << kShortSaves << " short saves, " << shortSaved << " saved";
    EXPECT_EQ(projectLanded, 0) << "of " << kProjectSaves << " project saves, " << projectSaved << " saved";
    EXPECT_EQ(runsLanded, 0) << "of " << kRuns << " runs";
    EXPECT_GT(shortSaved + projectSaved, 0) << "the loops left no save a chance";
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("a.pelx"), QStringLiteral("mine.txt")}))
        << "no temporary file is left beside the user's file";
}

// "-S in.pelx plant/lnk/../x.pelx" wrote plant/deep/x.pelx, where the user's own link leads, but
// remembered plant/x.pelx, another folder: Open Latest Project found no file there, or a
// neighbour's. The file written is the file remembered, by the real path of its folder, and it
// opens again from there; so does one saved through a path longer than the system's limit.
TEST_F(BatchSaveProcessTest, WhatIsRememberedIsTheFileWrittenAndItOpensAgain)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("plant/deep/sub")));
    ASSERT_TRUE(QFile::link(QStringLiteral("deep/sub"), path("plant/lnk")));
    QString detour = path("plant");
    while (QFile::encodeName(detour).size() <= 4200)
        detour += QStringLiteral("/deep/..");
    const struct {
        const char* label;
        QString output;
        const char* written;
        const char* projectName;
    } cases[] = {
        {"through the user's own link and up", path("plant/lnk/../x.pelx"), "plant/deep/x.pelx", "x"},
        {"through a path of more than 4096 bytes", detour + QStringLiteral("/y.pelx"), "plant/y.pelx", "y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(profilePath());
        const ProgramRun saved = run({QStringLiteral("-S"), path("a.pelx"), c.output});
        ASSERT_TRUE(saved.finished);
        EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
        EXPECT_TRUE(readAll(path(c.written)).contains("<Project Result=\"" + QByteArray(c.projectName) + '"'));
        EXPECT_EQ(latestProject(), realPath(c.written));

        const ProgramRun again = run({QStringLiteral("-S"), latestProject()});
        ASSERT_TRUE(again.finished);
        EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("plant/x.pelx")));
    EXPECT_EQ(QDir(path("plant")).entryList(QDir::Files), QStringList{QStringLiteral("y.pelx")});
}

// A project saved where its real path is longer than the system's limit was remembered, and Open
// Latest Project then said "cannot be loaded"; a name with a line end was saved and not remembered,
// and the run ended with 0 all the same. Such a save is refused before anything is written, and
// the run says why.
TEST_F(BatchSaveProcessTest, ASaveThatCouldNotBeFoundAgainIsRefusedBeforeWriting)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    const QByteArrayList deep(17, QByteArray(250, 'd'));
    ASSERT_TRUE(MakeDeepFolders(home.path(), deep));
    QString deepOutput = home.path();
    for (const QByteArray& name : deep)
        deepOutput += u'/' + QString::fromLatin1(name);
    deepOutput += QStringLiteral("/deep.pelx");
    const struct {
        const char* label;
        QString output;
        const char* why;
    } cases[] = {
        {"a real path over 4095 bytes", deepOutput, "its path is longer than the system's limit of 4095 bytes"},
        {"a line end in the name", path("line\nend.pelx"), "its path holds a line end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ProgramRun refused = run({QStringLiteral("-S"), path("a.pelx"), c.output});
        ASSERT_TRUE(refused.finished);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.errors.contains("The project was not saved to " + c.output.toUtf8() +
                                            ": the program could not remember it as the latest project and open it "
                                            "again, as " +
                                            QByteArray(c.why) + ". Nothing was written."))
            << refused.errors.toStdString();
        EXPECT_TRUE(latestProject().isEmpty());
    }
    EXPECT_TRUE(EntriesBelowDeepFolders(home.path(), deep).isEmpty());
    RemoveDeepFolders(home.path(), deep);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.pelx")});
}

// Under a neighbour's link to a folder or a pipe at the name, the batch save looked at the name
// before the walk and refused with "not a regular file", the wrong reason. The walk decides alone,
// also while the neighbour puts the link in and takes it out again: the message names the link.
TEST_F(BatchSaveProcessTest, ANeighboursLinkIsRefusedAsALinkNeverAsNoRegularFile)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's link takes root and the account nobody";
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("plans")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(other->MakeStickyFolder(path("shared"), false));
    const QString link = path("shared/x.pelx");
    const QByteArray refusal = link.toUtf8() + " is a link that another user made in a folder others can write";
    const struct {
        const char* label;
        const char* target;
        bool asOutput;
    } cases[] = {
        {"output to a folder", "plans", true},
        {"output to a pipe", "pipe", true},
        {"input to a folder", "plans", false},
        {"input to a pipe", "pipe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(other->MakeLink(path(c.target), link));
        const QStringList arguments = c.asOutput ? QStringList{QStringLiteral("-S"), path("a.pelx"), link}
                                                 : QStringList{QStringLiteral("-S"), link, path("out.pelx")};
        const ProgramRun refused = run(arguments);
        ASSERT_TRUE(refused.finished);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_TRUE(refused.errors.contains(refusal)) << refused.errors.toStdString();
        EXPECT_FALSE(refused.errors.contains("not a regular file")) << refused.errors.toStdString();
        ASSERT_TRUE(QFile::remove(link));
    }

    const int shared = ::open(QFile::encodeName(path("shared")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(shared, 0);
    const QByteArray target = QFile::encodeName(path("plans"));
    const pid_t flipper = other->Repeat([&] {
        ::symlinkat(target.constData(), shared, "x.pelx");
        ::unlinkat(shared, "x.pelx", 0);
    });
    ASSERT_GT(flipper, 0);
    constexpr int kRuns = 6;
    for (int runIndex = 0; runIndex < kRuns; ++runIndex) {
        const ProgramRun flipped = run({QStringLiteral("-S"), path("a.pelx"), link});
        ASSERT_TRUE(flipped.finished);
        EXPECT_FALSE(flipped.errors.contains("not a regular file")) << flipped.errors.toStdString();
        if (flipped.exitCode != 0) {
            EXPECT_TRUE(flipped.errors.contains(refusal)) << flipped.errors.toStdString();
        }
        // A file the save made is the user's and would stop the loop.
        struct stat status {};
        if (::lstat(QFile::encodeName(link).constData(), &status) == 0 && S_ISREG(status.st_mode))
            QFile::remove(link);
    }
    OtherAccount::Stop(flipper);
    ::close(shared);
    EXPECT_TRUE(QDir(path("plans")).isEmpty());
}

// A device run's private folder, made by a forked child as the program makes it, with a copy of
// a user's file in it. The child then dies as under kill -9, or lives on until it is killed.
struct DeviceRun {
    pid_t pid = -1;
    QString folder;
};

DeviceRun startDeviceRun(const QString& temporary, bool livesOn, const std::function<void(const QString&)>& then)
{
    int report[2];
    if (::pipe(report) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        ::setenv("TMPDIR", QFile::encodeName(temporary).constData(), 1);
        const QString folder = PrivateTempFolder();
        QFile copy(PrivateTempFile(QString::fromLatin1(kDeviceInfoFileName)));
        if (!folder.isEmpty() && copy.open(QIODevice::WriteOnly) && copy.write("db password hunter2\n") > 0) {
            copy.close();
            then(folder);
            const QByteArray line = QFile::encodeName(folder);
            static_cast<void>(::write(report[1], line.constData(), static_cast<size_t>(line.size())));
        }
        ::close(report[1]);
        if (livesOn)
            ::pause();
        ::raise(SIGKILL);
    }
    ::close(report[1]);
    DeviceRun run;
    run.pid = child;
    char buffer[4096];
    ssize_t got = 0;
    QByteArray folder;
    while ((got = ::read(report[0], buffer, sizeof buffer)) > 0)
        folder.append(buffer, static_cast<qsizetype>(got));
    ::close(report[0]);
    run.folder = QFile::decodeName(folder);
    if (!livesOn)
        ::waitpid(child, nullptr, 0);
    return run;
}

// After kill -9 during Read Configuration, the run's private folder (a full copy of the user's
// file, x5_Info.xml) stayed under the temporary folder for ever. The next start removes the
// folders of this user's runs that are gone, and nothing else: not a running one's, not another
// account's, not a link of the name nor what it leads to.
TEST_F(BatchSaveProcessTest, PrivateFoldersOfKilledRunsAreRemovedAtTheNextStart)
{
    const QString temporary = path("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    ASSERT_EQ(::chmod(QFile::encodeName(temporary).constData(), 01777), 0);
    environmentChanges.insert(QStringLiteral("TMPDIR"), temporary);
    const std::optional<OtherAccount> other = OtherAccount::Nobody();

    const DeviceRun killed = startDeviceRun(temporary, false, [](const QString&) {});
    const DeviceRun running = startDeviceRun(temporary, true, [](const QString&) {});
    // Its folder given away: another account's, of a run that is gone.
    const DeviceRun others = startDeviceRun(temporary, false, [&](const QString& folder) {
        if (other)
            static_cast<void>(::chown(QFile::encodeName(folder).constData(), other->User(), other->Group()));
    });
    // Its folder moved away, and a link of its name left to it.
    const QString keptFolder = path("kept");
    const DeviceRun linked = startDeviceRun(temporary, false, [&](const QString& folder) {
        const QByteArray from = QFile::encodeName(folder);
        const QByteArray to = QFile::encodeName(keptFolder);
        static_cast<void>(::rename(from.constData(), to.constData()) == 0 &&
                          ::symlink(to.constData(), from.constData()));
    });
    for (const DeviceRun* made : {&killed, &running, &others, &linked})
        ASSERT_FALSE(made->folder.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(QDir(killed.folder).filePath(QString::fromLatin1(kDeviceInfoFileName))));
    ASSERT_TRUE(QFileInfo(linked.folder).isSymLink());

    const ProgramRun next = run({QStringLiteral("-S"), path("missing.pelx")});
    ASSERT_TRUE(next.finished);
    ::kill(running.pid, SIGKILL);
    ::waitpid(running.pid, nullptr, 0);

    EXPECT_FALSE(QFileInfo::exists(killed.folder)) << "the killed run's folder stays";
    EXPECT_TRUE(QFileInfo::exists(QDir(running.folder).filePath(QString::fromLatin1(kDeviceInfoFileName))));
    if (other) {
        EXPECT_TRUE(QFileInfo::exists(QDir(others.folder).filePath(QString::fromLatin1(kDeviceInfoFileName))));
    }
    EXPECT_TRUE(QFileInfo(linked.folder).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(QDir(keptFolder).filePath(QString::fromLatin1(kDeviceInfoFileName))));
}

// The name a run of this pid namespace gives its folder, for a run that is gone.
QString goneRunFolderName(const char* pid)
{
    struct stat status {};
    const quint64 space = ::stat("/proc/self/ns/pid", &status) == 0 ? quint64(status.st_ino) : 0;
    return QStringLiteral("pelandrix-device-%1-%2-abcdef").arg(space).arg(QLatin1String(pid));
}

// Every start, the usage included, removed each folder of the user's that had the name of a
// killed run's folder. The neighbour, who could not delete the user's ProjectA in a team folder,
// renamed it to such a name there, and the user's next batch save deleted it and all in it. Only
// a folder a run made and marked is removed, only in the private place, and the usage removes
// nothing. Rows differ in what stands at the name.
TEST_F(BatchSaveProcessTest, OnlyWhatARunMadeIsRemovedAtStartAndTheUsageRemovesNothing)
{
    const QString temporary = path("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    ASSERT_EQ(::chmod(QFile::encodeName(temporary).constData(), 01777), 0);
    environmentChanges.insert(QStringLiteral("TMPDIR"), temporary);
    const QString plant = QStringLiteral("site1/plant.pelx");
    // The user's folder with a project in it, mode as given, under the name in the folder.
    const auto usersFolder = [&](const QString& folder, const QString& name, mode_t mode) {
        const QString at = QDir(folder).filePath(name);
        return QDir().mkpath(at + QStringLiteral("/site1")) &&
               HostileProjectFiles::WriteAll(QDir(at).filePath(plant), "<Project/>") &&
               ::chmod(QFile::encodeName(at).constData(), mode) == 0;
    };
    const QString projectA = QDir(temporary).filePath(goneRunFolderName("999999"));
    const QString closedFolder = QDir(temporary).filePath(goneRunFolderName("999998"));
    ASSERT_TRUE(usersFolder(temporary, QFileInfo(projectA).fileName(), 0755));
    ASSERT_TRUE(usersFolder(temporary, QFileInfo(closedFolder).fileName(), 0700));
    const DeviceRun killed = startDeviceRun(temporary, false, [](const QString&) {});
    ASSERT_FALSE(killed.folder.isEmpty());

    const ProgramRun usage = run({QStringLiteral("--help")});
    ASSERT_TRUE(usage.finished);
    EXPECT_TRUE(QFileInfo::exists(QDir(killed.folder).filePath(QString::fromLatin1(kDeviceInfoFileName))))
        << "the usage removed a folder";

    const ProgramRun save = run({QStringLiteral("-S"), path("missing.pelx")});
    ASSERT_TRUE(save.finished);
    EXPECT_FALSE(QFileInfo::exists(killed.folder)) << "the killed run's folder stays";
    for (const QString& kept : {projectA, closedFolder})
        EXPECT_TRUE(QFileInfo::exists(QDir(kept).filePath(plant))) << kept.toStdString();

    // As met: the neighbour renames the user's folder in a team folder.
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        return; // the neighbour takes root
    const QString team = path("team");
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 0777), 0);
    ASSERT_TRUE(usersFolder(team, QStringLiteral("ProjectA"), 0755));
    const int teamFolder = ::open(QFile::encodeName(team).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray renamed = QFile::encodeName(goneRunFolderName("999999"));
    ASSERT_TRUE(other->Run([&] { return ::renameat(teamFolder, "ProjectA", teamFolder, renamed.constData()) == 0; }));
    ::close(teamFolder);
    environmentChanges.insert(QStringLiteral("TMPDIR"), team);
    const ProgramRun inTeam = run({QStringLiteral("-S"), path("missing.pelx")});
    ASSERT_TRUE(inTeam.finished);
    EXPECT_TRUE(QFileInfo::exists(QDir(team).filePath(QFile::decodeName(renamed) + u'/' + plant)));
}

// The names the program opened in the watched folder until now (inotify events of the watch).
QStringList openedNames(int watch)
{
    QStringList names;
    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_OPEN) != 0 && event->len > 0)
                names.append(QFile::decodeName(event->name));
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return names;
}

// A neighbour's 300,000 empty files named as folders of the user's runs that are gone slowed every
// start tenfold: each look-alike name was asked after its process and opened. Another account's
// entries are passed over by their name, kind and owner before anything else: the start opens
// none of them (folders of the neighbour's, open and closed, and files), leaves them all, and
// still removes the user's own folder of a killed run.
TEST_F(BatchSaveProcessTest, TheStartUpCleanUpOpensNoOtherAccountsEntry)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "entries of another account take root";
    constexpr int kEachKind = 1000;
    const QString temporary = path("tmp");
    ASSERT_TRUE(QDir().mkpath(temporary));
    ASSERT_EQ(::chmod(QFile::encodeName(temporary).constData(), 01777), 0);
    environmentChanges.insert(QStringLiteral("TMPDIR"), temporary);
    QStringList neighbours;
    for (int i = 0; i < 2 * kEachKind; ++i) {
        const QString name = goneRunFolderName(QByteArray::number(4000000 + i).constData());
        const QByteArray at = QFile::encodeName(QDir(temporary).filePath(name));
        const bool made = i < kEachKind ? ::mkdir(at.constData(), i % 2 == 0 ? 0755 : 0700) == 0
                                        : HostileProjectFiles::WriteAll(QFile::decodeName(at), "");
        ASSERT_TRUE(made && ::lchown(at.constData(), other->User(), other->Group()) == 0) << name.toStdString();
        neighbours.append(name);
    }
    const DeviceRun killed = startDeviceRun(temporary, false, [](const QString&) {});
    ASSERT_FALSE(killed.folder.isEmpty());
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(temporary).constData(), IN_OPEN), 0);

    const ProgramRun save = run({QStringLiteral("-S"), path("missing.pelx")});
    const QStringList opened = openedNames(watch);
    ::close(watch);
    ASSERT_TRUE(save.finished);
    EXPECT_FALSE(QFileInfo::exists(killed.folder)) << "the killed run's folder stays";
    QStringList openedOfNeighbours;
    for (const QString& name : opened)
        if (neighbours.contains(name))
            openedOfNeighbours.append(name);
    EXPECT_TRUE(openedOfNeighbours.isEmpty()) << openedOfNeighbours.size() << " opened, first "
                                              << openedOfNeighbours.value(0).toStdString();
    const QStringList left = QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : neighbours)
        EXPECT_TRUE(left.contains(name)) << name.toStdString();
}

// Under umask 022 a new project holding an e-mail password was written 0644, and another account
// read the password back. A new project is the user's alone whatever the umask; a replaced one
// keeps its mode.
TEST_F(BatchSaveProcessTest, ANewProjectWithAPasswordIsTheUsersAlone)
{
    const mode_t previous = ::umask(022);
    const QByteArray saved = HostileProjectFiles::SavedNewProject(
        path("secret.pelx"), QStringLiteral("ulTEK 2300-C-T"),
        [](CDataCenter& model) { model.AlarmMail.Password = QStringLiteral("MailSecret!"); });
    const ProgramRun copied = run({QStringLiteral("-S"), path("secret.pelx"), path("copy.pelx")});
    ASSERT_TRUE(HostileProjectFiles::WriteAll(path("shared.pelx"), "<Project/>"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("shared.pelx")).constData(), 0644), 0);
    const ProgramRun replaced = run({QStringLiteral("-S"), path("secret.pelx"), path("shared.pelx")});
    ::umask(previous);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(copied.exitCode, 0) << copied.errors.toStdString();
    EXPECT_EQ(replaced.exitCode, 0) << replaced.errors.toStdString();
    EXPECT_EQ(ownershipOf(path("secret.pelx")).mode, mode_t(0600)) << "saved in the program";
    EXPECT_EQ(ownershipOf(path("copy.pelx")).mode, mode_t(0600)) << "saved by the batch save";
    EXPECT_EQ(ownershipOf(path("shared.pelx")).mode, mode_t(0644)) << "a replaced file keeps its mode";
    EXPECT_TRUE(readAll(path("shared.pelx")).contains("<Project Result=\"shared\""));
}

// With a file size limit (ulimit -f) below the project's size, the run ended with SIGXFSZ and no
// word; in the window it would have lost the unsaved work. The write fails with its error: the
// usual message, a failed run, and the file there before keeps its bytes.
TEST_F(BatchSaveProcessTest, AFileSizeLimitFailsTheSaveWithItsMessageNotASignal)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    const QByteArray before = "the file there before\n";
    ASSERT_TRUE(HostileProjectFiles::WriteAll(path("out.pelx"), before));
    const qint64 projectBytes = QFileInfo(path("a.pelx")).size();
    ASSERT_GT(projectBytes, 2048);

    const LimitedRun limited =
        runWithFileSizeLimit({QStringLiteral("-S"), path("a.pelx"), path("out.pelx")}, rlim_t(projectBytes / 2));
    ASSERT_TRUE(limited.finished);
    EXPECT_EQ(limited.signal, 0) << "ended by signal " << limited.signal;
    EXPECT_TRUE(limited.exited);
    EXPECT_NE(limited.exitCode, 0);
    EXPECT_TRUE(limited.errors.contains("The project could not be saved to " + QFile::encodeName(path("out.pelx"))))
        << limited.errors.toStdString();
    // The limit is the program's, not the disk's, and the words say so.
    EXPECT_TRUE(limited.errors.contains("The file is larger than this program may write: its file-size limit (ulimit "
                                        "-f) is " +
                                        QByteArray::number(qint64(projectBytes / 2)) + " bytes."))
        << limited.errors.toStdString();
    EXPECT_TRUE(readAll(path("out.pelx")) == before);
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("a.pelx"), QStringLiteral("out.pelx")}));
}

// A neighbour who swapped the project for a pipe between the program's look at its name and the
// open held the run for good (4 of 20 runs hung). Every run ends, whichever of the two it met, and
// what it saved is the whole project.
TEST_F(BatchSaveProcessTest, AProjectSwappedForAPipeAndBackNeverHoldsTheRun)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    const QByteArray target = QFile::encodeName(path("a.pelx"));
    const QByteArray pipe = QFile::encodeName(path("swap.fifo"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // The two names trade places again and again, each swap in one step.
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        for (;;)
            ::renameat2(AT_FDCWD, target.constData(), AT_FDCWD, pipe.constData(), RENAME_EXCHANGE);
    }
    ASSERT_GT(swapper, 0);
    constexpr int kRuns = 20;
    int ended = 0;
    int saved = 0;
    for (int i = 0; i < kRuns; ++i) {
        const ProgramRun swapped = run({QStringLiteral("-S"), path("a.pelx"), path("b.pelx")});
        if (!swapped.finished)
            break;
        ++ended;
        saved += swapped.exitCode == 0 ? 1 : 0;
    }
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    EXPECT_EQ(ended, kRuns) << "a run still waited after " << kRunTimeoutMs << " ms";
    if (saved > 0) {
        EXPECT_TRUE(readAll(path("b.pelx")).contains("<Project Result=\"b\""));
    }
}

// "-S in.pelx $'bad\xff\xfe.pelx'" wrote the project as "bad\uFFFD\uFFFD.pelx" and exited 0, and
// such an input was "cannot be loaded" without a word why. A name is kept byte for byte or
// refused with its reason; nothing is written under another name.
TEST_F(BatchSaveProcessTest, ANameWhoseBytesAreNoTextIsKeptExactlyOrRefused)
{
    ASSERT_TRUE(writeProject(path("in.pelx"), QStringLiteral("in")));
    const QByteArray folder = QFile::encodeName(home.path()) + '/';
    const QByteArray badName = folder + "bad\xff\xfe.pelx";
    const struct {
        const char* label;
        std::vector<QByteArray> arguments;
        QByteArray output;
    } cases[] = {
        {"output", {"-S", folder + "in.pelx", badName}, badName},
        {"input", {"-S", badName, folder + "out.pelx"}, folder + "out.pelx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ::unlink(badName.constData());
        QFile::remove(path("out.pelx"));
        if (c.output != badName) {
            const int input = ::open(badName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(input, 0);
            const QByteArray project = readAll(path("in.pelx"));
            ASSERT_EQ(::write(input, project.constData(), static_cast<size_t>(project.size())), project.size());
            ::close(input);
        }
        const MeasuredRun result = runRaw(c.arguments);
        ASSERT_TRUE(result.finished);
        QByteArrayList expected{"errors.txt", "in.pelx"};
        if (result.exitCode == 0)
            expected.append(c.output.mid(folder.size())); // the exact name holds the project
        else
            EXPECT_TRUE(readAll(path("errors.txt")).contains("UTF-8")) << readAll(path("errors.txt")).toStdString();
        if (c.output != badName)
            expected.append(badName.mid(folder.size()));
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(fileNamesIn(folder), expected);
    }
    ::unlink(badName.constData());
}

// "pelandrix --help" was taken as a project name and, with no display, waited for ever on a box
// nobody saw; a third path after "-S in out" was dropped with exit 0, and "-S" alone said "The file
// cannot be loaded." with no name. The usage answers help and every line the program cannot take.
TEST_F(BatchSaveProcessTest, HelpPrintsTheUsageAndAnyOtherLineIsRefusedWithIt)
{
    ASSERT_TRUE(writeProject(path("a.pelx"), QStringLiteral("a")));
    const QByteArray a = readAll(path("a.pelx"));
    const QByteArray usageLine = "pelandrix -S in.pelx [out.pelx]";
    // No display at all: the usage needs none.
    environmentChanges.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environmentChanges.insert(QStringLiteral("DISPLAY"), QString());
    environmentChanges.insert(QStringLiteral("WAYLAND_DISPLAY"), QString());
    for (const char* help : {"--help", "-h"}) {
        const ProgramRun asked = run({QString::fromLatin1(help)});
        ASSERT_TRUE(asked.finished) << help;
        EXPECT_EQ(asked.exitCode, 0) << help << asked.errors.toStdString();
        EXPECT_TRUE(asked.output.startsWith("Usage:")) << asked.output.toStdString();
        EXPECT_TRUE(asked.output.contains(usageLine)) << asked.output.toStdString();
        EXPECT_FALSE(asked.errors.contains("Usage:")) << asked.errors.toStdString();
    }
    environmentChanges.clear();
    const struct {
        const char* label;
        QStringList arguments;
        QByteArray reason;
    } refused[] = {
        {"a third path",
         {QStringLiteral("-S"), path("a.pelx"), path("out.pelx"), path("more.pelx")},
         "The argument " + path("more.pelx").toUtf8() + " is one too many."},
        {"the switch alone", {QStringLiteral("-S")}, "-S needs the project file to open and save."},
        {"an unknown option", {QStringLiteral("--bogus"), path("a.pelx")}, "--bogus is not an option of this program."},
        {"two projects",
         {path("a.pelx"), path("out.pelx")},
         "The argument " + path("out.pelx").toUtf8() + " is one too many."},
        {"help with more after it",
         {QStringLiteral("--help"), QStringLiteral("extra")},
         "The argument extra is one too many."},
        {"short help before a project",
         {QStringLiteral("-h"), path("a.pelx")},
         "The argument " + path("a.pelx").toUtf8() + " is one too many."},
        {"short help after a project", {path("a.pelx"), QStringLiteral("-h")}, "The argument -h is one too many."},
    };
    for (const auto& c : refused) {
        const ProgramRun run_ = run(c.arguments);
        ASSERT_TRUE(run_.finished) << c.label;
        EXPECT_EQ(run_.exitCode, 2) << c.label;
        EXPECT_TRUE(run_.errors.startsWith("Pelandrix: " + c.reason + "\nUsage:")) << c.label << "\n"
                                                                                   << run_.errors.toStdString();
        EXPECT_TRUE(run_.errors.contains(usageLine)) << c.label;
        EXPECT_TRUE(run_.output.isEmpty()) << c.label;
        EXPECT_FALSE(QFile::exists(path("out.pelx"))) << c.label;
        EXPECT_FALSE(QFile::exists(path("more.pelx"))) << c.label;
        EXPECT_EQ(readAll(path("a.pelx")), a) << c.label;
    }
}

// "-S in.pelx \"$OUT\"" with OUT unset rewrote in.pelx in place. An empty path is refused as any
// other wrong line is, wherever it stands: exit 2, the reason and the usage, the input untouched.
TEST_F(BatchSaveProcessTest, AnEmptyPathIsRefusedAndTheInputKeepsItsBytes)
{
    ASSERT_TRUE(writeProject(path("in.pelx"), QStringLiteral("in")));
    QByteArray older = readAll(path("in.pelx"));
    ASSERT_TRUE(older.contains("ConfigVersion=\"1.9.0\""));
    older.replace("ConfigVersion=\"1.9.0\"", "ConfigVersion=\"1.8.9\"");
    ASSERT_TRUE(WriteFileBytes(path("in.pelx"), older));
    ASSERT_TRUE(WriteFileBytes(path("copy.pelx"), older));
    // What a save in place would do to it: the older file comes back as the current version.
    const ProgramRun inPlace = run({QStringLiteral("-S"), path("copy.pelx")});
    ASSERT_EQ(inPlace.exitCode, 0) << inPlace.errors.toStdString();
    ASSERT_NE(readAll(path("copy.pelx")), older);

    const QByteArray emptyPath = "An empty argument names no file: give the project file's path.";
    const QByteArray noInput = "-S needs the project file to open and save.";
    const struct {
        const char* label;
        QStringList arguments;
        QByteArray reason;
    } cases[] = {
        {"an empty output", {QStringLiteral("-S"), path("in.pelx"), QString()}, emptyPath},
        {"an empty output in quotes", {QStringLiteral("-s"), path("in.pelx"), QStringLiteral("\"\"")}, emptyPath},
        {"an empty input", {QStringLiteral("-S"), QString(), path("in.pelx")}, noInput},
        {"an empty project to open", {QString()}, emptyPath},
    };
    for (const auto& c : cases) {
        const ProgramRun refused = run(c.arguments);
        ASSERT_TRUE(refused.finished) << c.label;
        EXPECT_EQ(refused.exitCode, 2) << c.label;
        EXPECT_TRUE(refused.errors.startsWith("Pelandrix: " + c.reason + "\nUsage:")) << c.label << "\n"
                                                                                      << refused.errors.toStdString();
        EXPECT_EQ(readAll(path("in.pelx")), older) << c.label;
        EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.pelx")}, QDir::Files),
                  (QStringList{QStringLiteral("copy.pelx"), QStringLiteral("in.pelx")}))
            << c.label;
    }
}

// The window run of a name that is no UTF-8 showed its box offscreen, where nobody answers it, and
// waited for ever. Without a display the box goes to stderr and the run ends as the batch save's.
TEST_F(BatchSaveProcessTest, AWindowRunWithoutADisplaySaysWhatItRefusesAndEnds)
{
    const QByteArray badName = QFile::encodeName(home.path()) + "/caf\xe9.pelx";
    const MeasuredRun result = runRaw({badName});
    ASSERT_TRUE(result.finished) << "the run waited";
    EXPECT_EQ(result.exitCode, 2);
    const QByteArray said = readAll(path("errors.txt"));
    EXPECT_TRUE(said.contains("holds bytes that are not UTF-8 text")) << said.toStdString();
}

// Writes the README's sample project when PELANDRIX_SAMPLE_DIR names a folder: built from the
// shipped template and passed once through the batch save, so the program wrote every byte.
TEST_F(BatchSaveProcessTest, WritesTheSampleProjectWhenAsked)
{
    const QString folder = qEnvironmentVariable(kSampleFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << kSampleFolderVariable << " not set";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString draft = path("draft.pelx");
    ASSERT_TRUE(writeProject(draft, QStringLiteral("draft")));
    const QString sample = QDir(folder).filePath(QString::fromLatin1(kSampleName));
    const ProgramRun made = run({QStringLiteral("-S"), draft, sample});
    EXPECT_EQ(made.exitCode, 0) << made.errors.toStdString();
    EXPECT_TRUE(QFile::exists(sample));
}

// Writes the project file fuzzer's seeds when PELANDRIX_FUZZ_SEED_DIR names a folder: a new
// project of each seed's product with its modules, as the program writes it.
TEST_F(BatchSaveProcessTest, WritesTheFuzzSeedsWhenAsked)
{
    const QString folder = qEnvironmentVariable(kFuzzSeedFolderVariable);
    if (folder.isEmpty())
        GTEST_SKIP() << kFuzzSeedFolderVariable << " not set";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& seed : kFuzzSeeds) {
        const QString product = QString::fromLatin1(seed.model);
        CDataCenter model;
        CTemplatePlacer placer(model);
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Plant ") + product;
        choice.ModelName = product;
        ASSERT_TRUE(placer.BuildNewProject(choice)) << seed.model;
        for (qsizetype slot = 1; slot <= seed.modules.size(); ++slot)
            ASSERT_TRUE(placer.AddModuleFromTemplate(seed.modules[slot - 1], static_cast<int>(slot))) << seed.model;
        const QString file = QString(product).replace(u' ', u'_') + QStringLiteral(".pelx");
        EXPECT_TRUE(model.SaveProject(QDir(folder).filePath(file))) << seed.model;
    }
}

// A copy of the program folder whose DefaultSettings.ini a test takes away or spoils; the copy's
// executable is run, so that the program finds its files beside itself as an installed one does.
class CopiedProgramTest : public BatchSaveProcessTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("program")));
        const QDir runtime(QString::fromUtf8(PELANDRIX_RUNTIME_DIR));
        for (const QString& name : runtime.entryList(QDir::Files)) {
            ASSERT_TRUE(QFile::copy(runtime.filePath(name), programFile(name))) << name.toStdString();
        }
        for (const QString& name : runtime.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(QFile::link(runtime.filePath(name), programFile(name))) << name.toStdString();
        program = programFile(QStringLiteral("pelandrix"));
        BatchSaveProcessTest::SetUp();
    }

    QString programFile(const QString& name) const { return path("program") + u'/' + name; }
    QString settingsPath() const { return programFile(QStringLiteral("DefaultSettings.ini")); }
};

// With DefaultSettings.ini missing, unreadable, a folder, empty or random bytes, the sample was
// rewritten with 918 of its 1,094 lines (status tags, data types, directions, resource elements
// changed or left out) and the run ended with 0. It writes nothing now, says why and fails.
TEST_F(CopiedProgramTest, WithoutUsableDefaultsNothingIsWrittenAndTheRunFails)
{
    const QByteArray sample = readAll(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT));
    ASSERT_FALSE(sample.isEmpty());
    const QString input = path("pump-station.pelx");

    // The copied program saves the sample as it is while its file is there.
    ASSERT_TRUE(HostileProjectFiles::WriteAll(input, sample));
    const ProgramRun intact = run({QStringLiteral("-S"), input});
    ASSERT_TRUE(intact.finished);
    ASSERT_EQ(intact.exitCode, 0) << intact.errors.toStdString();
    ASSERT_EQ(readAll(input), sample) << "the sample is the program's own output";
    QFile::remove(profilePath());

    enum class Spoil { Missing, Unreadable, Folder, Empty, RandomBytes };
    const struct {
        const char* label;
        Spoil spoil;
        const char* said;
    } cases[] = {
        {"missing", Spoil::Missing, "is missing"},
        {"mode 000", Spoil::Unreadable, "cannot be read"},
        {"a folder in its place", Spoil::Folder, "is not a regular file"},
        {"empty", Spoil::Empty, "holds no settings"},
        {"random bytes", Spoil::RandomBytes, "is not a settings file"},
    };
    const QByteArray shipped = readAll(settingsPath());
    const QByteArray randomBytes = QByteArray::fromHex("d1047fa2003c9e5b81f6e92a4c07b3d8"
                                                       "5e90a17c2bf4680d3ea9c15f72b8046e");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(settingsPath());
        QDir(settingsPath()).removeRecursively();
        if (c.spoil == Spoil::Unreadable) {
            ASSERT_TRUE(HostileProjectFiles::WriteAll(settingsPath(), shipped));
            ASSERT_EQ(::chmod(QFile::encodeName(settingsPath()).constData(), 0), 0);
            if (::access(QFile::encodeName(settingsPath()).constData(), R_OK) == 0)
                continue; // this account reads a file of mode 000: the folder case stands for it
        } else if (c.spoil == Spoil::Folder) {
            ASSERT_TRUE(QDir().mkdir(settingsPath()));
        } else if (c.spoil != Spoil::Missing) {
            const QByteArray text = c.spoil == Spoil::Empty ? QByteArray() : randomBytes;
            ASSERT_TRUE(HostileProjectFiles::WriteAll(settingsPath(), text));
        }

        const ProgramRun toOut = run({QStringLiteral("-S"), input, path("out.pelx")});
        ASSERT_TRUE(toOut.finished);
        EXPECT_NE(toOut.exitCode, 0);
        EXPECT_FALSE(QFile::exists(path("out.pelx")));
        const QByteArray named = settingsPath().toUtf8() + ' ' + c.said;
        EXPECT_TRUE(toOut.errors.contains(named)) << toOut.errors.toStdString();

        const ProgramRun inPlace = run({QStringLiteral("-S"), input});
        ASSERT_TRUE(inPlace.finished);
        EXPECT_NE(inPlace.exitCode, 0);
        EXPECT_TRUE(inPlace.errors.contains(named)) << inPlace.errors.toStdString();
        EXPECT_TRUE(readAll(input) == sample) << "the input was rewritten";
        EXPECT_TRUE(latestProject().isEmpty());
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"pump-station.pelx"});
    }
}

} // namespace

// ---- numbers of the project file ----

// Values of a project file were read as their leading part (2,5 as 2, Arabic-Indic digits as 0, a
// real past every 32-bit one as inf and then 0), with exit 0 and no word. Each is read as before
// and named on stderr with the value taken now, or read exactly; a second save keeps the bytes.
namespace FileValues {

// The value elements edited, one of each kind: a 32-bit real, a real written with two decimals,
// an unsigned number and an address.
struct Element {
    const char* label;
    const char* parent; // as the notice names it
    const char* name;
};
const Element kBurnOut{"burn-out value", "Project/Product/DeviceConfiguration/Slot_5/Setting/AI/Set_0", "BurnOutValue"};
const Element kFrequency{"pulse frequency", "Project/Product/DeviceConfiguration/Slot_2/Setting/DO/Set_0", "Frequency"};
const Element kFilter{"filter", "Project/Product/DeviceConfiguration/Slot_1/Setting/DI/Set_0", "Filter"};
const Element kAddress{"IP address", "Project/Product/DeviceConfiguration/Slot_0/Setting/NetworkSetting/Set_0",
                       "IpAddress"};
// In the order of the file, which the notice keeps.
const Element* const kElements[] = {&kAddress, &kFilter, &kFrequency, &kBurnOut};

// What the program does with a text: reads it whole, reads its leading part, takes the largest
// value its field holds, keeps an address it cannot read, or replaces a number outside the range
// its page takes with the range's default (the pulse frequency, 0.10 to 1000.00).
enum class Said { Nothing, PartlyRead, BeyondRange, NoAddress, Replaced };

struct Outcome {
    const char* saved; // the text the save writes
    Said said;
    const char* taken = nullptr; // as the notice names it
};

// One text put into every element at once, and what each element makes of it.
struct Row {
    const char* text;
    Outcome burnOut, frequency, filter, address;
};

constexpr Said kPart = Said::PartlyRead;
constexpr Said kNoAddress = Said::NoAddress;
// The pulse frequency outside its range: its default, as the file writes it.
const Outcome kFrequencyDefault{"1.00", Said::Replaced, "1.00"};

const Row kRows[] = {
    {"2,5", {"2", kPart, "2"}, {"2.00", kPart, "2.00"}, {"2", kPart, "2"}, {"2,5", kNoAddress}},
    {"0,001", {"0", kPart, "0"}, kFrequencyDefault, {"0", kPart, "0"}, {"0,001", kNoAddress}},
    {"1.000,5", {"1", kPart, "1"}, {"1.00", kPart, "1.00"}, {"1", kPart, "1"}, {"1.000,5", kNoAddress}},
    {"2.5abc", {"2.5", kPart, "2.5"}, {"2.50", kPart, "2.50"}, {"2", kPart, "2"}, {"2.5abc", kNoAddress}},
    {"٢٫٥", {"0", kPart, "0"}, kFrequencyDefault, {"0", kPart, "0"}, {"٢٫٥", kNoAddress}},
    {"۲٫۵", {"0", kPart, "0"}, kFrequencyDefault, {"0", kPart, "0"}, {"۲٫۵", kNoAddress}},
    {"２．５", {"0", kPart, "0"}, kFrequencyDefault, {"0", kPart, "0"}, {"２．５", kNoAddress}},
    {"1.234,5", {"1.234", kPart, "1.234"}, {"1.23", kPart, "1.23"}, {"1", kPart, "1"}, {"1.234,5", kNoAddress}},
    {"١٠٠", {"0", kPart, "0"}, kFrequencyDefault, {"0", kPart, "0"}, {"١٠٠", kNoAddress}},
    {"1٥٠", {"1", kPart, "1"}, {"1.00", kPart, "1.00"}, {"1", kPart, "1"}, {"1٥٠", kNoAddress}},
    {"1 000", {"1", kPart, "1"}, {"1.00", kPart, "1.00"}, {"1", kPart, "1"}, {"1 000", kNoAddress}},
    // Past every 32-bit real: the largest one, written so that it reads back as itself; the
    // frequency lies past its range; the unsigned number is the 3 it starts with.
    {"3.4028236e38",
     {"3.4028235e+38", Said::BeyondRange, "3.4028235e+38"},
     kFrequencyDefault,
     {"3", kPart, "3"},
     {"3.4028236e38", kNoAddress}},
    {"-3.4028236e38",
     {"-3.4028235e+38", Said::BeyondRange, "-3.4028235e+38"},
     kFrequencyDefault,
     {"4294967293", Said::BeyondRange, "4294967293"},
     {"-3.4028236e38", kNoAddress}},
    {"99999999999",
     {"1e+11", Said::Nothing},
     kFrequencyDefault,
     {"4294967295", Said::BeyondRange, "4294967295"},
     {"99999999999", kNoAddress}},
    // Whole texts are read exactly and said nothing of.
    {"2.5", {"2.5", Said::Nothing}, {"2.50", Said::Nothing}, {"2", kPart, "2"}, {"2.5", kNoAddress}},
    {"150", {"150", Said::Nothing}, {"150.00", Said::Nothing}, {"150", Said::Nothing}, {"150", kNoAddress}},
    {"10.0.0.7", {"10", kPart, "10"}, {"10.00", kPart, "10.00"}, {"10", kPart, "10"}, {"10.0.0.7", Said::Nothing}},
    {"192.168.١.1",
     {"192.168", kPart, "192.168"},
     {"192.17", kPart, "192.17"},
     {"192", kPart, "192"},
     {"192.168.١.1", kNoAddress}},
    {"192,168,1,1",
     {"192", kPart, "192"},
     {"192.00", kPart, "192.00"},
     {"192", kPart, "192"},
     {"192,168,1,1", kNoAddress}},
    {"256.1.1.1",
     {"256.1", kPart, "256.1"},
     {"256.10", kPart, "256.10"},
     {"256", kPart, "256"},
     {"256.1.1.1", kNoAddress}},
};

const Outcome& OutcomeOf(const Row& row, const Element* element)
{
    if (element == &kBurnOut)
        return row.burnOut;
    if (element == &kFrequency)
        return row.frequency;
    return element == &kFilter ? row.filter : row.address;
}

// The line the notice gives the element, empty when it says nothing of it.
QString ExpectedLine(const Element& element, const char* text, const Outcome& outcome)
{
    const QString value =
        QStringLiteral("- <%1 Result=\"%2\"> in %3")
            .arg(QString::fromLatin1(element.name), QString::fromUtf8(text), QString::fromLatin1(element.parent));
    switch (outcome.said) {
    case Said::Nothing:
        return {};
    case Said::PartlyRead:
        return value + QStringLiteral(" was read as %1: only the number it starts with counts.")
                           .arg(QString::fromLatin1(outcome.taken));
    case Said::BeyondRange:
        return value + QStringLiteral(" is past what the value can hold and was read as %1.")
                           .arg(QString::fromLatin1(outcome.taken));
    case Said::NoAddress:
        return value + QStringLiteral(" is no address of four numbers 0 to 255 and was kept as it stands.");
    case Said::Replaced:
        return value + QStringLiteral(" lies outside 0.10 to 1000.00 and was replaced by its default %1.")
                           .arg(QString::fromLatin1(outcome.taken));
    }
    return {};
}

QString XPathOf(const Element& element)
{
    return QStringLiteral("/%1/%2/@Result").arg(QString::fromLatin1(element.parent), QString::fromLatin1(element.name));
}

// The saved text with the element's "Result" set to the text; empty when the element is missing.
QByteArray WithValue(const QByteArray& saved, const Element& element, const char* text)
{
    pugi::xml_document document;
    if (!document.load_buffer(saved.constData(), static_cast<size_t>(saved.size()), pugi::parse_full))
        return {};
    pugi::xml_attribute value = document.select_node(XPathOf(element).toUtf8().constData()).attribute();
    if (!value)
        return {};
    value.set_value(text);
    return PlacedListFiles::TextOf(document);
}

QString ValueIn(const QByteArray& saved, const Element& element)
{
    pugi::xml_document document;
    if (!document.load_buffer(saved.constData(), static_cast<size_t>(saved.size())))
        return QStringLiteral("(not XML)");
    const pugi::xml_attribute value = document.select_node(XPathOf(element).toUtf8().constData()).attribute();
    return value ? QString::fromUtf8(value.value()) : QStringLiteral("(missing)");
}

// The notice's lines after its heading on stderr; empty when there is none.
QStringList NoticeLines(const QByteArray& errors, const QString& input)
{
    const QString text = QString::fromUtf8(errors);
    const QString heading =
        QStringLiteral("Pelandrix: The project file %1 is open; some of its parts were read as each line says:\n")
            .arg(input);
    const qsizetype at = text.indexOf(heading);
    if (at < 0)
        return {};
    QStringList lines;
    for (const QString& line : text.mid(at + heading.size()).split(u'\n')) {
        if (!line.startsWith(QStringLiteral("- ")))
            break;
        lines.append(line);
    }
    return lines;
}

// The project of the list tests, its first analog input in the range that keeps a burn-out value.
bool BuildProject(CDataCenter& model)
{
    if (!PlacedListFiles::BuildProject(model))
        return false;
    PlacedListFiles::RecordOf(model.AISettings, 5).Channels.front().Setting.InputRange = 4;
    return true;
}

} // namespace FileValues

class FileValueProcessTest : public BatchSaveProcessTest {
protected:
    // The project as the program's batch save writes it: said nothing of when opened.
    QByteArray CleanProject()
    {
        CDataCenter model;
        EXPECT_TRUE(FileValues::BuildProject(model));
        EXPECT_TRUE(model.SaveProject(path("built.pelx")));
        const ProgramRun saved = run({QStringLiteral("-S"), path("built.pelx"), path("clean.pelx")});
        EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
        EXPECT_TRUE(FileValues::NoticeLines(saved.errors, path("built.pelx")).isEmpty()) << saved.errors.toStdString();
        return readAll(path("clean.pelx"));
    }

    // The text put into every element of the clean project.
    static QByteArray EditedWith(const QByteArray& clean, const char* text)
    {
        QByteArray edited = clean;
        for (const FileValues::Element* element : FileValues::kElements)
            edited = FileValues::WithValue(edited, *element, text);
        return edited;
    }
};

TEST_F(FileValueProcessTest, EveryValueIsReadExactlyOrNamedWithTheValueTaken)
{
    using namespace FileValues;
    const QByteArray clean = CleanProject();
    ASSERT_FALSE(clean.isEmpty());
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.text);
        const QByteArray edited = EditedWith(clean, row.text);
        ASSERT_FALSE(edited.isEmpty());
        ASSERT_TRUE(HostileProjectFiles::WriteAll(path("edited.pelx"), edited));
        const ProgramRun first = run({QStringLiteral("-S"), path("edited.pelx"), path("out.pelx")});
        ASSERT_TRUE(first.finished);
        EXPECT_EQ(first.exitCode, 0) << first.errors.toStdString();
        const QByteArray saved = readAll(path("out.pelx"));
        QStringList expectedLines;
        QStringList addressLines; // an address is kept as it stands: each open names it
        for (const Element* element : kElements) {
            const Outcome& outcome = OutcomeOf(row, element);
            EXPECT_EQ(ValueIn(saved, *element), QString::fromUtf8(outcome.saved)) << element->label;
            const QString line = ExpectedLine(*element, row.text, outcome);
            if (!line.isEmpty())
                expectedLines.append(line);
            if (outcome.said == Said::NoAddress)
                addressLines.append(line);
        }
        EXPECT_EQ(NoticeLines(first.errors, path("edited.pelx")), expectedLines) << first.errors.toStdString();
        EXPECT_FALSE(saved.contains("inf\"")) << "no real is written as an infinity";

        // What the program wrote reads back to the same bytes, and without a word but of the address.
        const ProgramRun second = run({QStringLiteral("-S"), path("out.pelx")});
        EXPECT_EQ(second.exitCode, 0) << second.errors.toStdString();
        EXPECT_EQ(NoticeLines(second.errors, path("out.pelx")), addressLines) << second.errors.toStdString();
        EXPECT_TRUE(readAll(path("out.pelx")) == saved);
    }
}

// The sample with a bounded value outside its range: the save writes the default, stderr names
// the value, the range and the default, and the run still ends with 0. A TAVO server given by its
// host name is saved as it stands without a word.
TEST_F(FileValueProcessTest, AValueOutsideItsRangeIsReplacedAndNamedOnStderr)
{
    const QByteArray sample = readAll(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT));
    ASSERT_FALSE(sample.isEmpty());
    const struct {
        const char* from;
        const char* to;
        const char* saved; // the element as the save writes it
        const char* said;  // the line on stderr, "%1" the input's path; null: nothing said
    } rows[] = {
        {"<ReconnectTimeout Result=\"60\"", "<ReconnectTimeout Result=\"100000\"", "<ReconnectTimeout Result=\"60\"",
         "- <ReconnectTimeout Result=\"100000\"> in Project/Product/ServiceConfiguration/TAVO lies outside 1 to "
         "3600 and was replaced by its default 60."},
        {"<ReconnectTimeout Result=\"60\"", "<ReconnectTimeout Result=\"3600\"", "<ReconnectTimeout Result=\"3600\"",
         nullptr},
        {"<ListenPort Result=\"502\"", "<ListenPort Result=\"99999999999999999999\"", "<ListenPort Result=\"502\"",
         "- <ListenPort Result=\"99999999999999999999\"> in Project/Product/ServiceConfiguration/Modbus_Slave lies "
         "outside 1 to 65535 and was replaced by its default 502."},
        {"<ListenPort Result=\"502\"", "<ListenPort Result=\"65535\"", "<ListenPort Result=\"65535\"", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.to);
        QByteArray edited = sample;
        ASSERT_EQ(edited.count(row.from), 1);
        edited.replace(row.from, row.to);
        ASSERT_TRUE(HostileProjectFiles::WriteAll(path("edited.pelx"), edited));
        const ProgramRun saved = run({QStringLiteral("-S"), path("edited.pelx"), path("out.pelx")});
        ASSERT_TRUE(saved.finished);
        EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
        EXPECT_TRUE(readAll(path("out.pelx")).contains(row.saved));
        const QStringList said = FileValues::NoticeLines(saved.errors, path("edited.pelx"));
        EXPECT_EQ(said, row.said ? QStringList{QString::fromUtf8(row.said)} : QStringList())
            << saved.errors.toStdString();
    }
}

// A value past its range in every kind of bounded record, fourteen at once: stderr names every
// one (it once named six and counted the rest, which only a trace viewer saw), the run ends with 0
// and the saved file holds the defaults the lines name.
TEST_F(FileValueProcessTest, EveryValueReplacedInOneFileIsNamedOnStderr)
{
    ASSERT_TRUE(OutOfRangeProject::SaveBoundedProject(path("clean.pelx")));
    const QByteArray edited = OutOfRangeProject::Edited(readAll(path("clean.pelx")));
    ASSERT_FALSE(edited.isEmpty());
    ASSERT_TRUE(HostileProjectFiles::WriteAll(path("edited.pelx"), edited));
    const ProgramRun saved = run({QStringLiteral("-S"), path("edited.pelx")});
    ASSERT_TRUE(saved.finished);
    EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
    QStringList said = FileValues::NoticeLines(saved.errors, path("edited.pelx"));
    QStringList expected = OutOfRangeProject::ExpectedLines(edited);
    ASSERT_GE(expected.size(), 10);
    said.sort();
    expected.sort();
    EXPECT_EQ(said, expected) << saved.errors.toStdString();
    EXPECT_EQ(OutOfRangeProject::ValuesNotTaken(readAll(path("edited.pelx"))), QStringList());
}

// A project file cut short: refused with exit 2, the parser's words and the byte where it stopped
// on stderr (they were only traced), and the file keeps its bytes.
TEST_F(FileValueProcessTest, AFileCutShortIsRefusedWithWhereItBreaksOff)
{
    ASSERT_TRUE(writeProject(path("whole.pelx"), QStringLiteral("Whole")));
    const QByteArray whole = readAll(path("whole.pelx"));
    const QByteArray cut = whole.left(whole.lastIndexOf("</Product>"));
    ASSERT_TRUE(HostileProjectFiles::WriteAll(path("cut.pelx"), cut));
    const ProgramRun refused = run({QStringLiteral("-S"), path("cut.pelx")});
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.exitCode, 2);
    const QString reason = QStringLiteral("The file %1 cannot be loaded.\nIts XML breaks off or is not well formed: "
                                          "Start-end tags mismatch at offset %2 of the file.")
                               .arg(path("cut.pelx"))
                               .arg(cut.size() - 1);
    EXPECT_TRUE(QString::fromUtf8(refused.errors).contains(reason)) << refused.errors.toStdString();
    EXPECT_EQ(readAll(path("cut.pelx")), cut);
}

// A file one byte past the size limit is refused on stderr with the limit named, and nothing is
// written.
TEST_F(FileValueProcessTest, AFilePastTheSizeLimitIsRefusedWithTheLimitNamed)
{
    const QString large = path("large.pelx");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize((qint64(1) << 30) + 1)); // sparse
    }
    const ProgramRun refused = run({QStringLiteral("-S"), large, path("out.pelx")});
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.errors.contains("It is larger than 1 GiB, the largest file the program loads."))
        << refused.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("out.pelx")));
}

// The locales a person's machine may run under, made from the system's locale sources where the
// system has none built; a locale neither built nor buildable is skipped by name.
class LocaleFileValueTest : public FileValueProcessTest {
protected:
    // True when the locale can be set for a run (LOCPATH names the folder of the ones built here).
    bool MakeLocale(const QString& name)
    {
        QProcess listing;
        listing.start(QStringLiteral("locale"), {QStringLiteral("-a")});
        listing.waitForFinished();
        const QString normalised = QString(name).replace(QStringLiteral(".UTF-8"), QStringLiteral(".utf8"));
        if (QString::fromUtf8(listing.readAllStandardOutput()).split(u'\n').contains(normalised))
            return true;
        const QString built = path("locales");
        QDir().mkpath(built);
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), name.section(u'.', 0, 0), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                         QDir(built).filePath(name)});
        if (!localedef.waitForFinished(kRunTimeoutMs) || localedef.exitStatus() != QProcess::NormalExit ||
            !QFileInfo::exists(QDir(built).filePath(name)))
            return false;
        environmentChanges.insert(QStringLiteral("LOCPATH"), built);
        return true;
    }
};

TEST_F(LocaleFileValueTest, TheBatchSaveWritesTheSameBytesUnderEveryLocale)
{
    using namespace FileValues;
    const QByteArray clean = CleanProject();
    ASSERT_FALSE(clean.isEmpty());
    const char* const texts[] = {"2,5", "1.234,5", "3.4028236e38", "2.5"};
    std::vector<QByteArray> underC;
    std::vector<QStringList> saidUnderC;
    const QString locales[] = {QStringLiteral("C"), QStringLiteral("de_DE.UTF-8"), QStringLiteral("tr_TR.UTF-8"),
                               QStringLiteral("ar_EG.UTF-8")};
    QStringList missing;
    for (const QString& locale : locales) {
        SCOPED_TRACE(locale.toStdString());
        if (locale != QStringLiteral("C") && !MakeLocale(locale)) {
            missing.append(locale);
            continue;
        }
        environmentChanges.insert(QStringLiteral("LC_ALL"), locale);
        for (size_t i = 0; i < std::size(texts); ++i) {
            ASSERT_TRUE(HostileProjectFiles::WriteAll(path("edited.pelx"), EditedWith(clean, texts[i])));
            const ProgramRun saved = run({QStringLiteral("-S"), path("edited.pelx"), path("out.pelx")});
            EXPECT_EQ(saved.exitCode, 0) << texts[i] << ": " << saved.errors.toStdString();
            const QStringList said = NoticeLines(saved.errors, path("edited.pelx"));
            EXPECT_FALSE(said.isEmpty()) << texts[i];
            if (locale == QStringLiteral("C")) {
                underC.push_back(readAll(path("out.pelx")));
                saidUnderC.push_back(said);
                continue;
            }
            EXPECT_TRUE(readAll(path("out.pelx")) == underC[i]) << texts[i];
            EXPECT_EQ(said, saidUnderC[i]) << texts[i];
        }
    }
    if (!missing.isEmpty())
        GTEST_SKIP() << "locales neither built nor buildable here: " << missing.join(u' ').toStdString();
}

// The sample and the fuzzer's seeds, written by the program, open without a word and save to
// their own bytes.
TEST_F(FileValueProcessTest, TheProgramsOwnFilesReadWithoutAWord)
{
    const QFileInfo sample(QString::fromUtf8(PELANDRIX_SAMPLE_PROJECT));
    const QDir seeds(sample.dir().filePath(QStringLiteral("../src/persistence/fuzz/corpus")));
    QStringList files{sample.filePath()};
    for (const QString& seed : seeds.entryList({QStringLiteral("*.pelx")}, QDir::Files, QDir::Name))
        files.append(seeds.filePath(seed));
    ASSERT_EQ(files.size(), 3);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = readAll(file);
        ASSERT_FALSE(bytes.isEmpty());
        const QString copy = path("copy.pelx");
        QFile::remove(copy);
        ASSERT_TRUE(HostileProjectFiles::WriteAll(copy, bytes));
        const ProgramRun saved = run({QStringLiteral("-S"), copy});
        EXPECT_EQ(saved.exitCode, 0) << saved.errors.toStdString();
        EXPECT_TRUE(FileValues::NoticeLines(saved.errors, copy).isEmpty()) << saved.errors.toStdString();
        EXPECT_TRUE(readAll(copy) == bytes);
    }
}
