// One download through the library in a process of its own, its result code printed on stdout:
// lets a test run a download as another account. A forked child of the threaded test process may
// not call the library (a lock another thread held at the fork is never released there), so the
// test starts this program instead, and the program takes the account's ids before anything else.
//
// vorna-download [--user UID --group GID] [--file-size-limit BYTES]
//                <address> <port> <timeout ms> <file type> <local path>
// Exit code 3, with nothing printed, when the ids cannot be taken or the account cannot reach the
// local file's folder.

#include <VORNA.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kUsage = 2;
constexpr int kNoAccount = 3;

unsigned long number(const char* text)
{
    return std::strtoul(text, nullptr, 10);
}

bool becomeAccount(uid_t user, gid_t group)
{
    return ::setgroups(0, nullptr) == 0 && ::setgid(group) == 0 && ::setuid(user) == 0 && ::geteuid() == user;
}

// A write past the limit fails with EFBIG instead of ending the process.
void limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

bool folderReachable(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    return ::access(folder.c_str(), X_OK) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    int at = 1;
    long user = -1, group = -1;
    for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
        if (std::strcmp(argv[at], "--user") == 0)
            user = static_cast<long>(number(argv[at + 1]));
        else if (std::strcmp(argv[at], "--group") == 0)
            group = static_cast<long>(number(argv[at + 1]));
        else if (std::strcmp(argv[at], "--file-size-limit") == 0)
            limitFileSize(static_cast<rlim_t>(number(argv[at + 1])));
        else
            at = argc;
    }
    if (argc - at != 5 || (user < 0) != (group < 0)) {
        std::fprintf(stderr, "usage: %s [--user UID --group GID] [--file-size-limit BYTES] "
                             "<address> <port> <timeout ms> <file type> <local path>\n", argv[0]);
        return kUsage;
    }
    if (user >= 0 && !becomeAccount(static_cast<uid_t>(user), static_cast<gid_t>(group)))
        return kNoAccount;
    const char* localPath = argv[at + 4];
    if (!folderReachable(localPath))
        return kNoAccount;
    std::int32_t result = VORNA_Init();
    if (result != VORNA_RESULT_OK) {
        std::printf("%d\n", static_cast<int>(result));
        return 0;
    }
    std::int32_t handle = 0;
    result = VORNA_Connect(argv[at], static_cast<std::int32_t>(number(argv[at + 1])),
                                        static_cast<std::uint32_t>(number(argv[at + 2])), &handle);
    if (result == VORNA_RESULT_OK) {
        result = VORNA_DownloadFile_Ex(handle, localPath, "", static_cast<std::uint8_t>(number(argv[at + 3])), nullptr);
        VORNA_Disconnect(handle);
    }
    VORNA_Exit();
    std::printf("%d\n", static_cast<int>(result));
    return 0;
}
