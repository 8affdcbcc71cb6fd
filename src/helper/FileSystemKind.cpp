#include "FileSystemKind.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <climits>
#include <cstddef>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The statfs types of the kernel's drivers (linux/magic.h).
constexpr long kFatType = 0x4d44; // vfat and msdos
constexpr long kExfatType = 0x2011BAB0;
constexpr long kFuseType = 0x65735546;
constexpr const char* kFuseBlockDevice = "fuseblk";
// What the FUSE drivers of FAT and exFAT give as their subtype, after "fuse." or "fuseblk.", and
// the types a FAT or exFAT device is known by; and rclone's mount, which shows its own owner and
// mode on every entry of whatever it serves.
const char* const kOwnerlessTypes[] = {"exfat", "exfat-fuse", "vfat", "fat", "msdos", "fusefat", "rclone"};
constexpr const char* kMountTable = "/proc/self/mountinfo";
// The SMB client whose attribute list fails slowly, and the SFTP client that reports no access list.
constexpr const char* kSlowAttributeListTypes[] = {"fuse.smbnetfs"};
constexpr const char* kHiddenAccessListTypes[] = {"fuse.sshfs"};
// The device manager's record of a block device, by its numbers.
constexpr const char* kDeviceRecordFolder = "/run/udev/data/b";
constexpr const char* kRecordedTypeKey = "E:ID_FS_TYPE=";
// The FUSE drivers of block devices by their programs' names, and the type each serves.
const struct {
    const char* program;
    const char* type;
} kBlockDrivers[] = {
    {"mount.exfat-fuse", "exfat"}, {"exfat-fuse", "exfat"}, {"mount.exfat", "exfat"},
    {"fusefat", "vfat"},           {"mount.fusefat", "vfat"},
};
constexpr const char* kProcesses = "/proc";
// Fields of a mountinfo line: "id parent major:minor root point options [tags] - type source ...".
constexpr int kDeviceField = 2;
// The boot sector: exFAT names itself at 3, FAT12/16 at 54 and FAT32 at 82, and it ends in 55 AA.
constexpr qsizetype kSectorBytes = 512;
constexpr qsizetype kExfatNameAt = 3;
constexpr qsizetype kFatNameAt = 54;
constexpr qsizetype kFat32NameAt = 82;
constexpr qsizetype kSignatureAt = 510;

template <std::size_t count>
bool isOneOf(const QByteArray& type, const char* const (&types)[count])
{
    for (const char* known : types) {
        if (type == known)
            return true;
    }
    return false;
}

bool isOwnerless(const QByteArray& type)
{
    return isOneOf(type, kOwnerlessTypes);
}

// A mount table field with its octal escapes ("\040" for a blank) read back.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray text;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool octal = false;
        const int code = field[i] == '\\' && i + 3 < field.size() ? field.mid(i + 1, 3).toInt(&octal, 8) : 0;
        if (octal) {
            text += char(code);
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first sector of the block device the mount names, when it is the device of the mount and
// may be read (root); empty otherwise.
QByteArray firstSector(const QByteArray& source, dev_t device)
{
    const int opened = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0)
        return {};
    struct stat status {};
    QByteArray sector(kSectorBytes, '\0');
    const bool read = ::fstat(opened, &status) == 0 && S_ISBLK(status.st_mode) && status.st_rdev == device &&
                      ::pread(opened, sector.data(), size_t(kSectorBytes), 0) == kSectorBytes;
    ::close(opened);
    return read ? sector : QByteArray();
}

// The type served by the FUSE driver that root runs for the device, found among root's processes.
QByteArray driverType(const QByteArray& source)
{
    const QDir processes{QLatin1String(kProcesses)};
    for (const QString& entry : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        struct stat owner {};
        bool number = false;
        entry.toInt(&number);
        if (!number || ::stat(QFile::encodeName(processes.filePath(entry)).constData(), &owner) != 0 || owner.st_uid != 0)
            continue;
        QByteArray words = readAll(processes.filePath(entry) + QStringLiteral("/cmdline"));
        if (words.endsWith('\0'))
            words.chop(1);
        const QByteArray type = FileSystemKind::DriverType(words.split('\0'), source);
        if (!type.isEmpty())
            return type;
    }
    return {};
}

// What the device itself is, for a FUSE driver that does not say.
QByteArray deviceType(dev_t device, const QByteArray& source)
{
    const QString record = QString::fromLatin1(kDeviceRecordFolder) + QString::number(::major(device)) + u':' +
                           QString::number(::minor(device));
    const QByteArray recorded = FileSystemKind::RecordedType(readAll(record));
    if (!recorded.isEmpty())
        return recorded;
    const QByteArray onTheDevice = FileSystemKind::BootSectorType(firstSector(source, device));
    return onTheDevice.isEmpty() ? driverType(source) : onTheDevice;
}

} // namespace

bool FileSystemKind::HoldsOwners(long statfsType, const QByteArray& mountType, const QByteArray& deviceType)
{
    if (statfsType == kFatType || statfsType == kExfatType)
        return false;
    if (statfsType != kFuseType)
        return true;
    if (mountType == kFuseBlockDevice)
        return !isOwnerless(deviceType);
    const qsizetype dot = mountType.indexOf('.');
    const QByteArray driver = mountType.left(dot);
    return dot < 0 || (driver != "fuse" && driver != kFuseBlockDevice) || !isOwnerless(mountType.mid(dot + 1));
}

FileSystemKind::Mount FileSystemKind::FindMount(dev_t device, const QByteArray& mountInfo)
{
    const QByteArray wanted = QByteArray::number(::major(device)) + ':' + QByteArray::number(::minor(device));
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() <= kDeviceField || fields[kDeviceField] != wanted)
            continue;
        const qsizetype separator = fields.indexOf("-", kDeviceField);
        if (separator > 0 && separator + 2 < fields.size())
            return {fields[separator + 1], unescaped(fields[separator + 2])};
    }
    return {};
}

QByteArray FileSystemKind::BootSectorType(const QByteArray& sector)
{
    if (sector.size() < kSectorBytes || sector.mid(kSignatureAt, 2) != "\x55\xAA")
        return {};
    if (sector.mid(kExfatNameAt, 8) == "EXFAT   ")
        return "exfat";
    if (sector.mid(kFat32NameAt, 8) == "FAT32   " || sector.mid(kFatNameAt, 5) == "FAT12" ||
        sector.mid(kFatNameAt, 5) == "FAT16")
        return "vfat";
    return {};
}

QByteArray FileSystemKind::RecordedType(const QByteArray& record)
{
    for (const QByteArray& line : record.split('\n')) {
        if (line.startsWith(kRecordedTypeKey))
            return line.mid(qsizetype(std::char_traits<char>::length(kRecordedTypeKey)));
    }
    return {};
}

QByteArray FileSystemKind::DriverType(const QList<QByteArray>& words, const QByteArray& device)
{
    if (words.isEmpty() || device.isEmpty() || !words.mid(1).contains(device))
        return {};
    const QByteArray program = words.first().mid(words.first().lastIndexOf('/') + 1);
    for (const auto& driver : kBlockDrivers) {
        if (program == driver.program)
            return driver.type;
    }
    return {};
}

bool FileSystemKind::HoldsOwners(int descriptor)
{
    struct statfs system {};
    if (::fstatfs(descriptor, &system) != 0)
        return true;
    const long type = static_cast<long>(system.f_type);
    if (type != kFuseType)
        return HoldsOwners(type, {}, {});
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return true;
    const Mount mount = FindMount(status.st_dev, readAll(QLatin1String(kMountTable)));
    return HoldsOwners(type, mount.type,
                       mount.type == kFuseBlockDevice ? deviceType(status.st_dev, mount.source) : QByteArray());
}

QByteArray FileSystemKind::MountType(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return {};
    return FindMount(status.st_dev, readAll(QLatin1String(kMountTable))).type;
}

bool FileSystemKind::ListsAttributes(const QByteArray& mountType)
{
    return !isOneOf(mountType, kSlowAttributeListTypes);
}

bool FileSystemKind::HidesAccessLists(const QByteArray& mountType)
{
    return isOneOf(mountType, kHiddenAccessListTypes);
}

bool FileSystemKind::RelaysAShare(int descriptor)
{
    struct statfs system {};
    if (::fstatfs(descriptor, &system) != 0 || static_cast<long>(system.f_type) != kFuseType)
        return false;
    return RelaysAShare(kFuseType, MountType(descriptor));
}

bool FileSystemKind::RelaysAShare(long statfsType, const QByteArray& mountType)
{
    if (statfsType != kFuseType)
        return false;
    // A FUSE mount the table does not name is taken as a share: keeping the file costs only time.
    const qsizetype dot = mountType.indexOf('.');
    return (dot < 0 ? mountType : mountType.left(dot)) != kFuseBlockDevice;
}

long FileSystemKind::NameLimit(int folder)
{
    struct statfs system {};
    return ::fstatfs(folder, &system) == 0 && system.f_namelen > 0 ? static_cast<long>(system.f_namelen) : NAME_MAX;
}
