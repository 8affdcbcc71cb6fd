#pragma once
// A screen reader's plumbing for a test run: a private session bus (dbus-daemon) with the
// accessibility bus launcher on it, as a desktop with assistive technologies enabled has. Qt's
// accessibility bridge then talks to it (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), key events included.
// Ready once the launcher answers on the session bus; stopped with the object.

#include <QByteArray>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class PrivateAccessibilityBus {
public:
    static constexpr const char* kBusProgram = "dbus-daemon";
    static constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
    static constexpr const char* kAsker = "dbus-send";
    // A bus that has not answered by then is given up.
    static constexpr std::chrono::milliseconds kStartLimit{20000};
    static constexpr std::chrono::milliseconds kAskPause{100};

    PrivateAccessibilityBus() = default;
    PrivateAccessibilityBus(const PrivateAccessibilityBus&) = delete;
    PrivateAccessibilityBus& operator=(const PrivateAccessibilityBus&) = delete;
    ~PrivateAccessibilityBus() { Stop(); }

    // True once the accessibility bus is reachable; the session bus's address is then in
    // DBUS_SESSION_BUS_ADDRESS of this process.
    bool Start(const QByteArray& display)
    {
        const QByteArray address = startSessionBus();
        if (address.isEmpty())
            return false;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
        launcher_ = spawn(display, {kLauncher, "--launch-immediately"});
        const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
        while (!launcherAnswers()) {
            int status = 0;
            if (launcher_ <= 0 || ::waitpid(launcher_, &status, WNOHANG) == launcher_ ||
                std::chrono::steady_clock::now() > deadline) {
                Stop();
                return false;
            }
            std::this_thread::sleep_for(kAskPause);
        }
        return true;
    }

    void Stop()
    {
        end(launcher_);
        end(bus_);
    }

private:
    // Started with its output quiet; the caller's environment, DISPLAY as given.
    static pid_t spawn(const QByteArray& display, std::initializer_list<const char*> command, int keepFd = -1)
    {
        const pid_t child = ::fork();
        if (child != 0)
            return child;
        if (keepFd >= 0)
            ::fcntl(keepFd, F_SETFD, 0);
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        if (!display.isEmpty())
            ::setenv("DISPLAY", display.constData(), 1);
        std::vector<char*> arguments;
        for (const char* argument : command)
            arguments.push_back(const_cast<char*>(argument));
        arguments.push_back(nullptr);
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    }

    static void end(pid_t& child)
    {
        if (child <= 0)
            return;
        ::kill(child, SIGTERM);
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
        child = -1;
    }

    // The bus writes its address, one line, to the pipe it is given.
    QByteArray startSessionBus()
    {
        int told[2];
        if (::pipe2(told, O_CLOEXEC) != 0)
            return {};
        const std::string printTo = "--print-address=" + std::to_string(told[1]);
        bus_ = spawn(QByteArray(), {kBusProgram, "--session", "--nofork", "--nopidfile", printTo.c_str()}, told[1]);
        ::close(told[1]);
        QByteArray address;
        pollfd ready{told[0], POLLIN, 0};
        char c = 0;
        while (bus_ > 0 && ::poll(&ready, 1, static_cast<int>(kStartLimit.count())) > 0 && ::read(told[0], &c, 1) == 1 &&
               c != '\n')
            address += c;
        ::close(told[0]);
        if (c != '\n' || address.isEmpty()) {
            end(bus_);
            return {};
        }
        return address;
    }

    static bool launcherAnswers()
    {
        const pid_t asker = spawn(QByteArray(), {kAsker, "--session", "--print-reply", "--dest=org.a11y.Bus",
                                                 "/org/a11y/bus", "org.a11y.Bus.GetAddress"});
        int status = 0;
        while (asker > 0 && ::waitpid(asker, &status, 0) < 0 && errno == EINTR) {}
        return asker > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    pid_t bus_ = -1;
    pid_t launcher_ = -1;
};
