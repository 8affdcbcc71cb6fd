// Why a save or an open failed, in the window's box: a read-only disk, a full one, one without
// file entries left, a name too long, a path longer than the system takes (refused before anything
// is made), a character the disk refuses, the folder gone, a folder the user may not write; another
// account's file and a folder without search permission for an open.
// The box names the file and the reason, and says that the file on disk was left as it was only
// where there was one, which is then byte for byte as it was, with nothing left beside it.
//
// Each case runs in a forked child: the disks are small tmpfs mounts in a mount namespace of the
// child's own (root only), a disk that refuses a character is a seccomp filter that refuses every
// new name, and root is made an ordinary user by dropping the capabilities that pass permissions.
#include "ChildReport.h"
#include "CMainFrame.h"

#include "CDataCenter.h"
#include "CDeviceForm.h"
#include "CTemplatePlacer.h"
#include "DeepFolders.h"
#include "FileBytes.h"
#include "MainFormIds.h"
#include "NoticeableDelays.h"
#include "OtherAccount.h"
#include "RecordingFileDialogService.h"
#include "RecordingMessageBoxService.h"
#include "ScopedMessageBoxService.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kModel = QStringLiteral("ulTEK 2300-C-T");
constexpr const char* kUnavailable = "unavailable";
constexpr const char* kSeparator = "\n====\n";

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Every new name refused with the error, as a disk refuses a name it cannot hold.
bool refuseNewNames(int error)
{
#if defined(__x86_64__)
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_CREAT, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    static_cast<void>(error);
    return false;
#endif
}

// Root made subject to permissions, as an ordinary user is.
bool dropPermissionOverrides()
{
    if (::geteuid() != 0)
        return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        data[capability / 32].effective &= ~(1u << (capability % 32));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// A tmpfs of the child's own at the folder, with the mount options.
bool mountSmallDisk(const QString& folder, const char* options)
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", encoded(folder).constData(), "tmpfs", 0, options) == 0;
}

// Writes into new files in the folder until the disk refuses.
void fillDisk(const QString& folder, bool withEntries)
{
    const QByteArray block(64 << 10, 'f');
    for (int made = 0; made < 100000; ++made) {
        const QByteArray name = encoded(folder) + "/filler-" + QByteArray::number(made);
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (file < 0)
            return;
        bool room = true;
        while (!withEntries && room)
            room = ::write(file, block.constData(), static_cast<size_t>(block.size())) > 0;
        ::close(file);
        if (!room)
            return;
    }
}

// What the child reports back on the pipe, or kUnavailable when its set-up failed.
QString runInChild(const std::function<QString()>& run)
{
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const QByteArray text = run().toUtf8();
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

enum class Fault {
    ReadOnlyDisk,
    FullDisk,
    NoFileEntries,
    NameTooLong,
    PathTooLong,
    PathTooLongThroughLink,
    RefusedCharacter,
    FolderGone,
    FolderNotWritable
};

// Folders below the case's folder whose path passes the system's limit of 4095 bytes.
const QByteArrayList kDeepFolders(17, QByteArray(250, 'd'));

// A link of the user's own to the deep chain's middle: the path through it is short.
constexpr qsizetype kLinkedFolders = 9;
const QString kLinkToMiddle = QStringLiteral("middle");

// The chain's first count folders as a relative path, each followed by '/'.
QString deepFolders(qsizetype count)
{
    QString path;
    for (const QByteArray& folder : kDeepFolders.first(count))
        path += QString::fromLatin1(folder) + u'/';
    return path;
}

bool isDeep(Fault fault)
{
    return fault == Fault::PathTooLong || fault == Fault::PathTooLongThroughLink;
}

struct ReasonCase {
    const char* label;
    Fault fault;
    bool fileWasThere;  // the project was saved at the name before
    const char* folder; // below the test's folder
    QString name;
    // The reason as the box says it, %1 the folder.
    const char* reason;
};

class SaveFailureReasonTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        ASSERT_EQ(::chmod(encoded(root_.path()).constData(), 0755), 0);
    }

    QString path(const QString& name) const { return QDir(root_.path()).filePath(name); }

    // In the child: the fault's set-up that comes before the window saves.
    static bool prepare(const ReasonCase& c, const QString& folder)
    {
        switch (c.fault) {
        case Fault::ReadOnlyDisk:
            return mountSmallDisk(folder, "size=8m");
        case Fault::FullDisk:
            return mountSmallDisk(folder, "size=2m");
        case Fault::NoFileEntries:
            return mountSmallDisk(folder, "size=8m,nr_inodes=64");
        case Fault::PathTooLong:
            return MakeDeepFolders(folder, kDeepFolders);
        case Fault::PathTooLongThroughLink:
            return MakeDeepFolders(folder, kDeepFolders) &&
                   QFile::link(QDir(folder).filePath(deepFolders(kLinkedFolders).chopped(1)),
                               QDir(folder).filePath(kLinkToMiddle));
        default:
            return true;
        }
    }

    // In the child: the fault, once the project is there.
    static bool strike(const ReasonCase& c, const QString& folder)
    {
        switch (c.fault) {
        case Fault::ReadOnlyDisk:
            return ::mount(nullptr, encoded(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        case Fault::FullDisk:
            fillDisk(folder, false);
            return true;
        case Fault::NoFileEntries:
            fillDisk(folder, true);
            return true;
        case Fault::RefusedCharacter:
            return refuseNewNames(EINVAL);
        case Fault::FolderGone:
            return QDir(folder).removeRecursively();
        case Fault::FolderNotWritable:
            return ::chmod(encoded(folder).constData(), 0555) == 0 && dropPermissionOverrides();
        case Fault::NameTooLong:
        case Fault::PathTooLong:
        case Fault::PathTooLongThroughLink:
            return true;
        }
        return false;
    }

    // In the child: the window saves its project, is edited, and saves again into the fault.
    static QString saveInto(const ReasonCase& c, const QString& folder)
    {
        if (!prepare(c, folder))
            return QString::fromLatin1(kUnavailable);
        RecordingMessageBoxService boxes;
        ScopedMessageBoxService scoped{boxes};
        RecordingFileDialogService files;
        CMainFrame frame;
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Pump");
        choice.ModelName = kModel;
        const QString target = QDir(folder).filePath(c.name);
        if (!frame.GetDeviceForm()->NewProject(choice))
            return QStringLiteral("no project");
        if (c.fileWasThere) {
            files.QueueAnswer(target);
            frame.OnCommand(kCommandSaveProjectAs);
            if (frame.GetProjectPath() != target)
                return QStringLiteral("not saved before the fault: ") + boxes.texts().join(u'|');
        }
        const QByteArray before = ReadFileBytes(target);
        if (!strike(c, folder))
            return QString::fromLatin1(kUnavailable);
        frame.GetDataCenter()->ProjectName = QStringLiteral("WINDOW-EDIT");
        if (!c.fileWasThere)
            files.QueueAnswer(target);
        frame.OnCommand(c.fileWasThere ? kCommandSaveProject : kCommandSaveProjectAs);
        const bool there = QFile::exists(target);
        const QString onDisk = !there ? QStringLiteral("no file")
                               : ReadFileBytes(target) == before ? QStringLiteral("as it was")
                                                                 : QStringLiteral("changed");
        QStringList left =
            QDir(folder).entryList(QStringList{QStringLiteral("*.part")}, QDir::Files | QDir::Hidden | QDir::System);
        // No open by name reaches the deep folder: what stands there is listed name by name.
        if (isDeep(c.fault)) {
            for (const QByteArray& name : EntriesBelowDeepFolders(folder, kDeepFolders))
                left.append(QFile::decodeName(name));
        }
        return boxes.texts().join(u'|') + QLatin1String(kSeparator) + onDisk + u' ' + left.join(u' ');
    }

    QTemporaryDir root_;
};

TEST_F(SaveFailureReasonTest, TheBoxNamesTheFileAndTheSystemsReason)
{
    const QString longName = QString(251, u'n') + QStringLiteral(".pelx");
    const ReasonCase cases[] = {
        {"a read-only disk", Fault::ReadOnlyDisk, true, "stick", QStringLiteral("pump.pelx"),
         "The folder %1 is read-only: its disk is mounted read-only."},
        {"a full disk", Fault::FullDisk, true, "stick", QStringLiteral("pump.pelx"), "The disk is full."},
        {"no file entries left", Fault::NoFileEntries, true, "stick", QStringLiteral("pump.pelx"),
         "The disk can hold no more files: all its file entries are used, although space may be left."},
        {"a name too long", Fault::NameTooLong, false, "plain", longName, "The name is too long for this disk."},
        {"a path too long", Fault::PathTooLong, false, "plain",
         deepFolders(kDeepFolders.size()) + QStringLiteral("pump.pelx"),
         "The path is longer than the system allows (4095 bytes)."},
        {"a short path through a link to a path too long", Fault::PathTooLongThroughLink, false, "plain",
         kLinkToMiddle + u'/' + deepFolders(kDeepFolders.size() - kLinkedFolders) + QStringLiteral("pump.pelx"),
         "The path is longer than the system allows (4095 bytes)."},
        {"a character the disk refuses", Fault::RefusedCharacter, false, "plain",
         QStringLiteral("pump:1.pelx"), "This disk does not accept the character \u201C:\u201D in a name."},
        {"the folder gone", Fault::FolderGone, true, "plain", QStringLiteral("pump.pelx"),
         "The folder %1 cannot be reached (No such file or directory). Nothing was written, there or elsewhere; "
         "save again once it is back, or save elsewhere."},
        {"a folder the user may not write", Fault::FolderNotWritable, true, "plain",
         QStringLiteral("pump.pelx"), "You may not write in the folder %1."},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString folder = path(QString::fromLatin1(c.label).replace(u' ', u'-'));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = QDir(folder).filePath(c.name);
        const QString report = runInChild([&] { return saveInto(c, folder); });
        if (report == QLatin1String(kUnavailable)) {
            std::cout << "[  SKIPPED ] " << c.label << ": its fault cannot be made here (a mount needs root)\n";
            continue;
        }
        QString expected = QStringLiteral("The project could not be saved to %1.\n").arg(target) +
                           QString::fromUtf8(c.reason).arg(folder);
        if (c.fileWasThere && c.fault != Fault::FolderGone)
            expected += QStringLiteral("\nThe file on disk was left as it was.");
        const QString onDisk = c.fileWasThere && c.fault != Fault::FolderGone ? QStringLiteral("as it was")
                                                                               : QStringLiteral("no file");
        EXPECT_EQ(report, expected + QLatin1String(kSeparator) + onDisk + u' ');
        if (isDeep(c.fault))
            RemoveDeepFolders(folder, kDeepFolders);
    }
}

// The folder chain and file name below base whose real path is exactly length bytes: full
// 250-byte folders, the first one taking up the slack.
struct PathOfLength {
    QByteArrayList folders;
    QString name;
};

PathOfLength pathOfLength(const QString& base, qsizetype length)
{
    const qsizetype realBase = encoded(QFileInfo(base).canonicalFilePath()).size() + 1;
    qsizetype nameLength = 100;
    qsizetype forFolders = length - realBase - nameLength; // each folder with its '/'
    if (forFolders % 251 == 1) {
        ++forFolders; // no folder of an empty name
        --nameLength;
    }
    const qsizetype count = (forFolders + 250) / 251;
    PathOfLength path;
    path.folders.append(QByteArray(forFolders - 251 * (count - 1) - 1, 'd'));
    for (qsizetype i = 1; i < count; ++i)
        path.folders.append(QByteArray(250, 'd'));
    path.name = QString(nameLength - 5, u'p') + QStringLiteral(".pelx");
    return path;
}

// A real path of 4095 bytes is the longest the system takes: saved there; one byte more is
// refused before anything is written.
TEST_F(SaveFailureReasonTest, APathAtTheSystemsLimitSavesAndOneByteMoreIsRefused)
{
    const struct {
        qsizetype realLength;
        bool saves;
    } cases[] = {{4095, true}, {4096, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.realLength);
        const QString folder = path(QStringLiteral("length-%1").arg(c.realLength));
        ASSERT_TRUE(QDir().mkpath(folder));
        const PathOfLength deep = pathOfLength(folder, c.realLength);
        QString relative;
        for (const QByteArray& name : deep.folders)
            relative += QString::fromLatin1(name) + u'/';
        const QString target = QDir(folder).filePath(relative + deep.name);
        ASSERT_EQ(encoded(QFileInfo(folder).canonicalFilePath()).size() + 1 + encoded(relative + deep.name).size(),
                  c.realLength);
        ASSERT_TRUE(MakeDeepFolders(folder, deep.folders));
        const QString report = runInChild([&] {
            RecordingMessageBoxService boxes;
            ScopedMessageBoxService scoped{boxes};
            RecordingFileDialogService files;
            CMainFrame frame;
            NewProjectChoice choice;
            choice.ProjectName = QStringLiteral("Pump");
            choice.ModelName = kModel;
            if (!frame.GetDeviceForm()->NewProject(choice))
                return QStringLiteral("no project");
            files.QueueAnswer(target);
            frame.OnCommand(kCommandSaveProjectAs);
            QStringList there;
            for (const QByteArray& name : EntriesBelowDeepFolders(folder, deep.folders))
                there.append(QFile::decodeName(name));
            QFile::remove(target); // the chain is removed empty
            return boxes.texts().join(u'|') + QLatin1String(kSeparator) + there.join(u' ');
        });
        const QString expected =
            c.saves ? QLatin1String(kSeparator) + deep.name
                    : QStringLiteral("The project could not be saved to %1.\n"
                                     "The path is longer than the system allows (4095 bytes).")
                              .arg(target) +
                          QLatin1String(kSeparator);
        EXPECT_EQ(report.toStdString(), expected.toStdString());
        RemoveDeepFolders(folder, deep.folders);
    }
}

// An open refused by permissions says why: another account's file that only it may read, or a
// folder on the way that may not be passed.
TEST_F(SaveFailureReasonTest, AnOpenRefusedSaysWhy)
{
    const QString closed = path(QStringLiteral("closed"));
    ASSERT_TRUE(QDir().mkpath(closed));
    const QString inClosed = closed + QStringLiteral("/pump.pelx");
    ASSERT_TRUE(WriteFileBytes(inClosed, "<Project/>\n"));
    ASSERT_EQ(::chmod(encoded(closed).constData(), 0600), 0);
    struct OpenCase {
        const char* label;
        QString file;
        QString reason;
    };
    std::vector<OpenCase> cases{{"a folder without search permission", inClosed,
                                 QStringLiteral("You may not open the folder %1.").arg(closed)}};
    if (const std::optional<OtherAccount> other = OtherAccount::Nobody()) {
        const QString shared = path(QStringLiteral("shared"));
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(encoded(shared).constData(), 0777), 0);
        const QString theirs = shared + QStringLiteral("/theirs.pelx");
        ASSERT_TRUE(other->MakeFile(theirs, "<Project/>\n", 0600));
        cases.push_back({"another account's file only it may read", theirs,
                         QStringLiteral("You may not read this file; it belongs to nobody.")});
    }
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString report = runInChild([&] {
            if (!dropPermissionOverrides())
                return QString::fromLatin1(kUnavailable);
            RecordingMessageBoxService boxes;
            ScopedMessageBoxService scoped{boxes};
            CMainFrame frame;
            frame.OnOpenCommandLineProject(c.file);
            return boxes.texts().join(u'|');
        });
        ASSERT_NE(report, QLatin1String(kUnavailable));
        EXPECT_EQ(report, QStringLiteral("The file %1 cannot be loaded.\n").arg(c.file) + c.reason);
    }
    ASSERT_EQ(::chmod(encoded(closed).constData(), 0700), 0);
}

} // namespace
