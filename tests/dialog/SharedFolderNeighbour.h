#pragma once
// A shared folder (sticky, writable by every account) and a neighbour in it: the account nobody,
// which needs this process to run as root. A neighbour that watches the folder runs as that
// account in a forked child, told of changes by inotify, with the folder open for the *at() calls
// and a pipe to report on.

#include "OperationRun.h"
#include "OtherAccount.h"

#include <QFile>
#include <QString>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

// The shared folder, made in the test's folder; the test is skipped without the second account.
class SharedFolderFixture : public OperationRunFixture {
protected:
    void SetUp() override
    {
        nobody_ = OtherAccount::Nobody();
        if (!nobody_)
            GTEST_SKIP() << "no second account: the test needs root and the account nobody";
        shared_ = folder_.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(nobody_->MakeStickyFolder(shared_, false));
    }

    std::optional<OtherAccount> nobody_;
    QString shared_;
};

// The watch, the folder and the pipe, set up here (the account has no way through the test's
// private folders); the child stopped and all closed at the end.
class WatchingNeighbour {
public:
    WatchingNeighbour(const WatchingNeighbour&) = delete;
    WatchingNeighbour& operator=(const WatchingNeighbour&) = delete;

    bool Started() const { return child_ > 0; }

protected:
    // Watches watched (the folder itself, or a file in it) for the events of mask.
    WatchingNeighbour(const QString& folder, const QString& watched, std::uint32_t mask)
    {
        watch_ = ::inotify_init1(IN_CLOEXEC);
        folder_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ready_ = watch_ >= 0 && folder_ >= 0 &&
                 ::inotify_add_watch(watch_, QFile::encodeName(watched).constData(), mask) >= 0 &&
                 ::pipe2(report_, O_CLOEXEC) == 0;
    }
    ~WatchingNeighbour()
    {
        OtherAccount::Stop(child_);
        for (const int fd : {watch_, folder_, report_[0], report_[1]})
            if (fd >= 0)
                ::close(fd);
    }

    // The step run as the account in the child (system calls only), once all is set up.
    void Start(const OtherAccount& account, const std::function<void()>& step)
    {
        if (!ready_)
            return;
        child_ = account.Start(step);
        ::close(report_[1]);
        report_[1] = -1;
    }

    int watch_ = -1;
    int folder_ = -1;
    int report_[2] = {-1, -1};

private:
    bool ready_ = false;
    pid_t child_ = -1;
};
