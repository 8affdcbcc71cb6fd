// A save told the folder its file was opened or saved in writes there or nowhere: the disk gone
// from under its mount point (the path now leads to the mount point's own disk), a folder below
// that mount point gone with it, or another folder made at the folder's name are refused before
// anything is made, with words that name the folder; the folder as it was, also reached through a
// link of the user's at the file's name, is saved into.
//
// Each case runs in a forked child with a mount namespace of its own (root only): the disk is a tmpfs.
#include "WholeFileSave.h"

#include "FileBytes.h"
#include "OwnMountNamespace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kOld = "the project before\n";
const QByteArray kNew = "the user's new project\n";

enum class Change { None, DiskGone, DiskGoneBelowIt, FolderMadeAnew, ReachedThroughALink };

struct ReachCase {
    const char* label;
    Change change;
    const char* folder; // the file's folder below the mount point ("" for the mount point itself)
    // The save's reason, %1 the file's folder; empty: saved.
    const char* reason;
    // The names at the file's folder's path afterwards, and what the file there holds.
    const char* after;
};

QString entriesOf(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        return QStringLiteral("no folder");
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).join(u' ');
}

class FolderReachedSaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        share_ = QDir(root_.path()).filePath(QStringLiteral("share"));
    }

    // In the child: the disk mounted, the old file in its folder, the folder's identity taken, the
    // change made and the new bytes saved.
    QString saveAfter(const ReachCase& c) const
    {
        const QString folder = QDir(share_).filePath(QString::fromLatin1(c.folder));
        if (!QDir().mkpath(share_) || !MountTmpfs(share_))
            return kNoMountNamespace;
        const QString target = QDir(folder).filePath(QStringLiteral("pump.pelx"));
        const QString kept = QDir(share_).filePath(QStringLiteral("kept.pelx"));
        if (!QDir().mkpath(folder) || !WriteFileBytes(c.change == Change::ReachedThroughALink ? kept : target, kOld))
            return QStringLiteral("no old file");
        if (c.change == Change::ReachedThroughALink && !QFile::link(kept, target))
            return QStringLiteral("no link");
        const std::optional<FolderIdentity> identity = FolderIdentity::OfFolderOf(target);
        if (!identity)
            return QStringLiteral("no identity");
        switch (c.change) {
        case Change::DiskGone:
        case Change::DiskGoneBelowIt:
            if (!UnmountGone(share_))
                return QStringLiteral("not unmounted");
            break;
        case Change::FolderMadeAnew:
            if (!QDir().rename(folder, folder + QStringLiteral(".away")) || !QDir().mkdir(folder))
                return QStringLiteral("not made anew");
            break;
        case Change::None:
        case Change::ReachedThroughALink:
            break;
        }
        SaveOptions options;
        options.chosenFolder = identity;
        const SaveResult saved = SaveWholeFile(target, kNew, options);
        const QByteArray there = ReadFileBytes(c.change == Change::ReachedThroughALink ? kept : target);
        const QString holds = there == kNew   ? QStringLiteral("new")
                              : there == kOld ? QStringLiteral("old")
                                              : QStringLiteral("none");
        return saved.Reason() + u'|' + entriesOf(folder) + u'|' + holds;
    }

    QTemporaryDir root_;
    QString share_;
};

TEST_F(FolderReachedSaveTest, TheSaveWritesIntoItsFolderOrNowhere)
{
    const char* const anotherDisk =
        "The folder %1 cannot be reached: its name now leads to another disk (the share or disk it was on is gone, or "
        "another is mounted there). Nothing was written, there or elsewhere; save again once it is back, or save "
        "elsewhere.";
    const ReachCase cases[] = {
        {"the folder as it was", Change::None, "p", "", "pump.pelx|new"},
        {"the folder reached through a link at the file's name", Change::ReachedThroughALink, "p", "",
         "pump.pelx|new"},
        {"the disk gone from under its mount point", Change::DiskGone, "", anotherDisk, "|none"},
        {"the disk gone, the folder below its mount point", Change::DiskGoneBelowIt, "p",
         "The folder %1 cannot be reached (No such file or directory). Nothing was written, there or elsewhere; "
         "save again once it is back, or save elsewhere.",
         "no folder|none"},
        {"another folder made at the folder's name", Change::FolderMadeAnew, "p",
         "The folder %1 cannot be reached as it was: another folder now stands at its name. Nothing was written, "
         "there or elsewhere; save again, or save elsewhere.",
         "|none"},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString report = RunInOwnMountNamespace([&] { return saveAfter(c); });
        if (report == kNoMountNamespace)
            GTEST_SKIP() << report.toStdString();
        const QString folder = QDir::cleanPath(QDir(share_).filePath(QString::fromLatin1(c.folder)));
        const QString reason = *c.reason == '\0' ? QString() : QString::fromUtf8(c.reason).arg(folder);
        EXPECT_EQ(report, reason + u'|' + QString::fromLatin1(c.after));
    }
}

} // namespace
