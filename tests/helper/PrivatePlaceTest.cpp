// The place of the program's private folders and the folders made there: a place is a folder no
// other account can rename or remove entries in, and a folder made there is used and removed
// through what was made, never through a link or another folder that took its name.
#include "PrivateFolder.h"
#include "PrivatePlace.h"

#include "FileBytes.h"
#include "OtherAccount.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool makeFolder(const QString& path, mode_t mode)
{
    return ::mkdir(encoded(path).constData(), 0700) == 0 && ::chmod(encoded(path).constData(), mode) == 0;
}

bool exists(const QString& path)
{
    struct stat status {};
    return ::lstat(encoded(path).constData(), &status) == 0;
}

// An access list that lets the account write a folder of mode 0700.
bool letWrite(const QString& path, uid_t account)
{
    const QByteArray text = "u::rwx,u:" + QByteArray::number(account) + ":rwx,g::---,m::rwx,o::---";
    const acl_t list = ::acl_from_text(text.constData());
    const bool set = list && ::acl_set_file(encoded(path).constData(), ACL_TYPE_ACCESS, list) == 0;
    if (list)
        ::acl_free(list);
    return set;
}

class PrivatePlaceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        nobody_ = OtherAccount::Nobody();
    }

    QString path(const QString& name) const { return QDir(root_.path()).filePath(name); }

    QTemporaryDir root_;
    std::optional<OtherAccount> nobody_;
};

// A candidate is taken only when no other account can rename or remove what the program makes in
// it; else the next one is. Rows differ in what stands at the candidate's name.
TEST_F(PrivatePlaceTest, OnlyAFolderNoOtherAccountCanRenameEntriesInIsTaken)
{
    const QString fallback = path(QStringLiteral("fallback"));
    ASSERT_TRUE(makeFolder(fallback, 0700));
    const auto own = [](mode_t mode) { return [mode](const QString& p) { return makeFolder(p, mode); }; };
    const struct {
        const char* label;
        std::function<bool(const QString&)> make; // what stands at the name
        bool needsNobody;
        bool taken;
    } cases[] = {
        {"own folder 0700", own(0700), false, true},
        {"own folder 0755", own(0755), false, true},
        {"own sticky folder 1777", own(01777), false, true},
        {"own folder 0777, not sticky", own(0777), false, false},
        {"own folder 0770: the group writes", own(0770), false, false},
        {"own folder 0700 whose access list lets another account write",
         [&](const QString& p) { return makeFolder(p, 0700) && letWrite(p, 65534); }, false, false},
        {"own folder 0700 in a folder 0777, not sticky",
         [](const QString& p) { return makeFolder(p + QStringLiteral("-up"), 0777) && makeFolder(p + QStringLiteral("-up/in"), 0700); },
         false, false},
        {"own folder 0700 in a sticky folder",
         [](const QString& p) { return makeFolder(p + QStringLiteral("-up"), 01777) && makeFolder(p + QStringLiteral("-up/in"), 0700); },
         false, true},
        {"another account's sticky folder 1777",
         [&](const QString& p) {
             return nobody_ && makeFolder(p, 01777) &&
                    ::chown(encoded(p).constData(), nobody_->User(), nobody_->Group()) == 0;
         },
         true, false},
        {"own folder 0700 in another account's folder 0755",
         [&](const QString& p) {
             const QString up = p + QStringLiteral("-up");
             return nobody_ && makeFolder(up, 0755) && makeFolder(up + QStringLiteral("/in"), 0700) &&
                    ::chown(encoded(up).constData(), nobody_->User(), nobody_->Group()) == 0;
         },
         true, false},
        {"nothing", [](const QString&) { return true; }, false, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.needsNobody && !nobody_)
            continue; // another account's folder takes root
        QString candidate = path(QStringLiteral("candidate-%1").arg(index++));
        ASSERT_TRUE(c.make(candidate));
        if (QFileInfo::exists(candidate + QStringLiteral("-up/in")))
            candidate += QStringLiteral("-up/in");
        const PrivatePlace place = PrivatePlace::Choose({candidate, fallback});
        ASSERT_TRUE(place.IsValid()) << place.Refusals().toStdString();
        EXPECT_EQ(place.Path(), c.taken ? candidate : fallback) << place.Refusals().toStdString();
        EXPECT_EQ(place.Refusals().contains(candidate), !c.taken) << place.Refusals().toStdString();
    }
}

// A link to a private folder, standing in a folder others may write: the place is the folder it
// leads to, by its own path, so that a neighbour who swaps the link later changes nothing.
TEST_F(PrivatePlaceTest, ALinkToAPlaceIsTakenByThePathItLeadsTo)
{
    const QString team = path(QStringLiteral("team"));
    const QString own = path(QStringLiteral("own"));
    ASSERT_TRUE(makeFolder(team, 0777));
    ASSERT_TRUE(makeFolder(own, 0700));
    const QString link = QDir(team).filePath(QStringLiteral("tmp"));
    ASSERT_EQ(::symlink(encoded(own).constData(), encoded(link).constData()), 0);

    const PrivatePlace place = PrivatePlace::Choose({link});
    ASSERT_TRUE(place.IsValid()) << place.Refusals().toStdString();
    EXPECT_EQ(place.Path(), own);
    QString error;
    const std::unique_ptr<PrivateFolder> made = place.MakeFolder("made-", false, error);
    ASSERT_TRUE(made) << error.toStdString();
    EXPECT_EQ(QFileInfo(made->path()).path(), own);
}

// With no such place the program makes nothing and says which folders it refused and why.
TEST_F(PrivatePlaceTest, WithoutAPlaceNothingIsMadeAndTheRefusalNamesEachFolder)
{
    const QString team = path(QStringLiteral("team"));
    ASSERT_TRUE(makeFolder(team, 0777));
    const QString missing = path(QStringLiteral("missing"));

    const PrivatePlace place = PrivatePlace::Choose({team, missing});
    EXPECT_FALSE(place.IsValid());
    QString error;
    EXPECT_FALSE(place.MakeFolder("made-", false, error));
    EXPECT_TRUE(error.contains(team + QStringLiteral(" (others may write"))) << error.toStdString();
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    EXPECT_TRUE(QDir(team).isEmpty());
}

class PrivateFolderTest : public PrivatePlaceTest {
protected:
    std::unique_ptr<PrivateFolder> make(bool marked = false)
    {
        const int folder = ::open(encoded(root_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QString error;
        std::unique_ptr<PrivateFolder> made = PrivateFolder::Make(folder, root_.path(), "made-", marked, error);
        ::close(folder);
        EXPECT_TRUE(made) << error.toStdString();
        return made;
    }
};

// The user's files elsewhere were erased when a link took the private folder's name before its
// removal. The removal goes through the folder made, only while its name still names it, and
// never follows a link: at the top a link or another folder is left alone, inside a link is
// removed, not what it leads to. Rows differ in what stands at the folder's name at removal.
TEST_F(PrivateFolderTest, ARemovalNeverFollowsALink)
{
    const QString projects = path(QStringLiteral("projects"));
    ASSERT_TRUE(makeFolder(projects, 0700));
    ASSERT_TRUE(WriteFileBytes(QDir(projects).filePath(QStringLiteral("readme.txt")), "kept\n"));
    const QString moved = path(QStringLiteral("moved"));
    const struct {
        const char* label;
        std::function<bool(const QString&)> swap; // run on the folder's path after it was made
        bool removed;
        const char* standing; // a file what was put at the name still shows after the removal
    } cases[] = {
        {"the folder made", [](const QString&) { return true; }, true, nullptr},
        {"a link to the user's projects",
         [&](const QString& p) {
             return ::rename(encoded(p).constData(), encoded(moved).constData()) == 0 &&
                    ::symlink(encoded(projects).constData(), encoded(p).constData()) == 0;
         },
         false, "readme.txt"},
        {"another folder",
         [&](const QString& p) {
             return ::rename(encoded(p).constData(), encoded(moved).constData()) == 0 && makeFolder(p, 0777) &&
                    WriteFileBytes(QDir(p).filePath(QStringLiteral("other.txt")), "other\n");
         },
         false, "other.txt"},
        {"nothing: moved away",
         [&](const QString& p) { return ::rename(encoded(p).constData(), encoded(moved).constData()) == 0; }, false,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<PrivateFolder> made = make();
        ASSERT_TRUE(made);
        const QString at = made->path();
        // Inside: a link to the projects, and a folder holding another.
        ASSERT_EQ(::symlinkat(encoded(projects).constData(), made->Descriptor(), "projects"), 0);
        ASSERT_TRUE(QDir(at).mkpath(QStringLiteral("inner/deeper")));
        ASSERT_EQ(::symlink(encoded(projects).constData(), encoded(at + QStringLiteral("/inner/deeper/link")).constData()), 0);
        ASSERT_TRUE(WriteFileBytes(made->filePath(QStringLiteral("upload")), "copy\n"));
        ASSERT_TRUE(made->IsInPlace());
        ASSERT_TRUE(c.swap(at));
        EXPECT_EQ(made->IsInPlace(), c.removed);
        QString error;
        EXPECT_EQ(made->MakeFolder("inner-", false, error) != nullptr, c.removed);
        if (!c.removed) {
            EXPECT_TRUE(error.contains(at)) << error.toStdString();
        }
        QString reason;
        EXPECT_EQ(made->Remove(reason), c.removed) << reason.toStdString();

        EXPECT_EQ(ReadFileBytes(QDir(projects).filePath(QStringLiteral("readme.txt"))), "kept\n");
        EXPECT_EQ(exists(at), c.standing != nullptr);
        if (c.standing) {
            EXPECT_FALSE(ReadFileBytes(QDir(at).filePath(QString::fromLatin1(c.standing))).isEmpty());
        }
        if (exists(moved)) {
            EXPECT_EQ(ReadFileBytes(QDir(moved).filePath(QStringLiteral("upload"))), "copy\n") << "the moved folder was emptied";
            QDir(moved).removeRecursively();
        }
        QFile::remove(at);
        QDir(at).removeRecursively();
    }
}

// Every start removed each folder of the user's that only had the name of a killed run's folder.
// Only a folder a run made and marked is removed as made; rows differ in what stands at the name.
TEST_F(PrivateFolderTest, OnlyAFolderARunMadeAndMarkedIsRemovedAsMade)
{
    const QString projects = path(QStringLiteral("projects"));
    ASSERT_TRUE(makeFolder(projects, 0700));
    ASSERT_TRUE(WriteFileBytes(QDir(projects).filePath(QStringLiteral("plant.pelx")), "plant\n"));
    std::unique_ptr<PrivateFolder> original = make(true);
    ASSERT_TRUE(original);
    original->Keep();
    const QString marker = original->filePath(QStringLiteral(".pelandrix-made"));
    const struct {
        const char* label;
        std::function<bool(const QString&)> make; // what stands at the name
        bool removed;
    } cases[] = {
        {"made and marked", [&](const QString&) { return true; }, true},
        {"made, not marked", [&](const QString& p) { return QFile::remove(p + QStringLiteral("/.pelandrix-made")); }, false},
        {"the user's folder 0700 with another made folder's marker copied in",
         [&](const QString& p) {
             return QDir(p).removeRecursively() && makeFolder(p, 0700) &&
                    QFile::copy(marker, p + QStringLiteral("/.pelandrix-made"));
         },
         false},
        {"made and marked, then opened 0755",
         [&](const QString& p) { return ::chmod(encoded(p).constData(), 0755) == 0; }, false},
        {"the marker a link to another made folder's",
         [&](const QString& p) {
             const QString at = p + QStringLiteral("/.pelandrix-made");
             return QFile::remove(at) && QFile::link(marker, at);
         },
         false},
        {"a link to a made folder",
         [&](const QString& p) {
             return QDir(p).removeRecursively() && QFile::link(original->path(), p);
         },
         false},
        {"a link to the user's projects",
         [&](const QString& p) { return QDir(p).removeRecursively() && QFile::link(projects, p); }, false},
        {"made and marked, then given to another account",
         [&](const QString& p) {
             return nobody_ && ::chown(encoded(p).constData(), nobody_->User(), nobody_->Group()) == 0;
         },
         false},
    };
    const int parent = ::open(encoded(root_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(parent, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<PrivateFolder> made = make(true);
        ASSERT_TRUE(made);
        made->Keep();
        const QString at = made->path();
        ASSERT_TRUE(WriteFileBytes(made->filePath(QStringLiteral("x5_Info.xml")), "copy\n"));
        if (!c.make(at)) {
            EXPECT_STREQ(c.label, "made and marked, then given to another account") << "could not set up";
            QDir(at).removeRecursively();
            continue; // another account's folder takes root
        }
        const QByteArray name = encoded(QFileInfo(at).fileName());
        EXPECT_EQ(PrivateFolder::IsMadeByTheProgram(parent, name), c.removed);
        EXPECT_EQ(PrivateFolder::RemoveMade(parent, name), c.removed);
        EXPECT_EQ(exists(at), !c.removed);
        EXPECT_EQ(ReadFileBytes(QDir(projects).filePath(QStringLiteral("plant.pelx"))), "plant\n");
        EXPECT_TRUE(QFileInfo::exists(marker)) << "another made folder was emptied";
        QFile::remove(at);
        QDir(at).removeRecursively();
    }
    ::close(parent);
}

} // namespace
