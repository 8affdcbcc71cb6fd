#pragma once
// Another account for a test: "nobody", reached from root only. Files it makes are made by a forked
// child that takes its ids first, so that the system records them as that account's.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

class OtherAccount {
public:
    // Empty unless this process runs as root and the account exists.
    static std::optional<OtherAccount> Nobody()
    {
        const passwd* nobody = ::getpwnam("nobody");
        if (::geteuid() != 0 || !nobody)
            return std::nullopt;
        return OtherAccount(nobody->pw_uid, nobody->pw_gid);
    }

    uid_t User() const { return user_; }
    gid_t Group() const { return group_; }

    // Runs the step as the account in a child process; true when the child took the ids and the
    // step returned true. The step must make system calls only (the child of a threaded process).
    bool Run(const std::function<bool()>& step) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(group_) == 0 && ::setuid(user_) == 0 && step();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Starts the step as the account in a child process that runs until the step returns or the
    // child is killed; the child's id, or -1. The step must make system calls only, as for Run.
    pid_t Start(const std::function<void()>& step) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgroups(0, nullptr) == 0 && ::setgid(group_) == 0 && ::setuid(user_) == 0)
                step();
            ::_exit(0);
        }
        return child;
    }

    // Runs the step again and again as the account, until Stop; the child's id, or -1.
    pid_t Repeat(const std::function<void()>& step) const
    {
        return Start([&step] {
            for (;;)
                step();
        });
    }

    static void Stop(pid_t child)
    {
        if (child <= 0)
            return;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }

    // A symbolic link at link to target, made by the account. The link's folder is opened first, so
    // the account needs no way through the folders above it (a test's private folder).
    bool MakeLink(const QString& target, const QString& link) const
    {
        const QFileInfo at(link);
        const int folder = ::open(QFile::encodeName(at.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return false;
        const QByteArray to = QFile::encodeName(target);
        const QByteArray name = QFile::encodeName(at.fileName());
        const bool made = Run([&] { return ::symlinkat(to.constData(), folder, name.constData()) == 0; });
        ::close(folder);
        return made;
    }

    // A folder every account may write and only an entry's owner (or the folder's) may remove: the
    // shared temporary folder's kind. Its owner is the account when ownedByIt, else this process.
    bool MakeStickyFolder(const QString& path, bool ownedByIt) const
    {
        const QByteArray at = QFile::encodeName(path);
        if (::mkdir(at.constData(), 0700) != 0 || ::chmod(at.constData(), 01777) != 0)
            return false;
        return !ownedByIt || ::chown(at.constData(), user_, group_) == 0;
    }

    // Where a link stands in a shared folder, who made it, and whether a read or a save follows it.
    struct LinkCase {
        const char* label;
        bool folderIsOthers; // the shared folder is the account's (a team folder)
        bool linkIsOthers;   // the account made the link, not this process
        bool asFolder;       // the link stands for a folder of the path, not the file's name
        bool followed;
    };
    static constexpr LinkCase kLinkCases[] = {
        {"other user's link as the name", false, true, false, false},
        {"the folder owner's link as the name", true, true, false, false},
        {"other user's link as a folder", false, true, true, false},
        {"own link as the name", true, false, false, true},
        {"own link as a folder", false, false, true, true},
    };

    // Makes the case's shared folder at shared and its link at link, to target.
    bool PlantLink(const LinkCase& c, const QString& shared, const QString& target, const QString& link) const
    {
        return MakeStickyFolder(shared, c.folderIsOthers) &&
               (c.linkIsOthers ? MakeLink(target, link) : QFile::link(target, link));
    }

private:
    OtherAccount(uid_t user, gid_t group) : user_(user), group_(group) {}

    uid_t user_;
    gid_t group_;
};
