#pragma once
// A window manager (openbox) on a private X server, as a user's desktop has one: it frames,
// places and keeps on the screen the windows the tests open. Ready once it has claimed the screen
// (_NET_SUPPORTING_WM_CHECK on the root window); stopped with the object.

#include <QByteArray>

#include <chrono>
#include <sys/types.h>

class PrivateWindowManager {
public:
    static constexpr const char* kProgram = "openbox";
    // A manager that has not claimed the screen by then is given up.
    static constexpr std::chrono::milliseconds kStartLimit{20000};

    PrivateWindowManager() = default;
    PrivateWindowManager(const PrivateWindowManager&) = delete;
    PrivateWindowManager& operator=(const PrivateWindowManager&) = delete;
    ~PrivateWindowManager() { Stop(); }

    // True once the manager manages the display's screen.
    bool Start(const QByteArray& display);
    void Stop();
    // False once the manager has ended (or was never started).
    bool Runs();

private:
    pid_t manager_ = -1;
};
