/*
 * Shared helpers for the Vorna tests. SimulatorTest opens one connection to the simulator in SetUp
 * and closes it in TearDown. RawServer accepts a single loopback peer on its own thread and runs a
 * script against it through RawPeer, whose reads stop at a deadline and split frames by their
 * length field. ProgressRecorder collects progress reports through one global pointer, since the
 * library callback carries no context, and can run an action at a chosen report;
 * DownloadShortenedAfter uses that to lower a connection's time-out in the middle of a download.
 */
#include "VornaTestSupport.h"

#include "FileTransfer.h"
#include "ModuleRTU.h"
#include "SimCrc16.h"
#include "VornaIO.h"
#include "SimFrame.h"

#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Set by the latest ProgressRecorder and cleared by any destructor; while it is null, Callback
// drops reports.
ProgressRecorder* g_recorder = nullptr;

constexpr std::size_t kHeaderSize = 12;
// The length field at offset 6 counts all but these 8 bytes: a field of 20 means a 28-byte frame,
// 16 of them after the header.
constexpr std::size_t kLengthOutside = 8;

} // namespace

// ---- SimulatorTest ----

void SimulatorTest::SetUp()
{
    handle = Connect();
    ASSERT_NE(handle, 0);
}

void SimulatorTest::TearDown()
{
    if (handle != 0)
        VORNA_Disconnect(handle);
}

std::int32_t SimulatorTest::Connect(std::uint32_t timeoutMs)
{
    std::int32_t opened = 0;
    EXPECT_EQ(VORNA_Connect(kLoopback, sim.port(), timeoutMs, &opened), VORNA_RESULT_OK);
    return opened;
}

void SimulatorTest::Reconnect(std::uint32_t timeoutMs)
{
    // A failed disconnect ends the helper with the old handle kept, so TearDown still closes it.
    ASSERT_EQ(VORNA_Disconnect(handle), VORNA_RESULT_OK);
    handle = Connect(timeoutMs);
}

bool LibraryTableIsEmpty(std::uint16_t port)
{
    // True only when a fresh connect succeeds and is given VORNA_FIRST_HANDLE; a failed connect
    // reads as not empty.
    std::int32_t handle = 0;
    if (VORNA_Connect(kLoopback, port, kTimeoutMs, &handle) != VORNA_RESULT_OK)
        return false;
    VORNA_Disconnect(handle);
    return handle == VORNA_FIRST_HANDLE;
}

// Returns the int that work throws, or 0 when it returns; other exception types pass through.
int RaisedBy(const std::function<void()>& work)
{
    try {
        work();
    } catch (int code) {
        return code;
    }
    return 0;
}

ShortenedDownload DownloadShortenedAfter(std::uint16_t port, const std::string& local, std::uint8_t fileType,
                                         int answeredChunks, std::uint32_t timeoutMs, ProgressRecorder& recorder)
{
    // A private table, apart from the VORNA_ handles, so the helper can reach the connection's Rtu
    // and lower its time-out.
    CVornaIO table;
    table.Startup();
    ShortenedDownload outcome;
    outcome.result = RaisedBy([&] {
        const std::shared_ptr<CModuleRTU> connection = table.Find(table.AddConnection(kLoopback, port, kTimeoutMs, nullptr));
        // The progress is reported on the downloading thread after each chunk, before the next request.
        recorder.OnCall(answeredChunks, [&] {
            connection->Rtu().SetTimeoutMs(timeoutMs);
            outcome.shortened = std::chrono::steady_clock::now();
        });
        CFileTransfer(*connection, &ProgressRecorder::Callback).Download(local, TransferTarget{"", fileType});
    });
    // Also resets the count to 0, so no later report of this recorder runs an action.
    recorder.OnCall(0, {}); // the connection it shortened is gone
    table.Cleanup();
    return outcome;
}

void SimulatorTest::AwaitHandled(std::size_t count)
{
    // These ASSERTs end only this helper; callers go on unless they check for a fatal failure.
    ASSERT_TRUE(sim.WaitForHandled(count, NoticeableDelays::kHangGuard)) << "the simulator is stuck";
    ASSERT_TRUE(NoticeableDelays::WaitUntil([this] { return sim.SentBytesReceived(); })) << "the bytes never arrived";
}

void SimulatorTest::ExpectUsable(const std::string& label)
{
    // Faults are cleared first so a leftover fault cannot fail the restart.
    sim.ClearFaults();
    EXPECT_EQ(VORNA_Restart(handle), VORNA_RESULT_OK) << label << ": the connection is no longer usable";
}

// ---- RawServer ----

bool RawPeer::ReadExactly(std::uint8_t* target, std::size_t length, std::chrono::steady_clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < length) {
        // Recomputed before each poll, so partial reads together never outlast the deadline; under
        // 1 ms left truncates to 0 and gives up.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{m_socket, POLLIN, 0};
        if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0)
            return false;
        const ssize_t got = ::recv(m_socket, target + done, length - done, 0);
        // 0 means the peer closed; the caller gets the same empty result as on a time-out.
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

Bytes RawPeer::ReadFrame(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Bytes frame(kHeaderSize);
    if (!ReadExactly(frame.data(), kHeaderSize, deadline))
        return {};
    const std::size_t total = ReadLe16(frame, 6) + kLengthOutside;
    frame.resize(total);
    if (!ReadExactly(frame.data() + kHeaderSize, total - kHeaderSize, deadline))
        return {};
    return frame;
}

Bytes RawPeer::ReadBytes(std::size_t length, std::chrono::milliseconds timeout)
{
    Bytes bytes(length);
    if (!ReadExactly(bytes.data(), length, std::chrono::steady_clock::now() + timeout))
        return {};
    return bytes;
}

// MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE; the result is not
// checked.
void RawPeer::Send(const Bytes& bytes)
{
    ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

RawServer::RawServer(std::function<void(RawPeer&)> script)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port left 0, so the kernel picks a free port, read back below by getsockname.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 1);
    socklen_t size = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this, script = std::move(script)] {
        pollfd entry{m_listen, POLLIN, 0};
        // Waits up to kTimeoutMs for the one peer; if none comes, the script never runs.
        if (::poll(&entry, 1, static_cast<int>(kTimeoutMs)) <= 0)
            return;
        const int peerSocket = ::accept(m_listen, nullptr, nullptr);
        if (peerSocket < 0)
            return;
        RawPeer peer(peerSocket);
        script(peer);
        ::close(peerSocket);
    });
}

RawServer::~RawServer()
{
    // Joins before closing so the thread is done with the listening socket first.
    Join();
    ::close(m_listen);
}

void RawServer::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

Bytes EncodeReply(std::uint16_t sequence, std::uint16_t command, const Bytes& payload)
{
    return pelsim::EncodeFrame(sequence, command, payload);
}

std::uint16_t ReadLe16(const Bytes& bytes, std::size_t offset)
{
    // Shift binds tighter than |: bytes 0x34 0x12 give 0x1234; at throws std::out_of_range past
    // the end.
    return static_cast<std::uint16_t>(bytes.at(offset) | bytes.at(offset + 1) << 8);
}

std::uint32_t ReadLe32(const Bytes& bytes, std::size_t offset)
{
    return ReadLe16(bytes, offset) | static_cast<std::uint32_t>(ReadLe16(bytes, offset + 2)) << 16;
}

// ---- Files ----

std::string TempFolder::Path(const std::string& name) const
{
    return m_dir.filePath(QString::fromStdString(name)).toStdString();
}

void TempFolder::Write(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes TempFolder::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempFolder::Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

Bytes PatternBytes(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 31 + seed * 7 + i / 251) & 0xFF);
    return bytes;
}

// ---- ProgressRecorder ----

ProgressRecorder::ProgressRecorder(std::uint8_t answer) : m_answer(answer)
{
    g_recorder = this;
}

ProgressRecorder::~ProgressRecorder()
{
    g_recorder = nullptr;
}

void ProgressRecorder::Callback(TransferStatus* status, int length)
{
    ProgressRecorder* self = g_recorder;
    if (self == nullptr)
        return;
    self->m_calls.push_back({status->status, status->percent, length});
    // Only complete reports take the answer, and m_calls keeps the status as the library sent it.
    if (status->status == VORNA_TRANSFER_COMPLETE)
        status->status = self->m_answer;
    // Fires on the numbered call counted from 1, so a number of 0 never fires.
    if (self->m_action && static_cast<int>(self->m_calls.size()) == self->m_actionAt)
        self->m_action();
}

std::vector<ProgressRecorder::Call> ProgressRecorder::Calls() const
{
    return m_calls;
}

void ProgressRecorder::OnCall(int number, std::function<void()> action)
{
    m_actionAt = number;
    m_action = std::move(action);
}
