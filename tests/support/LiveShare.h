#pragma once
// A live network share on loopback for the save tests, in a private temporary folder: the server
// on a port it picks itself, with its own configuration (no system one), and the share mounted
// through its FUSE client. SMB: smbd mounted with smbnetfs; SFTP: sshd with its own host key,
// mounted with sshfs as root; WebDAV: `rclone serve webdav` mounted with `rclone mount` (cache mode
// off or full) or with davfs2. The server can be stopped (SIGSTOP), let go on, or killed, and the
// mount taken away, while the test runs; everything is unmounted (lazily) and ended with the object.

#include "SpawnedProcess.h"

#include <QString>
#include <gtest/gtest.h>
#include <QStringList>

#include <functional>
#include <string>
#include <memory>

class QTemporaryDir;

class LiveShare {
public:
    enum class Kind {
        Smb,            // smbd + smbnetfs
        Sftp,           // sshd + sshfs
        RcloneWebDav,   // rclone serve webdav + rclone mount --vfs-cache-mode off
        RcloneFullCache, // the same with --vfs-cache-mode full
        Davfs,          // rclone serve webdav + mount.davfs
    };
    struct Options {
        // Other accounts may use the mount (FUSE allow_other), and reach it through the folders above.
        bool allowOther = false;
        // More options for the client (sshfs's "workaround=rename").
        QStringList clientOptions;
    };

    explicit LiveShare(Kind kind);
    LiveShare(Kind kind, Options options);
    ~LiveShare();
    LiveShare(const LiveShare&) = delete;
    LiveShare& operator=(const LiveShare&) = delete;

    static QString Name(Kind kind);
    // The kind as a test's name takes it ("Smb"), for a table of tests over the kinds.
    static std::string TestName(const testing::TestParamInfo<Kind>& info) { return TestLabel(info.param); }
    static std::string TestLabel(Kind kind);
    // True once the share answers through its mount; else Missing() says what is missing or failed,
    // for the test's skip.
    bool Start();
    const QString& Missing() const { return missing_; }

    // The shared folder as the mount shows it, and the same folder on the server's side.
    QString Folder() const { return folder_; }
    QString ServerFolder() const { return serverFolder_; }
    QString MountPoint() const { return mountPoint_; }
    Kind Which() const { return kind_; }

    // The server stops answering (SIGSTOP to it and every process it forked), answers again, or is
    // killed.
    void StopServer();
    void ContinueServer();
    void KillServer();
    // Takes the mount away at once (a lazy unmount) and ends its client.
    void Unmount();
    // Whether the mount point still holds the mount.
    bool Mounted() const;
    // What the server and the client wrote, for a failed test's message.
    QString Log() const;

private:
    bool StartSmb();
    bool StartSftp();
    bool StartWebDavServer();
    bool StartRcloneMount(const char* cacheMode);
    bool StartDavfs();
    // Starts the server until it listens at the port (a port taken meanwhile: another one).
    bool StartServer(const QString& program, const std::function<QStringList(int port)>& arguments);
    bool StartClient(const QString& program, const QStringList& arguments, const QList<QByteArray>& environment = {});
    bool WaitForMount();
    bool Fail(const QString& why);
    QString PathOf(const QString& name) const;
    bool Have(const QString& program);

    Kind kind_;
    Options options_;
    std::unique_ptr<QTemporaryDir> root_;
    QString missing_;
    QString folder_;
    QString serverFolder_;
    QString mountPoint_;
    int port_ = 0;
    SpawnedProcess server_;
    SpawnedProcess client_;
    bool mountedByCommand_ = false; // davfs2: mounted by mount(8), its daemon detached
};
