/*
 * Starts a window manager as a child process on the given X display and waits until it has claimed
 * the screen. Start selects property changes on the root window, forks and execs the manager,
 * waits for the claim, then closes its own connection; on failure it calls Stop. Stop sends
 * SIGTERM and reaps the child. Runs checks without blocking. manager_ is -1 whenever no child is
 * known.
 */
#include "PrivateWindowManager.h"

// Xlib after Qt: its macros (Status, Bool) break Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// True only if the root window holds _NET_SUPPORTING_WM_CHECK as a window with exactly one item.
bool claimed(Display* x, Window root)
{
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(x, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &left, &data) == Success &&
        count == 1;
    if (data)
        XFree(data);
    return found;
}

// Each change of the root window's properties is looked at until the claim stands, the manager
// ends, or the limit passes.
bool waitForClaim(Display* x, Window root, pid_t manager)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + PrivateWindowManager::kStartLimit;
    while (!claimed(x, root)) {
        int status = 0;
        // Reaping the child here means the manager ended before it claimed the screen.
        if (::waitpid(manager, &status, WNOHANG) == manager)
            return false;
        // Pending events are read off only to empty the queue, so the poll below waits for the
        // next change.
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(x), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left.count()));
    }
    return true;
}

} // namespace

bool PrivateWindowManager::Start(const QByteArray& display)
{
    Display* x = XOpenDisplay(display.constData());
    if (!x)
        return false;
    const Window root = DefaultRootWindow(x);
    // Selected and flushed before the fork, so a claim made as soon as the child runs still wakes
    // the poll.
    XSelectInput(x, root, PropertyChangeMask);
    XSync(x, False);
    manager_ = ::fork();
    if (manager_ == 0) {
        // In the child, output goes to /dev/null; if exec fails, it exits with 127.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDERR_FILENO);
        ::dup2(quiet, STDOUT_FILENO);
        ::setenv("DISPLAY", display.constData(), 1);
        ::execlp(kProgram, kProgram, "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const bool ready = manager_ > 0 && waitForClaim(x, root, manager_);
    XCloseDisplay(x);
    if (!ready)
        Stop();
    return ready;
}

void PrivateWindowManager::Stop()
{
    if (manager_ <= 0)
        return;
    ::kill(manager_, SIGTERM);
    int status = 0;
    // Retried on EINTR so the child is always reaped.
    while (::waitpid(manager_, &status, 0) < 0 && errno == EINTR) {}
    manager_ = -1;
}

bool PrivateWindowManager::Runs()
{
    if (manager_ <= 0)
        return false;
    int status = 0;
    // Any other return, such as 0 while the child lives, counts as still running.
    if (::waitpid(manager_, &status, WNOHANG) != manager_)
        return true;
    manager_ = -1;
    return false;
}
