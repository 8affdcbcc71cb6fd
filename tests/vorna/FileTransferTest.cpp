// Uploads and downloads through the simulator: chunking, resume, restart, the "already complete"
// question, and every way a transfer can fail without reporting success.

#include "ChildReport.h"
#include "FileSizeLimit.h"
#include "LocalFile.h"
#include "OtherAccount.h"
#include "PipeRescue.h"
#include "VornaTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <cstring>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using pelsim::SimFault;

namespace {

// Tests uploads and downloads against the simulator fixture. Each test seeds the simulator's files
// and faults, runs one transfer call on the fixture's handle with a ProgressRecorder, and then
// checks four things: the result code, the chunk requests the simulator logged, the recorded
// progress calls, and the local file or folder left behind. The helpers turn logged requests into
// offset/length pairs and recorded progress into status/percent pairs. One helper runs a download
// in a spawned program that drops to the nobody account when running as root, so that file
// permissions take effect. Loops clear the simulator's requests or faults before each case, so
// counts and first offsets belong to that case alone.
constexpr std::uint8_t kConfigType = 5;   // configuration sent to the device
constexpr std::uint8_t kReadBackType = 1; // configuration read back from the device
constexpr std::uint8_t kLogType = 3;
// Command numbers the simulator logs requests under. Chunks() decodes the write and read ones, and
// the tests fault them by number.
constexpr std::uint16_t kFileInfo = 30202;
constexpr std::uint16_t kWriteChunk = 30203;
constexpr std::uint16_t kReadChunk = 30204;

// One chunk request as decoded by Chunks(). The defaulted equality lets gtest compare whole
// vectors of them against a case's expected list.
struct Chunk {
    std::uint32_t offset;
    std::uint16_t length;
    bool operator==(const Chunk&) const = default;
};

// Lets gtest print a mismatching chunk as {offset, length} instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Chunk& chunk)
{
    return out << "{" << chunk.offset << ", " << chunk.length << "}";
}

using Calls = std::vector<std::pair<int, int>>; // status, percent

// Keeps only status and percent of each recorded call, in order. Every call must also carry a
// length field of 2, or the test fails here.
Calls statusAndPercent(const ProgressRecorder& recorder)
{
    Calls calls;
    for (const auto& call : recorder.Calls()) {
        EXPECT_EQ(call.length, 2);
        calls.emplace_back(call.status, call.percent);
    }
    return calls;
}

// downloadAsOrdinaryUser maps this exit code to nullopt, and the callers turn that into a skip
// rather than a failure.
constexpr int kNoAccountExit = 3; // the download program could not become nobody or reach the folder

// The tests run as root on CI, and root writes any file: the download runs in a program of its own
// that becomes an ordinary user (nobody) first, and prints its result. nullopt when that cannot be
// had or the user cannot reach the folder; a program that hangs is killed and fails the test.
std::optional<std::int32_t> downloadAsOrdinaryUser(int port, const std::string& local,
                                                   std::optional<rlim_t> fileSizeLimit = std::nullopt)
{
    // Options go before the positional words: address, port, time-out, file type and local path.
    // The user and group options are added only when running as root. A missing nobody account
    // returns nullopt at once, before anything is spawned.
    std::vector<std::string> words{VORNA_DOWNLOAD_PROGRAM};
    if (::geteuid() == 0) {
        const std::optional<OtherAccount> nobody = OtherAccount::Nobody();
        if (!nobody)
            return std::nullopt;
        words.insert(words.end(),
                     {"--user", std::to_string(nobody->User()), "--group", std::to_string(nobody->Group())});
    }
    if (fileSizeLimit)
        words.insert(words.end(), {"--file-size-limit", std::to_string(*fileSizeLimit)});
    words.insert(words.end(), {kLoopback, std::to_string(port), std::to_string(kTimeoutMs),
                               std::to_string(kReadBackType), local});
    // The pointers point into the strings held by words, so words must outlive the spawn. The
    // array ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // O_CLOEXEC keeps both pipe ends out of the child. Only the copy that dup2 places on stdout
    // survives the exec, because dup2 does not carry the close-on-exec flag.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the download program";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], STDOUT_FILENO);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(report[1]);
    // The parent closes its write end first, which leaves the child's stdout as the only writer.
    // The pipe therefore reaches end of file when the child exits. A failed spawn reads nothing.
    const QByteArray printed = spawned == 0 ? ReadChildReport(report[0]) : QByteArray();
    ::close(report[0]);
    if (spawned != 0) {
        ADD_FAILURE() << "the download program did not start: " << std::strerror(spawned);
        return std::nullopt;
    }
    int status = 0;
    // The condition short-circuits, so waitpid runs only after AwaitChildExit returns true. A
    // false from AwaitChildExit, or a waitpid that does not reap this child, counts as a hang. The
    // child is then killed and reaped so that no zombie stays behind.
    if (!AwaitChildExit(child) || ::waitpid(child, &status, 0) != child) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the download program hung and was killed";
        return std::nullopt;
    }
    // Exit code 3 is checked before parsing, so a program that could not switch users skips the
    // test instead of failing it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoAccountExit)
        return std::nullopt;
    bool parsed = false;
    // The program's whole output, trimmed, must be one integer, and the program must have exited
    // normally with code 0. Anything else, such as a signal death, a nonzero exit or text that is
    // not a number, fails the test and shows both the status and the output.
    const int result = printed.trimmed().toInt(&parsed);
    if (!parsed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the download program ended with status " << status << " and printed \""
                      << printed.toStdString() << "\"";
        return std::nullopt;
    }
    return result;
}

// Hands a path to the user the child becomes, with the given mode.
void giveToOrdinaryUser(const std::string& path, mode_t mode)
{
    // The chown runs only when a nobody account exists, while the chmod always runs. A failing
    // ASSERT here returns from this helper alone, and the calling test goes on.
    if (const std::optional<OtherAccount> nobody = OtherAccount::Nobody()) {
        ASSERT_EQ(::chown(path.c_str(), nobody->User(), nobody->Group()), 0) << path;
    }
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// The test's private folders are closed to other users: lets them pass through (not list) the
// folders above a path while the object lives.
class ReachableByOthers {
public:
    // Walks from the path's parent upward and stops before the root, so the root's mode is never
    // touched. Only folders that lacked search permission for others, and whose chmod succeeded,
    // are recorded with their old permission bits. The destructor therefore restores exactly what
    // was changed.
    explicit ReachableByOthers(const std::filesystem::path& path)
    {
        for (std::filesystem::path above = path.parent_path(); above != above.root_path();
             above = above.parent_path()) {
            struct stat info {};
            if (::stat(above.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) == 0 &&
                ::chmod(above.c_str(), (info.st_mode & 07777) | S_IXOTH) == 0)
                m_opened.emplace_back(above, info.st_mode & 07777);
        }
    }
    // Puts back each recorded mode. Failures are ignored, because a destructor has no way to
    // report them.
    ~ReachableByOthers()
    {
        for (const auto& [path, mode] : m_opened)
            ::chmod(path.c_str(), mode);
    }
    // Copying is deleted so that the restore runs once, from a single owner.
    ReachableByOthers(const ReachableByOthers&) = delete;
    ReachableByOthers& operator=(const ReachableByOthers&) = delete;

private:
    std::vector<std::pair<std::filesystem::path, mode_t>> m_opened;
};

// Returns the permission bits together with the setuid, setgid and sticky bits. The result of stat
// is not checked, so a failed stat yields 0 from the zero-initialised struct.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

} // namespace

// Adds to SimulatorTest a private temporary folder, a path inside it, and helpers that upload or
// download with the recorder's static callback and decode the logged chunk requests.
class FileTransferTest : public SimulatorTest {
protected:
    // Offset and length of every chunk written (30203) or asked for (30204).
    std::vector<Chunk> Chunks(std::uint16_t command)
    {
        // Reads every logged request of the command, in the order logged. The offset is
        // little-endian 32-bit at payload byte 2 and the length is little-endian 16-bit at byte 6.
        std::vector<Chunk> chunks;
        for (const auto& request : sim.Requests(command))
            chunks.push_back({ReadLe32(request.payload(), 2), ReadLe16(request.payload(), 6)});
        return chunks;
    }

    // By default the remote name is empty and the type is the configuration sent to the device.
    // Progress always goes to ProgressRecorder::Callback, so a recorder must exist for the calls
    // to be captured.
    std::int32_t Upload(const std::string& path, std::uint8_t type = kConfigType, const char* remote = "")
    {
        return VORNA_UploadFile_ulTEK_Ex(handle, path.c_str(), remote, type, &ProgressRecorder::Callback);
    }
    std::int32_t Download(const std::string& path, std::uint8_t type = kReadBackType)
    {
        return VORNA_DownloadFile_Ex(handle, path.c_str(), "", type, &ProgressRecorder::Callback);
    }

    // Members are initialised in declaration order, so folder must stay above local, whose
    // initialiser calls folder.Path.
    TempFolder folder;
    std::string local = folder.Path("local.bin");
};

// ---- Upload ----

TEST_F(FileTransferTest, UploadSendsChunksAndTrailingEmptyOnes)
{
    // Chunks are 4096 bytes, and each upload ends with a zero-length chunk at the file's end. For
    // 10000 bytes the chunks are 4096, 4096 and 1808, followed by an empty one at 10000. Progress
    // is offset×100/size rounded down: 4096 gives 40 and 8192 gives 81, with status 1 until the
    // closing 0/100 calls. An exact multiple such as 8192 shows two empty chunks and one extra
    // 0/100 call.
    const struct {
        std::size_t size;
        std::vector<Chunk> chunks;
        Calls calls;
    } cases[] = {
        {10000, {{0, 4096}, {4096, 4096}, {8192, 1808}, {10000, 0}}, {{1, 40}, {1, 81}, {0, 100}, {0, 100}}},
        {8192, {{0, 4096}, {4096, 4096}, {8192, 0}, {8192, 0}}, {{1, 50}, {0, 100}, {0, 100}, {0, 100}}},
        {100, {{0, 100}, {100, 0}}, {{0, 100}, {0, 100}}},
    };
    for (const auto& c : cases) {
        // Removing the device's file makes every case start at offset 0, rather than resuming over
        // the previous case's content.
        sim.RemoveFile(kConfigType);
        sim.ClearRequests();
        const Bytes content = PatternBytes(c.size);
        TempFolder::Write(local, content);
        ProgressRecorder recorder;
        ASSERT_EQ(Upload(local), VORNA_RESULT_OK) << c.size;
        EXPECT_EQ(Chunks(kWriteChunk), c.chunks) << c.size;
        EXPECT_EQ(statusAndPercent(recorder), c.calls) << c.size;
        EXPECT_EQ(sim.File(kConfigType), content) << c.size;
        const auto info = sim.Requests(kFileInfo);
        ASSERT_EQ(info.size(), 1u);
        EXPECT_EQ(info[0].payload(), (Bytes{0, kConfigType, 0, 0, 0, 0, 0})) << "mode, type, size 0, empty name";
    }
}

TEST_F(FileTransferTest, UploadCarriesTheRemoteNameInEveryRequest)
{
    TempFolder::Write(local, PatternBytes(10));
    ProgressRecorder recorder;
    // Type 6 with a remote name: 10 bytes go in one chunk, followed by the empty closing chunk,
    // which makes two write requests.
    ASSERT_EQ(Upload(local, 6, "job.txt"), VORNA_RESULT_OK);
    const auto chunks = sim.Requests(kWriteChunk);
    ASSERT_EQ(chunks.size(), 2u);
    const Bytes& first = chunks[0].payload();
    // Byte 8 of a chunk payload holds the name's length, 7. The name bytes follow it, and the file
    // data starts at byte 16.
    EXPECT_EQ(Bytes(first.begin() + 8, first.begin() + 16), (Bytes{7, 'j', 'o', 'b', '.', 't', 'x', 't'}));
    EXPECT_EQ(Bytes(first.begin() + 16, first.end()), PatternBytes(10));
    EXPECT_EQ(sim.File(6, "job.txt"), PatternBytes(10));
}

// The upload resumes only when the device's file is a true prefix of the local one. With 5000
// bytes on the device, sending starts at 5000: 4096 bytes reach 9096, and 904 bytes remain. A
// different first chunk, or a device file longer than the local one, restarts from 0.
TEST_F(FileTransferTest, UploadResumesAfterAMatchingPrefixAndRestartsOtherwise)
{
    const Bytes content = PatternBytes(10000);
    TempFolder::Write(local, content);
    const struct {
        const char* label;
        Bytes onDevice;
        std::vector<Chunk> chunks;
    } cases[] = {
        {"first chunk already there",
         Bytes(content.begin(), content.begin() + 4096),
         {{4096, 4096}, {8192, 1808}, {10000, 0}}},
        {"an odd prefix", Bytes(content.begin(), content.begin() + 5000), {{5000, 4096}, {9096, 904}, {10000, 0}}},
        {"different first chunk", PatternBytes(4096, 9), {{0, 4096}, {4096, 4096}, {8192, 1808}, {10000, 0}}},
        {"device's file is longer", PatternBytes(12000), {{0, 4096}, {4096, 4096}, {8192, 1808}, {10000, 0}}},
    };
    for (const auto& c : cases) {
        sim.SetFile(kConfigType, c.onDevice);
        sim.ClearRequests();
        ProgressRecorder recorder;
        ASSERT_EQ(Upload(local), VORNA_RESULT_OK) << c.label;
        EXPECT_EQ(Chunks(kWriteChunk), c.chunks) << c.label;
        EXPECT_EQ(sim.File(kConfigType), content) << c.label;
    }
}

// When the device already holds the same file, the recorder is asked first with status 2 at 0%.
// Answering KEEP sends no chunk. Answering AGAIN resends from 0: 4096 of 5000 bytes gives 81%,
// then 904 bytes follow and the empty chunk closes at 5000.
TEST_F(FileTransferTest, UploadOfACompleteFileAsksFirst)
{
    const Bytes content = PatternBytes(5000);
    TempFolder::Write(local, content);
    sim.SetFile(kConfigType, content);
    {
        ProgressRecorder keep(VORNA_TRANSFER_KEEP);
        ASSERT_EQ(Upload(local), VORNA_RESULT_OK);
        EXPECT_EQ(statusAndPercent(keep), (Calls{{2, 0}, {0, 100}}));
        EXPECT_TRUE(sim.Requests(kWriteChunk).empty());
    }
    {
        ProgressRecorder again(VORNA_TRANSFER_AGAIN);
        ASSERT_EQ(Upload(local), VORNA_RESULT_OK);
        EXPECT_EQ(statusAndPercent(again), (Calls{{2, 0}, {1, 81}, {0, 100}, {0, 100}}));
        EXPECT_EQ(Chunks(kWriteChunk), (std::vector<Chunk>{{0, 4096}, {4096, 904}, {5000, 0}}));
    }
}

// A missing file, a folder and an empty path all fail as a local-file error, and a null path is an
// invalid argument. An empty file succeeds under this call without sending a single request.
TEST_F(FileTransferTest, UploadOfMissingOrEmptyFiles)
{
    EXPECT_EQ(Upload(folder.Path("missing.bin")), VORNA_RESULT_LOCAL_FILE);
    EXPECT_EQ(Upload(folder.Path("")), VORNA_RESULT_LOCAL_FILE) << "a folder is no file";
    EXPECT_EQ(Upload(std::string()), VORNA_RESULT_LOCAL_FILE);
    EXPECT_EQ(VORNA_UploadFile_ulTEK_Ex(handle, nullptr, "", kConfigType, nullptr), VORNA_RESULT_INVALID_ARGUMENT);
    TempFolder::Write(local, {});
    EXPECT_EQ(Upload(local), VORNA_RESULT_OK);
    EXPECT_TRUE(sim.Requests().empty()) << "nothing sent for an empty file";

    // The earlier upload form sends an empty file: the info request and two empty chunks.
    ProgressRecorder recorder;
    // The older entry point returns 0 for an empty file and does send it: the info request plus
    // two empty chunks at offset 0, each reported as 0/100.
    EXPECT_EQ(VORNA_UploadFile(handle, local.c_str(), "", kConfigType, &ProgressRecorder::Callback), 0);
    EXPECT_EQ(Chunks(kWriteChunk), (std::vector<Chunk>{{0, 0}, {0, 0}}));
    EXPECT_EQ(statusAndPercent(recorder), (Calls{{0, 100}, {0, 100}}));
    EXPECT_EQ(VORNA_UploadFile_Ex(handle, folder.Path("missing.bin").c_str(), "", kConfigType, nullptr),
              VORNA_RESULT_LOCAL_FILE);
}

// When the file shrinks to 5000 bytes during the recorder's call numbered 1, the upload must fail.
// Only the first block, which was read before the change, may reach the device. The last chunk
// must end exactly at kBlock.
TEST_F(FileTransferTest, UploadNeverSendsStaleBytesAfterAShortRead)
{
    // The file is read a block of several chunks at a time; it shrinks while the first block goes out.
    constexpr std::size_t kBlock = CLocalFileReader::kBlockSize;
    const Bytes content = PatternBytes(3 * kBlock);
    TempFolder::Write(local, content);
    ProgressRecorder recorder;
    recorder.OnCall(1, [&] { TempFolder::Write(local, PatternBytes(5000)); });
    EXPECT_EQ(Upload(local), VORNA_RESULT_LOCAL_FILE);
    const std::vector<Chunk> chunks = Chunks(kWriteChunk);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(chunks.back().offset + chunks.back().length, kBlock) << "nothing past the block that was read";
    EXPECT_EQ(sim.File(kConfigType), Bytes(content.begin(), content.begin() + kBlock));
}

TEST_F(FileTransferTest, UploadStopsAtARefusedChunkAndResumesLater)
{
    const Bytes content = PatternBytes(10000);
    TempFolder::Write(local, content);
    // Lets the first write request through and refuses the second with a raised status. The upload
    // returns that status unchanged as its result.
    sim.FailCommand(kWriteChunk, SimFault::RaisedStatus(0x0123), 1, 1);
    ProgressRecorder recorder;
    EXPECT_EQ(Upload(local), 0x0123);
    EXPECT_EQ(Chunks(kWriteChunk).size(), 2u) << "nothing after the refused chunk";
    EXPECT_EQ(sim.File(kConfigType)->size(), 8192u) << "the device kept both chunks";
    sim.ClearRequests();
    // The retry resumes from the 8192 bytes the device kept, so its first chunk is the last 1808
    // bytes.
    EXPECT_EQ(Upload(local), VORNA_RESULT_OK);
    EXPECT_EQ(Chunks(kWriteChunk).front(), (Chunk{8192, 1808}));
    EXPECT_EQ(sim.File(kConfigType), content);
}

// What the last upload began to send, failed or not: the chunks handed to the socket, from the
// offset it started at; none when it failed before its first chunk or had nothing to send.
TEST_F(FileTransferTest, TheBytesAnUploadBeganToSendAreKeptAfterIt)
{
    // The counter covers bytes from the offset where this upload started. After resuming at 4096
    // and being refused at the first chunk, it reads 4096: the single chunk from 4096 to 8192. A
    // refused second chunk counts 8192, because both chunks were handed over. A refused info
    // request counts 0.
    const Bytes content = PatternBytes(10000);
    TempFolder::Write(local, content);
    const struct {
        const char* label;
        Bytes onDevice;
        std::optional<std::uint16_t> failing; // the command that fails the upload
        int skip;
        std::int32_t result;
        std::uint64_t sent;
    } cases[] = {
        {"whole", {}, std::nullopt, 0, VORNA_RESULT_OK, 10000},
        {"the second chunk is refused", {}, kWriteChunk, 1, 0x0123, 8192},
        {"the first chunk is refused", {}, kWriteChunk, 0, 0x0123, 4096},
        {"the file info is refused", {}, kFileInfo, 0, 0x0123, 0},
        {"resumed after 4096 bytes, then refused", Bytes(content.begin(), content.begin() + 4096), kWriteChunk, 0,
         0x0123, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Faults are cleared before each case, so the "whole" case and later ones are not refused
        // by an earlier case's fault.
        sim.ClearFaults();
        sim.SetFile(kConfigType, c.onDevice);
        if (c.failing)
            sim.FailCommand(*c.failing, SimFault::RaisedStatus(0x0123), 1, c.skip);
        ProgressRecorder recorder;
        EXPECT_EQ(Upload(local), c.result);
        // Starting at 99 proves the call writes the counter even when the expected value is 0.
        std::uint64_t sent = 99;
        EXPECT_EQ(VORNA_GetUploadedBytes(handle, &sent), VORNA_RESULT_OK);
        EXPECT_EQ(sent, c.sent);
    }
    std::uint64_t sent = 0;
    EXPECT_EQ(VORNA_GetUploadedBytes(handle, nullptr), VORNA_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(VORNA_GetUploadedBytes(4001, &sent), VORNA_RESULT_BAD_HANDLE);
}

// The info reply must be exactly 23 bytes; the test further below builds a 23-byte reply that is
// accepted. A status other than 0 or 1 is returned as the result. With each fault, no chunk is
// written.
TEST_F(FileTransferTest, UploadJudgesTheInfoReply)
{
    TempFolder::Write(local, PatternBytes(100));
    const struct {
        const char* label;
        SimFault fault;
        std::int32_t expected;
    } cases[] = {
        {"status other than 0 and 1", SimFault::RaisedStatus(7), 7},
        {"22 bytes", SimFault::ReplacePayload(Bytes(22, 0)), VORNA_RESULT_BAD_REPLY},
        {"24 bytes", SimFault::ReplacePayload(Bytes(24, 0)), VORNA_RESULT_BAD_REPLY},
    };
    for (const auto& c : cases) {
        sim.FailCommand(kFileInfo, c.fault);
        sim.ClearRequests();
        EXPECT_EQ(Upload(local), c.expected) << c.label;
        EXPECT_TRUE(sim.Requests(kWriteChunk).empty()) << c.label;
    }
}

// ---- Download ----

TEST_F(FileTransferTest, DownloadIntoANewFile)
{
    // Read requests always ask for a full 4096 bytes, including the last one at 8192, where only
    // 1808 bytes remain. Progress runs 40, 81, 100 with status 1 throughout. The info request
    // carries the local size at byte 2, which is 0 for a new file.
    const Bytes remote = PatternBytes(10000);
    sim.SetFile(kReadBackType, remote);
    ProgressRecorder recorder;
    ASSERT_EQ(Download(local), VORNA_RESULT_OK);
    EXPECT_EQ(TempFolder::Read(local), remote);
    EXPECT_EQ(Chunks(kReadChunk), (std::vector<Chunk>{{0, 4096}, {4096, 4096}, {8192, 4096}}));
    EXPECT_EQ(statusAndPercent(recorder), (Calls{{1, 40}, {1, 81}, {1, 100}}));
    EXPECT_EQ(ReadLe32(sim.Requests(kFileInfo)[0].payload(), 2), 0u) << "the local size";
}

// With no local file there is nothing to be complete, so KEEP is never consulted and an empty file
// is created. On the second run the empty local file exists and matches, so the question is asked
// and KEEP ends the download at 0/100.
TEST_F(FileTransferTest, AnEmptyRemoteFileCreatesAMissingLocalFileWithoutAQuestion)
{
    sim.SetFile(kReadBackType, {});
    ProgressRecorder recorder(VORNA_TRANSFER_KEEP); // the dialog's Cancel
    ASSERT_EQ(Download(local), VORNA_RESULT_OK);
    ASSERT_TRUE(TempFolder::Exists(local)) << "a download that reports success leaves the file";
    EXPECT_TRUE(TempFolder::Read(local).empty());
    for (const auto& call : recorder.Calls())
        EXPECT_NE(call.status, VORNA_TRANSFER_COMPLETE) << "no overwrite question for a file that does not exist";

    ProgressRecorder again(VORNA_TRANSFER_KEEP);
    ASSERT_EQ(Download(local), VORNA_RESULT_OK);
    EXPECT_EQ(statusAndPercent(again), (Calls{{2, 0}, {0, 100}})) << "a real empty file equals the remote one";
}

// The info request reports the current local size, and the device's answer decides where reading
// starts. A 5000-byte true prefix resumes at 5000. A longer local file, or one with different
// content, restarts at 0.
TEST_F(FileTransferTest, DownloadResumesOrRestarts)
{
    const Bytes remote = PatternBytes(10000);
    sim.SetFile(kReadBackType, remote);
    const struct {
        const char* label;
        Bytes localBefore;
        std::uint32_t firstOffset;
    } cases[] = {
        {"local prefix", Bytes(remote.begin(), remote.begin() + 5000), 5000},
        {"local file longer", PatternBytes(12000), 0},
        {"local file differs", PatternBytes(5000, 4), 0},
    };
    for (const auto& c : cases) {
        TempFolder::Write(local, c.localBefore);
        sim.ClearRequests();
        ProgressRecorder recorder;
        ASSERT_EQ(Download(local), VORNA_RESULT_OK) << c.label;
        EXPECT_EQ(TempFolder::Read(local), remote) << c.label;
        EXPECT_EQ(ReadLe32(sim.Requests(kFileInfo)[0].payload(), 2), c.localBefore.size()) << c.label;
        EXPECT_EQ(Chunks(kReadChunk).front().offset, c.firstOffset) << c.label;
    }
}

// With the local file complete, KEEP requests no chunk. AGAIN reads from 0, where one 4096-byte
// request covers all 3000 bytes.
TEST_F(FileTransferTest, DownloadOfACompleteFileAsksFirst)
{
    const Bytes remote = PatternBytes(3000);
    sim.SetFile(kReadBackType, remote);
    TempFolder::Write(local, remote);
    {
        ProgressRecorder keep(VORNA_TRANSFER_KEEP);
        ASSERT_EQ(Download(local), VORNA_RESULT_OK);
        EXPECT_EQ(statusAndPercent(keep), (Calls{{2, 0}, {0, 100}}));
        EXPECT_TRUE(sim.Requests(kReadChunk).empty());
    }
    {
        ProgressRecorder again(VORNA_TRANSFER_AGAIN);
        ASSERT_EQ(Download(local), VORNA_RESULT_OK);
        EXPECT_EQ(Chunks(kReadChunk), (std::vector<Chunk>{{0, 4096}}));
        EXPECT_EQ(TempFolder::Read(local), remote);
    }
}

// The second read reply reports end of file well before the announced 10000 bytes. The download
// fails as short, and the local file stays byte for byte as it was, or stays absent. Counting the
// folder's entries (1 or 0) shows that no partial or temporary file remains.
TEST_F(FileTransferTest, DownloadEndingBeforeTheAnnouncedSizeFailsAndKeepsTheLocalFile)
{
    const Bytes remote = PatternBytes(10000);
    sim.SetFile(kReadBackType, remote);
    const struct {
        const char* label;
        std::optional<Bytes> before;
    } cases[] = {
        {"no local file", std::nullopt},
        {"a prefix to resume", Bytes(remote.begin(), remote.begin() + 3000)},
        {"another file to replace", PatternBytes(7000, 3)},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(local);
        if (c.before)
            TempFolder::Write(local, *c.before);
        sim.FailCommand(kReadChunk, SimFault::EndOfFile(), 1, 1);
        ProgressRecorder recorder;
        EXPECT_EQ(Download(local), VORNA_RESULT_SHORT_DOWNLOAD) << c.label;
        if (c.before)
            EXPECT_EQ(TempFolder::Read(local), *c.before) << c.label;
        else
            EXPECT_FALSE(TempFolder::Exists(local)) << c.label;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), c.before ? 1 : 0)
            << c.label << ": nothing is left behind";
    }
}

// The limit of one and a half blocks applies only while that object lives, so the download fails
// partway while writing. The old 7000-byte file must stay untouched with nothing else in the
// folder. Once the limit is gone, the same download succeeds.
TEST_F(FileTransferTest, ALocalWriteFailureKeepsTheOldFile)
{
    const Bytes remote = PatternBytes(3 * CLocalFileWriter::kBlockSize);
    sim.SetFile(kReadBackType, remote);
    const Bytes old = PatternBytes(7000, 3);
    TempFolder::Write(local, old);
    {
        const FileSizeLimit limit(remote.size() / 2);
        ProgressRecorder recorder;
        EXPECT_EQ(Download(local), VORNA_RESULT_LOCAL_FILE);
    }
    EXPECT_EQ(TempFolder::Read(local), old) << "the user's file is byte for byte the old one";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1) << "no partial file is left";
    ProgressRecorder recorder;
    EXPECT_EQ(Download(local), VORNA_RESULT_OK);
    EXPECT_EQ(TempFolder::Read(local), remote);
}

// Each case runs a download as nobody with the given modes. Without write access to the folder a
// temporary file cannot be made, so a writable file there is written in place, and a missing file
// is refused. A read-only file is never replaced or resumed. The file's mode must be unchanged in
// every case.
TEST_F(FileTransferTest, AnOrdinaryUserGetsOnlyTheFilesTheyMayWrite)
{
    const Bytes remote = PatternBytes(10000);
    const Bytes old = PatternBytes(7000, 3);
    const Bytes prefix(remote.begin(), remote.begin() + 3000);
    sim.SetFile(kReadBackType, remote);
    constexpr mode_t kWritableFolder = 0755, kReadOnlyFolder = 0555, kWritableFile = 0644, kReadOnlyFile = 0444;
    const struct {
        const char* label;
        mode_t folderMode;
        std::optional<Bytes> before;
        mode_t fileMode;
        std::int32_t result;
    } cases[] = {
        {"writable file and folder: replaced", kWritableFolder, old, kWritableFile, VORNA_RESULT_OK},
        {"read-only file: refused", kWritableFolder, old, kReadOnlyFile, VORNA_RESULT_LOCAL_FILE},
        {"read-only prefix: no resume", kWritableFolder, prefix, kReadOnlyFile, VORNA_RESULT_LOCAL_FILE},
        {"writable file, read-only folder: written in place", kReadOnlyFolder, old, kWritableFile, VORNA_RESULT_OK},
        {"read-only folder, no file: refused", kReadOnlyFolder, std::nullopt, 0, VORNA_RESULT_LOCAL_FILE},
    };
    const std::string dir = folder.Path("");
    const ReachableByOthers reachable(dir);
    for (const auto& c : cases) {
        // The folder is returned to 0700 before each case, so the test process can remove and
        // rewrite the local file before handing it over again.
        ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
        std::filesystem::remove(local);
        if (c.before) {
            TempFolder::Write(local, *c.before);
            giveToOrdinaryUser(local, c.fileMode);
        }
        giveToOrdinaryUser(dir, c.folderMode);
        const std::optional<std::int32_t> result = downloadAsOrdinaryUser(sim.port(), local);
        // The folder is restored right after the child exits, before the skip check, so a skipped
        // test still leaves a usable folder. GTEST_SKIP inside the loop ends the whole test.
        ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
        if (!result)
            GTEST_SKIP() << "no ordinary user to test as: cannot become nobody or reach " << dir;
        EXPECT_EQ(*result, c.result) << c.label;
        if (c.result == VORNA_RESULT_OK) {
            EXPECT_EQ(TempFolder::Read(local), remote) << c.label;
        } else if (c.before) {
            EXPECT_EQ(TempFolder::Read(local), *c.before) << c.label << ": the old file as it was";
        } else {
            EXPECT_FALSE(TempFolder::Exists(local)) << c.label;
        }
        if (c.before) {
            EXPECT_EQ(modeOf(local), c.fileMode) << c.label;
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), c.before ? 1 : 0)
            << c.label << ": nothing is left behind";
    }
}

// Because the folder is read-only, the download must write into the existing file itself. The
// child's file-size limit of half the remote size stops it partway, and the old 7000 bytes must
// still read back intact.
TEST_F(FileTransferTest, AFileWrittenInPlaceKeepsItsOldBytesWhenTheDiskRefuses)
{
    const Bytes remote = PatternBytes(3 * CLocalFileWriter::kBlockSize);
    const Bytes old = PatternBytes(7000, 3);
    sim.SetFile(kReadBackType, remote);
    const std::string dir = folder.Path("");
    const ReachableByOthers reachable(dir);
    TempFolder::Write(local, old);
    giveToOrdinaryUser(local, 0644);
    giveToOrdinaryUser(dir, 0555);
    const std::optional<std::int32_t> result = downloadAsOrdinaryUser(sim.port(), local, remote.size() / 2);
    ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
    if (!result)
        GTEST_SKIP() << "no ordinary user to test as: cannot become nobody or reach " << dir;
    EXPECT_EQ(*result, VORNA_RESULT_LOCAL_FILE);
    EXPECT_EQ(TempFolder::Read(local), old) << "not a byte of the old file is lost";
}

// Read replies have a 5-byte header with a little-endian length at bytes 3 and 4, as the builder
// in the log test below shows. The cases are 100 bytes when only 50 were announced, a length of 16
// with 3 bytes present, and a reply shorter than the header. Each is a bad reply, and the local
// file stays untouched.
TEST_F(FileTransferTest, DownloadRefusesWhatTheAnnouncementDoesNotCover)
{
    sim.SetFile(kReadBackType, PatternBytes(50));
    const struct {
        const char* label;
        std::uint16_t command;
        Bytes payload;
    } cases[] = {
        {"data beyond the announced size", kReadChunk, Bytes{0, 0, 0, 100, 0} + PatternBytes(100)},
        {"data length larger than the reply", kReadChunk, {0, 0, 0, 16, 0, 1, 2, 3}},
        {"chunk reply without its header", kReadChunk, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        TempFolder::Write(local, {9, 9, 9});
        sim.FailCommand(c.command, SimFault::ReplacePayload(c.payload));
        ProgressRecorder recorder;
        EXPECT_EQ(Download(local), VORNA_RESULT_BAD_REPLY) << c.label;
        EXPECT_EQ(TempFolder::Read(local), (Bytes{9, 9, 9})) << c.label << ": the local file is untouched";
    }
}

// The second read request gets no answer, so the download waits for the short time-out and stops
// there. The 5000-byte prefix must survive. After the fault is cleared, a normal download resumes
// and completes it.
TEST_F(FileTransferTest, DownloadFailureOnTheWayLeavesTheLocalFile)
{
    const Bytes remote = PatternBytes(10000);
    sim.SetFile(kReadBackType, remote);
    const Bytes prefix(remote.begin(), remote.begin() + 5000);
    TempFolder::Write(local, prefix);
    // The chunk after the first goes unanswered; only it waits the short time-out.
    sim.FailCommand(kReadChunk, SimFault::Silence(), 1, 1);
    ProgressRecorder recorder;
    EXPECT_EQ(DownloadShortenedAfter(sim.port(), local, kReadBackType, 1, kShortTimeoutMs, recorder).result,
              VORNA_RESULT_TIMEOUT);
    EXPECT_EQ(sim.Requests(kReadChunk).size(), 2u) << "the chunk waited on is the unanswered one";
    EXPECT_EQ(TempFolder::Read(local), prefix);
    sim.ClearFaults();
    EXPECT_EQ(Download(local), VORNA_RESULT_OK);
    EXPECT_EQ(TempFolder::Read(local), remote);
}

// With kBlock/VORNA_CHUNK_SIZE chunks per block, the skip count lets two blocks' worth of read
// requests plus one more through before refusing the next. Several blocks have therefore been
// written when the raised status arrives. Whatever was there before must be back, and a clean
// retry must then produce the full file.
TEST_F(FileTransferTest, DownloadFailingAfterSeveralBlocksLeavesTheLocalFile)
{
    // The file is written in blocks while chunks arrive; a refusal after some blocks went out undoes them.
    constexpr std::size_t kBlock = CLocalFileWriter::kBlockSize;
    const Bytes remote = PatternBytes(3 * kBlock + 100);
    sim.SetFile(kReadBackType, remote);
    const struct {
        const char* label;
        std::optional<Bytes> before;
    } cases[] = {
        {"no local file", std::nullopt},
        {"a prefix to resume", Bytes(remote.begin(), remote.begin() + 5000)},
        {"another file to replace", PatternBytes(7000, 3)},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(local);
        if (c.before)
            TempFolder::Write(local, *c.before);
        sim.FailCommand(kReadChunk, SimFault::RaisedStatus(0x0123), 1, 2 * kBlock / VORNA_CHUNK_SIZE + 1);
        ProgressRecorder recorder;
        EXPECT_EQ(Download(local), 0x0123) << c.label;
        if (c.before)
            EXPECT_EQ(TempFolder::Read(local), *c.before) << c.label;
        else
            EXPECT_FALSE(TempFolder::Exists(local)) << c.label;
        sim.ClearFaults();
        EXPECT_EQ(Download(local), VORNA_RESULT_OK) << c.label;
        EXPECT_EQ(TempFolder::Read(local), remote) << c.label;
    }
}

// With no read-back file on the device, the device's status becomes the result and no local file
// is made. A path in a missing folder, or a folder used as a path, is a local-file error. A null
// callback is accepted.
TEST_F(FileTransferTest, DownloadErrorsOfTheDeviceAndTheLocalFile)
{
    EXPECT_EQ(Download(local), pelsim::kStatusCannotOpenFile) << "the device has no configuration to read back";
    EXPECT_FALSE(TempFolder::Exists(local));

    sim.SetFile(kReadBackType, PatternBytes(10));
    EXPECT_EQ(Download(folder.Path("no/such/folder/file.bin")), VORNA_RESULT_LOCAL_FILE) << "cannot be written";
    EXPECT_EQ(Download(folder.Path("")), VORNA_RESULT_LOCAL_FILE) << "a folder cannot be read";
    EXPECT_EQ(VORNA_DownloadFile(handle, local.c_str(), "", kReadBackType, nullptr), VORNA_RESULT_OK)
        << "no callback is fine";
    EXPECT_EQ(TempFolder::Read(local), PatternBytes(10));
}

// A name as long as the disk takes (255 bytes) downloads: the temporary name beside it keeps as
// much of the name as fits before its own suffix, cut between characters, and is gone afterwards.
// The three-byte characters stand at three shifts, so that the cut meets one inside a character
// whatever the suffix's length. One byte more is the disk's refusal.
TEST_F(FileTransferTest, ANameAsLongAsTheDiskTakesDownloads)
{
    // The 84 three-byte characters make 252 bytes. Three ASCII letters split around them give 255
    // bytes, with the run shifted by 0, 1 or 2 bytes. Adding one more letter gives 256 bytes,
    // which the disk refuses, leaving the folder empty.
    constexpr std::size_t kDiskNameLimit = 255;
    const Bytes remote = PatternBytes(10000);
    sim.SetFile(kReadBackType, remote);
    std::string euros; // 84 characters of 3 bytes
    for (int i = 0; i < 84; ++i)
        euros += "\xE2\x82\xAC";
    const struct {
        const char* label;
        std::string name;
        std::int32_t result;
    } cases[] = {
        {"255 bytes, characters from the first byte", euros + "abc", VORNA_RESULT_OK},
        {"255 bytes, characters from the second byte", "a" + euros + "bc", VORNA_RESULT_OK},
        {"255 bytes, characters from the third byte", "ab" + euros + "c", VORNA_RESULT_OK},
        {"256 bytes", "ab" + euros + "cd", VORNA_RESULT_LOCAL_FILE},
    };
    for (const auto& c : cases) {
        const std::string target = folder.Path(c.name);
        std::vector<std::string> during;
        ProgressRecorder recorder;
        // During the recorder's call numbered 1, while the download runs, this captures every name
        // in the folder so the temporary file can be inspected.
        recorder.OnCall(1, [&] {
            for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
                during.push_back(entry.path().filename().string());
        });
        ASSERT_EQ(Download(target), c.result) << c.label;
        if (c.result != VORNA_RESULT_OK) {
            EXPECT_TRUE(std::filesystem::is_empty(folder.Path(""))) << c.label << ": nothing is left behind";
            continue;
        }
        EXPECT_EQ(TempFolder::Read(target), remote) << c.label;
        ASSERT_EQ(during.size(), 1u) << c.label << ": the temporary file alone while the download runs";
        const std::string& part = during.front();
        const std::size_t kept = part.find(".part");
        ASSERT_NE(kept, std::string::npos) << part;
        EXPECT_LE(part.size(), kDiskNameLimit) << c.label;
        // The temporary name keeps the longest prefix that fits in 255 bytes with its suffix,
        // backing off to a character start. Backing off drops at most two bytes of a three-byte
        // character, hence a length of at least 253.
        EXPECT_GE(part.size(), kDiskNameLimit - 2) << c.label << ": as much of the name as fits";
        EXPECT_EQ(part.substr(0, kept), c.name.substr(0, kept)) << c.label;
        // A byte of the form 10xxxxxx continues a UTF-8 character. The first byte the cut leaves
        // out must not be one, so the kept prefix ends on a whole character.
        EXPECT_NE(static_cast<unsigned char>(c.name[kept]) & 0xC0, 0x80) << c.label << ": cut between characters";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1)
            << c.label << ": the temporary file is gone";
        // Removing the target leaves the folder empty for the next case, which the 256-byte case's
        // emptiness check relies on.
        std::filesystem::remove(target);
    }
}

// A link at the local name (a neighbour's in a shared folder) is never written through, whether the
// download would replace the file, resume it, or create a missing one.
TEST_F(FileTransferTest, ADownloadNeverWritesThroughALinkAtItsName)
{
    // A symbolic link at the local name is refused before any request reaches the device, whatever
    // it points to. The link, the file it points to, and both folders must be exactly as they
    // were, and a missing target must not be created.
    const Bytes remote = PatternBytes(10000);
    sim.SetFile(kReadBackType, remote);
    TempFolder elsewhere;
    const struct {
        const char* label;
        std::optional<Bytes> pointedTo;
    } cases[] = {
        {"a link to another file", PatternBytes(7000, 3)},
        {"a link to a prefix of the remote file", Bytes(remote.begin(), remote.begin() + 5000)},
        {"a link to a missing file", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string pointed = elsewhere.Path("mine.bin");
        std::filesystem::remove(pointed);
        std::filesystem::remove(local);
        if (c.pointedTo)
            TempFolder::Write(pointed, *c.pointedTo);
        // The link at local points to the file in the other temporary folder. Any write through
        // the link would show up there.
        std::filesystem::create_symlink(pointed, local);
        sim.ClearRequests();
        ProgressRecorder recorder;
        EXPECT_EQ(Download(local), VORNA_RESULT_LOCAL_FILE) << c.label;
        EXPECT_TRUE(sim.Requests(kFileInfo).empty()) << c.label << ": refused before any traffic";
        EXPECT_TRUE(std::filesystem::is_symlink(local)) << c.label;
        EXPECT_EQ(std::filesystem::read_symlink(local), pointed) << c.label;
        if (c.pointedTo)
            EXPECT_EQ(TempFolder::Read(pointed), *c.pointedTo) << c.label << ": the file it points to";
        else
            EXPECT_FALSE(TempFolder::Exists(pointed)) << c.label << ": nothing is made where it points";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("")), {}), 1) << c.label;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.Path("")), {}), c.pointedTo ? 1 : 0)
            << c.label << ": nothing is left beside the file it points to";
    }
}

// A downloaded file may hold passwords: a new one is the user's alone under the usual umask, and a
// file replaced or continued keeps the mode it had.
TEST_F(FileTransferTest, ANewDownloadedFileIsTheUsersAloneAndAnOldOneKeepsItsMode)
{
    // With umask 022 an ordinary create would give 0644. A new download must still come out as
    // 0600. A replaced or resumed file keeps its earlier mode, here 0664 or 0640.
    const Bytes remote = PatternBytes(10000);
    sim.SetFile(kReadBackType, remote);
    const mode_t umaskBefore = ::umask(022);
    const struct {
        const char* label;
        std::optional<Bytes> before;
        mode_t modeBefore;
        mode_t modeAfter;
    } cases[] = {
        {"a new file", std::nullopt, 0, 0600},
        {"a file replaced", PatternBytes(7000, 3), 0664, 0664},
        {"a file continued", Bytes(remote.begin(), remote.begin() + 5000), 0640, 0640},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(local);
        if (c.before) {
            TempFolder::Write(local, *c.before);
            ASSERT_EQ(::chmod(local.c_str(), c.modeBefore), 0);
        }
        ProgressRecorder recorder;
        EXPECT_EQ(Download(local), VORNA_RESULT_OK) << c.label;
        EXPECT_EQ(TempFolder::Read(local), remote) << c.label;
        EXPECT_EQ(modeOf(local), c.modeAfter) << c.label;
    }
    ::umask(umaskBefore);
}

// A pipe at the local name would hold an open for reading or writing until someone opens its
// other end: the download refuses it at once.
TEST_F(FileTransferTest, APipeAtTheLocalNameIsRefusedWithoutWaiting)
{
    // A FIFO at the local name must be refused at once, before the info request, and must still be
    // a FIFO afterwards. PipeRescue reports whether it had to open the other end to free a waiting
    // open.
    sim.SetFile(kReadBackType, PatternBytes(100));
    ASSERT_EQ(::mkfifo(local.c_str(), 0600), 0);
    const PipeRescue rescue(local);
    ProgressRecorder recorder;
    EXPECT_EQ(Download(local), VORNA_RESULT_LOCAL_FILE);
    EXPECT_FALSE(rescue.Used()) << "the download waited in an open of the pipe";
    EXPECT_TRUE(sim.Requests(kFileInfo).empty());
    EXPECT_TRUE(std::filesystem::is_fifo(local));
}

// The bounded download takes a remote file up to its limit and refuses one a byte larger before
// any of it is read; the unbounded one still takes it.
TEST_F(FileTransferTest, ABoundedDownloadRefusesAFileAboveItsLimitUnread)
{
    // Sizes up to and including the 10000-byte limit download. At 10001 bytes the bounded call
    // refuses the file as too large before any read request, leaving the earlier local file or its
    // absence unchanged. The unbounded call afterwards must take the same file.
    constexpr std::uint32_t kLimit = 10000;
    const Bytes earlier = PatternBytes(300, 7);
    const struct {
        const char* label;
        std::size_t remoteSize;
        std::optional<Bytes> before;
        std::int32_t result;
    } cases[] = {
        {"one byte below the limit", kLimit - 1, std::nullopt, VORNA_RESULT_OK},
        {"at the limit", kLimit, earlier, VORNA_RESULT_OK},
        {"one byte past the limit, no local file", kLimit + 1, std::nullopt, VORNA_RESULT_FILE_TOO_LARGE},
        {"one byte past the limit over a local file", kLimit + 1, earlier, VORNA_RESULT_FILE_TOO_LARGE},
    };
    for (const auto& c : cases) {
        const Bytes remote = PatternBytes(c.remoteSize);
        sim.SetFile(kReadBackType, remote);
        sim.ClearRequests();
        std::filesystem::remove(local);
        if (c.before)
            TempFolder::Write(local, *c.before);
        ProgressRecorder recorder;
        EXPECT_EQ(
            VORNA_DownloadFileBounded(handle, local.c_str(), "", kReadBackType, kLimit, &ProgressRecorder::Callback),
            c.result)
            << c.label;
        if (c.result == VORNA_RESULT_OK) {
            EXPECT_EQ(TempFolder::Read(local), remote) << c.label;
            continue;
        }
        EXPECT_TRUE(sim.Requests(kReadChunk).empty()) << c.label << ": not a byte of it was read";
        if (c.before)
            EXPECT_EQ(TempFolder::Read(local), *c.before) << c.label;
        else
            EXPECT_FALSE(TempFolder::Exists(local)) << c.label;
        EXPECT_EQ(Download(local), VORNA_RESULT_OK) << c.label << ": the unbounded download takes it";
        EXPECT_EQ(TempFolder::Read(local), remote) << c.label;
    }
}

// A remote file past the default limit is too large, not a bad reply; a caller's limit above the
// default is the one that counts. The controller announces the size and holds a short file, so a
// download that goes on ends short of it.
TEST_F(FileTransferTest, TheAnnouncedSizeIsJudgedAgainstTheCallersLimitAsTooLarge)
{
    // The info reply is replaced by a 23-byte one with status 0, flag 0, the announced size
    // little-endian at bytes 3 to 6, and a zeroed digest. The device holds only 100 bytes, so an
    // accepted size ends in a short download. A caller's limit of 1 GiB accepts the default limit
    // plus one and refuses only 1 GiB plus one.
    constexpr std::uint32_t kOneGiB = std::uint32_t(1) << 30;
    const struct {
        const char* label;
        std::uint32_t announced;
        std::optional<std::uint32_t> limit; // none: the unbounded download
        std::int32_t result;
    } cases[] = {
        {"unbounded, at the default limit", VORNA_MAX_DOWNLOAD_SIZE, std::nullopt, VORNA_RESULT_SHORT_DOWNLOAD},
        {"unbounded, one byte past the default limit", VORNA_MAX_DOWNLOAD_SIZE + 1, std::nullopt,
         VORNA_RESULT_FILE_TOO_LARGE},
        {"bounded at 1 GiB, one byte past the default limit", VORNA_MAX_DOWNLOAD_SIZE + 1, kOneGiB,
         VORNA_RESULT_SHORT_DOWNLOAD},
        {"bounded at 1 GiB, one byte past it", kOneGiB + 1, kOneGiB, VORNA_RESULT_FILE_TOO_LARGE},
    };
    for (const auto& c : cases) {
        sim.SetFile(kReadBackType, PatternBytes(100));
        Bytes info(23, 0); // status 0, flag 0, size, digest
        for (int i = 0; i < 4; ++i)
            info[3 + i] = static_cast<std::uint8_t>(c.announced >> (8 * i));
        sim.FailCommand(kFileInfo, SimFault::ReplacePayload(info));
        sim.ClearRequests();
        std::filesystem::remove(local);
        ProgressRecorder recorder;
        const std::int32_t result = c.limit ? VORNA_DownloadFileBounded(handle, local.c_str(), "", kReadBackType,
                                                                        *c.limit, &ProgressRecorder::Callback)
                                            : Download(local);
        EXPECT_EQ(result, c.result) << c.label;
        // Read requests appear exactly when the size was accepted. A too-large file is judged from
        // the announcement alone.
        EXPECT_EQ(sim.Requests(kReadChunk).empty(), c.result == VORNA_RESULT_FILE_TOO_LARGE) << c.label;
        EXPECT_FALSE(TempFolder::Exists(local)) << c.label;
    }
}

// The chunk size 0x10000+1000 keeps only its low 16 bits, giving 1000-byte requests at 0, 1000 and
// 2000 and one closing request at 2500. Progress runs 40, 80, 100, then 0/100. The info request at
// byte 6 carries 10, the UTF-8 byte length of the 9-character name. The two values set for this
// log come back in first and second.
TEST_F(FileTransferTest, LogDownloadUsesTheCallersChunkAndOneClosingRequest)
{
    const Bytes log = PatternBytes(2500);
    const std::string name = "läuft.log"; // the length byte counts UTF-8 bytes
    sim.SetFile(kLogType, log, name);
    sim.Update([&](pelsim::SimDeviceData& d) { d.logRetrieveValues[{kLogType, name}] = {11, 22}; });
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    ProgressRecorder recorder;
    ASSERT_EQ(VORNA_DownloadFile_Retrieve_Log(handle, local.c_str(), name.c_str(), kLogType, 0x10000 + 1000, &first,
                                              &second, &ProgressRecorder::Callback),
              VORNA_RESULT_OK);
    EXPECT_EQ(TempFolder::Read(local), log);
    EXPECT_EQ(first, 11u);
    EXPECT_EQ(second, 22u);
    EXPECT_EQ(Chunks(kReadChunk), (std::vector<Chunk>{{0, 1000}, {1000, 1000}, {2000, 1000}, {2500, 1000}}))
        << "the low 16 bits of the chunk size, and a last request after all data";
    const Bytes info = sim.Requests(30206).at(0).payload();
    EXPECT_EQ(info[6], name.size());
    EXPECT_EQ(statusAndPercent(recorder), (Calls{{1, 40}, {1, 80}, {1, 100}, {0, 100}}));
}

TEST_F(FileTransferTest, LogDownloadTakesWhatIsLeftFromTheLastChunk)
{
    // 2500 bytes in chunks of 1000: the third reply brings the last 500, whatever its length says.
    const Bytes log = PatternBytes(2500);
    const Bytes rest(log.begin() + 2000, log.end());
    // Builds a read reply with the 5-byte header: three zero bytes, then the 16-bit length field
    // low byte first, followed by the data.
    const auto lastReply = [](std::uint16_t lengthField, const Bytes& data) {
        return Bytes{0, 0, 0, static_cast<std::uint8_t>(lengthField), static_cast<std::uint8_t>(lengthField >> 8)} +
               data;
    };
    const struct {
        const char* label;
        Bytes reply;
        std::int32_t expected;
    } cases[] = {
        {"a full chunk", lastReply(1000, rest + Bytes(500, 0xEE)), VORNA_RESULT_OK},
        {"exactly the rest", lastReply(500, rest), VORNA_RESULT_OK},
        {"a length field of 0", lastReply(0, rest), VORNA_RESULT_OK},
        {"a length field beyond the chunk", lastReply(4000, rest + Bytes(100, 0xEE)), VORNA_RESULT_OK},
        {"fewer bytes than are left", lastReply(499, Bytes(rest.begin(), rest.end() - 1)), VORNA_RESULT_BAD_REPLY},
    };
    sim.SetFile(kLogType, log);
    for (const auto& c : cases) {
        std::filesystem::remove(local);
        sim.ClearRequests();
        // Only the third read reply, the one at offset 2000, is replaced. The download keeps
        // exactly the 500 bytes still missing as long as the reply carries at least that many,
        // whatever its length field says. With 499 bytes the reply is bad and no file is written.
        sim.FailCommand(kReadChunk, SimFault::ReplacePayload(c.reply), 1, 2);
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        ProgressRecorder recorder;
        EXPECT_EQ(VORNA_DownloadFile_Retrieve_Log(handle, local.c_str(), "", kLogType, 1000, &first, &second,
                                                  &ProgressRecorder::Callback),
                  c.expected)
            << c.label;
        sim.ClearFaults();
        if (c.expected != VORNA_RESULT_OK) {
            EXPECT_FALSE(TempFolder::Exists(local)) << c.label << ": nothing is written";
            continue;
        }
        EXPECT_EQ(TempFolder::Read(local), log) << c.label;
        EXPECT_EQ(Chunks(kReadChunk), (std::vector<Chunk>{{0, 1000}, {1000, 1000}, {2000, 1000}, {2500, 1000}}))
            << c.label;
        EXPECT_EQ(statusAndPercent(recorder), (Calls{{1, 40}, {1, 80}, {1, 100}, {0, 100}})) << c.label;
    }
}

// GetFileInfo compares without reading any data. When the device has no such file, state keeps its
// preset 7. A matching local file gives 1, a true prefix gives 0, and a missing, empty, different
// or longer local file gives 2. No read request is ever sent.
TEST_F(FileTransferTest, CompareOnly)
{
    const Bytes remote = PatternBytes(6000);
    std::uint16_t state = 7;
    EXPECT_EQ(VORNA_GetFileInfo(handle, local.c_str(), "", kReadBackType, &state), VORNA_RESULT_OK);
    EXPECT_EQ(state, 7u) << "the device has no such file: left as it was";

    sim.SetFile(kReadBackType, {});
    std::filesystem::remove(local);
    EXPECT_EQ(VORNA_GetFileInfo(handle, local.c_str(), "", kReadBackType, &state), VORNA_RESULT_OK);
    EXPECT_EQ(state, 2u) << "a missing local file is not complete against an empty remote one";

    sim.SetFile(kReadBackType, remote);
    const struct {
        const char* label;
        Bytes localContent;
        std::uint16_t state;
    } cases[] = {
        {"same file", remote, 1},
        {"local prefix", Bytes(remote.begin(), remote.begin() + 100), 0},
        {"empty local file", {}, 2}, // the device digests its whole file for size 0
        {"different", PatternBytes(100, 5), 2},
        {"local longer", PatternBytes(7000), 2},
    };
    for (const auto& c : cases) {
        TempFolder::Write(local, c.localContent);
        state = 7;
        EXPECT_EQ(VORNA_GetFileInfo(handle, local.c_str(), "", kReadBackType, &state), VORNA_RESULT_OK) << c.label;
        EXPECT_EQ(state, c.state) << c.label;
    }
    EXPECT_TRUE(sim.Requests(kReadChunk).empty());
}

// At 45,000,000 bytes an offset such as 43,000,000 times 100 is 4.3 billion, past 2^32−1. A 32-bit
// product would wrap and make the percent fall back. The file is created sparse by resize_file,
// and the simulator's recording is switched off. The percent must never decrease and must end at
// 100.
TEST_F(FileTransferTest, PercentOfALargeUploadNeverWraps)
{
    // Above 42.9 MB offset x 100 no longer fits 32 bits.
    constexpr std::uintmax_t kSize = 45'000'000;
    TempFolder::Write(local, {});
    std::filesystem::resize_file(local, kSize);
    sim.SetRecording(false);
    ProgressRecorder recorder;
    ASSERT_EQ(Upload(local), VORNA_RESULT_OK);
    int previous = 0;
    for (const auto& call : recorder.Calls()) {
        ASSERT_GE(call.percent, previous);
        previous = call.percent;
    }
    EXPECT_EQ(previous, 100);
    EXPECT_EQ(sim.File(kConfigType)->size(), kSize);
}
