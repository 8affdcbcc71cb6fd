#pragma once
// Holds the program at the moment it opens or reads one file (fanotify permission events, root
// only), runs a step there, then lets the open or read go on or refuses it (EPERM): a share that
// dies while a save waits in a read, or a read that fails, made exactly where it matters.

#include <QFile>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

class FileReadGate {
public:
    enum class At : unsigned long long { Open = FAN_OPEN_PERM, Read = FAN_ACCESS_PERM };

    // At the first open or read of the file, step runs; then that one is allowed or refused. Every
    // other open and read of it goes on.
    FileReadGate(const QString& path, At at, std::function<void()> step, bool refuse)
        : step_(std::move(step)), at_(static_cast<unsigned long long>(at)), refuse_(refuse)
    {
        notify_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        if (notify_ < 0 || ::pipe2(stop_, O_CLOEXEC) != 0 ||
            ::fanotify_mark(notify_, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_ACCESS_PERM, AT_FDCWD,
                            QFile::encodeName(path).constData()) != 0)
            return;
        ready_ = true;
        listener_ = std::thread([this] { Listen(); });
    }

    ~FileReadGate()
    {
        if (listener_.joinable()) {
            static_cast<void>(::write(stop_[1], "x", 1));
            listener_.join();
        }
        for (const int descriptor : {notify_, stop_[0], stop_[1]}) {
            if (descriptor >= 0)
                ::close(descriptor);
        }
    }

    FileReadGate(const FileReadGate&) = delete;
    FileReadGate& operator=(const FileReadGate&) = delete;

    // Whether the gate stands (fanotify with permission events here).
    bool IsReady() const { return ready_; }
    // Whether the step ran.
    bool Struck() const { return struck_; }

private:
    void Listen()
    {
        alignas(fanotify_event_metadata) char buffer[4096];
        for (;;) {
            pollfd ready[2] = {{notify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(ready, 2, -1) < 0 || (ready[1].revents & POLLIN) != 0)
                return;
            const ssize_t length = ::read(notify_, buffer, sizeof buffer);
            if (length <= 0)
                return;
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left))
                Answer(*event);
        }
    }

    void Answer(const fanotify_event_metadata& event)
    {
        bool allow = true;
        if (!struck_ && (event.mask & at_) != 0) {
            step_();
            struck_ = true;
            allow = !refuse_;
        }
        const fanotify_response response{event.fd, allow ? FAN_ALLOW : FAN_DENY};
        static_cast<void>(::write(notify_, &response, sizeof response));
        if (event.fd >= 0)
            ::close(event.fd);
    }

    std::function<void()> step_;
    unsigned long long at_;
    bool refuse_;
    int notify_ = -1;
    int stop_[2] = {-1, -1};
    bool ready_ = false;
    std::atomic<bool> struck_ = false;
    std::thread listener_;
};
