#include "ConsolePasswordPipe.h"

#include <QProcess>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

namespace {

constexpr const char* kDescriptorPath = "/dev/fd/%1";
constexpr const char* kTooLong = "the password is too long";

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ConsolePasswordPipe::~ConsolePasswordPipe()
{
    Close();
}

bool ConsolePasswordPipe::Write(const QByteArray& password)
{
    const QByteArray line = password + '\n';
    // Up to PIPE_BUF bytes go in at once and whole, and the write never waits for a reader.
    if (line.size() > PIPE_BUF) {
        error_ = QString::fromLatin1(kTooLong);
        return false;
    }
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        error_ = systemError(errno);
        return false;
    }
    const ssize_t written = ::write(ends[1], line.constData(), static_cast<size_t>(line.size()));
    const int error = errno;
    ::close(ends[1]); // the client reads the line, then the end of the file
    if (written != line.size()) {
        ::close(ends[0]);
        error_ = systemError(written < 0 ? error : EIO);
        return false;
    }
    readEnd_ = ends[0];
    return true;
}

QString ConsolePasswordPipe::path() const
{
    return readEnd_ < 0 ? QString() : QString::fromLatin1(kDescriptorPath).arg(readEnd_);
}

bool ConsolePasswordPipe::StartDetached(QProcess& process)
{
    // The end is inherited only while this one process starts; then this program closes its own.
    const bool inheritable = readEnd_ >= 0 && ::fcntl(readEnd_, F_SETFD, 0) == 0;
    const bool started = inheritable && process.startDetached();
    Close();
    return started;
}

void ConsolePasswordPipe::Close()
{
    if (readEnd_ >= 0)
        ::close(readEnd_);
    readEnd_ = -1;
}
