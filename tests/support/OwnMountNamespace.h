#pragma once
// A forked child in a mount namespace of its own (root only): the disks a test mounts or unmounts
// there are gone with the child, whatever the test does. What the child returns comes back as text
// on a pipe; kNoMountNamespace when the namespace cannot be made here.

#include "ChildReport.h"

#include <QFile>
#include <QString>

#include <functional>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

inline const QString kNoMountNamespace = QStringLiteral("no mount namespace here (a mount needs root)");

inline QString RunInOwnMountNamespace(const std::function<QString()>& run)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const bool own = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray text = (own ? run() : kNoMountNamespace).toUtf8();
        static_cast<void>(::write(report[1], text.constData(), static_cast<size_t>(text.size())));
        ::_exit(0);
    }
    ::close(report[1]);
    const QByteArray text = ReadChildReport(report[0]);
    ::close(report[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return QString::fromUtf8(text);
}

// A small tmpfs at the folder, as a share or a stick mounted there.
inline bool MountTmpfs(const QString& folder)
{
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=8m") == 0;
}

// The disk at the folder gone, as a share whose client ended; files still open keep it for their
// readers (MNT_DETACH), as a share's cache keeps answering for a while.
inline bool UnmountGone(const QString& folder)
{
    return ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH) == 0;
}
