#pragma once
// What a file system keeps of its own. FAT and exFAT (kernel drivers and their FUSE drivers) and
// rclone's mount of a share hold no owners and no modes: every entry shows the owner and mode the
// mount gave them all, so an owner there says nothing about who made the entry. Told by the file system's type, never by what an
// entry's owner and mode look like: a root-owned folder open to all is also how other attacks look.

#include <QByteArray>
#include <QList>

#include <sys/types.h>

class FileSystemKind {
public:
    // Whether the file system of the open file or folder (any descriptor, O_PATH too) holds owners
    // of its own. True when it cannot be told: the owner rules then stay.
    static bool HoldsOwners(int descriptor);

    // The same decided on the statfs type, the mount table's type ("fuseblk.exfat") and, for a FUSE
    // driver on a block device that gives no subtype ("fuseblk", which only root may mount), the
    // type found on the device itself ("exfat", "vfat"). Any other FUSE mount holds owners.
    static bool HoldsOwners(long statfsType, const QByteArray& mountType, const QByteArray& deviceType);

    // The mount table's line for the device: its type with subtype and its source.
    struct Mount {
        QByteArray type;
        QByteArray source;
    };
    // From the text of /proc/self/mountinfo; empty when no line names the device.
    static Mount FindMount(dev_t device, const QByteArray& mountInfo);
    // The type a device's first sector shows: "exfat", "vfat", or empty.
    static QByteArray BootSectorType(const QByteArray& sector);
    // The type the device manager recorded for a block device (its "ID_FS_TYPE"), or empty.
    static QByteArray RecordedType(const QByteArray& record);
    // The type a FUSE driver of root's serves, from its command line (its words), when that names
    // the device: "exfat" for exfat-fuse, "vfat" for fusefat; empty otherwise. Only root mounts a
    // block device through FUSE, so an account that may not read the device learns it there.
    static QByteArray DriverType(const QList<QByteArray>& words, const QByteArray& device);

    // The longest name in bytes the folder's file system takes.
    static long NameLimit(int folder);

    // The mount table's type of the file system of the open file or folder ("ext4", "fuse.sshfs");
    // empty when it cannot be told.
    static QByteArray MountType(int descriptor);
    // Whether a file's list of extended attributes may be asked for: the SMB client smbnetfs answers
    // it only after seconds, with EIO, and then fails every call for about a second.
    static bool ListsAttributes(const QByteArray& mountType);
    // Whether the file system shows a shared file's own mode but never its access list (the SFTP
    // client sshfs): the group bits it shows may be a list's mask, wider than the owning group's.
    static bool HidesAccessLists(const QByteArray& mountType);

    // Whether the file system is a FUSE client of something that is not a device here (a share):
    // what such a client shows of a file (mode, access list, attributes) may not be what the server
    // holds, so only the file itself keeps it. A FUSE driver of a local device ("fuseblk") is not.
    static bool RelaysAShare(int descriptor);
    static bool RelaysAShare(long statfsType, const QByteArray& mountType);
};
