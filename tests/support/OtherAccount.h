#pragma once
// Another account for a test: "nobody", reached from root only. Files it makes are made by a forked
// child that takes its ids first, so that the system records them as that account's.

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>
#include <iterator>
#include <optional>
#include <vector>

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
        const QByteArray to = QFile::encodeName(target);
        return RunAt(link,
                     [&](int folder, const char* name) { return ::symlinkat(to.constData(), folder, name) == 0; });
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

    // A folder of the account's own that only it may write (0755), made by it in a folder it may
    // write (a shared one), as it makes one for its own project.
    bool MakeOwnFolder(const QString& path) const
    {
        return RunAt(path, [](int folder, const char* name) {
            return ::mkdirat(folder, name, 0755) == 0 && ::fchmodat(folder, name, 0755, 0) == 0;
        });
    }

    // A file of the account's with the bytes and the mode (whatever the umask), made by it in a
    // folder it may write.
    bool MakeFile(const QString& path, const QByteArray& bytes, mode_t mode) const
    {
        return RunAt(path, [&](int folder, const char* name) {
            const int file = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (file < 0)
                return false;
            const bool written = ::fchmod(file, mode) == 0 &&
                                 ::write(file, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
            return ::close(file) == 0 && written;
        });
    }

    // Where a link stands, who made it, and whether a read or a save follows it. The link's folder
    // is shared (others may write, sticky) unless it is closed: only its owner may write it.
    struct LinkCase {
        const char* label;
        bool folderIsOthers; // the folder is the account's (a team folder, or its own closed folder)
        bool linkIsOthers;   // the account made the link, not this process
        bool asFolder;       // the link stands for a folder of the path, not the file's name
        bool followed;
        bool folderClosed;
    };
    static constexpr LinkCase kLinkCases[] = {
        {"other user's link as the name", false, true, false, false, false},
        {"the folder owner's link as the name", true, true, false, false, false},
        {"other user's link as a folder", false, true, true, false, false},
        {"own link as the name", true, false, false, true, false},
        {"own link as a folder", false, false, true, true, false},
    };
    // The same in a folder that only its owner may write.
    static constexpr LinkCase kClosedFolderLinkCases[] = {
        {"the folder owner's link as the name, in its own closed folder", true, true, false, false, true},
        {"the folder owner's link as a folder, in its own closed folder", true, true, true, false, true},
        {"other user's link in this user's closed folder", false, true, false, true, true},
    };

    static std::vector<LinkCase> AllLinkCases()
    {
        std::vector<LinkCase> cases(std::begin(kLinkCases), std::end(kLinkCases));
        cases.insert(cases.end(), std::begin(kClosedFolderLinkCases), std::end(kClosedFolderLinkCases));
        return cases;
    }

    // Makes the case's folder at shared and its link at link, to target.
    bool PlantLink(const LinkCase& c, const QString& shared, const QString& target, const QString& link) const
    {
        if (!c.folderClosed) {
            return MakeStickyFolder(shared, c.folderIsOthers) &&
                   (c.linkIsOthers ? MakeLink(target, link) : QFile::link(target, link));
        }
        // The account's folder is given to it, as the shared one is: the test's folder above is closed.
        const QByteArray at = QFile::encodeName(shared);
        if (c.folderIsOthers)
            return ::mkdir(at.constData(), 0755) == 0 && ::chown(at.constData(), user_, group_) == 0 &&
                   MakeLink(target, link);
        // This user's folder, closed once the account's link is in it.
        return MakeStickyFolder(shared, false) && MakeLink(target, link) && ::chmod(at.constData(), 0755) == 0;
    }

private:
    OtherAccount(uid_t user, gid_t group) : user_(user), group_(group) {}

    // Runs the step as the account, as Run does, on the folder of path (opened here first, so the
    // account needs no way through the folders above it) and path's name in it; false when the
    // folder does not open.
    bool RunAt(const QString& path, const std::function<bool(int folder, const char* name)>& step) const
    {
        const QFileInfo at(path);
        const int folder = ::open(QFile::encodeName(at.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return false;
        const QByteArray name = QFile::encodeName(at.fileName());
        const bool made = Run([&] { return step(folder, name.constData()); });
        ::close(folder);
        return made;
    }

    uid_t user_;
    gid_t group_;
};
