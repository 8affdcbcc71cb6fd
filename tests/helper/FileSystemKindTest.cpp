// Which file systems hold owners: told by the statfs type and the mount table, so that the owner
// rules step aside on a FAT or exFAT stick alone, and a FUSE mount of any other kind keeps them.
#include "FileSystemKind.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr long kExt4 = 0xEF53;
constexpr long kTmpfs = 0x01021994;
constexpr long kFat = 0x4d44;
constexpr long kExfat = 0x2011BAB0;
constexpr long kFuse = 0x65735546;

TEST(FileSystemKindTest, OnlyFatAndExfatHoldNoOwners)
{
    const struct {
        long type;
        const char* mountType;
        const char* deviceType; // what the device itself is, looked at for "fuseblk" alone
        bool holdsOwners;
    } cases[] = {
        {kFat, "vfat", "", false},
        {kFat, "msdos", "", false},
        {kExfat, "exfat", "", false},
        {kFuse, "fuseblk.exfat", "", false},
        {kFuse, "fuse.exfat", "", false},
        {kFuse, "fuse.exfat-fuse", "", false},
        {kFuse, "fuseblk.vfat", "", false},
        {kFuse, "fuse.fusefat", "", false},
        {kFuse, "fuse.rclone", "", false}, // one owner on every entry, the mount's
        {kFuse, "fuseblk", "exfat", false}, // exfat-fuse gives no subtype
        {kFuse, "fuseblk", "vfat", false},
        {kExt4, "ext4", "", true},
        {kTmpfs, "tmpfs", "", true},
        {kExt4, "vfat", "vfat", true}, // the type the kernel gives decides, not a name in the table
        {kFuse, "fuseblk", "ntfs", true},
        {kFuse, "fuseblk", "", true},   // the device not known
        {kFuse, "fuse", "exfat", true}, // any account may mount "fuse" and name any device
        {kFuse, "fuse.sshfs", "", true},
        {kFuse, "fuse.sshfs", "exfat", true},
        {kFuse, "fuseblk.exfat2", "", true},
        {kFuse, "exfat", "", true},
        {kFuse, "", "", true}, // not in the table
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystemKind::HoldsOwners(c.type, c.mountType, c.deviceType), c.holdsOwners)
            << c.mountType << " on " << c.deviceType;
}

// The SMB client whose attribute list fails slowly is not asked for it; the SFTP client is known to
// hide access lists behind the mode it shows; every other file system is neither.
TEST(FileSystemKindTest, TheShareClientsThatFailAttributeListsOrHideAccessListsAreKnownByType)
{
    const struct {
        const char* mountType;
        bool listsAttributes;
        bool hidesAccessLists;
    } cases[] = {
        {"fuse.smbnetfs", false, false}, {"fuse.sshfs", true, true},   {"fuse.rclone", true, false},
        {"fuse", true, false},           {"ext4", true, false},        {"fuse.smbnetfs2", true, false},
        {"smbnetfs", true, false},       {"fuse.sshfs.x", true, false}, {"", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileSystemKind::ListsAttributes(c.mountType), c.listsAttributes) << c.mountType;
        EXPECT_EQ(FileSystemKind::HidesAccessLists(c.mountType), c.hidesAccessLists) << c.mountType;
    }
}

// A FUSE client of anything but a local device is a share's, whose file only the file itself keeps
// whole; a kernel's file system and a FUSE driver of a local device are not.
TEST(FileSystemKindTest, OnlyFuseMountsOfNoLocalDeviceRelayAShare)
{
    const struct {
        long type;
        const char* mountType;
        bool relays;
    } cases[] = {
        {kFuse, "fuse.sshfs", true},   {kFuse, "fuse.smbnetfs", true}, {kFuse, "fuse.rclone", true},
        {kFuse, "fuse", true},         {kFuse, "", true},              {kFuse, "fuseblk", false},
        {kFuse, "fuseblk.exfat", false}, {kExt4, "ext4", false},       {kTmpfs, "tmpfs", false},
        {kFat, "vfat", false},         {kExt4, "fuse.sshfs", false}, // the type the kernel gives decides
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystemKind::RelaysAShare(c.type, c.mountType), c.relays) << c.mountType;
}

// The FUSE driver root runs for a block device tells its type, when its words name the device.
TEST(FileSystemKindTest, TheDriverOfTheDeviceTellsItsType)
{
    const struct {
        QByteArrayList words;
        const char* type;
    } cases[] = {
        {{"mount.exfat-fuse", "/dev/loop0", "/media/stick"}, "exfat"},
        {{"/usr/sbin/mount.exfat-fuse", "-o", "allow_other", "/dev/loop0", "/media/stick"}, "exfat"},
        {{"exfat-fuse", "/dev/loop0", "/media/stick"}, "exfat"},
        {{"fusefat", "/dev/loop0", "/media/stick"}, "vfat"},
        {{"mount.exfat-fuse", "/dev/loop1", "/media/stick"}, ""}, // another device
        {{"/dev/loop0"}, ""},                                     // the device as the program
        {{"ntfs-3g", "/dev/loop0", "/media/disk"}, ""},
        {{"sshfs", "/dev/loop0", "/mnt"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystemKind::DriverType(c.words, "/dev/loop0"), QByteArray(c.type)) << c.words.join(' ').constData();
}

TEST(FileSystemKindTest, TheMountTableNamesTheTypeAndSourceOfTheDevicesMount)
{
    const QByteArray table = "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
                             "30 27 8:17 / /media/stick rw,nosuid shared:5 - vfat /dev/sdb1 rw,uid=1000\n"
                             "31 27 0:52 / /media/usb\\040disk rw master:3 shared:7 - fuseblk.exfat /dev/sdc1 rw\n"
                             "45 27 7:0 / /mnt/stick rw - fuseblk /dev/disk\\040one rw,allow_other\n"
                             "32 27 0:5 / /mnt/odd rw - ext4 /dev/sda2 rw\n";
    const struct {
        dev_t device;
        const char* type;
        const char* source;
    } cases[] = {
        {::makedev(8, 17), "vfat", "/dev/sdb1"},
        {::makedev(0, 52), "fuseblk.exfat", "/dev/sdc1"},
        {::makedev(7, 0), "fuseblk", "/dev/disk one"},
        {::makedev(0, 20), "proc", "proc"},
        {::makedev(0, 5), "ext4", "/dev/sda2"},
        {::makedev(8, 1), "", ""},
        {::makedev(0, 2), "", ""},
    };
    for (const auto& c : cases) {
        const FileSystemKind::Mount mount = FileSystemKind::FindMount(c.device, table);
        EXPECT_EQ(mount.type, QByteArray(c.type)) << c.type;
        EXPECT_EQ(mount.source, QByteArray(c.source)) << c.type;
    }
}

// A boot sector with its name at the given offset and, unless told otherwise, its signature.
QByteArray bootSector(qsizetype at, const QByteArray& name, bool signed_ = true)
{
    QByteArray sector(512, '\0');
    sector.replace(at, name.size(), name);
    if (signed_)
        sector.replace(510, 2, "\x55\xAA");
    return sector;
}

TEST(FileSystemKindTest, TheDeviceSaysWhatItIsInItsFirstSectorOrTheDeviceManagersRecord)
{
    const struct {
        const char* label;
        QByteArray sector;
        const char* type;
    } sectors[] = {
        {"exFAT", bootSector(3, "EXFAT   "), "exfat"},
        {"FAT32", bootSector(82, "FAT32   "), "vfat"},
        {"FAT16", bootSector(54, "FAT16   "), "vfat"},
        {"FAT12", bootSector(54, "FAT12   "), "vfat"},
        {"NTFS", bootSector(3, "NTFS    "), ""},
        {"exFAT's name without the signature", bootSector(3, "EXFAT   ", false), ""},
        {"FAT32's name one byte off", bootSector(83, "FAT32   "), ""},
        {"a short read", bootSector(3, "EXFAT   ").left(511), ""},
    };
    for (const auto& c : sectors)
        EXPECT_EQ(FileSystemKind::BootSectorType(c.sector), QByteArray(c.type)) << c.label;
    EXPECT_EQ(FileSystemKind::RecordedType("S:disk/by-uuid/1234\nE:ID_FS_USAGE=filesystem\nE:ID_FS_TYPE=exfat\n"),
              QByteArray("exfat"));
    EXPECT_EQ(FileSystemKind::RecordedType("E:ID_FS_USAGE=filesystem\n"), QByteArray());
}

// The machine's own disk, as the tests' folders lie on it, holds owners.
TEST(FileSystemKindTest, TheMachinesOwnDiskHoldsOwners)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int opened = ::open(QFile::encodeName(folder.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    EXPECT_TRUE(FileSystemKind::HoldsOwners(opened));
    ::close(opened);
}

} // namespace
