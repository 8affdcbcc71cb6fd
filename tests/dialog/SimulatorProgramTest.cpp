// The simulator program as a person starts it: its help names every misbehaviour and how to choose
// it, and the firmware file it writes is one the program's firmware reader takes whole.
#include "Crc32.h"
#include "FirmwareFile.h"

#include "DeviceSimulator.h"
#include "SimMisbehaviour.h"

#include "FileBytes.h"
#include "OtherAccount.h"
#include "VORNA.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

// What one run of the simulator program left behind: its exit code and all it wrote to standard
// output and standard error, each decoded as UTF-8.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with these arguments and waits up to 60 s for it to end. A run that does not
// end in time only fails the calling test as a non-fatal expectation, and both streams are still
// read and returned.
ProgramRun runSimulator(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(PELANDRIX_SIMULATOR_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << "the simulator did not end";
    // Both streams are read only once the program has ended, so QProcess holds everything the
    // program printed until then.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The help must give each misbehaviour as its name on one line, indented two spaces, with its
// description on the next line, indented six. It must also contain the fixed lines about the
// environment variable, the options, the login and the size of the request record.
TEST(SimulatorProgramTest, HelpNamesEveryMisbehaviourWithWhatItDoesAndHowToChooseIt)
{
    const ProgramRun run = runSimulator({QStringLiteral("--help")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const struct {
        const char* name;
        const char* line;
    } expected[] = {
        {"refuse-firmware", "the controller takes a firmware file, then reports it invalid (status 51)"},
        {"failing-status-poll", "every status poll is answered with an error"},
        {"log-settings-never-finish", "new log settings are never reported applied (the poll runs into its limit)"},
        {"iec-running-and-stopped", "four IEC resources, two running and two stopped, in both codings"},
        {"slow-config-errors", "the configuration error list comes 5 s after it is asked for"},
        {"empty-configuration", "Read Configuration finds no configuration (an empty file)"},
        {"huge-device-information", "the device information file is 34 MB (one root, a million module elements)"},
        {"slow-still-processing",
         "every status and log-settings poll is answered \"still processing\", each 2 s after it is asked"},
        {"log-results-cut-short", "new log settings are all applied, but the answer names the result of the first alone"},
        {"slot-number-out-of-range",
         "the device information gives a second module in slot \"4294967296\" (no 16-bit slot number)"},
        {"duplicate-slot", "the device information lists a second module, a 42M-5480, in slot 0 beside the CPU"},
    };
    // For example, the first entry must appear as "  refuse-firmware\n      the controller takes a
    // firmware file, ...(status 51)\n". Different indentation or a description wrapped onto more
    // lines fails the match.
    for (const auto& misbehaviour : expected)
        EXPECT_TRUE(run.out.contains(QStringLiteral("  %1\n      %2\n").arg(misbehaviour.name, misbehaviour.line)))
            << misbehaviour.name << "\n" << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("PELSIM_MISBEHAVE=refuse-firmware"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("--firmware FILE"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Login: root / root"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("It starts holding the sample project (samples/pump-station.pelx)")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "It keeps a record of the latest requests it was sent that takes at most 4 MiB of memory\n(each request counted "
        "with what keeping it costs; older ones are forgotten), so it may be\nleft running for days.")))
        << run.out.toStdString();

    // Every name the help gives is one the program takes, and the help leaves none out.
    static const QRegularExpression nameLine(QStringLiteral("^  ([a-z-]+)$"), QRegularExpression::MultilineOption);
    // Collects, in help order, every line that is exactly two spaces followed by lowercase letters
    // and hyphens. Joined with single spaces, they must equal what MisbehaviourNames returns, so
    // the help's count and order must match the library's.
    QStringList listed;
    for (auto it = nameLine.globalMatch(run.out); it.hasNext();)
        listed << it.next().captured(1);
    EXPECT_EQ(listed.join(u' ').toStdString(), pelsim::MisbehaviourNames());
    // Each listed name is applied to its own new DeviceSimulator, so one misbehaviour cannot
    // change the device the next is tried on. A name the help gives but ApplyMisbehaviour rejects
    // fails here.
    for (const QString& name : listed) {
        pelsim::DeviceSimulator device;
        EXPECT_TRUE(pelsim::ApplyMisbehaviour(device, name.toStdString())) << name.toStdString();
    }
}

// Starts the program on a free port, with options before the port and misbehaviour in its
// environment, and hands talk a connection to it; false when it could not be started or reached.
bool talkToAFreshProgram(const QStringList& options, const QString& misbehaviour,
                         const std::function<void(std::int32_t handle)>& talk)
{
    // QTcpServer binds port 0 on the loopback address so the system picks a free port. The number
    // is read and the server closed before the program is started on that number.
    QTcpServer probe; // a free port for the program
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return false;
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The misbehaviour reaches the program through PELSIM_MISBEHAVE, set in a copy of this
    // process's environment; the rest of the environment passes through unchanged.
    environment.insert(QStringLiteral("PELSIM_MISBEHAVE"), misbehaviour);
    process.setProcessEnvironment(environment);
    // The port is always the last argument, after any options.
    process.start(QStringLiteral(PELANDRIX_SIMULATOR_PROGRAM), options + QStringList{QString::number(port)});
    QByteArray out;
    // Output is gathered until the "Ctrl+C ends it." line appears, which is taken as the program
    // being ready. The loop also stops when no output arrives within 60 s or the program ends;
    // reached then stays false and talk never runs.
    while (!out.contains("Ctrl+C ends it.") && process.waitForReadyRead(60000))
        out += process.readAllStandardOutput();
    std::int32_t handle = 0;
    // The library is initialised and the connection tried only after the ready line has been seen,
    // through short-circuit evaluation.
    const bool reached = out.contains("Ctrl+C ends it.") && VORNA_Init() == VORNA_RESULT_OK &&
                         VORNA_Connect("127.0.0.1", port, 10000, &handle) == VORNA_RESULT_OK;
    // talk runs only with a live handle, which is disconnected afterwards. An ASSERT inside talk
    // returns only from the lambda, so the disconnect and the termination below still happen.
    if (reached) {
        talk(handle);
        VORNA_Disconnect(handle);
    }
    // The program is terminated and waited for whether or not it was reached, so each call stops
    // the program it started before returning.
    process.terminate();
    process.waitForFinished(60000);
    return reached;
}

// The file of that type the program gives, read into the path; none when it did not send it.
std::optional<QByteArray> fetch(std::int32_t handle, std::uint8_t fileType, const QString& into)
{
    const QByteArray local = QFile::encodeName(into);
    // A failed download gives none, and so does a downloaded file that then cannot be opened. An
    // empty file gives an empty array, which callers can tell apart from none.
    if (VORNA_DownloadFile(handle, local.constData(), "", fileType, nullptr) != VORNA_RESULT_OK)
        return std::nullopt;
    QFile file(into);
    return file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt;
}

// What a freshly started program holds as its configuration, as Read Configuration fetches it;
// none when the program could not be asked or did not send it.
std::optional<QByteArray> configurationOfAFreshProgram(const QString& misbehaviour, const QString& into,
                                                       const QStringList& options = {})
{
    // read stays none when the program was not reached, because talk is then never called.
    std::optional<QByteArray> read;
    talkToAFreshProgram(options, misbehaviour, [&](std::int32_t handle) { read = fetch(handle, 1, into); });
    return read;
}

// The fetched configuration must match the sample project byte for byte. Comparing an optional
// with a QByteArray is true only when it holds a value, so the empty-configuration case checks
// that an empty file was actually sent, not merely that nothing came.
TEST(SimulatorProgramTest, ItStartsHoldingTheSampleProjectAsItsConfiguration)
{
    QFile sample(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray project = sample.readAll();
    ASSERT_FALSE(project.isEmpty());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(configurationOfAFreshProgram({}, folder.filePath(QStringLiteral("plain.pelx"))), project);
    EXPECT_EQ(configurationOfAFreshProgram(QStringLiteral("empty-configuration"),
                                           folder.filePath(QStringLiteral("empty.pelx"))),
              QByteArray());
}

// --cut-after keeps the first bytes of the project it holds, as a send cut off by a broken link
// leaves it; a count that is no number is refused with the usage.
TEST(SimulatorProgramTest, ItHoldsAProjectCutOffWhereItIsTold)
{
    QFile sample(QStringLiteral(PELANDRIX_SAMPLE_PROJECT));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray project = sample.readAll();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString plant = folder.filePath(QStringLiteral("plant.pelx"));
    {
        QFile file(plant);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Project>a short project</Project>\n");
    }
    // The cases cover --cut-after before and after --project, showing option order does not
    // matter, and a count past the end of the project, which keeps the whole file.
    const struct {
        const char* label;
        QStringList options;
        QByteArray held;
    } cases[] = {
        {"the sample, cut after 4096 bytes", {QStringLiteral("--cut-after"), QStringLiteral("4096")}, project.left(4096)},
        {"a project file, cut after 9 bytes",
         {QStringLiteral("--cut-after"), QStringLiteral("9"), QStringLiteral("--project"), plant},
         QByteArray("<Project>")},
        {"a cut past its end", {QStringLiteral("--project"), plant, QStringLiteral("--cut-after"), QStringLiteral("999")},
         QByteArray("<Project>a short project</Project>\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(configurationOfAFreshProgram({}, folder.filePath(QStringLiteral("read.pelx")), c.options), c.held);
    }
    // None of these counts is a non-negative number. The trailing port keeps the rest of the
    // command line valid, so exit code 2 and the usage on standard error can only come from the
    // count.
    for (const QString& count : {QStringLiteral("x"), QStringLiteral("-1"), QString()}) {
        const ProgramRun run = runSimulator({QStringLiteral("--cut-after"), count, QStringLiteral("20125")});
        EXPECT_EQ(run.exitCode, 2) << count.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("--cut-after BYTES"))) << run.err.toStdString();
    }
    // The help must describe the option too, not only the usage shown on error.
    EXPECT_TRUE(runSimulator({QStringLiteral("--help")}).out.contains(QStringLiteral("--cut-after BYTES keeps only")));
}

// The "slot" elements of a device information file, as its lines.
QStringList slotLines(const std::optional<QByteArray>& information)
{
    QStringList lines;
    // An absent file gives an empty list. Lines are trimmed both for the prefix test and when
    // stored, so the file's indentation does not affect the comparisons.
    for (const QByteArray& line : information.value_or(QByteArray()).split('\n'))
        if (line.trimmed().startsWith("<slot "))
            lines.append(QString::fromUtf8(line.trimmed()));
    return lines;
}

// Its device information lists the modules of the project it holds: the sample's controller at
// start, the project --project names, or the project sent to it.
TEST(SimulatorProgramTest, ItListsTheModulesOfTheProjectItHolds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString project = folder.filePath(QStringLiteral("plant.pelx"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project Result=\"plant\" MaxSlotCount=\"2\">\n"
                   "<Product><DeviceConfiguration>\n"
                   "<Slot_0 Result=\"0\" Name=\"ulTEK 4200-2-C-T\" APID=\"0x80000189\" />\n"
                   "<Slot_2 Result=\"2\" Name=\"42M-5480\" APID=\"0x80425480\" />\n"
                   "</DeviceConfiguration></Product></Project>\n");
    }
    const QStringList sample{QStringLiteral(
        "<slot value=\"0\" name=\"ulTEK 2300-C-T\" version=\"1.0.0\" apid=\"0x80008500\" config_error=\"0\"/>")};
    // The expected lines keep the project's slot numbers, names and apids; the version and
    // config_error values are the same for both modules.
    const QStringList plant{
        QStringLiteral(
            "<slot value=\"0\" name=\"ulTEK 4200-2-C-T\" version=\"1.0.0\" apid=\"0x80000189\" config_error=\"0\"/>"),
        QStringLiteral(
            "<slot value=\"2\" name=\"42M-5480\" version=\"1.0.0\" apid=\"0x80425480\" config_error=\"0\"/>")};
    const QString information = folder.filePath(QStringLiteral("x5_Info.xml"));
    const QByteArray projectName = QFile::encodeName(project);

    QStringList atStart, afterTheSend, given;
    // On one connection, the device information is fetched before and after the project is
    // uploaded as a configuration. Both fetches write to the same local path, so the second
    // overwrites the first, which slotLines has already read.
    ASSERT_TRUE(talkToAFreshProgram({}, {}, [&](std::int32_t handle) {
        atStart = slotLines(fetch(handle, pelsim::kDeviceInfoFileType, information));
        ASSERT_EQ(VORNA_UploadFile(handle, projectName.constData(), "", pelsim::kConfigurationSendType, nullptr),
                  VORNA_RESULT_OK);
        afterTheSend = slotLines(fetch(handle, pelsim::kDeviceInfoFileType, information));
    }));
    EXPECT_EQ(atStart, sample);
    EXPECT_EQ(afterTheSend, plant);
    // A second, new program started with --project must list the same modules without any send.
    ASSERT_TRUE(talkToAFreshProgram({QStringLiteral("--project"), project}, {}, [&](std::int32_t handle) {
        given = slotLines(fetch(handle, pelsim::kDeviceInfoFileType, information));
    }));
    EXPECT_EQ(given, plant);

    // A --project path that does not exist ends the program with exit code 2 and the file's name
    // in the error.
    const ProgramRun missing =
        runSimulator({QStringLiteral("--project"), folder.filePath(QStringLiteral("none.pelx"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.pelx cannot be read"))) << missing.err.toStdString();
}

TEST(SimulatorProgramTest, UnknownArgumentsShowTheUsageAndEndWithAnError)
{
    // In turn: --firmware without its file, a port that is not a number, and the port values 0 and
    // 65536, which the program rejects. Each must end with code 2 and print the usage.
    for (const QStringList& arguments : {QStringList{QStringLiteral("--firmware")}, QStringList{QStringLiteral("x")},
                                         QStringList{QStringLiteral("0")}, QStringList{QStringLiteral("65536")}}) {
        const ProgramRun run = runSimulator(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("--firmware FILE"))) << run.err.toStdString();
    }
}

TEST(SimulatorProgramTest, TheFirmwareFileItWritesIsReadWholeByTheProgramsReader)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("example.fw"));
    const ProgramRun run = runSimulator({QStringLiteral("--firmware"), path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    // The reader is used in its own order: the format version, then the module count, then the
    // headers for exactly that count.
    std::uint32_t format = 0;
    ASSERT_EQ(GetFirmwareFormatVersion(path, format), kFirmwareResultOk);
    EXPECT_EQ(format, 0x04000000u);
    std::uint32_t count = 0;
    ASSERT_EQ(GetFirmwareModuleCount(path, count), kFirmwareResultOk);
    ASSERT_EQ(count, 3u);
    FirmwareHeaderWords words{};
    std::vector<FirmwareModuleRecord> records;
    ASSERT_EQ(ReadFirmwareModuleHeaders(path, count, words, records), kFirmwareResultOk);
    ASSERT_EQ(records.size(), 3u);
    // The expected strings differ in form: the first module shows three version parts and the
    // other two show two, as FormatModuleVersion formats each record.
    EXPECT_EQ(FormatModuleVersion(records[0]), QStringLiteral("KERNEL_4100_2.3.1"));
    EXPECT_EQ(FormatModuleVersion(records[1]), QStringLiteral("ROOTFS_4100_2.3"));
    EXPECT_EQ(FormatModuleVersion(records[2]), QStringLiteral("RESCUE_4100_2.1"));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Everything after the first 64 bytes is treated as the module blocks. The word at offset 8
    // must equal their length, and the word at offset 16 their CRC-32 computed from a seed of 0.
    const QByteArray blocks = bytes.mid(64);
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 8), static_cast<quint32>(blocks.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 16), Crc32Update(0, blocks.constData(), blocks.size()));
}

TEST(SimulatorProgramTest, AFirmwareFileThatCannotBeWrittenIsReportedNotClaimed)
{
    // A path inside a folder that does not exist must give exit code 1, not the usage's 2. The
    // error must begin with the path, and standard output must never say the file was written.
    const ProgramRun run = runSimulator({QStringLiteral("--firmware"), QStringLiteral("/nonexistent-folder/x.fw")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("/nonexistent-folder/x.fw could not be written: "))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("written"))) << run.out.toStdString();
}

// The firmware file was written with a plain open of its name: in a folder every account may write,
// another account's link there made it overwrite the user's file behind the link, and a file another
// account made first was written into and stayed that account's, to change before the user sends
// it. Neither is written now; the user's own file there is replaced whole.
TEST(SimulatorProgramTest, TheFirmwareFileIsNotWrittenThroughAnotherAccountsLinkOrIntoItsFile)
{
    const std::optional<OtherAccount> other = OtherAccount::Nobody();
    if (!other)
        GTEST_SKIP() << "another account's link and file take root and the account nobody";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString shared = folder.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkdir(shared));
    ASSERT_TRUE(QFile::setPermissions(shared, QFileDevice::Permissions(0x7777)));
    // behind lies outside shared and is rewritten with old each round; it stands for the user's
    // file that another account's link points at.
    const QString behind = folder.filePath(QStringLiteral("users-own.fw"));
    const QByteArray old = "the user's own file\n";
    const QString path = QDir(shared).filePath(QStringLiteral("example.fw"));
    enum class At { OthersLink, OthersFile, OwnFile };
    const struct {
        const char* label;
        At at;
        const char* words;
    } cases[] = {
        {"another account's link to the user's file", At::OthersLink,
         " is a link of another user in a folder others can write; it was not followed"},
        {"another account's file", At::OthersFile,
         " belongs to another user, nobody, in a folder others can write; it was not replaced"},
        {"the user's own file", At::OwnFile, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each round first removes whatever stands at path, so no round inherits the previous
        // round's link or file.
        QFile::remove(path);
        ASSERT_TRUE(WriteFileBytes(behind, old));
        switch (c.at) {
        case At::OthersLink:
            ASSERT_TRUE(other->MakeLink(behind, path));
            break;
        case At::OthersFile:
            ASSERT_TRUE(other->MakeFile(path, old, 0666));
            break;
        case At::OwnFile:
            ASSERT_TRUE(WriteFileBytes(path, old));
            break;
        }
        const ProgramRun run = runSimulator({QStringLiteral("--firmware"), path});
        // Only the user's own file is replaced: exit code 0 and nothing on standard error.
        // Otherwise the error is the path, " could not be written: ", the path again, then the
        // case's words and a newline, e.g. "...example.fw could not be written: ...example.fw
        // belongs to another user, nobody, in a folder others can write; it was not replaced".
        const bool written = c.at == At::OwnFile;
        EXPECT_EQ(run.exitCode, written ? 0 : 1) << run.err.toStdString();
        EXPECT_EQ(run.err,
                  written ? QString() : path + QStringLiteral(" could not be written: ") + path + c.words + u'\n');
        // In every round the file behind must still hold old, so writing through the link would
        // show here.
        EXPECT_EQ(ReadFileBytes(behind), old) << "the file behind the link";
        const QByteArray atName = ReadFileBytes(path);
        // The written firmware is larger than the 20 bytes of old. In the refused rounds the name
        // still yields old, through the link or from nobody's file, so its size is not larger.
        EXPECT_EQ(atName.size() > old.size(), written) << "the firmware file at the name";
        struct stat atNameStatus {};
        // lstat inspects the entry at the name itself, not a link's target. It must still belong
        // to nobody when refused, and to this process's effective user when the file was replaced.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &atNameStatus), 0);
        EXPECT_EQ(atNameStatus.st_uid, written ? ::geteuid() : other->User())
            << "what stands at the name is its maker's";
        // The shared folder must hold only example.fw, hidden entries included, after every round.
        EXPECT_EQ(QDir(shared).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("example.fw")})
            << "no part of the new file is left behind";
    }
}

// --project read its file whole whatever it was: /dev/zero until memory ran out.
TEST(SimulatorProgramTest, AProjectThatIsNoFileOrTooLargeIsRefusedBeforeItIsRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString huge = folder.filePath(QStringLiteral("huge.pelx"));
    QFile sparse(huge);
    // The file is sparse and (1 << 30) + 1 = 1073741825 bytes long, one byte past the 1073741824
    // the message names, so the limit is tested right at its edge.
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize((qint64(1) << 30) + 1));
    sparse.close();
    const struct {
        QString path;
        QString words;
    } cases[] = {
        {QStringLiteral("/dev/zero"), QStringLiteral("/dev/zero cannot be read: no regular file\n")},
        {huge, huge + QStringLiteral(" cannot be read: larger than 1073741824 bytes\n")},
    };
    // Both must end with exit code 2, and standard error must be exactly the message: /dev/zero is
    // refused as not a regular file, and the sparse file for its size.
    for (const auto& c : cases) {
        const ProgramRun run = runSimulator({QStringLiteral("--project"), c.path});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, c.words);
    }
}

} // namespace
