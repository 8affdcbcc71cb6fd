// The program's own runtime folder: made private, and refused when anything else stands at its
// name (a link, a file, a folder others may enter, one of another account's).
#include "UserRuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

TEST(UserRuntimeFolderTest, APrivateFolderIsMadeOrTakenOnlyWhenItIsThisUsersAlone)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const passwd* nobody = ::getpwnam("nobody");
    const bool asRoot = ::geteuid() == 0 && nobody;
    const struct {
        const char* label;
        std::function<bool(const QString&)> before; // what stands at the name first
        bool taken;
    } cases[] = {
        {"nothing: made", [](const QString&) { return true; }, true},
        {"own folder 0700", [](const QString& p) { return ::mkdir(encoded(p).constData(), 0700) == 0; }, true},
        {"own folder 0750",
         [](const QString& p) {
             return ::mkdir(encoded(p).constData(), 0700) == 0 && ::chmod(encoded(p).constData(), 0750) == 0;
         },
         false},
        {"own folder 0701",
         [](const QString& p) {
             return ::mkdir(encoded(p).constData(), 0700) == 0 && ::chmod(encoded(p).constData(), 0701) == 0;
         },
         false},
        {"link to an own private folder",
         [](const QString& p) {
             const QString target = p + QStringLiteral("-target");
             return ::mkdir(encoded(target).constData(), 0700) == 0 &&
                    ::symlink(encoded(target).constData(), encoded(p).constData()) == 0;
         },
         false},
        {"a file", [](const QString& p) { QFile file(p); return file.open(QIODevice::WriteOnly); }, false},
        {"another account's folder",
         [&](const QString& p) {
             return asRoot && ::mkdir(encoded(p).constData(), 0700) == 0 &&
                    ::chown(encoded(p).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
         },
         false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = QDir(parent.path()).filePath(QStringLiteral("runtime-%1").arg(index++));
        if (!c.before(path)) {
            EXPECT_STREQ(c.label, "another account's folder") << "could not set up";
            continue; // another account's folder takes root
        }
        EXPECT_EQ(MakePrivateFolder(path), c.taken);
        if (c.taken) {
            struct stat status {};
            ASSERT_EQ(::lstat(encoded(path).constData(), &status), 0);
            EXPECT_TRUE(S_ISDIR(status.st_mode));
            EXPECT_EQ(status.st_mode & 0777, 0700u);
            EXPECT_EQ(status.st_uid, ::geteuid());
        }
    }
}

} // namespace
