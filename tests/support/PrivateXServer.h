#pragma once
// A private X server (Xvfb) for the tests and benches that need a real display: started on the
// first free display number it finds itself (-displayfd), with one screen of the given size, no
// TCP listener, and stopped with the object.

#include <QByteArray>
#include <QSize>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class PrivateXServer {
public:
    static constexpr const char* kProgram = "Xvfb";
    // A start that has not told its display by then is given up.
    static constexpr int kStartLimitMs = 20000;

    PrivateXServer() = default;
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer() { Stop(); }

    // True once the server accepts clients; Display() then names it (":N").
    bool Start(QSize screen)
    {
        int told[2];
        if (::pipe2(told, O_CLOEXEC) != 0)
            return false;
        const std::string size =
            std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
        const std::string fd = std::to_string(told[1]);
        server_ = ::fork();
        if (server_ == 0) {
            ::fcntl(told[1], F_SETFD, 0); // the server writes its display number here
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::dup2(quiet, STDOUT_FILENO);
            ::execlp(kProgram, kProgram, "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten",
                     "tcp", "-noreset", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(told[1]);
        if (server_ < 0) {
            ::close(told[0]);
            return false;
        }
        std::string number;
        pollfd ready{told[0], POLLIN, 0};
        char c = 0;
        while (::poll(&ready, 1, kStartLimitMs) > 0 && ::read(told[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(told[0]);
        if (c != '\n' || number.empty()) {
            Stop();
            return false;
        }
        display_ = QByteArray(":") + QByteArray::fromStdString(number);
        return true;
    }

    QByteArray Display() const { return display_; }

    void Stop()
    {
        if (server_ <= 0)
            return;
        ::kill(server_, SIGTERM);
        int status = 0;
        while (::waitpid(server_, &status, 0) < 0 && errno == EINTR) {}
        server_ = -1;
        display_.clear();
    }

private:
    pid_t server_ = -1;
    QByteArray display_;
};
