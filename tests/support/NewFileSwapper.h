#pragma once
// A neighbour who swaps a new file the moment it is made, before the program that made it gets its
// descriptor: the system asks this watcher before every open in the folders it watches (fanotify
// permission events, root only), and the open waits while the neighbour moves the new file away
// and puts a file of its own at its name. Folders opened below a watched one are watched from
// then on, so a folder the program makes for its files is watched too. It runs on a thread of its
// own; the swap is made as the other account when one is given, else as this process's.

#include "OtherAccount.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

class NewFileSwapper {
public:
    // Swaps the first file opened in the folders whose name starts with prefix and ends with suffix
    // (by default ".part": the save's new file) for one holding bytes. The neighbour's file is made
    // in sideFolder, which is not watched and on the same file system, and the user's new file is
    // moved there as "taken".
    NewFileSwapper(const QStringList& folders, QByteArray prefix, QByteArray bytes, const QString& sideFolder,
                   std::optional<OtherAccount> account, QByteArray suffix = ".part")
        : prefix_(std::move(prefix)), suffix_(std::move(suffix)), bytes_(std::move(bytes)), account_(account)
    {
        side_ = ::open(QFile::encodeName(sideFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        watch_ = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        bool marked = side_ >= 0 && stop_ >= 0 && watch_ >= 0;
        for (const QString& folder : folders)
            marked = marked &&
                     ::fanotify_mark(watch_, FAN_MARK_ADD, kMask, AT_FDCWD, QFile::encodeName(folder).constData()) == 0;
        if (marked)
            thread_ = std::thread([this] { Answer(); });
    }

    ~NewFileSwapper()
    {
        if (thread_.joinable()) {
            const eventfd_t one = 1;
            static_cast<void>(::write(stop_, &one, sizeof one));
            thread_.join();
        }
        for (const int fd : {watch_, stop_, side_})
            if (fd >= 0)
                ::close(fd);
    }

    NewFileSwapper(const NewFileSwapper&) = delete;
    NewFileSwapper& operator=(const NewFileSwapper&) = delete;

    // False when the system offers no such watch (no root, no fanotify).
    bool Started() const { return thread_.joinable(); }
    int Swaps() const { return swaps_; }

private:
    static constexpr std::uint64_t kMask = FAN_OPEN_PERM | FAN_EVENT_ON_CHILD | FAN_ONDIR;

    void Answer()
    {
        alignas(fanotify_event_metadata) char events[4096];
        for (;;) {
            pollfd ready[2] = {{watch_, POLLIN, 0}, {stop_, POLLIN, 0}};
            if (::poll(ready, 2, -1) < 0 || (ready[1].revents & POLLIN))
                return;
            const ssize_t length = ::read(watch_, events, sizeof events);
            if (length <= 0)
                return;
            auto* event = reinterpret_cast<fanotify_event_metadata*>(events);
            for (ssize_t left = length; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
                if (event->fd < 0)
                    continue;
                Act(*event);
                const fanotify_response allow{event->fd, FAN_ALLOW};
                static_cast<void>(::write(watch_, &allow, sizeof allow));
                ::close(event->fd);
            }
        }
    }

    void Act(const fanotify_event_metadata& event)
    {
        struct stat opened {};
        if (::fstat(event.fd, &opened) == 0 && S_ISDIR(opened.st_mode)) {
            static_cast<void>(::fanotify_mark(watch_, FAN_MARK_ADD, kMask, event.fd, nullptr));
            return;
        }
        char link[64];
        char target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", event.fd);
        const ssize_t size = ::readlink(link, target, sizeof target - 1);
        if (size <= 0 || swaps_ > 0)
            return;
        const QByteArray path(target, size);
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if (!name.startsWith(prefix_) || !name.endsWith(suffix_))
            return;
        // Looked at only: an open that reads would wait on this very watcher.
        const int folder = ::open(path.left(path.lastIndexOf('/')).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const auto swap = [&] {
            const int own = ::openat(side_, "own", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            const bool written =
                own >= 0 && ::write(own, bytes_.constData(), static_cast<size_t>(bytes_.size())) == bytes_.size();
            return own >= 0 && ::close(own) == 0 && written &&
                   ::renameat(folder, name.constData(), side_, "taken") == 0 &&
                   ::renameat(side_, "own", folder, name.constData()) == 0;
        };
        if (folder >= 0 && (account_ ? account_->Run(swap) : swap()))
            ++swaps_;
        if (folder >= 0)
            ::close(folder);
    }

    QByteArray prefix_;
    QByteArray suffix_;
    QByteArray bytes_;
    std::optional<OtherAccount> account_;
    int side_ = -1;
    int stop_ = -1;
    int watch_ = -1;
    std::atomic<int> swaps_{0};
    std::thread thread_;
};
