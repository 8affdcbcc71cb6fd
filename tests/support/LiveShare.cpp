/*
 * Starts a real network share on loopback and mounts it through a FUSE client for tests. Start
 * checks for root and /dev/fuse and makes a temporary root holding the served folder, the mount
 * point and config. It then takes the path set by Kind: smbd with smbnetfs, sshd with sshfs, or an
 * rclone WebDAV server with an rclone mount or davfs2. StartServer runs the server on a free port,
 * with up to kPortTries tries, and StartClient or StartDavfs then waits in WaitForMount. A failing
 * step stores its reason in missing_ through Fail and returns false; the destructor resumes a
 * stopped server, unmounts and ends the server.
 */
#include "LiveShare.h"

#include "NoticeableDelays.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <dirent.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kSmbShare = "share";
// A server that does not listen at the port it was given (taken meanwhile) is tried on another.
constexpr int kPortTries = 3;
// Other accounts may reach the served folder by name, as allow_other clients and davfs2's own
// daemon account need, without being able to list the root.
constexpr mode_t kPassable = 0711; // other accounts may pass through, not list
constexpr mode_t kOpenFolder = 0777;
// Where the tools that only root runs live, besides PATH.
const QStringList kSystemFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};

// What installs a program that is missing.
QString packageOf(const QString& program)
{
    // The package named in Have's message; a program not listed here is shown as its own package.
    if (program == QLatin1String("smbd"))
        return QStringLiteral("samba");
    if (program == QLatin1String("sshd"))
        return QStringLiteral("openssh-server");
    if (program == QLatin1String("ssh-keygen"))
        return QStringLiteral("openssh-client");
    if (program == QLatin1String("mount.davfs"))
        return QStringLiteral("davfs2");
    return program;
}

// A loopback port nothing listens at now.
int freePort()
{
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The probe
    // is closed at once, so another process may take the port before the server binds it;
    // StartServer's retries cover that. Returns 0 when any step fails.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (probe >= 0)
        ::close(probe);
    return port;
}

bool listensAt(int port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A blocking connect that succeeds means something accepts on the port; a refused connect
    // reads as not listening.
    const bool connected = probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        ::close(probe);
    return connected;
}

bool writeText(const QString& path, const QString& text, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner)
{
    QFile file(path);
    // True only when the whole UTF-8 text was written and the permissions were set; by default
    // only the owner may read and write.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) == text.toUtf8().size() &&
           file.setPermissions(permissions);
}

dev_t deviceOf(const QString& path)
{
    struct stat status {};
    // Returns 0 when stat fails, so two paths that cannot be read compare equal and Mounted reads
    // false.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_dev : dev_t(0);
}

bool isFolder(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Runs a program to its end; true when it ended with 0.
bool runToEnd(const QString& program, const QStringList& arguments, const QString& log)
{
    SpawnedProcess run;
    // False when the program cannot be started or ends with any other code.
    return run.Start(program, arguments, log) && run.ExitCode() == 0;
}

} // namespace

LiveShare::LiveShare(Kind kind) : LiveShare(kind, Options()) {}

LiveShare::LiveShare(Kind kind, Options options) : kind_(kind), options_(std::move(options)) {}

LiveShare::~LiveShare()
{
    // A server frozen by StopServer is continued first: a stopped process does not act on a
    // termination signal until it is resumed.
    ContinueServer();
    Unmount();
    server_.End();
}

QString LiveShare::Name(Kind kind)
{
    switch (kind) {
    case Kind::Smb:
        return QStringLiteral("SMB (smbd, smbnetfs)");
    case Kind::Sftp:
        return QStringLiteral("SFTP (sshd, sshfs)");
    case Kind::RcloneWebDav:
        return QStringLiteral("WebDAV (rclone serve, rclone mount, cache off)");
    case Kind::RcloneFullCache:
        return QStringLiteral("WebDAV (rclone serve, rclone mount, full cache)");
    case Kind::Davfs:
        return QStringLiteral("WebDAV (rclone serve, davfs2)");
    }
    return {};
}

std::string LiveShare::TestLabel(Kind kind)
{
    switch (kind) {
    case Kind::Smb:
        return "Smb";
    case Kind::Sftp:
        return "Sftp";
    case Kind::RcloneWebDav:
        return "RcloneCacheOff";
    case Kind::RcloneFullCache:
        return "RcloneFullCache";
    case Kind::Davfs:
        return "Davfs";
    }
    return "Unknown";
}

bool LiveShare::Fail(const QString& why)
{
    // Stores the reason, prefixed with the kind's name, and returns false, so callers can write
    // return Fail(...).
    missing_ = Name(kind_) + QStringLiteral(": ") + why;
    return false;
}

QString LiveShare::PathOf(const QString& name) const
{
    return QDir(root_->path()).filePath(name);
}

bool LiveShare::Have(const QString& program)
{
    // Looks in PATH first, then in kSystemFolders.
    if (!QStandardPaths::findExecutable(program).isEmpty() || !QStandardPaths::findExecutable(program, kSystemFolders).isEmpty())
        return true;
    return Fail(QStringLiteral("%1 is not installed (package %2; scripts/setup.sh installs it)").arg(program, packageOf(program)));
}

bool LiveShare::Start()
{
    // Mounting needs root here, so a run as another account is reported rather than attempted.
    if (::geteuid() != 0)
        return Fail(QStringLiteral("the tests do not run as root, which mounting a share needs"));
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return Fail(QStringLiteral("/dev/fuse cannot be opened: FUSE is not available here"));
    // The root and everything below it are removed when root_ is destroyed.
    root_ = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/pelandrix-share-XXXXXX"));
    if (!root_->isValid())
        return Fail(QStringLiteral("no temporary folder"));
    serverFolder_ = PathOf(QStringLiteral("served"));
    mountPoint_ = PathOf(QStringLiteral("mount"));
    if (!QDir().mkpath(serverFolder_) || !QDir().mkpath(mountPoint_) || !QDir().mkpath(PathOf(QStringLiteral("config"))))
        return Fail(QStringLiteral("the temporary folders cannot be made"));
    // With allowOther, other accounts may pass through the root and write in the served folder.
    if (options_.allowOther &&
        (::chmod(QFile::encodeName(root_->path()).constData(), kPassable) != 0 ||
         ::chmod(QFile::encodeName(serverFolder_).constData(), kOpenFolder) != 0))
        return Fail(QStringLiteral("the temporary folder cannot be opened to other accounts"));
    // The three WebDAV kinds run the same rclone server and differ only in the client; && stops at
    // the first failure, whose reason stays in missing_.
    switch (kind_) {
    case Kind::Smb:
        return StartSmb();
    case Kind::Sftp:
        return StartSftp();
    case Kind::RcloneWebDav:
        return StartWebDavServer() && StartRcloneMount("off");
    case Kind::RcloneFullCache:
        return StartWebDavServer() && StartRcloneMount("full");
    case Kind::Davfs:
        return StartWebDavServer() && StartDavfs();
    }
    return false;
}

bool LiveShare::StartServer(const QString& program, const std::function<QStringList(int port)>& arguments)
{
    // The same two lookups as Have, preferring the one on PATH.
    const QString found = QStandardPaths::findExecutable(program).isEmpty()
                              ? QStandardPaths::findExecutable(program, kSystemFolders)
                              : QStandardPaths::findExecutable(program);
    // Each try takes a new free port and rebuilds the arguments, so the configuration the server
    // reads names the port being tried.
    for (int tries = 0; tries < kPortTries; ++tries) {
        port_ = freePort();
        if (!server_.Start(found, arguments(port_), PathOf(QStringLiteral("config/server.log"))))
            return Fail(QStringLiteral("%1 cannot be started").arg(program));
        // Waits until the port answers or the server has ended. Success also needs the server to
        // be running still, so a server that exited while another process took the port does not
        // count.
        if (NoticeableDelays::WaitUntil([&] { return listensAt(port_) || !server_.Running(); }) && server_.Running())
            return true;
        // Ends this server before the next port is tried.
        server_.End();
    }
    return Fail(QStringLiteral("%1 does not listen on loopback: %2").arg(program, Log()));
}

bool LiveShare::StartClient(const QString& program, const QStringList& arguments, const QList<QByteArray>& environment)
{
    if (!client_.Start(program, arguments, PathOf(QStringLiteral("config/client.log")), environment))
        return Fail(QStringLiteral("%1 cannot be started").arg(program));
    // If WaitForMount already called Fail, missing_ keeps that more specific reason; otherwise the
    // general reason with the logs is stored. Either way the result is false.
    return WaitForMount() || (missing_.isEmpty() && Fail(QStringLiteral("%1 did not mount the share: %2").arg(program, Log())));
}

bool LiveShare::WaitForMount()
{
    if (!NoticeableDelays::WaitUntil([&] {
            // Also stops waiting when the client process has ended, except after mount.davfs: it
            // has already returned and client_ was never started.
            return (Mounted() && isFolder(folder_)) || (!mountedByCommand_ && !client_.Running());
        }) ||
        !Mounted() || !isFolder(folder_))
        return false;
    // Lists the mounted folder once to check that the share answers. An opendir failure keeps its
    // errno, or EIO when errno is 0.
    DIR* listed = ::opendir(QFile::encodeName(folder_).constData());
    // Cleared so that readdir's normal end (null with errno unchanged) can be told apart from a
    // failing read.
    errno = 0;
    while (listed && ::readdir(listed)) {}
    const int error = listed ? errno : errno ? errno : EIO;
    if (listed)
        ::closedir(listed);
    return error == 0 || Fail(QStringLiteral("the mount cannot list the shared folder: %1").arg(QString::fromLocal8Bit(std::strerror(error))));
}

bool LiveShare::Mounted() const
{
    // A mount gives the mount point a device number different from that of the temporary root it
    // lies in; before mounting, both share the root's device.
    return root_ && deviceOf(mountPoint_) != deviceOf(root_->path());
}

bool LiveShare::StartSmb()
{
    if (!Have(QStringLiteral("smbd")) || !Have(QStringLiteral("smbnetfs")))
        return false;
    const QString state = PathOf(QStringLiteral("config/samba"));
    // Samba keeps its locks, state, caches and pid in these folders, all inside the temporary
    // root.
    for (const char* sub : {"lock", "state", "cache", "pid", "private", "ncalrpc"})
        QDir().mkpath(state + u'/' + QLatin1String(sub));
    ::chmod(QFile::encodeName(serverFolder_).constData(), kOpenFolder);
    // The server's own configuration: loopback only, no NetBIOS (nothing broadcast), guests as root.
    const QString serverConfig = PathOf(QStringLiteral("config/smb.conf"));
    // The configuration is built per port because StartServer may try several: %2 is the state
    // folder, %3 the share name and %4 the served folder.
    auto configWithPort = [&](int port) {
        return QStringLiteral("[global]\n"
                              "smb ports = %1\n"
                              "bind interfaces only = yes\ninterfaces = 127.0.0.1\n"
                              "disable netbios = yes\nserver role = standalone server\n"
                              "lock directory = %2/lock\nstate directory = %2/state\ncache directory = %2/cache\n"
                              "pid directory = %2/pid\nprivate dir = %2/private\nncalrpc dir = %2/ncalrpc\n"
                              "log file = %2/log.%m\n"
                              "map to guest = Bad User\nguest account = root\n"
                              "load printers = no\nprinting = bsd\nprintcap name = /dev/null\ndisable spoolss = yes\n"
                              "server min protocol = SMB2\n"
                              "[%3]\npath = %4\nread only = no\nguest ok = yes\nforce user = root\n")
            .arg(port)
            .arg(state, QLatin1String(kSmbShare), serverFolder_);
    };
    if (!StartServer(QStringLiteral("smbd"), [&](int port) {
            // Rewritten before each try so the file names the port being tried.
            writeText(serverConfig, configWithPort(port));
            return QStringList{QStringLiteral("--foreground"), QStringLiteral("--no-process-group"),
                               QStringLiteral("--configfile=") + serverConfig, QStringLiteral("--debuglevel=1")};
        }))
        return false;
    // The client's configuration is read from $HOME/.smb: a home of its own. It asks no browser
    // (nothing broadcast) and reaches the server by address and port.
    const QString home = PathOf(QStringLiteral("config/smbnetfs-home"));
    QDir().mkpath(home + QStringLiteral("/.smb"));
    writeText(home + QStringLiteral("/.smb/smb.conf"),
              QStringLiteral("[global]\ndisable netbios = yes\nname resolve order = host\nclient min protocol = SMB2\n"));
    writeText(home + QStringLiteral("/.smb/smbnetfs.conf"),
              QStringLiteral("smb_query_browsers false\nauth \"guest\" \"\"\n"));
    folder_ = QStringLiteral("%1/%2:%3/%4").arg(mountPoint_, QLatin1String(kLoopback)).arg(port_).arg(QLatin1String(kSmbShare));
    QString options = QStringLiteral("smb_query_browsers=false");
    // The test's own client options come first, then allow_other, all in one comma list for -o.
    for (const QString& option : options_.clientOptions)
        options += u',' + option;
    if (options_.allowOther)
        options += QStringLiteral(",allow_other");
    // -f keeps smbnetfs in the foreground so client_ tracks it, and HOME points at the home above
    // so its configuration is read from there.
    return StartClient(QStringLiteral("smbnetfs"), {mountPoint_, QStringLiteral("-f"), QStringLiteral("-o"), options},
                       {"HOME=" + QFile::encodeName(home)});
}

bool LiveShare::StartSftp()
{
    if (!Have(QStringLiteral("sshd")) || !Have(QStringLiteral("ssh-keygen")) || !Have(QStringLiteral("sshfs")))
        return false;
    const QString keys = PathOf(QStringLiteral("config/ssh"));
    QDir().mkpath(keys);
    const QString log = PathOf(QStringLiteral("config/keygen.log"));
    // Both keys get an empty passphrase (-N with an empty argument), so nothing asks for one.
    for (const char* key : {"host_key", "client_key"}) {
        if (!runToEnd(QStringLiteral("ssh-keygen"),
                      {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                       QString(), QStringLiteral("-f"), keys + u'/' + QLatin1String(key)},
                      log))
            return Fail(QStringLiteral("ssh-keygen made no key: %1").arg(Log()));
    }
    // The client's public key becomes the only authorized key, so sshfs can log in as root in
    // BatchMode without a password.
    QFile::copy(keys + QStringLiteral("/client_key.pub"), keys + QStringLiteral("/authorized_keys"));
    // The server's privilege separation folder, which its package makes at boot.
    QDir().mkpath(QStringLiteral("/run/sshd"));
    const QString config = keys + QStringLiteral("/sshd_config");
    auto configWithPort = [&](int port) {
        // PidFile none and StrictModes no let sshd run from the temporary folders; the sftp
        // subsystem runs inside sshd.
        return QStringLiteral("ListenAddress 127.0.0.1\nPort %1\nHostKey %2/host_key\nPidFile none\n"
                              "AuthorizedKeysFile %2/authorized_keys\nPermitRootLogin prohibit-password\n"
                              "PasswordAuthentication no\nKbdInteractiveAuthentication no\nUsePAM no\n"
                              "StrictModes no\nSubsystem sftp internal-sftp\n")
            .arg(port)
            .arg(keys);
    };
    if (!StartServer(QStringLiteral("sshd"), [&](int port) {
            writeText(config, configWithPort(port));
            return QStringList{QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config};
        }))
        return false;
    // sshfs mounts the served folder itself at the mount point, so folder_ is the mount point.
    folder_ = mountPoint_;
    // The host key is new on every run, so host key checking is off and no known-hosts file is
    // kept.
    QStringList options = {QStringLiteral("IdentityFile=") + keys + QStringLiteral("/client_key"),
                           QStringLiteral("StrictHostKeyChecking=no"), QStringLiteral("UserKnownHostsFile=/dev/null"),
                           QStringLiteral("BatchMode=yes")};
    options += options_.clientOptions;
    if (options_.allowOther)
        options += QStringLiteral("allow_other");
    return StartClient(QStringLiteral("sshfs"),
                       {QStringLiteral("-f"), QStringLiteral("-F"), QStringLiteral("/dev/null"), QStringLiteral("-p"),
                        QString::number(port_), QStringLiteral("-o"), options.join(u','),
                        QStringLiteral("root@127.0.0.1:") + serverFolder_, mountPoint_});
}

bool LiveShare::StartWebDavServer()
{
    if (!Have(QStringLiteral("rclone")))
        return false;
    // --config /dev/null keeps any user rclone configuration out of the server.
    return StartServer(QStringLiteral("rclone"), [&](int port) {
        return QStringList{QStringLiteral("serve"), QStringLiteral("webdav"), serverFolder_, QStringLiteral("--addr"),
                           QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--config"), QStringLiteral("/dev/null"),
                           // It lists its folder afresh at each request: a change made beside it shows.
                           QStringLiteral("--dir-cache-time"), QStringLiteral("0s")};
    });
}

bool LiveShare::StartRcloneMount(const char* cacheMode)
{
    folder_ = mountPoint_;
    // The remote is given inline as a connection string, so no configuration file is needed;
    // cacheMode is "off" or "full", as chosen in Start.
    QStringList arguments = {QStringLiteral("mount"),
                             QStringLiteral(":webdav,url='http://127.0.0.1:%1':").arg(port_),
                             mountPoint_,
                             QStringLiteral("--config"),
                             QStringLiteral("/dev/null"),
                             QStringLiteral("--vfs-cache-mode"),
                             QLatin1String(cacheMode),
                             QStringLiteral("--cache-dir"),
                             PathOf(QStringLiteral("config/rclone-cache")),
                             // Folders are listed afresh at each look: what the server holds now.
                             QStringLiteral("--dir-cache-time"),
                             QStringLiteral("0s")};
    if (options_.allowOther)
        arguments += QStringLiteral("--allow-other");
    arguments += options_.clientOptions;
    return StartClient(QStringLiteral("rclone"), arguments);
}

bool LiveShare::StartDavfs()
{
    if (!Have(QStringLiteral("mount.davfs")))
        return false;
    folder_ = mountPoint_;
    // Its daemon runs as an account of its own, which must reach its cache.
    const QString cache = PathOf(QStringLiteral("config/davfs-cache"));
    QDir().mkpath(cache);
    // Gives the daemon's account passage through the root and config folders and full access to
    // its cache.
    for (const QString& folder : {root_->path(), PathOf(QStringLiteral("config"))})
        ::chmod(QFile::encodeName(folder).constData(), kPassable);
    ::chmod(QFile::encodeName(cache).constData(), kOpenFolder);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port_);
    const QString secrets = PathOf(QStringLiteral("config/davfs-secrets"));
    const QString config = PathOf(QStringLiteral("config/davfs2.conf"));
    // Guest credentials for the URL, so nothing is asked (ask_auth 0); use_locks 0 makes davfs2
    // take no WebDAV locks.
    writeText(secrets, QStringLiteral("%1 guest guest\n").arg(url));
    writeText(config, QStringLiteral("secrets %1\ncache_dir %2\nask_auth 0\nuse_locks 0\n").arg(secrets, cache));
    QString options = QStringLiteral("conf=") + config;
    // With allowOther, every file and folder on the mount is shown as root's and open to all
    // accounts.
    if (options_.allowOther)
        options += QStringLiteral(",uid=0,gid=0,dir_mode=0777,file_mode=0666");
    // Set before the mount so WaitForMount does not stop on client_ not running: mount.davfs
    // returns once it has mounted.
    mountedByCommand_ = true;
    if (!runToEnd(QStringLiteral("mount.davfs"), {url, mountPoint_, QStringLiteral("-o"), options},
                  PathOf(QStringLiteral("config/client.log"))))
        return Fail(QStringLiteral("mount.davfs did not mount the share: %1").arg(Log()));
    return WaitForMount() || (missing_.isEmpty() && Fail(QStringLiteral("mount.davfs did not mount the share: %1").arg(Log())));
}

void LiveShare::StopServer()
{
    // SIGSTOP freezes every server process, so the share stops answering without closing its
    // connections; ContinueServer resumes them.
    server_.SignalAll(SIGSTOP);
}

void LiveShare::ContinueServer()
{
    server_.SignalAll(SIGCONT);
}

void LiveShare::KillServer()
{
    server_.Kill();
}

void LiveShare::Unmount()
{
    // MNT_DETACH unmounts lazily, so a busy or hung mount does not block the unmount; the client
    // process is ended after it.
    if (Mounted())
        ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    client_.End();
}

QString LiveShare::Log() const
{
    QString text;
    // Takes the last 2000 bytes of each log, in this order; a log that cannot be opened is
    // skipped.
    for (const char* name : {"config/server.log", "config/client.log", "config/keygen.log"}) {
        QFile log(PathOf(QLatin1String(name)));
        if (log.open(QIODevice::ReadOnly))
            text += QString::fromLocal8Bit(log.readAll().right(2000));
    }
    return text.trimmed();
}
